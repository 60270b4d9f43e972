// converte_prom: converts a PROM hex file into the bytes that the send writes to
// "lista.bin", makes a PROM hex file from raw bytes, or checks that a file is well formed.
// "-" stands for standard input/output.
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "download/conversao.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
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
    "dígitos hexadecimais, em número par.\n";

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

// A regular file left incomplete is removed, so that no truncated configuration is taken
// for a whole one; a device or a pipe is left alone (removing /dev/full would be a disaster).
static bool e_arquivo_comum(FILE *arquivo) {
  struct stat info;
  return fstat(fileno(arquivo), &info) == 0 && S_ISREG(info.st_mode);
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

// parahex chooses the direction: raw bytes into a PROM hex file instead of the other way.
static int converte(const char *argentrada, const char *argsaida, bool parahex) {
  const char *nomeentrada = nome_de(argentrada, "entrada padrão");
  const char *nomesaida = nome_de(argsaida, "saída padrão");

  // The input is opened first: a name that cannot be read leaves the output untouched.
  FILE *arq1 = abre_entrada(argentrada);
  if (!arq1) {
    fprintf(stderr, "converte_prom: não foi possível abrir %s: %s\n", nomeentrada, strerror(errno));
    return 1;
  }
  FILE *arq2 = abre_saida(argsaida);
  if (!arq2) {
    fprintf(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, strerror(errno));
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
  bool comum = e_arquivo_comum(arq2);
  if (arq2 != stdout) {
    errno = 0;
    if (fclose(arq2) != 0 && !falhouleitura && !falhouescrita) {
      falhouescrita = true;
      erro = errno;
    }
  }

  if (!falhouleitura && !falhouescrita) return 0;
  if (falhouleitura)
    fprintf(stderr, "converte_prom: erro de leitura em %s: %s\n", nomeentrada, texto_erro(erro));
  else
    fprintf(stderr, "converte_prom: erro ao gravar %s: %s\n", nomesaida, texto_erro(erro));
  if (arq2 != stdout && comum) {
    if (remove(argsaida) == 0)
      fprintf(stderr, "converte_prom: %s incompleto foi apagado\n", nomesaida);
    else
      fprintf(stderr, "converte_prom: não foi possível apagar %s incompleto: %s\n", nomesaida,
              strerror(errno));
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
