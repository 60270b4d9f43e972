// The description preview's portable core: the preview rectangle, the name of a PROM hex
// file's description and the word-wrap layout of that description into the preview surface.
#ifndef CARREGA_PREVIA_H
#define CARREGA_PREVIA_H

// The preview rectangle, in client pixels of the dialog; 0 until fixa_retangulo runs. These
// are the program's own names, and y1 clashes with the Bessel function y1() that <math.h>
// declares: no file that includes this header may include <math.h>.
extern int x1, y1, x2, y2;

// The pane is drawn for a dialog whose base units are 8 x 16 pixels: Windows' System font at
// 96 DPI, where a dialog unit is two pixels and the rectangle lies inside the group box
// "Descrição do Arquivo Selecionado". At another DPI or with another System font the dialog
// grows with its base units, and every pixel of the pane is scaled by the same ratio.
enum { UNIDADE_X_96 = 8, UNIDADE_Y_96 = 16 };

// pixels * unidade / unidade_96, rounded to the nearest pixel, halves away from zero, as
// MulDiv rounds: a length of the pane at 96 DPI in the dialog's own pixels.
int escala(int pixels, int unidade, int unidade_96);

// Sets the preview rectangle for the dialog's base units bx x by (the pixels of 4 horizontal
// and 8 vertical dialog units): 243, 30, 630 and 260 scaled by bx / 8 and by / 16, exactly
// those pixels at 8 x 16. Base units that are not positive are taken as 8 x 16.
void fixa_retangulo(int bx, int by);

// Turns a PROM hex file's name into its description's name: the last three characters
// become "txt", whatever they were. A name of fewer than three characters is left as it
// is and false comes back.
bool nome_descricao(char *nome);

// Lays out the description of catalogue entry indice: copies the name into pathcompleto,
// turns it into the description's name and runs copia_texto. A negative index (nothing
// selected) or one past the catalogue does nothing at all.
void descreve_entrada(int indice, void *janela_dialogo);

// Clears the preview surface, word-wraps the file nomearq into it (55 columns and 16 rows,
// a row every 14 of the rectangle's 230 pixels at 96 DPI, in proportion at any other) and
// invalidates the dialog. A null name is taken as a file that cannot be opened: the surface
// stays white. janela_dialogo is only handed to the seam.
void copia_texto(const char *nomearq, void *janela_dialogo);

#endif
