// The case twins of lista.bin, for the send: a folder that tells case apart (Wine over a Unix
// folder, a case-sensitive share) can hold "lista.bin" and "LISTA.BIN" side by side, and a
// loader of the DOS era that opens the name in capitals may get the other one. The search is
// the one of conta_gemeos (gemeos.h), in gemeos_win32.cpp.
#ifndef CARREGA_GEMEOS_WIN32_H
#define CARREGA_GEMEOS_WIN32_H

#include <windows.h>

#include <stddef.h>

enum {
  GEMEO_NENHUM,  // no other entry has the name
  GEMEO_ACHADO,  // its name is in gemeo
  GEMEO_INCERTO  // the folder could not be searched: the system's code in *codigo
};

// Looks in the working directory for an entry, other than the file aberto (its identity,
// from GetFileInformationByHandle), whose name is nome but for letter case (nome: a last
// part, without a folder or a wildcard). An entry that cannot be opened to be told apart
// from aberto counts as a twin: nothing is taken for the same file on a guess. Its name goes
// into gemeo, of tamanho characters (MAX_PATH fits any).
int procura_gemeo(const wchar_t *nome, const BY_HANDLE_FILE_INFORMATION *aberto, wchar_t *gemeo,
                  size_t tamanho, unsigned long *codigo);

#endif
