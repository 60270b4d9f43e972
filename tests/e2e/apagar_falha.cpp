// carrega_fpga.exe on a disk where no file can be removed: every DeleteFileW fails with
// ERROR_ACCESS_DENIED, for the cases of a send that cannot remove what it made
// (casos_envio.cpp, casos_disco_cheio.cpp). Under Wine a file can always be deleted (in a
// folder of the attribute a, DeleteFileW says it was and the file stays). The import slot is
// this file's own, which the linker takes before kernel32's import library. Never shipped.
#include <windows.h>

static BOOL WINAPI apaga_nada(LPCWSTR) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

// The import slot, by the name that the compiler gives the calls of windows.h.
#ifdef _WIN64
#define IMPORTACAO(nome, bytes) "__imp_" #nome
#else
#define IMPORTACAO(nome, bytes) "__imp__" #nome "@" #bytes
#endif
extern "C" {
void *apaga_importada __asm__(IMPORTACAO(DeleteFileW, 4)) = (void *)apaga_nada;
}
