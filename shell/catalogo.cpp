// The PROM file catalogue, filled once at start from the directory search.
#include "shell/catalogo.h"

#include <string.h>

#include "shell/busca.h"

char *superponteiro;
char *promarquivo[MAXIMO_ARQUIVOS];
int numarquivos;
char pathcompleto[TAMANHO_NOME];

// A name of 200 to 255 characters cannot be kept whole in a slot, and a shortened one
// would name another file; a name that is not exactly the entry's own (a character the code
// page lacks, turned into a look-alike or "?") names another file or none. Such a name is
// left out, it does not count toward the 1000, and the search goes on.
static void guarda_nome(const struct ffblk *atributos) {
  if (!atributos->ff_exato || strlen(atributos->ff_name) >= TAMANHO_NOME) return;
  strcpy(promarquivo[numarquivos], atributos->ff_name);
  numarquivos++;
}

void preenche_catalogo(void) {
  struct ffblk atributos;

  for (int i = 0; i < MAXIMO_ARQUIVOS; i++) promarquivo[i] = superponteiro + TAMANHO_NOME * i;
  strcpy(pathcompleto, "*.hex");
  numarquivos = 0;

  if (findfirst(pathcompleto, &atributos, 0) != 0) return;
  guarda_nome(&atributos);
  // The next entry is fetched before the limit is tested; past 1000 it is dropped.
  while (findnext(&atributos) == 0) {
    if (numarquivos >= MAXIMO_ARQUIVOS) break;
    guarda_nome(&atributos);
  }
}
