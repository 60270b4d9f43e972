// The description layout reading real files through the runtime's streams, as the
// program does, against a surface that only records the rows drawn.
#include <gtest/gtest.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>
#include <vector>

#include "preview/plataforma_previa.h"
#include "preview/previa.h"
#include "shell/catalogo.h"
#include "shell/gemeos.h"
#include "tests/unit/apoio_unitario.h"

typedef std::vector<std::pair<int, std::string>> linhas_t;

static linhas_t desenhos;
static int invalidacoes;

void limpa_superficie(int, int) { desenhos.clear(); }
void desenha_texto(const char *texto, const retangulo *rect) { desenhos.push_back({rect->top / 14, texto}); }
void invalida_dialogo(void *) { invalidacoes++; }

class PreviaArquivo : public ::testing::Test {
 protected:
  pasta_temporaria temporaria{"teste_previa"};
  const std::string &pasta = temporaria.caminho;
  void SetUp() override {
    ASSERT_FALSE(pasta.empty());
    desenhos.clear();
    invalidacoes = 0;
    fixa_retangulo(UNIDADE_X_96, UNIDADE_Y_96);
  }
  std::string escreve(const char *nome, const std::string &bytes) {
    std::string caminho = temporaria.em(nome);
    EXPECT_TRUE(grava_arquivo(caminho, bytes)) << caminho;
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

// Only a file on a disk is read. A description that opens as anything else (a folder, which
// opens as a stream here; a link to a device that never ends; a FIFO or a terminal whose
// writer never writes, where a read would wait for ever) is taken as one that cannot be
// opened: nothing is read, the pane stays white and the dialog is invalidated. Each layout
// is given 10 s: one that reads on is ended by SIGALRM, which fails the test.
struct descricao_que_nao_e_arquivo {
  const char *nome;
  // Makes caminho; returns a descriptor to close afterwards (the writer held open), or -1.
  int (*prepara)(const std::string &caminho);
};

static int pasta_no_lugar(const std::string &caminho) { return mkdir(caminho.c_str(), 0700) == 0 ? -1 : -2; }
static int link_para_zero(const std::string &caminho) {
  return symlink("/dev/zero", caminho.c_str()) == 0 ? -1 : -2;
}
static int fifo_sem_escrita(const std::string &caminho) {
  if (mkfifo(caminho.c_str(), 0600) != 0) return -2;
  return open(caminho.c_str(), O_RDWR);  // a writer, so that opening it for reading returns
}
static int terminal_sem_escrita(const std::string &caminho) {
  int mestre = posix_openpt(O_RDWR | O_NOCTTY);
  if (mestre < 0 || grantpt(mestre) != 0 || unlockpt(mestre) != 0) return -2;
  const char *escravo = ptsname(mestre);
  if (!escravo || symlink(escravo, caminho.c_str()) != 0) return -2;
  return mestre;
}

TEST_F(PreviaArquivo, SoArquivoDoDiscoELido) {
  const descricao_que_nao_e_arquivo casos[] = {
      {"uma pasta", pasta_no_lugar},
      {"um link para /dev/zero", link_para_zero},
      {"um FIFO cujo escritor nada escreve", fifo_sem_escrita},
      {"um link para um terminal em que ninguém escreve", terminal_sem_escrita},
  };
  int k = 0;
  for (const descricao_que_nao_e_arquivo &c : casos) {
    std::string caminho = pasta + "/d" + std::to_string(k++) + ".txt";
    int aberto = c.prepara(caminho);
    ASSERT_NE(aberto, -2) << c.nome << ": " << strerror(errno);
    desenhos.clear();
    invalidacoes = 0;
    alarm(10);
    copia_texto(caminho.c_str(), nullptr);
    alarm(0);
    EXPECT_TRUE(desenhos.empty()) << c.nome;
    EXPECT_EQ(invalidacoes, 1) << c.nome;
    if (aberto >= 0) close(aberto);
  }
}

// A link to a file on a disk is that file, and is read.
TEST_F(PreviaArquivo, LinkParaArquivoELido) {
  std::string alvo = escreve("alvo.txt", "pelo link");
  std::string link = pasta + "/a.txt";
  ASSERT_EQ(symlink(alvo.c_str(), link.c_str()), 0);
  copia_texto(link.c_str(), nullptr);
  EXPECT_EQ(desenhos, (linhas_t{{0, "pelo link"}}));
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

// --- case twins on a real folder -------------------------------------------------------------
// A native folder tells case apart, as the Unix folders under Wine do: the twins that
// conta_gemeos finds, and each row's own description read through the program's streams.
class Gemeos : public ::testing::Test {
 protected:
  pasta_temporaria temporaria{"teste_gemeos", true};
  char bloco[TAMANHO_NOME];
  void SetUp() override {
    ASSERT_FALSE(temporaria.caminho.empty());
    desenhos.clear();
    fixa_retangulo(UNIDADE_X_96, UNIDADE_Y_96);
    superponteiro = bloco;
    promarquivo[0] = bloco;
    numarquivos = 1;
  }
  static void escreve(const char *nome, const std::string &bytes) {
    ASSERT_TRUE(grava_arquivo(nome, bytes)) << nome;
  }
};

TEST_F(Gemeos, ContaOsNomesQueSoDiferemNaCaixa) {
  escreve("e.txt", "a");
  escreve("E.TXT", "b");
  escreve("E.txt.bak", "c");
  escreve("E.tx", "d");
  ASSERT_EQ(mkdir("e.TxT", 0700), 0);  // a folder is a twin too: opened, it shows nothing
  bool exato = true;
  EXPECT_EQ(conta_gemeos("E.txt", &exato), 3);
  EXPECT_FALSE(exato);
  EXPECT_EQ(conta_gemeos("E.TXT", &exato), 3);
  EXPECT_TRUE(exato);
  EXPECT_EQ(conta_gemeos("x.txt", &exato), 0);
  EXPECT_FALSE(exato);
}

TEST_F(Gemeos, CadaLinhaLeASuaDescricao) {
  escreve("e.txt", "VERSAO ANTIGA, NAO USAR");
  escreve("E.TXT", "versao atual");
  escreve("r.txt", "sozinho");
  escreve("Q.TXT", "de Q.HEX");
  escreve("q.txt", "de q.hex");
  const struct {
    const char *prom;
    linhas_t esperado;
  } casos[] = {
      {"E.HEX", {{0, "versao atual"}}},
      {"e.hex", {{0, "VERSAO ANTIGA, NAO USAR"}}},
      {"e.HEX", {{0, "VERSAO ANTIGA, NAO USAR"}}},  // e.txt, as built, comes first
      {"Q.hex", {}},  // neither Q.txt, as built, nor a twin of that case: none is its own
      {"r.hex", {{0, "sozinho"}}},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(c.prom);
    desenhos.clear();
    strcpy(promarquivo[0], c.prom);
    descreve_entrada(0, nullptr);
    EXPECT_EQ(desenhos, c.esperado);
  }
}
