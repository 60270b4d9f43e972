// The catalogue's memory, from the runtime's allocator.
#include "shell/memoria.h"

#include <stdlib.h>

void *toma_memoria(size_t tamanho) { return malloc(tamanho); }
