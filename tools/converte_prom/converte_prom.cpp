// converte_prom: converts a PROM hex file into the bytes that the send writes to
// "lista.bin", makes a PROM hex file from raw bytes, or checks that a file is well formed.
// "-" stands for standard input/output. This is the command: its arguments, its messages
// and its flow; the files, the standard streams and the console are arquivos.h's.
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

#include "download/causas.h"
#include "download/conversao.h"
#include "tools/converte_prom/arquivos.h"
#include "versao.h"

// Every line fits an 80-column console.
static const char *const USO =
    "uso: converte_prom ENTRADA SAÍDA\n"
    "     converte_prom --para-hex ENTRADA SAÍDA\n"
    "     converte_prom --verifica ENTRADA...\n"
    "     converte_prom --ajuda | --versao\n"
    "\n"
    "Converte um arquivo de PROM nos bytes que a placa recebe, faz um arquivo de\n"
    "PROM a partir de bytes, ou verifica se arquivos de PROM estão no formato\n"
    "correto.\n"
    "\n"
    "converte_prom ENTRADA SAÍDA\n"
    "    Lê o arquivo de PROM ENTRADA, dois caracteres por byte, e grava os bytes\n"
    "    em SAÍDA, como o envio para a placa grava o arquivo lista.bin.\n"
    "converte_prom --para-hex ENTRADA SAÍDA\n"
    "    Faz o contrário: grava cada byte de ENTRADA (um arquivo .bin, por exemplo)\n"
    "    em SAÍDA como dois dígitos hexadecimais maiúsculos, sem espaço nem quebra\n"
    "    de linha. O resultado é um arquivo de PROM.\n"
    "converte_prom --verifica ENTRADA...\n"
    "    Não grava nada: diz, numa linha para cada arquivo, se ele está no formato\n"
    "    correto (só dígitos hexadecimais, 0–9 e A–F, maiúsculas ou minúsculas, e\n"
    "    em número par), com os bytes que o envio gravaria e o CRC-32 deles, ou\n"
    "    onde está o primeiro erro.\n"
    "converte_prom --ajuda (ou -h, --help)\n"
    "    Mostra este texto.\n"
    "converte_prom --versao (ou --version)\n"
    "    Mostra a versão.\n"
    "\n"
    "\"-\" no lugar de ENTRADA é a entrada padrão; no lugar de SAÍDA, a saída padrão.\n"
    "Depois de \"--\", um nome que começa com \"-\" é tomado como nome de arquivo.\n"
    "Uma SAÍDA que já existe só é substituída quando a conversão termina sem erro.\n"
    "ENTRADA e SAÍDA não podem ser o mesmo arquivo.\n"
    "Código de saída: 0 quando deu certo, 1 quando algo falhou ou um arquivo não\n"
    "está no formato correto, 2 quando os argumentos estão errados.\n";

static char bufentrada[TAMANHO_BUFFER_FLUXO];
static char bufsaida[TAMANHO_BUFFER_FLUXO];

// --- messages --------------------------------------------------------------------------

// Room for any message: two names of a command line of at most 32767 UTF-16 characters,
// each of which takes at most 3 bytes in UTF-8.
static char textomensagem[4 * 65536];

// A message for people, to standard output or standard error, in UTF-8 here; arquivos.h
// gives it the form that the stream takes.
static void mensagem(FILE *fluxo, const char *formato, ...) __attribute__((format(printf, 2, 3)));
static void mensagem(FILE *fluxo, const char *formato, ...) {
  va_list argumentos;
  va_start(argumentos, formato);
  int n = vsnprintf(textomensagem, sizeof textomensagem, formato, argumentos);
  va_end(argumentos);
  if (n < 0) return;
  size_t tamanho = (size_t)n < sizeof textomensagem ? (size_t)n : sizeof textomensagem - 1;
  escreve_mensagem(fluxo, textomensagem, tamanho);
}

static bool e_padrao(const char *argumento) { return strcmp(argumento, "-") == 0; }

// A file name as messages show it: in quotes, so that an empty name or one with spaces
// shows; "-" as the stream it stands for.
enum { TAMANHO_CITADO = 3 * 32768 + 3 };
static char citadaentrada[TAMANHO_CITADO], citadasaida[TAMANHO_CITADO];

static const char *cita(const char *argumento, const char *padrao, char *citado) {
  if (e_padrao(argumento)) return padrao;
  snprintf(citado, TAMANHO_CITADO, "\"%s\"", argumento);
  return citado;
}

// An empty name names no file on any system: said as such rather than in whatever code the
// system gives for it.
static bool vazio(const char *argumento) {
  if (*argumento) return false;
  snprintf(causa, sizeof causa, "o nome está vazio");
  return true;
}

// A "-" that names a standard stream which was closed when the tool started.
static bool padrao_aberto(const char *entrada, const char *saida) {
  if (e_padrao(entrada) && padrao_fechado(0)) {
    mensagem(stderr, "converte_prom: a entrada padrão está fechada; nada foi lido.\n");
    return false;
  }
  if (saida && e_padrao(saida) && padrao_fechado(1)) {
    mensagem(stderr, "converte_prom: a saída padrão está fechada; nada foi gravado.\n");
    return false;
  }
  return true;
}

// Opens an input, or says why it could not be opened (nome is how messages show it).
static FILE *abre_ou_diz(const char *argumento, const char *nome) {
  limpa_erros();
  FILE *arquivo = vazio(argumento) ? NULL : abre_entrada(argumento);
  if (!arquivo) mensagem(stderr, "converte_prom: não foi possível abrir %s: %s\n", nome, causa);
  return arquivo;
}

// --- --verifica ------------------------------------------------------------------------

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

// Checks one file, says so in one line, and returns true when it is in the correct form.
static bool verifica_arquivo(const char *argumento) {
  const char *nome = cita(argumento, "entrada padrão", citadaentrada);
  if (!padrao_aberto(argumento, NULL)) return false;
  FILE *arq = abre_ou_diz(argumento, nome);
  if (!arq) return false;
  setvbuf(arq, bufentrada, _IOFBF, sizeof bufentrada);

  unsigned long long posicao;
  int valor;
  unsigned long crc;
  char descricao[64];
  limpa_erros();
  int resultado = verifica_formato(arq, &posicao, &valor, &crc);
  if (resultado == FORMATO_ERRO_LEITURA) causa_da_leitura();
  fecha_entrada(arq);

  switch (resultado) {
    case FORMATO_CORRETO:
      // The bytes and their CRC-32 are what the send writes to lista.bin and what the
      // simulated board logs.
      mensagem(stdout, "%s: formato correto, %llu %s, CRC-32 %08lX\n", nome, posicao / 2,
               posicao / 2 == 1 ? "byte" : "bytes", crc);
      return true;
    case FORMATO_BYTE_INVALIDO:
      descreve_byte(valor, descricao, sizeof descricao);
      mensagem(stdout,
               "%s: o byte na posição %llu (contando a partir de 0) vale 0x%02X (%s) "
               "e não é um dígito hexadecimal\n",
               nome, posicao, (unsigned)valor, descricao);
      return false;
    case FORMATO_IMPAR:
      mensagem(stdout,
               "%s: número ímpar de dígitos hexadecimais (%llu): "
               "o último fica sem par e é descartado\n",
               nome, posicao);
      return false;
    default:
      mensagem(stderr, "converte_prom: erro de leitura em %s após %llu bytes: %s\n", nome, posicao, causa);
      return false;
  }
}

// Every file is checked, whatever the others gave.
static int verifica(int quantos, char **nomes) {
  bool certos = true;
  for (int i = 0; i < quantos; i++)
    if (!verifica_arquivo(nomes[i])) certos = false;
  return certos ? 0 : 1;
}

// --- the conversion --------------------------------------------------------------------

// Why an output was not opened, said for the names given.
static void recusa_saida(int motivo, const char *nomeentrada, const char *nomesaida) {
  switch (motivo) {
    case SAIDA_E_ENTRADA_VAZIA:
      // The shell empties a file that ">" names before the tool starts: what the tool sees is
      // an input that is standard output and holds nothing, not what emptied it.
      mensagem(stderr,
               "converte_prom: a SAÍDA (%s) é a própria ENTRADA (%s), que está vazia: talvez um "
               "redirecionamento \">\" a tenha esvaziado antes de converte_prom começar. Não "
               "redirecione a saída para a ENTRADA: dê outro arquivo como SAÍDA.\n",
               nomesaida, nomeentrada);
      return;
    case SAIDA_E_ENTRADA:
      if (strcmp(nomeentrada, nomesaida) == 0)
        mensagem(stderr, "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s); nada foi alterado.\n",
                 nomeentrada);
      else
        mensagem(stderr, "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi alterado.\n",
                 nomeentrada, nomesaida);
      return;
    case SAIDA_INCERTA:
      mensagem(stderr,
               "converte_prom: não foi possível saber se ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); "
               "nada foi alterado. Dê os nomes dos arquivos em vez de redirecionamentos.\n",
               nomeentrada, nomesaida);
      return;
    case SAIDA_NAO_CRIADA:
      mensagem(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, causa);
      return;
    case SAIDA_INTOCAVEL:
      mensagem(stderr, "converte_prom: não é possível substituir %s: %s; nada foi alterado.\n", nomesaida,
               causa);
      return;
    case SAIDA_MUDOU:
      mensagem(stderr,
               "converte_prom: %s mudou enquanto era examinado (outro programa o trocou); nada foi "
               "alterado.\n",
               nomesaida);
      return;
  }
}

// After a failure: the temporary file goes, and the user learns what became of the output.
static void desfaz(const char *nomesaida, bool conta) {
  if (!descarta_saida()) {
    mensagem(stderr, "converte_prom: não foi possível apagar o arquivo temporário \"%s\": %s\n",
             nome_temporario(), causa);
    return;
  }
  if (!conta || destino_saida() == DESTINO_NO_LUGAR) return;
  if (destino_saida() == DESTINO_SUBSTITUIDO)
    mensagem(stderr, "converte_prom: %s não foi alterado\n", nomesaida);
  else
    mensagem(stderr, "converte_prom: %s não foi criado\n", nomesaida);
}

// A replaced file's other names keep its old bytes: a rename gives the name a new file.
static void conta_outros_nomes(const char *nomesaida) {
  unsigned long outros = outros_nomes();
  if (destino_saida() != DESTINO_SUBSTITUIDO || outros == 0) return;
  if (outros == 1)
    mensagem(stderr,
             "converte_prom: %s foi substituído por um arquivo novo; o outro nome (link físico) do "
             "arquivo antigo continua com o conteúdo antigo.\n",
             nomesaida);
  else
    mensagem(stderr,
             "converte_prom: %s foi substituído por um arquivo novo; os outros %lu nomes (links "
             "físicos) do arquivo antigo continuam com o conteúdo antigo.\n",
             nomesaida, outros);
}

// Opens the input, opens the output against the input's identity, converts, then puts the
// output in place or discards it. parahex chooses the direction: raw bytes into a PROM hex
// file instead of the other way.
static int converte(const char *argentrada, const char *argsaida, bool parahex) {
  const char *nomeentrada = cita(argentrada, "entrada padrão", citadaentrada);
  const char *nomesaida = cita(argsaida, "saída padrão", citadasaida);
  if (!padrao_aberto(argentrada, argsaida)) return 1;

  FILE *arq1 = abre_ou_diz(argentrada, nomeentrada);
  if (!arq1) return 1;

  limpa_erros();
  int aberta = vazio(argsaida) ? SAIDA_NAO_CRIADA : abre_saida(argsaida, arq1);
  if (aberta != SAIDA_ABERTA) {
    recusa_saida(aberta, nomeentrada, nomesaida);
    fecha_entrada(arq1);
    return 1;
  }
  FILE *arq2 = fluxo_saida();
  setvbuf(arq1, bufentrada, _IOFBF, sizeof bufentrada);
  setvbuf(arq2, bufsaida, _IOFBF, sizeof bufsaida);

  limpa_erros();
  if (parahex)
    converte_para_hex(arq1, arq2);
  else
    converte_arquivo(arq1, arq2);
  // The conversion stops at its first failure, so the cause is that failure's.
  bool falhouleitura = ferror(arq1) != 0;
  bool falhougravacao = !falhouleitura && ferror(arq2) != 0;
  if (falhouleitura) causa_da_leitura();
  if (falhougravacao) causa_da_gravacao();
  fecha_entrada(arq1);

  // What the stream still holds is written out before the output is put in place; fclose
  // alone would not do on every runtime (msvcrt's returns 0 after a flush that failed).
  if (!falhouleitura && !falhougravacao) {
    limpa_erros();
    falhougravacao = fflush(arq2) != 0 || ferror(arq2) != 0;
    if (falhougravacao) causa_da_gravacao();
  }

  if (falhouleitura) {
    mensagem(stderr, "converte_prom: erro de leitura em %s: %s\n", nomeentrada, causa);
  } else if (falhougravacao) {
    mensagem(stderr, "converte_prom: erro ao gravar %s: %s\n", nomesaida, causa);
  } else {
    limpa_erros();
    switch (conclui_saida()) {
      case CONCLUSAO_FEITA:
        conta_outros_nomes(nomesaida);
        return 0;
      case CONCLUSAO_FALHOU_GRAVACAO:
        falhougravacao = true;
        mensagem(stderr, "converte_prom: erro ao gravar %s: %s\n", nomesaida, causa);
        break;
      case CONCLUSAO_FALHOU_TROCA:
        if (destino_saida() == DESTINO_SUBSTITUIDO)
          mensagem(stderr, "converte_prom: não é possível substituir %s: %s; nada foi alterado.\n", nomesaida,
                   causa);
        else
          mensagem(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, causa);
        break;
      case CONCLUSAO_MUDOU:
        if (destino_saida() == DESTINO_SUBSTITUIDO)
          mensagem(stderr,
                   "converte_prom: %s foi trocado por outro arquivo durante a conversão; nada foi "
                   "alterado.\n",
                   nomesaida);
        else
          mensagem(stderr, "converte_prom: outro programa criou %s durante a conversão; nada foi alterado.\n",
                   nomesaida);
        break;
    }
  }
  desfaz(nomesaida, falhouleitura || falhougravacao);
  return 1;
}

// --- the command line ------------------------------------------------------------------

// What the command line asks for: its first argument, when it is an option, says which.
enum { CONVERTER, PARA_HEX, VERIFICAR, AJUDA, VERSAO, DESCONHECIDA };

static int modo_de(const char *opcao) {
  if (strcmp(opcao, "--para-hex") == 0) return PARA_HEX;
  if (strcmp(opcao, "--verifica") == 0) return VERIFICAR;
  if (strcmp(opcao, "--ajuda") == 0 || strcmp(opcao, "-h") == 0 || strcmp(opcao, "--help") == 0) return AJUDA;
  if (strcmp(opcao, "--versao") == 0 || strcmp(opcao, "--version") == 0) return VERSAO;
  return DESCONHECIDA;
}

// Only "-" and the options are taken for anything but a file name.
static bool e_opcao(const char *argumento) { return argumento[0] == '-' && argumento[1] != 0; }

// Wrong arguments: one line that says what is wrong, one that says where to look.
static int errado(const char *o_que, const char *argumento) {
  if (argumento)
    mensagem(stderr, "converte_prom: %s: %s\n", o_que, argumento);
  else
    mensagem(stderr, "converte_prom: %s\n", o_que);
  mensagem(stderr, "Para ver como usar: converte_prom --ajuda\n");
  return 2;
}

int comando(int argc, char **argv) {
  int modo = CONVERTER, primeiro = 1;
  if (argc > 1 && e_opcao(argv[1]) && strcmp(argv[1], "--") != 0) {
    modo = modo_de(argv[1]);
    if (modo == DESCONHECIDA) return errado("opção desconhecida", argv[1]);
    primeiro = 2;
  }
  // The names after the option, gathered in argv's own slots: "--" ends the options, so
  // that a name may then begin with "-".
  char **nomes = argv + primeiro;
  int quantos = 0;
  bool fimdasopcoes = false;
  for (int i = primeiro; i < argc; i++) {
    if (!fimdasopcoes && strcmp(argv[i], "--") == 0) {
      fimdasopcoes = true;
      continue;
    }
    if (!fimdasopcoes && e_opcao(argv[i]))
      return errado(modo_de(argv[i]) == DESCONHECIDA ? "opção desconhecida" : "opção fora do lugar", argv[i]);
    nomes[quantos++] = argv[i];
  }
  switch (modo) {
    case AJUDA:
    case VERSAO:
      if (quantos > 0) return errado("argumentos demais", NULL);
      if (modo == AJUDA)
        mensagem(stdout, "%s", USO);
      else
        mensagem(stdout, "converte_prom %s\n", VERSAO_TEXTO);
      return 0;
    case VERIFICAR:
      if (quantos == 0) return errado("falta ENTRADA", NULL);
      return verifica(quantos, nomes);
    default:
      if (quantos == 0) return errado("faltam ENTRADA e SAÍDA", NULL);
      if (quantos == 1) return errado("falta SAÍDA", NULL);
      if (quantos > 2) return errado("argumentos demais", NULL);
      return converte(nomes[0], nomes[1], modo == PARA_HEX);
  }
}
