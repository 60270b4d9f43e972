// End-to-end cases of the dialog as a whole: its size and the place of its controls in
// pixels, the keyboard, and the commands handled while an About box stands open.
#include <stdio.h>
#include <string.h>

#include "shell/controles.h"
#include "tests/e2e/driver.h"

// A control's window rectangle in the dialog's client pixels.
static RECT retangulo_no_cliente(HWND dialogo, HWND controle) {
  RECT r;
  GetWindowRect(controle, &r);
  MapWindowPoints(NULL, dialogo, (POINT *)&r, 2);
  return r;
}

static HWND grupo_com_titulo(HWND dialogo, const char *titulo) {
  for (HWND j = GetWindow(dialogo, GW_CHILD); j; j = GetWindow(j, GW_HWNDNEXT))
    if (classe_janela(j) == "Button" && texto_janela(j) == titulo) return j;
  FALHA("o diálogo não tem o grupo \"%s\"", titulo);
}

// With the face "System" of Windows, a template without a font gets dialog units of 8 x 16
// pixels for the system font, a dialog unit is 2 pixels each way, and the preview pane
// (243, 30)-(630, 260) lies inside the group box of the description, clear of the list.
CASO(dialogo_em_pixels) {
  escreve_arquivo("a.hex", "3A");
  programa p = inicia();
  LONG base = GetDialogBaseUnits();
  anota("unidades de base: %d x %d", (int)LOWORD(base), (int)HIWORD(base));
  VERIFICA_IGUAL((long long)LOWORD(base), 8LL);
  VERIFICA_IGUAL((long long)HIWORD(base), 16LL);

  RECT cliente;
  GetClientRect(p.dialogo, &cliente);
  anota("área cliente: %ld x %ld", cliente.right, cliente.bottom);
  VERIFICA_IGUAL((long long)cliente.right, 640LL);
  VERIFICA_IGUAL((long long)cliente.bottom, 320LL);

  // Template (120, 5), 195 x 132 dialog units.
  RECT grupo = retangulo_no_cliente(p.dialogo, grupo_com_titulo(p.dialogo, "Descrição do Arquivo Selecionado"));
  anota("grupo da descrição: (%ld,%ld)-(%ld,%ld)", grupo.left, grupo.top, grupo.right, grupo.bottom);
  VERIFICA_IGUAL((long long)grupo.left, 240LL);
  VERIFICA_IGUAL((long long)grupo.top, 10LL);
  VERIFICA_IGUAL((long long)grupo.right, 630LL);
  VERIFICA_IGUAL((long long)grupo.bottom, 274LL);

  RECT lista = retangulo_no_cliente(p.dialogo, GetDlgItem(p.dialogo, ID_LISTA));
  anota("lista: (%ld,%ld)-(%ld,%ld)", lista.left, lista.top, lista.right, lista.bottom);
  VERIFICA(lista.right < 243);
  encerra(p);
}
