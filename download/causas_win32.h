// The causes of a failure as Windows tells them, for the send and for converte_prom.exe:
// what the name that failed turns out to be, the code a failed stream call left, and a
// write cut short by a full disk.
#ifndef CARREGA_CAUSAS_WIN32_H
#define CARREGA_CAUSAS_WIN32_H

#include <stddef.h>

// What nome is, looked at only after a failure on it (one of the ALVO_ of causas.h): a
// folder, a read-only file that was to be written, or a name in a folder that is not there
// explains the failure better than the code does. NULL (a standard stream, a failure
// part-way): nothing to look at. The first takes a name in the ANSI code page, the second
// one in UTF-16.
int alvo_de(const char *nome, bool gravando);
int alvo_de_largo(const wchar_t *nome, bool gravando);

// The length of a UTF-16 name's folder part, its last separator (causas.h's SEPARADORES)
// included; 0 for none. And that folder part, or "." for none, into pasta (tamanhopasta
// characters): false when it does not fit. causas.h's tamanho_da_pasta and pasta_de in UTF-16.
size_t tamanho_da_pasta_larga(const wchar_t *nome);
bool pasta_de_larga(const wchar_t *nome, wchar_t *pasta, size_t tamanhopasta);

// Writes into causa the cause of a failed call of the C runtime on nome. msvcrt keeps the
// system's code in _doserrno, whereas errno folds access denied and a sharing violation
// into one EACCES. The caller clears them (limpa_erros) before the call.
void causa_do_fluxo(const char *nome, bool gravando, char *causa, size_t tamanho);

// Writes into causa why a write failed part-way, into a file of the folder pasta (NULL:
// not a file of a folder). A write that the system cut short on a full disk may carry no
// code at all (Wine's msvcrt leaves none): when the codes say nothing and the volume of
// pasta has less room left than one stream buffer, the disk is full.
void causa_da_gravacao_win32(const wchar_t *pasta, char *causa, size_t tamanho);

#endif
