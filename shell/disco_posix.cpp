// The check of an open stream natively: a regular file, by fstat of its descriptor.
#include <sys/stat.h>

#include "shell/disco.h"

bool e_arquivo_de_disco(FILE *arq) {
  struct stat info;
  return fstat(fileno(arq), &info) == 0 && S_ISREG(info.st_mode);
}
