// The catalogue fill against real temporary directories, through the native search layer.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/busca.h"
#include "shell/catalogo.h"
#include "tests/unit/apoio_unitario.h"

namespace {

const unsigned char MARCA = 0xAB;  // what the block holds before the fill

void cria(const std::string &nome, mode_t modo = 0644) {
  int fd = open(nome.c_str(), O_CREAT | O_WRONLY | O_TRUNC, modo);
  ASSERT_GE(fd, 0) << nome;
  ASSERT_EQ(write(fd, "00", 2), 2);
  close(fd);
}

std::string nome_de(size_t tamanho, char letra) { return std::string(tamanho - 4, letra) + ".hex"; }

// Fills the catalogue over a block that holds MARCA everywhere.
void preenche_sobre_marcas(std::vector<unsigned char> &bloco) {
  bloco.assign(TAMANHO_BLOCO, MARCA);
  superponteiro = (char *)bloco.data();
  numarquivos = -1;
  preenche_catalogo();
}

// The names of the directory, in the order readdir gives them, as the catalogue must keep
// them: regular, not hidden, ending in .hex in any letter case, under 200 characters.
std::vector<std::string> ordem_da_pasta() {
  std::vector<std::string> r;
  DIR *d = opendir(".");
  while (struct dirent *e = readdir(d)) {
    struct stat info;
    std::string n = e->d_name;
    if (n[0] == '.' || n.size() < 4 || n.size() >= 200 || stat(n.c_str(), &info) != 0 ||
        !S_ISREG(info.st_mode))
      continue;
    std::string fim = n.substr(n.size() - 4);
    std::transform(fim.begin(), fim.end(), fim.begin(), ::tolower);
    if (fim == ".hex") r.push_back(n);
  }
  closedir(d);
  return r;
}

std::vector<std::string> catalogo() {
  std::vector<std::string> r;
  for (int i = 0; i < numarquivos; i++) r.push_back(promarquivo[i]);
  return r;
}

struct caso_catalogo {
  const char *nome;
  void (*prepara)();
  int esperados;  // how many names the catalogue must hold
};

void vazia() { cria("notas.txt"); }
void varios() {
  for (const char *n : {"b.hex", "a.hex", "CONTADOR.HEX", "z.Hex", "meio.hex", "com espaço.hex"}) cria(n);
  cria("dados.hexagon");
  cria("x.hex.bak");
  cria("hex");
}
void exatamente_mil() {
  for (int i = 0; i < 1000; i++) cria("f" + std::to_string(i) + ".hex");
}
void mais_de_mil() {
  for (int i = 0; i < 1003; i++) cria("f" + std::to_string(i) + ".hex");
}
void longos_demais() {
  for (size_t n : {200, 201, 230, 255}) cria(nome_de(n, 'L'));
  cria("curto.hex");
  cria(nome_de(199, 'M'));
}
void nao_normais() {
  cria("normal.hex");
  cria("somente_leitura.hex", 0444);
  ASSERT_EQ(mkdir("x.hex", 0755), 0);
  cria(".oculto.hex");
  ASSERT_EQ(symlink("/nonexistent", "quebrado.hex"), 0);
}

const caso_catalogo CASOS[] = {
    {"pasta sem arquivos de PROM", vazia, 0},
    {"ordem da busca, só nomes terminados em .hex", varios, 6},
    {"exatamente 1000 arquivos", exatamente_mil, 1000},
    {"mais de 1000 arquivos", mais_de_mil, 1000},
    {"nomes de 200 a 255 caracteres ficam de fora", longos_demais, 2},
    {"pastas, ocultos e links quebrados ficam de fora", nao_normais, 2},
};

TEST(catalogo, casos) {
  for (const caso_catalogo &c : CASOS) {
    SCOPED_TRACE(c.nome);
    pasta_temporaria pasta("catalogo", true);
    c.prepara();
    std::vector<unsigned char> bloco;
    preenche_sobre_marcas(bloco);

    EXPECT_EQ(numarquivos, c.esperados);
    for (int i = 0; i < MAXIMO_ARQUIVOS; i++) ASSERT_EQ(promarquivo[i], superponteiro + 200 * i);
    EXPECT_STREQ(pathcompleto, "*.hex");

    std::vector<std::string> esperada = ordem_da_pasta();
    if (esperada.size() > 1000) esperada.resize(1000);
    EXPECT_EQ(catalogo(), esperada);
    // Nothing is written past the slots in use.
    for (size_t k = (size_t)numarquivos * 200; k < bloco.size(); k++) ASSERT_EQ(bloco[k], MARCA) << k;
  }
}

TEST(catalogo, nome_de_199_caracteres_ocupa_o_slot_inteiro) {
  pasta_temporaria pasta("catalogo", true);
  std::string nome = nome_de(199, 'N');
  cria(nome);
  std::vector<unsigned char> bloco;
  preenche_sobre_marcas(bloco);
  ASSERT_EQ(numarquivos, 1);
  EXPECT_EQ(std::string(promarquivo[0]), nome);
  EXPECT_EQ(bloco[199], 0);
  for (size_t k = 200; k < 400; k++) EXPECT_EQ(bloco[k], MARCA);
  // It fits the working name buffer with its NUL.
  strcpy(pathcompleto, promarquivo[0]);
  EXPECT_EQ(strlen(pathcompleto), 199u);
}

TEST(busca, padroes_que_nao_sao_asterisco_ponto_extensao_nao_acham_nada) {
  pasta_temporaria pasta("catalogo", true);
  cria("a.hex");
  struct ffblk registro;
  EXPECT_EQ(findfirst("*.hex", &registro, 0), 0);
  EXPECT_STREQ(registro.ff_name, "a.hex");
  EXPECT_TRUE(registro.ff_exato);
  EXPECT_NE(findnext(&registro), 0);
  EXPECT_NE(findfirst("a.hex", &registro, 0), 0);
  EXPECT_NE(findfirst("*.h\xE9x", &registro, 0), 0);  // the suffix is ASCII
  EXPECT_NE(findfirst("*.h?x", &registro, 0), 0);
  EXPECT_NE(findfirst("*.hex", &registro, 0x10), 0);
}

}  // namespace
