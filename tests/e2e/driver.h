// The end-to-end test driver: starts carrega_fpga.exe in a prepared working directory and
// works its dialog as a person would, reading what it shows. One case per run:
//   driver_e2e.exe CASO PASTA_DOS_PROGRAMAS
// The current directory is the case's working directory, empty when the case starts.
#ifndef CARREGA_E2E_DRIVER_H
#define CARREGA_E2E_DRIVER_H

#include <windows.h>

#include <stdint.h>
#include <string>
#include <vector>

// The helpers that every test here shares (preenche, em_hexadecimal, le_arquivo, nomes_em...).
#include "tests/apoio.h"

// --- cases -------------------------------------------------------------------------------
typedef void (*funcao_caso)(void);
struct registro_caso {
  registro_caso(const char *nome, funcao_caso funcao);
};
// A case's name is its test's name: lower-case letters, digits and "_", as the CMake
// registration takes them.
constexpr bool nome_de_caso(const char *nome) {
  if (!*nome) return false;
  for (; *nome; nome++)
    if (!((*nome >= 'a' && *nome <= 'z') || (*nome >= '0' && *nome <= '9') || *nome == '_')) return false;
  return true;
}
// CASO(nome) { ... } must start a line: the CMake registration greps for it. A name that
// it would not take is refused here, when the driver is compiled.
#define CASO(nome)                                                                                       \
  static_assert(nome_de_caso(#nome), "o nome do caso \"" #nome "\" tem um caractere fora de [a-z0-9_]"); \
  static void caso_##nome(void);                                                                         \
  static registro_caso registro_##nome(#nome, caso_##nome);                                              \
  static void caso_##nome(void)

// ROTEIRO(nome) { ... } is run like a case but is no test: a scripted walk through the
// program, such as the demo's tour.
#define ROTEIRO(nome) CASO(nome)

// CASO_DPI(nome) { ... } is a case that also runs at 120 and 144 DPI, each in a prefix of
// its own (dpi.sh): the tests e2e_ARQ_nome, e2e_ARQ_nome_dpi120 and e2e_ARQ_nome_dpi144. It
// must judge the dialog as it is laid out, not by its pixels at 96 DPI.
#define CASO_DPI(nome) CASO(nome)

// Ends the case as failed: prints the place and the message, kills the programs started by
// the case and leaves the driver with exit code 1.
[[noreturn]] void falha(const char *arquivo, int linha, const char *formato, ...);
#define FALHA(...) falha(__FILE__, __LINE__, __VA_ARGS__)
// Ends the case as skipped, when the machine lacks what it needs: prints one line
// "PULADO: reason", kills the programs started by the case and leaves the driver with exit
// code 77, which CTest counts as a skip. Never a pass: a reader of the summary can tell.
[[noreturn]] void pula(const char *formato, ...);
#define PULA(...) pula(__VA_ARGS__)
#define VERIFICA(cond)                       \
  do {                                       \
    if (!(cond)) FALHA("falhou: %s", #cond); \
  } while (0)
#define VERIFICA_IGUAL(a, b) verifica_igual(__FILE__, __LINE__, #a, #b, (a), (b))
void verifica_igual(const char *arquivo, int linha, const char *ta, const char *tb, long long a, long long b);
void verifica_igual(const char *arquivo, int linha, const char *ta, const char *tb, const std::string &a,
                    const std::string &b);
void verifica_igual(const char *arquivo, int linha, const char *ta, const char *tb, const char *a,
                    const char *b);

// Prints a line of progress (kept in the test's output).
void anota(const char *formato, ...);

// Wine under load now and then fails to start a process with ERROR_INTERNAL_ERROR (1359),
// which says nothing of the program started: after a failed CreateProcess, true (once it has
// waited a moment) when the start is worth trying again, three times at most; false, with the
// call's own error code kept, otherwise.
bool tenta_iniciar_de_novo(int *tentativas);

// --- files of the working directory ----------------------------------------------------
void escreve_arquivo(const std::string &nome, const std::string &bytes);  // fails when it cannot
// The same with a UTF-16 name (CreateFileW), for names that Windows-1252 cannot spell.
void escreve_arquivo_largo(const std::wstring &nome, const std::string &bytes);
std::string conteudo(const std::string &nome);  // the file's bytes; fails when unreadable
bool existe(const std::string &nome);
std::string pasta_atual(void);  // the working directory's whole path, as Windows names it
std::string pasta_programas();  // Windows path of the folder holding the built programs
// Copies a built program from pasta_programas() into the working directory.
void instala_programa(const char *origem, const char *destino);
// Windows-1252 text, the driver's own, in UTF-16.
std::wstring largo(const std::string &texto);

// --- the program under test --------------------------------------------------------------
struct programa {
  PROCESS_INFORMATION pi;
  HWND dialogo;  // the main dialog, NULL when none showed
};
extern const char *const TITULO_DIALOGO;  // "Programação da Placa ISA com FPGA", Windows-1252

// Starts exe (from pasta_programas()) with the working directory as its current directory
// and waits until its main dialog is visible and idle; fails the case otherwise.
programa inicia(const char *exe = "carrega_fpga.exe");
// Starts exe without waiting for any dialog (p.dialogo stays NULL).
programa inicia_sem_dialogo(const char *exe);
// Starts the program at caminho (a Windows path) with the environment block ambiente (NULL:
// the driver's own), and waits for its dialog as inicia() does.
programa inicia_de(const std::string &caminho, const char *ambiente);
// Starts exe from pasta_programas() through the Unix shell, with the Unix environment
// assignments given (such as "LC_ALL=..."), in the working directory, and takes the process
// of its dialog once it shows; fails the case otherwise. For what only the Unix side of a
// Wine process sets: the ANSI code page follows the locale.
programa inicia_pela_unix(const char *exe, const std::string &ambiente);
bool terminou(programa &p, int ms);               // true when the process ended within ms
DWORD espera_saida(programa &p, int ms = 10000);  // exit code; fails on timeout
void encerra(programa &p);                        // presses "Encerrar", expects exit code 0
void sincroniza(programa &p);  // returns once the dialog has handled what was posted before
// The same within ms: false when the dialog has not answered by then (a handler that hangs).
bool responde(programa &p, int ms);
void espera(int ms);

// --- windows ---------------------------------------------------------------------------
std::string texto_janela(HWND janela);  // its text, as Windows-1252 bytes
std::string classe_janela(HWND janela);
std::vector<HWND> janelas_do_processo(DWORD pid);  // visible top-level windows
// The first visible dialog-class (#32770) window of any process but pid; fails on timeout.
HWND espera_caixa_de_outro(DWORD pid, int ms);
bool habilitada(HWND janela);

// --- list and buttons ------------------------------------------------------------------
std::vector<std::string> linhas(HWND dialogo);  // the rows of list 50, Windows-1252 bytes
int selecionada(HWND dialogo);                  // LB_GETCURSEL of list 50
void clica_linha(HWND dialogo, int i);          // mouse click messages on row i of list 50
void clica_duplo_linha(HWND dialogo, int i);
// The rows as the list holds them, in UTF-16: a row that only reads as the right name once
// converted to Windows-1252 ("Ł" as "L") is told apart here.
std::vector<std::wstring> linhas_largas(HWND dialogo);
// A UTF-16 text in ASCII for messages: other characters as <U+XXXX>.
std::string legivel_largo(const std::wstring &texto);
void pressiona(HWND dialogo, int id);  // sends BM_CLICK to the control; never blocks
// Sends a message without waiting for its handler; sincroniza() afterwards waits for it.
void envia_sem_esperar(HWND janela, UINT mensagem, WPARAM w, LPARAM l);
void foco_em(HWND dialogo, int id);  // moves the keyboard focus to the control

// --- message boxes ---------------------------------------------------------------------
struct caixa {
  HWND janela;
  std::string texto, titulo;  // Windows-1252 bytes
  std::wstring texto_largo;   // the text as the box holds it, in UTF-16
  HWND dono;                  // owner window, NULL when none
  std::vector<std::string> botoes;
  bool icone;  // true when the box shows an icon
};
std::vector<HWND> caixas_abertas(DWORD pid);  // visible #32770 windows other than the main dialog
caixa le_caixa(HWND janela);
caixa espera_caixa(programa &p, int ms = 5000);  // the first box shown by p; fails on timeout
caixa espera_caixa_pid(DWORD pid, int ms = 5000);
bool aparece_caixa(programa &p, int ms);  // true when a box shows within ms
void fecha_caixa(const caixa &c);         // presses its OK and waits until it is gone

// --- pixels ----------------------------------------------------------------------------
struct imagem {
  int largura = 0, altura = 0;
  std::vector<uint32_t> px;  // 0x00RRGGBB, row by row
  uint32_t em(int x, int y) const { return px[(size_t)y * largura + x]; }
};
imagem captura_cliente(HWND janela);  // the client area as it is on the screen
// A memory drawing context over a DIB section of largura x altura pixels, bits_por_pixel
// deep, its rows from the top (de_cima) or from the bottom; solta_dib gives it all back.
struct dib {
  HDC dc;
  HBITMAP mapa;
  HGDIOBJ antigo;
  void *bits;
  BITMAPINFOHEADER cabecalho;
  int largura, altura;
};
dib cria_dib(int largura, int altura, WORD bits_por_pixel, bool de_cima);
void solta_dib(dib &d);
imagem imagem_de(const dib &d);  // the pixels of a 32-bit DIB made from the top
// The part of the screen that the windows cover (their union, frames included; the whole
// screen for none), as a 24-bit BMP file.
void salva_tela(const char *arquivo_bmp, const std::vector<HWND> &janelas);
bool e_branco(uint32_t cor);
bool e_escuro(uint32_t cor);  // clearly darker than the light grey of the dialog

// --- Unix commands, from inside Wine ----------------------------------------------------
// A Unix program started from Wine gives no handle worth waiting on, so it touches a marker
// file when done. Paths are Unix paths of the Z: drive.
std::string caminho_unix(const std::string &windows);
std::string pasta_unix(void);  // the working directory, as Unix names it
// Runs it with /bin/sh and waits for it, for at most segundos.
void executa_unix(const std::string &comando, int segundos = 10);
bool existe_unix(const char *nome);  // Wine reports no attributes for a link to a device

// --- real input through the X server (xdotool) -------------------------------------------
void xdotool(const std::string &argumentos);  // runs xdotool and waits until it has finished
void clica_real(HWND janela, int x, int y);   // a real mouse click at client (x, y)
void tecla_real(const char *tecla);           // a real key press, e.g. "Escape", "Tab"

#endif
