// Where the programs find GetFinalPathNameByHandleW: in KERNEL32, from Windows Vista on.
#include "shell/caminho_final_win32.h"

caminho_final_de funcao_caminho_final(void) {
  HMODULE kernel = GetModuleHandleA("kernel32.dll");
  return kernel ? (caminho_final_de)(void *)GetProcAddress(kernel, "GetFinalPathNameByHandleW") : NULL;
}
