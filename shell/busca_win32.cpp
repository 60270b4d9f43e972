// The directory search over FindFirstFileA/FindNextFileA, for the Windows program.
#include "shell/busca.h"

#include <string.h>
#include <windows.h>

// Attribute 0 of the classic search: directories, hidden and system files, devices and
// volume labels are never returned; read-only and archive files are.
static bool aceita(const WIN32_FIND_DATAA *dados, const char *sufixo) {
  const DWORD fora =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_DEVICE;
  if (dados->dwFileAttributes & fora) return false;
  // The pattern also matches long names through their 8.3 short names (dados.hexagon is
  // DADOS~1.HEX); keep only names that really end in the extension.
  return termina_com(dados->cFileName, sufixo) && strlen(dados->cFileName) < 256;
}

static int entrega(struct ffblk *atributos, const WIN32_FIND_DATAA *dados) {
  atributos->ff_attrib = (unsigned char)(dados->dwFileAttributes & 0xFF);
  atributos->ff_fsize = (long)dados->nFileSizeLow;
  atributos->ff_ftime = 0;
  atributos->ff_fdate = 0;
  strcpy(atributos->ff_name, dados->cFileName);
  return 0;
}

static int termina(struct ffblk *atributos) {
  if (atributos->ff_busca) FindClose((HANDLE)atributos->ff_busca);
  atributos->ff_busca = nullptr;
  return -1;
}

int findnext(struct ffblk *atributos) {
  if (!atributos->ff_busca) return -1;
  WIN32_FIND_DATAA dados;
  while (FindNextFileA((HANDLE)atributos->ff_busca, &dados))
    if (aceita(&dados, atributos->ff_sufixo)) return entrega(atributos, &dados);
  return termina(atributos);
}

int findfirst(const char *padrao, struct ffblk *atributos, int atributo) {
  if (!prepara_busca(padrao, atributos, atributo)) return -1;
  WIN32_FIND_DATAA dados;
  HANDLE busca = FindFirstFileA(padrao, &dados);
  if (busca == INVALID_HANDLE_VALUE) return -1;
  atributos->ff_busca = busca;
  if (aceita(&dados, atributos->ff_sufixo)) return entrega(atributos, &dados);
  return findnext(atributos);
}
