// The description preview pane, as the main dialog calls it.
#ifndef CARREGA_PREVIA_WIN32_H
#define CARREGA_PREVIA_WIN32_H

#include <windows.h>

void prepara_previa(HWND janela_dialogo);  // on WM_INITDIALOG, before the list fill
void pinta_previa(HWND janela_dialogo);    // on every WM_PAINT
void trata_selecao(HWND janela_dialogo);   // on every command from the list box

#endif
