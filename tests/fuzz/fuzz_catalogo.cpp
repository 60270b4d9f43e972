// Fuzz target of the catalogue fill: preenche_catalogo runs over a directory search that is
// a recording stand-in of findfirst/findnext, defined here, which hands out a set of names
// made from the input. What is checked: the search asked for is "*.hex" with attribute 0,
// findnext is called only on the search's own record and never after it reported the end;
// the catalogue holds the first 1000 names under 200 characters that are their entries' own,
// whole, in search order (a longer name is left out: cut short it would name another file;
// so is one the search marks as not the entry's own); the slot table points at slot i of the
// block; and no byte of the block but the stored names and their NULs has changed.
//
// The input: two bytes give the number of names (0 to 1300), the next one the non-zero code
// that ends the search, and the rest is read round and round: a byte gives the length of
// the next name (1 to 255), the bytes after it the name. A name may hold every byte a file
// name can hold somewhere, that is all but NUL and '/' (Windows allows fewer): NUL becomes
// 0x01 and '/' becomes '_'. A name the set already holds is skipped, as a directory never
// holds one twice. A name that holds '?' stands for one that the code page could not spell
// (Windows puts '?' for a character it lacks, and its names never hold one themselves): it
// is handed out whole with ff_exato false, where the other names have it true.
//
// Each input is kept cheap: the names are spans of one buffer, told apart by a hash of
// their span, and the block is taken and marked once. While the fill runs, every byte of
// the block but the names it must store and their NULs is poisoned for AddressSanitizer,
// so that any access there is reported where it happens; afterwards the used slots' tails
// and the slot after them are compared with the mark, and only the names are put back.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sanitizer/asan_interface.h>

#include "shell/busca.h"
#include "shell/catalogo.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define COM_ASAN
#endif
#endif
#ifndef COM_ASAN
#error "fuzz_catalogo precisa do AddressSanitizer: ele marca os bytes que o preenchimento nao pode tocar"
#endif

enum { MAXIMO_NOMES = 1300, MAIOR_NOME = 255, TAMANHO_TABELA = 4096 };

// The directory, in search order: name k is the comprimento[k] bytes of texto from
// inicio[k] on. texto is the rest of the input, translated and read round and round for
// MAIOR_NOME bytes past its end, so that every name lies whole in it.
static unsigned char *texto;
static uint64_t *prefixo;  // prefixo[i]: polynomial hash of texto[0 .. i)
static size_t capacidade;  // of texto; grows with the longest input, never per name
static uint32_t inicio[MAXIMO_NOMES];
static uint8_t comprimento[MAXIMO_NOMES];
static bool exato[MAXIMO_NOMES];
static uint64_t hashes[MAXIMO_NOMES];
static size_t numnomes;
static uint16_t tabela[TAMANHO_TABELA];  // open addressing over the names: k + 1, 0 free

// What the fill must store: the exact names under 200 characters, at most 1000 of them, and
// which name of the directory is the 1000th one stored, when there is one.
static uint16_t esperados[MAXIMO_ARQUIVOS];
static size_t numesperados;
static size_t milesimo;

static size_t entregues;        // names handed out so far
static int codigo_fim;          // what the search returns once it has no name left
static struct ffblk *registro;  // the record findfirst was given
static bool fim_relatado;
static int chamadas_inicio;

static const uint64_t BASE = 0x100000001b3ull;
static uint64_t potencia[MAIOR_NOME + 1];  // BASE to the power i

static void falha(const char *motivo) {
  fprintf(stderr, "catalogo: %s (%zu nomes, %zu entregues, %d guardados)\n", motivo, numnomes, entregues,
          numarquivos);
  abort();
}

// Puts the next name into ff_name, the bytes after its NUL set to something else than NUL,
// so that a copy that read past the NUL would be seen in the slot.
static int entrega(struct ffblk *atributos) {
  if (entregues >= numnomes) {
    fim_relatado = true;
    return codigo_fim;
  }
  size_t k = entregues++;
  memset(atributos->ff_name, 0xEE, sizeof atributos->ff_name);
  memcpy(atributos->ff_name, texto + inicio[k], comprimento[k]);
  atributos->ff_name[comprimento[k]] = 0;
  atributos->ff_exato = exato[k];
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

SEM_COBERTURA static void cresce_texto(size_t total) {
  if (total <= capacidade) return;
  texto = (unsigned char *)realloc(texto, total);
  prefixo = (uint64_t *)realloc(prefixo, (total + 1) * sizeof *prefixo);
  if (!texto || !prefixo) falha("sem memoria");
  capacidade = total;
}

// True when the name of span a, c is already in the set; otherwise adds it as name numnomes.
SEM_COBERTURA static bool ja_existe(size_t a, size_t c) {
  uint64_t h = prefixo[a + c] - prefixo[a] * potencia[c];
  size_t pos = (size_t)((h * 0x9E3779B97F4A7C15ull) >> 52);
  for (; tabela[pos]; pos = (pos + 1) % TAMANHO_TABELA) {
    size_t k = tabela[pos] - 1u;
    if (hashes[k] != h || comprimento[k] != c) continue;
    // The same start is the same name: the search read the input round once more.
    if (inicio[k] == a || memcmp(texto + inicio[k], texto + a, c) == 0) return true;
  }
  tabela[pos] = (uint16_t)(numnomes + 1);
  hashes[numnomes] = h;
  inicio[numnomes] = (uint32_t)a;
  comprimento[numnomes] = (uint8_t)c;
  exato[numnomes] = memchr(texto + a, '?', c) == NULL;
  return false;
}

SEM_COBERTURA static void monta_pasta(const uint8_t *dados, size_t tamanho) {
  numnomes = numesperados = 0;
  milesimo = 0;
  codigo_fim = -1;
  if (tamanho < 3) return;
  size_t quantos = (dados[0] | (size_t)dados[1] << 8) % (MAXIMO_NOMES + 1);
  codigo_fim = dados[2] ? (int)(int8_t)dados[2] : -1;
  const uint8_t *resto = dados + 3;
  size_t n = tamanho - 3;
  if (!n || !quantos) return;

  size_t total = n + MAIOR_NOME;
  cresce_texto(total);
  prefixo[0] = 0;
  for (size_t i = 0, j = 0; i < total; i++) {
    unsigned char c = resto[j];
    if (++j == n) j = 0;
    texto[i] = c == 0 ? 0x01 : c == '/' ? '_' : c;
    prefixo[i + 1] = prefixo[i] * BASE + texto[i];
  }

  memset(tabela, 0, sizeof tabela);
  size_t cursor = 0;
  for (size_t k = 0; k < quantos; k++) {
    size_t c = 1 + resto[cursor] % MAIOR_NOME;
    if (++cursor == n) cursor = 0;
    size_t a = cursor;
    cursor = (cursor + c) % n;
    if (ja_existe(a, c)) continue;
    if (exato[numnomes] && c < TAMANHO_NOME && numesperados < MAXIMO_ARQUIVOS) {
      esperados[numesperados++] = (uint16_t)numnomes;
      if (numesperados == MAXIMO_ARQUIVOS) milesimo = numnomes;
    }
    numnomes++;
  }
}

// The block as start-up takes it: once, every byte marked so that a stray write shows. The
// mark never holds NUL nor the 0xEE that entrega puts after a name's NUL.
static unsigned char *bloco;
static unsigned char marca[TAMANHO_BLOCO];

SEM_COBERTURA static void prepara_bloco(void) {
  for (size_t k = 0; k < TAMANHO_BLOCO; k++) marca[k] = (unsigned char)(0x80 | ((k * 7 + 3) & 0x3F));
  bloco = (unsigned char *)malloc(TAMANHO_BLOCO);
  if (!bloco) falha("sem memoria");
  memcpy(bloco, marca, TAMANHO_BLOCO);
  potencia[0] = 1;
  for (size_t i = 1; i <= MAIOR_NOME; i++) potencia[i] = potencia[i - 1] * BASE;
}

// While the fill runs, the only bytes of the block it may touch are the names it must store
// and their NULs: everything else is poisoned, so that any access to it, from the fill's
// own code or from the string and memory functions it calls, is reported where it happens.
SEM_COBERTURA static void envenena_bloco(void) {
  ASAN_POISON_MEMORY_REGION(bloco, TAMANHO_BLOCO);
  for (size_t i = 0; i < numesperados; i++)
    ASAN_UNPOISON_MEMORY_REGION(bloco + TAMANHO_NOME * i, comprimento[esperados[i]] + 1u);
}

SEM_COBERTURA static void confere(void) {
  if (numarquivos != (int)numesperados) falha("numero de nomes guardados diferente do esperado");
  for (int i = 0; i < MAXIMO_ARQUIVOS; i++)
    if (promarquivo[i] != superponteiro + TAMANHO_NOME * i) falha("tabela de posicoes errada");
  for (size_t i = 0; i < numesperados; i++) {
    size_t k = esperados[i], c = comprimento[k], base = TAMANHO_NOME * i;
    if (memcmp(bloco + base, texto + inicio[k], c) != 0 || bloco[base + c] != 0)
      falha("nome guardado que nao e o da busca, inteiro e na ordem");
    if (memcmp(bloco + base + c + 1, marca + base + c + 1, TAMANHO_NOME - c - 1) != 0)
      falha("escrita depois do NUL de um nome");
  }
  // The slot after the last one used, where a fill that stored one name too many would
  // have put it.
  size_t seguinte = numesperados * TAMANHO_NOME;
  if (seguinte < TAMANHO_BLOCO && memcmp(bloco + seguinte, marca + seguinte, TAMANHO_NOME) != 0)
    falha("escrita fora das posicoes usadas");
  if (strcmp(pathcompleto, "*.hex") != 0) falha("pathcompleto nao guarda mais \"*.hex\"");
  // The search goes on to its end, or fetches one name after the 1000th stored one and
  // drops it.
  if (!fim_relatado) {
    if (numarquivos != MAXIMO_ARQUIVOS) falha("busca abandonada antes do fim");
    if (entregues != milesimo + 2) falha("busca parada fora do nome seguinte ao milesimo");
  }
}

// Puts the mark back over the names stored, the only bytes the fill wrote.
SEM_COBERTURA static void restaura_bloco(void) {
  for (size_t i = 0; i < numesperados; i++)
    memcpy(bloco + TAMANHO_NOME * i, marca + TAMANHO_NOME * i, comprimento[esperados[i]] + 1u);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
  if (!bloco) prepara_bloco();
  monta_pasta(dados, tamanho);
  entregues = 0;
  registro = NULL;
  fim_relatado = false;
  chamadas_inicio = 0;
  // What the fill must set itself, set to something else.
  superponteiro = (char *)bloco;
  numarquivos = -1;
  memset(promarquivo, 0, sizeof promarquivo);
  memset(pathcompleto, 'x', sizeof pathcompleto);

  envenena_bloco();
  preenche_catalogo();
  ASAN_UNPOISON_MEMORY_REGION(bloco, TAMANHO_BLOCO);

  confere();
  restaura_bloco();
  return 0;
}
