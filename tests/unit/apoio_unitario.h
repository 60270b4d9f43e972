// What the native unit tests share: the helpers of every test here (tests/apoio.h), and the
// one temporary folder of the tests that work on real files.
#ifndef CARREGA_TESTE_APOIO_UNITARIO_H
#define CARREGA_TESTE_APOIO_UNITARIO_H

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "tests/apoio.h"

// A folder made empty under /tmp when the test starts, removed with all it holds when it
// ends. Optionally the working directory meanwhile, for code that names files relative to
// it (the catalogue's search).
struct pasta_temporaria {
  std::string caminho;  // empty when it could not be made (the test has failed then)
  std::string anterior;

  explicit pasta_temporaria(const char *prefixo, bool entra = false) {
    std::string modelo = std::string("/tmp/") + prefixo + "_XXXXXX";
    if (!mkdtemp(&modelo[0])) {
      ADD_FAILURE() << "mkdtemp " << modelo;
      return;
    }
    caminho = modelo;
    if (!entra) return;
    char atual[PATH_MAX];
    EXPECT_NE(getcwd(atual, sizeof atual), nullptr);
    anterior = atual;
    EXPECT_EQ(chdir(caminho.c_str()), 0);
  }
  ~pasta_temporaria() {
    if (!anterior.empty()) {
      EXPECT_EQ(chdir(anterior.c_str()), 0);
    }
    if (!caminho.empty()) {
      EXPECT_EQ(system(("rm -rf '" + caminho + "'").c_str()), 0);
    }
  }
  pasta_temporaria(const pasta_temporaria &) = delete;
  pasta_temporaria &operator=(const pasta_temporaria &) = delete;

  std::string em(const std::string &nome) const { return caminho + "/" + nome; }
};

#endif
