// The causes of a failure as Windows tells them, for the send and for converte_prom.exe:
// what the name that failed turns out to be, and the code a failed stream call left.
#ifndef CARREGA_CAUSAS_WIN32_H
#define CARREGA_CAUSAS_WIN32_H

#include <stddef.h>

// What nome is, looked at only after a failure on it (one of the ALVO_ of causas.h): a
// folder, a read-only file that was to be written, or a name in a folder that is not there
// explains the failure better than the code does. NULL (a standard stream, a failure
// part-way): nothing to look at.
int alvo_de(const char *nome, bool gravando);

// Writes into causa the cause of a failed call of the C runtime on nome. msvcrt keeps the
// system's code in _doserrno, whereas errno folds access denied and a sharing violation
// into one EACCES; a write that the system cut short leaves only errno (ENOSPC). The caller
// clears both (limpa_erros) before the call.
void causa_do_fluxo(const char *nome, bool gravando, char *causa, size_t tamanho);

#endif
