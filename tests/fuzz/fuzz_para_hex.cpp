// Fuzz target of the PROM hex file made from raw bytes: arbitrary bytes go through
// converte_para_hex, and what comes out must be two upper-case digits a byte, pass
// verifica_formato, and give the same bytes back through converte_arquivo.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "download/conversao.h"

static void falha(const char *motivo, size_t tamanho, size_t posicao) {
  fprintf(stderr, "para_hex: %s (entrada de %zu bytes, posicao %zu)\n", motivo, tamanho, posicao);
  abort();
}

// The digit that spells a value from 0 to 15, worked out without any table.
static char digito(unsigned v) { return (char)(v < 10 ? '0' + v : 'A' + (v - 10)); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
  FILE *entrada = fmemopen((void *)dados, tamanho, "rb");
  char *texto = NULL;
  size_t tamanhotexto = 0;
  FILE *fluxotexto = open_memstream(&texto, &tamanhotexto);
  if (!entrada || !fluxotexto) falha("fluxo de memoria nao abriu", tamanho, 0);
  converte_para_hex(entrada, fluxotexto);
  if (ferror(entrada) || fgetc(entrada) != EOF) falha("a entrada nao foi lida ate o fim", tamanho, 0);
  fclose(entrada);
  if (ferror(fluxotexto) || fclose(fluxotexto) != 0) falha("erro no fluxo do texto", tamanho, 0);

  if (tamanhotexto != 2 * tamanho) falha("o texto nao tem dois digitos por byte", tamanho, tamanhotexto);
  for (size_t k = 0; k < tamanho; k++)
    if (texto[2 * k] != digito(dados[k] >> 4) || texto[2 * k + 1] != digito(dados[k] & 15))
      falha("par diferente do byte", tamanho, k);

  FILE *volta = fmemopen(texto, tamanhotexto, "rb");
  if (!volta) falha("fluxo de memoria nao abriu", tamanho, 0);
  unsigned long long posicao;
  int valor;
  unsigned long crc;
  if (verifica_formato(volta, &posicao, &valor, &crc) != FORMATO_CORRETO || posicao != tamanhotexto)
    falha("verifica_formato recusou o texto", tamanho, (size_t)posicao);
  rewind(volta);

  char *bytes = NULL;
  size_t tamanhobytes = 0;
  FILE *fluxobytes = open_memstream(&bytes, &tamanhobytes);
  if (!fluxobytes) falha("fluxo de memoria nao abriu", tamanho, 0);
  converte_arquivo(volta, fluxobytes);
  fclose(volta);
  if (ferror(fluxobytes) || fclose(fluxobytes) != 0) falha("erro no fluxo da volta", tamanho, 0);
  if (tamanhobytes != tamanho || (tamanho && memcmp(bytes, dados, tamanho) != 0))
    falha("a volta deu outros bytes", tamanho, tamanhobytes);
  free(texto);
  free(bytes);
  return 0;
}
