// converte_prom: converts a PROM hex file into the bytes that the send writes to
// "lista.bin", makes a PROM hex file from raw bytes, or checks that a file is well formed.
// "-" stands for standard input/output.
#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "download/conversao.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <limits.h>
#include <unistd.h>
#endif

static const char *const USO =
    "uso: converte_prom ENTRADA SAIDA\n"
    "     converte_prom --para-hex ENTRADA SAIDA\n"
    "     converte_prom --verifica ENTRADA\n"
    "Converte o arquivo PROM hexadecimal ENTRADA nos bytes de SAIDA, um byte por par de\n"
    "caracteres, como o envio para a placa grava lista.bin; \"-\" é a entrada ou a saída\n"
    "padrão. --para-hex faz o contrário: cada byte de ENTRADA vira dois dígitos\n"
    "hexadecimais maiúsculos em SAIDA, sem separador nem quebra de linha, o que dá um\n"
    "arquivo PROM a partir de um .bin. --verifica não converte: diz se ENTRADA tem só\n"
    "dígitos hexadecimais, em número par. Uma SAIDA que já existe só é substituída quando\n"
    "a conversão termina bem; ENTRADA e SAIDA não podem ser o mesmo arquivo.\n";

static char bufentrada[TAMANHO_BUFFER_FLUXO];
static char bufsaida[TAMANHO_BUFFER_FLUXO];

static const char *texto_erro(int erro) { return erro ? strerror(erro) : "falha sem causa informada"; }

static int uso(void) {
  fputs(USO, stderr);
  return 2;
}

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
  FILE *arq = abre_entrada(argumento);
  if (!arq) {
    fprintf(stderr, "converte_prom: não foi possível abrir %s: %s\n", nome, strerror(errno));
    return 1;
  }
  setvbuf(arq, bufentrada, _IOFBF, sizeof bufentrada);

  unsigned long long posicao;
  int valor;
  char descricao[64];
  errno = 0;
  int resultado = verifica_formato(arq, &posicao, &valor);
  int erro = errno;
  if (arq != stdin) fclose(arq);

  switch (resultado) {
    case FORMATO_CORRETO:
      printf("%s: bem formado, %llu dígitos hexadecimais (%llu bytes)\n", nome, posicao, posicao / 2);
      return 0;
    case FORMATO_BYTE_INVALIDO:
      descreve_byte(valor, descricao, sizeof descricao);
      printf(
          "%s: o byte na posição %llu (contada de 0) vale 0x%02X (%s) "
          "e não é um dígito hexadecimal\n",
          nome, posicao, (unsigned)valor, descricao);
      return 1;
    case FORMATO_IMPAR:
      printf(
          "%s: número ímpar de dígitos hexadecimais (%llu): "
          "o último fica sem par e é descartado\n",
          nome, posicao);
      return 1;
    default:
      fprintf(stderr, "converte_prom: erro de leitura em %s após %llu bytes: %s\n", nome, posicao,
              texto_erro(erro));
      return 1;
  }
}

// --- the output: same-file guard and replacement through a temporary file -------------

// Why the last of the functions below failed, for the message.
static const char *causa;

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
static const char *const EM_USO = "o arquivo está em uso por outro programa";

// The cause of a failed system call, in the words strerror gives the C runtime's errors.
static const char *texto_windows(DWORD erro) {
  switch (erro) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
      return strerror(ENOENT);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return strerror(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EM_USO;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return strerror(ENOSPC);
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
      return strerror(ENAMETOOLONG);
    case ERROR_INVALID_NAME:
      return strerror(EINVAL);
    default:
      return strerror(EIO);
  }
}

static identidade identidade_de(int descritor) {
  identidade id = {false, 0, 0};
  HANDLE h = (HANDLE)_get_osfhandle(descritor);
  BY_HANDLE_FILE_INFORMATION info;
  if (h != INVALID_HANDLE_VALUE && GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
      !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    id.conhecida = true;
    id.volume = info.dwVolumeSerialNumber;
    id.indice = (unsigned long long)info.nFileIndexHigh << 32 | info.nFileIndexLow;
  }
  return id;
}

// Windows XP has no way to follow a symbolic link by name: the name is the file.
static bool resolve_ligacoes(const char *nome, char *destino) {
  if (strlen(nome) >= TAMANHO_CAMINHO) {
    causa = strerror(ENAMETOOLONG);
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
  BY_HANDLE_FILE_INFORMATION info;
  bool disco = GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info);
  CloseHandle(h);
  // NUL, CON, a pipe; under Wine also a link to a Unix device such as /dev/full.
  if (!disco || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) return SAIDA_NO_LUGAR;
  id->conhecida = true;
  id->volume = info.dwVolumeSerialNumber;
  id->indice = (unsigned long long)info.nFileIndexHigh << 32 | info.nFileIndexLow;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) {
    causa = "o arquivo é somente leitura";
    return SAIDA_INTOCAVEL;
  }
  // Replacing a file takes the right to delete it, which a program that holds it open
  // without sharing denies: better to know now than after the whole conversion.
  h = CreateFileA(nome, DELETE, todos, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) {
    causa = texto_windows(GetLastError());
    return SAIDA_INTOCAVEL;
  }
  CloseHandle(h);
  return SAIDA_COMUM;
}

// A new file in the output's folder, where a rename can put it in the output's place.
static FILE *cria_temporario(const char *destino, bool existe, char *nometemp) {
  (void)existe;  // the new file takes the folder's permissions, as any file made there
  char pasta[TAMANHO_CAMINHO];
  size_t tamanho = 0;
  for (size_t i = 0; destino[i]; i++)
    if (destino[i] == '\\' || destino[i] == '/' || destino[i] == ':') tamanho = i + 1;
  if (tamanho == 0) {
    strcpy(pasta, ".");
  } else {
    memcpy(pasta, destino, tamanho);
    pasta[tamanho] = 0;
  }
  if (!GetTempFileNameA(pasta, "cvp", 0, nometemp)) {
    causa = texto_windows(GetLastError());
    return NULL;
  }
  FILE *arquivo = fopen(nometemp, "wb");
  if (!arquivo) {
    causa = strerror(errno);
    DeleteFileA(nometemp);
  }
  return arquivo;
}

static bool substitui(const char *nometemp, const char *destino) {
  if (MoveFileExA(nometemp, destino, MOVEFILE_REPLACE_EXISTING)) return true;
  causa = texto_windows(GetLastError());
  return false;
}
#else
enum { TAMANHO_CAMINHO = PATH_MAX };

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
    causa = strerror(ENAMETOOLONG);
    return false;
  }
  strcpy(destino, nome);
  for (int saltos = 0; saltos < 40; saltos++) {
    char alvo[TAMANHO_CAMINHO];
    ssize_t tamanho = readlink(destino, alvo, sizeof alvo);
    if (tamanho < 0) {
      // Not a link, or nothing there: this is the name.
      if (errno == EINVAL || errno == ENOENT) return true;
      causa = strerror(errno);
      return false;
    }
    if ((size_t)tamanho == sizeof alvo) {
      causa = strerror(ENAMETOOLONG);
      return false;
    }
    alvo[tamanho] = 0;
    // A relative target is taken from the link's own folder.
    const char *barra = strrchr(destino, '/');
    size_t pasta = alvo[0] == '/' || !barra ? 0 : (size_t)(barra - destino + 1);
    if (pasta + (size_t)tamanho >= TAMANHO_CAMINHO) {
      causa = strerror(ENAMETOOLONG);
      return false;
    }
    memcpy(destino + pasta, alvo, (size_t)tamanho + 1);
  }
  causa = strerror(ELOOP);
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
    causa = strerror(errno);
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
    causa = strerror(ENAMETOOLONG);
    return NULL;
  }
  memcpy(nometemp, destino, pasta);
  memcpy(nometemp + pasta, modelo, sizeof modelo);
  int descritor = mkstemp(nometemp);
  if (descritor < 0) {
    causa = strerror(errno);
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
    causa = strerror(errno);
    close(descritor);
    unlink(nometemp);
  }
  return arquivo;
}

static bool substitui(const char *nometemp, const char *destino) {
  if (rename(nometemp, destino) == 0) return true;
  causa = strerror(errno);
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
  FILE *arq1 = abre_entrada(argentrada);
  if (!arq1) {
    fprintf(stderr, "converte_prom: não foi possível abrir %s: %s\n", nomeentrada, strerror(errno));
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
      fprintf(stderr, "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s); nada foi alterado.\n",
              nomeentrada);
    else
      fprintf(stderr, "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi alterado.\n",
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
      arq2 = abre_saida(argsaida);
      if (!arq2) {
        falha = "não foi possível criar";
        causa = strerror(errno);
      }
    }
  }
  if (!arq2) {
    if (tipo == SAIDA_COMUM || tipo == SAIDA_INTOCAVEL)
      fprintf(stderr, "converte_prom: %s %s: %s; nada foi alterado.\n", falha, nomesaida, causa);
    else
      fprintf(stderr, "converte_prom: %s %s: %s\n", falha, nomesaida, causa);
    if (arq1 != stdin) fclose(arq1);
    return 1;
  }
  setvbuf(arq1, bufentrada, _IOFBF, sizeof bufentrada);
  setvbuf(arq2, bufsaida, _IOFBF, sizeof bufsaida);

  errno = 0;
  if (parahex)
    converte_para_hex(arq1, arq2);
  else
    converte_arquivo(arq1, arq2);
  // The conversion stops at the first failure, so errno is that failure's.
  int erro = errno;
  bool falhouleitura = ferror(arq1) != 0;
  if (arq1 != stdin) fclose(arq1);

  // fclose alone is not enough: msvcrt's returns 0 after a flush that failed.
  bool falhouescrita = ferror(arq2) != 0;
  if (!falhouleitura && !falhouescrita) {
    errno = 0;
    falhouescrita = fflush(arq2) != 0 || ferror(arq2) != 0;
    erro = errno;
  }
  if (arq2 != stdout) {
    errno = 0;
    if (fclose(arq2) != 0 && !falhouleitura && !falhouescrita) {
      falhouescrita = true;
      erro = errno;
    }
  }

  if (!falhouleitura && !falhouescrita) {
    if (!temporario || substitui(nometemp, destino)) return 0;
    if (tipo == SAIDA_COMUM)
      fprintf(stderr, "converte_prom: não é possível substituir %s: %s; nada foi alterado.\n", nomesaida,
              causa);
    else
      fprintf(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, causa);
  } else if (falhouleitura) {
    fprintf(stderr, "converte_prom: erro de leitura em %s: %s\n", nomeentrada, texto_erro(erro));
  } else {
    fprintf(stderr, "converte_prom: erro ao gravar %s: %s\n", nomesaida, texto_erro(erro));
  }
  if (temporario) {
    if (remove(nometemp) != 0)
      fprintf(stderr, "converte_prom: não foi possível apagar o arquivo temporário %s: %s\n", nometemp,
              strerror(errno));
    else if (falhouleitura || falhouescrita)
      fprintf(
          stderr,
          tipo == SAIDA_COMUM ? "converte_prom: %s não foi alterado\n" : "converte_prom: %s não foi criado\n",
          nomesaida);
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
