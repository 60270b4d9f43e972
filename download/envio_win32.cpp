// The send handler: converts the selected PROM hex file into "lista.bin" and starts the
// loader "lanvero.exe", which carries that file to the board. A send that fails says why,
// from the system's own error code, and whether anything reached the board.
#include "download/envio_win32.h"

#include <io.h>
#include <stdio.h>
#include <string.h>

#include "download/causas.h"
#include "download/causas_win32.h"
#include "download/conversao.h"
#include "shell/catalogo.h"
#include "shell/controles.h"

// The launch record, all zero but its size, and the process record the launch fills. The
// loader's process handle is kept until the loader is seen to have ended, so that a send
// never rewrites "lista.bin" under a loader that may still be reading it.
static STARTUPINFOA st;
static PROCESS_INFORMATION pi;

static const char *const LISTA = "lista.bin";
static const char *const CARREGADOR = "lanvero.exe";

// Room for the longest box: a PROM file name of 199 characters, a cause, and the working
// directory's name.
enum { TAMANHO_TEXTO = 800 };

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

// True when "lista.bin" exists and is the very file that arq1 reads, through a hard or a
// symbolic link: opening it for writing would truncate the PROM hex file. Identities are
// compared (volume serial number and file index), never names. A lista.bin that cannot be
// opened or asked about here cannot be the PROM file, which just opened and answered; the
// open for writing then tells what is wrong with it, or creates it.
static bool mesmo_arquivo(FILE *arq1) {
  BY_HANDLE_FILE_INFORMATION prom, lista;
  HANDLE h1 = (HANDLE)_get_osfhandle(_fileno(arq1));
  if (h1 == INVALID_HANDLE_VALUE || !GetFileInformationByHandle(h1, &prom)) return false;
  HANDLE h2 = CreateFileA(LISTA, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                          NULL, OPEN_EXISTING, 0, NULL);
  if (h2 == INVALID_HANDLE_VALUE) return false;
  bool igual = GetFileInformationByHandle(h2, &lista) &&
               lista.dwVolumeSerialNumber == prom.dwVolumeSerialNumber &&
               lista.nFileIndexHigh == prom.nFileIndexHigh && lista.nFileIndexLow == prom.nFileIndexLow;
  CloseHandle(h2);
  return igual;
}

// A configuration that was not written whole must never reach the board: a failed read or
// write leaves "lista.bin" removed rather than truncated, and the loader is not started.
// falha is the first sentence with its cause; incompleto names the file in the rest.
static void descarta_lista(HWND janela_dialogo, const char *falha, const char *incompleto) {
  char texto[TAMANHO_TEXTO];
  if (remove(LISTA) == 0)
    snprintf(texto, sizeof texto, "%s O %s foi apagado e nada foi enviado para a placa.", falha, incompleto);
  else
    snprintf(texto, sizeof texto, "%s Não foi possível apagar o %s; nada foi enviado para a placa.", falha,
             incompleto);
  mostra_erro(janela_dialogo, texto);
}

// Writes "lista.bin" from the PROM hex file named by pathcompleto and closes both files.
// False, after telling the user, when the file does not hold the whole conversion.
static bool grava_lista(HWND janela_dialogo) {
  char texto[TAMANHO_TEXTO], causa[TAMANHO_CAUSA];
  FILE *arq1, *arq2;

  limpa_erros();
  arq1 = fopen(pathcompleto, "rb");
  if (!arq1) {
    causa_do_fluxo(pathcompleto, false, causa, sizeof causa);
    snprintf(texto, sizeof texto,
             "Não foi possível abrir o arquivo de PROM %s: %s. Nada foi enviado para a placa.", pathcompleto,
             causa);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  if (mesmo_arquivo(arq1)) {
    fclose(arq1);
    snprintf(texto, sizeof texto,
             "O arquivo lista.bin é um link para o arquivo de PROM %s, e gravá-lo esvaziaria esse arquivo. "
             "Nada foi alterado e nada foi enviado para a placa.",
             pathcompleto);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  limpa_erros();
  arq2 = fopen(LISTA, "wb");
  if (!arq2) {
    causa_do_fluxo(LISTA, true, causa, sizeof causa);
    fclose(arq1);
    snprintf(texto, sizeof texto,
             "Não foi possível criar o arquivo lista.bin: %s. Nada foi enviado para a placa.", causa);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  // Larger buffers than msvcrt's 4 KB: far fewer calls into the system on a long file.
  setvbuf(arq1, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);
  setvbuf(arq2, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);

  // The hourglass while a long file converts; the dialog handles no message meanwhile. The
  // earlier cursor is back before any box below.
  HCURSOR anterior = SetCursor(LoadCursorA(NULL, IDC_WAIT));

  limpa_erros();
  converte_arquivo(arq1, arq2);
  // The conversion stops at its first failed read or write: the codes are that failure's.
  bool erroleitura = ferror(arq1) != 0;
  bool erroescrita = !erroleitura && ferror(arq2) != 0;
  if (erroleitura) causa_do_fluxo(NULL, false, causa, sizeof causa);
  if (erroescrita) causa_da_gravacao_win32(L".", causa, sizeof causa);
  fclose(arq1);
  // msvcrt's fclose returns 0 even when its last flush failed on a full disk, so the
  // flush and the error indicator are checked before it.
  if (!erroleitura && !erroescrita) {
    limpa_erros();
    if (fflush(arq2) != 0 || ferror(arq2)) {
      erroescrita = true;
      causa_da_gravacao_win32(L".", causa, sizeof causa);
    }
  }
  limpa_erros();
  if (fclose(arq2) != 0 && !erroleitura && !erroescrita) {
    erroescrita = true;
    causa_da_gravacao_win32(L".", causa, sizeof causa);
  }

  SetCursor(anterior);

  if (erroleitura) {
    snprintf(texto, sizeof texto, "Erro de leitura no arquivo de PROM %s: %s.", pathcompleto, causa);
    descarta_lista(janela_dialogo, texto, "arquivo lista.bin incompleto");
    return false;
  }
  if (erroescrita) {
    snprintf(texto, sizeof texto, "Erro ao gravar o arquivo lista.bin: %s.", causa);
    descarta_lista(janela_dialogo, texto, "arquivo incompleto");
    return false;
  }
  return true;
}

// The loader could not start: why, and where a missing one was looked for. The working
// directory is asked for here alone, only to name it; the program never sets it.
static void conta_falha_do_carregador(HWND janela_dialogo, DWORD codigo) {
  char texto[TAMANHO_TEXTO], causa[TAMANHO_CAUSA], onde[MAX_PATH + 40] = "";
  causa_windows(codigo, alvo_de(CARREGADOR, false), causa, sizeof causa);
  if (codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND) {
    char pasta[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(sizeof pasta, pasta);
    if (n > 0 && n < sizeof pasta) snprintf(onde, sizeof onde, " na pasta de trabalho %s", pasta);
  }
  snprintf(texto, sizeof texto,
           "Não foi possível iniciar o carregador lanvero.exe: %s%s. O arquivo lista.bin foi gravado, mas "
           "nada foi enviado para a placa.",
           causa, onde);
  mostra_erro(janela_dialogo, texto);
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
                "O carregador lanvero.exe do envio anterior ainda não terminou. Aguarde até que ele "
                "termine e clique de novo em \"Enviar Arquivo para Placa\".");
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
  if (!CreateProcessA(CARREGADOR, NULL, NULL, NULL, FALSE, 0, NULL, NULL, &st, &pi)) {
    DWORD codigo = GetLastError();
    pi.hProcess = NULL;
    pi.hThread = NULL;
    conta_falha_do_carregador(janela_dialogo, codigo);
    return;
  }
  CloseHandle(pi.hThread);
  pi.hThread = NULL;
}
