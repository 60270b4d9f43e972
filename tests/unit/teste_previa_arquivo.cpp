// The description layout reading real files through the runtime's streams, as the
// program does, against a surface that only records the rows drawn.
#include <gtest/gtest.h>
#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

#include "preview/plataforma_previa.h"
#include "preview/previa.h"

typedef std::vector<std::pair<int, std::string>> linhas_t;

static linhas_t desenhos;
static int invalidacoes;

void limpa_superficie(int, int) { desenhos.clear(); }
void desenha_texto(const char *texto, const retangulo *rect) { desenhos.push_back({rect->top / 14, texto}); }
void invalida_dialogo(void *) { invalidacoes++; }

class PreviaArquivo : public ::testing::Test {
 protected:
  std::string pasta;
  void SetUp() override {
    char modelo[] = "/tmp/teste_previa_XXXXXX";
    ASSERT_NE(mkdtemp(modelo), nullptr);
    pasta = modelo;
    desenhos.clear();
    invalidacoes = 0;
    fixa_retangulo();
  }
  void TearDown() override {
    std::string comando = "rm -rf '" + pasta + "'";
    EXPECT_EQ(system(comando.c_str()), 0);
  }
  std::string escreve(const char *nome, const std::string &bytes) {
    std::string caminho = pasta + "/" + nome;
    FILE *f = fopen(caminho.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return caminho;
  }
};

TEST_F(PreviaArquivo, LeOsBytesComoEstao) {
  std::string caminho = escreve("a.txt", "Placa ISA\r\nFPGA de teste\r\n\r\nfim");
  copia_texto(caminho.c_str(), nullptr);
  EXPECT_EQ(desenhos, (linhas_t{{0, "Placa ISA"}, {1, "FPGA de teste"}, {2, ""}, {3, "fim"}}));
  EXPECT_EQ(invalidacoes, 1);
}

TEST_F(PreviaArquivo, ArquivoQueFaltaDeixaABrancoEInvalida) {
  copia_texto((pasta + "/falta.txt").c_str(), nullptr);
  EXPECT_TRUE(desenhos.empty());
  EXPECT_EQ(invalidacoes, 1);
}

// A directory opens as a stream here but every read of it fails: a real read error.
TEST_F(PreviaArquivo, ErroDeLeituraDeUmaPastaNaoDesenhaNada) {
  std::string sub = pasta + "/d.txt";
  ASSERT_EQ(mkdir(sub.c_str(), 0700), 0);
  copia_texto(sub.c_str(), nullptr);
  EXPECT_TRUE(desenhos.empty());
  EXPECT_EQ(invalidacoes, 1);
}

// Every layout closes the stream it opened: the process holds as many descriptors after
// many layouts as before them.
static int descritores_abertos(void) {
  DIR *d = opendir("/proc/self/fd");
  if (!d) return -1;
  int n = 0;
  while (readdir(d)) n++;
  closedir(d);
  return n;
}

TEST_F(PreviaArquivo, CadaLayoutFechaSeuArquivo) {
  std::string caminho = escreve("a.txt", "texto");
  int antes = descritores_abertos();
  ASSERT_GT(antes, 0);
  for (int k = 0; k < 100; k++) copia_texto(caminho.c_str(), nullptr);
  EXPECT_EQ(descritores_abertos(), antes);
  EXPECT_EQ(desenhos, (linhas_t{{0, "texto"}}));
}

// The demo's descriptions show whole. Rows past the sixteenth are dropped without a sign, so
// each description is laid out here into a pane as tall as it needs, and the rows that
// hold any text must all be among the sixteen the real pane shows.
TEST_F(PreviaArquivo, DescricoesDaDemonstracaoCabemNasDezesseisLinhas) {
  DIR *d = opendir(PASTA_DEMO);
  ASSERT_NE(d, nullptr) << PASTA_DEMO;
  std::vector<std::string> nomes;
  while (struct dirent *e = readdir(d)) {
    std::string nome = e->d_name;
    if (nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".txt") == 0) nomes.push_back(nome);
  }
  closedir(d);
  ASSERT_FALSE(nomes.empty());
  for (const std::string &nome : nomes) {
    fixa_retangulo();
    y2 = y1 + 14 * 200;
    copia_texto((std::string(PASTA_DEMO) + "/" + nome).c_str(), nullptr);
    int usadas = 0;
    std::string quadro;
    for (const auto &linha : desenhos) {
      if (!linha.second.empty()) usadas = linha.first + 1;
      quadro += std::to_string(linha.first) + ": " + linha.second + "\n";
    }
    EXPECT_LE(usadas, 16) << nome << " precisa de " << usadas << " linhas:\n" << quadro;
  }
}
