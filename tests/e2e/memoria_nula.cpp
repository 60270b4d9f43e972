// A start-up allocator that always fails, so that the tests can see the program's answer.
#include "shell/memoria.h"

void *toma_memoria(size_t tamanho) {
  (void)tamanho;
  return nullptr;
}
