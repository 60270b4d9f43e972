// How converte_prom writes its output, the same on every system, over arquivos.h's
// operations: opened once, without truncating it, and checked against the input; written in
// place, or through a temporary file beside the file that its links end at, which at the end
// is written through and put in place, or else removed. And the causes that a look at a
// name tells, which both halves give. Portable: no system header.
#ifndef CONVERTE_PROM_SAIDA_H
#define CONVERTE_PROM_SAIDA_H

#include "tools/converte_prom/arquivos.h"

// Opens the output, "-" for standard output, against the input that entrada reads. FEITO,
// with s->fluxo taking the bytes; otherwise what stopped it (SAIDA_...), with nothing
// written, nothing truncated and nothing left open for writing.
desfecho abre_saida(const char *nome, FILE *entrada, saida *s, porque *p);

// After the conversion, whose bytes s->fluxo holds: an output written in place is closed
// (standard output is left open, for the command's check at the end); a temporary file is
// written through, closed and put in place. FEITO, FALHOU_GRAVACAO, FALHOU_TROCA, TROCADA or
// NAO_DURAVEL.
desfecho conclui_saida(saida *s, porque *p);

// After a failure: closes the output and removes the temporary file. False, with the cause,
// and s->temporario naming it, when the temporary file could not be removed.
bool descarta_saida(saida *s, porque *p);

// A name whose folder part runs through something that is not a folder (ok.hex/x, where
// ok.hex is a file): true, with the cause naming that part.
bool por_arquivo(const char *nome, porque *p);

// What nome is, looked at only after a failure on it, as one of causas.h's ALVO_: a folder,
// a read-only file that was to be written (gravando), or a name whose folder is not there
// explains the failure better than the system's code does. NULL: nothing to look at.
int alvo_visto(const char *nome, bool gravando);

#endif
