// The check of an open stream or handle on Windows: the type of the handle, and its
// attributes. A device, a pipe or a console is not FILE_TYPE_DISK; a folder is, so its
// attributes tell it apart.
#include "shell/disco_win32.h"

#include <io.h>

bool handle_de_disco(HANDLE h, BY_HANDLE_FILE_INFORMATION *info) {
  if (h == INVALID_HANDLE_VALUE || h == NULL || GetFileType(h) != FILE_TYPE_DISK) return false;
  return GetFileInformationByHandle(h, info) && !(info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool mesma_identidade(const BY_HANDLE_FILE_INFORMATION *a, const BY_HANDLE_FILE_INFORMATION *b) {
  return a->dwVolumeSerialNumber == b->dwVolumeSerialNumber && a->nFileIndexHigh == b->nFileIndexHigh &&
         a->nFileIndexLow == b->nFileIndexLow;
}

bool e_arquivo_de_disco(FILE *arq) {
  BY_HANDLE_FILE_INFORMATION info;
  return handle_de_disco((HANDLE)_get_osfhandle(_fileno(arq)), &info);
}
