// Program entry: takes the catalogue's memory, fills the catalogue and runs the dialog.
#include <windows.h>

#include "shell/catalogo.h"
#include "shell/dialogo_win32.h"
#include "shell/memoria.h"

int WINAPI WinMain(HINSTANCE instancia, HINSTANCE PREV_instancia, LPSTR argumentos, int modo_janela) {
  // The program takes no arguments and shows as its template says.
  (void)PREV_instancia;
  (void)argumentos;
  (void)modo_janela;

  superponteiro = (char *)toma_memoria(TAMANHO_BLOCO);
  if (!superponteiro) {
    MessageBoxA(NULL, "Erro de alocação de memória", "Erro", MB_OK);
    return 0;
  }
  preenche_catalogo();
  DialogBoxParamA(instancia, "CaixaDialogo", NULL, procedimento_dialogo, 0);
  return 0;
}
