// Part of the native converte_prom, which the Linux package ships (and of the native tests):
// the error codes cleared before a call whose failure is to be explained, errno alone, and
// the one separator of a name's folders.
#include <errno.h>

#include "download/causas.h"

void limpa_erros(void) { errno = 0; }

const char SEPARADORES[] = "/";
