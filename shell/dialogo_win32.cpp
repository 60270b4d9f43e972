// The main dialog: message dispatch, the list fill, the About box and the end.
#include "shell/dialogo_win32.h"

#include <string.h>

#include "download/envio_win32.h"
#include "preview/previa_win32.h"
#include "shell/catalogo.h"
#include "shell/controles.h"
#include "versao.h"

static char recado[500];  // the About text, rebuilt on every showing

// Row i of the list must be catalogue entry i; if the list box ever refuses a name, the
// fill stops there, so that no later row stands for another entry than its index names.
// The list box is looked up once: each SendDlgItemMessageA is a lookup of the control and
// then a send, on Windows too, and under Wine every lookup is a round trip to its server.
static void preenche_lista(HWND janela_dialogo) {
  HWND lista = GetDlgItem(janela_dialogo, ID_LISTA);
  for (int i = 0; i < numarquivos; i++)
    if (SendMessageA(lista, LB_ADDSTRING, 0, (LPARAM)promarquivo[i]) < 0) break;
}

// Enter with the focus in the list gives the command of the dialog's default push button.
// All three buttons carry BS_DEFPUSHBUTTON and the dialog manager keeps the last one created,
// "Encerrar", as the default, so that Enter would end the program under the user's hand.
// IDOK, a command the dialog ignores, is made the default instead: Enter does nothing, as
// Escape does, and a focused button still answers Enter itself.
static void desarma_enter(HWND janela_dialogo) { SendMessageA(janela_dialogo, DM_SETDEFID, IDOK, 0); }

// No owner: the dialog stays usable while the box shows.
static void mostra_sobre(void) {
  strcpy(recado, "Programa para carregamento da configuração do FPGA.\n");
  strcat(recado, "Deve ser usado junto com a placa ISA de testes.\n");
  strcat(recado, "Versão " VERSAO_TEXTO);
  MessageBoxA(NULL, recado, "Sobre...", MB_OK);
}

// Commands are told apart by the control identifier alone; the notification code is
// never looked at, so every list box notification reaches the selection handler.
static void trata_comando(HWND janela_dialogo, WPARAM wparam) {
  switch (LOWORD(wparam)) {
    case ID_LISTA:
      trata_selecao(janela_dialogo);
      break;
    case ID_ENVIAR:
      envia_arquivo(janela_dialogo);
      break;
    case ID_ENCERRAR:
      EndDialog(janela_dialogo, 0);
      break;
    case ID_SOBRE:
      mostra_sobre();
      break;
  }
}

INT_PTR CALLBACK procedimento_dialogo(HWND janela_dialogo, UINT mensagem, WPARAM wparam, LPARAM lparam) {
  (void)lparam;
  switch (mensagem) {
    case WM_PAINT:
      pinta_previa(janela_dialogo);
      break;
    case WM_INITDIALOG:
      prepara_previa(janela_dialogo);
      preenche_lista(janela_dialogo);
      desarma_enter(janela_dialogo);
      break;
    case WM_COMMAND:
      trata_comando(janela_dialogo, wparam);
      break;
  }
  return 0;
}
