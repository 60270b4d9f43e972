// Fuzz target of the PROM hex conversion: arbitrary bytes go through converte_arquivo on two
// memory streams, and the bytes that come out are checked against the digit-value rule
// worked out here pair by pair, without any stream.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "download/conversao.h"

// The digit value of a character: taken as a signed byte, above '9' it is (c AND 7) + 9;
// otherwise c - 0x30, mod 256, which the bytes 0x80 to 0xFF take too.
static unsigned valor(unsigned char c) {
  int comsinal = c < 0x80 ? c : c - 0x100;
  if (comsinal > 0x39) return (unsigned)(comsinal & 7) + 9;
  return (unsigned)(c - 0x30) & 0xFF;
}

static void falha(const char *motivo, size_t tamanho, size_t posicao) {
  fprintf(stderr, "conversao: %s (entrada de %zu bytes, posicao %zu)\n", motivo, tamanho, posicao);
  abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
  FILE *entrada = fmemopen((void *)dados, tamanho, "rb");
  if (!entrada) falha("fmemopen falhou", tamanho, 0);
  char *saida = NULL;
  size_t tamanhosaida = 0;
  FILE *fluxosaida = open_memstream(&saida, &tamanhosaida);
  if (!fluxosaida) falha("open_memstream falhou", tamanho, 0);

  converte_arquivo(entrada, fluxosaida);

  // The whole input was read, without error, and nothing is left to read.
  if (ferror(entrada)) falha("erro no fluxo de entrada", tamanho, 0);
  if (fgetc(entrada) != EOF) falha("a entrada nao foi lida ate o fim", tamanho, 0);
  fclose(entrada);
  if (ferror(fluxosaida)) falha("erro no fluxo de saida", tamanho, 0);
  if (fclose(fluxosaida) != 0) falha("fclose da saida falhou", tamanho, 0);

  // One byte per complete pair; a final unpaired character gives none.
  if (tamanhosaida != tamanho / 2)
    falha("tamanho da saida diferente do numero de pares", tamanho, tamanhosaida);
  for (size_t k = 0; k < tamanho / 2; k++) {
    unsigned esperado = (16 * valor(dados[2 * k]) + valor(dados[2 * k + 1])) & 0xFF;
    if ((unsigned char)saida[k] != esperado) falha("byte diferente da regra do valor de digito", tamanho, k);
  }
  free(saida);
  return 0;
}
