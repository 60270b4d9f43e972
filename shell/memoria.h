// Where start-up takes the catalogue's memory. The program links memoria.cpp (malloc);
// the end-to-end tests link a version that always fails, to exercise that path.
#ifndef CARREGA_MEMORIA_H
#define CARREGA_MEMORIA_H

#include <stddef.h>

void *toma_memoria(size_t tamanho);

#endif
