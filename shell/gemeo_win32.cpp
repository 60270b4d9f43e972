// The search for the case twins of a file (see gemeo_win32.h).
#include "shell/gemeo_win32.h"

#include <wchar.h>

#include "shell/disco_win32.h"
#include "shell/nomes.h"

// True when the entry nome of the folder is the file aberto. It is opened for its
// attributes alone, which no sharing mode keeps out, and as a folder too, so that a folder
// of that name is told apart as well.
static bool e_o_aberto(const wchar_t *nome, const BY_HANDLE_FILE_INFORMATION *aberto) {
  HANDLE h = CreateFileW(nome, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         NULL, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool igual = GetFileInformationByHandle(h, &info) && mesma_identidade(&info, aberto);
  CloseHandle(h);
  return igual;
}

int procura_gemeo(const wchar_t *nome, const BY_HANDLE_FILE_INFORMATION *aberto, wchar_t *gemeo,
                  size_t tamanho, unsigned long *codigo) {
  *codigo = 0;
  wchar_t mascara[MAX_PATH];
  size_t n = wcslen(nome);
  if (n == 0 || n >= MAX_PATH) {
    *codigo = ERROR_INVALID_NAME;
    return GEMEO_INCERTO;
  }
  wcscpy(mascara, nome);
  mascara[n - 1] = L'?';
  WIN32_FIND_DATAW d;
  HANDLE busca = FindFirstFileW(mascara, &d);
  if (busca == INVALID_HANDLE_VALUE) {
    DWORD erro = GetLastError();
    if (erro == ERROR_FILE_NOT_FOUND) return GEMEO_NENHUM;
    *codigo = erro;
    return GEMEO_INCERTO;
  }
  int achado = GEMEO_NENHUM;
  do {
    size_t m = wcslen(d.cFileName);
    if (!iguais_sem_caixa((const uint16_t *)d.cFileName, m, (const uint16_t *)nome, n)) continue;
    if (e_o_aberto(d.cFileName, aberto)) continue;
    if (m >= tamanho) m = tamanho - 1;
    wmemcpy(gemeo, d.cFileName, m);
    gemeo[m] = 0;
    achado = GEMEO_ACHADO;
  } while (achado == GEMEO_NENHUM && FindNextFileW(busca, &d));
  DWORD erro = achado == GEMEO_NENHUM ? GetLastError() : ERROR_NO_MORE_FILES;
  FindClose(busca);
  if (erro != ERROR_NO_MORE_FILES) {
    *codigo = erro;
    return GEMEO_INCERTO;
  }
  return achado;
}
