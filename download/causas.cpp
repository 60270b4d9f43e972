// The phrases that say why a file or a program could not be used, and which Windows codes
// and errno values lead to each. No Windows header: the codes are the documented numbers.
// Each phrase is written in the program's form (na_forma_do_programa, causas.h).
#include "download/causas.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum {
  NAO_EXISTE,
  ACESSO_NEGADO,
  SOMENTE_LEITURA,
  DISCO_PROTEGIDO,
  EM_USO,
  DISCO_CHEIO,
  GRANDE_DEMAIS,
  NAO_E_PROGRAMA,
  ADMINISTRADOR,
  PASTA,
  SEM_PASTA,
  NOME_LONGO,
  LINKS_DEMAIS,
  DISPOSITIVO_AUSENTE,
  DISPOSITIVO_DE_OUTRO_USO,
  SOCKET_OU_AUSENTE,
  ABERTOS_DEMAIS,
  CARACTERE_INVALIDO,
  DISCO_INTEIRO,
  PONTO_DE_MONTAGEM,
  SEM_CAUSA,
  OUTRA
};

static const char *frase(int causa) {
  switch (causa) {
    case NAO_EXISTE:
      return "o arquivo não existe";
    case ACESSO_NEGADO:
      return "o acesso foi negado";
    case SOMENTE_LEITURA:
      return "o arquivo está protegido contra gravação";
    case DISCO_PROTEGIDO:
      return "o disco está protegido contra gravação";
    case EM_USO:
      return "o arquivo está em uso por outro programa";
    case DISCO_CHEIO:
      return "o disco está cheio";
    case GRANDE_DEMAIS:
      return "o arquivo passou do tamanho máximo permitido";
    case NAO_E_PROGRAMA:
      return "não é um programa que este Windows possa executar";
    case ADMINISTRADOR:
      return "o programa exige direitos de administrador";
    case PASTA:
      return "é uma pasta, não um arquivo";
    case SEM_PASTA:
      return "a pasta não existe";
    case NOME_LONGO:
      return "o nome é longo demais";
    case LINKS_DEMAIS:
      return "há links demais no caminho (talvez um link aponte para si mesmo)";
    case DISPOSITIVO_AUSENTE:
      return "é um dispositivo, que não está disponível";
    case DISPOSITIVO_DE_OUTRO_USO:
      return "é um dispositivo, que não pode ser usado como arquivo";
    case SOCKET_OU_AUSENTE:
      return "não é um arquivo: é um socket, ou um dispositivo que não está presente";
    case ABERTOS_DEMAIS:
      return "há arquivos abertos demais";
    case CARACTERE_INVALIDO:
      return "o nome tem um caractere que não vale em nomes de arquivo";
    case DISCO_INTEIRO:
      return "não é um arquivo: é um disco inteiro ou um dispositivo";
    case PONTO_DE_MONTAGEM:
      return "é um ponto de montagem";
    case SEM_CAUSA:
      return "o sistema não informou a causa";
  }
  return NULL;
}

// What the attributes tell comes before the code: a folder opens as access denied (and a
// program start on one fails with other codes too), a read-only file as access denied, a
// file in a folder that is not there as a path not found (or, under Wine, another code).
static int pelo_alvo(int causa, int alvo) {
  if (alvo == ALVO_PASTA) return PASTA;
  if (alvo == ALVO_SEM_PASTA) return SEM_PASTA;
  if (alvo == ALVO_SOMENTE_LEITURA && causa == ACESSO_NEGADO) return SOMENTE_LEITURA;
  if (alvo == ALVO_PONTO_DE_MONTAGEM && causa == EM_USO) return PONTO_DE_MONTAGEM;
  return causa;
}

// Room for a phrase of this file in the program's form: UTF-8 takes at most three bytes for
// a byte of Windows-1252.
enum { TAMANHO_FRASE = 3 * 256 };

static void escreve(int causa, const char *numero, char *destino, size_t tamanho) {
  if (tamanho == 0) return;
  char espaco[TAMANHO_FRASE];
  if (causa == OUTRA)
    snprintf(destino, tamanho, na_forma_do_programa("erro %s do sistema", espaco, sizeof espaco), numero);
  else
    snprintf(destino, tamanho, "%s", na_forma_do_programa(frase(causa), espaco, sizeof espaco));
}

static int de_windows(unsigned long codigo) {
  switch (codigo) {
    case 0:
      return SEM_CAUSA;
    case 2:  // ERROR_FILE_NOT_FOUND
    case 3:  // ERROR_PATH_NOT_FOUND
      return NAO_EXISTE;
    case 4:  // ERROR_TOO_MANY_OPEN_FILES
      return ABERTOS_DEMAIS;
    case 5:  // ERROR_ACCESS_DENIED
      return ACESSO_NEGADO;
    case 50:  // ERROR_NOT_SUPPORTED: a whole volume (\\.\C:) or a device opened as a file
      return DISCO_INTEIRO;
    case 123:  // ERROR_INVALID_NAME: * ? < > | " or another character no file name takes
      return CARACTERE_INVALIDO;
    case 19:  // ERROR_WRITE_PROTECT
      return DISCO_PROTEGIDO;
    case 32:  // ERROR_SHARING_VIOLATION
    case 33:  // ERROR_LOCK_VIOLATION
      return EM_USO;
    case 39:   // ERROR_HANDLE_DISK_FULL
    case 112:  // ERROR_DISK_FULL
      return DISCO_CHEIO;
    case 223:  // ERROR_FILE_TOO_LARGE
      return GRANDE_DEMAIS;
    case 11:   // ERROR_BAD_FORMAT
    case 129:  // ERROR_CHILD_NOT_COMPLETE: a program for another mode of Windows
    case 191:  // ERROR_INVALID_EXE_SIGNATURE
    case 192:  // ERROR_EXE_MARKED_INVALID
    case 193:  // ERROR_BAD_EXE_FORMAT
    case 216:  // ERROR_EXE_MACHINE_TYPE_MISMATCH
      return NAO_E_PROGRAMA;
    case 740:  // ERROR_ELEVATION_REQUIRED
      return ADMINISTRADOR;
    case 111:  // ERROR_BUFFER_OVERFLOW: a file name too long
    case 206:  // ERROR_FILENAME_EXCED_RANGE
      return NOME_LONGO;
    case 1921:  // ERROR_CANT_RESOLVE_FILENAME: a chain of links that never ends
      return LINKS_DEMAIS;
    case 6:  // ERROR_INVALID_HANDLE: a device name (CON) with no such device behind it
      return DISPOSITIVO_AUSENTE;
    case 66:  // ERROR_BAD_DEV_TYPE: a device (PRN, LPT1) that takes no file's bytes
      return DISPOSITIVO_DE_OUTRO_USO;
  }
  // ERROR_INVALID_STARTING_CODESEG to ERROR_INFLOOP_IN_RELOC_CHAIN: a 16-bit or OS/2
  // executable that this Windows cannot load.
  if (codigo >= 188 && codigo <= 202) return NAO_E_PROGRAMA;
  return OUTRA;
}

static int de_errno(int erro) {
  switch (erro) {
    case 0:
      return SEM_CAUSA;
    case ENOENT:
    case ENOTDIR:
      return NAO_EXISTE;
    case EACCES:
    case EPERM:
      return ACESSO_NEGADO;
    case EROFS:
      return DISCO_PROTEGIDO;
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
      return EM_USO;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return DISCO_CHEIO;
    case EFBIG:  // past a size limit (ulimit -f) or the file system's largest file
      return GRANDE_DEMAIS;
    case ENOEXEC:
      return NAO_E_PROGRAMA;
    case EISDIR:
      return PASTA;
    case ENAMETOOLONG:
      return NOME_LONGO;
    case ELOOP:
      return LINKS_DEMAIS;
    case ENXIO:  // a socket, or a device file with no device behind it (/dev/tty without a terminal)
      return SOCKET_OU_AUSENTE;
    case EMFILE:
    case ENFILE:
      return ABERTOS_DEMAIS;
  }
  return OUTRA;
}

void causa_windows(unsigned long codigo, int alvo, char *causa, size_t tamanho) {
  char numero[24];
  snprintf(numero, sizeof numero, "%lu", codigo);
  escreve(pelo_alvo(de_windows(codigo), alvo), numero, causa, tamanho);
}

void causa_errno(int erro, int alvo, char *causa, size_t tamanho) {
  char numero[24];
  snprintf(numero, sizeof numero, "%d", erro);
  escreve(pelo_alvo(de_errno(erro), alvo), numero, causa, tamanho);
}

size_t tamanho_da_pasta(const char *nome) {
  size_t tamanho = 0;
  for (size_t i = 0; nome[i]; i++)
    if (strchr(SEPARADORES, nome[i])) tamanho = i + 1;
  return tamanho;
}

bool pasta_de(const char *nome, char *pasta, size_t tamanhopasta) {
  size_t tamanho = tamanho_da_pasta(nome);
  if (tamanho >= tamanhopasta || tamanhopasta < 2) return false;
  if (tamanho == 0) {
    strcpy(pasta, ".");
  } else {
    memcpy(pasta, nome, tamanho);
    pasta[tamanho] = 0;
  }
  return true;
}

void causa_nao_e_pasta(const char *parte, char *causa, size_t tamanho) {
  char espaco[TAMANHO_FRASE];
  snprintf(causa, tamanho, na_forma_do_programa("\"%s\" não é uma pasta", espaco, sizeof espaco), parte);
}

void causa_pasta_fechada(const char *nome, char *causa, size_t tamanho) {
  char espaco[TAMANHO_FRASE];
  size_t pasta = tamanho_da_pasta(nome);
  if (pasta == 0) {
    snprintf(causa, tamanho, "%s",
             na_forma_do_programa("a pasta de trabalho não permite criar arquivos", espaco, sizeof espaco));
    return;
  }
  // The folder as it was written, without its last separator unless that is all of it
  // ("/", "\\") or follows a drive ("C:\\").
  if (pasta > 1 && nome[pasta - 1] != ':' && nome[pasta - 2] != ':') pasta--;
  snprintf(causa, tamanho,
           na_forma_do_programa("a pasta \"%.*s\" não permite criar arquivos", espaco, sizeof espaco),
           (int)pasta, nome);
}

void causa_pasta_so_acrescimos(const char *nome, char *causa, size_t tamanho) {
  static const char depois[] =
      "tem o atributo a (só acréscimos), que não deixa apagar nem renomear os arquivos dela: o dono dela "
      "ou o root pode tirá-lo com chattr -a, ou grave a SAÍDA em outra pasta";
  static_assert(3 * sizeof depois < TAMANHO_FRASE, "the phrase fits its UTF-8 form");
  char espaco[TAMANHO_FRASE], espacodepois[TAMANHO_FRASE];
  const char *resto = na_forma_do_programa(depois, espacodepois, sizeof espacodepois);
  size_t pasta = tamanho_da_pasta(nome);
  if (pasta == 0) {
    snprintf(causa, tamanho, na_forma_do_programa("a pasta de trabalho %s", espaco, sizeof espaco), resto);
    return;
  }
  if (pasta > 1) pasta--;
  snprintf(causa, tamanho, na_forma_do_programa("a pasta \"%.*s\" %s", espaco, sizeof espaco), (int)pasta,
           nome, resto);
}

void causa_nome_de_dispositivo(const char *dispositivo, const char *caminho, const char *novo, bool gravando,
                               char *causa, size_t tamanho) {
  char espaco[TAMANHO_FRASE];
  int n =
      snprintf(causa, tamanho,
               na_forma_do_programa("o Windows toma esse nome pelo dispositivo %s", espaco, sizeof espaco),
               dispositivo);
  if (n < 0 || (size_t)n >= tamanho) return;
  if (caminho)
    snprintf(
        causa + n, tamanho - (size_t)n,
        na_forma_do_programa(" (para usar o arquivo, renomeie-o: ren \"%s\" \"%s\")", espaco, sizeof espaco),
        caminho, novo);
  else if (gravando)
    snprintf(causa + n, tamanho - (size_t)n, "%s",
             na_forma_do_programa(" (escolha outro nome para a SAÍDA)", espaco, sizeof espaco));
}
