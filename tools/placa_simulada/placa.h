// What the simulated board does with the file it is given: count its bytes, take their
// CRC-32 (download/crc32.h) and write the line that reports them. Portable C++: no Windows
// header.
#ifndef CARREGA_PLACA_H
#define CARREGA_PLACA_H

#include <stddef.h>

enum { TAMANHO_LINHA_DO_LOG = 100 };

// Reads the whole file nome in binary mode. 0: read, *tamanho and *crc set; 1: it could not
// be opened; 2: a read failed before its end.
int le_lista(const char *nome, unsigned long long *tamanho, unsigned long *crc);

// "lista.bin: recebidos N bytes, CRC-32 XXXXXXXX" into linha (TAMANHO_LINHA_DO_LOG bytes).
void monta_linha(char *linha, unsigned long long tamanho, unsigned long crc);

// Appends linha and CR LF to the log file nome. 0 when every byte reached the file.
int anota_log(const char *nome, const char *linha);

#endif
