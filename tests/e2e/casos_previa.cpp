// End-to-end cases of the description preview, judged by the dialog's pixels. The pane is
// client (243, 30) to (630, 260); row r of the layout is the 14-pixel band from 30 + 14 r.
// Wine's system font makes the dialog units larger than the template assumes, so the list
// box and the frames of both group boxes cover the pane's first ~30 columns: the cases
// judge the part of the pane that no control covers (parte_livre), and one case hides
// those controls to see the pane whole.
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell/controles.h"
#include "tests/e2e/driver.h"

static const int X1 = 243, Y1 = 30, X2 = 630, Y2 = 260;
static const int LINHAS_VISIVEIS = 16;

// A part of the pane, [x0, x1) x [y0, y1) in client pixels.
struct zona {
  int x0, y0, x1, y1;
};

struct controle {
  HWND janela;
  RECT r;  // client coordinates of the dialog
  bool grupo;
};

static BOOL CALLBACK junta_controle(HWND janela, LPARAM dados) {
  std::vector<controle> *v = (std::vector<controle> *)dados;
  controle c;
  c.janela = janela;
  GetWindowRect(janela, &c.r);
  MapWindowPoints(NULL, GetParent(janela), (POINT *)&c.r, 2);
  c.grupo = classe_janela(janela) == "Button" && (GetWindowLongA(janela, GWL_STYLE) & 0xF) == BS_GROUPBOX;
  v->push_back(c);
  return TRUE;
}

static std::vector<controle> controles(HWND dialogo) {
  std::vector<controle> v;
  EnumChildWindows(dialogo, junta_controle, (LPARAM)&v);
  return v;
}

// The pane without the columns that the controls on its left cover: every control edge that
// falls in the pane's first 60 columns pushes the judged part 3 pixels past it (a frame is
// 2 pixels). Any other control over what is left is a fault of the layout of the dialog,
// except a group box around it, which is transparent inside its frame and its title.
static zona parte_livre(HWND dialogo) {
  zona z = {X1, Y1, X2, Y2};
  std::vector<controle> v = controles(dialogo);
  for (const controle &c : v)
    for (int borda : {(int)c.r.left, (int)c.r.right})
      if (borda >= X1 && borda < X1 + 60 && borda + 3 > z.x0) z.x0 = borda + 3;
  for (const controle &c : v) {
    bool cruza = c.r.left < z.x1 && c.r.right > z.x0 && c.r.top < z.y1 && c.r.bottom > z.y0;
    if (!cruza) continue;
    bool moldura_fora = c.grupo && c.r.left + 3 <= z.x0 && c.r.right - 3 >= z.x1 && c.r.top + 18 <= z.y0 &&
                        c.r.bottom - 3 >= z.y1;
    if (!moldura_fora)
      FALHA("o controle %d (%s) cobre a prévia em (%ld,%ld)-(%ld,%ld)", GetDlgCtrlID(c.janela),
            classe_janela(c.janela).c_str(), c.r.left, c.r.top, c.r.right, c.r.bottom);
  }
  anota("parte julgada da prévia: (%d,%d)-(%d,%d)", z.x0, z.y0, z.x1, z.y1);
  return z;
}

static int nao_brancos(const imagem &img, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (!e_branco(img.em(x, y))) n++;
  return n;
}

static bool tem_escuro(const imagem &img, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (e_escuro(img.em(x, y))) return true;
  return false;
}

// One character per row of the layout: '1' when the middle of its band (pixel rows 4 to 10
// of its 14) holds dark pixels, '0' otherwise. Glyphs reach 2 pixels into the band below,
// never into its middle. After the 16 rows, "|branco" when everything from 3 pixel rows
// below the last row with text down to the pane's bottom is white.
static std::string padrao(const imagem &img, const zona &z) {
  std::string s;
  int ultima = -1;
  for (int r = 0; r < LINHAS_VISIVEIS; r++) {
    bool texto = tem_escuro(img, z.x0, Y1 + 14 * r + 4, z.x1, Y1 + 14 * r + 11);
    s += texto ? '1' : '0';
    if (texto) ultima = r;
  }
  int abaixo = ultima < 0 ? z.y0 : Y1 + 14 * (ultima + 1) + 3;
  if (abaixo < z.y1 && nao_brancos(img, z.x0, abaixo, z.x1, z.y1) == 0) s += "|branco";
  return s;
}

// The pattern of a description whose text fills rows 0 to k - 1 and nothing else.
static std::string padrao_de(int k) {
  return std::string(k, '1') + std::string(LINHAS_VISIVEIS - k, '0') + "|branco";
}

// The dialog paints when its queue is empty, a little after the command that invalidated it:
// the pane is read again until it shows what is expected, for up to 3 s.
static imagem espera_padrao(programa &p, const zona &z, const std::string &esperado) {
  imagem img;
  std::string visto;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    img = captura_cliente(p.dialogo);
    visto = padrao(img, z);
    if (visto == esperado) return img;
    espera(50);
  }
  FALHA("a prévia mostra as linhas %s, esperadas %s", visto.c_str(), esperado.c_str());
}

// Gives a paint that should not happen the time to happen, then waits for a white pane
// (a paint that should happen, after controls were hidden, may come late).
static void verifica_branca(programa &p, const zona &z) {
  sincroniza(p);
  espera(300);
  int n = 0;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    imagem img = captura_cliente(p.dialogo);
    n = nao_brancos(img, z.x0, z.y0, z.x1, z.y1);
    if (n == 0) return;
    espera(50);
  }
  FALHA("a prévia tem %d pixels que não são brancos", n);
}

static int linha_de(HWND dialogo, const char *nome) {
  std::vector<std::string> l = linhas(dialogo);
  for (size_t i = 0; i < l.size(); i++)
    if (l[i] == nome) return (int)i;
  FALHA("%s não está na lista", nome);
}

// Text lines ending in CR LF; each reaches well past the covered columns.
static std::string descricao(int linhas_texto) {
  std::string s;
  for (int k = 0; k < linhas_texto; k++)
    s += "Linha " + std::to_string(k + 1) + " da descrição do contador\r\n";
  return s;
}

static bool iguais(const imagem &a, const imagem &b, const zona &z) {
  for (int y = z.y0; y < z.y1; y++)
    for (int x = z.x0; x < z.x1; x++)
      if (a.em(x, y) != b.em(x, y)) return false;
  return true;
}

// Marks the whole dialog, its controls included, for repainting. The erase and the paint
// are left to the program's own thread: asking Wine to do them now from here (RDW_ERASENOW,
// RDW_UPDATENOW) sometimes erased the pane after the program had painted it.
static void repinta(HWND dialogo) {
  RedrawWindow(dialogo, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// Paints the pane black from outside the program, then has the whole dialog repainted and
// waits until the black is gone: the pane as the paint shows it now.
static imagem tapa_e_repinta(programa &p, const zona &z) {
  HDC dc = GetDC(p.dialogo);
  RECT r = {X1, Y1, X2, Y2};
  FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  ReleaseDC(p.dialogo, dc);
  imagem tapada = captura_cliente(p.dialogo);
  VERIFICA(nao_brancos(tapada, z.x0, z.y0, z.x1, z.y1) == (z.x1 - z.x0) * (z.y1 - z.y0));

  repinta(p.dialogo);
  imagem img;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    img = captura_cliente(p.dialogo);
    if (!e_escuro(img.em(X2 - 2, Y2 - 2)) && !e_escuro(img.em(z.x0, Y2 - 2))) return img;
    espera(50);
  }
  FALHA("a prévia não foi repintada");
}

static HWND foco_do_dialogo(programa &p) {
  GUITHREADINFO g;
  memset(&g, 0, sizeof g);
  g.cbSize = sizeof g;
  GetGUIThreadInfo(p.pi.dwThreadId, &g);
  return g.hwndFocus;
}

// --- cases -------------------------------------------------------------------------------

CASO(previa_branca_no_inicio) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(4));
  programa p = inicia();
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);
  verifica_branca(p, parte_livre(p.dialogo));
  encerra(p);
}

CASO(previa_linhas_da_descricao) {
  escreve_arquivo("CONTADOR.HEX", "3A");
  escreve_arquivo("CONTADOR.txt", descricao(5));
  escreve_arquivo("CONTADOR.HEX.txt", descricao(9));  // not the description: wrong name
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, linha_de(p.dialogo, "CONTADOR.HEX"));
  espera_padrao(p, z, padrao_de(5));
  encerra(p);
}

// Nine-letter words and spaces, six to a row of 55 columns: 15 words make three rows.
CASO(previa_quebra_as_palavras) {
  std::string texto;
  for (int k = 0; k < 15; k++) texto += "palavra ";
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", texto);
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, 0);
  espera_padrao(p, z, padrao_de(3));
  encerra(p);
}

// Capital letters reach no band below their own, so any dark pixel in the pane's last six
// pixel rows (where row 16 begins) comes from row 16.
CASO(previa_linha_16_mostra_o_topo) {
  std::string texto;
  for (int k = 0; k < 6 * 17; k++) texto += "PALAVRA ";
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", texto);
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, 0);
  imagem img = espera_padrao(p, z, std::string(16, '1'));
  VERIFICA(tem_escuro(img, z.x0, Y1 + 14 * 16, z.x1, Y2));
  encerra(p);
}

CASO(previa_vinte_linhas_ocupam_16) {
  std::string texto;
  for (int k = 0; k < 20; k++) texto += "LINHA NUMERO " + std::to_string(k + 1) + "\r\n";
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", texto);
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, 0);
  imagem img = espera_padrao(p, z, padrao_de(16));
  VERIFICA_IGUAL(nao_brancos(img, z.x0, Y1 + 14 * 16, z.x1, Y2), 0);
  encerra(p);
}

// Hides controls of the dialog and has it repainted once that has settled: under Wine the
// dialog's paint sometimes came before the erase of what a control had covered, leaving
// the pane grey there.
static void esconde(programa &p, const std::vector<HWND> &janelas) {
  for (HWND j : janelas) ShowWindow(j, SW_HIDE);
  sincroniza(p);
  espera(300);
  repinta(p.dialogo);
  sincroniza(p);
}

// With the controls over the pane hidden, the pane is seen whole: exactly the rectangle
// (243, 30)-(630, 260) is white at start, and the text of row 0 begins at its left edge.
CASO(previa_inteira_sem_controles_por_cima) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", "MMMM Hello world\r\n" + descricao(2));
  programa p = inicia();
  std::vector<HWND> escondidos;
  for (const controle &c : controles(p.dialogo))
    if (c.r.left < X2 && c.r.right > X1 && c.r.top < Y2 && c.r.bottom > Y1) escondidos.push_back(c.janela);
  esconde(p, escondidos);
  zona inteira = {X1, Y1, X2, Y2};
  verifica_branca(p, inteira);
  imagem img = captura_cliente(p.dialogo);
  // Around it, the dialog's own background.
  for (int y = Y1; y < Y2; y++) {
    VERIFICA(!e_branco(img.em(X1 - 1, y)));
    VERIFICA(!e_branco(img.em(X2, y)));
  }
  for (int x = X1; x < X2; x++) {
    VERIFICA(!e_branco(img.em(x, Y1 - 1)));
    VERIFICA(!e_branco(img.em(x, Y2)));
  }

  ShowWindow(GetDlgItem(p.dialogo, ID_LISTA), SW_SHOW);
  clica_linha(p.dialogo, 0);
  sincroniza(p);
  esconde(p, escondidos);
  img = espera_padrao(p, inteira, padrao_de(3));
  int primeira = -1;
  for (int x = X1; x < X2 && primeira < 0; x++)
    if (tem_escuro(img, x, Y1, x + 1, Y1 + 14)) primeira = x;
  anota("a linha 0 começa na coluna %d", primeira);
  VERIFICA(primeira >= X1 && primeira <= X1 + 3);
  encerra(p);
}

CASO(previa_sem_descricao_fica_branca) {
  escreve_arquivo("a.hex", "3A");  // no a.txt
  escreve_arquivo("b.hex", "3B");
  escreve_arquivo("b.txt", descricao(3));
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, linha_de(p.dialogo, "b.hex"));
  espera_padrao(p, z, padrao_de(3));
  clica_linha(p.dialogo, linha_de(p.dialogo, "a.hex"));
  espera_padrao(p, z, padrao_de(0));
  encerra(p);
}

// The focus arriving in the list and leaving it notifies the dialog; with nothing selected
// the pane stays white. A selection afterwards shows the description.
CASO(previa_foco_sem_selecao_nada_muda) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(4));
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  foco_em(p.dialogo, ID_LISTA);
  sincroniza(p);
  VERIFICA(foco_do_dialogo(p) == GetDlgItem(p.dialogo, ID_LISTA));
  foco_em(p.dialogo, ID_ENVIAR);
  sincroniza(p);
  VERIFICA(foco_do_dialogo(p) == GetDlgItem(p.dialogo, ID_ENVIAR));
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);
  verifica_branca(p, z);

  clica_linha(p.dialogo, 0);
  espera_padrao(p, z, padrao_de(4));
  encerra(p);
}

// A paint never reads the file: with the description gone the pane is repainted as it was;
// the next notification of the list (the focus leaving it) lays it out again, and white.
CASO(previa_repintura_sem_o_arquivo) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(3));
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, 0);
  imagem antes = espera_padrao(p, z, padrao_de(3));
  VERIFICA(DeleteFileA("a.txt"));

  imagem depois = tapa_e_repinta(p, z);
  VERIFICA(iguais(antes, depois, z));

  foco_em(p.dialogo, ID_ENVIAR);
  espera_padrao(p, z, padrao_de(0));
  encerra(p);
}

CASO(previa_repintura_com_o_arquivo_editado) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(3));
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  clica_linha(p.dialogo, 0);
  imagem antes = espera_padrao(p, z, padrao_de(3));
  escreve_arquivo("a.txt", descricao(7));

  imagem depois = tapa_e_repinta(p, z);
  VERIFICA(iguais(antes, depois, z));

  foco_em(p.dialogo, ID_ENVIAR);
  espera_padrao(p, z, padrao_de(7));
  encerra(p);
}

// A real click through the X server on the first row of the list.
CASO(previa_clique_real) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(2));
  programa p = inicia();
  zona z = parte_livre(p.dialogo);
  HWND lista = GetDlgItem(p.dialogo, ID_LISTA);
  int altura = (int)SendMessageW(lista, LB_GETITEMHEIGHT, 0, 0);
  clica_real(lista, 20, altura / 2);
  espera_padrao(p, z, padrao_de(2));
  VERIFICA_IGUAL(selecionada(p.dialogo), 0);
  encerra(p);
}
