// The description preview pane on Windows: the off-screen surface that the layout draws
// into with GDI, the preview set-up, the paint (one block copy) and the selection handler.
#include "preview/previa_win32.h"

#include "preview/plataforma_previa.h"
#include "preview/previa.h"
#include "shell/controles.h"

// The surface lives as long as the process: created on WM_INITDIALOG, never released.
static HDC memdc;
static HBRUSH hbrush;

// The dialog's base units, as its template is laid out: the pixels of 4 x 8 dialog units.
// The template names no font, so they are those of the System font at the display's DPI,
// 8 x 16 at 96 DPI. The manifest does not declare the program DPI aware: where Windows hands
// it larger metrics instead of stretching it (XP at 120 DPI, 7 at 125 %), the dialog grows
// and the pane must grow with it. Should the dialog not answer, the pane keeps 96 DPI.
static void unidades_base(HWND janela_dialogo, int *bx, int *by) {
  RECT r = {0, 0, 4, 8};
  if (!MapDialogRect(janela_dialogo, &r) || r.right <= 0 || r.bottom <= 0) {
    r.right = UNIDADE_X_96;
    r.bottom = UNIDADE_Y_96;
  }
  *bx = r.right;
  *by = r.bottom;
}

// The bitmap is 10 pixels wider and taller than the pane at 96 DPI, that margin scaled like
// the pane; only W x H of it is ever shown.
void prepara_previa(HWND janela_dialogo) {
  HDC hdc2;
  HBITMAP hbit;
  int bx, by;

  unidades_base(janela_dialogo, &bx, &by);
  fixa_retangulo(bx, by);
  hdc2 = GetDC(janela_dialogo);
  memdc = CreateCompatibleDC(hdc2);
  hbit = CreateCompatibleBitmap(hdc2, x2 - x1 + escala(10, bx, UNIDADE_X_96),
                                y2 - y1 + escala(10, by, UNIDADE_Y_96));
  SelectObject(memdc, hbit);
  limpa_superficie(x2 - x1 + 1, y2 - y1 + 1);
  ReleaseDC(janela_dialogo, hdc2);
}

// A paint never reads a file: it copies the surface, clipped by the platform to the part
// of the dialog that needs repainting.
void pinta_previa(HWND janela_dialogo) {
  PAINTSTRUCT paintstruct;
  HDC hdc = BeginPaint(janela_dialogo, &paintstruct);
  BitBlt(hdc, x1, y1, x2 - x1, y2 - y1, memdc, 0, 0, SRCCOPY);
  EndPaint(janela_dialogo, &paintstruct);
}

// Runs on every list box notification; with nothing selected it does nothing.
void trata_selecao(HWND janela_dialogo) {
  LRESULT indice = SendDlgItemMessageA(janela_dialogo, ID_LISTA, LB_GETCURSEL, 0, 0);
  if (indice == LB_ERR) return;
  descreve_entrada((int)indice, janela_dialogo);
}

// --- the layout's surface ----------------------------------------------------------------

// The brush is fetched and selected again before every clear.
void limpa_superficie(int largura, int altura) {
  hbrush = (HBRUSH)GetStockObject(WHITE_BRUSH);
  SelectObject(memdc, hbrush);
  PatBlt(memdc, 0, 0, largura, altura, PATCOPY);
}

// Format 0: left and top, clipped, never wrapped; an ampersand marks a mnemonic, as the
// platform draws it. The font and colours are those of a new memory context.
void desenha_texto(const char *texto, const struct retangulo *rect) {
  RECT r;
  r.left = rect->left;
  r.top = rect->top;
  r.right = rect->right;
  r.bottom = rect->bottom;
  DrawTextA(memdc, texto, -1, &r, 0);
}

void invalida_dialogo(void *janela_dialogo) { InvalidateRect((HWND)janela_dialogo, NULL, TRUE); }
