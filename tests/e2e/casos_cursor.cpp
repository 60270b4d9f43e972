// End-to-end cases of the wait cursor: the hourglass while a send converts, and the earlier
// cursor back when the send ends and before any box shows. Two views of it: GetCursorInfo,
// which under Wine gives the cursor of the foreground thread, here the dialog's, as a handle
// of the program's own process (so it is compared only with itself over time); and the shape
// the X server shows (cursor_x11.py), compared with the driver's own IDC_WAIT.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <string>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"

// A free spot of the dialog's client area, at its top between the two group boxes. No
// message box covers it (Wine centres them on the screen): a box under the pointer would set
// its own cursor and hide whether the dialog's came back.
static const int PONTO_X = 235, PONTO_Y = 8;

static HCURSOR cursor_atual(void) {
  CURSORINFO ci;
  ci.cbSize = sizeof ci;
  if (!GetCursorInfo(&ci)) FALHA("GetCursorInfo falhou (erro %lu)", (unsigned long)GetLastError());
  return ci.hCursor;
}

// The X server's cursor: "24x24 11,11 -", for example.
static std::string forma_x11(void) {
  std::string leitor = caminho_unix(pasta_programas() + "\\cursor_x11.py");
  DeleteFileA("cursor_x11.txt");
  executa_unix("/usr/bin/python3 '" + leitor + "' > '" + pasta_unix() + "/cursor_x11.txt'");
  std::string forma;
  if (!le_arquivo("cursor_x11.txt", &forma)) FALHA("cursor_x11.py não deu a forma do cursor");
  while (!forma.empty() && (forma.back() == '\n' || forma.back() == '\r')) forma.pop_back();
  if (forma.empty()) FALHA("cursor_x11.py não deu a forma do cursor");
  return forma;
}

static void bombeia(int ms) {
  for (int t = 0; t < ms; t += 10) {
    MSG m;
    while (PeekMessageA(&m, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    Sleep(10);
  }
}

// Wine hands a new cursor to the X server a little after SetCursor: a shape is taken once
// two reads in a row agree, and, when given, differ from diferente_de (the shape before).
static std::string forma_estavel(const std::string &diferente_de = "") {
  std::string anterior, forma;
  for (int t = 0; t < 60; t++) {
    forma = forma_x11();
    if (forma == anterior && forma != diferente_de) return forma;
    anterior = forma;
    bombeia(50);
  }
  FALHA("o cursor do X não se firmou (último: %s; antes: %s)", forma.c_str(), diferente_de.c_str());
}

// Waits, for up to 3 s, until the X server shows esperada, and returns what it shows then.
static std::string espera_forma(const std::string &esperada) {
  std::string forma;
  for (int t = 0; t < 60; t++) {
    forma = forma_x11();
    if (forma == esperada) break;
    espera(50);
  }
  return forma;
}

// The shape the X server shows for the driver's own IDC_WAIT, set over a window of its own
// as the program sets it: with the pointer there, SetCursor from the window's thread.
static std::string forma_da_espera(void) {
  HWND janela = CreateWindowExA(WS_EX_TOPMOST, "STATIC", "", WS_POPUP | WS_VISIBLE, 850, 600, 120, 120, NULL,
                                NULL, GetModuleHandleA(NULL), NULL);
  if (!janela) FALHA("não consegui criar a janela de referência");
  bombeia(200);
  // By way of a corner: xdotool's --sync waits for a motion.
  xdotool("mousemove 0 0 mousemove --sync 910 660");
  bombeia(300);
  std::string antes = forma_estavel();
  SetCursor(LoadCursorA(NULL, IDC_WAIT));
  std::string forma = forma_estavel(antes);
  DestroyWindow(janela);
  bombeia(100);
  return forma;
}

// Puts the pointer on the dialog and waits until the dialog has set its cursor: until then
// its thread has none. Returns that cursor. By way of a corner: xdotool's --sync waits for
// a motion, and the pointer may already be there from an earlier case.
static HCURSOR ponteiro_no_dialogo(programa &p) {
  POINT ponto = {PONTO_X, PONTO_Y};
  ClientToScreen(p.dialogo, &ponto);
  char args[64];
  snprintf(args, sizeof args, "mousemove 0 0 mousemove --sync %ld %ld", (long)ponto.x, (long)ponto.y);
  xdotool(args);
  for (int t = 0; t < 100; t++) {
    sincroniza(p);
    HCURSOR c = cursor_atual();
    if (c) return c;
    espera(30);
  }
  FALHA("o diálogo não pôs cursor algum sob o ponteiro");
}

// A PROM hex file whose conversion lasts until the case ends it: 1900 MB that read as zeros
// (a sparse file, nothing on the disk), sent into lista.bin linked to /dev/null. Cutting the
// file to nothing makes the next read the end.
CASO(cursor_espera_durante_conversao) {
  std::string espera_driver = forma_da_espera();
  anota("IDC_WAIT no X: %s", espera_driver.c_str());
  // A sparse file, so that the conversion lasts while the cursor is read. lista.bin is a
  // file of its own (a link to /dev/null would be refused as a device): grande.hex is cut
  // short as soon as the hourglass is seen, and lista.bin goes at the end.
  executa_unix("truncate -s 1900M '" + pasta_unix() + "/grande.hex'");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "grande.hex");
  HCURSOR usual = ponteiro_no_dialogo(p);
  std::string forma_usual = forma_estavel();
  anota("cursor do diálogo no X: %s", forma_usual.c_str());
  VERIFICA(forma_usual != espera_driver);

  pressiona(p.dialogo, ID_ENVIAR);
  HCURSOR durante = usual;
  for (int t = 0; t < 1000 && durante == usual; t++) {
    espera(10);
    durante = cursor_atual();
  }
  if (durante == usual) FALHA("o cursor não mudou durante a conversão");
  VERIFICA(durante != NULL);
  VERIFICA_IGUAL(espera_forma(espera_driver), espera_driver);
  // Still converting: the shape was read during the conversion.
  VERIFICA(cursor_atual() == durante);
  VERIFICA_IGUAL((long long)inicios(), 0LL);

  executa_unix("truncate -s 0 '" + pasta_unix() + "/grande.hex'");
  espera_fim(espera_inicio(1));
  VERIFICA(!existe("carregador_sem_lista.txt"));
  sincroniza(p);
  VERIFICA(cursor_atual() == usual);
  VERIFICA_IGUAL(espera_forma(forma_usual), forma_usual);
  VERIFICA(!aparece_caixa(p, 200));
  encerra(p);
  VERIFICA(DeleteFileA("lista.bin"));
}

struct falha_depois_da_conversao {
  const char *nome;
  bool erro_de_leitura;  // a.hex linked to /proc/self/mem, which fails at its first read; otherwise no loader
  const char *inicio_da_caixa;
};

// A read that fails once the conversion has begun and a loader that is missing: each box
// shows with the dialog's own cursor back, and it stays once the box is gone.
CASO(cursor_volta_antes_da_caixa) {
  escreve_arquivo("a.hex", "3A5B");
  programa p = inicia();
  seleciona(p, "a.hex");
  HCURSOR usual = ponteiro_no_dialogo(p);
  std::string forma_usual = forma_estavel();
  const falha_depois_da_conversao falhas[] = {
      {"erro de leitura", true, "Erro de leitura no arquivo de PROM \"a.hex\": "},
      {"sem carregador", false, "Não foi possível iniciar o carregador lanvero.exe: "},
  };
  for (const falha_depois_da_conversao &f : falhas) {
    anota("%s", f.nome);
    if (f.erro_de_leitura) executa_unix("ln -sf /proc/self/mem '" + pasta_unix() + "/a.hex'");
    pressiona(p.dialogo, ID_ENVIAR);
    caixa c = espera_caixa(p);
    VERIFICA_IGUAL(c.texto.substr(0, strlen(f.inicio_da_caixa)), f.inicio_da_caixa);
    VERIFICA(cursor_atual() == usual);
    VERIFICA_IGUAL(espera_forma(forma_usual), forma_usual);
    fecha_caixa(c);
    sincroniza(p);
    VERIFICA(cursor_atual() == usual);
    if (f.erro_de_leitura) {
      executa_unix("rm '" + pasta_unix() + "/a.hex'");
      escreve_arquivo("a.hex", "3A5B");
    }
  }
  encerra(p);
}
