// Fuzz target of the catalogue fill: preenche_catalogo runs over a directory search that is
// a recording stand-in of findfirst/findnext, defined here, which hands out a set of names
// made from the input. What is checked: the search asked for is "*.hex" with attribute 0,
// findnext is called only on the search's own record and never after it reported the end;
// the catalogue holds the first 1000 names under 200 characters, whole, in search order (a
// longer name is left out: cut short it would name another file); the slot table points at
// slot i of the block; and no byte of the block outside the used slots has changed.
//
// The input: two bytes give the number of names (0 to 1300), the next one the non-zero code
// that ends the search, and the rest is read round and round: a byte gives the length of
// the next name (1 to 255), the bytes after it the name. A name may hold every byte a file
// name can hold somewhere, that is all but NUL and '/' (Windows allows fewer): NUL becomes
// 0x01 and '/' becomes '_'. A name the set already holds is skipped, as a directory never
// holds one twice.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "shell/busca.h"
#include "shell/catalogo.h"

static std::vector<std::string> nomes;  // the directory, in search order
static size_t entregues;                // names handed out so far
static int codigo_fim;                  // what the search returns once it has no name left
static struct ffblk *registro;          // the record findfirst was given
static bool fim_relatado;
static int chamadas_inicio;

static void falha(const char *motivo) {
  fprintf(stderr, "catalogo: %s (%zu nomes, %zu entregues, %d guardados)\n", motivo, nomes.size(), entregues,
          numarquivos);
  abort();
}

// Puts the next name into ff_name, the bytes after its NUL set to something else than NUL,
// so that a copy that read past the NUL would be seen in the slot.
static int entrega(struct ffblk *atributos) {
  if (entregues >= nomes.size()) {
    fim_relatado = true;
    return codigo_fim;
  }
  const std::string &n = nomes[entregues++];
  memset(atributos->ff_name, 0xEE, sizeof atributos->ff_name);
  memcpy(atributos->ff_name, n.c_str(), n.size() + 1);
  return 0;
}

int findfirst(const char *padrao, struct ffblk *atributos, int atributo) {
  if (chamadas_inicio++) falha("findfirst chamado mais de uma vez");
  if (strcmp(padrao, "*.hex") != 0 || atributo != 0) falha("busca que nao e \"*.hex\" com atributo 0");
  registro = atributos;
  return entrega(atributos);
}

int findnext(struct ffblk *atributos) {
  if (!chamadas_inicio || atributos != registro) falha("findnext sem a busca de findfirst");
  if (fim_relatado) falha("findnext depois do fim relatado");
  return entrega(atributos);
}

// The names are made and checked here without coverage instrumentation: its callbacks on
// every byte would cost far more than the fill itself, and they would only steer the fuzzer
// through this file instead of through the catalogue.
#define SEM_COBERTURA __attribute__((no_sanitize("coverage")))

SEM_COBERTURA static void monta_pasta(const uint8_t *dados, size_t tamanho) {
  nomes.clear();
  codigo_fim = -1;
  if (tamanho < 3) return;
  size_t quantos = (dados[0] | (size_t)dados[1] << 8) % 1301;
  codigo_fim = dados[2] ? (int)(int8_t)dados[2] : -1;
  const uint8_t *resto = dados + 3;
  size_t n = tamanho - 3;
  if (!n) return;
  std::unordered_set<std::string> vistos;
  size_t cursor = 0;
  char nome[256];
  for (size_t k = 0; k < quantos; k++) {
    size_t comprimento = 1 + resto[cursor] % 255;
    if (++cursor == n) cursor = 0;
    for (size_t j = 0; j < comprimento; j++) {
      unsigned char c = resto[cursor];
      if (++cursor == n) cursor = 0;
      nome[j] = c == 0 ? 0x01 : c == '/' ? '_' : (char)c;
    }
    std::string s(nome, comprimento);
    if (vistos.insert(s).second) nomes.push_back(s);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
  monta_pasta(dados, tamanho);
  entregues = 0;
  registro = NULL;
  fim_relatado = false;
  chamadas_inicio = 0;

  // The block as start-up takes it, every byte marked, so that a stray write shows.
  static unsigned char marca[TAMANHO_BLOCO];
  if (!marca[0])
    for (size_t k = 0; k < TAMANHO_BLOCO; k++) marca[k] = (unsigned char)(k * 7 + 3);
  unsigned char *bloco = (unsigned char *)malloc(TAMANHO_BLOCO);
  if (!bloco) falha("sem memoria");
  memcpy(bloco, marca, TAMANHO_BLOCO);
  superponteiro = (char *)bloco;
  numarquivos = -1;

  preenche_catalogo();

  std::vector<std::string> esperados;
  for (const std::string &n : nomes)
    if (n.size() < TAMANHO_NOME && esperados.size() < MAXIMO_ARQUIVOS) esperados.push_back(n);
  if (numarquivos != (int)esperados.size()) falha("numero de nomes guardados diferente do esperado");
  for (int i = 0; i < MAXIMO_ARQUIVOS; i++)
    if (promarquivo[i] != superponteiro + TAMANHO_NOME * i) falha("tabela de posicoes errada");
  for (int i = 0; i < numarquivos; i++)
    if (memcmp(promarquivo[i], esperados[i].c_str(), esperados[i].size() + 1) != 0)
      falha("nome guardado que nao e o da busca, inteiro e na ordem");
  size_t usado = (size_t)numarquivos * TAMANHO_NOME;
  if (memcmp(bloco + usado, marca + usado, TAMANHO_BLOCO - usado) != 0)
    falha("escrita fora das posicoes usadas");
  if (strcmp(pathcompleto, "*.hex") != 0) falha("pathcompleto nao guarda mais \"*.hex\"");
  // The search goes on to its end, or fetches one name after the 1000th stored one and
  // drops it.
  if (!fim_relatado) {
    if (numarquivos != MAXIMO_ARQUIVOS) falha("busca abandonada antes do fim");
    size_t milesimo = 0;
    for (size_t k = 0, guardados = 0; k < nomes.size(); k++)
      if (nomes[k].size() < TAMANHO_NOME && ++guardados == MAXIMO_ARQUIVOS) {
        milesimo = k;
        break;
      }
    if (entregues != milesimo + 2) falha("busca parada fora do nome seguinte ao milesimo");
  }
  free(bloco);
  return 0;
}
