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
#include <wchar.h>

#include "download/causas.h"
#include "download/causas_win32.h"
#include "download/conversao.h"
#include "shell/caminho_final_win32.h"
#include "shell/catalogo.h"
#include "shell/controles.h"
#include "shell/disco_win32.h"
#include "shell/gemeos_win32.h"
#include "shell/nomes.h"

// The launch record, all zero but its size, and the process record the launch fills. The
// loader's process handle is kept until the loader is seen to have ended, so that a send
// never rewrites "lista.bin" under a loader that may still be reading it.
static STARTUPINFOA st;
static PROCESS_INFORMATION pi;

static const wchar_t *const LISTA_LARGA = L"lista.bin";
static const char *const CARREGADOR = "lanvero.exe";
static const wchar_t *const CARREGADOR_LARGO = L"lanvero.exe";

// Room for the longest box: a PROM file name of 199 characters, twice, and a cause. A box
// that names a path holds it in UTF-16, with room for the longest path.
enum { TAMANHO_TEXTO = 1000, TAMANHO_TEXTO_LARGO = TAMANHO_CAMINHO_FINAL + TAMANHO_TEXTO };

// The step of a box whose cause decides what to do: the guide lists it for each cause.
static const char *const VEJA_O_GUIA = "Veja esta mensagem no guia LEIAME.txt.";

// Said after a refusal when the send had made an empty lista.bin that it could not remove.
static const char *const SOBROU_VAZIO =
    "Não foi possível apagar o arquivo lista.bin vazio que o envio criou; apague-o antes de usar o "
    "carregador.";

static void mostra_erro(HWND janela_dialogo, const char *texto) {
  MessageBoxA(janela_dialogo, texto, "Erro", MB_OK);
}

// The box of a refusal made once lista.bin was open: with SOBROU_VAZIO after it when the
// empty file that this send made is still there (sobrou).
static void mostra_recusa(HWND janela_dialogo, const char *texto, bool sobrou) {
  if (!sobrou) {
    mostra_erro(janela_dialogo, texto);
    return;
  }
  char completo[2 * TAMANHO_TEXTO];
  snprintf(completo, sizeof completo, "%s %s", texto, SOBROU_VAZIO);
  mostra_erro(janela_dialogo, completo);
}

// Appends n bytes of the Windows-1252 texto, as the program holds its texts, to the UTF-16
// destino of tamanho characters, of which usado hold text; returns the new length. The
// result is always NUL-terminated.
static size_t junta_largo(wchar_t *destino, size_t usado, size_t tamanho, const char *texto, size_t n) {
  if (usado + 1 >= tamanho) return usado;
  int k = n ? MultiByteToWideChar(1252, 0, texto, (int)n, destino + usado, (int)(tamanho - usado - 1)) : 0;
  if (k > 0) usado += (size_t)k;
  destino[usado] = 0;
  return usado;
}

// A box whose Windows-1252 texto names a file by a UTF-16 name (a path, a name from the
// folder), each "%s" standing for it: shown in UTF-16, so that a name with letters that the
// ANSI code page lacks shows as it is, never as a look-alike, which would be another file.
// With SOBROU_VAZIO after it when sobrou, as mostra_recusa.
static void mostra_erro_com_nome(HWND janela_dialogo, const char *texto, const wchar_t *nome, bool sobrou) {
  static wchar_t largo[TAMANHO_TEXTO_LARGO];
  const size_t tamanho = sizeof largo / sizeof largo[0];
  size_t usado = 0;
  const char *parte = texto;
  for (const char *marca; (marca = strstr(parte, "%s")) != NULL; parte = marca + 2) {
    usado = junta_largo(largo, usado, tamanho, parte, (size_t)(marca - parte));
    for (const wchar_t *c = nome; *c && usado + 1 < tamanho; c++) largo[usado++] = *c;
    largo[usado] = 0;
  }
  usado = junta_largo(largo, usado, tamanho, parte, strlen(parte));
  if (sobrou) {
    usado = junta_largo(largo, usado, tamanho, " ", 1);
    junta_largo(largo, usado, tamanho, SOBROU_VAZIO, strlen(SOBROU_VAZIO));
  }
  MessageBoxW(janela_dialogo, largo, L"Erro", MB_OK);
}

// True while the loader of an earlier send still runs; once it has ended, its handle goes.
static bool carregador_ocupado(void) {
  if (!pi.hProcess) return false;
  if (WaitForSingleObject(pi.hProcess, 0) == WAIT_TIMEOUT) return true;
  CloseHandle(pi.hProcess);
  pi.hProcess = NULL;
  return false;
}

// True when the folder's lanvero.exe runs as a program, whoever started it (another window,
// a run before "Encerrar", another program): Windows, and this Wine, refuse to open a running
// program's file for writing with a sharing violation, whatever sharing is asked for. The
// open makes nothing, writes nothing and is closed at once. Any other answer (no such file,
// an access denied on a loader kept read-only, something that is not a disk file) tells
// nothing of it, and the send goes on.
static bool carregador_da_pasta_rodando(void) {
  HANDLE h =
      CreateFileW(CARREGADOR_LARGO, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  NULL, OPEN_EXISTING, 0, NULL);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

// --- what lista.bin is ----------------------------------------------------------------------
// lista.bin is the program's own file: a name of the working directory whose bytes no other
// name shares. A link is told by the final path of what opened, compared with the final path
// that the folder's own lista.bin has: the working directory's final path (the folder opened
// as one and asked the same way, so that a folder reached through a link, a subst drive or
// a mapped drive gives the same path as its files) and "\lista.bin". The case of the letters
// A to Z does not count: an existing LISTA.BIN is the file that the name opens. Windows XP
// has no such call and no links to files: there only the count of hard links tells.

static bool mesmo_caminho(const wchar_t *a, const wchar_t *b) {
  return iguais_sem_caixa((const uint16_t *)a, wcslen(a), (const uint16_t *)b, wcslen(b));
}

// The final path of the folder's own lista.bin, into caminho (TAMANHO_CAMINHO_FINAL
// characters), as caminho_final answers.
static int caminho_da_lista(wchar_t *caminho, unsigned long *codigo) {
  *codigo = 0;
  if (!funcao_caminho_final()) return CAMINHO_FINAL_SEM_FUNCAO;
  HANDLE pasta =
      CreateFileW(L".", FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, NULL);
  if (pasta == INVALID_HANDLE_VALUE) {
    *codigo = GetLastError();
    return CAMINHO_FINAL_FALHOU;
  }
  int r = caminho_final(pasta, caminho, TAMANHO_CAMINHO_FINAL, codigo);
  CloseHandle(pasta);
  if (r != CAMINHO_FINAL_OBTIDO) return r;
  size_t n = wcslen(caminho);
  const wchar_t *resto = n > 0 && caminho[n - 1] == L'\\' ? L"lista.bin" : L"\\lista.bin";
  if (n + wcslen(resto) >= TAMANHO_CAMINHO_FINAL) {
    *codigo = ERROR_FILENAME_EXCED_RANGE;
    return CAMINHO_FINAL_FALHOU;
  }
  wcscat(caminho, resto);
  return CAMINHO_FINAL_OBTIDO;
}

static void conta_incerta(HWND janela_dialogo, unsigned long codigo, bool sobrou) {
  char texto[TAMANHO_TEXTO], causa[TAMANHO_CAUSA];
  causa_windows(codigo, ALVO_ARQUIVO, causa, sizeof causa);
  snprintf(texto, sizeof texto,
           "Não foi possível conferir o arquivo lista.bin: %s. Nada foi alterado e nada foi enviado para a "
           "placa. Copie a pasta de trabalho inteira para um disco local e inicie o programa de lá.",
           causa);
  mostra_recusa(janela_dialogo, texto, sobrou);
}

// lista.bin and the PROM hex file are one file: which of the two names is the link tells
// what the user may delete.
enum { MESMO_LISTA_E_LINK, MESMO_PROM_E_LINK, MESMO_NOMES_FISICOS, MESMO_INCERTO };

static int qual_mesmo_arquivo(HANDLE prom, HANDLE lista, unsigned long *codigo) {
  static wchar_t propria[TAMANHO_CAMINHO_FINAL], caminho[TAMANHO_CAMINHO_FINAL];
  int r = caminho_da_lista(propria, codigo);
  // XP: no links to files, so two names of one file are hard links.
  if (r == CAMINHO_FINAL_SEM_FUNCAO) return MESMO_NOMES_FISICOS;
  if (r != CAMINHO_FINAL_OBTIDO) return MESMO_INCERTO;
  if (caminho_final(prom, caminho, TAMANHO_CAMINHO_FINAL, codigo) != CAMINHO_FINAL_OBTIDO)
    return MESMO_INCERTO;
  if (mesmo_caminho(caminho, propria)) return MESMO_PROM_E_LINK;
  if (caminho_final(lista, caminho, TAMANHO_CAMINHO_FINAL, codigo) != CAMINHO_FINAL_OBTIDO)
    return MESMO_INCERTO;
  return mesmo_caminho(caminho, propria) ? MESMO_NOMES_FISICOS : MESMO_LISTA_E_LINK;
}

static void conta_mesmo_arquivo(HWND janela_dialogo, int qual, unsigned long codigo, bool sobrou) {
  char texto[TAMANHO_TEXTO];
  switch (qual) {
    case MESMO_LISTA_E_LINK:
      snprintf(texto, sizeof texto,
               "O arquivo lista.bin é um link para o arquivo de PROM \"%s\", e gravá-lo esvaziaria esse "
               "arquivo. Nada foi alterado: o arquivo de PROM está intacto, e nada foi enviado para a placa. "
               "Apague o link lista.bin e clique de novo em \"Enviar Arquivo para Placa\".",
               pathcompleto);
      break;
    case MESMO_PROM_E_LINK:
      // Here lista.bin holds the row's bytes: deleting it would lose them.
      snprintf(
          texto, sizeof texto,
          "O arquivo de PROM \"%s\" é um link para o arquivo lista.bin, que guarda os dados dele, e gravar "
          "o arquivo lista.bin esvaziaria esse arquivo de PROM. Nada foi alterado e nada foi enviado para a "
          "placa. Não apague o arquivo lista.bin: apague o link \"%s\", copie o arquivo lista.bin com esse "
          "nome e clique de novo em \"Enviar Arquivo para Placa\".",
          pathcompleto, pathcompleto);
      break;
    case MESMO_NOMES_FISICOS:
      snprintf(
          texto, sizeof texto,
          "O arquivo lista.bin é outro nome (link físico) do arquivo de PROM \"%s\", e gravá-lo "
          "esvaziaria esse arquivo. Nada foi alterado: o arquivo de PROM está intacto, e nada foi enviado "
          "para a placa. Apague o arquivo lista.bin (o arquivo de PROM continua com os seus dados) e "
          "clique de novo em \"Enviar Arquivo para Placa\".",
          pathcompleto);
      break;
    default:
      conta_incerta(janela_dialogo, codigo, sobrou);
      return;
  }
  mostra_recusa(janela_dialogo, texto, sobrou);
}

// True, after telling the user, when "lista.bin" exists and is the very file that the PROM
// hex file's handle prom reads (infoprom, its identity), through a hard or a symbolic link:
// opening it for writing would truncate the PROM hex file. The open asks for attributes
// alone, which no sharing mode keeps out. A lista.bin that cannot be opened or asked about
// here cannot be the PROM file, which just opened and answered; the open for writing then
// tells what is wrong with it, or creates it.
static bool lista_e_a_prom(HWND janela_dialogo, HANDLE prom, const BY_HANDLE_FILE_INFORMATION *infoprom) {
  BY_HANDLE_FILE_INFORMATION lista;
  HANDLE h2 =
      CreateFileW(LISTA_LARGA, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  NULL, OPEN_EXISTING, 0, NULL);
  if (h2 == INVALID_HANDLE_VALUE) return false;
  bool igual = GetFileInformationByHandle(h2, &lista) && mesma_identidade(&lista, infoprom);
  unsigned long codigo = 0;
  int qual = igual ? qual_mesmo_arquivo(prom, h2, &codigo) : MESMO_INCERTO;
  CloseHandle(h2);
  if (igual) conta_mesmo_arquivo(janela_dialogo, qual, codigo, false);
  return igual;
}

// What the lista.bin that opened (h, info) is, once it is known not to be the PROM hex file.
enum { LISTA_PROPRIA, LISTA_LINK_PARA_OUTRO, LISTA_COM_OUTROS_NOMES, LISTA_INCERTA };

// final gets the final path of what opened (TAMANHO_CAMINHO_FINAL characters), empty where
// it is not known; *codigo the system's code for LISTA_INCERTA.
static int que_lista(HANDLE h, const BY_HANDLE_FILE_INFORMATION *info, wchar_t *final,
                     unsigned long *codigo) {
  static wchar_t propria[TAMANHO_CAMINHO_FINAL];
  int r = caminho_final(h, final, TAMANHO_CAMINHO_FINAL, codigo);
  if (r != CAMINHO_FINAL_OBTIDO) final[0] = 0;
  if (r == CAMINHO_FINAL_FALHOU) return LISTA_INCERTA;
  if (r == CAMINHO_FINAL_OBTIDO) {
    if (caminho_da_lista(propria, codigo) != CAMINHO_FINAL_OBTIDO) return LISTA_INCERTA;
    if (!mesmo_caminho(final, propria)) return LISTA_LINK_PARA_OUTRO;
  }
  return info->nNumberOfLinks > 1 ? LISTA_COM_OUTROS_NOMES : LISTA_PROPRIA;
}

static void conta_lista_nao_cria(HWND janela_dialogo, const char *causa, bool sobrou = false) {
  char texto[TAMANHO_TEXTO];
  snprintf(texto, sizeof texto,
           "Não foi possível criar o arquivo lista.bin: %s. Nada foi enviado para a placa. %s", causa,
           VEJA_O_GUIA);
  mostra_recusa(janela_dialogo, texto, sobrou);
}

// A configuration that was not written whole must never reach the board: a failed read or
// write leaves "lista.bin" removed rather than truncated, and the loader is not started;
// neither does a failed send leave an empty lista.bin that it made. falha is the first
// sentence with its cause; incompleto names the file in the rest; passo is what to do once
// the file is gone; apagar is the name by which the file that was checked is removed.
static void descarta_lista(HWND janela_dialogo, const char *falha, const char *incompleto, const char *passo,
                           const wchar_t *apagar) {
  char texto[TAMANHO_TEXTO];
  if (DeleteFileW(apagar))
    snprintf(texto, sizeof texto, "%s O %s foi apagado e nada foi enviado para a placa. %s", falha,
             incompleto, passo);
  else
    snprintf(texto, sizeof texto,
             "%s Não foi possível apagar o %s; nada foi enviado para a placa. Apague o arquivo lista.bin "
             "antes de usar o carregador.",
             falha, incompleto);
  mostra_erro(janela_dialogo, texto);
}

// lista.bin could not be made ready for the conversion (codigo, a Windows code, or erro, an
// errno value, when codigo is 0): the box says why. A file that this send made (criada) is
// removed again, by the path the checks found (apagar).
static void falha_ao_preparar(HWND janela_dialogo, unsigned long codigo, int erro, bool criada,
                              const wchar_t *apagar) {
  char texto[TAMANHO_TEXTO], causa[TAMANHO_CAUSA];
  if (codigo)
    causa_windows(codigo, ALVO_ARQUIVO, causa, sizeof causa);
  else
    causa_errno(erro, ALVO_ARQUIVO, causa, sizeof causa);
  if (!criada) {
    conta_lista_nao_cria(janela_dialogo, causa);
    return;
  }
  snprintf(texto, sizeof texto, "Não foi possível criar o arquivo lista.bin: %s.", causa);
  descarta_lista(janela_dialogo, texto, "arquivo lista.bin vazio", VEJA_O_GUIA, apagar);
}

// Closes lista.bin after a refusal. A file that this send made (criada) is removed again,
// by the path the checks found (apagar); false when it could not be.
static bool fecha_recusada(HANDLE h, bool criada, const wchar_t *apagar) {
  CloseHandle(h);
  return !criada || DeleteFileW(apagar);
}

// Opens "lista.bin" for the conversion, once, shared with no one: a loader that still reads
// it (one started by an earlier run, by another window of the program, or by a launcher
// that has already ended) keeps it open, and the send then refuses instead of rewriting
// the file under it. What opened is checked before anything is written: a file on a disk,
// not the PROM hex file (prom, its handle, and infoprom, its identity), the folder's own
// file and no link to another one, neither hidden nor system (Windows' own "wb" refuses
// those, and the program keeps to that), and the only entry of the folder by that name, in
// any case of its letters. Only then is it emptied and made a stream. NULL, after telling
// the user, when it cannot be written; whatever opened is closed, and a lista.bin that the
// open made is removed again.
static FILE *abre_lista(HWND janela_dialogo, HANDLE prom, const BY_HANDLE_FILE_INFORMATION *infoprom) {
  static wchar_t final[TAMANHO_CAMINHO_FINAL], mostrado[TAMANHO_CAMINHO_FINAL], gemeo[MAX_PATH];
  char causa[TAMANHO_CAUSA];
  HANDLE h = CreateFileW(LISTA_LARGA, GENERIC_WRITE, 0, NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD codigo = GetLastError();
    // The PROM hex file is open here, so a link to it cannot be had without sharing either.
    if (codigo == ERROR_SHARING_VIOLATION) {
      if (!lista_e_a_prom(janela_dialogo, prom, infoprom))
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
  // Made by this open, and so to be removed again if the send goes no further. Until the
  // checks have found its path, it is removed by the name that made it.
  bool criada = GetLastError() != ERROR_ALREADY_EXISTS;
  const wchar_t *apagar = LISTA_LARGA;
  BY_HANDLE_FILE_INFORMATION lista;
  if (!handle_de_disco(h, &lista)) {
    mostra_recusa(janela_dialogo,
                  "O arquivo lista.bin não é um arquivo do disco: é um dispositivo, um pipe ou uma pasta. "
                  "Nada foi alterado e nada foi enviado para a placa. Apague o arquivo lista.bin da pasta de "
                  "trabalho e clique de novo em \"Enviar Arquivo para Placa\".",
                  !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  unsigned long codigo = 0;
  if (mesma_identidade(&lista, infoprom)) {
    int qual = qual_mesmo_arquivo(prom, h, &codigo);
    conta_mesmo_arquivo(janela_dialogo, qual, codigo, !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  int que = que_lista(h, &lista, final, &codigo);
  if (final[0]) apagar = final;
  if (que == LISTA_INCERTA) {
    conta_incerta(janela_dialogo, codigo, !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  if (que == LISTA_LINK_PARA_OUTRO) {
    caminho_para_mostrar(final, mostrado, sizeof mostrado / sizeof mostrado[0]);
    mostra_erro_com_nome(
        janela_dialogo,
        "O arquivo lista.bin é um link para o arquivo \"%s\", e gravá-lo mudaria esse arquivo. "
        "Nada foi alterado e nada foi enviado para a placa. Apague o link lista.bin (o outro "
        "arquivo continua com os seus dados) e clique de novo em \"Enviar Arquivo para "
        "Placa\".",
        mostrado, !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  if (que == LISTA_COM_OUTROS_NOMES) {
    mostra_recusa(janela_dialogo,
                  "O arquivo lista.bin tem outros nomes (links físicos), e gravá-lo mudaria o arquivo desses "
                  "nomes. Nada foi alterado e nada foi enviado para a placa. Apague o arquivo lista.bin (os "
                  "outros nomes continuam com os seus dados) e clique de novo em \"Enviar Arquivo para "
                  "Placa\".",
                  !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  if (lista.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
    causa_windows(ERROR_ACCESS_DENIED, ALVO_ARQUIVO, causa, sizeof causa);
    conta_lista_nao_cria(janela_dialogo, causa, !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  // A twin left from another time would reach a loader that opens "LISTA.BIN" instead.
  int gemea = procura_gemeo(LISTA_LARGA, &lista, gemeo, sizeof gemeo / sizeof gemeo[0], &codigo);
  if (gemea == GEMEO_INCERTO) {
    conta_incerta(janela_dialogo, codigo, !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  if (gemea == GEMEO_ACHADO) {
    mostra_erro_com_nome(
        janela_dialogo,
        "A pasta de trabalho tem, além do arquivo lista.bin, o arquivo \"%s\", de mesmo nome em "
        "outras maiúsculas e minúsculas, e um carregador pode ler esse arquivo no lugar do "
        "lista.bin. Nada foi alterado e nada foi enviado para a placa. Apague o arquivo \"%s\" "
        "e clique de novo em \"Enviar Arquivo para Placa\".",
        gemeo, !fecha_recusada(h, criada, apagar));
    return NULL;
  }
  // On a full disk a new file opens, and emptying it fails.
  if (!SetEndOfFile(h)) {
    DWORD erro = GetLastError();
    CloseHandle(h);
    falha_ao_preparar(janela_dialogo, erro, 0, criada, apagar);
    return NULL;
  }
  // The descriptor owns the handle from here on, and the stream the descriptor; "wb" on a
  // descriptor truncates nothing.
  errno = 0;
  int fd = _open_osfhandle((intptr_t)h, _O_WRONLY | _O_BINARY);
  if (fd == -1) {
    int erro = errno;
    CloseHandle(h);
    falha_ao_preparar(janela_dialogo, 0, erro, criada, apagar);
    return NULL;
  }
  errno = 0;
  FILE *arq2 = _fdopen(fd, "wb");
  if (!arq2) {
    int erro = errno;
    _close(fd);
    falha_ao_preparar(janela_dialogo, 0, erro, criada, apagar);
    return NULL;
  }
  return arq2;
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
             "Não foi possível abrir o arquivo de PROM \"%s\": %s. Nada foi enviado para a placa. %s",
             pathcompleto, causa, VEJA_O_GUIA);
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
             "Nada foi enviado para a placa. Ponha na pasta o arquivo de PROM verdadeiro, clique em "
             "\"Encerrar\" e inicie o programa de novo.",
             pathcompleto);
    mostra_erro(janela_dialogo, texto);
    return false;
  }
  HANDLE hprom = (HANDLE)_get_osfhandle(_fileno(arq1));
  if (lista_e_a_prom(janela_dialogo, hprom, &prom)) {
    fclose(arq1);
    return false;
  }
  arq2 = abre_lista(janela_dialogo, hprom, &prom);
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
    descarta_lista(janela_dialogo, texto, "arquivo lista.bin incompleto",
                   "Copie o arquivo de PROM de novo para a pasta de trabalho e clique de novo em \"Enviar "
                   "Arquivo para Placa\".",
                   LISTA_LARGA);
    return false;
  }
  if (erroescrita) {
    snprintf(texto, sizeof texto, "Erro ao gravar o arquivo lista.bin: %s.", causa);
    descarta_lista(janela_dialogo, texto, "arquivo incompleto", VEJA_O_GUIA, LISTA_LARGA);
    return false;
  }
  return true;
}

// The loader could not start: why, and what to do. A missing one is told with the folder
// where it was looked for, in quotes, and the step is to put it there; any other cause
// leads to the guide. The working directory is asked for here alone, only to name it; the
// program never sets it. The folder shows as it is named ("Łódź"), never as a look-alike of
// the ANSI code page ("Lódz"), which is another folder.
static void conta_falha_do_carregador(HWND janela_dialogo, DWORD codigo) {
  static wchar_t pasta[32768];
  char causa[TAMANHO_CAUSA], texto[TAMANHO_TEXTO];
  causa_windows(codigo, alvo_de(CARREGADOR, false), causa, sizeof causa);
  DWORD n = 0;
  if (codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND)
    n = GetCurrentDirectoryW(sizeof pasta / sizeof pasta[0], pasta);
  bool compasta = n > 0 && n < sizeof pasta / sizeof pasta[0];
  // No cause holds a "%".
  if (compasta)
    snprintf(
        texto, sizeof texto,
        "Não foi possível iniciar o carregador lanvero.exe: %s na pasta de trabalho \"%%s\". O arquivo "
        "lista.bin foi gravado, mas nada foi enviado para a placa. Copie o carregador lanvero.exe para essa "
        "pasta e clique de novo em \"Enviar Arquivo para Placa\".",
        causa);
  else
    snprintf(
        texto, sizeof texto,
        "Não foi possível iniciar o carregador lanvero.exe: %s. O arquivo lista.bin foi gravado, mas nada "
        "foi enviado para a placa. %s",
        causa, VEJA_O_GUIA);
  mostra_erro_com_nome(janela_dialogo, texto, compasta ? pasta : L"", false);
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
  // Its own loader told, then one that another window or program started from this folder,
  // then (abre_lista) any program that holds lista.bin open. A lanvero.exe that another
  // program holds open without sharing writes (a copy in progress, an antivirus) answers as a
  // running one does, and the box says both.
  if (carregador_da_pasta_rodando()) {
    mostra_erro(janela_dialogo,
                "O carregador lanvero.exe desta pasta ainda está rodando, iniciado por outra janela ou por "
                "outro programa, ou outro programa está com o arquivo lanvero.exe aberto (uma cópia, um "
                "antivírus). Nada foi enviado para a placa. Aguarde até que ele termine e clique de novo em "
                "\"Enviar Arquivo para Placa\".");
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

// The program shows the phrases of a failure's cause (causas.h) as they are compiled, in
// Windows-1252 like every text of its own.
const char *na_forma_do_programa(const char *frase, char *, size_t) { return frase; }
