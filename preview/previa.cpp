// The layout of a description file into the preview surface, and the choice of that file.
// Text is laid out by counting characters, never by measuring it: 7 pixels a column and
// 14 pixels a row at 96 DPI, over the rectangle that the preview set-up fixes.
#include "preview/previa.h"

#include <limits.h>
#include <string.h>

#include "preview/plataforma_previa.h"
#include "shell/catalogo.h"
#include "shell/gemeos.h"

enum {
  TAMANHO_LINHA = 300,
  TAMANHO_PALAVRA = 100,
  LARGURA_COLUNA = 7,
  ALTURA_LINHA = 14,
  ALTURA_RETANGULO = 20
};

// The rectangle at 96 DPI. The columns and rows are counted from it at every DPI, so that a
// description wraps the same wherever it is shown: 387 / 7 = 55 columns, 230 / 14 = 16 rows.
enum { X1_96 = 243, Y1_96 = 30, X2_96 = 630, Y2_96 = 260 };
enum { COLUNAS = (X2_96 - X1_96) / LARGURA_COLUNA, LINHAS = (Y2_96 - Y1_96) / ALTURA_LINHA };

// What a byte of a description does. Bytes 0x80 to 0xFF are letters, so that the accented
// letters of Windows-1252 stay inside their words.
enum { IGN, FIM, ESP, LET };  // ignored, ends the row, ends a word, part of a word
static const unsigned char classe[256] = {
    IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, FIM, IGN, IGN,  // 0x00
    IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN, IGN,  // 0x10
    ESP, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x20
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x30
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x40
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x50
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x60
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, IGN,  // 0x70
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x80
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0x90
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0xA0
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0xB0
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0xC0
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0xD0
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0xE0
    LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET, LET,  // 0xF0
};

int x1, y1, x2, y2;

static void junta(char *linha, const char *texto);
static void desenha_linha(const char *linha, int r);
static bool escolhe_gemeo(char *nome, const char *nome_prom);

int escala(int pixels, int unidade, int unidade_96) {
  long long produto = (long long)pixels * unidade;
  long long r = (produto >= 0 ? produto + unidade_96 / 2 : produto - unidade_96 / 2) / unidade_96;
  return r > INT_MAX ? INT_MAX : r < INT_MIN ? INT_MIN : (int)r;
}

// Each edge is scaled on its own, as the dialog places its controls: the rectangle keeps its
// place inside the group box whatever the rounding.
void fixa_retangulo(int bx, int by) {
  if (bx <= 0 || by <= 0) {
    bx = UNIDADE_X_96;
    by = UNIDADE_Y_96;
  }
  x1 = escala(X1_96, bx, UNIDADE_X_96);
  x2 = escala(X2_96, bx, UNIDADE_X_96);
  y1 = escala(Y1_96, by, UNIDADE_Y_96);
  y2 = escala(Y2_96, by, UNIDADE_Y_96);
}

bool nome_descricao(char *nome) {
  size_t n = strlen(nome);
  if (n < 3) return false;
  memcpy(nome + n - 3, "txt", 3);
  return true;
}

// A name of fewer than three characters has no extension to replace; its description is
// taken as missing, so the pane goes white instead of keeping another file's text.
void descreve_entrada(int indice, void *janela_dialogo) {
  if (indice < 0 || indice >= numarquivos) return;
  strcpy(pathcompleto, promarquivo[indice]);
  bool achada = nome_descricao(pathcompleto) && escolhe_gemeo(pathcompleto, promarquivo[indice]);
  copia_texto(achada ? pathcompleto : NULL, janela_dialogo);
}

// Which of the description's case twins belongs to this row. On a folder that tells case
// apart, e.hex with e.txt and E.HEX with E.TXT are two rows, and opening "E.txt" would reach
// whichever twin the file system met first. Of several twins, the one named exactly as built
// is taken, then the one whose last three characters take the case of those they replace
// (E.HEX: E.TXT; Placa.Hex: Placa.Txt); with neither, the description is missing. A single
// entry of any case is opened by the built name, as on a disk that ignores case. nome holds
// the built name and gets the chosen one; false when there is none, or when the folder
// cannot be searched and the twins cannot be told apart.
static bool escolhe_gemeo(char *nome, const char *nome_prom) {
  bool exato;
  int n = conta_gemeos(nome, &exato);
  if (n < 0) return false;
  if (n <= 1 || exato) return true;
  size_t fim = strlen(nome) - 3;
  bool outro = false;
  for (size_t k = fim; k < fim + 3; k++)
    if (nome_prom[k] >= 'A' && nome_prom[k] <= 'Z') {
      nome[k] = (char)(nome[k] - 'a' + 'A');
      outro = true;
    }
  if (!outro) return false;
  conta_gemeos(nome, &exato);
  return exato;
}

void copia_texto(const char *nomearq, void *janela_dialogo) {
  int tamanhox = COLUNAS;
  int tamanhoy = LINHAS;
  char linha[TAMANHO_LINHA];
  char palavra[TAMANHO_PALAVRA];
  int x, y;
  int i;  // length of palavra
  char caracter;
  void *arq;

  limpa_superficie(x2 - x1 + 1, y2 - y1 + 1);
  x = 0;
  y = 0;
  arq = nomearq ? abre_arquivo(nomearq) : NULL;
  palavra[0] = '\0';
  linha[0] = '\0';
  i = 0;

  // A read error ends the layout as the end of the file does: what was read is shown.
  while (arq && y < tamanhoy && le_byte(arq, &caracter)) {
    switch (classe[(unsigned char)caracter]) {
      case FIM:
        junta(linha, palavra);
        desenha_linha(linha, y);
        x = 0;
        y++;
        palavra[0] = '\0';
        linha[0] = '\0';
        i = 0;
        break;
      case ESP:
        // The width test: the line, the word and one space hold at most tamanhox columns.
        // A word that does not fit begins the next row, even when it leaves this one blank.
        if (i < tamanhox - x) {
          junta(linha, palavra);
          junta(linha, " ");
          x += i + 1;
        } else {
          desenha_linha(linha, y);
          linha[0] = '\0';
          junta(linha, palavra);
          junta(linha, " ");
          x = i + 1;
          y++;
        }
        palavra[0] = '\0';
        i = 0;
        break;
      case LET:
        // A word longer than palavra holds is cut at 99 characters: the rest of it, up to
        // the space or line end that ends it, is dropped. Far past the 55 columns a row
        // shows, the cut is never visible, and the word still ends where the text says.
        if (i < TAMANHO_PALAVRA - 1) {
          palavra[i++] = caracter;
          palavra[i] = '\0';
        }
        break;
      default:  // control bytes, line feed and tab among them, leave no trace
        break;
    }
  }

  // What is left when the rows or the file run out: the last word joins its row whatever
  // its length.
  if (linha[0] != '\0' || palavra[0] != '\0') {
    junta(linha, palavra);
    desenha_linha(linha, y);
  }
  if (arq) fecha_arquivo(arq);
  invalida_dialogo(janela_dialogo);
}

// Appends within linha's 300 bytes. With 55 columns a line never passes 200 characters (a
// moved-down word of 99 and its space, then a last word of 99), so nothing is ever cut here;
// the bound keeps it so whatever the column count.
static void junta(char *linha, const char *texto) {
  size_t usado = strlen(linha);
  size_t n = strlen(texto);
  if (n > TAMANHO_LINHA - 1 - usado) n = TAMANHO_LINHA - 1 - usado;
  memcpy(linha + usado, texto, n);
  linha[usado + n] = '\0';
}

// At 96 DPI row r is 14 pixels below row r - 1 and 20 pixels tall: neighbouring rows
// overlap. At any other size the rows keep those places in proportion to the rectangle's
// height, each edge rounded on its own, so that row 15 ends where the rectangle ends.
static void desenha_linha(const char *linha, int r) {
  const int altura = y2 - y1, altura_96 = Y2_96 - Y1_96;
  struct retangulo rect;
  rect.left = 0;
  rect.top = escala(ALTURA_LINHA * r, altura, altura_96);
  rect.right = x2 - x1;
  rect.bottom = escala(ALTURA_LINHA * r + ALTURA_RETANGULO, altura, altura_96);
  desenha_texto(linha, &rect);
}
