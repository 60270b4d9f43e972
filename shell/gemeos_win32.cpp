// Case twins on Windows, for the preview (conta_gemeos, gemeos.h) and the send (procura_gemeo,
// gemeos_win32.h). A search for the name itself finds one entry at most, whatever the folder
// holds; a search for the name with its last character as "?" is answered by every twin on a
// folder that tells case apart (and, on any folder, by other names that the mask or an 8.3
// short name matches), so each entry's own long name is then compared with the name in full.
// Letters are compared as the file system compares them: upper-cased.
#include "shell/gemeos_win32.h"

#include <string.h>
#include <wchar.h>

#include "shell/disco_win32.h"
#include "shell/gemeos.h"

// One search for the twins of a bare UTF-16 name of the working directory.
struct busca_gemeos {
  HANDLE busca;  // INVALID_HANDLE_VALUE once nothing is left
  WIN32_FIND_DATAW dados;
  bool lido;  // dados holds an entry not yet looked at
  size_t n;
  wchar_t procurado[MAX_PATH];  // the name in capitals
  DWORD erro;                   // why the search failed, 0 when it did not
};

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

// False, with b->erro, when the folder cannot be searched; a name without twins is a search
// that ends at once.
static bool inicia_gemeos(const wchar_t *nome, busca_gemeos *b) {
  b->busca = INVALID_HANDLE_VALUE;
  b->lido = false;
  b->erro = 0;
  b->n = wcslen(nome);
  if (b->n == 0 || b->n >= MAX_PATH) {
    b->erro = ERROR_INVALID_NAME;
    return false;
  }
  wchar_t mascara[MAX_PATH];
  wmemcpy(mascara, nome, b->n + 1);
  mascara[b->n - 1] = L'?';
  em_maiusculas(nome, b->n, b->procurado);
  b->busca = FindFirstFileW(mascara, &b->dados);
  if (b->busca != INVALID_HANDLE_VALUE) {
    b->lido = true;
    return true;
  }
  DWORD erro = GetLastError();
  if (erro == ERROR_FILE_NOT_FOUND) return true;
  b->erro = erro;
  return false;
}

// The next twin's name, NULL at the end of the search, which is then closed (b->erro says
// whether it ended or failed).
static const wchar_t *proximo_gemeo(busca_gemeos *b) {
  wchar_t achado[MAX_PATH];
  while (b->busca != INVALID_HANDLE_VALUE) {
    if (!b->lido && !FindNextFileW(b->busca, &b->dados)) {
      DWORD erro = GetLastError();
      if (erro != ERROR_NO_MORE_FILES) b->erro = erro;
      FindClose(b->busca);
      b->busca = INVALID_HANDLE_VALUE;
      break;
    }
    b->lido = false;
    if (wcslen(b->dados.cFileName) != b->n) continue;
    em_maiusculas(b->dados.cFileName, b->n, achado);
    if (iguais(achado, b->procurado, b->n)) return b->dados.cFileName;
  }
  return NULL;
}

static void termina_gemeos(busca_gemeos *b) {
  if (b->busca != INVALID_HANDLE_VALUE) FindClose(b->busca);
  b->busca = INVALID_HANDLE_VALUE;
}

int conta_gemeos(const char *nome, bool *exato) {
  *exato = false;
  // The name as the A calls read it; a name of the catalogue always converts (busca_win32.cpp).
  wchar_t largo[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, nome, -1, largo, MAX_PATH) < 2) return -1;
  busca_gemeos b;
  if (!inicia_gemeos(largo, &b)) return -1;
  int gemeos = 0;
  bool visto = false;
  for (const wchar_t *gemeo; (gemeo = proximo_gemeo(&b)) != NULL;) {
    gemeos++;
    if (iguais(gemeo, largo, b.n)) visto = true;
  }
  if (b.erro) return -1;
  *exato = visto;
  return gemeos;
}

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
  busca_gemeos b;
  if (!inicia_gemeos(nome, &b)) {
    *codigo = b.erro;
    return GEMEO_INCERTO;
  }
  const wchar_t *achado;
  while ((achado = proximo_gemeo(&b)) != NULL && e_o_aberto(achado, aberto)) {
  }
  if (achado) {
    size_t m = wcslen(achado);
    if (m >= tamanho) m = tamanho - 1;
    wmemcpy(gemeo, achado, m);
    gemeo[m] = 0;
    termina_gemeos(&b);
    return GEMEO_ACHADO;
  }
  *codigo = b.erro;
  return b.erro ? GEMEO_INCERTO : GEMEO_NENHUM;
}
