// Layout of a 100 MB description against a 2 KB one, through the same layout and the same
// stream reading the program uses, on a surface that only takes the rows. The layout stops
// once 16 rows are used, so both should cost the same: the ratio is printed (target <= 1.1).
//   bench_previa [pasta]   (the two files are made in a temporary folder and removed)
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "preview/plataforma_previa.h"
#include "preview/previa.h"

static size_t caracteres;  // what the surface was given, so no layout can be skipped

void limpa_superficie(int largura, int altura) { caracteres += (size_t)(largura + altura); }
void desenha_texto(const char *texto, const struct retangulo *rect) {
  caracteres += strlen(texto) + (size_t)rect->top;
}
void invalida_dialogo(void *) {}

// Lines of about 60 characters ending in CR LF, the same lines in both files.
static bool escreve_descricao(const std::string &caminho, size_t tamanho) {
  FILE *f = fopen(caminho.c_str(), "wb");
  if (!f) return false;
  std::string bloco;
  for (int k = 0; bloco.size() < 1 << 20; k++)
    bloco += "Linha " + std::to_string(k) + " da descrição: contador síncrono de oito bits\r\n";
  size_t escritos = 0;
  while (escritos < tamanho) {
    size_t n = std::min(bloco.size(), tamanho - escritos);
    if (fwrite(bloco.data(), 1, n, f) != n) break;
    escritos += n;
  }
  return fclose(f) == 0 && escritos == tamanho;
}

// Seconds per layout, over one batch of layouts of the file.
static double mede(const std::string &caminho, int vezes) {
  auto inicio = std::chrono::steady_clock::now();
  for (int k = 0; k < vezes; k++) copia_texto(caminho.c_str(), nullptr);
  std::chrono::duration<double> d = std::chrono::steady_clock::now() - inicio;
  return d.count() / vezes;
}

static double mediana(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

int main(int argc, char **argv) {
  std::string modelo = std::string(argc > 1 ? argv[1] : "/tmp") + "/bench_previa_XXXXXX";
  std::vector<char> nome(modelo.begin(), modelo.end());
  nome.push_back('\0');
  if (!mkdtemp(nome.data())) {
    perror("mkdtemp");
    return 1;
  }
  std::string pasta = nome.data();
  std::string grande = pasta + "/grande.txt", pequeno = pasta + "/pequeno.txt";
  if (!escreve_descricao(grande, 100u << 20) || !escreve_descricao(pequeno, 2048)) {
    fprintf(stderr, "não foi possível escrever as descrições em %s\n", pasta.c_str());
    return 1;
  }

  fixa_retangulo(UNIDADE_X_96, UNIDADE_Y_96);
  const int rodadas = 41, vezes = 1000;
  std::vector<double> tg, tp, razoes;
  mede(grande, 100);
  mede(pequeno, 100);
  // Rounds alternate the two files, and each round gives one ratio, so that a machine busy
  // with something else for a while weighs on both sides of a ratio alike.
  for (int r = 0; r < rodadas; r++) {
    double g = mede(grande, vezes), p = mede(pequeno, vezes);
    tg.push_back(g);
    tp.push_back(p);
    razoes.push_back(g / p);
  }
  double mg = mediana(tg), mp = mediana(tp), razao = mediana(razoes);
  printf("diagramação de 100 MB: mediana %.2f µs\n", mg * 1e6);
  printf("diagramação de 2 KB:   mediana %.2f µs\n", mp * 1e6);
  printf("razão 100 MB / 2 KB (mediana de %d rodadas): %.3f (meta <= 1.1: %s)\n", rodadas, razao,
         razao <= 1.1 ? "meta atingida" : "meta NÃO atingida");
  printf("(%zu caracteres entregues à superfície)\n", caracteres);

  unlink(grande.c_str());
  unlink(pequeno.c_str());
  rmdir(pasta.c_str());
  return 0;
}
