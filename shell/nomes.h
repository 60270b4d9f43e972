// Which names Windows reads as a file of a folder, and which as a device or a path. Windows
// XP to 10 take a name whose part before the first dot, trailing spaces dropped, is a
// reserved device name (nul.hex, COM1.txt, "con .hex") as that device wherever it stands,
// and a name with a path character (z:a.hex, sub\b.hex) as another file. Such files reach
// the lab from other systems. Portable: names in UTF-16 units, as Windows gives them, so
// that the rule is applied before any code-page conversion.
#ifndef CARREGA_NOMES_H
#define CARREGA_NOMES_H

#include <stddef.h>
#include <stdint.h>

// What Windows makes of the last part of a name (no folder part; one final ':' allowed).
enum {
  NOME_DE_ARQUIVO,             // a file of the folder
  NOME_DE_DISPOSITIVO,         // exactly a device, perhaps with trailing spaces, dots or ':'
  NOME_TOMADO_POR_DISPOSITIVO  // a device name before the first dot, more after it: the
                               // device is opened, not the file of that name
};
int classe_do_nome(const uint16_t *nome, size_t tamanho);

// True when Windows reads the bare name, as a directory search gives it, as the file of that
// name in the folder searched: no character below 0x20 nor any of \ / : * ? " < > |, and not
// a device name by classe_do_nome.
bool nome_de_arquivo_da_pasta(const uint16_t *nome, size_t tamanho);

// True when the two names are the same but for the case of the letters A to Z: what every
// Windows file system folds alike, whatever its language. Another difference (an accented
// letter in another case) counts as a difference, so that a name is never taken for
// another one on a guess.
bool iguais_sem_caixa(const uint16_t *a, size_t tamanhoa, const uint16_t *b, size_t tamanhob);

#endif
