// converte_prom: converts a PROM hex file into the bytes that the send writes to
// "lista.bin", makes a PROM hex file from raw bytes, or checks that a file is well formed.
// "-" stands for standard input/output. Its messages say why a file failed in the phrases
// of the send's boxes, and reach a Windows console as UTF-16.
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "download/causas.h"
#ifdef _WIN32
#include "download/causas_win32.h"
#endif
#include "download/conversao.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

// Every line fits an 80-column console.
static const char *const USO =
    "uso: converte_prom ENTRADA SAÍDA\n"
    "     converte_prom --para-hex ENTRADA SAÍDA\n"
    "     converte_prom --verifica ENTRADA\n"
    "\n"
    "Converte um arquivo de PROM nos bytes que a placa recebe, faz um arquivo de\n"
    "PROM a partir de bytes, ou verifica se um arquivo de PROM está no formato\n"
    "correto.\n"
    "\n"
    "converte_prom ENTRADA SAÍDA\n"
    "    Lê o arquivo de PROM ENTRADA, dois caracteres por byte, e grava os bytes\n"
    "    em SAÍDA, como o envio para a placa grava o arquivo lista.bin.\n"
    "converte_prom --para-hex ENTRADA SAÍDA\n"
    "    Faz o contrário: grava cada byte de ENTRADA (um arquivo .bin, por exemplo)\n"
    "    em SAÍDA como dois dígitos hexadecimais maiúsculos, sem espaço nem quebra\n"
    "    de linha. O resultado é um arquivo de PROM.\n"
    "converte_prom --verifica ENTRADA\n"
    "    Não grava nada: diz se ENTRADA está no formato correto, só dígitos\n"
    "    hexadecimais (0 a 9, A a F, a a f) e em número par, ou onde está o\n"
    "    primeiro erro.\n"
    "\n"
    "\"-\" no lugar de ENTRADA é a entrada padrão; no lugar de SAÍDA, a saída padrão.\n"
    "Uma SAÍDA que já existe só é substituída quando a conversão termina sem erro.\n"
    "ENTRADA e SAÍDA não podem ser o mesmo arquivo.\n"
    "Código de saída: 0 quando deu certo, 1 quando algo falhou ou o arquivo não está\n"
    "no formato correto, 2 quando os argumentos estão errados.\n";

static char bufentrada[TAMANHO_BUFFER_FLUXO];
static char bufsaida[TAMANHO_BUFFER_FLUXO];

// --- messages --------------------------------------------------------------------------

#ifdef __MINGW_PRINTF_FORMAT
#define FORMATO(a, b) __attribute__((format(__MINGW_PRINTF_FORMAT, a, b)))
#else
#define FORMATO(a, b) __attribute__((format(printf, a, b)))
#endif

#ifdef _WIN32
// Room for any message: the names in it come from a command line of at most 32767
// characters, or are paths of at most MAX_PATH.
static char textomensagem[40000];

// A console shows bytes in its own code page (850 in Brazil: "não" as "nÒo"), but UTF-16
// in any font. The text is Windows-1252, as every string of ours; each line feed gets the
// carriage return that a text stream would have written before it.
static void escreve_console(HANDLE console, const char *texto, size_t tamanho) {
  enum { BLOCO = 512 };
  wchar_t largo[BLOCO], linhas[2 * BLOCO];
  for (size_t inicio = 0; inicio < tamanho; inicio += BLOCO) {
    int n = (int)(tamanho - inicio < (size_t)BLOCO ? tamanho - inicio : (size_t)BLOCO);
    int m = MultiByteToWideChar(1252, 0, texto + inicio, n, largo, BLOCO);
    if (m <= 0) return;
    DWORD total = 0;
    for (int i = 0; i < m; i++) {
      if (largo[i] == L'\n') linhas[total++] = L'\r';
      linhas[total++] = largo[i];
    }
    for (DWORD feito = 0, escritos = 0; feito < total; feito += escritos)
      if (!WriteConsoleW(console, linhas + feito, total - feito, &escritos, NULL) || escritos == 0) return;
  }
}
#endif

// A message for people, to standard output or standard error. On Windows a console gets
// it through WriteConsoleW; a file or a pipe gets the Windows-1252 bytes. Converted data
// never passes here: it stays bytes whatever the output is.
static void mensagem(FILE *fluxo, const char *formato, ...) FORMATO(2, 3);
static void mensagem(FILE *fluxo, const char *formato, ...) {
  va_list argumentos;
  va_start(argumentos, formato);
#ifdef _WIN32
  int n = vsnprintf(textomensagem, sizeof textomensagem, formato, argumentos);
  va_end(argumentos);
  if (n < 0) return;
  size_t tamanho = (size_t)n < sizeof textomensagem ? (size_t)n : sizeof textomensagem - 1;
  HANDLE h = (HANDLE)_get_osfhandle(_fileno(fluxo));
  DWORD modo;
  if (h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &modo)) {
    fflush(fluxo);  // what the stream holds comes first
    escreve_console(h, textomensagem, tamanho);
  } else {
    fwrite(textomensagem, 1, tamanho, fluxo);
  }
#else
  vfprintf(fluxo, formato, argumentos);
  va_end(argumentos);
#endif
}

static int uso(void) {
  mensagem(stderr, "%s", USO);
  return 2;
}

// --- causes ------------------------------------------------------------------------------

// Why the last failure happened, in the phrases of the send's boxes, for the message.
static char causa[TAMANHO_CAUSA];

// Sets causa after a failed call of the C runtime on nome (NULL: nothing to look at), from
// the cause that the call left; defined for each platform below.
static void causa_fluxo(const char *nome, bool gravando);

// Only "-" and the options listed are taken for anything but a file name.
static bool e_opcao(const char *argumento) { return argumento[0] == '-' && argumento[1] != 0; }

static const char *nome_de(const char *argumento, const char *padrao) {
  return strcmp(argumento, "-") == 0 ? padrao : argumento;
}

static FILE *abre_entrada(const char *nome) {
  if (strcmp(nome, "-") != 0) return fopen(nome, "rb");
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  return stdin;
}

static FILE *abre_saida(const char *nome) {
  if (strcmp(nome, "-") != 0) return fopen(nome, "wb");
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return stdout;
}

// How a byte that is not a digit looks, for the message of --verifica.
static void descreve_byte(int c, char *descricao, size_t tamanho) {
  switch (c) {
    case '\n':
      snprintf(descricao, tamanho, "quebra de linha, LF");
      break;
    case '\r':
      snprintf(descricao, tamanho, "retorno de carro, CR");
      break;
    case '\t':
      snprintf(descricao, tamanho, "tabulação");
      break;
    case ' ':
      snprintf(descricao, tamanho, "espaço");
      break;
    default:
      if (c > 0x20 && c < 0x7F)
        snprintf(descricao, tamanho, "\"%c\"", c);
      else
        snprintf(descricao, tamanho, "caractere de controle ou fora do ASCII");
  }
}

static int verifica(const char *argumento) {
  const char *nome = nome_de(argumento, "entrada padrão");
  limpa_erros();
  FILE *arq = abre_entrada(argumento);
  if (!arq) {
    causa_fluxo(argumento, false);
    mensagem(stderr, "converte_prom: não foi possível abrir %s: %s\n", nome, causa);
    return 1;
  }
  setvbuf(arq, bufentrada, _IOFBF, sizeof bufentrada);

  unsigned long long posicao;
  int valor;
  char descricao[64];
  limpa_erros();
  int resultado = verifica_formato(arq, &posicao, &valor);
  // A stream that fails part-way says why through the code alone.
  if (resultado == FORMATO_ERRO_LEITURA) causa_fluxo(NULL, false);
  if (arq != stdin) fclose(arq);

  switch (resultado) {
    case FORMATO_CORRETO:
      mensagem(stdout, "%s: formato correto, %llu dígitos hexadecimais (%llu bytes)\n", nome, posicao,
               posicao / 2);
      return 0;
    case FORMATO_BYTE_INVALIDO:
      descreve_byte(valor, descricao, sizeof descricao);
      mensagem(stdout,
               "%s: o byte na posição %llu (contando a partir de 0) vale 0x%02X (%s) "
               "e não é um dígito hexadecimal\n",
               nome, posicao, (unsigned)valor, descricao);
      return 1;
    case FORMATO_IMPAR:
      mensagem(stdout,
               "%s: número ímpar de dígitos hexadecimais (%llu): "
               "o último fica sem par e é descartado\n",
               nome, posicao);
      return 1;
    default:
      mensagem(stderr, "converte_prom: erro de leitura em %s após %llu bytes: %s\n", nome, posicao, causa);
      return 1;
  }
}

// --- the output: same-file guard and replacement through a temporary file -------------

// What tells one regular file from another whatever name or link reaches it: device and
// inode natively, volume serial number and file index on Windows. Anything else (a pipe, a
// terminal, a device) has none: writing to it destroys no file.
struct identidade {
  bool conhecida;
  unsigned long long volume, indice;
};

static bool mesmo_arquivo(const identidade &a, const identidade &b) {
  return a.conhecida && b.conhecida && a.volume == b.volume && a.indice == b.indice;
}

// What an output name stands for before anything is written.
enum {
  SAIDA_NOVA,      // nothing by that name yet: made through a temporary file
  SAIDA_COMUM,     // a regular file: replaced through a temporary file
  SAIDA_NO_LUGAR,  // a device, a FIFO, a directory...: opened with "wb" and written in place
  SAIDA_INTOCAVEL  // a regular file that cannot be replaced (read-only, in use): causa says why
};

#ifdef _WIN32
enum { TAMANHO_CAMINHO = MAX_PATH };

// The cause of a failed Win32 call on nome, from its code (GetLastError).
static void causa_sistema(DWORD codigo, const char *nome, bool gravando) {
  causa_windows(codigo, alvo_de(nome, gravando), causa, sizeof causa);
}

static void causa_fluxo(const char *nome, bool gravando) {
  causa_do_fluxo(nome, gravando, causa, sizeof causa);
}

// The identity of what h is open on, and its attributes, when it is a file on a disk; NUL,
// CON, a pipe and, under Wine, a link to a Unix device such as /dev/full have none.
static identidade identidade_do_handle(HANDLE h, DWORD *atributos) {
  identidade id = {false, 0, 0};
  BY_HANDLE_FILE_INFORMATION info;
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    id.conhecida = true;
    id.volume = info.dwVolumeSerialNumber;
    id.indice = (unsigned long long)info.nFileIndexHigh << 32 | info.nFileIndexLow;
    if (atributos) *atributos = info.dwFileAttributes;
  }
  return id;
}

static identidade identidade_de(int descritor) {
  return identidade_do_handle((HANDLE)_get_osfhandle(descritor), NULL);
}

// Windows XP has no way to follow a symbolic link by name: the name is the file.
static bool resolve_ligacoes(const char *nome, char *destino) {
  if (strlen(nome) >= TAMANHO_CAMINHO) {
    causa_sistema(ERROR_FILENAME_EXCED_RANGE, NULL, true);
    return false;
  }
  strcpy(destino, nome);
  return true;
}

// The output is opened without truncation and with full sharing, only to read what it is.
static int examina_saida(const char *nome, identidade *id) {
  const DWORD todos = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  *id = identidade{false, 0, 0};
  HANDLE h = CreateFileA(nome, FILE_READ_ATTRIBUTES, todos, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    DWORD erro = GetLastError();
    if (erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND) return SAIDA_NOVA;
    // A directory, or a name the system refuses: fopen says why, as it always did.
    return SAIDA_NO_LUGAR;
  }
  DWORD atributos = 0;
  *id = identidade_do_handle(h, &atributos);
  CloseHandle(h);
  if (!id->conhecida) return SAIDA_NO_LUGAR;
  if (atributos & FILE_ATTRIBUTE_READONLY) {
    causa_windows(ERROR_ACCESS_DENIED, ALVO_SOMENTE_LEITURA, causa, sizeof causa);
    return SAIDA_INTOCAVEL;
  }
  // Replacing a file takes the right to delete it, which a program that holds it open
  // without sharing denies: better to know now than after the whole conversion.
  h = CreateFileA(nome, DELETE, todos, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    causa_sistema(GetLastError(), nome, true);
    return SAIDA_INTOCAVEL;
  }
  CloseHandle(h);
  return SAIDA_COMUM;
}

// A new file in the output's folder, where a rename can put it in the output's place.
static FILE *cria_temporario(const char *destino, bool existe, char *nometemp) {
  (void)existe;  // the new file takes the folder's permissions, as any file made there
  char pasta[TAMANHO_CAMINHO];
  pasta_de(destino, pasta, sizeof pasta);  // destino fits in TAMANHO_CAMINHO, so its folder does
  if (!GetTempFileNameA(pasta, "cvp", 0, nometemp)) {
    causa_sistema(GetLastError(), destino, true);
    return NULL;
  }
  limpa_erros();
  FILE *arquivo = fopen(nometemp, "wb");
  if (!arquivo) {
    causa_fluxo(nometemp, true);
    DeleteFileA(nometemp);
  }
  return arquivo;
}

static bool substitui(const char *nometemp, const char *destino) {
  if (MoveFileExA(nometemp, destino, MOVEFILE_REPLACE_EXISTING)) return true;
  causa_sistema(GetLastError(), destino, true);
  return false;
}
#else
enum { TAMANHO_CAMINHO = PATH_MAX };

// What nome is, looked at only after a failure on it: a folder, a file that no one may
// write and that was to be written, or a name in a folder that is not there explains the
// failure better than errno does. NULL (a standard stream, a failure part-way): nothing
// to look at.
static int alvo_de(const char *nome, bool gravando) {
  if (!nome) return ALVO_ARQUIVO;
  struct stat info;
  if (stat(nome, &info) == 0) {
    if (S_ISDIR(info.st_mode)) return ALVO_PASTA;
    if (gravando && S_ISREG(info.st_mode) && !(info.st_mode & 0222)) return ALVO_SOMENTE_LEITURA;
    return ALVO_ARQUIVO;
  }
  if (errno != ENOENT && errno != ENOTDIR) return ALVO_ARQUIVO;
  char pasta[TAMANHO_CAMINHO];
  if (!pasta_de(nome, pasta, sizeof pasta)) return ALVO_ARQUIVO;
  if (stat(pasta, &info) != 0) return errno == ENOENT || errno == ENOTDIR ? ALVO_SEM_PASTA : ALVO_ARQUIVO;
  return S_ISDIR(info.st_mode) ? ALVO_ARQUIVO : ALVO_SEM_PASTA;
}

// The cause of a failed call on nome, from its errno value.
static void causa_sistema(int erro, const char *nome, bool gravando) {
  causa_errno(erro, alvo_de(nome, gravando), causa, sizeof causa);
}

static void causa_fluxo(const char *nome, bool gravando) {
  int erro = errno;
  causa_sistema(erro, nome, gravando);
}

static identidade identidade_de(int descritor) {
  identidade id = {false, 0, 0};
  struct stat info;
  if (fstat(descritor, &info) == 0 && S_ISREG(info.st_mode)) {
    id.conhecida = true;
    id.volume = info.st_dev;
    id.indice = info.st_ino;
  }
  return id;
}

// Follows the symbolic links of an output name to the name they end at, which need not
// exist yet: the link stays, and what it points to is replaced or made.
static bool resolve_ligacoes(const char *nome, char *destino) {
  if (strlen(nome) >= TAMANHO_CAMINHO) {
    causa_sistema(ENAMETOOLONG, NULL, true);
    return false;
  }
  strcpy(destino, nome);
  for (int saltos = 0; saltos < 40; saltos++) {
    char alvo[TAMANHO_CAMINHO];
    ssize_t tamanho = readlink(destino, alvo, sizeof alvo);
    if (tamanho < 0) {
      // Not a link, or nothing there: this is the name.
      if (errno == EINVAL || errno == ENOENT) return true;
      causa_sistema(errno, NULL, true);
      return false;
    }
    if ((size_t)tamanho == sizeof alvo) {
      causa_sistema(ENAMETOOLONG, NULL, true);
      return false;
    }
    alvo[tamanho] = 0;
    // A relative target is taken from the link's own folder.
    const char *barra = strrchr(destino, '/');
    size_t pasta = alvo[0] == '/' || !barra ? 0 : (size_t)(barra - destino + 1);
    if (pasta + (size_t)tamanho >= TAMANHO_CAMINHO) {
      causa_sistema(ENAMETOOLONG, NULL, true);
      return false;
    }
    memcpy(destino + pasta, alvo, (size_t)tamanho + 1);
  }
  causa_sistema(ELOOP, NULL, true);
  return false;
}

static int examina_saida(const char *nome, identidade *id) {
  struct stat info;
  *id = identidade{false, 0, 0};
  if (stat(nome, &info) != 0) return errno == ENOENT ? SAIDA_NOVA : SAIDA_NO_LUGAR;
  if (!S_ISREG(info.st_mode)) return SAIDA_NO_LUGAR;
  id->conhecida = true;
  id->volume = info.st_dev;
  id->indice = info.st_ino;
  // A rename would replace a file that its mode forbids writing: that is refused, as
  // writing it is. An immutable file says so here too.
  if (faccessat(AT_FDCWD, nome, W_OK, AT_EACCESS) != 0) {
    causa_sistema(errno, nome, true);
    return SAIDA_INTOCAVEL;
  }
  return SAIDA_COMUM;
}

// A new file in the output's folder, where a rename can put it in the output's place.
static FILE *cria_temporario(const char *destino, bool existe, char *nometemp) {
  static const char modelo[] = ".converte_prom-XXXXXX";
  const char *barra = strrchr(destino, '/');
  size_t pasta = barra ? (size_t)(barra - destino + 1) : 0;
  if (pasta + sizeof modelo > TAMANHO_CAMINHO) {
    causa_sistema(ENAMETOOLONG, NULL, true);
    return NULL;
  }
  memcpy(nometemp, destino, pasta);
  memcpy(nometemp + pasta, modelo, sizeof modelo);
  int descritor = mkstemp(nometemp);
  if (descritor < 0) {
    causa_sistema(errno, destino, true);
    return NULL;
  }
  // The replaced file keeps its mode, and its owner and group where that is allowed (a
  // set-user or set-group bit only with them); a new one gets what "wb" would have given.
  struct stat antigo;
  mode_t modo;
  if (existe && stat(destino, &antigo) == 0) {
    modo = antigo.st_mode & 07777;
    if (fchown(descritor, antigo.st_uid, antigo.st_gid) != 0) modo &= 0777;
  } else {
    mode_t mascara = umask(0);
    umask(mascara);
    modo = 0666 & ~mascara;
  }
  FILE *arquivo = NULL;
  if (fchmod(descritor, modo) == 0) arquivo = fdopen(descritor, "wb");
  if (!arquivo) {
    causa_sistema(errno, NULL, true);
    close(descritor);
    unlink(nometemp);
  }
  return arquivo;
}

static bool substitui(const char *nometemp, const char *destino) {
  if (rename(nometemp, destino) == 0) return true;
  causa_sistema(errno, destino, true);
  return false;
}
#endif

// parahex chooses the direction: raw bytes into a PROM hex file instead of the other way.
// An output that is a regular file, or none yet, is written to a temporary file beside it
// that takes its place only once the whole conversion has succeeded: a failure leaves the
// old output as it was. Devices, FIFOs and standard output are written in place.
static int converte(const char *argentrada, const char *argsaida, bool parahex) {
  const char *nomeentrada = nome_de(argentrada, "entrada padrão");
  const char *nomesaida = nome_de(argsaida, "saída padrão");
  bool padrao = strcmp(argsaida, "-") == 0;

  // The input is opened first: a name that cannot be read leaves the output untouched.
  limpa_erros();
  FILE *arq1 = abre_entrada(argentrada);
  if (!arq1) {
    causa_fluxo(argentrada, false);
    mensagem(stderr, "converte_prom: não foi possível abrir %s: %s\n", nomeentrada, causa);
    return 1;
  }

  // Nothing is opened for writing before the output is known not to be the input, by any
  // name or link, and to be replaceable.
  static char destino[TAMANHO_CAMINHO], nometemp[TAMANHO_CAMINHO];
  identidade saida = {false, 0, 0};
  int tipo = SAIDA_NO_LUGAR;
  const char *falha = NULL;
  if (padrao) {
    saida = identidade_de(fileno(stdout));
  } else if (!resolve_ligacoes(argsaida, destino)) {
    falha = "não foi possível criar";
  } else {
    tipo = examina_saida(destino, &saida);
  }
  if (!falha && mesmo_arquivo(identidade_de(fileno(arq1)), saida)) {
    if (strcmp(nomeentrada, nomesaida) == 0)
      mensagem(stderr, "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s); nada foi alterado.\n",
               nomeentrada);
    else
      mensagem(stderr, "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi alterado.\n",
               nomeentrada, nomesaida);
    if (arq1 != stdin) fclose(arq1);
    return 1;
  }
  bool temporario = tipo == SAIDA_NOVA || tipo == SAIDA_COMUM;
  FILE *arq2 = NULL;
  if (!falha) {
    if (tipo == SAIDA_INTOCAVEL) {
      falha = "não é possível substituir";
    } else if (temporario) {
      arq2 = cria_temporario(destino, tipo == SAIDA_COMUM, nometemp);
      if (!arq2) falha = tipo == SAIDA_COMUM ? "não é possível substituir" : "não foi possível criar";
    } else {
      limpa_erros();
      arq2 = abre_saida(argsaida);
      if (!arq2) {
        falha = "não foi possível criar";
        causa_fluxo(argsaida, true);
      }
    }
  }
  if (!arq2) {
    if (tipo == SAIDA_COMUM || tipo == SAIDA_INTOCAVEL)
      mensagem(stderr, "converte_prom: %s %s: %s; nada foi alterado.\n", falha, nomesaida, causa);
    else
      mensagem(stderr, "converte_prom: %s %s: %s\n", falha, nomesaida, causa);
    if (arq1 != stdin) fclose(arq1);
    return 1;
  }
  setvbuf(arq1, bufentrada, _IOFBF, sizeof bufentrada);
  setvbuf(arq2, bufsaida, _IOFBF, sizeof bufsaida);

  limpa_erros();
  if (parahex)
    converte_para_hex(arq1, arq2);
  else
    converte_arquivo(arq1, arq2);
  // The conversion stops at the first failure, so the cause is that failure's. A stream
  // that fails part-way says why through the code alone.
  bool falhouleitura = ferror(arq1) != 0;
  bool falhouescrita = ferror(arq2) != 0;
  if (falhouleitura || falhouescrita) causa_fluxo(NULL, falhouescrita && !falhouleitura);
  if (arq1 != stdin) fclose(arq1);

  // fclose alone is not enough: msvcrt's returns 0 after a flush that failed.
  if (!falhouleitura && !falhouescrita) {
    limpa_erros();
    falhouescrita = fflush(arq2) != 0 || ferror(arq2) != 0;
    if (falhouescrita) causa_fluxo(NULL, true);
  }
  if (arq2 != stdout) {
    limpa_erros();
    if (fclose(arq2) != 0 && !falhouleitura && !falhouescrita) {
      falhouescrita = true;
      causa_fluxo(NULL, true);
    }
  }

  if (!falhouleitura && !falhouescrita) {
    if (!temporario || substitui(nometemp, destino)) return 0;
    if (tipo == SAIDA_COMUM)
      mensagem(stderr, "converte_prom: não é possível substituir %s: %s; nada foi alterado.\n", nomesaida,
               causa);
    else
      mensagem(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, causa);
  } else if (falhouleitura) {
    mensagem(stderr, "converte_prom: erro de leitura em %s: %s\n", nomeentrada, causa);
  } else {
    mensagem(stderr, "converte_prom: erro ao gravar %s: %s\n", nomesaida, causa);
  }
  if (temporario) {
    limpa_erros();
    if (remove(nometemp) != 0) {
      causa_fluxo(nometemp, true);
      mensagem(stderr, "converte_prom: não foi possível apagar o arquivo temporário %s: %s\n", nometemp,
               causa);
    } else if (falhouleitura || falhouescrita) {
      mensagem(
          stderr,
          tipo == SAIDA_COMUM ? "converte_prom: %s não foi alterado\n" : "converte_prom: %s não foi criado\n",
          nomesaida);
    }
  }
  return 1;
}

int main(int argc, char **argv) {
  if (argc == 3 && strcmp(argv[1], "--verifica") == 0) return e_opcao(argv[2]) ? uso() : verifica(argv[2]);
  if (argc == 4 && strcmp(argv[1], "--para-hex") == 0)
    return e_opcao(argv[2]) || e_opcao(argv[3]) ? uso() : converte(argv[2], argv[3], true);
  if (argc == 3 && !e_opcao(argv[1]) && !e_opcao(argv[2])) return converte(argv[1], argv[2], false);
  return uso();
}
