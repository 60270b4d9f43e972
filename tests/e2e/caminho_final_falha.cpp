// A disk whose paths GetFinalPathNameByHandleW cannot tell (some network redirectors): the
// call is there and fails, as such a disk makes it fail, with ERROR_INVALID_FUNCTION.
#include "shell/caminho_final_win32.h"

static DWORD WINAPI falha(HANDLE h, LPWSTR caminho, DWORD tamanho, DWORD opcoes) {
  (void)h;
  (void)caminho;
  (void)tamanho;
  (void)opcoes;
  SetLastError(ERROR_INVALID_FUNCTION);
  return 0;
}

caminho_final_de funcao_caminho_final(void) { return falha; }
