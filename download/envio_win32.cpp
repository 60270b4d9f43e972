// The send handler: converts the selected PROM hex file into "lista.bin" and starts the
// loader "lanvero.exe", which carries that file to the board. A send that fails says why,
// from the system's own error code, and whether anything reached the board.
#include "download/envio_win32.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "download/causas.h"
#include "download/causas_win32.h"
#include "download/conversao.h"
#include "shell/catalogo.h"
#include "shell/controles.h"
#include "shell/disco_win32.h"

// The launch record, all zero but its size, and the process record the launch fills. The
// loader's process handle is kept until the loader is seen to have ended, so that a send
// never rewrites "lista.bin" under a loader that may still be reading it.
static STARTUPINFOA st;
static PROCESS_INFORMATION pi;

static const char *const LISTA = "lista.bin";
static const wchar_t *const LISTA_LARGA = L"lista.bin";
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

static bool mesma_identidade(const BY_HANDLE_FILE_INFORMATION *a, const BY_HANDLE_FILE_INFORMATION *b) {
  return a->dwVolumeSerialNumber == b->dwVolumeSerialNumber && a->nFileIndexHigh == b->nFileIndexHigh &&
         a->nFileIndexLow == b->nFileIndexLow;
}

// True when "lista.bin" exists and is the very file that the PROM hex file's handle reads
// (prom, its identity), through a hard or a symbolic link: opening it for writing would
// truncate the PROM hex file. Identities are compared (volume serial number and file index),
// never names. The open asks for attributes alone, which no sharing mode keeps out. A
// lista.bin that cannot be opened or asked about here cannot be the PROM file, which just
// opened and answered; the open for writing then tells what is wrong with it, or creates it.
static bool mesmo_arquivo(const BY_HANDLE_FILE_INFORMATION *prom) {
  BY_HANDLE_FILE_INFORMATION lista;
  HANDLE h2 =
      CreateFileW(LISTA_LARGA, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  NULL, OPEN_EXISTING, 0, NULL);
  if (h2 == INVALID_HANDLE_VALUE) return false;
  bool igual = GetFileInformationByHandle(h2, &lista) && mesma_identidade(&lista, prom);
  CloseHandle(h2);
  return igual;
}

static void conta_mesmo_arquivo(HWND janela_dialogo) {
  char texto[TAMANHO_TEXTO];
  snprintf(texto, sizeof texto,
           "O arquivo lista.bin é um link para o arquivo de PROM \"%s\", e gravá-lo esvaziaria esse "
           "arquivo. Nada foi alterado: o arquivo de PROM está intacto, e nada foi enviado para a placa. "
           "Apague o link lista.bin e clique de novo em \"Enviar Arquivo para Placa\".",
           pathcompleto);
  mostra_erro(janela_dialogo, texto);
}

static void conta_lista_nao_cria(HWND janela_dialogo, const char *causa) {
  char texto[TAMANHO_TEXTO];
  snprintf(texto, sizeof texto,
           "Não foi possível criar o arquivo lista.bin: %s. Nada foi enviado para a placa.", causa);
  mostra_erro(janela_dialogo, texto);
}

// Opens "lista.bin" for the conversion, once, shared with no one: a loader that still reads
// it (one started by an earlier run, by another window of the program, or by a launcher
// that has already ended) keeps it open, and the send then refuses instead of rewriting
// the file under it. What opened is checked before anything is written: a file on a disk,
// not the PROM hex file (prom), neither hidden nor system (Windows' own "wb" refuses those,
// and the program keeps to that). Only then is it emptied and made a stream. NULL, after
// telling the user, when it cannot be written; whatever opened is closed.
static FILE *abre_lista(HWND janela_dialogo, const BY_HANDLE_FILE_INFORMATION *prom) {
  char causa[TAMANHO_CAUSA];
  HANDLE h = CreateFileW(LISTA_LARGA, GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD codigo = GetLastError();
    // The PROM hex file is open here, so a link to it cannot be had without sharing either.
    if (codigo == ERROR_SHARING_VIOLATION) {
      if (mesmo_arquivo(prom))
        conta_mesmo_arquivo(janela_dialogo);
      else
        mostra_erro(janela_dialogo,
                    "Outro programa está com o arquivo lista.bin aberto, talvez o carregador de um envio "
                    "anterior. Nada foi enviado para a placa. Aguarde até que ele termine e clique de novo "
                    "em \"Enviar Arquivo para Placa\".");
      return NULL;
    }
    causa_windows(codigo, alvo_de_largo(LISTA_LARGA, true), causa, sizeof causa);
    conta_lista_nao_cria(janela_dialogo, causa);
    return NULL;
  }
  BY_HANDLE_FILE_INFORMATION lista;
  if (!handle_de_disco(h, &lista)) {
    CloseHandle(h);
    mostra_erro(janela_dialogo,
                "O arquivo lista.bin não é um arquivo do disco: é um dispositivo, um pipe ou uma pasta. "
                "Nada foi alterado e nada foi enviado para a placa.");
    return NULL;
  }
  if (mesma_identidade(&lista, prom)) {
    CloseHandle(h);
    conta_mesmo_arquivo(janela_dialogo);
    return NULL;
  }
  if (lista.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
    CloseHandle(h);
    causa_windows(ERROR_ACCESS_DENIED, ALVO_ARQUIVO, causa, sizeof causa);
    conta_lista_nao_cria(janela_dialogo, causa);
    return NULL;
  }
  if (!SetEndOfFile(h)) {
    DWORD codigo = GetLastError();
    CloseHandle(h);
    causa_windows(codigo, ALVO_ARQUIVO, causa, sizeof causa);
    conta_lista_nao_cria(janela_dialogo, causa);
    return NULL;
  }
  // The descriptor owns the handle from here on, and the stream the descriptor; "wb" on a
  // descriptor truncates nothing.
  errno = 0;
  int fd = _open_osfhandle((intptr_t)h, _O_WRONLY | _O_BINARY);
  if (fd == -1) {
    int erro = errno;
    CloseHandle(h);
    causa_errno(erro, ALVO_ARQUIVO, causa, sizeof causa);
    conta_lista_nao_cria(janela_dialogo, causa);
    return NULL;
  }
  errno = 0;
  FILE *arq2 = _fdopen(fd, "wb");
  if (!arq2) {
    int erro = errno;
    _close(fd);
    causa_errno(erro, ALVO_ARQUIVO, causa, sizeof causa);
    conta_lista_nao_cria(janela_dialogo, causa);
    return NULL;
  }
  return arq2;
}

// A configuration that was not written whole must never reach the board: a failed read or
// write leaves "lista.bin" removed rather than truncated, and the loader is not started.
// falha is the first sentence with its cause; incompleto names the file in the rest.
static void descarta_lista(HWND janela_dialogo, const char *falha, const char *incompleto) {
  char texto[TAMANHO_TEXTO];
  if (remove(LISTA) == 0)
    snprintf(texto, sizeof texto, "%s O %s foi apagado e nada foi enviado para a placa.", falha, incompleto);
  else
    snprintf(texto, sizeof texto,
             "%s Não foi possível apagar o %s; nada foi enviado para a placa. Apague o arquivo lista.bin "
             "antes de usar o carregador.",
             falha, incompleto);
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
             "Não foi possível abrir o arquivo de PROM \"%s\": %s. Nada foi enviado para a placa.",
             pathcompleto, causa);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  // A PROM hex file that is a device or a pipe (a link to /dev/zero, a FIFO) could never
  // end, or end at once: only a file on a disk is read.
  BY_HANDLE_FILE_INFORMATION prom;
  if (!handle_de_disco((HANDLE)_get_osfhandle(_fileno(arq1)), &prom)) {
    fclose(arq1);
    snprintf(texto, sizeof texto,
             "O arquivo de PROM \"%s\" não é um arquivo do disco: é um dispositivo, um pipe ou uma pasta. "
             "Nada foi enviado para a placa.",
             pathcompleto);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  if (mesmo_arquivo(&prom)) {
    fclose(arq1);
    conta_mesmo_arquivo(janela_dialogo);
    return false;
  }
  arq2 = abre_lista(janela_dialogo, &prom);
  if (!arq2) {
    fclose(arq1);
    return false;
  }
  // Larger buffers than msvcrt's 4 KB: far fewer calls into the system on a long file.
  setvbuf(arq1, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);
  setvbuf(arq2, NULL, _IOFBF, TAMANHO_BUFFER_FLUXO);

  // The hourglass while a long file converts; the dialog handles no message meanwhile. The
  // earlier cursor is back before any box below.
  HCURSOR anterior = SetCursor(LoadCursorA(NULL, IDC_WAIT));

  int fim = converte_fluxos(converte_arquivo, arq1, arq2);
  bool erroleitura = fim == CONVERSAO_FALHOU_LEITURA;
  bool erroescrita = fim == CONVERSAO_FALHOU_GRAVACAO;
  if (erroleitura) causa_do_fluxo(NULL, false, causa, sizeof causa);
  if (erroescrita) causa_da_gravacao_win32(L".", causa, sizeof causa);
  fclose(arq1);
  limpa_erros();
  if (fclose(arq2) != 0 && !erroleitura && !erroescrita) {
    erroescrita = true;
    causa_da_gravacao_win32(L".", causa, sizeof causa);
  }

  SetCursor(anterior);

  if (erroleitura) {
    snprintf(texto, sizeof texto, "Erro de leitura no arquivo de PROM \"%s\": %s.", pathcompleto, causa);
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

// Appends the Windows-1252 texto, as the program holds its texts, to the UTF-16 destino of
// tamanho characters, of which usado hold text; returns the new length.
static size_t junta_largo(wchar_t *destino, size_t usado, size_t tamanho, const char *texto) {
  int n = MultiByteToWideChar(1252, 0, texto, -1, destino + usado, (int)(tamanho - usado));
  return n > 0 ? usado + (size_t)n - 1 : usado;
}

// The loader could not start: why, and where a missing one was looked for. The working
// directory is asked for here alone, only to name it; the program never sets it. This box
// alone names a folder, and is shown in UTF-16, so that the folder shows as it is named
// ("Łódź"), never as a look-alike of the ANSI code page ("Lódz"), which is another folder.
static void conta_falha_do_carregador(HWND janela_dialogo, DWORD codigo) {
  static wchar_t pasta[32768], texto[32768 + TAMANHO_TEXTO];
  char causa[TAMANHO_CAUSA], inicio[TAMANHO_TEXTO];
  causa_windows(codigo, alvo_de(CARREGADOR, false), causa, sizeof causa);
  snprintf(inicio, sizeof inicio, "Não foi possível iniciar o carregador lanvero.exe: %s", causa);
  const size_t tamanho = sizeof texto / sizeof texto[0];
  size_t usado = junta_largo(texto, 0, tamanho, inicio);
  if (codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND) {
    DWORD n = GetCurrentDirectoryW(sizeof pasta / sizeof pasta[0], pasta);
    if (n > 0 && n < sizeof pasta / sizeof pasta[0]) {
      usado = junta_largo(texto, usado, tamanho, " na pasta de trabalho ");
      for (DWORD k = 0; k < n && usado + 1 < tamanho; k++) texto[usado++] = pasta[k];
      texto[usado] = 0;
    }
  }
  junta_largo(texto, usado, tamanho, ". O arquivo lista.bin foi gravado, mas nada foi enviado para a placa.");
  MessageBoxW(janela_dialogo, texto, L"Erro", MB_OK);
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
                "O carregador lanvero.exe do envio anterior ainda não terminou. Nada foi enviado para a "
                "placa. Aguarde até que ele termine e clique de novo em \"Enviar Arquivo para Placa\".");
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
