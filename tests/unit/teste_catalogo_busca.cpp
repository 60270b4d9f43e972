// The catalogue fill over a stand-in directory search, defined here, that hands out entries
// marked as not being the entry's own name (what the Windows search does for a name with a
// character the code page lacks): they are left out, the search goes on after them, they do
// not count toward the 1000, and the other names keep their order.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell/busca.h"
#include "shell/catalogo.h"

namespace {

struct entrada {
  std::string nome;
  bool exato;
};

std::vector<entrada> pasta;  // the directory, in search order
size_t entregues;            // entries handed out so far
bool fim_relatado;

int entrega(struct ffblk *atributos) {
  if (entregues >= pasta.size()) {
    fim_relatado = true;
    return -1;
  }
  const entrada &e = pasta[entregues++];
  EXPECT_LT(e.nome.size(), sizeof atributos->ff_name);
  strcpy(atributos->ff_name, e.nome.c_str());
  atributos->ff_exato = e.exato;
  return 0;
}

}  // namespace

int findfirst(const char *padrao, struct ffblk *atributos, int atributo) {
  EXPECT_STREQ(padrao, "*.hex");
  EXPECT_EQ(atributo, 0);
  return entrega(atributos);
}

int findnext(struct ffblk *atributos) {
  EXPECT_FALSE(fim_relatado) << "findnext depois do fim";
  return entrega(atributos);
}

namespace {

entrada exata(const std::string &nome) { return {nome, true}; }
entrada rejeitada(const std::string &nome) { return {nome, false}; }

std::string f(int i) { return "f" + std::to_string(i) + ".hex"; }

struct caso_busca {
  const char *nome;
  std::vector<entrada> pasta;
  std::vector<std::string> esperados;
  size_t entregues;  // entries the fill takes from the search; all of them: it went on to the end
};

std::vector<caso_busca> casos() {
  std::vector<caso_busca> r;
  // What the Windows search hands out for Ł.hex, x∕y.hex and an accent typed apart (empty
  // names), and what an ANSI spelling of them would be.
  r.push_back({"rejeitados no início, no meio e no fim",
               {rejeitada(""), exata("a.hex"), rejeitada("L.hex"), exata("L.hex"), rejeitada("x/y.hex"),
                exata("b.hex"), rejeitada("cafe?.hex")},
               {"a.hex", "L.hex", "b.hex"},
               7});
  r.push_back({"só rejeitados", {rejeitada(""), rejeitada("?.hex")}, {}, 2});
  r.push_back(
      {"um rejeitado longo", {rejeitada(std::string(250, 'l') + ".hex"), exata("c.hex")}, {"c.hex"}, 2});

  // 1000 names stored out of 1005 entries: rejected ones first, between the others and right
  // before the 1000th name; the name after the 1000th is fetched and dropped.
  caso_busca mil{"mil guardados entre rejeitados", {}, {}, 0};
  mil.pasta.push_back(rejeitada("f0.hex"));
  for (int i = 0; i < 1001; i++) {
    if (i == 500 || i == 999) mil.pasta.push_back(rejeitada(""));
    if (i == 998) mil.pasta.push_back(rejeitada(f(1001)));
    mil.pasta.push_back(exata(f(i)));
    if (i < 1000) mil.esperados.push_back(f(i));
  }
  mil.pasta.push_back(exata(f(1002)));
  mil.entregues = mil.pasta.size() - 1;
  r.push_back(mil);
  return r;
}

TEST(catalogo_busca, nomes_que_nao_sao_da_entrada_ficam_de_fora) {
  for (const caso_busca &c : casos()) {
    SCOPED_TRACE(c.nome);
    pasta = c.pasta;
    entregues = 0;
    fim_relatado = false;
    std::vector<char> bloco(TAMANHO_BLOCO, 'x');
    superponteiro = bloco.data();
    numarquivos = -1;
    preenche_catalogo();

    std::vector<std::string> guardados;
    for (int i = 0; i < numarquivos; i++) guardados.push_back(promarquivo[i]);
    EXPECT_EQ(guardados, c.esperados);
    EXPECT_EQ(entregues, c.entregues);
    EXPECT_EQ(fim_relatado, c.entregues == c.pasta.size());
    // Nothing of a rejected name is written past the slots in use.
    for (size_t k = guardados.size() * TAMANHO_NOME; k < bloco.size(); k++) ASSERT_EQ(bloco[k], 'x') << k;
  }
}

}  // namespace
