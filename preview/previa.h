// The description preview's portable core: the preview rectangle, the name of a PROM hex
// file's description and the word-wrap layout of that description into the preview surface.
#ifndef CARREGA_PREVIA_H
#define CARREGA_PREVIA_H

// The preview rectangle, in client pixels of the dialog; 0 until fixa_retangulo runs. These
// are the program's own names, and y1 clashes with the Bessel function y1() that <math.h>
// declares: no file that includes this header may include <math.h>.
extern int x1, y1, x2, y2;

// Sets the preview rectangle: x1 243, x2 630, y1 30, y2 260.
void fixa_retangulo(void);

// Turns a PROM hex file's name into its description's name: the last three characters
// become "txt", whatever they were. A name of fewer than three characters is left as it
// is and false comes back.
bool nome_descricao(char *nome);

// Lays out the description of catalogue entry indice: copies the name into pathcompleto,
// turns it into the description's name and runs copia_texto. A negative index (nothing
// selected) or one past the catalogue does nothing at all.
void descreve_entrada(int indice, void *janela_dialogo);

// Clears the preview surface, word-wraps the file nomearq into it (55 columns of 7 pixels,
// 16 rows of 14 pixels) and invalidates the dialog. A null name is taken as a file that
// cannot be opened: the surface stays white. janela_dialogo is only handed to the seam.
void copia_texto(const char *nomearq, void *janela_dialogo);

#endif
