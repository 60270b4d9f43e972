// The send handler: converts the selected PROM hex file into "lista.bin" and starts the
// loader "lanvero.exe", which carries that file to the board.
#include "download/envio_win32.h"

#include <stdio.h>
#include <string.h>

#include "download/conversao.h"
#include "shell/catalogo.h"
#include "shell/controles.h"

// The launch record, all zero but its size, and the process record the launch fills. The
// loader's process handle is kept until the loader is seen to have ended, so that a send
// never rewrites "lista.bin" under a loader that may still be reading it.
static STARTUPINFOA st;
static PROCESS_INFORMATION pi;

static const char *const LISTA = "lista.bin";

static void mostra_erro(HWND janela_dialogo, const char *texto) {
  MessageBoxA(janela_dialogo, texto, "Erro", MB_OK);
}

// True while the loader of an earlier send still runs; once it has ended, its handle goes.
static bool carregador_ocupado(void) {
  if (!pi.hProcess) return false;
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) return true;
  CloseHandle(pi.hProcess);
  pi.hProcess = NULL;
  return false;
}

// A configuration that was not written whole must never reach the board: a failed read or
// write leaves "lista.bin" removed rather than truncated, and the loader is not started.
static void descarta_lista(HWND janela_dialogo, const char *falha) {
  char texto[400];
  if (remove(LISTA) == 0)
    snprintf(texto, sizeof texto,
             "%s O arquivo lista.bin incompleto foi apagado e nada foi enviado para a placa.", falha);
  else
    snprintf(texto, sizeof texto,
             "%s Não foi possível apagar o arquivo lista.bin incompleto; "
             "nada foi enviado para a placa.",
             falha);
  mostra_erro(janela_dialogo, texto);
}

// Writes "lista.bin" from the PROM hex file named by pathcompleto and closes both files.
// False, after telling the user, when the file does not hold the whole conversion.
static bool grava_lista(HWND janela_dialogo) {
  char texto[400];
  FILE *arq1, *arq2;

  arq1 = fopen(pathcompleto, "rb");
  if (!arq1) {
    snprintf(texto, sizeof texto, "Não foi possível abrir o arquivo %s.", pathcompleto);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  arq2 = fopen(LISTA, "wb");
  if (!arq2) {
    fclose(arq1);
    mostra_erro(janela_dialogo,
                "Não foi possível criar o arquivo lista.bin (protegido contra escrita ou em uso "
                "por outro programa?). Nada foi enviado para a placa.");
    return false;
  }
  // Larger buffers than msvcrt's 4 KB: far fewer calls into the system on a long file.
  setvbuf(arq1, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);
  setvbuf(arq2, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);

  converte_arquivo(arq1, arq2);

  bool erroleitura = ferror(arq1) != 0;
  fclose(arq1);
  // msvcrt's fclose returns 0 even when its last flush failed on a full disk, so the
  // flush and the error indicator are checked before it.
  bool erroescrita = fflush(arq2) != 0;
  if (ferror(arq2)) erroescrita = true;
  if (fclose(arq2) != 0) erroescrita = true;

  if (erroleitura) {
    snprintf(texto, sizeof texto, "Erro de leitura no arquivo %s.", pathcompleto);
    descarta_lista(janela_dialogo, texto);
    return false;
  }
  if (erroescrita) {
    descarta_lista(janela_dialogo, "Erro ao gravar o arquivo lista.bin (disco cheio?).");
    return false;
  }
  return true;
}

void envia_arquivo(HWND janela_dialogo) {
  int indice = (int)SendDlgItemMessageA(janela_dialogo, ID_LISTA, LB_GETCURSEL, 0, 0);
  // The list holds no more rows than the catalogue has names; anything else counts as none.
  if (indice < 0 || indice >= numarquivos) {
    mostra_erro(janela_dialogo, "É necessário selecionar arquivo !");
    return;
  }
  if (carregador_ocupado()) {
    mostra_erro(janela_dialogo,
                "O programa lanvero.exe ainda está enviando o arquivo anterior para a placa. "
                "Aguarde que ele termine e envie de novo.");
    return;
  }

  strcpy(pathcompleto, promarquivo[indice]);
  if (!grava_lista(janela_dialogo)) return;

  st.cb = sizeof st;
  st.lpReserved = NULL;
  st.lpDesktop = NULL;
  st.lpReserved2 = NULL;
  st.cbReserved2 = 0;
  st.dwFlags = 0;
  // A name without a directory is taken from the working directory alone, never from the
  // search path; with no command line the loader gets no arguments.
  if (!CreateProcessA("lanvero.exe", NULL, NULL, NULL, FALSE, 0, NULL, NULL, &st, &pi)) {
    pi.hProcess = NULL;
    pi.hThread = NULL;
    mostra_erro(janela_dialogo, "Não foi possível iniciar o programa lanvero.exe.");
    return;
  }
  CloseHandle(pi.hThread);
  pi.hThread = NULL;
}
