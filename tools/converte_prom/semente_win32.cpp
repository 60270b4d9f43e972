// The seed of converte_prom.exe's temporary names: the time and the process. Two processes
// started together may draw the same one; the names are then taken in turn, each made only
// where no file is.
#include "tools/converte_prom/semente.h"

#include <windows.h>

unsigned long semente_do_temporario(void) { return GetTickCount() ^ (GetCurrentProcessId() << 16); }
