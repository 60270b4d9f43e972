// The description preview pane (not built yet: the pane stays as the dialog paints it).
#include "preview/previa_win32.h"

void prepara_previa(HWND janela_dialogo) { (void)janela_dialogo; }
void pinta_previa(HWND janela_dialogo) {
  PAINTSTRUCT paintstruct;
  BeginPaint(janela_dialogo, &paintstruct);
  EndPaint(janela_dialogo, &paintstruct);
}
void trata_selecao(HWND janela_dialogo) { (void)janela_dialogo; }
