// converte_prom's Win32 half: its entry point (wmain), which stands in for a closed
// standard stream and removes the temporary file on Ctrl+C or a closed console, and the
// operations of arquivos.h over handles: names in UTF-16 from end to end, device names told
// apart, the identity of what a handle is open on, a temporary file made exclusively beside
// the file that a link ends at and renamed with MoveFileExW, and a console that takes its
// messages as UTF-16. The order in which an output is opened, checked, replaced and removed
// is saida.cpp's.
#include "tools/converte_prom/arquivos.h"

#include <windows.h>

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "download/causas.h"
#include "download/causas_win32.h"
#include "shell/caminho_final_win32.h"
#include "shell/nomes.h"
#include "tools/converte_prom/codificacao.h"
#include "tools/converte_prom/saida.h"
#include "tools/converte_prom/semente.h"

const bool BARRA_ESCAPADA = false;
const char AJUDA_DO_SISTEMA[] = "/?";

// The longest name a command line can hold, in UTF-16 units, its final 0 included.
enum { MAXIMO_NOME = 32768 };

// The output: final is the name that the temporary file becomes or replaces, always in its
// "\\?\" form once the output is a disk file, so that no rule of Win32 (trailing dots and
// spaces dropped, "\\" read as a separator) turns it into another name between the check
// and the rename; pastasaida its folder (where a write cut short asks for the room left).
// aberto: the handle that abre_para_gravar opened, until it is taken or closed, and what it
// is. checada: the replaced file's handle, open with all sharing from its check until just
// before the rename, and what it was then.
static wchar_t final[MAXIMO_NOME];
static wchar_t pastasaida[MAXIMO_NOME];
static bool compasta;
static HANDLE aberto = INVALID_HANDLE_VALUE;
static HANDLE checada = INVALID_HANDLE_VALUE;
// The replaced file's attributes that its replacement takes.
static DWORD atributosfinal;
static const DWORD ATRIBUTOS_GUARDADOS = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                         FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// The temporary file, which the console handler removes: both sides change it only inside
// guarda.
static CRITICAL_SECTION guarda;
static wchar_t temporario[MAXIMO_NOME];
static char temporarioutf8[4 * MAXIMO_NOME];
static bool temporario_existe;

// --- names -------------------------------------------------------------------------------

static uint16_t unidades[MAXIMO_NOME];

// The UTF-16 form of a UTF-8 name, exact both ways. False when it does not fit.
static bool para_largo(const char *nome, wchar_t *largo, size_t tamanho) {
  long n = utf8_para_utf16(nome, strlen(nome), unidades,
                           tamanho < (size_t)MAXIMO_NOME ? tamanho : (size_t)MAXIMO_NOME);
  if (n < 0) return false;
  for (long i = 0; i <= n; i++) largo[i] = (wchar_t)unidades[i];
  return true;
}

static bool para_utf8(const wchar_t *largo, char *nome, size_t tamanho) {
  size_t n = wcslen(largo);
  if (n >= (size_t)MAXIMO_NOME) return false;
  for (size_t i = 0; i < n; i++) unidades[i] = (uint16_t)largo[i];
  return utf16_para_utf8(unidades, n, nome, tamanho) >= 0;
}

// The output's name as given, for the causes that name a part of it.
static const char *nomesaida;

// A name as a cause shows it (codificacao.h); "\\" is the separator here.
static char mostrado[TAMANHO_NOME_MOSTRADO], mostrado2[TAMANHO_NOME_MOSTRADO];

static const char *mostra(const char *nome, char *destino) {
  escapa_nome(nome, BARRA_ESCAPADA, destino, TAMANHO_NOME_MOSTRADO);
  return destino;
}

static bool comeca_com(const wchar_t *texto, const wchar_t *inicio) {
  for (; *inicio; texto++, inicio++)
    if (*texto != *inicio) return false;
  return true;
}

// The "\\?\" form of a name: a "\\?\" name as it is; any other as the whole path that Win32
// makes of it, read once here (a "\\.\" name keeps its device namespace, which "\\?\" also
// reaches; "\\servidor\pasta" becomes "\\?\UNC\servidor\pasta"). False, with the code in
// *erro, when the system cannot complete it or it does not fit.
static bool forma_exata(const wchar_t *nome, wchar_t *exato, DWORD *erro) {
  static wchar_t completo[MAXIMO_NOME];
  if (comeca_com(nome, L"\\\\?\\")) {
    size_t n = wcslen(nome);
    memcpy(exato, nome, (n + 1) * sizeof(wchar_t));
    return true;
  }
  SetLastError(NO_ERROR);
  DWORD n = GetFullPathNameW(nome, MAXIMO_NOME, completo, NULL);
  if (n == 0 || n >= (DWORD)MAXIMO_NOME) {
    *erro = n == 0 && GetLastError() != NO_ERROR ? GetLastError() : (DWORD)ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  const wchar_t *resto = completo;
  const wchar_t *prefixo = L"\\\\?\\";
  if (comeca_com(completo, L"\\\\.\\") || comeca_com(completo, L"\\\\?\\")) {
    resto = completo + 4;
  } else if (comeca_com(completo, L"\\\\")) {
    prefixo = L"\\\\?\\UNC\\";
    resto = completo + 2;
  }
  size_t k = 0;
  for (const wchar_t *p = prefixo; *p; p++) exato[k++] = *p;
  for (; *resto && k + 1 < (size_t)MAXIMO_NOME; resto++) exato[k++] = *resto;
  if (*resto) {
    *erro = ERROR_FILENAME_EXCED_RANGE;
    return false;
  }
  exato[k] = 0;
  return true;
}

// --- causes ------------------------------------------------------------------------------

int ve_nome(const char *nome) {
  static wchar_t largo[MAXIMO_NOME];
  if (!para_largo(nome, largo, MAXIMO_NOME)) return NOME_ILEGIVEL;
  DWORD atributos = GetFileAttributesW(largo);
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    DWORD erro = GetLastError();
    return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND ? NOME_AUSENTE : NOME_ILEGIVEL;
  }
  if (atributos & FILE_ATTRIBUTE_DIRECTORY) return NOME_PASTA;
  return atributos & FILE_ATTRIBUTE_READONLY ? NOME_SO_LEITURA : NOME_ARQUIVO;
}

// The cause of a Windows code on a name in UTF-16 (NULL: a handle, nothing to look at).
static void causa_sistema(DWORD codigo, const wchar_t *nome, bool gravando, porque *p) {
  static char utf8[4 * MAXIMO_NOME];
  int alvo = nome && para_utf8(nome, utf8, sizeof utf8) ? alvo_visto(utf8, gravando) : ALVO_ARQUIVO;
  causa_windows(codigo, alvo, p->texto, sizeof p->texto);
}

// The same, for a failure on a name given in UTF-8 (nome) and opened in UTF-16 (largo): a
// name that runs through a file where a folder should be names that part.
static void causa_do_nome(DWORD codigo, const char *nome, const wchar_t *largo, bool gravando, porque *p) {
  bool caminho = codigo == ERROR_PATH_NOT_FOUND || codigo == ERROR_FILE_NOT_FOUND ||
                 codigo == ERROR_DIRECTORY || codigo == ERROR_INVALID_NAME;
  if (caminho && nome && por_arquivo(nome, p)) return;
  causa_sistema(codigo, largo, gravando, p);
}

static void causa_da_saida(DWORD codigo, porque *p) { causa_do_nome(codigo, nomesaida, final, true, p); }

void causa_da_leitura(porque *p) { causa_do_fluxo(NULL, false, p->texto, sizeof p->texto); }

void causa_da_gravacao(porque *p) {
  causa_da_gravacao_win32(compasta ? pastasaida : NULL, p->texto, sizeof p->texto);
}

// --- device names ------------------------------------------------------------------------

// Where the last part of a name begins for the device rule: after its last separator, or
// after a drive ("C:nul.hex"). A ":" elsewhere is no separator here (unlike the folder part
// of causas.h): "x\a:nul" names a stream of x\a, not the device NUL.
static size_t inicio_da_ultima_parte(const wchar_t *nome) {
  size_t inicio = 0;
  for (size_t i = 0; nome[i]; i++)
    if (nome[i] == L'\\' || nome[i] == L'/') inicio = i + 1;
  if (inicio == 0 && nome[0] && nome[1] == L':') inicio = 2;
  return inicio;
}

// What Windows makes of a name, by its last part (shell/nomes.h). A "\\?\" name is taken as
// given: it opens the file of that name whatever it is called.
static int classe_de(const wchar_t *nome) {
  if (comeca_com(nome, L"\\\\?\\")) return NOME_DE_ARQUIVO;
  size_t inicio = inicio_da_ultima_parte(nome);
  size_t n = wcslen(nome + inicio);
  for (size_t i = 0; i < n; i++) unidades[i] = (uint16_t)nome[inicio + i];
  return classe_do_nome(unidades, n);
}

// A name that Windows takes for a device (nul.hex for NUL), refused before anything opens
// it: the cause names the device and, for a file of that name, how to rename it by its
// "\\?\" name, which opens the file. True when such a file exists.
static bool recusa_dispositivo(const wchar_t *nome, bool gravando, porque *p) {
  static wchar_t pasta[MAXIMO_NOME], completo[MAXIMO_NOME], largo[MAXIMO_NOME], novo[MAXIMO_NOME];
  static char caminho[4 * MAXIMO_NOME], novoutf8[4 * MAXIMO_NOME];
  size_t inicio = inicio_da_ultima_parte(nome);
  const wchar_t *parte = nome + inicio;
  // The device, in capitals: the part before the first dot, without its trailing spaces.
  size_t ponto = 0;
  while (parte[ponto] && parte[ponto] != L'.') ponto++;
  size_t fim = ponto;
  while (fim > 0 && parte[fim - 1] == L' ') fim--;
  wchar_t dispositivo[8];
  char dispositivoutf8[32];
  size_t k = 0;
  for (; k < fim && k < 7; k++)
    dispositivo[k] = parte[k] >= L'a' && parte[k] <= L'z' ? parte[k] - 32 : parte[k];
  dispositivo[k] = 0;
  if (!para_utf8(dispositivo, dispositivoutf8, sizeof dispositivoutf8)) dispositivoutf8[0] = 0;
  // The new name suggested: an underscore before the first dot (nul_.hex).
  size_t tamanho = wcslen(parte);
  if (tamanho + 2 > (size_t)MAXIMO_NOME) tamanho = MAXIMO_NOME - 2;
  memcpy(novo, parte, ponto * sizeof(wchar_t));
  novo[ponto] = L'_';
  memcpy(novo + ponto + 1, parte + ponto, (tamanho - ponto) * sizeof(wchar_t));
  novo[tamanho + 1] = 0;
  // The file's "\\?\" name, from its folder's whole path: the whole path of the name itself
  // would be the device's.
  memcpy(pasta, nome, inicio * sizeof(wchar_t));
  pasta[inicio] = 0;
  if (inicio == 0) pasta[0] = L'.', pasta[1] = 0;
  DWORD n = GetFullPathNameW(pasta, MAXIMO_NOME, completo, NULL);
  bool existe = false;
  if (n > 0 && n + tamanho + 10 < (size_t)MAXIMO_NOME) {
    size_t m = 0;
    const wchar_t *resto = completo;
    if (comeca_com(completo, L"\\\\")) {
      for (const wchar_t *q = L"\\\\?\\UNC"; *q; q++) largo[m++] = *q;
      resto = completo + 1;
    } else {
      for (const wchar_t *q = L"\\\\?\\"; *q; q++) largo[m++] = *q;
    }
    for (; *resto; resto++) largo[m++] = *resto;
    if (m > 0 && largo[m - 1] != L'\\') largo[m++] = L'\\';
    for (size_t i = 0; i < tamanho; i++) largo[m++] = parte[i];
    largo[m] = 0;
    existe =
        GetFileAttributesW(largo) != INVALID_FILE_ATTRIBUTES && para_utf8(largo, caminho, sizeof caminho);
  }
  if (!para_utf8(novo, novoutf8, sizeof novoutf8)) novoutf8[0] = 0;
  causa_nome_de_dispositivo(dispositivoutf8, existe ? mostra(caminho, mostrado) : NULL,
                            mostra(novoutf8, mostrado2), gravando, p->texto, sizeof p->texto);
  return existe;
}

// A device name that failed to open: a device that is not there says so, not that no
// file is there.
static void causa_do_dispositivo(DWORD codigo, porque *p) {
  if (codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND) codigo = ERROR_INVALID_HANDLE;
  causa_windows(codigo, ALVO_ARQUIVO, p->texto, sizeof p->texto);
}

// --- identity ----------------------------------------------------------------------------

// What tells one file from another whatever name or handle reaches it: the volume's serial
// number and the file's index. A handle that Wine made for a descriptor of a Unix shell's
// redirection gives no BY_HANDLE_FILE_INFORMATION; ntdll still gives its index there, and
// an equal index alone then counts as the same file.
enum {
  NAO_E_ARQUIVO,  // a device, a console: writing to it destroys no file
  CANO,           // a pipe (under this Wine also a Unix FIFO): no file either
  ARQUIVO,
  PASTA,
  ILEGIVEL  // a file on a disk whose identity cannot be read, or a handle whose type cannot
};
struct identidade {
  int tipo;
  bool comvolume;
  unsigned long volume;
  unsigned long long indice, tamanho;
  unsigned long nomes;
  DWORD atributos;
  DWORD erro;  // why the type could not be read
  HANDLE h;
  const wchar_t *caminho;  // the final path, when it was read at the start; NULL: not read
};

// ntdll's record of a query's outcome and the two classes asked for, as ntdll defines them.
struct estado_es {
  union {
    LONG estado;
    void *ponteiro;
  };
  ULONG_PTR informacao;
};
struct info_interna {
  LARGE_INTEGER indice;
};
struct info_padrao {
  LARGE_INTEGER alocado, fim;
  ULONG nomes;
  BOOLEAN apagando, pasta;
};
enum { CLASSE_PADRAO = 5, CLASSE_INTERNA = 6 };
typedef LONG(WINAPI *consulta_arquivo)(HANDLE, estado_es *, void *, ULONG, int);

static identidade identidade_de(HANDLE h) {
  identidade id;
  memset(&id, 0, sizeof id);
  id.tipo = NAO_E_ARQUIVO;
  id.h = h;
  if (h == INVALID_HANDLE_VALUE || h == NULL) return id;
  // FILE_TYPE_UNKNOWN is also what a failed call gives: then nothing is known of it.
  SetLastError(NO_ERROR);
  DWORD tipo = GetFileType(h);
  if (tipo == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) {
    id.tipo = ILEGIVEL;
    id.erro = GetLastError();
    return id;
  }
  if (tipo == FILE_TYPE_PIPE) id.tipo = CANO;
  if (tipo != FILE_TYPE_DISK) return id;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileInformationByHandle(h, &info)) {
    id.tipo = info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY ? PASTA : ARQUIVO;
    id.comvolume = true;
    id.volume = info.dwVolumeSerialNumber;
    id.indice = (unsigned long long)info.nFileIndexHigh << 32 | info.nFileIndexLow;
    id.tamanho = (unsigned long long)info.nFileSizeHigh << 32 | info.nFileSizeLow;
    id.nomes = info.nNumberOfLinks;
    id.atributos = info.dwFileAttributes;
    return id;
  }
  id.tipo = ILEGIVEL;
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  consulta_arquivo consulta =
      ntdll ? (consulta_arquivo)(void *)GetProcAddress(ntdll, "NtQueryInformationFile") : NULL;
  estado_es estado;
  info_interna interna;
  info_padrao padrao;
  if (!consulta || consulta(h, &estado, &interna, sizeof interna, CLASSE_INTERNA) < 0) return id;
  id.tipo = ARQUIVO;
  id.indice = (unsigned long long)interna.indice.QuadPart;
  if (consulta(h, &estado, &padrao, sizeof padrao, CLASSE_PADRAO) >= 0) {
    if (padrao.pasta) id.tipo = PASTA;
    id.tamanho = (unsigned long long)padrao.fim.QuadPart;
    id.nomes = padrao.nomes;
  }
  return id;
}

enum { DIFERENTES, IGUAIS, INCERTOS };

// Two disk files of one volume serial and index. Under Wine every Unix file system under Z:
// has the same serial, so two files of two file systems can share both; a bind mount shows
// one file by two paths. When each has one name and their paths differ, it cannot be told
// which: never two files, then, but not surely one.
static int pelos_caminhos(const identidade &a, const identidade &b) {
  static wchar_t caminhoa[TAMANHO_CAMINHO_FINAL], caminhob[TAMANHO_CAMINHO_FINAL];
  if (a.nomes != 1 || b.nomes != 1) return IGUAIS;
  unsigned long codigo;
  const wchar_t *pa = a.caminho, *pb = b.caminho;
  if (!pa && caminho_final(a.h, caminhoa, TAMANHO_CAMINHO_FINAL, &codigo) == CAMINHO_FINAL_OBTIDO)
    pa = caminhoa;
  if (!pb && caminho_final(b.h, caminhob, TAMANHO_CAMINHO_FINAL, &codigo) == CAMINHO_FINAL_OBTIDO)
    pb = caminhob;
  if (!pa || !pb) return IGUAIS;
  return wcscmp(pa, pb) == 0 ? IGUAIS : INCERTOS;
}

static int compara(const identidade &a, const identidade &b) {
  if (a.tipo == NAO_E_ARQUIVO || a.tipo == CANO || b.tipo == NAO_E_ARQUIVO || b.tipo == CANO)
    return DIFERENTES;
  if (a.tipo == ILEGIVEL || b.tipo == ILEGIVEL) return INCERTOS;
  if (a.comvolume && b.comvolume && a.volume != b.volume) return DIFERENTES;
  return a.indice == b.indice ? pelos_caminhos(a, b) : DIFERENTES;
}

static HANDLE handle_de(FILE *arquivo) { return (HANDLE)_get_osfhandle(_fileno(arquivo)); }

// What the standard streams were once the process was prepared, read once: their
// identities are compared with every file, and a handle read again could fail where it did
// not at first. A disk file's final path is read then too.
static identidade padroes[3];
static wchar_t caminhospadroes[3][TAMANHO_CAMINHO_FINAL];

static identidade identidade_do_fluxo(FILE *arquivo) {
  if (arquivo == stdin) return padroes[0];
  if (arquivo == stdout) return padroes[1];
  if (arquivo == stderr) return padroes[2];
  return identidade_de(handle_de(arquivo));
}

int compara_arquivos(FILE *a, FILE *b) {
  int r = compara(identidade_do_fluxo(a), identidade_do_fluxo(b));
  return r == IGUAIS ? MESMO_ARQUIVO : r == INCERTOS ? ARQUIVO_INCERTO : OUTRO_ARQUIVO;
}

// --- the process -------------------------------------------------------------------------

// Ctrl+C, Ctrl+Break, a closed console window, a logoff: the temporary file goes (it is
// open with delete sharing, so it is gone once the process has closed it), and the process
// ends at once. guarda stays held, so that the main thread renames nothing meanwhile.
static BOOL WINAPI interrompido(DWORD evento) {
  (void)evento;
  EnterCriticalSection(&guarda);
  if (temporario_existe) DeleteFileW(temporario);
  temporario_existe = false;
  // TerminateProcess rather than ExitProcess: the main thread may hold a stream's lock,
  // which the runtime's clean-up at exit would wait for.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
  return TRUE;
}

// Makes sure that standard input, output and error are open, so that no file opened later
// takes their numbers, and arranges that Ctrl+C or a closed console removes the temporary
// file first. Bit d set: descriptor d was closed, or under Wine is a folder.
static unsigned prepara_processo(void) {
  unsigned fechados = 0;
  for (int d = 0; d < 3; d++) {
    intptr_t h = _get_osfhandle(d);
    // Wine opens its current folder on a descriptor that a Unix shell closed, before the
    // program starts: a standard stream that is a folder is such a closed one.
    if (h != -1 && h != -2) {
      padroes[d] = identidade_de((HANDLE)h);
      if (padroes[d].tipo == PASTA) fechados |= 1u << d;
      continue;
    }
    fechados |= 1u << d;
    int nulo = _wopen(L"NUL", d == 0 ? _O_RDONLY : _O_WRONLY);
    if (nulo >= 0 && nulo != d) {
      _dup2(nulo, d);
      _close(nulo);
    }
    padroes[d] = identidade_de((HANDLE)_get_osfhandle(d));
  }
  for (int d = 0; d < 3; d++) {
    unsigned long codigo;
    if (padroes[d].tipo == ARQUIVO && caminho_final(padroes[d].h, caminhospadroes[d], TAMANHO_CAMINHO_FINAL,
                                                    &codigo) == CAMINHO_FINAL_OBTIDO)
      padroes[d].caminho = caminhospadroes[d];
  }
  InitializeCriticalSection(&guarda);
  SetConsoleCtrlHandler(interrompido, TRUE);
  return fechados;
}

// The command line in UTF-16 (mingw's -municode start-up), each argument turned exactly
// into UTF-8 for the command.
static char textoargumentos[3 * MAXIMO_NOME + MAXIMO_NOME];
static char *argumentos[MAXIMO_NOME / 2 + 2];

extern "C" int wmain(int argc, wchar_t **argv) {
  unsigned fechados = prepara_processo();
  if (argc < 0 || argc > MAXIMO_NOME / 2) return 2;
  size_t usado = 0;
  for (int i = 0; i < argc; i++) {
    size_t n = wcslen(argv[i]);
    for (size_t k = 0; k < n && k < (size_t)MAXIMO_NOME; k++) unidades[k] = (uint16_t)argv[i][k];
    long feito = n < (size_t)MAXIMO_NOME
                     ? utf16_para_utf8(unidades, n, textoargumentos + usado, sizeof textoargumentos - usado)
                     : -1;
    if (feito < 0) return 2;  // more than a command line can hold
    argumentos[i] = textoargumentos + usado;
    usado += (size_t)feito + 1;
  }
  argumentos[argc] = NULL;
  return comando(argc, argumentos, fechados);
}

// --- messages ----------------------------------------------------------------------------

static char texto1252[TAMANHO_MENSAGEM];

// A console shows bytes in its own code page (850 in Brazil: "não" as "nÒo"), but UTF-16
// in any font, and the user's own name whatever its letters. Each line feed gets the
// carriage return that a text stream would have written before it.
static void escreve_console(HANDLE console, const char *texto, size_t tamanho) {
  enum { BLOCO = 512 };
  static uint16_t largo[2 * BLOCO + 2];
  wchar_t linhas[4 * BLOCO + 4];
  size_t inicio = 0;
  while (inicio < tamanho) {
    // A block that ends at a line feed or a character's first byte.
    size_t fim = tamanho - inicio > BLOCO ? inicio + BLOCO : tamanho;
    while (fim < tamanho && fim > inicio && ((unsigned char)texto[fim] & 0xC0) == 0x80) fim--;
    long m = utf8_para_utf16(texto + inicio, fim - inicio, largo, sizeof largo / sizeof largo[0]);
    if (m < 0) return;
    DWORD total = 0;
    for (long i = 0; i < m; i++) {
      if (largo[i] == L'\n') linhas[total++] = L'\r';
      linhas[total++] = (wchar_t)largo[i];
    }
    for (DWORD feito = 0, escritos = 0; feito < total; feito += escritos)
      if (!WriteConsoleW(console, linhas + feito, total - feito, &escritos, NULL) || escritos == 0) return;
    inicio = fim;
  }
}

void escreve_mensagem(FILE *saida, const char *texto, size_t tamanho) {
  HANDLE h = handle_de(saida);
  DWORD modo;
  if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo)) {
    fflush(saida);  // what the stream holds comes first
    escreve_console(h, texto, tamanho);
    return;
  }
  size_t n = utf8_para_1252(texto, tamanho, texto1252, sizeof texto1252);
  fwrite(texto1252, 1, n, saida);
}

// --- the input ---------------------------------------------------------------------------

static wchar_t largoentrada[MAXIMO_NOME], exatoentrada[MAXIMO_NOME];

// A handle of ours as a binary stream of the C runtime.
static FILE *fluxo_de(HANDLE h, bool gravar) {
  int descritor = _open_osfhandle((intptr_t)h, gravar ? _O_WRONLY | _O_BINARY : _O_RDONLY | _O_BINARY);
  if (descritor < 0) {
    CloseHandle(h);
    return NULL;
  }
  FILE *arquivo = _fdopen(descritor, gravar ? "wb" : "rb");
  if (!arquivo) _close(descritor);
  return arquivo;
}

FILE *abre_entrada(const char *nome, porque *p) {
  if (strcmp(nome, "-") == 0) {
    _setmode(0, _O_BINARY);
    return stdin;
  }
  if (!para_largo(nome, largoentrada, MAXIMO_NOME)) {
    causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, false, p);
    return NULL;
  }
  // A device is read as it is (NUL gives nothing); a file whose name Windows takes for a
  // device is not what the name would open. Any other name is opened by its "\\?\" form.
  int classe = classe_de(largoentrada);
  if (classe == NOME_TOMADO_POR_DISPOSITIVO) {
    recusa_dispositivo(largoentrada, false, p);
    return NULL;
  }
  DWORD erro;
  if (classe != NOME_DE_DISPOSITIVO && !forma_exata(largoentrada, exatoentrada, &erro)) {
    causa_do_nome(erro, nome, largoentrada, false, p);
    return NULL;
  }
  HANDLE h =
      CreateFileW(classe == NOME_DE_DISPOSITIVO ? largoentrada : exatoentrada, GENERIC_READ,
                  FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    if (classe == NOME_DE_DISPOSITIVO)
      causa_do_dispositivo(GetLastError(), p);
    else
      causa_do_nome(GetLastError(), nome, exatoentrada, false, p);
    return NULL;
  }
  if (identidade_de(h).tipo == PASTA) {
    CloseHandle(h);
    causa_windows(ERROR_ACCESS_DENIED, ALVO_PASTA, p->texto, sizeof p->texto);
    return NULL;
  }
  FILE *arquivo = fluxo_de(h, false);
  if (!arquivo) causa_da_leitura(p);
  return arquivo;
}

// --- patterns of --verifica ----------------------------------------------------------------

// Where the last part of a name begins, past a "\\.\" prefix, whose "?" is no pattern.
static const char *ultima_parte(const char *nome) {
  const char *parte = strncmp(nome, "\\\\.\\", 4) == 0 ? nome + 4 : nome;
  for (const char *p = parte; *p; p++)
    if (*p == '\\' || *p == '/' || (*p == ':' && p == parte + 1)) parte = p + 1;
  return parte;
}

bool tem_curinga(const char *nome) {
  if (strncmp(nome, "\\\\?\\", 4) == 0) return false;
  return strpbrk(ultima_parte(nome), "*?") != NULL;
}

// The search under way: the folder as given and as opened, in UTF-8, before each name found.
static HANDLE busca = INVALID_HANDLE_VALUE;
static char pastamostrada[4 * MAXIMO_NOME], pastaaberta[4 * MAXIMO_NOME];

void encerra_busca(void) {
  if (busca != INVALID_HANDLE_VALUE) FindClose(busca);
  busca = INVALID_HANDLE_VALUE;
}

desfecho busca_curinga(const char *curinga, char *nomemostrado, char *aberto, size_t tamanho, porque *p) {
  static wchar_t largo[MAXIMO_NOME], exato[MAXIMO_NOME], pasta[MAXIMO_NOME];
  static char achado[4 * MAXIMO_NOME];
  WIN32_FIND_DATAW dados;
  bool primeiro = busca == INVALID_HANDLE_VALUE;
  if (primeiro) {
    DWORD erro;
    if (!para_largo(curinga, largo, MAXIMO_NOME)) {
      causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, false, p);
      return FALHOU;
    }
    if (!forma_exata(largo, exato, &erro)) {
      causa_do_nome(erro, curinga, largo, false, p);
      return FALHOU;
    }
    size_t n = (size_t)(ultima_parte(curinga) - curinga);
    memcpy(pastamostrada, curinga, n);
    pastamostrada[n] = 0;
    if (!pasta_de_larga(exato, pasta, MAXIMO_NOME) || !para_utf8(pasta, pastaaberta, sizeof pastaaberta)) {
      causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, false, p);
      return FALHOU;
    }
    busca = FindFirstFileW(exato, &dados);
    if (busca == INVALID_HANDLE_VALUE) {
      erro = GetLastError();
      if (erro == ERROR_FILE_NOT_FOUND || erro == ERROR_NO_MORE_FILES) return ACABOU;
      causa_do_nome(erro, curinga, largo, false, p);
      return FALHOU;
    }
  }
  for (;;) {
    if (!primeiro && !FindNextFileW(busca, &dados)) {
      DWORD erro = GetLastError();
      encerra_busca();
      if (erro == ERROR_NO_MORE_FILES) return ACABOU;
      causa_sistema(erro, NULL, false, p);
      return FALHOU;
    }
    primeiro = false;
    // Only a file that the catalogue would list by its name: no folder, no device name, no
    // path character.
    size_t n = wcslen(dados.cFileName);
    for (size_t i = 0; i < n; i++) unidades[i] = (uint16_t)dados.cFileName[i];
    if ((dados.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !nome_de_arquivo_da_pasta(unidades, n) ||
        !para_utf8(dados.cFileName, achado, sizeof achado))
      continue;
    if (strlen(pastamostrada) + strlen(achado) >= tamanho || strlen(pastaaberta) + strlen(achado) >= tamanho)
      continue;
    snprintf(nomemostrado, tamanho, "%s%s", pastamostrada, achado);
    snprintf(aberto, tamanho, "%s%s", pastaaberta, achado);
    return FEITO;
  }
}

// --- the output: opening -------------------------------------------------------------------

// True when the whole path of a "\\?\" name, as the calls without that form would take it,
// fits their MAX_PATH: a temporary file's name is kept to what any program can use.
static bool cabe(const wchar_t *nome) {
  size_t n = wcslen(nome);
  if (comeca_com(nome, L"\\\\?\\UNC\\")) return n - 8 + 2 < MAX_PATH;
  if (comeca_com(nome, L"\\\\?\\")) return n - 4 < MAX_PATH;
  return n < MAX_PATH;
}

// A file whose path Windows cannot spell so that it leads back to it: a name made on another
// system, with a "\\" or a character that Windows reads otherwise.
static void causa_inexata(porque *p) {
  snprintf(p->texto, sizeof p->texto,
           "o Windows não chega a esse arquivo pelo caminho dele (o nome foi feito em outro sistema): "
           "renomeie-o no sistema que o fez");
}

// The file that the opened output's links end at, into final, in its "\\?\" form, kept as
// the system gives it: that file is replaced, beside it the temporary file is made, and the
// links stay, as natively. Windows Vista and later (and Wine, for a Unix link) tell it;
// Windows XP has no such call nor links to files, and the name given is the file. False,
// with the cause, when the call exists and fails.
static bool segue_ligacoes(HANDLE h, porque *p) {
  static wchar_t caminho[TAMANHO_CAMINHO_FINAL];
  unsigned long codigo = 0;
  int r = caminho_final(h, caminho, TAMANHO_CAMINHO_FINAL, &codigo);
  if (r == CAMINHO_FINAL_SEM_FUNCAO) return true;
  if (r == CAMINHO_FINAL_FALHOU) {
    causa_sistema(codigo, NULL, true, p);
    return false;
  }
  if (!comeca_com(caminho, L"\\\\?\\")) {
    causa_inexata(p);
    return false;
  }
  memcpy(final, caminho, (wcslen(caminho) + 1) * sizeof(wchar_t));
  return true;
}

// The file that final names now, by that very spelling, against the identity given: true
// only when it is that file. The handle asks for no access and shares everything, so that it
// disturbs no other program.
static bool final_e(const identidade &esperada) {
  HANDLE h = CreateFileW(final, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) return false;
  identidade agora = identidade_de(h);
  bool igual = agora.tipo == ARQUIVO && compara(agora, esperada) == IGUAIS;
  CloseHandle(h);
  return igual;
}

static identidade abertaid, checadaid;

static void fecha(HANDLE *h) {
  if (*h != INVALID_HANDLE_VALUE) CloseHandle(*h);
  *h = INVALID_HANDLE_VALUE;
}

// The folder of final, where the temporary file is to be made, whose name must fit beside it.
static bool prepara_pasta(porque *p) {
  static const size_t RESTO = 3 + 5 + 4 + 1;  // "cvp", five digits, ".tmp" and the final 0
  if (tamanho_da_pasta_larga(final) + RESTO > (size_t)MAXIMO_NOME ||
      !pasta_de_larga(final, pastasaida, MAXIMO_NOME)) {
    causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, true, p);
    return false;
  }
  compasta = true;
  return true;
}

// No file by that name yet: made through a temporary file beside it.
static desfecho abre_nova(porque *p) {
  if (!cabe(final)) {
    causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, true, p);
    return SAIDA_NAO_CRIADA;
  }
  return prepara_pasta(p) ? SAIDA_NOVA : SAIDA_NAO_CRIADA;
}

desfecho abre_para_gravar(const char *nome, FILE *entrada, aberta *a, porque *p) {
  static wchar_t dado[MAXIMO_NOME];
  identidade lida = identidade_do_fluxo(entrada);
  compasta = false;
  temporario[0] = 0;
  temporarioutf8[0] = 0;
  fecha(&aberto);
  fecha(&checada);
  *a = aberta{OUTRO_ARQUIVO, false, false, true};

  // Standard output, as it was when the process was prepared.
  if (strcmp(nome, "-") == 0) {
    const identidade &padrao = padroes[1];
    int r = compara(lida, padrao);
    a->redirecionada = true;
    if (r == IGUAIS) {
      a->contraentrada = MESMO_ARQUIVO;
      a->vazia = padrao.tamanho == 0;
    } else if (r == INCERTOS) {
      a->contraentrada = ARQUIVO_INCERTO;
    }
    return FEITO;
  }

  nomesaida = nome;
  if (!para_largo(nome, dado, MAXIMO_NOME)) {
    causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, true, p);
    return SAIDA_NAO_CRIADA;
  }
  // A device is written in place, as any device; a file whose name Windows takes for a
  // device is not what the name would open, and no new file can be given it. Any other name
  // is used by its "\\?\" form from here on.
  int classe = classe_de(dado);
  if (classe == NOME_TOMADO_POR_DISPOSITIVO)
    return recusa_dispositivo(dado, true, p) ? SAIDA_INTOCAVEL : SAIDA_NAO_CRIADA;
  DWORD erro;
  if (classe == NOME_DE_DISPOSITIVO) {
    memcpy(final, dado, (wcslen(dado) + 1) * sizeof(wchar_t));
  } else if (!forma_exata(dado, final, &erro)) {
    causa_do_nome(erro, nome, dado, true, p);
    return SAIDA_NAO_CRIADA;
  }
  // Opened once, neither made nor truncated: what it is decides what happens to it.
  const DWORD todos = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  HANDLE h = CreateFileW(final, GENERIC_WRITE, todos, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    erro = GetLastError();
    if (classe == NOME_DE_DISPOSITIVO) {
      causa_do_dispositivo(erro, p);
      return SAIDA_NAO_CRIADA;
    }
    if (erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND) return abre_nova(p);
    causa_da_saida(erro, p);
    DWORD atributos = GetFileAttributesW(final);
    return atributos != INVALID_FILE_ATTRIBUTES && !(atributos & FILE_ATTRIBUTE_DIRECTORY) ? SAIDA_INTOCAVEL
                                                                                           : SAIDA_NAO_CRIADA;
  }
  identidade id = identidade_de(h);
  // A whole volume (\\.\C:) opens, but has no type that a file has.
  if (id.tipo == ILEGIVEL && id.erro == ERROR_NOT_SUPPORTED) {
    CloseHandle(h);
    causa_windows(ERROR_NOT_SUPPORTED, ALVO_ARQUIVO, p->texto, sizeof p->texto);
    return SAIDA_NAO_CRIADA;
  }
  int r = compara(lida, id);
  if (r != DIFERENTES || id.tipo == ILEGIVEL) {
    CloseHandle(h);
    a->contraentrada = r == IGUAIS ? MESMO_ARQUIVO : ARQUIVO_INCERTO;
    a->vazia = id.tamanho == 0;
    return FEITO;
  }
  // A pipe that no one reads would take the bytes and lose them (under this Wine a Unix
  // FIFO, which opens at once): a named SAÍDA is no pipe. Standard output may be one.
  if (id.tipo == CANO) {
    CloseHandle(h);
    snprintf(
        p->texto, sizeof p->texto,
        "é um pipe, não um arquivo (para mandar os bytes a outro programa, use \"-\" como SAÍDA e um |)");
    return SAIDA_INTOCAVEL;
  }
  // The handle just checked is kept: NUL, a console, and under Wine a link to a Unix device
  // are written in place through it; a disk file is replaced (prepara_substituicao).
  aberto = h;
  abertaid = id;
  a->nolugar = id.tipo != ARQUIVO;
  return FEITO;
}

desfecho grava_no_lugar(saida *s, porque *p) {
  if (aberto == INVALID_HANDLE_VALUE) {  // standard output
    _setmode(1, _O_BINARY);
    s->fluxo = stdout;
    return FEITO;
  }
  s->fluxo = fluxo_de(aberto, true);
  aberto = INVALID_HANDLE_VALUE;
  if (!s->fluxo) {
    causa_da_gravacao(p);
    return SAIDA_NAO_CRIADA;
  }
  return FEITO;
}

desfecho prepara_substituicao(saida *s, porque *p) {
  HANDLE h = aberto;
  aberto = INVALID_HANDLE_VALUE;
  // The name to be replaced must reach the very file that was opened: a file made on
  // another system can have a name that Windows reads as another file (a "\" in it).
  if (!segue_ligacoes(h, p)) {
    CloseHandle(h);
    return SAIDA_INTOCAVEL;
  }
  if (!final_e(abertaid)) {
    CloseHandle(h);
    causa_inexata(p);
    return SAIDA_INTOCAVEL;
  }
  if (abertaid.atributos & FILE_ATTRIBUTE_READONLY) {
    CloseHandle(h);
    causa_windows(ERROR_ACCESS_DENIED, ALVO_SOMENTE_LEITURA, p->texto, sizeof p->texto);
    return SAIDA_INTOCAVEL;
  }
  checada = h;
  checadaid = abertaid;
  checadaid.caminho = NULL;
  s->outros = abertaid.nomes > 1 ? abertaid.nomes - 1 : 0;
  atributosfinal = abertaid.atributos & ATRIBUTOS_GUARDADOS;
  if (prepara_pasta(p)) return FEITO;
  fecha(&checada);
  return SAIDA_INTOCAVEL;
}

// --- the output: the temporary file --------------------------------------------------------

// Removes the temporary file, if there is one. False, with the cause, when it stays.
static bool apaga_temporario(porque *p) {
  EnterCriticalSection(&guarda);
  bool apagado = !temporario_existe || DeleteFileW(temporario);
  DWORD erro = GetLastError();
  if (apagado) temporario_existe = false;
  LeaveCriticalSection(&guarda);
  if (!apagado) causa_sistema(erro, temporario, true, p);
  return apagado;
}

bool larga_saida(porque *p) {
  fecha(&checada);
  return apaga_temporario(p);
}

static bool e_pasta(const wchar_t *nome) {
  DWORD atributos = GetFileAttributesW(nome);
  return atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY);
}

// A new file in the folder of final, made exclusively under a short name of ours
// ("cvpXXXXX.tmp", no longer than an 8.3 name, so that it fits wherever a short output
// name does), where a rename can put it in final's place. It takes the folder's
// permissions, as any file made there. The names are drawn from the seed of semente.h.
desfecho cria_temporario(int tentativa, saida *s, porque *p) {
  static DWORD semente;
  if (tentativa == 0) semente = (DWORD)semente_do_temporario();
  DWORD numero = semente + (DWORD)tentativa * 2654435761u;
  size_t k = tamanho_da_pasta_larga(final);
  memcpy(temporario, final, k * sizeof(wchar_t));
  for (const wchar_t *q = L"cvp"; *q; q++) temporario[k++] = *q;
  for (int d = 4; d >= 0; d--) temporario[k++] = L"0123456789abcdef"[(numero >> (4 * d)) & 0xF];
  for (const wchar_t *q = L".tmp"; *q; q++) temporario[k++] = *q;
  temporario[k] = 0;
  if (!cabe(temporario)) {
    causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, true, p);
    return FALHOU;
  }
  EnterCriticalSection(&guarda);
  HANDLE h = CreateFileW(temporario, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, NULL, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, NULL);
  DWORD erro = GetLastError();
  if (h != INVALID_HANDLE_VALUE) temporario_existe = true;
  LeaveCriticalSection(&guarda);
  if (h == INVALID_HANDLE_VALUE) {
    if (erro == ERROR_FILE_EXISTS || erro == ERROR_ALREADY_EXISTS) {
      causa_sistema(ERROR_FILE_EXISTS, NULL, true, p);
      return NOME_TOMADO;
    }
    // A writable output is replaced through a new file beside it: the folder refused it.
    if (erro == ERROR_ACCESS_DENIED && e_pasta(pastasaida))
      causa_pasta_fechada(mostra(nomesaida, mostrado), p->texto, sizeof p->texto);
    else
      causa_da_saida(erro, p);
    return FALHOU;
  }
  if (!para_utf8(temporario, temporarioutf8, sizeof temporarioutf8)) temporarioutf8[0] = 0;
  s->temporario = temporarioutf8;
  s->fluxo = fluxo_de(h, true);
  if (!s->fluxo) {
    causa_da_gravacao(p);
    apaga_temporario(p);
    return FALHOU;
  }
  return FEITO;
}

// --- the output: put in place --------------------------------------------------------------

desfecho grava_ate_o_disco(saida *s, porque *p) {
  if (FlushFileBuffers(handle_de(s->fluxo))) return FEITO;
  causa_sistema(GetLastError(), NULL, true, p);
  return FALHOU;
}

desfecho poe_no_lugar(saida *s, porque *p) {
  bool substitui = s->destino == DESTINO_SUBSTITUIDO;
  if (substitui) {
    // The replaced file's attributes (hidden, system, archive, not indexed); read-only is
    // refused before. The security descriptor would take ADVAPI32, which the tool does not
    // import: the new file has its folder's, as any file made there.
    if (!SetFileAttributesW(temporario, atributosfinal ? atributosfinal : FILE_ATTRIBUTE_NORMAL)) {
      causa_sistema(GetLastError(), NULL, true, p);
      return FALHOU_TROCA;
    }
    // Right before the rename, the name still reaches the file that was checked, whose
    // handle has kept it from being taken for another; then the handle goes, since a file
    // still open cannot be renamed over on NTFS.
    bool mesmo = final_e(checadaid);
    fecha(&checada);
    if (!mesmo) return TROCADA;
  }
  // A new output takes no name that another file took meanwhile.
  EnterCriticalSection(&guarda);
  BOOL movido = MoveFileExW(temporario, final, substitui ? MOVEFILE_REPLACE_EXISTING : 0);
  DWORD erro = GetLastError();
  if (movido) temporario_existe = false;
  LeaveCriticalSection(&guarda);
  if (movido) return FEITO;
  if (!substitui && (erro == ERROR_ALREADY_EXISTS || erro == ERROR_FILE_EXISTS)) return TROCADA;
  causa_da_saida(erro, p);
  return FALHOU_TROCA;
}
