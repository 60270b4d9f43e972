// Helpers the end-to-end cases share to judge the preview pane (see apoio_previa.h).
#include "tests/e2e/apoio_previa.h"

const zona PAINEL = {X1, Y1, X2 - 2, Y2};

int nao_brancos(const imagem &img, const zona &z) {
  int n = 0;
  for (int y = z.y0; y < z.y1; y++)
    for (int x = z.x0; x < z.x1; x++)
      if (!e_branco(img.em(x, y))) n++;
  return n;
}

bool tem_escuro(const imagem &img, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (e_escuro(img.em(x, y))) return true;
  return false;
}

std::string padrao(const imagem &img) {
  const zona &z = PAINEL;
  std::string s;
  int ultima = -1;
  for (int r = 0; r < LINHAS_VISIVEIS; r++) {
    bool texto = tem_escuro(img, z.x0, Y1 + 14 * r + 4, z.x1, Y1 + 14 * r + 11);
    s += texto ? '1' : '0';
    if (texto) ultima = r;
  }
  int abaixo = ultima < 0 ? z.y0 : Y1 + 14 * (ultima + 1) + 3;
  if (abaixo < z.y1 && nao_brancos(img, {z.x0, abaixo, z.x1, z.y1}) == 0) s += "|branco";
  return s;
}

std::string padrao_de(int k) {
  return std::string(k, '1') + std::string(LINHAS_VISIVEIS - k, '0') + "|branco";
}

imagem espera_padrao(programa &p, const std::string &esperado) {
  imagem img;
  std::string visto;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    img = captura_cliente(p.dialogo);
    visto = padrao(img);
    if (visto == esperado) return img;
    espera(50);
  }
  FALHA("a prévia mostra as linhas %s, esperadas %s", visto.c_str(), esperado.c_str());
}

void verifica_branca(programa &p) {
  sincroniza(p);
  espera(300);
  int n = 0;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    n = nao_brancos(captura_cliente(p.dialogo), PAINEL);
    if (n == 0) return;
    espera(50);
  }
  FALHA("a prévia tem %d pixels que não são brancos", n);
}

// Marks the whole dialog, its controls included, for repainting. The erase and the paint
// are left to the program's own thread: asking Wine to do them now from here (RDW_ERASENOW,
// RDW_UPDATENOW) sometimes erased the pane after the program had painted it.
static void repinta(HWND dialogo) {
  RedrawWindow(dialogo, NULL, NULL, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

imagem tapa_e_repinta(programa &p) {
  const zona &z = PAINEL;
  HDC dc = GetDC(p.dialogo);
  RECT r = {X1, Y1, X2, Y2};
  FillRect(dc, &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
  ReleaseDC(p.dialogo, dc);
  imagem tapada = captura_cliente(p.dialogo);
  VERIFICA(nao_brancos(tapada, z) == (z.x1 - z.x0) * (z.y1 - z.y0));

  repinta(p.dialogo);
  imagem img;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    img = captura_cliente(p.dialogo);
    if (!e_escuro(img.em(z.x1 - 1, Y2 - 2)) && !e_escuro(img.em(z.x0, Y2 - 2))) return img;
    espera(50);
  }
  FALHA("a prévia não foi repintada");
}

std::string descricao(int k) {
  std::string s;
  for (int j = 0; j < k; j++) s += "Linha " + std::to_string(j + 1) + " da descrição do contador\r\n";
  return s;
}

imagem desenho_de_referencia(const std::string &texto) {
  dib d = cria_dib(X2 - X1, 20, 32, true);
  PatBlt(d.dc, 0, 0, d.largura, d.altura, WHITENESS);
  TextOutA(d.dc, 0, 0, texto.data(), (int)texto.size());
  imagem img = imagem_de(d);
  solta_dib(d);
  return img;
}

int diferencas_na_linha(const imagem &img, int r, const imagem &referencia, int de, int ate) {
  int n = 0;
  for (int y = de; y < ate; y++)
    for (int x = PAINEL.x0; x < PAINEL.x1; x++)
      if (img.em(x, Y1 + 14 * r + y) != referencia.em(x - X1, y)) n++;
  return n;
}
