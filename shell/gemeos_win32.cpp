// Case twins on Windows. A search for the name itself finds one entry at most, whatever the
// folder holds; a search for the name with its last character as "?" is answered by every
// twin on a folder that tells case apart (and, on any folder, by other names that the mask
// or an 8.3 short name matches), so each entry's own long name is then compared with the
// name in full. Letters are compared as the file system compares them: upper-cased.
#include <string.h>
#include <windows.h>

#include "shell/gemeos.h"

// The upper-case form of the n characters of texto into maiusculo.
static void em_maiusculas(const wchar_t *texto, size_t n, wchar_t *maiusculo) {
  memcpy(maiusculo, texto, n * sizeof *texto);
  CharUpperBuffW(maiusculo, (DWORD)n);
}

static bool iguais(const wchar_t *a, const wchar_t *b, size_t n) {
  for (size_t k = 0; k < n; k++)
    if (a[k] != b[k]) return false;
  return true;
}

int conta_gemeos(const char *nome, bool *exato) {
  *exato = false;
  // The name as the A calls read it; a name of the catalogue always converts (busca_win32.cpp).
  wchar_t largo[MAX_PATH], mascara[MAX_PATH], procurado[MAX_PATH], achado[MAX_PATH];
  int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, nome, -1, largo, MAX_PATH);
  if (m < 2) return -1;
  const size_t n = (size_t)m - 1;
  memcpy(mascara, largo, (size_t)m * sizeof *largo);
  mascara[n - 1] = L'?';
  em_maiusculas(largo, n, procurado);

  WIN32_FIND_DATAW dados;
  HANDLE busca = FindFirstFileW(mascara, &dados);
  if (busca == INVALID_HANDLE_VALUE) return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : -1;
  int gemeos = 0;
  bool visto = false;
  do {
    if (wcslen(dados.cFileName) != n) continue;
    em_maiusculas(dados.cFileName, n, achado);
    if (!iguais(achado, procurado, n)) continue;
    gemeos++;
    if (iguais(dados.cFileName, largo, n)) visto = true;
  } while (FindNextFileW(busca, &dados));
  bool falhou = GetLastError() != ERROR_NO_MORE_FILES;
  FindClose(busca);
  if (falhou) return -1;
  *exato = visto;
  return gemeos;
}
