// CRC-32 as zlib computes it (IEEE, reflected polynomial 0xEDB88320): what converte_prom
// --verifica gives for the bytes a send would write, and what the simulated board logs for
// the lista.bin it is given. Portable.
#ifndef CARREGA_CRC32_H
#define CARREGA_CRC32_H

#include <stddef.h>

// Pass 0 at the start and the previous result for each further piece.
unsigned long crc32_atualiza(unsigned long crc, const unsigned char *dados, size_t n);

#endif
