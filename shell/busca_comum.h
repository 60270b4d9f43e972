// What both implementations of the directory search share, and nothing else includes.
#ifndef CARREGA_BUSCA_COMUM_H
#define CARREGA_BUSCA_COMUM_H

#include "shell/busca.h"

// Checks a pattern of the form "*.ext" in printable ASCII and attribute 0, and keeps the
// suffix in the record; false for anything else, which then finds nothing.
bool prepara_busca(const char *padrao, struct ffblk *atributos, int atributo);

#endif
