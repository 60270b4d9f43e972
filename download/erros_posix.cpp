// The error codes cleared before a call whose failure is to be explained: errno alone.
#include <errno.h>

#include "download/causas.h"

void limpa_erros(void) { errno = 0; }
