// The PROM file catalogue: the names of the *.hex files found in the working directory
// at start, and the working name buffer that the handlers share.
#ifndef CARREGA_CATALOGO_H
#define CARREGA_CATALOGO_H

enum { TAMANHO_NOME = 200, MAXIMO_ARQUIVOS = 1000, TAMANHO_BLOCO = TAMANHO_NOME * MAXIMO_ARQUIVOS };

extern char *superponteiro;                 // the block of all name slots
extern char *promarquivo[MAXIMO_ARQUIVOS];  // slot i at superponteiro + 200 * i
extern int numarquivos;                     // names stored, 0 to 1000
extern char pathcompleto[TAMANHO_NOME];     // the working name buffer

// Sets the slot table over superponteiro (already taken) and fills the catalogue from a
// search of the working directory for "*.hex", in search order, at most 1000 names.
void preenche_catalogo(void);

#endif
