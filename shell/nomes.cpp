// The device names and path characters of Windows names.
#include "shell/nomes.h"

// CON, PRN, AUX, NUL, CONIN$, CONOUT$, and COM or LPT followed by 1 to 9 or by a superscript
// one, two or three (U+00B9, U+00B2, U+00B3), letters in any case. COM0 and LPT0 are
// ordinary names.
static uint16_t maiuscula(uint16_t c) { return c >= 'a' && c <= 'z' ? (uint16_t)(c - 'a' + 'A') : c; }

static bool igual(const uint16_t *nome, size_t tamanho, const char *palavra) {
  size_t k = 0;
  for (; k < tamanho && palavra[k]; k++)
    if (maiuscula(nome[k]) != (unsigned char)palavra[k]) return false;
  return k == tamanho && !palavra[k];
}

static bool e_dispositivo(const uint16_t *nome, size_t tamanho) {
  static const char *const fixos[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char *f : fixos)
    if (igual(nome, tamanho, f)) return true;
  if (tamanho != 4 || !(igual(nome, 3, "COM") || igual(nome, 3, "LPT"))) return false;
  uint16_t n = nome[3];
  return (n >= '1' && n <= '9') || n == 0x00B9 || n == 0x00B2 || n == 0x00B3;
}

int classe_do_nome(const uint16_t *nome, size_t tamanho) {
  if (tamanho > 0 && nome[tamanho - 1] == ':') tamanho--;
  // Windows drops trailing spaces and dots from a name: "nul. " is NUL itself.
  size_t inteiro = tamanho;
  while (inteiro > 0 && (nome[inteiro - 1] == ' ' || nome[inteiro - 1] == '.')) inteiro--;
  if (e_dispositivo(nome, inteiro)) return NOME_DE_DISPOSITIVO;
  size_t antes = 0;
  while (antes < tamanho && nome[antes] != '.') antes++;
  while (antes > 0 && nome[antes - 1] == ' ') antes--;
  return e_dispositivo(nome, antes) ? NOME_TOMADO_POR_DISPOSITIVO : NOME_DE_ARQUIVO;
}

bool nome_de_arquivo_da_pasta(const uint16_t *nome, size_t tamanho) {
  for (size_t k = 0; k < tamanho; k++) {
    uint16_t c = nome[k];
    if (c < 0x20) return false;
    for (const char *p = "\\/:*?\"<>|"; *p; p++)
      if (c == (unsigned char)*p) return false;
  }
  return classe_do_nome(nome, tamanho) == NOME_DE_ARQUIVO;
}

bool iguais_sem_caixa(const uint16_t *a, size_t tamanhoa, const uint16_t *b, size_t tamanhob) {
  if (tamanhoa != tamanhob) return false;
  for (size_t k = 0; k < tamanhoa; k++)
    if (maiuscula(a[k]) != maiuscula(b[k])) return false;
  return true;
}
