// A stand-in for the preview's native tests and benchmarks, never part of a program, linked in
// place of shell/catalogo.cpp: the catalogue's state under the program's own names, which the
// preview reads (promarquivo, numarquivos) and writes (pathcompleto), without the fill from
// the directory search that no preview test calls. Each test sets the slots itself.
#include "shell/catalogo.h"

char *superponteiro;
char *promarquivo[MAXIMO_ARQUIVOS];
int numarquivos;
char pathcompleto[TAMANHO_NOME];
