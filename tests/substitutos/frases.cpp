// A stand-in for the native tests, never part of a program: the phrases of causas.h as they
// are compiled, in Windows-1252, as the dialog program shows them (download/envio_win32.cpp).
#include "download/causas.h"

const char *na_forma_do_programa(const char *frase, char *, size_t) { return frase; }
