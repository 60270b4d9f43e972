// CRC-32 (IEEE), one table built on first use.
#include "download/crc32.h"

static unsigned long tabelacrc[256];
static bool tabelapronta;

static void prepara_tabela(void) {
  for (unsigned long n = 0; n < 256; n++) {
    unsigned long c = n;
    for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320UL ^ (c >> 1) : c >> 1;
    tabelacrc[n] = c;
  }
  tabelapronta = true;
}

unsigned long crc32_atualiza(unsigned long crc, const unsigned char *dados, size_t n) {
  if (!tabelapronta) prepara_tabela();
  crc = ~crc & 0xFFFFFFFFUL;
  for (size_t k = 0; k < n; k++) crc = tabelacrc[(crc ^ dados[k]) & 0xFF] ^ (crc >> 8);
  return ~crc & 0xFFFFFFFFUL;
}
