// Fuzz target of the description layout: arbitrary description bytes through the layout's
// own seam (plataforma_previa.h), defined here as a recording surface and a file in memory
// that watch every call as it is made.
//
// What is checked, for every input:
// - the surface is cleared once, 388 x 231, before anything else; the dialog is invalidated
//   once, last, with the window given; the file is opened once, by the name given, and
//   closed once, after its last read, by the handle the open gave;
// - every drawn text is a NUL-terminated string of at most 299 characters, made only of
//   bytes that a word or a space may hold (no control byte, no carriage return, no 0x7F);
// - draw k goes into row k (rows 0, 1, 2, ... in order, none skipped), so no row index
//   exceeds 16, and every row rectangle is left 0, top 14 r, right 387, bottom 14 r + 20;
// - no read follows a read that reported the end of the file;
// - the layout reads no more than the rows need, which here means exactly: no byte is read
//   once row 15 has been drawn; and when the layout stops before the end of the file was
//   reported, the draw of row 15 came right after the last read, with no read between.
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "preview/plataforma_previa.h"
#include "preview/previa.h"

enum { LINHAS_CHEIAS = 16, LIMITE_TEXTO = 300 };

static const char *const NOME = "d.txt";
static void *const JANELA = (void *)0x5a5a;

// What the layout has done so far in the current run.
static const uint8_t *conteudo;
static size_t tamanho_conteudo;
static size_t posicao;  // bytes delivered
static int aberturas, fechamentos, limpezas, invalidacoes, desenhos;
static bool fim_relatado;  // a read has reported that no byte is left
static bool aberto;
static long ultima_leitura;    // sequence number of the last read, -1 for none
static long desenho_linha_15;  // sequence number of the draw of row 15, -1 for none
static long sequencia;         // counts every seam call
static int arquivo_marca;      // what the open handle points at

static void falha(const char *motivo) {
  fprintf(stderr, "previa: %s (arquivo de %zu bytes, %zu lidos, %d linhas desenhadas)\n", motivo,
          tamanho_conteudo, posicao, desenhos);
  abort();
}

void limpa_superficie(int largura, int altura) {
  sequencia++;
  if (sequencia != 1) falha("a superficie nao foi limpa antes de tudo");
  if (largura != 388 || altura != 231) falha("limpeza fora de 388 x 231");
  limpezas++;
}

void desenha_texto(const char *texto, const struct retangulo *rect) {
  sequencia++;
  if (limpezas != 1 || invalidacoes) falha("desenho fora de ordem");
  size_t n = strnlen(texto, LIMITE_TEXTO);
  if (n >= LIMITE_TEXTO) falha("texto sem NUL nos primeiros 300 bytes");
  for (size_t k = 0; k < n; k++) {
    unsigned char c = (unsigned char)texto[k];
    if (c < 0x20 || c == 0x7F) falha("byte de controle desenhado");
  }
  int r = desenhos;
  if (rect->left != 0 || rect->top != 14 * r || rect->right != 387 || rect->bottom != 14 * r + 20)
    falha("desenho fora da linha seguinte");
  if (r > LINHAS_CHEIAS) falha("linha alem da 16");
  if (r == LINHAS_CHEIAS - 1) desenho_linha_15 = sequencia;
  desenhos++;
}

void invalida_dialogo(void *janela_dialogo) {
  sequencia++;
  if (janela_dialogo != JANELA) falha("outra janela invalidada");
  if (invalidacoes || limpezas != 1 || fechamentos != 1) falha("invalidacao fora de ordem");
  invalidacoes++;
}

void *abre_arquivo(const char *nome) {
  sequencia++;
  if (strcmp(nome, NOME) != 0) falha("outro arquivo aberto");
  if (aberturas || limpezas != 1) falha("abertura fora de ordem");
  aberturas++;
  aberto = true;
  return &arquivo_marca;
}

bool le_byte(void *arq, char *caracter) {
  sequencia++;
  if (arq != &arquivo_marca || !aberto) falha("leitura de um arquivo que nao esta aberto");
  if (fim_relatado) falha("leitura depois do fim relatado");
  if (desenho_linha_15 >= 0) falha("leitura depois de desenhada a linha 15");
  ultima_leitura = sequencia;
  if (posicao >= tamanho_conteudo) {
    fim_relatado = true;
    return false;
  }
  *caracter = (char)conteudo[posicao++];
  return true;
}

void fecha_arquivo(void *arq) {
  sequencia++;
  if (arq != &arquivo_marca || !aberto) falha("fechamento de um arquivo que nao esta aberto");
  aberto = false;
  fechamentos++;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *dados, size_t tamanho) {
  fixa_retangulo(UNIDADE_X_96, UNIDADE_Y_96);
  conteudo = dados;
  tamanho_conteudo = tamanho;
  posicao = 0;
  aberturas = fechamentos = limpezas = invalidacoes = desenhos = 0;
  fim_relatado = aberto = false;
  ultima_leitura = desenho_linha_15 = -1;
  sequencia = 0;

  copia_texto(NOME, JANELA);

  if (aberturas != 1 || fechamentos != 1 || invalidacoes != 1)
    falha("abertura, fechamento ou invalidacao faltando");
  if (!fim_relatado) {
    // Stopped before the end: only the rows running out may stop it, and right away.
    if (desenho_linha_15 < 0) falha("parou de ler antes do fim sem encher as 16 linhas");
    if (desenho_linha_15 != ultima_leitura + 1) falha("leu alem do byte que encheu a linha 15");
  }
  return 0;
}
