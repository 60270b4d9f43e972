// The error codes cleared before a call whose failure is to be explained: the C runtime's
// errno and its record of the system's code, and the thread's last error, which msvcrt may
// copy there. A code that an earlier call left (183 after a CreateFile that found its file)
// must never stand for a later failure that sets none. And the separators of a name's
// folders on Windows.
#include <windows.h>

#include <errno.h>
#include <stdlib.h>

#include "download/causas.h"

void limpa_erros(void) {
  errno = 0;
  _doserrno = 0;
  SetLastError(0);
}

// "C:a.hex" is a.hex in the current folder of drive C.
const char SEPARADORES[] = "\\/:";
