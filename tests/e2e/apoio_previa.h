// Helpers the end-to-end cases share to judge the preview pane by the dialog's pixels: the
// rows that hold text, a white pane, descriptions to lay out, and rows drawn for reference.
#ifndef CARREGA_E2E_APOIO_PREVIA_H
#define CARREGA_E2E_APOIO_PREVIA_H

#include <string>

#include "tests/e2e/driver.h"

// The pane is client (243, 30) to (630, 260); row r of the layout is the 14-pixel band from
// 30 + 14 r, and rows 0 to 15 are seen whole.
static const int X1 = 243, Y1 = 30, X2 = 630, Y2 = 260;
static const int LINHAS_VISIVEIS = 16;

// A part of the dialog's client area, [x0, x1) x [y0, y1).
struct zona {
  int x0, y0, x1, y1;
};

// The pane as the cases judge it. The group box of the description ends on the pane's right
// edge, and its frame takes the pane's last two columns (628 and 629) whenever the box
// repaints after the dialog; those two columns are the box's.
extern const zona PAINEL;

int nao_brancos(const imagem &img, const zona &z);
bool tem_escuro(const imagem &img, int x0, int y0, int x1, int y1);

// One character per row of the layout: '1' when the middle of its band (pixel rows 4 to 10
// of its 14) holds dark pixels, '0' otherwise. Glyphs of the system font take pixel rows 3
// to 15 of their row, so a descender reaches 2 pixels into the band below, never into its
// middle. After the 16 rows, "|branco" when everything from 3 pixel rows below the last row
// with text down to the pane's bottom is white.
std::string padrao(const imagem &img);
// The pattern of a description whose text fills rows 0 to k - 1 and nothing else.
std::string padrao_de(int k);

// The dialog paints when its queue is empty, a little after the command that invalidated it:
// the pane is read again until it shows the pattern expected, for up to 3 s.
imagem espera_padrao(programa &p, const std::string &esperado);
// Gives a paint that should not happen the time to happen, then waits for a white pane.
void verifica_branca(programa &p);

// Paints the pane black from outside the program, then has the whole dialog repainted and
// waits until the black is gone: the pane as the program's paint shows it now.
imagem tapa_e_repinta(programa &p);

// A description of k text lines, each ending in CR LF.
std::string descricao(int k);

// The text as the platform draws it in one row of the pane, without any handling of
// ampersands: TextOutA at (0, 0) in a new memory context, the system font, black on
// white, W x 20 pixels.
imagem desenho_de_referencia(const std::string &texto);
// Pixel rows [de, ate) of row r of the pane differ from those rows of the reference: the
// count of pixels that differ, over the columns of PAINEL.
int diferencas_na_linha(const imagem &img, int r, const imagem &referencia, int de, int ate);

#endif
