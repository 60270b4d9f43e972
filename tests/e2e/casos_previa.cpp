// End-to-end cases of the description preview, judged by the dialog's pixels (see
// apoio_previa.h for the pane and its rows).
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/apoio_previa.h"
#include "tests/e2e/driver.h"

static bool iguais(const imagem &a, const imagem &b) {
  for (int y = PAINEL.y0; y < PAINEL.y1; y++)
    for (int x = PAINEL.x0; x < PAINEL.x1; x++)
      if (a.em(x, y) != b.em(x, y)) return false;
  return true;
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
  verifica_branca(p);
  encerra(p);
}

CASO(previa_linhas_da_descricao) {
  escreve_arquivo("CONTADOR.HEX", "3A");
  escreve_arquivo("CONTADOR.txt", descricao(5));
  escreve_arquivo("CONTADOR.HEX.txt", descricao(9));  // not the description: wrong name
  programa p = inicia();
  clica_linha(p.dialogo, linha_de(p.dialogo, "CONTADOR.HEX"));
  espera_padrao(p, padrao_de(5));
  encerra(p);
}

// Nine-letter words and spaces, six to a row of 55 columns: 15 words make three rows.
CASO(previa_quebra_as_palavras) {
  std::string texto;
  for (int k = 0; k < 15; k++) texto += "palavra ";
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", texto);
  programa p = inicia();
  clica_linha(p.dialogo, 0);
  espera_padrao(p, padrao_de(3));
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
  clica_linha(p.dialogo, 0);
  imagem img = espera_padrao(p, std::string(16, '1'));
  VERIFICA(tem_escuro(img, PAINEL.x0, Y1 + 14 * 16, PAINEL.x1, Y2));
  encerra(p);
}

CASO(previa_vinte_linhas_ocupam_16) {
  std::string texto;
  for (int k = 0; k < 20; k++) texto += "LINHA NUMERO " + std::to_string(k + 1) + "\r\n";
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", texto);
  programa p = inicia();
  clica_linha(p.dialogo, 0);
  imagem img = espera_padrao(p, padrao_de(16));
  VERIFICA_IGUAL(nao_brancos(img, {PAINEL.x0, Y1 + 14 * 16, PAINEL.x1, Y2}), 0);
  encerra(p);
}

// No control lies over the pane: exactly the rectangle (243, 30)-(630, 260) is white at
// start, the dialog's own background around it, and the text of row 0 begins at its left
// edge. Only the group box's frame shares the pane's right edge (see PAINEL).
CASO(previa_inteira_sem_controles_por_cima) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", "MMMM Hello world\r\n" + descricao(2));
  programa p = inicia();
  for (HWND j = GetWindow(p.dialogo, GW_CHILD); j; j = GetWindow(j, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(j, &r);
    MapWindowPoints(NULL, p.dialogo, (POINT *)&r, 2);
    bool moldura_em_volta = r.left <= X1 - 3 && r.top <= Y1 - 3 && r.right >= X2 && r.bottom >= Y2 + 3;
    if (r.left < X2 && r.right > X1 && r.top < Y2 && r.bottom > Y1 && !moldura_em_volta)
      FALHA("o controle %d (%s) cobre a prévia em (%ld,%ld)-(%ld,%ld)", GetDlgCtrlID(j),
            classe_janela(j).c_str(), r.left, r.top, r.right, r.bottom);
  }
  verifica_branca(p);
  imagem img = captura_cliente(p.dialogo);
  for (int y = Y1; y < Y2; y++) {
    VERIFICA(!e_branco(img.em(X1 - 1, y)));
    VERIFICA(!e_branco(img.em(X2, y)));
  }
  for (int x = PAINEL.x0; x < PAINEL.x1; x++) {
    VERIFICA(!e_branco(img.em(x, Y1 - 1)));
    VERIFICA(!e_branco(img.em(x, Y2)));
  }

  clica_linha(p.dialogo, 0);
  img = espera_padrao(p, padrao_de(3));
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
  clica_linha(p.dialogo, linha_de(p.dialogo, "b.hex"));
  espera_padrao(p, padrao_de(3));
  clica_linha(p.dialogo, linha_de(p.dialogo, "a.hex"));
  espera_padrao(p, padrao_de(0));
  encerra(p);
}

// The focus arriving in the list and leaving it notifies the dialog; with nothing selected
// the pane stays white. A selection afterwards shows the description.
CASO(previa_foco_sem_selecao_nada_muda) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(4));
  programa p = inicia();
  foco_em(p.dialogo, ID_LISTA);
  sincroniza(p);
  VERIFICA(foco_do_dialogo(p) == GetDlgItem(p.dialogo, ID_LISTA));
  foco_em(p.dialogo, ID_ENVIAR);
  sincroniza(p);
  VERIFICA(foco_do_dialogo(p) == GetDlgItem(p.dialogo, ID_ENVIAR));
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);
  verifica_branca(p);

  clica_linha(p.dialogo, 0);
  espera_padrao(p, padrao_de(4));
  encerra(p);
}

// A paint never reads the file: with the description gone the pane is repainted as it was;
// the next notification of the list (the focus leaving it) lays it out again, and white.
CASO(previa_repintura_sem_o_arquivo) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(3));
  programa p = inicia();
  clica_linha(p.dialogo, 0);
  imagem antes = espera_padrao(p, padrao_de(3));
  VERIFICA(DeleteFileA("a.txt"));

  imagem depois = tapa_e_repinta(p);
  VERIFICA(iguais(antes, depois));

  foco_em(p.dialogo, ID_ENVIAR);
  espera_padrao(p, padrao_de(0));
  encerra(p);
}

CASO(previa_repintura_com_o_arquivo_editado) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(3));
  programa p = inicia();
  clica_linha(p.dialogo, 0);
  imagem antes = espera_padrao(p, padrao_de(3));
  escreve_arquivo("a.txt", descricao(7));

  imagem depois = tapa_e_repinta(p);
  VERIFICA(iguais(antes, depois));

  foco_em(p.dialogo, ID_ENVIAR);
  espera_padrao(p, padrao_de(7));
  encerra(p);
}

// A real click through the X server on the first row of the list.
CASO(previa_clique_real) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao(2));
  programa p = inicia();
  HWND lista = GetDlgItem(p.dialogo, ID_LISTA);
  int altura = (int)SendMessageW(lista, LB_GETITEMHEIGHT, 0, 0);
  clica_real(lista, 20, altura / 2);
  espera_padrao(p, padrao_de(2));
  VERIFICA_IGUAL(selecionada(p.dialogo), 0);
  encerra(p);
}

// --- rows as the platform draws them ---------------------------------------------------------
// Row r of the pane against the reference drawing of texto, over pixel rows [de, ate).
static void verifica_linha(const imagem &img, int r, const std::string &texto, int de, int ate) {
  int n = diferencas_na_linha(img, r, desenho_de_referencia(texto), de, ate);
  if (n) FALHA("a linha %d da prévia não mostra \"%s\": %d pixels diferentes", r, texto.c_str(), n);
}

// An ampersand is a mnemonic prefix: "&&" shows one ampersand, and "&a" shows an "a" with a
// line under it and no ampersand. The row below each is left empty, so that nothing is drawn
// over the pixel rows that the underline may take.
CASO(previa_e_comercial) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", "A&&B\r\n\r\nN&aN");
  programa p = inicia();
  clica_linha(p.dialogo, 0);
  imagem img = espera_padrao(p, "1010000000000000|branco");
  verifica_linha(img, 0, "A&B", 0, 20);

  // Apart from the underline, row 2 is "NaN"; the underline takes pixel rows where "NaN"
  // has none, and only the columns of the "a".
  imagem referencia = desenho_de_referencia("NaN");
  HDC tela = GetDC(NULL);
  HDC dc = CreateCompatibleDC(tela);
  SIZE n, na;
  GetTextExtentPoint32A(dc, "N", 1, &n);
  GetTextExtentPoint32A(dc, "Na", 2, &na);
  DeleteDC(dc);
  ReleaseDC(NULL, tela);
  int sublinhadas = 0;
  for (int y = 0; y < 20; y++) {
    int diferentes = diferencas_na_linha(img, 2, referencia, y, y + 1);
    if (!diferentes) continue;
    if (tem_escuro(referencia, 0, y, referencia.largura, y + 1))
      FALHA("a linha 2 não mostra \"NaN\" na linha de pixels %d: %d pixels diferentes", y, diferentes);
    int sob_o_a = 0;
    for (int x = PAINEL.x0; x < PAINEL.x1; x++) {
      if (!e_escuro(img.em(x, Y1 + 28 + y))) continue;
      if (x < X1 + n.cx || x >= X1 + na.cx) FALHA("a linha 2 tem um traço fora do \"a\" na coluna %d", x);
      sob_o_a++;
    }
    anota("sublinhado na linha de pixels %d: %d pixels sob o \"a\" de %ld", y, sob_o_a, na.cx - n.cx);
    VERIFICA_IGUAL(diferentes, sob_o_a);
    VERIFICA(2 * sob_o_a >= na.cx - n.cx);
    sublinhadas++;
  }
  VERIFICA(sublinhadas >= 1);
  encerra(p);
}

// A row of 51 characters and a 20-character word ended by a CR join without a width test:
// the 71 characters are drawn on one line, cut at the pane's right edge, not wrapped. No
// letter of the row reaches below its line, so row 1 is seen whole.
CASO(previa_linha_de_71_caracteres) {
  std::string linha;
  for (int k = 0; k < 7; k++) linha += "batata ";
  linha += "e " + std::string(20, 'M');
  VERIFICA_IGUAL((long long)linha.size(), 71LL);
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", linha + "\r\nfim");
  programa p = inicia();
  clica_linha(p.dialogo, 0);
  imagem img = espera_padrao(p, padrao_de(2));
  imagem referencia = desenho_de_referencia(linha);
  // The reference runs past the pane: its last columns hold the long word.
  VERIFICA(tem_escuro(referencia, PAINEL.x1 - X1 - 8, 0, PAINEL.x1 - X1, 14));
  verifica_linha(img, 0, linha, 0, 14);
  verifica_linha(img, 1, "fim", 0, 20);
  encerra(p);
}

// --- the pane at the dialog's own DPI --------------------------------------------------------
// At 120 or 144 DPI the dialog grows with its base units (the System font at that DPI), and
// the pane must grow with it. These cases find the group box, the list and the pane where the
// dialog put them, so that they hold at 96, 120 and 144 DPI alike. Under Wine the System font
// of a memory context stays 16 x 7 pixels at every DPI (only vgasys.fon is in the prefix):
// they judge where the text is drawn, not how large it is.

// The DPI that the case was started for (caso.sh: DPI_E2E) is the display's.
static void verifica_dpi(void) {
  const char *texto = getenv("DPI_E2E");
  int esperado = texto && *texto ? atoi(texto) : 96;
  HDC tela = GetDC(NULL);
  int dpi = GetDeviceCaps(tela, LOGPIXELSY);
  // What the pane's surface draws with: the System font of a new memory context.
  HDC memoria = CreateCompatibleDC(tela);
  TEXTMETRICA tm;
  GetTextMetricsA(memoria, &tm);
  DeleteDC(memoria);
  ReleaseDC(NULL, tela);
  anota("a tela tem %d DPI; a fonte de um contexto de memória tem %ld x %ld pixels", dpi, tm.tmHeight,
        tm.tmAveCharWidth);
  VERIFICA_IGUAL(dpi, esperado);
}

// A control's window rectangle in the dialog's client pixels.
static RECT no_cliente(HWND dialogo, HWND janela) {
  RECT r;
  GetWindowRect(janela, &r);
  MapWindowPoints(NULL, dialogo, (POINT *)&r, 2);
  return r;
}

static bool dentro(const RECT &r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

struct geometria {
  int bx, by;     // the dialog's base units
  RECT painel;    // where the pane must be: its 96-DPI rectangle scaled by them, as MulDiv rounds
  RECT no_grupo;  // inside the description's group box: within its frame, below its heading
  RECT lista;     // the list box's window rectangle
};

static geometria geometria_do_dialogo(HWND dialogo) {
  geometria g;
  LONG unidades = GetDialogBaseUnits();
  g.bx = LOWORD(unidades);
  g.by = HIWORD(unidades);
  // The template is 320 x 160 dialog units and names no font: its client area shows that the
  // dialog is laid out in the system's base units.
  RECT c;
  GetClientRect(dialogo, &c);
  VERIFICA_IGUAL(c.right, MulDiv(320, g.bx, 4));
  VERIFICA_IGUAL(c.bottom, MulDiv(160, g.by, 8));
  g.painel = {MulDiv(243, g.bx, 8), MulDiv(30, g.by, 16), MulDiv(630, g.bx, 8), MulDiv(260, g.by, 16)};
  HWND grupo = NULL;
  for (HWND j = GetWindow(dialogo, GW_CHILD); j && !grupo; j = GetWindow(j, GW_HWNDNEXT))
    if (texto_janela(j) == "Descrição do Arquivo Selecionado") grupo = j;
  if (!grupo) FALHA("o diálogo não tem o grupo \"Descrição do Arquivo Selecionado\"");
  RECT r = no_cliente(dialogo, grupo);
  g.no_grupo = {r.left + 2, r.top + g.by, r.right - 2, r.bottom - 2};
  g.lista = no_cliente(dialogo, GetDlgItem(dialogo, ID_LISTA));
  anota(
      "unidades de base %d x %d; prévia (%ld,%ld)-(%ld,%ld); dentro do grupo (%ld,%ld)-(%ld,%ld); lista "
      "(%ld,%ld)-(%ld,%ld)",
      g.bx, g.by, g.painel.left, g.painel.top, g.painel.right, g.painel.bottom, g.no_grupo.left,
      g.no_grupo.top, g.no_grupo.right, g.no_grupo.bottom, g.lista.left, g.lista.top, g.lista.right,
      g.lista.bottom);
  return g;
}

// Twenty lines, each ending in CR LF: rows 0 to 15 hold the first sixteen and row 16 stays
// empty, so that nothing is drawn over the foot of row 15. Row 15 has an accent above its
// capitals and letters that reach below the line.
static const char *const LINHA_15 = "Linha 16: AÇÃO gjpqy fim";
static std::string linha_longa(int k) {
  return k == 15 ? std::string(LINHA_15) : "Linha " + std::to_string(k + 1);
}
static std::string descricao_longa(void) {
  std::string s;
  for (int k = 0; k < 20; k++) s += linha_longa(k) + "\r\n";
  return s;
}

// Starts the program with a.hex and the long description, at the DPI the case was started
// for, and finds where the dialog put its parts.
static programa inicia_com_descricao_longa(geometria *g) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("a.txt", descricao_longa());
  programa p = inicia();
  verifica_dpi();
  *g = geometria_do_dialogo(p.dialogo);
  return p;
}

// Grows the box r, empty as {largura, altura, -1, -1}, to take in pixel (x, y).
static void inclui(RECT &r, int x, int y) {
  r.left = std::min(r.left, (LONG)x);
  r.top = std::min(r.top, (LONG)y);
  r.right = std::max(r.right, (LONG)x + 1);
  r.bottom = std::max(r.bottom, (LONG)y + 1);
}

// The pane before any description: exactly the scaled rectangle is white (the group box's
// frame takes its last two columns, as at 96 DPI), and the dialog's own background lies
// around it.
static void verifica_painel_branco(const imagem &img, const geometria &g) {
  const RECT &r = g.painel;
  int n = 0;
  for (int y = r.top; y < r.bottom; y++)
    for (int x = r.left; x < r.right - 2; x++)
      if (!e_branco(img.em(x, y))) n++;
  if (n)
    FALHA("a prévia (%ld,%ld)-(%ld,%ld) tem %d pixels que não são brancos", r.left, r.top, r.right, r.bottom,
          n);
  for (int y = r.top; y < r.bottom; y++) {
    VERIFICA(!e_branco(img.em(r.left - 1, y)));
    VERIFICA(!e_branco(img.em(r.right, y)));
  }
  for (int x = r.left; x < r.right - 2; x++) {
    VERIFICA(!e_branco(img.em(x, r.top - 1)));
    VERIFICA(!e_branco(img.em(x, r.bottom)));
  }
}

// The row is selected without a notification, and the dialog then told of it as the list
// tells it: the pixels that change are the text's alone, wherever the pane put them. All of
// them lie inside the description's group box, none on the list; and the white pane before
// lay exactly on the scaled rectangle.
CASO_DPI(previa_dpi_texto_dentro_do_grupo) {
  geometria g;
  programa p = inicia_com_descricao_longa(&g);

  HWND lista = GetDlgItem(p.dialogo, ID_LISTA);
  SendMessageW(lista, LB_SETCURSEL, 0, 0);
  sincroniza(p);
  espera(200);
  sincroniza(p);
  imagem antes = captura_cliente(p.dialogo);
  envia_sem_esperar(p.dialogo, WM_COMMAND, MAKEWPARAM(ID_LISTA, LBN_SELCHANGE), (LPARAM)lista);

  // The paint is one block copy: the count of changed pixels stops moving once it is done.
  imagem depois;
  int mudados = 0, anterior = -1;
  for (int t = 0; t < 60 && !(mudados > 0 && mudados == anterior); t++) {
    espera(50);
    sincroniza(p);
    depois = captura_cliente(p.dialogo);
    anterior = mudados;
    mudados = 0;
    for (size_t k = 0; k < depois.px.size(); k++)
      if (depois.px[k] != antes.px[k]) mudados++;
  }
  VERIFICA(mudados > 0);
  RECT caixa = {depois.largura, depois.altura, -1, -1};
  int fora_do_grupo = 0, na_lista = 0;
  for (int y = 0; y < depois.altura; y++)
    for (int x = 0; x < depois.largura; x++) {
      if (depois.em(x, y) == antes.em(x, y)) continue;
      inclui(caixa, x, y);
      if (!dentro(g.no_grupo, x, y)) fora_do_grupo++;
      if (dentro(g.lista, x, y)) na_lista++;
    }
  anota("o texto: %d pixels em (%ld,%ld)-(%ld,%ld)", mudados, caixa.left, caixa.top, caixa.right,
        caixa.bottom);
  if (fora_do_grupo || na_lista)
    FALHA("dos pixels do texto, %d estão fora do grupo da descrição e %d sobre a lista", fora_do_grupo,
          na_lista);
  // And none of it is hidden: as many pixels as the platform draws for the sixteen rows (only
  // row 15 reaches below its line, and no row is drawn after it).
  int desenhados = 0;
  for (int k = 0; k < LINHAS_VISIVEIS; k++) {
    imagem ref = desenho_de_referencia(linha_longa(k));
    for (uint32_t c : ref.px)
      if (!e_branco(c)) desenhados++;
  }
  VERIFICA_IGUAL(mudados, desenhados);
  verifica_painel_branco(antes, g);
  encerra(p);
}

// Row 15, the last that a long description fills, is found in the dialog as the platform
// draws its text, every pixel of it, inside the description's group box.
CASO_DPI(previa_dpi_linha_15_inteira) {
  geometria g;
  programa p = inicia_com_descricao_longa(&g);

  // The reference row and the box of its dark pixels; its first dark pixel anchors the search.
  imagem ref = desenho_de_referencia(LINHA_15);
  RECT tinta = {ref.largura, ref.altura, -1, -1};
  int ax = -1, ay = -1;
  for (int y = 0; y < ref.altura; y++)
    for (int x = 0; x < ref.largura; x++) {
      if (!e_escuro(ref.em(x, y))) continue;
      if (ax < 0) ax = x, ay = y;
      inclui(tinta, x, y);
    }
  VERIFICA(ax >= 0);

  clica_linha(p.dialogo, 0);
  std::vector<POINT> achados;
  for (int t = 0; t < 60 && achados.empty(); t++) {
    espera(50);
    sincroniza(p);
    imagem img = captura_cliente(p.dialogo);
    for (int y = 0; y < img.altura; y++)
      for (int x = 0; x < img.largura; x++) {
        int ox = x - ax, oy = y - ay;
        if (!e_escuro(img.em(x, y)) || ox + tinta.left < 0 || oy + tinta.top < 0 ||
            ox + tinta.right > img.largura || oy + tinta.bottom > img.altura)
          continue;
        bool igual = true;
        for (int v = tinta.top; v < tinta.bottom && igual; v++)
          for (int u = tinta.left; u < tinta.right && igual; u++)
            igual = img.em(ox + u, oy + v) == ref.em(u, v);
        if (igual) achados.push_back({ox, oy});
      }
  }
  if (achados.size() != 1)
    FALHA("a linha 15 \"%s\" aparece inteira %d vezes no diálogo", LINHA_15, (int)achados.size());
  RECT r = {achados[0].x + tinta.left, achados[0].y + tinta.top, achados[0].x + tinta.right,
            achados[0].y + tinta.bottom};
  anota("a linha 15 está em (%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
  VERIFICA(dentro(g.no_grupo, r.left, r.top) && dentro(g.no_grupo, r.right - 1, r.bottom - 1));
  RECT comum;
  VERIFICA(!IntersectRect(&comum, &r, &g.lista));
  encerra(p);
}

// --- case twins ------------------------------------------------------------------------------
// On a folder that tells case apart (Wine over a Unix folder, a share), e.hex with e.txt and
// E.HEX with E.TXT are two rows, each with a description of its own. Opening "E.txt", the name
// built for E.HEX, reaches whichever twin the folder lists first (ls -U), which no search
// order tells. A Windows program cannot make such twins (Wine opens the name that exists,
// whatever its case), so they are made from the Unix side, in either order.

// Each description names itself in row 0 and has rows of a count of its own.
struct descricao_gemea {
  const char *nome;
  const char *texto;
  int linhas;
};
static const descricao_gemea DESCRICOES_GEMEAS[] = {
    {"e.txt", "VERSAO ANTIGA, NAO USAR", 1},
    {"E.TXT", "versao atual", 2},
    {"P.Txt", "P.Txt", 3},
    {"p.TXT", "p.TXT", 4},
    {"Q.TXT", "Q.TXT", 5},
    {"q.txt", "q.txt", 6},
    {"r.txt", "r.txt", 7},
};

static std::string texto_gemeo(const descricao_gemea &d) {
  std::string s = d.texto;
  for (int k = 1; k < d.linhas; k++) s += "\r\n" + std::string(d.nome) + " linha " + std::to_string(k + 1);
  return s;
}

static const descricao_gemea *descricao_chamada(const std::string &nome) {
  for (const descricao_gemea &d : DESCRICOES_GEMEAS)
    if (nome == d.nome) return &d;
  return NULL;
}

// Each row and the description that belongs to it (NULL: none, the pane stays white): the
// one named as built; else the one whose last three characters take the case of those they
// replace; with several twins and neither of those, none; a lone twin of any case, as on a
// disk that ignores case.
static const struct {
  const char *prom, *descricao;
} LINHAS_GEMEAS[] = {
    {"e.hex", "e.txt"}, {"E.HEX", "E.TXT"}, {"P.Hex", "P.Txt"},
    {"p.HEX", "p.TXT"}, {"Q.hex", NULL},    {"R.HEX", "r.txt"},
};

static void verifica_gemeos(bool minusculos_primeiro) {
  // Names beginning in lower case, then those in upper case, or the other way round.
  const char *const minusculos[] = {"e.hex", "e.txt", "p.HEX", "p.TXT", "q.txt", "r.txt"};
  const char *const maiusculos[] = {"E.HEX", "E.TXT", "P.Hex", "P.Txt", "Q.hex", "Q.TXT", "R.HEX"};
  std::vector<std::string> ordem;
  for (int grupo = 0; grupo < 2; grupo++) {
    if ((grupo == 0) == minusculos_primeiro)
      ordem.insert(ordem.end(), std::begin(minusculos), std::end(minusculos));
    else
      ordem.insert(ordem.end(), std::begin(maiusculos), std::end(maiusculos));
  }
  std::string comando = "cd '" + pasta_unix() + "'";
  for (const std::string &nome : ordem) {
    const descricao_gemea *d = descricao_chamada(nome);
    comando += " && printf '" + (d ? texto_gemeo(*d) : std::string("3A")) + "' >'" + nome + "'";
  }
  executa_unix(comando + " && ls -U >ls.txt");
  std::string listagem;
  VERIFICA(le_arquivo("ls.txt", &listagem));
  std::vector<std::string> pasta;
  for (size_t i = 0, j; i < listagem.size(); i = j + 1) {
    j = listagem.find('\n', i);
    if (j == std::string::npos) j = listagem.size();
    pasta.push_back(listagem.substr(i, j - i));
  }
  std::string vista;
  for (const std::string &n : pasta) vista += " " + n;
  anota("criados%s; ls -U:%s", minusculos_primeiro ? " os minúsculos primeiro" : " os maiúsculos primeiro",
        vista.c_str());

  // What opening the built name gives, as the program once did it: the first twin that ls -U
  // lists, when no twin has that very name. The case must catch that at least once.
  int erradas = 0;
  for (const auto &l : LINHAS_GEMEAS) {
    std::string construido = std::string(l.prom).substr(0, strlen(l.prom) - 3) + "txt";
    std::string primeiro;
    for (const std::string &n : pasta)
      if (!primeiro.size() && n.size() == construido.size() && _stricmp(n.c_str(), construido.c_str()) == 0)
        primeiro = n;
    if (primeiro.empty()) continue;
    bool exato = std::find(pasta.begin(), pasta.end(), construido) != pasta.end();
    std::string lido;
    VERIFICA(le_arquivo(construido, &lido));
    const descricao_gemea *aberta = descricao_chamada(exato ? construido : primeiro);
    VERIFICA(aberta != NULL);
    VERIFICA_IGUAL(lido, texto_gemeo(*aberta));
    if (!l.descricao || strcmp(aberta->nome, l.descricao) != 0) {
      anota("abrir %s para %s dá %s", construido.c_str(), l.prom, aberta->nome);
      erradas++;
    }
  }
  VERIFICA(erradas > 0);

  programa p = inicia();
  for (const auto &l : LINHAS_GEMEAS) {
    anota("%s: %s", l.prom, l.descricao ? l.descricao : "sem descrição");
    clica_linha(p.dialogo, linha_de(p.dialogo, l.prom));
    const descricao_gemea *d = l.descricao ? descricao_chamada(l.descricao) : NULL;
    imagem img = espera_padrao(p, padrao_de(d ? d->linhas : 0));
    if (d) verifica_linha(img, 0, d->texto, 0, 14);
  }
  encerra(p);
}

CASO(previa_gemeos_minusculos_primeiro) { verifica_gemeos(true); }
CASO(previa_gemeos_maiusculos_primeiro) { verifica_gemeos(false); }
