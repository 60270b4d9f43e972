// Stands in for the loader lanvero.exe in the demo and the tests: it takes "lista.bin"
// from the working directory, reaches no hardware, and tells what it received.
#include <windows.h>

#include <stdio.h>

#include "tools/placa_simulada/placa.h"

static const char titulo[] = "Placa ISA simulada";
static const char aviso[] = "SIMULAÇÃO: nenhuma placa ISA foi acessada.\n\n";
static const char nomelog[] = "placa_simulada.log";

// Shows texto after the simulation notice, with the board's caption.
static void mostra(const char *texto, UINT icone) {
  char mensagem[512];
  snprintf(mensagem, sizeof mensagem, "%s%s", aviso, texto);
  MessageBoxA(NULL, mensagem, titulo, MB_OK | icone);
}

int WINAPI WinMain(HINSTANCE instancia, HINSTANCE PREV_instancia, LPSTR argumentos, int modo_janela) {
  (void)instancia;
  (void)PREV_instancia;
  (void)argumentos;
  (void)modo_janela;

  unsigned long long tamanho = 0;
  unsigned long crc = 0;
  int erro = le_lista("lista.bin", &tamanho, &crc);
  if (erro) {
    anota_log(nomelog, erro == 1 ? "lista.bin: arquivo ausente ou ilegível, nada recebido"
                                 : "lista.bin: erro de leitura, nada recebido");
    mostra(erro == 1 ? "Não foi possível abrir o arquivo lista.bin na pasta de trabalho.\n"
                       "Nada foi recebido."
                     : "Erro ao ler o arquivo lista.bin na pasta de trabalho.\n"
                       "Nada foi recebido.",
           MB_ICONERROR);
    return 1;
  }

  char linha[TAMANHO_LINHA_DO_LOG];
  monta_linha(linha, tamanho, crc);
  // The log first, so that it is complete while the box is still up.
  int semlog = anota_log(nomelog, linha);
  char texto[256];
  snprintf(texto, sizeof texto, "%s\n\nO conteúdo só foi conferido; nada foi gravado no FPGA.%s", linha,
           semlog ? "\n\nNão foi possível gravar o arquivo placa_simulada.log." : "");
  mostra(texto, semlog ? MB_ICONWARNING : MB_ICONINFORMATION);
  return semlog ? 2 : 0;
}
