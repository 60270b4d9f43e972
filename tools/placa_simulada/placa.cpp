// The simulated board's core: reading "lista.bin", its CRC-32 (download/crc32.h) and the
// report line.
#include "tools/placa_simulada/placa.h"

#include <stdio.h>
#include <string.h>

#include "download/crc32.h"

static unsigned char bloco[65536];

int le_lista(const char *nome, unsigned long long *tamanho, unsigned long *crc) {
  FILE *arq = fopen(nome, "rb");
  if (!arq) return 1;
  unsigned long long total = 0;
  unsigned long soma = 0;
  size_t lidos;
  while ((lidos = fread(bloco, 1, sizeof bloco, arq)) > 0) {
    soma = crc32_atualiza(soma, bloco, lidos);
    total += lidos;
  }
  int falhou = ferror(arq);
  fclose(arq);
  if (falhou) return 2;
  *tamanho = total;
  *crc = soma;
  return 0;
}

void monta_linha(char *linha, unsigned long long tamanho, unsigned long crc) {
  // snprintf is mingw-w64's own (msvcrt has no C99 snprintf), which knows %llu on every
  // Windows; msvcrt's printf family does not on XP. No Wine test would catch a slip here,
  // since Wine's msvcrt accepts %llu: never print a 64-bit count with msvcrt's printf.
  snprintf(linha, TAMANHO_LINHA_DO_LOG, "lista.bin: recebidos %llu bytes, CRC-32 %08lX", tamanho, crc);
}

int anota_log(const char *nome, const char *linha) {
  FILE *arq = fopen(nome, "ab");
  if (!arq) return 1;
  size_t n = strlen(linha);
  int falhou = fwrite(linha, 1, n, arq) != n || fwrite("\r\n", 1, 2, arq) != 2;
  // msvcrt's fclose reports success after a failed flush: ask before closing. A log line is
  // no conversion, so it keeps this flush-then-close of its own.
  if (fflush(arq) != 0 || ferror(arq)) falhou = 1;
  if (fclose(arq) != 0) falhou = 1;
  return falhou;
}
