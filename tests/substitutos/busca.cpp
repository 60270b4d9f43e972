// A stand-in for the native tests and benchmarks, never part of a program: the directory
// search of shell/busca.h over opendir/readdir (the program's is shell/busca_win32.cpp).
// Names beginning with '.' count as hidden; only regular files (after following links) are
// returned.
#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

#include "shell/busca_comum.h"

// The search left open when its caller stopped early (the catalogue stops at 1000 names
// and ends nothing): closed when the next search starts.
static DIR *deixada_aberta;

static int minuscula(int c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; }

// True when nome ends with sufixo, letters compared without regard to case (ASCII).
static bool termina_com(const char *nome, const char *sufixo) {
  size_t n = strlen(nome), s = strlen(sufixo);
  if (s > n) return false;
  const char *fim = nome + (n - s);
  for (size_t k = 0; k < s; k++)
    if (minuscula((unsigned char)fim[k]) != minuscula((unsigned char)sufixo[k])) return false;
  return true;
}

static int proxima(struct ffblk *atributos) {
  DIR *dir = (DIR *)atributos->ff_busca;
  if (!dir) return -1;
  for (;;) {
    struct dirent *entrada = readdir(dir);
    if (!entrada) {
      closedir(dir);
      atributos->ff_busca = nullptr;
      deixada_aberta = nullptr;
      return -1;
    }
    const char *nome = entrada->d_name;
    if (nome[0] == '.') continue;
    if (!termina_com(nome, atributos->ff_sufixo)) continue;
    if (strlen(nome) >= sizeof atributos->ff_name) continue;
    struct stat info;
    if (stat(nome, &info) != 0 || !S_ISREG(info.st_mode)) continue;
    atributos->ff_exato = true;
    strcpy(atributos->ff_name, nome);
    return 0;
  }
}

int findfirst(const char *padrao, struct ffblk *atributos, int atributo) {
  if (!prepara_busca(padrao, atributos, atributo)) return -1;
  if (deixada_aberta) closedir(deixada_aberta);
  deixada_aberta = opendir(".");
  atributos->ff_busca = deixada_aberta;
  return proxima(atributos);
}

int findnext(struct ffblk *atributos) { return proxima(atributos); }
