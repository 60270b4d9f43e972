// converte_prom as a user scripts it: arguments, exit codes, messages and the files it leaves.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "download/conversao.h"

// A temporary folder per test, where the tool runs; removed at the end.
class ConverteProm : public ::testing::Test {
 protected:
  std::string pasta;

  void SetUp() override {
    char modelo[] = "/tmp/converte_prom_XXXXXX";
    ASSERT_TRUE(mkdtemp(modelo));
    pasta = modelo;
  }
  void TearDown() override { system(("rm -rf '" + pasta + "'").c_str()); }

  std::string caminho(const std::string &nome) { return pasta + "/" + nome; }

  void escreve(const std::string &nome, const std::string &bytes) {
    FILE *f = fopen(caminho(nome).c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }

  bool le(const std::string &nome, std::string *bytes) {
    FILE *f = fopen(caminho(nome).c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    int c;
    while ((c = getc(f)) != EOF) *bytes += (char)c;
    fclose(f);
    return true;
  }

  bool existe(const std::string &nome) {
    struct stat info;
    return lstat(caminho(nome).c_str(), &info) == 0;
  }

  // Runs the tool in the folder with a shell command line after its name; returns the exit
  // code and keeps what it printed.
  std::string saida, erros;
  int executa(const std::string &argumentos) {
    // Our redirections come first, so that one in argumentos takes their place.
    std::string linha = "cd '" + pasta + "' && '" CONVERTE_PROM "' >.saida 2>.erros " + argumentos;
    int r = system(linha.c_str());
    le(".saida", &saida);
    le(".erros", &erros);
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  }
};

TEST_F(ConverteProm, ArgumentosErradosDaoUsoECodigo2) {
  const char *casos[] = {"",
                         "a.hex",
                         "a.hex b.bin c.bin",
                         "--verifica",
                         "--verifica a b",
                         "-x a.hex",
                         "a.hex --ajuda",
                         "--verifica -q",
                         "--para-hex",
                         "--para-hex a.hex",
                         "--para-hex a.hex b.bin c.bin",
                         "--para-hex -q b.bin",
                         "--para-hex a.hex --q",
                         "a.hex --para-hex b.bin",
                         "--para-hex --verifica a.hex"};
  escreve("a.hex", "3A");
  for (const char *c : casos) {
    EXPECT_EQ(executa(c), 2) << c;
    EXPECT_NE(erros.find("uso: converte_prom ENTRADA SAIDA"), std::string::npos) << c;
    EXPECT_FALSE(existe("b.bin")) << c;
  }
}

TEST_F(ConverteProm, ConverteArquivo) {
  escreve("a.hex", "3A\r\n5B0aFfG");
  ASSERT_EQ(executa("a.hex lista.bin"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("lista.bin", &bytes));
  EXPECT_EQ(bytes, std::string("\x3A\xAA\x5B\x0A\xFF"));
  EXPECT_EQ(erros, "");
}

TEST_F(ConverteProm, SaidaMaiorESubstituida) {
  escreve("lista.bin", std::string(1000, 'x'));
  escreve("a.hex", "0102");
  ASSERT_EQ(executa("a.hex lista.bin"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("lista.bin", &bytes));
  EXPECT_EQ(bytes, std::string("\x01\x02"));
}

TEST_F(ConverteProm, EntradaESaidaPadrao) {
  escreve("a.hex", "414243");
  ASSERT_EQ(executa("- - <a.hex"), 0) << erros;
  EXPECT_EQ(saida, "ABC");
  ASSERT_EQ(executa("a.hex -"), 0) << erros;
  EXPECT_EQ(saida, "ABC");
  ASSERT_EQ(executa("- b.bin <a.hex"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("b.bin", &bytes));
  EXPECT_EQ(bytes, "ABC");
}

// Both directions fail the same way; each case runs in both.
static const char *const MODOS[] = {"", "--para-hex "};

TEST_F(ConverteProm, EntradaQueNaoAbre) {
  for (const char *modo : MODOS) {
    EXPECT_EQ(executa(std::string(modo) + "falta.hex lista.bin"), 1) << modo;
    EXPECT_NE(erros.find("falta.hex"), std::string::npos) << erros;
    EXPECT_FALSE(existe("lista.bin")) << modo;
  }
}

TEST_F(ConverteProm, SaidaQueNaoSeCria) {
  escreve("a.hex", "3A");
  for (const char *modo : MODOS) {
    EXPECT_EQ(executa(std::string(modo) + "a.hex nao/existe.bin"), 1) << modo;
    EXPECT_NE(erros.find("nao/existe.bin"), std::string::npos) << erros;
  }
}

// A directory opens for reading here, but every read fails: an incomplete output stays not.
TEST_F(ConverteProm, ErroDeLeituraApagaASaida) {
  ASSERT_EQ(mkdir(caminho("pasta.hex").c_str(), 0755), 0);
  for (const char *modo : MODOS) {
    escreve("lista.bin", "antigo");
    EXPECT_EQ(executa(std::string(modo) + "pasta.hex lista.bin"), 1) << modo;
    EXPECT_NE(erros.find("pasta.hex"), std::string::npos) << erros;
    EXPECT_FALSE(existe("lista.bin")) << modo;
  }
}

// A full disk: the message names the output; the device itself is never removed.
TEST_F(ConverteProm, DiscoCheio) {
  escreve("a.hex", std::string(1 << 20, 'A'));
  ASSERT_EQ(symlink("/dev/full", caminho("cheio.bin").c_str()), 0);
  for (const char *modo : MODOS) {
    EXPECT_EQ(executa(std::string(modo) + "a.hex cheio.bin"), 1) << modo;
    EXPECT_NE(erros.find("cheio.bin"), std::string::npos) << erros;
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(executa(std::string(modo) + "a.hex - >/dev/full"), 1) << modo;
  }
}

// A .bin made into a PROM hex file: two upper-case digits a byte, no line end, to a file or
// to standard output, and from standard input.
TEST_F(ConverteProm, ParaHex) {
  escreve("a.bin", std::string("\x3A\x0a\xff\0", 4));
  ASSERT_EQ(executa("--para-hex a.bin a.hex"), 0) << erros;
  std::string texto;
  ASSERT_TRUE(le("a.hex", &texto));
  EXPECT_EQ(texto, "3A0AFF00");
  EXPECT_EQ(erros, "");
  ASSERT_EQ(executa("--para-hex a.bin -"), 0) << erros;
  EXPECT_EQ(saida, "3A0AFF00");
  ASSERT_EQ(executa("--para-hex - - <a.bin"), 0) << erros;
  EXPECT_EQ(saida, "3A0AFF00");
}

// What --para-hex writes passes --verifica and converts back to the same bytes, for every
// byte value and for sizes around the tool's stream buffers.
TEST_F(ConverteProm, ParaHexIdaEVolta) {
  const size_t b = TAMANHO_BUFFER_FLUXO;
  const size_t tamanhos[] = {0, 1, b / 2, b - 1, b, b + 1, 3 * b + 7};
  for (size_t n : tamanhos) {
    std::string bytes;
    for (size_t i = 0; i < n; i++) bytes += (char)((i * 101 + i / 256) & 0xFF);
    escreve("ida.bin", bytes);
    ASSERT_EQ(executa("--para-hex ida.bin ida.hex"), 0) << n << ": " << erros;
    EXPECT_EQ(executa("--verifica ida.hex"), 0) << n << ": " << saida;
    ASSERT_EQ(executa("ida.hex volta.bin"), 0) << n << ": " << erros;
    std::string volta;
    ASSERT_TRUE(le("volta.bin", &volta));
    EXPECT_TRUE(volta == bytes) << "n = " << n << ": a volta deu outros bytes";
  }
}

struct caso_verifica {
  std::string conteudo;
  int codigo;
  const char *trecho;  // part of what it prints
};

TEST_F(ConverteProm, Verifica) {
  const caso_verifica casos[] = {
      {"", 0, "bem formado, 0 dígitos"},
      {"0123456789abcdefABCDEF", 0, "bem formado, 22 dígitos hexadecimais (11 bytes)"},
      {"3A5", 1, "ímpar"},
      {"3A\r\n5B", 1, "posição 2 (contada de 0) vale 0x0D (retorno de carro, CR)"},
      {"3A5B\n", 1, "posição 4 (contada de 0) vale 0x0A (quebra de linha, LF)"},
      {"00 11", 1, "vale 0x20 (espaço)"},
      {"0G", 1, "posição 1 (contada de 0) vale 0x47 (\"G\")"},
  };
  for (const caso_verifica &c : casos) {
    escreve("v.hex", c.conteudo);
    EXPECT_EQ(executa("--verifica v.hex"), c.codigo) << c.conteudo;
    EXPECT_NE(saida.find(c.trecho), std::string::npos) << c.conteudo << " -> " << saida;
    EXPECT_NE(saida.find("v.hex"), std::string::npos) << saida;
    EXPECT_FALSE(existe("lista.bin"));
  }
  EXPECT_EQ(executa("--verifica - <v.hex"), 1);
  EXPECT_EQ(executa("--verifica falta.hex"), 1);
  EXPECT_NE(erros.find("falta.hex"), std::string::npos) << erros;
}
