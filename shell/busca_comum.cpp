// The piece of the directory search that both implementations share: the pattern.
#include "shell/busca_comum.h"

#include <string.h>

// The suffix is kept to ASCII so that it reads the same in every code page, and the Windows
// search can compare it with the wide names as it is.
static bool ascii_visivel(const char *texto) {
  for (; *texto; texto++)
    if ((unsigned char)*texto <= 0x20 || (unsigned char)*texto >= 0x7F) return false;
  return true;
}

bool prepara_busca(const char *padrao, struct ffblk *atributos, int atributo) {
  atributos->ff_busca = nullptr;
  if (atributo != 0 || padrao[0] != '*' || strpbrk(padrao + 1, "*?/\\") || !ascii_visivel(padrao + 1) ||
      strlen(padrao + 1) >= sizeof atributos->ff_sufixo)
    return false;
  strcpy(atributos->ff_sufixo, padrao + 1);
  return true;
}
