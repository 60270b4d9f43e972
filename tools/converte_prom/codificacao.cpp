// UTF-8, UTF-16 and Windows-1252 for converte_prom's names and messages.
#include "tools/converte_prom/codificacao.h"

// Windows-1252's bytes 0x80 to 0x9F; 0 where the code page has no character (Windows maps
// those five bytes to the control characters of the same number).
static const uint16_t ALTOS_1252[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The next character of texto from *i on, moving *i past it; -1 for bytes that are not a
// character's form (*i then moves by one byte). Lone surrogates are let through: they are
// how utf16_para_utf8 writes them.
static long proximo(const unsigned char *texto, size_t n, size_t *i) {
  unsigned c = texto[*i];
  size_t extra;
  unsigned long valor, minimo;
  if (c < 0x80) {
    ++*i;
    return c;
  } else if (c >= 0xC2 && c < 0xE0) {
    extra = 1, valor = c & 0x1F, minimo = 0x80;
  } else if (c >= 0xE0 && c < 0xF0) {
    extra = 2, valor = c & 0x0F, minimo = 0x800;
  } else if (c >= 0xF0 && c < 0xF5) {
    extra = 3, valor = c & 0x07, minimo = 0x10000;
  } else {
    ++*i;
    return -1;
  }
  if (n - *i <= extra) {
    ++*i;
    return -1;
  }
  for (size_t k = 1; k <= extra; k++) {
    unsigned seguinte = texto[*i + k];
    if ((seguinte & 0xC0) != 0x80) {
      ++*i;
      return -1;
    }
    valor = valor << 6 | (seguinte & 0x3F);
  }
  if (valor < minimo || valor > 0x10FFFF) {
    ++*i;
    return -1;
  }
  *i += extra + 1;
  return (long)valor;
}

long utf16_para_utf8(const uint16_t *largo, size_t n, char *destino, size_t tamanho) {
  size_t feito = 0;
  for (size_t i = 0; i < n; i++) {
    unsigned long c = largo[i];
    // A high surrogate followed by a low one is one character past U+FFFF.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && largo[i + 1] >= 0xDC00 && largo[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (largo[++i] - 0xDC00);
    unsigned char bytes[4];
    size_t k;
    if (c < 0x80) {
      bytes[0] = (unsigned char)c, k = 1;
    } else if (c < 0x800) {
      bytes[0] = (unsigned char)(0xC0 | c >> 6), bytes[1] = (unsigned char)(0x80 | (c & 0x3F)), k = 2;
    } else if (c < 0x10000) {
      bytes[0] = (unsigned char)(0xE0 | c >> 12), bytes[1] = (unsigned char)(0x80 | (c >> 6 & 0x3F));
      bytes[2] = (unsigned char)(0x80 | (c & 0x3F)), k = 3;
    } else {
      bytes[0] = (unsigned char)(0xF0 | c >> 18), bytes[1] = (unsigned char)(0x80 | (c >> 12 & 0x3F));
      bytes[2] = (unsigned char)(0x80 | (c >> 6 & 0x3F)), bytes[3] = (unsigned char)(0x80 | (c & 0x3F)),
      k = 4;
    }
    if (tamanho - feito <= k) return -1;
    for (size_t j = 0; j < k; j++) destino[feito++] = (char)bytes[j];
  }
  if (tamanho == 0) return -1;
  destino[feito] = 0;
  return (long)feito;
}

long utf8_para_utf16(const char *texto, size_t n, uint16_t *destino, size_t tamanho) {
  const unsigned char *bytes = (const unsigned char *)texto;
  size_t feito = 0;
  for (size_t i = 0; i < n;) {
    long c = proximo(bytes, n, &i);
    if (c < 0) return -1;
    size_t k = c >= 0x10000 ? 2 : 1;
    if (tamanho - feito <= k) return -1;
    if (k == 2) {
      destino[feito++] = (uint16_t)(0xD800 + ((c - 0x10000) >> 10));
      destino[feito++] = (uint16_t)(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      destino[feito++] = (uint16_t)c;
    }
  }
  if (tamanho == 0) return -1;
  destino[feito] = 0;
  return (long)feito;
}

// The Windows-1252 byte of a character, or '?' when the code page lacks it.
static char em_1252(long c) {
  if (c >= 0 && (c < 0x80 || (c >= 0xA0 && c < 0x100))) return (char)c;
  for (int k = 0; k < 32; k++)
    if (ALTOS_1252[k] == c) return (char)(0x80 + k);
  if (c >= 0x80 && c < 0xA0 && ALTOS_1252[c - 0x80] == 0) return (char)c;
  return '?';
}

size_t utf8_para_1252(const char *texto, size_t n, char *destino, size_t tamanho) {
  if (tamanho == 0) return 0;
  const unsigned char *bytes = (const unsigned char *)texto;
  size_t feito = 0;
  for (size_t i = 0; i < n && feito + 1 < tamanho;) destino[feito++] = em_1252(proximo(bytes, n, &i));
  destino[feito] = 0;
  return feito;
}

size_t de_1252_para_utf8(const char *texto, char *destino, size_t tamanho) {
  if (tamanho == 0) return 0;
  size_t feito = 0;
  for (const unsigned char *c = (const unsigned char *)texto; *c; c++) {
    uint16_t unidade = *c >= 0x80 && *c < 0xA0 && ALTOS_1252[*c - 0x80] ? ALTOS_1252[*c - 0x80] : *c;
    char forma[4];
    long k = utf16_para_utf8(&unidade, 1, forma, sizeof forma);
    if (k < 0 || feito + (size_t)k >= tamanho) break;
    for (long j = 0; j < k; j++) destino[feito++] = forma[j];
  }
  destino[feito] = 0;
  return feito;
}

size_t escapa_nome(const char *nome, bool barra, char *destino, size_t tamanho) {
  if (tamanho == 0) return 0;
  const unsigned char *bytes = (const unsigned char *)nome;
  size_t n = 0;
  while (nome[n]) n++;
  size_t feito = 0;
  for (size_t i = 0; i < n;) {
    size_t inicio = i;
    long c = proximo(bytes, n, &i);
    char forma[4 * 4 * 2 + 1];
    size_t k = 0;
    // Control characters (C0, DEL and C1), bytes that are not UTF-8, lone surrogates: each
    // byte as \xNN, but for the three everyone knows by letter.
    bool escapado = c < 0 || c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || (c >= 0xD800 && c < 0xE000);
    if (c == '\n' || c == '\r' || c == '\t') {
      forma[k++] = '\\';
      forma[k++] = c == '\n' ? 'n' : c == '\r' ? 'r' : 't';
    } else if (escapado) {
      for (size_t j = inicio; j < i; j++) {
        forma[k++] = '\\';
        forma[k++] = 'x';
        forma[k++] = "0123456789abcdef"[bytes[j] >> 4];
        forma[k++] = "0123456789abcdef"[bytes[j] & 0xF];
      }
    } else if (c == '"' || (c == '\\' && barra)) {
      forma[k++] = '\\';
      forma[k++] = (char)c;
    } else {
      for (size_t j = inicio; j < i; j++) forma[k++] = (char)bytes[j];
    }
    if (feito + k >= tamanho) break;
    for (size_t j = 0; j < k; j++) destino[feito++] = forma[j];
  }
  destino[feito] = 0;
  return feito;
}
