// The conversion of a PROM hex file into "lista.bin": one byte for each pair of characters,
// by the digit-value rule, whatever the characters are; and its inverse, two digits a byte.
#include "download/conversao.h"

#include <array>

#include "download/causas.h"
#include "download/crc32.h"

// The program is single-threaded, so the streams need no lock around each byte: the
// runtime's unlocked forms read and write straight from the stream buffer. On Windows the
// msvcrt macros do the same (mingw-w64 defines them over _filbuf and _flsbuf).
#ifdef _WIN32
#define le_do_fluxo(arquivo) _getc_nolock(arquivo)
#define grava_no_fluxo(c, arquivo) _putc_nolock(c, arquivo)
#else
#define le_do_fluxo(arquivo) getc_unlocked(arquivo)
#define grava_no_fluxo(c, arquivo) putc_unlocked(c, arquivo)
#endif

// Digit value in 8-bit arithmetic, the comparison signed: above "9" it is (c AND 7) + 9, so
// "A" to "F" and "a" to "f" give 10 to 15; otherwise c - 0x30 mod 256, which the bytes
// 0x80 to 0xFF, negative here, also take.
static constexpr signed char valor_digito(signed char c) {
  if (c > 0x39) return (signed char)((c & 7) + 9);
  return (signed char)(unsigned char)((unsigned char)c - 0x30);
}

// The same rule worked out for each of the 256 codes when the program is compiled: the loop
// then takes one load per character instead of a comparison and some arithmetic.
static constexpr std::array<signed char, 256> monta_digitos(void) {
  std::array<signed char, 256> valores{};
  for (int c = 0; c < 256; c++) valores[c] = valor_digito((signed char)c);
  return valores;
}
static constexpr std::array<signed char, 256> digitos = monta_digitos();

void converte_arquivo(FILE *arq1, FILE *arq2) {
  signed char msn, lsn, byte;
  int c;

  for (;;) {
    if ((c = le_do_fluxo(arq1)) == EOF) return;
    msn = (signed char)c;
    // A final unpaired character has no pair to spell a byte with: it is dropped.
    if ((c = le_do_fluxo(arq1)) == EOF) return;
    lsn = (signed char)c;
    msn = digitos[(unsigned char)msn];
    lsn = digitos[(unsigned char)lsn];
    // 16 * msn keeps only msn's low four bits; lsn is added whole and may carry into the
    // high four; a carry out of the eighth bit is dropped.
    byte = (signed char)(unsigned char)(16u * (unsigned char)msn + (unsigned char)lsn);
    if (grava_no_fluxo((unsigned char)byte, arq2) == EOF) return;
  }
}

// A line break in a PROM hex file would become a wrong byte, so none is ever written.
static const char digitoshex[] = "0123456789ABCDEF";

void converte_para_hex(FILE *arq1, FILE *arq2) {
  int c;

  while ((c = le_do_fluxo(arq1)) != EOF) {
    if (grava_no_fluxo(digitoshex[(unsigned)c >> 4], arq2) == EOF) return;
    if (grava_no_fluxo(digitoshex[(unsigned)c & 15], arq2) == EOF) return;
  }
}

int converte_fluxos(void (*converte)(FILE *arq1, FILE *arq2), FILE *arq1, FILE *arq2) {
  limpa_erros();
  converte(arq1, arq2);
  // The conversion stops at its first failed read or write.
  if (ferror(arq1)) return CONVERSAO_FALHOU_LEITURA;
  if (ferror(arq2)) return CONVERSAO_FALHOU_GRAVACAO;
  limpa_erros();
  if (fflush(arq2) != 0 || ferror(arq2)) return CONVERSAO_FALHOU_GRAVACAO;
  return CONVERSAO_FEITA;
}

static bool e_digito(int c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// The byte that the conversion writes for the pair alto, baixo.
static unsigned char valor_do_par(int alto, int baixo) {
  return (unsigned char)(16u * (unsigned char)digitos[(unsigned char)alto] +
                         (unsigned char)digitos[(unsigned char)baixo]);
}

int verifica_formato(FILE *arq, unsigned long long *posicao, int *valor, unsigned long *crc) {
  unsigned long long lidos = 0;
  int c, alto = 0;

  *valor = 0;
  *crc = 0;
  while ((c = le_do_fluxo(arq)) != EOF) {
    if (!e_digito(c)) {
      *posicao = lidos;
      *valor = c;
      return FORMATO_BYTE_INVALIDO;
    }
    // Each complete pair is the byte that the conversion would write.
    if (lidos++ % 2 == 0) {
      alto = c;
    } else {
      unsigned char byte = valor_do_par(alto, c);
      *crc = crc32_atualiza(*crc, &byte, 1);
    }
  }
  *posicao = lidos;
  if (ferror(arq)) return FORMATO_ERRO_LEITURA;
  return lidos % 2 ? FORMATO_IMPAR : FORMATO_CORRETO;
}
