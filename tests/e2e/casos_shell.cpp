// End-to-end cases of start-up, the catalogue and the main dialog.
#include <stdio.h>
#include <string.h>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/mensagens.h"
#include "versao.h"

static const char *const SOBRE =
    "Programa para carregamento da configuração do FPGA.\n"
    "Deve ser usado junto com a placa ISA de testes.\n"
    "Versão " VERSAO_TEXTO;

// The names the program must list: those of normal *.hex files that fit a slot.
static std::vector<std::string> busca_do_driver(void) {
  std::vector<std::string> r;
  for (const std::string &n : nomes_hex_da_pasta())
    if (n.size() < 200) r.push_back(n);
  return r;
}

static void verifica_linhas(HWND dialogo, const std::vector<std::string> &esperadas) {
  std::vector<std::string> vistas = linhas(dialogo);
  VERIFICA_IGUAL((long long)vistas.size(), (long long)esperadas.size());
  for (size_t i = 0; i < vistas.size(); i++) VERIFICA_IGUAL(vistas[i], esperadas[i]);
}

static void verifica_caixa_simples(const caixa &c, const char *titulo, const char *texto, HWND dono) {
  VERIFICA_IGUAL(c.titulo, titulo);
  VERIFICA_IGUAL(c.texto, texto);
  VERIFICA(c.dono == dono);
  VERIFICA_IGUAL((long long)c.botoes.size(), 1LL);
  VERIFICA_IGUAL(c.botoes[0], "OK");
  VERIFICA(!c.icone);
}

// --- the template, read back from the built program ---------------------------------------
struct controle_esperado {
  WORD id, classe;
  const wchar_t *texto;
  DWORD estilo;
  short x, y, cx, cy;
};

static const controle_esperado CONTROLES[] = {
    {52, 0x0080, L"Enviar Arquivo para Placa", 0x50010001, 120, 140, 95, 12},
    {54, 0x0080, L"Sobre", 0x50010001, 220, 140, 45, 12},
    {53, 0x0080, L"Encerrar", 0x50010001, 270, 140, 45, 12},
    {0, 0x0080, L"Descri\u00e7\u00e3o do Arquivo Selecionado", 0x50010007, 120, 5, 195, 132},
    {0, 0x0080, L"Arquivos de PROM", 0x50010007, 5, 5, 110, 150},
    {50, 0x0083, L"", 0x50A10001, 10, 15, 100, 139},
};

// Reads a sz_Or_Ord field: 0 (none), 0xFFFF and an ordinal, or a UTF-16 string.
static const WORD *campo(const WORD *p, std::wstring *texto, int *ordinal) {
  texto->clear();
  *ordinal = -1;
  if (*p == 0xFFFF) {
    *ordinal = p[1];
    return p + 2;
  }
  while (*p) texto->push_back((wchar_t)*p++);
  return p + 1;
}

static void verifica_modelo(const char *exe) {
  std::string caminho = pasta_programas() + "\\" + exe;
  HMODULE m = LoadLibraryExA(caminho.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
  VERIFICA(m != NULL);
  HRSRC r = FindResourceExA(m, (LPCSTR)RT_DIALOG, "CAIXADIALOGO", MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL));
  VERIFICA(r != NULL);
  const BYTE *base = (const BYTE *)LockResource(LoadResource(m, r));
  VERIFICA(base != NULL);
  const DLGTEMPLATE *t = (const DLGTEMPLATE *)base;
  VERIFICA(*(const WORD *)(base + 2) != 0xFFFF);  // not the extended form
  VERIFICA_IGUAL((long long)t->style, 0x00C00080LL);
  VERIFICA_IGUAL((long long)t->dwExtendedStyle, 0LL);
  VERIFICA_IGUAL((long long)t->cdit, 6LL);
  VERIFICA_IGUAL(t->x, 50);
  VERIFICA_IGUAL(t->y, 30);
  VERIFICA_IGUAL(t->cx, 320);
  VERIFICA_IGUAL(t->cy, 160);
  const WORD *p = (const WORD *)(t + 1);
  std::wstring texto;
  int ordinal;
  p = campo(p, &texto, &ordinal);  // menu
  VERIFICA(texto.empty() && ordinal == -1);
  p = campo(p, &texto, &ordinal);  // class
  VERIFICA(texto.empty() && ordinal == -1);
  p = campo(p, &texto, &ordinal);  // title
  VERIFICA(texto == L"Programa\u00e7\u00e3o da Placa ISA com FPGA");
  // No DS_SETFONT, so no font fields follow the title.
  for (const controle_esperado &e : CONTROLES) {
    p = (const WORD *)(((uintptr_t)p + 3) & ~(uintptr_t)3);
    const DLGITEMTEMPLATE *c = (const DLGITEMTEMPLATE *)p;
    anota("controle %d", e.id);
    VERIFICA_IGUAL((long long)c->style, (long long)e.estilo);
    VERIFICA_IGUAL((long long)c->dwExtendedStyle, 0LL);
    VERIFICA_IGUAL(c->x, e.x);
    VERIFICA_IGUAL(c->y, e.y);
    VERIFICA_IGUAL(c->cx, e.cx);
    VERIFICA_IGUAL(c->cy, e.cy);
    VERIFICA_IGUAL(c->id, e.id);
    p = (const WORD *)(c + 1);
    p = campo(p, &texto, &ordinal);  // class: a predefined atom
    VERIFICA_IGUAL(ordinal, e.classe);
    p = campo(p, &texto, &ordinal);  // text
    VERIFICA(ordinal == -1 && texto == e.texto);
    VERIFICA_IGUAL(*p, 0);  // no creation data
    p++;
  }
  FreeLibrary(m);
}

CASO(modelo_do_dialogo) { verifica_modelo("carrega_fpga.exe"); }

// --- the catalogue as the list shows it -----------------------------------------------------
CASO(lista_vazia) {
  escreve_arquivo("leia.txt", "nada aqui");
  programa p = inicia();
  VERIFICA_IGUAL((long long)linhas(p.dialogo).size(), 0LL);
  VERIFICA(!aparece_caixa(p, 500));
  // With an empty list "Enviar" finds no selection.
  pressiona(p.dialogo, ID_ENVIAR);
  caixa c = espera_caixa(p);
  verifica_caixa_simples(c, "Erro", SEM_SELECAO, p.dialogo);
  fecha_caixa(c);
  encerra(p);
}

CASO(linhas_na_ordem_da_busca) {
  const char *nomes[] = {"b.hex", "a.hex", "CONTADOR.HEX", "zeta.Hex", "meio.hex", "com espaço.hex"};
  for (const char *n : nomes) escreve_arquivo(n, "00");
  escreve_arquivo("dados.hexagon", "00");  // matches "*.hex" only through its short name
  escreve_arquivo("notas.txt", "00");
  escreve_arquivo("x.hex.bak", "00");
  std::vector<std::string> esperadas = busca_do_driver();
  VERIFICA_IGUAL((long long)esperadas.size(), 6LL);
  programa p = inicia();
  verifica_linhas(p.dialogo, esperadas);
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);
  encerra(p);
}

CASO(mil_e_um_arquivos) {
  char nome[32];
  for (int i = 0; i < 1001; i++) {
    snprintf(nome, sizeof nome, "f%04d.hex", (i * 7919) % 1001);
    escreve_arquivo(nome, "00");
  }
  std::vector<std::string> esperadas = busca_do_driver();
  VERIFICA_IGUAL((long long)esperadas.size(), 1001LL);
  esperadas.resize(1000);
  programa p = inicia();
  verifica_linhas(p.dialogo, esperadas);
  VERIFICA(!aparece_caixa(p, 300));
  encerra(p);
}

CASO(atributos_dos_arquivos) {
  escreve_arquivo("normal.hex", "00");
  escreve_arquivo("r.hex", "00");
  VERIFICA(SetFileAttributesA("r.hex", FILE_ATTRIBUTE_READONLY));
  escreve_arquivo("h.hex", "00");
  VERIFICA(SetFileAttributesA("h.hex", FILE_ATTRIBUTE_HIDDEN));
  VERIFICA(CreateDirectoryA("x.hex", NULL));
  VERIFICA((GetFileAttributesA("h.hex") & FILE_ATTRIBUTE_HIDDEN) != 0);
  programa p = inicia();
  std::vector<std::string> vistas = linhas(p.dialogo);
  VERIFICA_IGUAL((long long)vistas.size(), 2LL);
  bool normal = false, r = false;
  for (auto &v : vistas) {
    normal |= v == "normal.hex";
    r |= v == "r.hex";
  }
  VERIFICA(normal && r);
  encerra(p);
  SetFileAttributesA("r.hex", FILE_ATTRIBUTE_NORMAL);
}

// --- the About box ------------------------------------------------------------------------
CASO(sobre_duas_vezes) {
  programa p = inicia();
  pressiona(p.dialogo, ID_SOBRE);
  caixa primeira = espera_caixa(p);
  verifica_caixa_simples(primeira, "Sobre...", SOBRE, NULL);
  // The box has no owner: the dialog stays usable and a second press opens another box.
  VERIFICA(habilitada(p.dialogo));
  pressiona(p.dialogo, ID_SOBRE);
  std::vector<HWND> abertas;
  for (int t = 0; t < 100 && abertas.size() < 2; t++) {
    espera(50);
    abertas = caixas_abertas(p.pi.dwProcessId);
  }
  VERIFICA_IGUAL((long long)abertas.size(), 2LL);
  for (HWND j : abertas) verifica_caixa_simples(le_caixa(j), "Sobre...", SOBRE, NULL);
  VERIFICA(habilitada(p.dialogo));
  for (HWND j : abertas) fecha_caixa(le_caixa(j));
  // Built afresh each time: a third showing has the same text, not a longer one.
  pressiona(p.dialogo, ID_SOBRE);
  caixa terceira = espera_caixa(p);
  VERIFICA_IGUAL(terceira.texto, SOBRE);
  fecha_caixa(terceira);
  encerra(p);
}

// --- what ends the dialog, and what does not ------------------------------------------------
static void verifica_aberto(programa &p) {
  sincroniza(p);
  VERIFICA(!terminou(p, 200));
  VERIFICA(IsWindow(p.dialogo) && IsWindowVisible(p.dialogo));
}

CASO(so_encerrar_termina) {
  escreve_arquivo("a.hex", "00");
  programa p = inicia();
  const WPARAM comandos[] = {IDOK, IDCANCEL, 51, 0, MAKEWPARAM(55, 0), MAKEWPARAM(IDCANCEL, BN_CLICKED)};
  for (WPARAM w : comandos) {
    envia_sem_esperar(p.dialogo, WM_COMMAND, w, 0);
    verifica_aberto(p);
  }
  envia_sem_esperar(p.dialogo, WM_CLOSE, 0, 0);
  verifica_aberto(p);
  // Escape goes through the dialog manager's keyboard handling, which sees only posted
  // messages: here the check can only wait a while before it looks.
  PostMessageW(GetDlgItem(p.dialogo, ID_LISTA), WM_KEYDOWN, VK_ESCAPE, 0);
  verifica_aberto(p);
  envia_sem_esperar(p.dialogo, WM_SYSCOMMAND, SC_CLOSE, 0);
  verifica_aberto(p);
  VERIFICA(!aparece_caixa(p, 200));
  encerra(p);
}

CASO(encerrar_com_outra_notificacao) {
  programa p = inicia();
  PostMessageW(p.dialogo, WM_COMMAND, MAKEWPARAM(ID_ENCERRAR, BN_DOUBLECLICKED), 0);
  VERIFICA_IGUAL((long long)espera_saida(p), 0LL);
}

CASO(encerrar_clicado_de_verdade) {
  escreve_arquivo("a.hex", "00");
  programa p = inicia();
  // Escape pressed on the real keyboard does nothing.
  clica_real(p.dialogo, 5, 5);
  tecla_real("Escape");
  verifica_aberto(p);
  HWND botao = GetDlgItem(p.dialogo, ID_ENCERRAR);
  RECT r;
  GetClientRect(botao, &r);
  clica_real(botao, r.right / 2, r.bottom / 2);
  VERIFICA_IGUAL((long long)espera_saida(p), 0LL);
}

// --- start-up without memory ----------------------------------------------------------------
CASO(sem_memoria) {
  escreve_arquivo("a.hex", "00");
  programa p = inicia_sem_dialogo("carrega_fpga_semmemoria.exe");
  caixa c = espera_caixa(p);
  verifica_caixa_simples(c, "Erro", SEM_MEMORIA, NULL);
  // Only the box: no dialog is ever shown.
  for (HWND j : janelas_do_processo(p.pi.dwProcessId)) VERIFICA(texto_janela(j) != TITULO_DIALOGO);
  fecha_caixa(c);
  VERIFICA_IGUAL((long long)espera_saida(p), 0LL);
}
