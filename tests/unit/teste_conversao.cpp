// The conversion of PROM hex files and the check of their form, on temporary streams.
#include <errno.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "download/conversao.h"
#include "download/crc32.h"
#include "tests/unit/apoio_unitario.h"

// A temporary stream holding bytes, positioned at its start.
static FILE *fluxo_com(const std::string &bytes) {
  FILE *f = tmpfile();
  if (!f) return NULL;
  if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
  rewind(f);
  return f;
}

static std::string conteudo(FILE *f) {
  std::string r;
  rewind(f);
  int c;
  while ((c = getc(f)) != EOF) r += (char)c;
  return r;
}

static std::string converte(const std::string &entrada) {
  FILE *arq1 = fluxo_com(entrada);
  FILE *arq2 = tmpfile();
  EXPECT_TRUE(arq1 && arq2);
  if (!arq1 || !arq2) return "<sem fluxo>";
  converte_arquivo(arq1, arq2);
  EXPECT_FALSE(ferror(arq1));
  EXPECT_FALSE(ferror(arq2));
  std::string r = conteudo(arq2);
  fclose(arq1);
  fclose(arq2);
  return r;
}

// The digit value as its table of ranges gives it, range by range.
static unsigned valor_tabela(unsigned c) {
  if (c >= '0' && c <= '9') return c - 0x30;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 0x3A && c <= 0x7F) return (c & 7) + 9;
  if (c <= 0x2F) return c + 0xD0;
  return c - 0x30;  // 0x80 to 0xFF
}

struct exemplo {
  const char *nome;
  std::string entrada, saida;
};

TEST(Conversao, ExemplosDaTabela) {
  const exemplo exemplos[] = {
      {"um par", "3A", "\x3A"},
      {"minusculas e maiusculas", "0aFf", std::string("\x0A\xFF")},
      {"tres pares", "1a2B3c", "\x1A\x2B\x3C"},
      {"CR LF formam um par", "3A\r\n5B", std::string("\x3A\xAA\x5B")},
      {"LF desloca os pares", "3A\n5B\n", std::string("\x3A\xA5\x8A")},
      {"G alto", "G0", std::string(1, '\0')},
      {"G baixo", "0G", "\x10"},
      {"FF FF", "\xFF\xFF", std::string("\xBF")},
      {"vazio", "", ""},
      {"um caractere so", "7", ""},
      {"impar descarta o ultimo", "3A5", "\x3A"},
      {"byte 1A nao encerra", std::string("\x1A\x1A") + "41", std::string("\x8A\x41")},
      {"NUL no meio", std::string("0\0", 2) + "41", std::string("\xD0\x41")},
  };
  for (const exemplo &e : exemplos) EXPECT_EQ(converte(e.entrada), e.saida) << e.nome;
}

// 2k characters give k bytes, 2k + 1 give the same k bytes: the last one is dropped.
TEST(Conversao, ParesCompletosEUmSobrando) {
  const size_t tamanhos[] = {1, 2, 3, 4095, 4096, 4097, 65536, 100003};
  for (size_t k : tamanhos) {
    std::string esperado;
    for (size_t i = 0; i < k; i++) esperado += (char)((i * 37 + 11) & 0xFF);
    const std::string entrada = em_hexadecimal(esperado, ALTERNADAS);
    EXPECT_EQ(converte(entrada), esperado) << "k = " << k;
    EXPECT_EQ(converte(entrada + "F"), esperado) << "k = " << k << ", mais um";
  }
}

// Every byte value in the high and in the low place of a pair, against the table.
TEST(Conversao, TodosOsBytesNasDuasPosicoes) {
  std::string entrada, esperado;
  for (unsigned alto = 0; alto < 256; alto++) {
    for (unsigned baixo = 0; baixo < 256; baixo++) {
      entrada += (char)alto;
      entrada += (char)baixo;
      esperado += (char)((16 * valor_tabela(alto) + valor_tabela(baixo)) & 0xFF);
    }
  }
  std::string saida = converte(entrada);
  ASSERT_EQ(saida.size(), esperado.size());
  for (size_t i = 0; i < saida.size(); i++)
    ASSERT_EQ((unsigned char)saida[i], (unsigned char)esperado[i])
        << "par 0x" << std::hex << (unsigned)(unsigned char)entrada[2 * i] << " 0x"
        << (unsigned)(unsigned char)entrada[2 * i + 1];
}

// A read that fails ends the conversion as the end does; the caller finds it in ferror.
TEST(Conversao, FalhaDeLeituraEncerra) {
  FILE *arq1 = fopen("/", "rb");  // a directory opens here, but every read fails
  ASSERT_TRUE(arq1);
  FILE *arq2 = tmpfile();
  ASSERT_TRUE(arq2);
  converte_arquivo(arq1, arq2);
  EXPECT_TRUE(ferror(arq1));
  EXPECT_EQ(conteudo(arq2), "");
  fclose(arq1);
  fclose(arq2);
}

// On a full disk the conversion stops at the first failed write instead of reading on.
TEST(Conversao, FalhaDeEscritaPara) {
  std::string entrada(4 << 20, '0');
  FILE *arq1 = fluxo_com(entrada);
  ASSERT_TRUE(arq1);
  FILE *arq2 = fopen("/dev/full", "wb");
  ASSERT_TRUE(arq2);
  converte_arquivo(arq1, arq2);
  EXPECT_TRUE(ferror(arq2));
  EXPECT_FALSE(ferror(arq1));
  EXPECT_LT(ftell(arq1), (long)entrada.size());
  fclose(arq1);
  fclose(arq2);
}

// The conversion starts where the stream stands and leaves it open for more.
TEST(Conversao, NaoAbreNemFechaOsFluxos) {
  FILE *arq1 = fluxo_com("xx41");
  FILE *arq2 = tmpfile();
  ASSERT_TRUE(arq1 && arq2);
  getc(arq1);
  getc(arq1);
  fputs("pre", arq2);
  converte_arquivo(arq1, arq2);
  EXPECT_NE(fputs("pos", arq2), EOF);  // still open for writing
  EXPECT_EQ(conteudo(arq2), "preApos");
  fclose(arq1);
  fclose(arq2);
}

// The conversion and the flush of its output, told apart by the stream that failed, with
// errno still the failure's when it returns: the caller's cause reads it at once. An
// earlier errno never stands for a failure, and a conversion that went well leaves none.
struct caso_fluxos {
  const char *nome;
  void (*converte)(FILE *, FILE *);
  std::string entrada;  // the bytes read; empty: the folder "/", which no read can read
  bool cheio;           // the output is /dev/full
  int resultado, erro;
  std::string saida;  // what the output file holds once it returns, before any fclose
};

// A conversion that goes well and still leaves an error code behind, as a call of the
// runtime that failed and was retried may: the codes are cleared again before the flush.
static void converte_deixando_codigo(FILE *arq1, FILE *arq2) {
  converte_arquivo(arq1, arq2);
  errno = EAGAIN;
}

TEST(ConverteFluxos, DizQualFluxoFalhou) {
  const std::string grande(4 << 20, '7');
  const caso_fluxos casos[] = {
      {"para bytes", converte_arquivo, "3A5b", false, CONVERSAO_FEITA, 0, "\x3A\x5B"},
      {"para hexadecimal", converte_para_hex, "\x3A\xC0", false, CONVERSAO_FEITA, 0, "3AC0"},
      {"um código deixado pela conversão", converte_deixando_codigo, "3A5b", false, CONVERSAO_FEITA, 0,
       "\x3A\x5B"},
      {"leitura de uma pasta", converte_arquivo, "", false, CONVERSAO_FALHOU_LEITURA, EISDIR, ""},
      {"disco cheio na conversão", converte_arquivo, grande, true, CONVERSAO_FALHOU_GRAVACAO, ENOSPC, ""},
      {"disco cheio só no fim", converte_para_hex, "\x01", true, CONVERSAO_FALHOU_GRAVACAO, ENOSPC, ""},
  };
  for (const caso_fluxos &c : casos) {
    SCOPED_TRACE(c.nome);
    FILE *arq1 = c.entrada.empty() ? fopen("/", "rb") : fluxo_com(c.entrada);
    char nome[] = "/tmp/converte_fluxos_XXXXXX";
    int descritor = c.cheio ? -1 : mkstemp(nome);
    FILE *arq2 = c.cheio ? fopen("/dev/full", "wb") : fdopen(descritor, "wb");
    ASSERT_TRUE(arq1 && arq2);
    // Room for the whole of the small outputs: their bytes reach the file at the flush.
    setvbuf(arq2, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);
    errno = EIO;
    EXPECT_EQ(converte_fluxos(c.converte, arq1, arq2), c.resultado);
    EXPECT_EQ(errno, c.erro);
    if (!c.cheio) {
      FILE *lido = fopen(nome, "rb");
      ASSERT_TRUE(lido);
      EXPECT_EQ(conteudo(lido), c.saida);
      fclose(lido);
      unlink(nome);
    }
    fclose(arq1);
    fclose(arq2);
  }
}

// Raw bytes into a PROM hex file: two upper-case digits a byte, nothing between them.
TEST(ParaHex, Exemplos) {
  const exemplo exemplos[] = {
      {"vazio", "", ""},
      {"um byte", "\x3A", "3A"},
      {"NUL", std::string(1, '\0'), "00"},
      {"letras maiusculas", "\x0a\xff\xab", "0AFFAB"},
      {"quebras de linha viram digitos", "\r\n", "0D0A"},
  };
  for (const exemplo &e : exemplos) {
    FILE *arq1 = fluxo_com(e.entrada);
    FILE *arq2 = tmpfile();
    ASSERT_TRUE(arq1 && arq2);
    converte_para_hex(arq1, arq2);
    EXPECT_FALSE(ferror(arq1) || ferror(arq2)) << e.nome;
    EXPECT_EQ(conteudo(arq2), e.saida) << e.nome;
    fclose(arq1);
    fclose(arq2);
  }
}

// The round trip with the stream buffers converte_prom uses: every byte value, and sizes
// on both sides of where the input buffer (B bytes) and the output buffer (B / 2 bytes in,
// B digits out) fill up. What comes out is well formed and converts back to the same bytes.
TEST(ParaHex, IdaEVolta) {
  const size_t b = TAMANHO_BUFFER_FLUXO;
  const size_t tamanhos[] = {0, 1, 2, 255, 256, 257, b / 2 - 1, b / 2, b / 2 + 1, b - 1, b, b + 1, 2 * b + 3};
  static char buf1[TAMANHO_BUFFER_FLUXO], buf2[TAMANHO_BUFFER_FLUXO];
  for (size_t n : tamanhos) {
    std::string bytes;
    for (size_t i = 0; i < n; i++) bytes += (char)((i * 167 + i / 256) & 0xFF);
    std::string texto;
    {
      FILE *arq1 = fluxo_com(bytes);
      FILE *arq2 = tmpfile();
      ASSERT_TRUE(arq1 && arq2);
      setvbuf(arq1, buf1, _IOFBF, sizeof buf1);
      setvbuf(arq2, buf2, _IOFBF, sizeof buf2);
      converte_para_hex(arq1, arq2);
      ASSERT_FALSE(ferror(arq1) || ferror(arq2)) << n;
      texto = conteudo(arq2);
      fclose(arq1);
      fclose(arq2);
    }
    ASSERT_EQ(texto.size(), 2 * n);
    for (size_t i = 0; i < n; i++)
      ASSERT_EQ(texto.substr(2 * i, 2), em_hexadecimal(bytes.substr(i, 1), MAIUSCULAS))
          << "n = " << n << ", byte " << i;

    FILE *f = fluxo_com(texto);
    ASSERT_TRUE(f);
    unsigned long long posicao;
    int valor;
    unsigned long crc;
    EXPECT_EQ(verifica_formato(f, &posicao, &valor, &crc), FORMATO_CORRETO) << n;
    EXPECT_EQ(posicao, 2 * n);
    fclose(f);
    EXPECT_TRUE(converte(texto) == bytes) << "n = " << n << ": a volta deu outros bytes";
  }
}

// A failed read ends it as the end does; a failed write stops it before the input's end.
TEST(ParaHex, Falhas) {
  FILE *arq1 = fopen("/", "rb");
  FILE *arq2 = tmpfile();
  ASSERT_TRUE(arq1 && arq2);
  converte_para_hex(arq1, arq2);
  EXPECT_TRUE(ferror(arq1));
  EXPECT_EQ(conteudo(arq2), "");
  fclose(arq1);
  fclose(arq2);

  std::string entrada(4 << 20, '\x5A');
  arq1 = fluxo_com(entrada);
  arq2 = fopen("/dev/full", "wb");
  ASSERT_TRUE(arq1 && arq2);
  converte_para_hex(arq1, arq2);
  EXPECT_TRUE(ferror(arq2));
  EXPECT_FALSE(ferror(arq1));
  EXPECT_LT(ftell(arq1), (long)entrada.size());
  fclose(arq1);
  fclose(arq2);
}

struct caso_formato {
  std::string entrada;
  int resultado;
  unsigned long long posicao;
  int valor;
};

TEST(VerificaFormato, Casos) {
  const caso_formato casos[] = {
      {"", FORMATO_CORRETO, 0, 0},
      {"3A", FORMATO_CORRETO, 2, 0},
      {"0123456789abcdefABCDEF", FORMATO_CORRETO, 22, 0},
      {"3A5", FORMATO_IMPAR, 3, 0},
      {"3A\r\n5B", FORMATO_BYTE_INVALIDO, 2, '\r'},
      {"3A5B\n", FORMATO_BYTE_INVALIDO, 4, '\n'},
      {"G", FORMATO_BYTE_INVALIDO, 0, 'G'},
      {"0g", FORMATO_BYTE_INVALIDO, 1, 'g'},
      {"00 11", FORMATO_BYTE_INVALIDO, 2, ' '},
      {"00\xFF", FORMATO_BYTE_INVALIDO, 2, 0xFF},
      {std::string("0\0", 2), FORMATO_BYTE_INVALIDO, 1, 0},
      {"/0:@G`g", FORMATO_BYTE_INVALIDO, 0, '/'},
  };
  for (const caso_formato &c : casos) {
    FILE *f = fluxo_com(c.entrada);
    ASSERT_TRUE(f);
    unsigned long long posicao = 99;
    int valor = -1;
    unsigned long crc;
    EXPECT_EQ(verifica_formato(f, &posicao, &valor, &crc), c.resultado) << c.entrada;
    EXPECT_EQ(posicao, c.posicao) << c.entrada;
    if (c.resultado == FORMATO_BYTE_INVALIDO) {
      EXPECT_EQ(valor, c.valor) << c.entrada;
    }
    fclose(f);
  }
}

// Only the 22 digit characters pass; every other byte value is refused.
TEST(VerificaFormato, SoOsDigitosPassam) {
  for (unsigned c = 0; c < 256; c++) {
    bool digito = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    FILE *f = fluxo_com(std::string("0") + (char)c);
    ASSERT_TRUE(f);
    unsigned long long posicao;
    int valor;
    unsigned long crc;
    EXPECT_EQ(verifica_formato(f, &posicao, &valor, &crc), digito ? FORMATO_CORRETO : FORMATO_BYTE_INVALIDO)
        << c;
    fclose(f);
  }
}

TEST(VerificaFormato, FalhaDeLeitura) {
  FILE *f = fopen("/", "rb");
  ASSERT_TRUE(f);
  unsigned long long posicao;
  int valor;
  unsigned long crc;
  EXPECT_EQ(verifica_formato(f, &posicao, &valor, &crc), FORMATO_ERRO_LEITURA);
  EXPECT_EQ(posicao, 0u);
  fclose(f);
}

// CRC-32 against values that zlib and every CRC-32 tool give, whole and in pieces; and
// verifica_formato's CRC of the bytes a file spells.
TEST(Crc32, ValoresConhecidos) {
  struct caso {
    std::string bytes;
    unsigned long crc;
  };
  const caso casos[] = {
      {"", 0},
      {"a", 0xE8B7BE43UL},
      {"123456789", 0xCBF43926UL},
      {"The quick brown fox jumps over the lazy dog", 0x414FA339UL},
      {std::string(4, '\0'), 0x2144DF1CUL},
  };
  for (const caso &c : casos) {
    const unsigned char *d = (const unsigned char *)c.bytes.data();
    EXPECT_EQ(crc32_atualiza(0, d, c.bytes.size()), c.crc) << c.bytes;
    size_t meio = c.bytes.size() / 3;
    EXPECT_EQ(crc32_atualiza(crc32_atualiza(0, d, meio), d + meio, c.bytes.size() - meio), c.crc) << c.bytes;
  }
  FILE *f = fluxo_com("313233343536373839");
  ASSERT_TRUE(f);
  unsigned long long posicao;
  int valor;
  unsigned long crc;
  EXPECT_EQ(verifica_formato(f, &posicao, &valor, &crc), FORMATO_CORRETO);
  EXPECT_EQ(crc, 0xCBF43926UL);
  fclose(f);
}
