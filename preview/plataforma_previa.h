// What the description layout asks of the platform, chosen at link time: the surface
// (previa_win32.cpp draws with GDI; the unit tests record), and the description file
// (leitura_previa.cpp reads through the runtime's streams; the unit tests read from memory).
#ifndef CARREGA_PLATAFORMA_PREVIA_H
#define CARREGA_PLATAFORMA_PREVIA_H

// A rectangle of the preview surface, in its pixels.
struct retangulo {
  int left, top, right, bottom;
};

// Fills the area from (0, 0), largura wide and altura high, with white.
void limpa_superficie(int largura, int altura);

// Draws the NUL-terminated texto into rect from its top-left corner, on one line, clipped
// to rect, in the surface's default font, black on an opaque white background.
void desenha_texto(const char *texto, const struct retangulo *rect);

// Asks for the whole client area of the dialog to be repainted, its background erased.
void invalida_dialogo(void *janela_dialogo);

// Opens the file nome for reading bytes as they are; null when it cannot be opened, and
// when what opened is not a file on a disk (a device, a pipe, a folder), which is not read.
void *abre_arquivo(const char *nome);

// Reads the next byte into caracter; false when there is none, at the end of the file or
// after a read error alike.
bool le_byte(void *arq, char *caracter);

void fecha_arquivo(void *arq);

#endif
