// converte_prom.exe's seed of temporary names, fixed for a test: the first names it tries
// are then known beforehand.
#include "tests/e2e/semente_fixa.h"
#include "tools/converte_prom/semente.h"

unsigned long semente_do_temporario(void) { return SEMENTE_FIXA; }
