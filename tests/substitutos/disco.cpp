// A stand-in for the native tests and benchmarks, never part of a program: the check of
// shell/disco.h (the program's is shell/disco_win32.cpp), a regular file by fstat of the
// stream's descriptor.
#include <sys/stat.h>

#include "shell/disco.h"

bool e_arquivo_de_disco(FILE *arq) {
  struct stat info;
  return fstat(fileno(arq), &info) == 0 && S_ISREG(info.st_mode);
}
