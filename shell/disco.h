// Whether an open stream is a file on a disk, and not a device, a pipe, a terminal or a
// folder. What the program reads it opens first and checks so afterwards: a name can stand
// for anything (a link to a device, a FIFO), and a device may never end or never answer.
// Two implementations, chosen at link time: disco_win32.cpp for the program, the
// stand-in tests/substitutos/disco.cpp for the native tests.
#ifndef CARREGA_DISCO_H
#define CARREGA_DISCO_H

#include <stdio.h>

// True when arq is a file on a disk. False too when that cannot be told.
bool e_arquivo_de_disco(FILE *arq);

#endif
