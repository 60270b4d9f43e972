// The conversion of a PROM hex file into the raw bytes of "lista.bin", its inverse, and the
// check of a PROM hex file's form that converte_prom offers. Portable: two C byte streams.
#ifndef CARREGA_CONVERSAO_H
#define CARREGA_CONVERSAO_H

#include <stdio.h>

// A stream buffer of this size cuts the calls into the system by 16 over the runtime's
// default of 4 KB; callers hand one to setvbuf before the first read or write.
enum { TAMANHO_BUFFER_FLUXO = 64 * 1024 };

// Reads arq1 from where it stands to its end, two characters at a time, and writes one byte
// for each pair to arq2: the high digit's value times 16 plus the low digit's value, mod
// 256. No character is rejected or skipped; each one has a value by the digit-value rule.
// A final unpaired character is dropped. It stops at the first read that delivers no byte
// (end or error) and at the first failed write; the caller tells them apart with ferror.
// It neither opens nor closes the streams.
void converte_arquivo(FILE *arq1, FILE *arq2);

// The inverse, for making a PROM hex file from raw bytes: reads arq1 from where it stands to
// its end and writes each byte to arq2 as two upper-case hexadecimal digits, the high one
// first, with no separator and no line end, so that converte_arquivo gives the same bytes
// back. It stops at the first read that delivers no byte and at the first failed write;
// the caller tells them apart with ferror. It neither opens nor closes the streams.
void converte_para_hex(FILE *arq1, FILE *arq2);

// How a conversion and the flush of its output ended: which stream failed, if any.
enum { CONVERSAO_FEITA, CONVERSAO_FALHOU_LEITURA, CONVERSAO_FALHOU_GRAVACAO };

// Runs converte (converte_arquivo or converte_para_hex) from arq1 into arq2, then writes out
// what arq2's buffer still holds, and says which stream failed. The error codes are cleared
// (limpa_erros, causas.h) before the conversion and before the flush, and it returns right
// after the call that failed, with no other call in between, so that the caller's cause
// still reads that failure (on Windows an empty code means "look at the room left", see
// causas_win32.h). The flush is checked here because msvcrt's fclose returns 0 after a flush
// that failed. It neither opens nor closes the streams.
int converte_fluxos(void (*converte)(FILE *arq1, FILE *arq2), FILE *arq1, FILE *arq2);

// What verifica_formato finds.
enum {
  FORMATO_CORRETO,        // an even number of hexadecimal digits and nothing else
  FORMATO_BYTE_INVALIDO,  // a byte that is not a hexadecimal digit, at *posicao
  FORMATO_IMPAR,          // only digits, but an odd number of them (*posicao of them)
  FORMATO_ERRO_LEITURA    // the stream failed before its end, after *posicao bytes
};

// Reads arq to its end and tells whether it is a well-formed PROM hex file. *posicao gets
// the offset of the first byte that is not a digit (from 0) and *valor that byte; for the
// other results *posicao is the number of bytes read. *crc gets the CRC-32 of the bytes
// that the pairs read spell, which for a well-formed file are the bytes a send writes.
// Writes nothing.
int verifica_formato(FILE *arq, unsigned long long *posicao, int *valor, unsigned long *crc);

#endif
