// copia_arquivo: one CopyFileA, the Windows peer of converte_prom in bench/conversao_wine.sh.
// Built with the Windows programs for that benchmark alone; it is never shipped.
#include <windows.h>

#include <stdio.h>

int main(int argc, char **argv) {
  if (argc != 3) {
    fputs("uso: copia_arquivo ORIGEM DESTINO\n", stderr);
    return 2;
  }
  if (!CopyFileA(argv[1], argv[2], FALSE)) {
    fprintf(stderr, "copia_arquivo: CopyFileA falhou (erro %lu)\n", (unsigned long)GetLastError());
    return 1;
  }
  return 0;
}
