// A stand-in for the native tests and benchmarks, never part of a program: the case twins of
// shell/gemeos.h (the program's are shell/gemeos_win32.cpp), every entry of the working
// directory, letters compared without regard to case in ASCII, as busca.cpp beside it
// compares the extension.
#include <dirent.h>
#include <errno.h>
#include <string.h>

#include "shell/gemeos.h"
#include "tests/apoio.h"

int conta_gemeos(const char *nome, bool *exato) {
  *exato = false;
  DIR *dir = opendir(".");
  if (!dir) return -1;
  int n = 0;
  bool visto = false;
  for (;;) {
    errno = 0;
    struct dirent *entrada = readdir(dir);
    if (!entrada) break;
    if (!iguais_sem_caso(entrada->d_name, nome)) continue;
    n++;
    if (strcmp(entrada->d_name, nome) == 0) visto = true;
  }
  bool falhou = errno != 0;
  closedir(dir);
  if (falhou) return -1;
  *exato = visto;
  return n;
}
