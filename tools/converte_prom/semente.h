// Where the Windows half's temporary names start: a function of its own, so that a test
// build can link a seed of its own and make the first names beforehand.
#ifndef CONVERTE_PROM_SEMENTE_H
#define CONVERTE_PROM_SEMENTE_H

// The first of the numbers that the temporary file's names are drawn from.
unsigned long semente_do_temporario(void);

#endif
