// The final path of an open file (see caminho_final_win32.h).
#include "shell/caminho_final_win32.h"

static bool comeca_com(const wchar_t *texto, const wchar_t *inicio) {
  for (; *inicio; texto++, inicio++)
    if (*texto != *inicio) return false;
  return true;
}

int caminho_final(HANDLE h, wchar_t *caminho, size_t tamanho, unsigned long *codigo) {
  *codigo = 0;
  caminho_final_de funcao = funcao_caminho_final();
  if (!funcao) return CAMINHO_FINAL_SEM_FUNCAO;
  SetLastError(0);
  // With flags 0: the path normalized, after a DOS drive or a UNC name.
  DWORD n = funcao(h, caminho, (DWORD)tamanho, 0);
  if (n == 0) {
    *codigo = GetLastError();
    return CAMINHO_FINAL_FALHOU;
  }
  // A path that does not fit comes back as the size it needs.
  if (n >= tamanho) {
    *codigo = ERROR_FILENAME_EXCED_RANGE;
    return CAMINHO_FINAL_FALHOU;
  }
  return CAMINHO_FINAL_OBTIDO;
}

void caminho_para_mostrar(const wchar_t *caminho, wchar_t *mostrado, size_t tamanho) {
  if (tamanho == 0) return;
  size_t k = 0;
  if (comeca_com(caminho, L"\\\\?\\UNC\\")) {
    if (k + 1 < tamanho) mostrado[k++] = L'\\';
    caminho += 7;  // "\\?\UNC\servidor" is "\\servidor"
  } else if (comeca_com(caminho, L"\\\\?\\")) {
    caminho += 4;
  }
  for (; *caminho && k + 1 < tamanho; caminho++) mostrado[k++] = *caminho;
  mostrado[k] = 0;
}
