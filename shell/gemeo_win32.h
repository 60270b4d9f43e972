// The case twins of a file in the working directory. A folder that tells case apart (Wine
// over a Unix folder, a case-sensitive share) can hold "lista.bin" and "LISTA.BIN" side by
// side: a program that opens one name gets one of them, a program of the DOS era that opens
// it in capitals may get the other.
#ifndef CARREGA_GEMEO_WIN32_H
#define CARREGA_GEMEO_WIN32_H

#include <windows.h>

#include <stddef.h>

enum {
  GEMEO_NENHUM,  // no other entry has the name
  GEMEO_ACHADO,  // its name is in gemeo
  GEMEO_INCERTO  // the folder could not be searched: the system's code in *codigo
};

// Looks in the working directory for an entry, other than the file aberto (its identity,
// from GetFileInformationByHandle), whose name is nome but for the case of the letters A to
// Z (nome: a last part, without a folder or a wildcard). A directory search for the exact
// name gives only the entry of that case under Wine, so the search asks for nome with a
// wildcard in place of its last character and keeps the names that match. An entry that
// cannot be opened to be told apart from aberto counts as a twin: nothing is taken for the
// same file on a guess. Its name goes into gemeo, of tamanho characters (MAX_PATH fits any).
int procura_gemeo(const wchar_t *nome, const BY_HANDLE_FILE_INFORMATION *aberto, wchar_t *gemeo,
                  size_t tamanho, unsigned long *codigo);

#endif
