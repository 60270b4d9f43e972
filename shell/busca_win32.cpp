// The directory search over FindFirstFileW/FindNextFileW, for the Windows program. The
// program names files through the A calls, that is in the ANSI code page, so each entry's
// wide name is converted to it, and the record says whether the result is exactly that
// entry's name. The ANSI search (FindFirstFileA) would hand out a name that Windows had
// spelled with look-alikes ("best fit": "Ł.hex" as "L.hex") or with "?", which names another
// file or none.
#include <stdint.h>
#include <string.h>
#include <windows.h>

#include "shell/busca_comum.h"
#include "shell/nomes.h"

// The search left open when its caller stopped early (the catalogue stops at 1000 names
// and ends nothing): closed when the next search starts.
static HANDLE deixada_aberta = INVALID_HANDLE_VALUE;

// True when the wide name ends with the suffix (printable ASCII, see prepara_busca), letters
// compared without regard to case.
static bool termina_com_largo(const wchar_t *nome, const char *sufixo) {
  size_t n = wcslen(nome), s = strlen(sufixo);
  if (s > n) return false;
  const wchar_t *fim = nome + (n - s);
  for (size_t k = 0; k < s; k++) {
    wchar_t c = fim[k], d = (unsigned char)sufixo[k];
    if (c >= L'A' && c <= L'Z') c = (wchar_t)(c - L'A' + L'a');
    if (d >= L'A' && d <= L'Z') d = (wchar_t)(d - L'A' + L'a');
    if (c != d) return false;
  }
  return true;
}

// Attribute 0 of the classic search: directories, hidden and system files, devices and
// volume labels are never returned; read-only and archive files are. Nor is a name that
// Windows would not open as that file of the folder (nul.hex, com1.hex, z:a.hex, written
// by another system): opened by its name it would be a device or another file. The rule
// is applied to the wide name itself, before any code-page conversion.
static bool aceita(const WIN32_FIND_DATAW *dados, const char *sufixo) {
  const DWORD fora =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  if (dados->dwFileAttributes & fora) return false;
  if (!nome_de_arquivo_da_pasta((const uint16_t *)dados->cFileName, wcslen(dados->cFileName))) return false;
  // The pattern also matches long names through their 8.3 short names (dados.hexagon is
  // DADOS~1.HEX); keep only names that really end in the extension.
  return termina_com_largo(dados->cFileName, sufixo);
}

// Puts the ANSI spelling of the wide name into nome (tamanho bytes, NUL included) and tells
// whether it is exact; when it is not, nome is left empty. In a code page of single or
// double bytes, look-alikes are refused and a character put in as the default one is
// reported; a UTF-8 code page (an option of Windows 10 and 11) takes neither flag nor
// pointer and can spell every character. Either way the name must then read back, as the A
// calls read it, into the entry's very name: that also refuses what UTF-8 turns into U+FFFD
// (half of a surrogate pair), and whatever a conversion changed without saying so.
static bool converte(const wchar_t *largo, char *nome, int tamanho) {
  BOOL trocado = FALSE;
  bool utf8 = GetACP() == CP_UTF8;
  int n = WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, largo, -1, nome, tamanho, NULL,
                              utf8 ? NULL : &trocado);
  bool exato = n > 0 && !trocado;
  if (exato) {
    wchar_t volta[MAX_PATH];
    int m = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, nome, -1, volta, MAX_PATH);
    exato = m == (int)wcslen(largo) + 1;
    for (int k = 0; exato && k < m; k++) exato = volta[k] == largo[k];
  }
  if (!exato) nome[0] = 0;
  return exato;
}

static int entrega(struct ffblk *atributos, const WIN32_FIND_DATAW *dados) {
  atributos->ff_exato = converte(dados->cFileName, atributos->ff_name, (int)sizeof atributos->ff_name);
  return 0;
}

static int termina(struct ffblk *atributos) {
  if (atributos->ff_busca) FindClose((HANDLE)atributos->ff_busca);
  atributos->ff_busca = nullptr;
  deixada_aberta = INVALID_HANDLE_VALUE;
  return -1;
}

int findnext(struct ffblk *atributos) {
  if (!atributos->ff_busca) return -1;
  WIN32_FIND_DATAW dados;
  while (FindNextFileW((HANDLE)atributos->ff_busca, &dados))
    if (aceita(&dados, atributos->ff_sufixo)) return entrega(atributos, &dados);
  return termina(atributos);
}

int findfirst(const char *padrao, struct ffblk *atributos, int atributo) {
  if (!prepara_busca(padrao, atributos, atributo)) return -1;
  // The pattern is ASCII (prepara_busca), so each byte is its own wide character.
  wchar_t padraolargo[sizeof atributos->ff_sufixo + 1];
  size_t k = 0;
  for (; padrao[k]; k++) padraolargo[k] = (unsigned char)padrao[k];
  padraolargo[k] = 0;
  if (deixada_aberta != INVALID_HANDLE_VALUE) FindClose(deixada_aberta);
  WIN32_FIND_DATAW dados;
  HANDLE busca = FindFirstFileW(padraolargo, &dados);
  deixada_aberta = busca;
  if (busca == INVALID_HANDLE_VALUE) return -1;
  atributos->ff_busca = busca;
  if (aceita(&dados, atributos->ff_sufixo)) return entrega(atributos, &dados);
  return findnext(atributos);
}
