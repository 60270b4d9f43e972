// The layout of a description file into the preview surface, and the choice of that file.
// Text is laid out by counting characters, never by measuring it: 7 pixels a column and
// 14 pixels a row, over the rectangle that the preview set-up fixes.
#include "preview/previa.h"

#include <string.h>

#include "preview/plataforma_previa.h"
#include "shell/catalogo.h"

enum { TAMANHO_LINHA = 300, TAMANHO_PALAVRA = 100, LARGURA_COLUNA = 7, ALTURA_LINHA = 14 };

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

void fixa_retangulo(void) {
  x1 = 243;
  x2 = 630;
  y1 = 30;
  y2 = 260;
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
  copia_texto(nome_descricao(pathcompleto) ? pathcompleto : NULL, janela_dialogo);
}

void copia_texto(const char *nomearq, void *janela_dialogo) {
  int tamanhox = (x2 - x1) / LARGURA_COLUNA;
  int tamanhoy = (y2 - y1) / ALTURA_LINHA;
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

// Appends within linha's 300 bytes. With the rectangle of the set-up a line never passes
// 200 characters (a moved-down word of 99 and its space, then a last word of 99), so
// nothing is ever cut here; the bound keeps it so whatever the rectangle.
static void junta(char *linha, const char *texto) {
  size_t usado = strlen(linha);
  size_t n = strlen(texto);
  if (n > TAMANHO_LINHA - 1 - usado) n = TAMANHO_LINHA - 1 - usado;
  memcpy(linha + usado, texto, n);
  linha[usado + n] = '\0';
}

// Row r is 14 pixels below row r - 1 and 20 pixels tall: neighbouring rows overlap.
static void desenha_linha(const char *linha, int r) {
  struct retangulo rect;
  rect.left = 0;
  rect.top = ALTURA_LINHA * r;
  rect.right = x2 - x1;
  rect.bottom = ALTURA_LINHA * r + 20;
  desenha_texto(linha, &rect);
}
