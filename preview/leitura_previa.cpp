// The description file as the program reads it: the runtime's buffered streams, in binary
// mode, so that no line end is translated and no byte marks an end of file.
#include <stdio.h>

#include "preview/plataforma_previa.h"

void *abre_arquivo(const char *nome) { return fopen(nome, "rb"); }

bool le_byte(void *arq, char *caracter) { return fread(caracter, 1, 1, (FILE *)arq) == 1; }

void fecha_arquivo(void *arq) { fclose((FILE *)arq); }
