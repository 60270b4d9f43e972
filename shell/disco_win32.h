// The check of what was opened, on Windows, on a stream or on a handle of its own (see
// disco.h).
#ifndef CARREGA_DISCO_WIN32_H
#define CARREGA_DISCO_WIN32_H

#include <windows.h>

#include "shell/disco.h"

// True when h is a file on a disk: GetFileType says FILE_TYPE_DISK and the handle's own
// attributes are not a folder's. info gets what GetFileInformationByHandle tells of it (its
// identity and attributes), for the caller's own checks. False when either cannot be asked.
bool handle_de_disco(HANDLE h, BY_HANDLE_FILE_INFORMATION *info);

// True when a and b, as GetFileInformationByHandle tells them, are one file: the same volume
// serial number and file index. Names are never compared; a link is the file it leads to.
bool mesma_identidade(const BY_HANDLE_FILE_INFORMATION *a, const BY_HANDLE_FILE_INFORMATION *b);

#endif
