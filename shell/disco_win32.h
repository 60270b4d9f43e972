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

#endif
