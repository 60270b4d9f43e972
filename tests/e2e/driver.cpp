// The end-to-end driver's machinery: case registry, files, processes, windows, pixels.
#include "tests/e2e/driver.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include <utility>

#include "shell/controles.h"

const char *const TITULO_DIALOGO = "Programação da Placa ISA com FPGA";

// --- cases -------------------------------------------------------------------------------
static std::vector<std::pair<std::string, funcao_caso>> &casos() {
  static std::vector<std::pair<std::string, funcao_caso>> lista;
  return lista;
}

registro_caso::registro_caso(const char *nome, funcao_caso funcao) { casos().push_back({nome, funcao}); }

static std::string pasta;                           // where the built programs are
static std::vector<PROCESS_INFORMATION> iniciados;  // killed when a case fails

static void mata_iniciados(void) {
  for (auto &pi : iniciados)
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(pi.hProcess, 99);
}

void falha(const char *arquivo, int linha, const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  fprintf(stdout, "FALHA %s:%d: ", arquivo, linha);
  vfprintf(stdout, formato, args);
  fprintf(stdout, "\n");
  va_end(args);
  fflush(stdout);
  mata_iniciados();
  ExitProcess(1);
}

void pula(const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  fprintf(stdout, "PULADO: ");
  vfprintf(stdout, formato, args);
  fprintf(stdout, "\n");
  va_end(args);
  fflush(stdout);
  mata_iniciados();
  ExitProcess(77);
}

void anota(const char *formato, ...) {
  va_list args;
  va_start(args, formato);
  vfprintf(stdout, formato, args);
  fprintf(stdout, "\n");
  va_end(args);
  fflush(stdout);
}

void verifica_igual(const char *arquivo, int linha, const char *ta, const char *tb, long long a,
                    long long b) {
  if (a != b) falha(arquivo, linha, "%s == %s: %lld != %lld", ta, tb, a, b);
}

// Shows bytes outside printable ASCII as \xNN, so that messages stay readable.
static std::string legivel(const std::string &s) {
  std::string r;
  char buf[8];
  for (unsigned char c : s) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      r += (char)c;
    } else {
      snprintf(buf, sizeof buf, "\\x%02X", c);
      r += buf;
    }
  }
  return r;
}

void verifica_igual(const char *arquivo, int linha, const char *ta, const char *tb, const std::string &a,
                    const std::string &b) {
  if (a != b)
    falha(arquivo, linha, "%s == %s:\n  \"%s\"\n  \"%s\"", ta, tb, legivel(a).c_str(), legivel(b).c_str());
}

void verifica_igual(const char *arquivo, int linha, const char *ta, const char *tb, const char *a,
                    const char *b) {
  verifica_igual(arquivo, linha, ta, tb, std::string(a), std::string(b));
}

void espera(int ms) { Sleep(ms); }

// --- files -------------------------------------------------------------------------------
void escreve_arquivo(const std::string &nome, const std::string &bytes) {
  if (!grava_arquivo(nome, bytes)) FALHA("não consegui gravar %s", nome.c_str());
}

void escreve_arquivo_largo(const std::wstring &nome, const std::string &bytes) {
  HANDLE h = CreateFileW(nome.c_str(), GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) FALHA("não consegui criar %s", legivel_largo(nome).c_str());
  DWORD escritos = 0;
  BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), (DWORD)bytes.size(), &escritos, NULL);
  if (!CloseHandle(h) || !ok || escritos != bytes.size()) FALHA("escrita de %s", legivel_largo(nome).c_str());
}

std::string conteudo(const std::string &nome) {
  std::string bytes;
  if (!le_arquivo(nome, &bytes)) FALHA("não consegui ler %s", nome.c_str());
  return bytes;
}

std::string pasta_atual(void) {
  char atual[MAX_PATH];
  DWORD n = GetCurrentDirectoryA(MAX_PATH, atual);
  if (n == 0 || n >= MAX_PATH) FALHA("não li a pasta de trabalho");
  return atual;
}

std::wstring largo(const std::string &texto) {
  std::wstring r(texto.size(), L' ');
  if (!texto.empty() &&
      MultiByteToWideChar(1252, 0, texto.data(), (int)texto.size(), &r[0], (int)r.size()) != (int)r.size())
    FALHA("não consegui converter \"%s\" para UTF-16", texto.c_str());
  return r;
}

bool existe(const std::string &nome) { return GetFileAttributesA(nome.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string pasta_programas() { return pasta; }

void instala_programa(const char *origem, const char *destino) {
  std::string de = pasta + "\\" + origem;
  if (!CopyFileA(de.c_str(), destino, FALSE)) FALHA("não consegui copiar %s para %s", de.c_str(), destino);
}

// --- windows -----------------------------------------------------------------------------
std::string texto_janela(HWND janela) {
  int n = (int)SendMessageW(janela, WM_GETTEXTLENGTH, 0, 0);
  std::vector<wchar_t> w((size_t)n + 1);
  SendMessageW(janela, WM_GETTEXT, (WPARAM)(n + 1), (LPARAM)w.data());
  char buf[4096];
  int m = WideCharToMultiByte(1252, 0, w.data(), -1, buf, sizeof buf, NULL, NULL);
  return m > 0 ? std::string(buf) : std::string();
}

std::string classe_janela(HWND janela) {
  char nome[256] = "";
  GetClassNameA(janela, nome, sizeof nome);
  return nome;
}

struct busca_janelas {
  DWORD pid;
  std::vector<HWND> achadas;
};

static BOOL CALLBACK junta_janela(HWND janela, LPARAM dados) {
  busca_janelas *b = (busca_janelas *)dados;
  DWORD pid = 0;
  GetWindowThreadProcessId(janela, &pid);
  if (pid == b->pid && IsWindowVisible(janela)) b->achadas.push_back(janela);
  return TRUE;
}

std::vector<HWND> janelas_do_processo(DWORD pid) {
  busca_janelas b{pid, {}};
  EnumWindows(junta_janela, (LPARAM)&b);
  return b.achadas;
}

static BOOL CALLBACK junta_todas(HWND janela, LPARAM dados) {
  ((std::vector<HWND> *)dados)->push_back(janela);
  return TRUE;
}

HWND espera_caixa_de_outro(DWORD pid, int ms) {
  for (int t = 0; t <= ms; t += 50) {
    std::vector<HWND> todas;
    EnumWindows(junta_todas, (LPARAM)&todas);
    for (HWND j : todas) {
      DWORD dono = 0;
      GetWindowThreadProcessId(j, &dono);
      if (dono != pid && dono != GetCurrentProcessId() && IsWindowVisible(j) && classe_janela(j) == "#32770")
        return j;
    }
    Sleep(50);
  }
  FALHA("nenhuma caixa de outro programa apareceu em %d ms", ms);
}

bool habilitada(HWND janela) { return IsWindowEnabled(janela) != 0; }

bool tenta_iniciar_de_novo(int *tentativas) {
  DWORD erro = GetLastError();
  if (erro != ERROR_INTERNAL_ERROR || ++*tentativas > 3) {
    SetLastError(erro);
    return false;
  }
  anota("o Wine não iniciou o processo (erro %lu); tento de novo", (unsigned long)erro);
  Sleep(200);
  return true;
}

// --- the program -------------------------------------------------------------------------
static HWND dialogo_de(DWORD pid) {
  for (HWND j : janelas_do_processo(pid))
    if (classe_janela(j) == "#32770" && texto_janela(j) == TITULO_DIALOGO) return j;
  return NULL;
}

// The process is started with the working directory as its current directory; ambiente is
// an environment block for it, NULL for the driver's own.
static programa lanca(const std::string &caminho, const char *ambiente) {
  std::string linha = "\"" + caminho + "\"";
  STARTUPINFOA si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  programa p;
  memset(&p.pi, 0, sizeof p.pi);
  p.dialogo = NULL;
  std::vector<char> cmd(linha.begin(), linha.end());
  cmd.push_back(0);
  int tentativas = 0;
  while (
      !CreateProcessA(caminho.c_str(), cmd.data(), NULL, NULL, FALSE, 0, (void *)ambiente, NULL, &si, &p.pi))
    if (!tenta_iniciar_de_novo(&tentativas))
      FALHA("não consegui iniciar %s (erro %lu)", caminho.c_str(), (unsigned long)GetLastError());
  iniciados.push_back(p.pi);
  return p;
}

static void espera_dialogo(programa &p, const std::string &caminho) {
  for (int t = 0; t < 300 && !p.dialogo; t++) {
    if (WaitForSingleObject(p.pi.hProcess, 0) == WAIT_OBJECT_0)
      FALHA("%s terminou sem abrir o diálogo", caminho.c_str());
    Sleep(50);
    p.dialogo = dialogo_de(p.pi.dwProcessId);
  }
  if (!p.dialogo) FALHA("o diálogo de %s não apareceu", caminho.c_str());
  WaitForInputIdle(p.pi.hProcess, 5000);
  sincroniza(p);
}

programa inicia_sem_dialogo(const char *exe) { return lanca(pasta + "\\" + exe, NULL); }

programa inicia(const char *exe) {
  std::string caminho = pasta + "\\" + exe;
  programa p = lanca(caminho, NULL);
  espera_dialogo(p, caminho);
  return p;
}

programa inicia_de(const std::string &caminho, const char *ambiente) {
  programa p = lanca(caminho, ambiente);
  espera_dialogo(p, caminho);
  return p;
}

// The dialog of a process the driver did not start itself: the first visible one with the
// title, of any process but the driver's.
static HWND dialogo_alheio(void) {
  std::vector<HWND> todas;
  EnumWindows(junta_todas, (LPARAM)&todas);
  for (HWND j : todas) {
    DWORD pid = 0;
    GetWindowThreadProcessId(j, &pid);
    if (pid != GetCurrentProcessId() && IsWindowVisible(j) && classe_janela(j) == "#32770" &&
        texto_janela(j) == TITULO_DIALOGO)
      return j;
  }
  return NULL;
}

programa inicia_pela_unix(const char *exe, const std::string &ambiente) {
  // wine.sh exports the loader that runs the driver, and Wine hands the Unix environment on.
  char wine[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("WINE", wine, sizeof wine);
  if (n == 0 || n >= sizeof wine) FALHA("a variável WINE não está no ambiente");
  if (dialogo_alheio()) FALHA("já há um diálogo aberto");
  std::string caminho = caminho_unix(pasta + "\\" + exe);
  // The subshell leaves the program running in the background, so the command ends at once.
  executa_unix("( cd '" + pasta_unix() + "' && " + ambiente + " '" + wine + "' '" + caminho +
               "' >/dev/null 2>&1 </dev/null & )");
  programa p;
  memset(&p.pi, 0, sizeof p.pi);
  p.dialogo = NULL;
  for (int t = 0; t < 300 && !p.dialogo; t++) {
    Sleep(50);
    p.dialogo = dialogo_alheio();
  }
  if (!p.dialogo) FALHA("o diálogo de %s não apareceu", caminho.c_str());
  GetWindowThreadProcessId(p.dialogo, &p.pi.dwProcessId);
  p.pi.hProcess =
      OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE, FALSE, p.pi.dwProcessId);
  if (!p.pi.hProcess) FALHA("não consegui abrir o processo %lu", (unsigned long)p.pi.dwProcessId);
  iniciados.push_back(p.pi);
  WaitForInputIdle(p.pi.hProcess, 5000);
  sincroniza(p);
  return p;
}

bool terminou(programa &p, int ms) { return WaitForSingleObject(p.pi.hProcess, (DWORD)ms) == WAIT_OBJECT_0; }

DWORD espera_saida(programa &p, int ms) {
  if (!terminou(p, ms)) FALHA("o programa não terminou em %d ms", ms);
  DWORD codigo = 0;
  GetExitCodeProcess(p.pi.hProcess, &codigo);
  return codigo;
}

bool responde(programa &p, int ms) {
  if (!p.dialogo) return true;
  // A sent message is handled only when the dialog's thread asks for messages again, that
  // is once the handler running now has returned or entered a modal loop.
  DWORD_PTR r;
  return SendMessageTimeoutW(p.dialogo, WM_NULL, 0, 0, SMTO_NORMAL, (UINT)ms, &r) != 0;
}

void sincroniza(programa &p) {
  if (!responde(p, 20000)) FALHA("o diálogo não respondeu");
}

void encerra(programa &p) {
  sincroniza(p);
  pressiona(p.dialogo, ID_ENCERRAR);
  DWORD codigo = espera_saida(p, 10000);
  VERIFICA_IGUAL((long long)codigo, 0LL);
}

// --- list and buttons ----------------------------------------------------------------------
std::vector<std::string> linhas(HWND dialogo) {
  std::vector<std::string> r;
  for (const std::wstring &w : linhas_largas(dialogo)) {
    std::vector<char> a(w.size() * 2 + 1);
    WideCharToMultiByte(1252, 0, w.c_str(), -1, a.data(), (int)a.size(), NULL, NULL);
    r.push_back(a.data());
  }
  return r;
}

std::vector<std::wstring> linhas_largas(HWND dialogo) {
  HWND lista = GetDlgItem(dialogo, ID_LISTA);
  int n = (int)SendMessageW(lista, LB_GETCOUNT, 0, 0);
  std::vector<std::wstring> r;
  for (int i = 0; i < n; i++) {
    int tam = (int)SendMessageW(lista, LB_GETTEXTLEN, (WPARAM)i, 0);
    std::vector<wchar_t> w((size_t)tam + 1);
    SendMessageW(lista, LB_GETTEXT, (WPARAM)i, (LPARAM)w.data());
    r.push_back(w.data());
  }
  return r;
}

std::string legivel_largo(const std::wstring &texto) {
  std::string r;
  char buf[16];
  for (wchar_t c : texto) {
    if (c >= 0x20 && c < 0x7F) {
      r += (char)c;
    } else {
      snprintf(buf, sizeof buf, "<U+%04X>", (unsigned)c);
      r += buf;
    }
  }
  return r;
}

int selecionada(HWND dialogo) { return (int)SendDlgItemMessageW(dialogo, ID_LISTA, LB_GETCURSEL, 0, 0); }

// Delivers a message without waiting for its handler (one that shows a message box returns
// only when the box is dismissed). A sent message is never dropped, unlike one whose
// SendMessageTimeout ran out before it was received, and it is handled before any message
// sent after it, so sincroniza() then waits for it.
static void entrega(HWND janela, UINT mensagem, WPARAM w, LPARAM l) {
  if (!SendNotifyMessageW(janela, mensagem, w, l)) FALHA("mensagem 0x%X não entregue", mensagem);
}

// Client point in the middle of row i, scrolled into view first.
static LPARAM ponto_da_linha(HWND lista, int i) {
  int altura = (int)SendMessageW(lista, LB_GETITEMHEIGHT, 0, 0);
  SendMessageW(lista, LB_SETTOPINDEX, (WPARAM)i, 0);
  int topo = (int)SendMessageW(lista, LB_GETTOPINDEX, 0, 0);
  return MAKELPARAM(10, (i - topo) * altura + altura / 2);
}

void clica_linha(HWND dialogo, int i) {
  HWND lista = GetDlgItem(dialogo, ID_LISTA);
  LPARAM ponto = ponto_da_linha(lista, i);
  entrega(lista, WM_LBUTTONDOWN, MK_LBUTTON, ponto);
  entrega(lista, WM_LBUTTONUP, 0, ponto);
}

void clica_duplo_linha(HWND dialogo, int i) {
  HWND lista = GetDlgItem(dialogo, ID_LISTA);
  LPARAM ponto = ponto_da_linha(lista, i);
  entrega(lista, WM_LBUTTONDOWN, MK_LBUTTON, ponto);
  entrega(lista, WM_LBUTTONUP, 0, ponto);
  entrega(lista, WM_LBUTTONDBLCLK, MK_LBUTTON, ponto);
  entrega(lista, WM_LBUTTONUP, 0, ponto);
}

void envia_sem_esperar(HWND janela, UINT mensagem, WPARAM w, LPARAM l) { entrega(janela, mensagem, w, l); }

void pressiona(HWND dialogo, int id) {
  HWND botao = GetDlgItem(dialogo, id);
  if (!botao) FALHA("o controle %d não existe", id);
  entrega(botao, BM_CLICK, 0, 0);
}

void foco_em(HWND dialogo, int id) {
  HWND controle = id ? GetDlgItem(dialogo, id) : dialogo;
  // WM_NEXTDLGCTL moves the focus the way the dialog manager does for Tab.
  entrega(dialogo, WM_NEXTDLGCTL, (WPARAM)controle, TRUE);
}

// --- message boxes -----------------------------------------------------------------------
std::vector<HWND> caixas_abertas(DWORD pid) {
  std::vector<HWND> r;
  for (HWND j : janelas_do_processo(pid))
    if (classe_janela(j) == "#32770" && texto_janela(j) != TITULO_DIALOGO) r.push_back(j);
  return r;
}

static BOOL CALLBACK junta_botao(HWND janela, LPARAM dados) {
  caixa *c = (caixa *)dados;
  char nome[64] = "";
  GetClassNameA(janela, nome, sizeof nome);
  if (_stricmp(nome, "Button") == 0 && IsWindowVisible(janela)) c->botoes.push_back(texto_janela(janela));
  return TRUE;
}

caixa le_caixa(HWND janela) {
  caixa c;
  c.janela = janela;
  c.titulo = texto_janela(janela);
  HWND texto = GetDlgItem(janela, 0xFFFF);
  c.texto = texto ? texto_janela(texto) : std::string();
  if (texto) {
    int n = (int)SendMessageW(texto, WM_GETTEXTLENGTH, 0, 0);
    std::vector<wchar_t> w((size_t)n + 1);
    SendMessageW(texto, WM_GETTEXT, (WPARAM)(n + 1), (LPARAM)w.data());
    c.texto_largo = w.data();
  }
  c.dono = GetWindow(janela, GW_OWNER);
  EnumChildWindows(janela, junta_botao, (LPARAM)&c);
  HWND icone = GetDlgItem(janela, 1088);
  c.icone = icone && SendMessageW(icone, STM_GETICON, 0, 0) != 0;
  return c;
}

caixa espera_caixa_pid(DWORD pid, int ms) {
  for (int t = 0; t <= ms; t += 50) {
    std::vector<HWND> cx = caixas_abertas(pid);
    if (!cx.empty()) {
      Sleep(50);  // let the box finish its initialisation
      return le_caixa(cx[0]);
    }
    Sleep(50);
  }
  FALHA("nenhuma caixa de mensagem apareceu em %d ms", ms);
}

caixa espera_caixa(programa &p, int ms) { return espera_caixa_pid(p.pi.dwProcessId, ms); }

bool aparece_caixa(programa &p, int ms) {
  for (int t = 0; t <= ms; t += 50) {
    if (!caixas_abertas(p.pi.dwProcessId).empty()) return true;
    Sleep(50);
  }
  return false;
}

void fecha_caixa(const caixa &c) {
  HWND ok = GetDlgItem(c.janela, IDOK);
  if (ok)
    entrega(ok, BM_CLICK, 0, 0);
  else
    PostMessageW(c.janela, WM_COMMAND, IDOK, 0);
  for (int t = 0; t < 100 && IsWindow(c.janela) && IsWindowVisible(c.janela); t++) Sleep(50);
  if (IsWindow(c.janela) && IsWindowVisible(c.janela)) FALHA("a caixa \"%s\" não fechou", c.titulo.c_str());
  // A hidden box is destroyed once its modal loop has ended, and the activation moves back
  // meanwhile: a click sent before then can be lost on its way. A box under another one
  // still open stays until that one closes, so this waits a while, then goes on.
  for (int t = 0; t < 50 && IsWindow(c.janela); t++) Sleep(20);
}

// --- pixels ------------------------------------------------------------------------------
dib cria_dib(int largura, int altura, WORD bits_por_pixel, bool de_cima) {
  dib d;
  memset(&d, 0, sizeof d);
  d.largura = largura;
  d.altura = altura;
  HDC tela = GetDC(NULL);
  d.dc = CreateCompatibleDC(tela);
  ReleaseDC(NULL, tela);
  BITMAPINFO bi;
  memset(&bi, 0, sizeof bi);
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = largura;
  bi.bmiHeader.biHeight = de_cima ? -altura : altura;
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = bits_por_pixel;
  bi.bmiHeader.biCompression = BI_RGB;
  d.mapa = CreateDIBSection(d.dc, &bi, DIB_RGB_COLORS, &d.bits, NULL, 0);
  if (!d.mapa || !d.bits) FALHA("não consegui criar um DIB de %d x %d", largura, altura);
  d.antigo = SelectObject(d.dc, d.mapa);
  d.cabecalho = bi.bmiHeader;
  return d;
}

void solta_dib(dib &d) {
  SelectObject(d.dc, d.antigo);
  DeleteObject(d.mapa);
  DeleteDC(d.dc);
  memset(&d, 0, sizeof d);
}

imagem imagem_de(const dib &d) {
  GdiFlush();
  imagem img;
  img.largura = d.largura;
  img.altura = d.altura;
  img.px.assign((const uint32_t *)d.bits, (const uint32_t *)d.bits + (size_t)d.largura * d.altura);
  for (uint32_t &c : img.px) c &= 0x00FFFFFF;
  return img;
}

// Copies largura x altura pixels from (x0, y0) of the window's drawing context (the
// screen's for NULL) into a DIB of the given depth and row order, which the caller lets go.
static dib copia_pixels(HWND janela, int x0, int y0, int largura, int altura, WORD bits_por_pixel,
                        bool de_cima) {
  dib d = cria_dib(largura, altura, bits_por_pixel, de_cima);
  HDC origem = GetDC(janela);
  BitBlt(d.dc, 0, 0, largura, altura, origem, x0, y0, SRCCOPY);
  ReleaseDC(janela, origem);
  GdiFlush();
  return d;
}

imagem captura_cliente(HWND janela) {
  RECT r;
  GetClientRect(janela, &r);
  dib d = copia_pixels(janela, 0, 0, r.right - r.left, r.bottom - r.top, 32, true);
  imagem img = imagem_de(d);
  solta_dib(d);
  return img;
}

// Bottom-up 24-bit rows, as BMP files keep them.
void salva_tela(const char *arquivo_bmp, const std::vector<HWND> &janelas) {
  RECT r = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!janelas.empty()) {
    RECT uniao;
    GetWindowRect(janelas[0], &uniao);
    for (HWND j : janelas) {
      RECT w;
      GetWindowRect(j, &w);
      UnionRect(&uniao, &uniao, &w);
    }
    IntersectRect(&r, &r, &uniao);
  }
  if (IsRectEmpty(&r)) FALHA("as janelas da tela %s estão fora da tela", arquivo_bmp);
  dib d = copia_pixels(NULL, r.left, r.top, r.right - r.left, r.bottom - r.top, 24, false);
  // Rows of 24-bit pixels, each padded to 4 bytes.
  size_t linha = ((size_t)d.largura * 3 + 3) & ~(size_t)3;
  std::string pixels((const char *)d.bits, linha * (size_t)d.altura);
  BITMAPINFOHEADER info = d.cabecalho;
  solta_dib(d);
  BITMAPFILEHEADER cabecalho;
  memset(&cabecalho, 0, sizeof cabecalho);
  cabecalho.bfType = 0x4D42;
  cabecalho.bfOffBits = sizeof cabecalho + sizeof info;
  cabecalho.bfSize = cabecalho.bfOffBits + (DWORD)pixels.size();
  std::string dados((const char *)&cabecalho, sizeof cabecalho);
  dados.append((const char *)&info, sizeof info);
  dados += pixels;
  escreve_arquivo(arquivo_bmp, dados);
}

bool e_branco(uint32_t cor) { return (cor & 0xFFFFFF) == 0xFFFFFF; }

bool e_escuro(uint32_t cor) {
  int r = (cor >> 16) & 0xFF, g = (cor >> 8) & 0xFF, b = cor & 0xFF;
  return r + g + b < 3 * 128;
}

// --- Unix commands -------------------------------------------------------------------------
std::string caminho_unix(const std::string &windows) {
  std::string r = windows;
  if (r.size() >= 2 && (r[0] == 'Z' || r[0] == 'z') && r[1] == ':') r = r.substr(2);
  for (char &c : r)
    if (c == '\\') c = '/';
  return r;
}

std::string pasta_unix(void) {
  char atual[MAX_PATH];
  GetCurrentDirectoryA(sizeof atual, atual);
  return caminho_unix(atual);
}

void executa_unix(const std::string &comando, int segundos) {
  const char *marca = "unix.feito";
  DeleteFileA(marca);
  std::string linha = "Z:\\bin\\sh -c \"" + comando + "; touch '" + pasta_unix() + "/" + marca + "'\"";
  STARTUPINFOA si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  std::vector<char> cmd(linha.begin(), linha.end());
  cmd.push_back(0);
  int tentativas = 0;
  while (!CreateProcessA(NULL, cmd.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
    if (!tenta_iniciar_de_novo(&tentativas))
      FALHA("não consegui executar %s (erro %lu)", comando.c_str(), (unsigned long)GetLastError());
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (int t = 0; t < 20 * segundos && !existe(marca); t++) Sleep(50);
  if (!existe(marca)) FALHA("%s não terminou", comando.c_str());
  DeleteFileA(marca);
}

bool existe_unix(const char *nome) {
  DeleteFileA("unix.existe");
  std::string caminho = "'" + pasta_unix() + "/" + nome + "'";
  executa_unix("{ test -e " + caminho + " || test -L " + caminho + "; } && touch '" + pasta_unix() +
               "/unix.existe'");
  bool r = existe("unix.existe");
  DeleteFileA("unix.existe");
  return r;
}

// --- real input ----------------------------------------------------------------------------
void xdotool(const std::string &argumentos) { executa_unix("/usr/bin/xdotool " + argumentos); }

void clica_real(HWND janela, int x, int y) {
  POINT p = {x, y};
  ClientToScreen(janela, &p);
  char args[128];
  // "mousemove --sync" waits for the pointer to move, forever when it already stands at the
  // target (two clicks in a row on one button): it goes by the screen's last pixel first,
  // where no case clicks.
  snprintf(args, sizeof args, "mousemove --sync %d %d mousemove --sync %ld %ld click 1",
           GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1, (long)p.x, (long)p.y);
  xdotool(args);
}

void tecla_real(const char *tecla) { xdotool(std::string("key ") + tecla); }

// --- main --------------------------------------------------------------------------------
int main(int argc, char **argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  setvbuf(stdout, NULL, _IONBF, 0);
  if (argc != 3) {
    fprintf(stderr, "uso: driver_e2e CASO PASTA_DOS_PROGRAMAS\n");
    for (auto &c : casos()) fprintf(stderr, "  %s\n", c.first.c_str());
    return 2;
  }
  pasta = argv[2];
  for (auto &c : casos()) {
    if (c.first == argv[1]) {
      c.second();
      mata_iniciados();
      anota("OK %s", argv[1]);
      return 0;
    }
  }
  fprintf(stderr, "caso desconhecido: %s\n", argv[1]);
  return 2;
}
