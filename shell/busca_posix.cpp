// The directory search over opendir/readdir, for the native builds. Names beginning
// with '.' count as hidden; only regular files (after following links) are returned.
#include "shell/busca.h"

#include <dirent.h>
#include <string.h>
#include <sys/stat.h>

// The search left open when its caller stopped early (the catalogue stops at 1000 names
// and ends nothing): closed when the next search starts.
static DIR *deixada_aberta;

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
    atributos->ff_attrib = (info.st_mode & S_IWUSR) ? 0x20 : 0x21;
    atributos->ff_fsize = (long)info.st_size;
    atributos->ff_ftime = 0;
    atributos->ff_fdate = 0;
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
