// The description file as the program reads it: the runtime's buffered streams, in binary
// mode, so that no line end is translated and no byte marks an end of file. Only a file on a
// disk is read: a description that is a device (a link to /dev/zero, a serial port) could
// never end or never answer, and is taken as one that cannot be opened.
#include <stdio.h>

#include "preview/plataforma_previa.h"
#include "shell/disco.h"

void *abre_arquivo(const char *nome) {
  FILE *arq = fopen(nome, "rb");
  if (arq && !e_arquivo_de_disco(arq)) {
    fclose(arq);
    return NULL;
  }
  return arq;
}

bool le_byte(void *arq, char *caracter) { return fread(caracter, 1, 1, (FILE *)arq) == 1; }

void fecha_arquivo(void *arq) { fclose((FILE *)arq); }
