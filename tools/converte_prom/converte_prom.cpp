// converte_prom: converts a PROM hex file into the bytes that the send writes to
// "lista.bin", makes a PROM hex file from raw bytes, or checks that a file is well formed.
// "-" stands for standard input/output. This is the command: its arguments, its messages,
// its flow and the standard streams against the files; how an output is written is
// saida.h's, and what only a platform can do (the files, their identity, the console)
// arquivos.h's.
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "download/causas.h"
#include "download/conversao.h"
#include "tools/converte_prom/arquivos.h"
#include "tools/converte_prom/codificacao.h"
#include "tools/converte_prom/saida.h"
#include "versao.h"

// The whole text fits the 25-line console of Windows XP and 7 without "| more", whose pipe
// would show its accents in the console's code page: at most 22 lines, each of at most 79
// characters (an 80-column console wraps none), the options in one block of two columns.
// No line ends with a period, as no line of the tool does. Plain hyphens only: an en dash
// is 0x96 in a Windows file, which code page 850 shows as another letter. The last lines
// point to the guide of both platforms: the Windows packages carry LEIAME.txt, the Linux
// package the manual page.
static const char *const USO_ANTES =
    "Uso: converte_prom [--] ENTRADA SAÍDA\n"
    "     converte_prom --para-hex [--] ENTRADA SAÍDA\n"
    "     converte_prom --verifica [--] ENTRADA...\n"
    "     converte_prom --ajuda | --versao\n"
    "\n"
    "  (sem opção)  lê o arquivo de PROM ENTRADA, dois caracteres por byte, e grava\n"
    "               os bytes em SAÍDA, como o envio grava o arquivo lista.bin\n"
    "  --para-hex   faz o contrário: grava cada byte de ENTRADA (um arquivo .bin)\n"
    "               em SAÍDA como dois dígitos hexadecimais: um arquivo de PROM\n"
    "  --verifica   não grava nada: diz, numa linha por arquivo, se ele está no\n"
    "               formato correto, com quantos bytes o envio gravaria e o CRC-32\n"
    "               deles, ou onde está o primeiro erro\n"
    "  --ajuda      mostra este texto (também -h, --help";
// Here the platform's own way to ask for it (AJUDA_DO_SISTEMA), if it has one.
static const char *const USO_DEPOIS =
    ")\n"
    "  --versao     mostra a versão (também --version)\n"
    "  --           acaba com as opções: um nome depois dele pode começar com \"-\"\n"
    "  -            no lugar de ENTRADA, a entrada padrão; de SAÍDA, a saída padrão\n"
    "\n"
    "Uma SAÍDA que já existe só é substituída quando a conversão termina sem erro;\n"
    "ENTRADA e SAÍDA não podem ser o mesmo arquivo\n"
    "Código de saída: 0 deu certo, 1 falhou ou formato errado, 2 argumentos errados\n"
    "Cada mensagem e o que fazer: guia LEIAME.txt, seção MENSAGENS DO CONVERTE_PROM\n"
    "(no Linux, a página de manual: man converte_prom)\n";

// converte_prom holds its text in UTF-8: the core's phrases, compiled in Windows-1252, are
// converted as they are written.
const char *na_forma_do_programa(const char *frase, char *espaco, size_t tamanho) {
  de_1252_para_utf8(frase, espaco, tamanho);
  return espaco;
}

static char bufentrada[TAMANHO_BUFFER_FLUXO];
static char bufsaida[TAMANHO_BUFFER_FLUXO];

// Why the last operation failed, as it said (arquivos.h, saida.h).
static porque motivo;

// --- messages --------------------------------------------------------------------------

static char textomensagem[TAMANHO_MENSAGEM];

// The first failure of a write to standard output, kept until the end, where it is told.
static bool saidapadraofalhou;
static porque causasaidapadrao;

static void anota_falha_da_saida_padrao(void) {
  causa_da_gravacao(&causasaidapadrao);
  saidapadraofalhou = true;
}

// The lines of --verifica while a standard stream could be one of its inputs: kept here,
// each as its stream (1 or 2), its length and its bytes, and written only once every input
// has been compared with the streams. semmemoria: one did not fit.
static char *guardadas;
static size_t usadas, reservadas;
static bool guardando, semmemoria;

static bool reserva(size_t tamanho) {
  if (tamanho <= reservadas - usadas) return true;
  size_t nova = reservadas * 2 > usadas + tamanho ? reservadas * 2 : usadas + tamanho;
  char *p = (char *)realloc(guardadas, nova);
  if (!p) return false;
  guardadas = p;
  reservadas = nova;
  return true;
}

static void guarda(FILE *fluxo, const char *texto, size_t tamanho) {
  if (semmemoria || !reserva(1 + sizeof tamanho + tamanho)) {
    semmemoria = true;
    return;
  }
  guardadas[usadas++] = fluxo == stdout ? 1 : 2;
  memcpy(guardadas + usadas, &tamanho, sizeof tamanho);
  usadas += sizeof tamanho;
  memcpy(guardadas + usadas, texto, tamanho);
  usadas += tamanho;
}

static void esquece_guardadas(void) {
  free(guardadas);
  guardadas = NULL;
  usadas = reservadas = 0;
  guardando = semmemoria = false;
}

static void escreve(FILE *fluxo, const char *texto, size_t tamanho) {
  if (fluxo == stdout && !saidapadraofalhou) limpa_erros();
  escreve_mensagem(fluxo, texto, tamanho);
  if (fluxo == stdout && !saidapadraofalhou && ferror(stdout)) anota_falha_da_saida_padrao();
}

// Writes the lines kept, in their order, and forgets them.
static void solta_guardadas(void) {
  for (size_t i = 0; i < usadas;) {
    FILE *fluxo = guardadas[i++] == 1 ? stdout : stderr;
    size_t tamanho;
    memcpy(&tamanho, guardadas + i, sizeof tamanho);
    i += sizeof tamanho;
    escreve(fluxo, guardadas + i, tamanho);
    i += tamanho;
  }
  esquece_guardadas();
}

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
  if (guardando)
    guarda(fluxo, textomensagem, tamanho);
  else
    escreve(fluxo, textomensagem, tamanho);
}

// What a script relies on: a line it was given on standard output is there. Standard
// output is flushed and checked before the exit code says that all went well.
static int confere_saida_padrao(int codigo) {
  limpa_erros();
  if (fflush(stdout) != 0 && !saidapadraofalhou) anota_falha_da_saida_padrao();
  if (!saidapadraofalhou && !ferror(stdout)) return codigo;
  if (!saidapadraofalhou)
    snprintf(causasaidapadrao.texto, sizeof causasaidapadrao.texto, "o sistema não informou a causa");
  mensagem(stderr, "converte_prom: erro ao gravar a saída padrão: %s\n", causasaidapadrao.texto);
  return 1;
}

// "-", which stands for standard input or output.
static bool e_traco(const char *argumento) { return strcmp(argumento, "-") == 0; }

// A file name as messages show it: in quotes, so that an empty name or one with spaces
// shows, and escaped (codificacao.h), so that no name breaks a line or drives a terminal;
// "-" as the stream it stands for (comotraco). On Windows "\\" is the separator and stays
// as it is.
enum { TAMANHO_CITADO = TAMANHO_NOME_MOSTRADO + 2 };
static char citadaentrada[TAMANHO_CITADO], citadasaida[TAMANHO_CITADO];

static const char *cita(const char *argumento, const char *comotraco, char *citado) {
  if (e_traco(argumento)) return comotraco;
  citado[0] = '"';
  size_t n = escapa_nome(argumento, BARRA_ESCAPADA, citado + 1, TAMANHO_CITADO - 2);
  citado[n + 1] = '"';
  citado[n + 2] = 0;
  return citado;
}

// The same name after "em" and after "gravar": "em \"a.hex\"" but "na entrada padrão",
// "gravar \"b.bin\"" but "gravar a saída padrão". nome is the name as cita gives it.
static char lidaem[TAMANHO_CITADO + 8];

static const char *em(const char *argumento, const char *nome) {
  if (e_traco(argumento)) return "na entrada padrão";
  snprintf(lidaem, sizeof lidaem, "em %s", nome);
  return lidaem;
}

static const char *ao_gravar(const char *argumento, const char *nome) {
  return e_traco(argumento) ? "a saída padrão" : nome;
}

// An empty name names no file on any system: said as such rather than in whatever code the
// system gives for it.
static bool vazio(const char *argumento, porque *p) {
  if (*argumento) return false;
  snprintf(p->texto, sizeof p->texto, "o nome está vazio");
  return true;
}

// Opens an input; NULL, with the cause, when it cannot be opened.
static FILE *abre(const char *argumento, porque *p) {
  limpa_erros();
  return vazio(argumento, p) ? NULL : abre_entrada(argumento, p);
}

static void fecha_entrada(FILE *arquivo) {
  if (arquivo != stdin) fclose(arquivo);
}

static void nao_abriu(const char *nome, const char *porque) {
  mensagem(stderr, "converte_prom: não foi possível abrir %s: %s\n", nome, porque);
}

// --- the standard streams against the files ----------------------------------------------

static const char *const NOMES_DOS_FLUXOS[] = {"a entrada padrão", "a saída padrão", "a saída de erros"};

// The standard streams closed when the process started (bit d for descriptor d), as the
// entry point found them.
static unsigned fechados;

static bool fechado_no_inicio(int descritor) {
  return descritor >= 0 && descritor < 3 && (fechados >> descritor & 1);
}

static FILE *fluxo_padrao(int descritor) { return descritor == 0 ? stdin : descritor == 1 ? stdout : stderr; }

// Which closed standard stream an opened file stands for, -1 for none: the stream itself
// ("-"), or its stand-in reached by another name (/dev/stdin, /proc/self/fd/1...). Nothing
// is read from a stand-in, and no data goes into one.
static int fechado_em(FILE *arquivo) {
  for (int d = 0; d < 3; d++)
    if (fechado_no_inicio(d) &&
        (arquivo == fluxo_padrao(d) || compara_arquivos(arquivo, fluxo_padrao(d)) == MESMO_ARQUIVO))
      return d;
  return -1;
}

static void diz_fechado(int descritor, bool gravando) {
  mensagem(stderr, "converte_prom: %s está fechada; nada foi %s\n", NOMES_DOS_FLUXOS[descritor],
           gravando ? "gravado" : "lido");
}

// A stream that some file could be: compared with itself it is one file, or a disk file
// that cannot be told.
static bool pode_ser_arquivo(FILE *fluxo) { return compara_arquivos(fluxo, fluxo) != OUTRO_ARQUIVO; }

// Where the messages would write into an input: standard error or standard output is the
// input's own file, or a disk file that cannot be told from it. Nothing is ever written into
// an input, not even a message.
enum { FLUXOS_LIVRES, NOS_ERROS, NA_SAIDA, NA_SAIDA_INCERTA };

static int fluxo_sobre(FILE *entrada) {
  if (compara_arquivos(entrada, stderr) != OUTRO_ARQUIVO) return NOS_ERROS;
  int saida = compara_arquivos(entrada, stdout);
  if (saida == MESMO_ARQUIVO) return NA_SAIDA;
  return saida == ARQUIVO_INCERTO ? NA_SAIDA_INCERTA : FLUXOS_LIVRES;
}

// Standard error the input: nothing at all is said, and the exit code alone tells.
static void recusa_pelo_fluxo(int onde, const char *nome) {
  if (onde == NA_SAIDA)
    mensagem(stderr,
             "converte_prom: a saída padrão é a própria ENTRADA (%s); nada foi lido nem alterado; "
             "redirecione a saída padrão para outro arquivo\n",
             nome);
  else if (onde == NA_SAIDA_INCERTA)
    mensagem(stderr,
             "converte_prom: não foi possível saber se a saída padrão é a própria ENTRADA (%s); nada foi "
             "lido nem alterado; redirecione a saída padrão para outro arquivo\n",
             nome);
}

// --- --verifica ------------------------------------------------------------------------

static const char *const SEM_MEMORIA_PARA_VERIFICAR =
    "converte_prom: não há memória para verificar %d arquivos; nada foi lido; verifique-os em partes, com "
    "menos nomes em cada comando\n";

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
    case '"':
      // Between quotes of its own it would read as three quotes.
      snprintf(descricao, tamanho, "aspas");
      break;
    default:
      if (c > 0x20 && c < 0x7F)
        snprintf(descricao, tamanho, "\"%c\"", c);
      else
        snprintf(descricao, tamanho, "caractere de controle ou fora do ASCII");
  }
}

// Checks one opened file, says so in one line, and returns true when it is in the correct
// form and not empty. The file is closed.
static bool verifica_arquivo(const char *argumento, FILE *arq) {
  const char *nome = cita(argumento, "entrada padrão", citadaentrada);
  setvbuf(arq, bufentrada, _IOFBF, sizeof bufentrada);
  unsigned long long posicao;
  int valor;
  unsigned long crc;
  char descricao[64];
  limpa_erros();
  int resultado = verifica_formato(arq, &posicao, &valor, &crc);
  if (resultado == FORMATO_ERRO_LEITURA) causa_da_leitura(&motivo);
  fecha_entrada(arq);

  switch (resultado) {
    case FORMATO_CORRETO:
      // Well formed, but there is nothing to send: no user wants that called correct.
      if (posicao == 0) {
        mensagem(stdout, "%s: arquivo vazio, sem nenhuma configuração\n", nome);
        return false;
      }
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
      mensagem(stderr, "converte_prom: erro de leitura %s após %llu bytes: %s\n", em(argumento, nome),
               posicao, motivo.texto);
      return false;
  }
}

// An input of --verifica, shown as mostrado and opened by aberto (the same name, but for
// a file that a pattern matched): opened, compared with the standard streams while they
// are kept apart (*onde, which names the input in recusado when one is it), read to its
// end unless ler is false (standard output is closed: only the comparisons count), and
// closed. True when it is in the correct form.
static char recusado[TAMANHO_CITADO];

static bool verifica_nome(const char *mostrado, const char *aberto, bool ler, int *onde) {
  FILE *arq = abre(aberto, &motivo);
  if (!arq) {
    nao_abriu(cita(mostrado, "entrada padrão", citadaentrada), motivo.texto);
    return false;
  }
  int fechado = fechado_em(arq);
  if (fechado >= 0) {
    diz_fechado(fechado, false);
    fecha_entrada(arq);
    return false;
  }
  if (guardando) {
    *onde = fluxo_sobre(arq);
    if (*onde != FLUXOS_LIVRES) {
      const char *nome = cita(mostrado, "entrada padrão", citadaentrada);
      memcpy(recusado, nome, strlen(nome) + 1);
      fecha_entrada(arq);
      return false;
    }
  }
  if (!ler) {
    fecha_entrada(arq);
    return true;
  }
  return verifica_arquivo(mostrado, arq);
}

// Each file that a pattern matches, as an input of its own; a pattern that matches none
// fails by its name.
static char mostrado[TAMANHO_CITADO], aberto[TAMANHO_CITADO];

static bool verifica_curinga(const char *curinga, bool ler, int *onde) {
  desfecho d = busca_curinga(curinga, mostrado, aberto, sizeof mostrado, &motivo);
  if (d == ACABOU) {
    mensagem(stderr, "converte_prom: nenhum arquivo corresponde a %s; corrija o nome ou a pasta\n",
             cita(curinga, "", citadaentrada));
    return false;
  }
  bool certos = true;
  for (; d == FEITO; d = busca_curinga(curinga, mostrado, aberto, sizeof mostrado, &motivo)) {
    if (!verifica_nome(mostrado, aberto, ler, onde)) certos = false;
    if (*onde != FLUXOS_LIVRES || semmemoria) {
      encerra_busca();
      return false;
    }
  }
  if (d == FALHOU) {
    nao_abriu(cita(curinga, "", citadaentrada), motivo.texto);
    return false;
  }
  return certos;
}

// Every file is checked, whatever the others gave, one at a time, so that any number of
// them takes the same few descriptors; standard output is checked last. When a standard
// stream could be a file, no input may be written by it: every line waits in memory until
// the last input has been compared with the streams, so that nothing at all has been
// written when one turns out to be an input. Otherwise (a terminal, a pipe) each line goes
// out as it comes.
static int verifica(int quantos, char **nomes) {
  bool aparte = pode_ser_arquivo(stdout) || pode_ser_arquivo(stderr);
  bool ler = !fechado_no_inicio(1);
  if (!aparte && !ler) {
    diz_fechado(1, true);
    return 1;
  }
  if (aparte) {
    // Room for the usual lines, taken before anything is read.
    size_t previsto = 0;
    for (int i = 0; i < quantos; i++) previsto += 4 * strlen(nomes[i]) + 256;
    if (!reserva(previsto)) {
      esquece_guardadas();
      mensagem(stderr, SEM_MEMORIA_PARA_VERIFICAR, quantos);
      return 1;
    }
    guardando = true;
  }

  bool certos = true;
  int onde = FLUXOS_LIVRES;
  for (int i = 0; i < quantos && onde == FLUXOS_LIVRES && !semmemoria; i++) {
    bool certo = tem_curinga(nomes[i]) ? verifica_curinga(nomes[i], ler, &onde)
                                       : verifica_nome(nomes[i], nomes[i], ler, &onde);
    if (!certo) certos = false;
  }

  if (aparte) {
    // Every input compared: the lines go out, unless a stream was an input, one did not
    // fit, or standard output is closed; then none does, and only that is said.
    guardando = false;
    bool faltou = semmemoria;
    if (onde == FLUXOS_LIVRES && !faltou && ler) {
      solta_guardadas();
    } else {
      esquece_guardadas();
      if (onde != FLUXOS_LIVRES)
        recusa_pelo_fluxo(onde, recusado);
      else if (faltou)
        mensagem(stderr, SEM_MEMORIA_PARA_VERIFICAR, quantos);
      else
        diz_fechado(1, true);
      return 1;
    }
  }
  return confere_saida_padrao(certos ? 0 : 1);
}

// --- the conversion --------------------------------------------------------------------

// Why an output was not opened, or was opened and then refused, said for the names given;
// deu_nomes: both were given by name, neither as "-"; fechado: the closed standard stream
// that the output stands for (SAIDA_FECHADA).
static void recusa_saida(desfecho d, int fechado, const char *nomeentrada, const char *nomesaida,
                         bool deu_nomes) {
  switch (d) {
    case SAIDA_FECHADA:
      diz_fechado(fechado, true);
      return;
    case SAIDA_E_ENTRADA_VAZIA:
      // The shell empties a file that ">" names before the tool starts: what the tool sees is
      // an input that is standard output and holds nothing, not what emptied it.
      mensagem(stderr,
               "converte_prom: a SAÍDA (%s) é a própria ENTRADA (%s), que está vazia: talvez um "
               "redirecionamento \">\" a tenha esvaziado antes de o converte_prom começar; o conteúdo "
               "da ENTRADA se perdeu: copie-a de novo de onde ela veio e dê outro arquivo como SAÍDA, "
               "sem redirecionar a saída para a ENTRADA\n",
               nomesaida, nomeentrada);
      return;
    case SAIDA_E_ENTRADA:
      if (strcmp(nomeentrada, nomesaida) == 0)
        mensagem(stderr,
                 "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s); nada foi alterado; dê outro "
                 "arquivo como SAÍDA\n",
                 nomeentrada);
      else
        mensagem(stderr,
                 "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi alterado; dê "
                 "outro arquivo como SAÍDA\n",
                 nomeentrada, nomesaida);
      return;
    case SAIDA_INCERTA:
      // Given by their names, the two are files whose identity the system does not give (a
      // network folder, say); a redirection can be given as a name instead.
      if (deu_nomes)
        mensagem(stderr,
                 "converte_prom: não foi possível saber se ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); "
                 "nada foi alterado; grave a SAÍDA numa pasta de um disco local\n",
                 nomeentrada, nomesaida);
      else
        mensagem(stderr,
                 "converte_prom: não foi possível saber se ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); "
                 "nada foi alterado; dê os nomes dos arquivos em vez de redirecionamentos\n",
                 nomeentrada, nomesaida);
      return;
    case SAIDA_NAO_CRIADA:
      mensagem(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, motivo.texto);
      return;
    case SAIDA_INTOCAVEL:
      mensagem(stderr, "converte_prom: não foi possível substituir %s: %s; nada foi alterado\n", nomesaida,
               motivo.texto);
      return;
    case SAIDA_MUDOU:
      mensagem(stderr,
               "converte_prom: %s mudou enquanto era examinado (outro programa o trocou); nada foi "
               "alterado; rode o comando de novo\n",
               nomesaida);
      return;
    case SAIDA_PADRAO_E_ENTRADA:
      recusa_pelo_fluxo(NA_SAIDA, nomeentrada);
      return;
    case SAIDA_PADRAO_INCERTA:
      recusa_pelo_fluxo(NA_SAIDA_INCERTA, nomeentrada);
      return;
    default:
      return;
  }
}

// An opened output that is the stand-in of a closed standard stream, or a conversion whose
// standard output is the input's own file (where no message may go), goes no further.
static desfecho confere_saida(FILE *entrada, const saida *s, int *fechado) {
  *fechado = fechado_em(s->fluxo);
  if (*fechado >= 0) return SAIDA_FECHADA;
  int onde = fluxo_sobre(entrada);
  if (onde == NA_SAIDA) return SAIDA_PADRAO_E_ENTRADA;
  return onde == NA_SAIDA_INCERTA ? SAIDA_PADRAO_INCERTA : FEITO;
}

// After a failure: the temporary file goes, and the user learns what became of the output.
static void desfaz(saida *s, const char *nomesaida, bool conta) {
  if (!descarta_saida(s, &motivo)) {
    static char temporario[TAMANHO_NOME_MOSTRADO];
    escapa_nome(s->temporario, BARRA_ESCAPADA, temporario, sizeof temporario);
    mensagem(stderr,
             "converte_prom: não foi possível apagar o arquivo temporário \"%s\": %s; apague-o à mão ou, "
             "se não puder, peça ao dono da pasta ou ao responsável pelo PC que o apague\n",
             temporario, motivo.texto);
    return;
  }
  if (!conta || s->destino == DESTINO_NO_LUGAR) return;
  if (s->destino == DESTINO_SUBSTITUIDO)
    mensagem(stderr, "converte_prom: %s não foi alterado\n", nomesaida);
  else
    mensagem(stderr, "converte_prom: %s não foi criado\n", nomesaida);
}

// A replaced file's other names keep its old bytes: a rename gives the name a new file.
// A group that this user may not give a file leaves the new one without the group's access.
static void diz_o_que_mudou(const saida *s, const char *nomesaida) {
  if (s->destino != DESTINO_SUBSTITUIDO) return;
  unsigned long outros = s->outros;
  if (outros == 1)
    mensagem(stderr,
             "converte_prom: %s foi substituído por um arquivo novo; o outro nome (link físico) do "
             "arquivo antigo continua com o conteúdo antigo\n",
             nomesaida);
  else if (outros > 1)
    mensagem(stderr,
             "converte_prom: %s foi substituído por um arquivo novo; os outros %lu nomes (links "
             "físicos) do arquivo antigo continuam com o conteúdo antigo\n",
             nomesaida, outros);
  if (s->semogrupo)
    mensagem(stderr,
             "converte_prom: %s ficou com o seu grupo, e não com o do arquivo antigo, ao qual você não "
             "pertence; por isso o grupo não tem nenhuma permissão no arquivo novo\n",
             nomesaida);
}

// Says how the conversion ended and what became of the output; the exit code.
static int termina(desfecho fim, saida *s, const char *argentrada, const char *argsaida,
                   const char *nomeentrada, const char *nomesaida) {
  switch (fim) {
    case FEITO:
      diz_o_que_mudou(s, nomesaida);
      return 0;
    case NAO_DURAVEL:
      mensagem(stderr,
               "converte_prom: %s foi gravado, mas o sistema não confirmou que a pasta dele chegou ao "
               "disco: %s\n",
               nomesaida, motivo.texto);
      return 1;
    case FALHOU_LEITURA:
      mensagem(stderr, "converte_prom: erro de leitura %s: %s\n", em(argentrada, nomeentrada), motivo.texto);
      break;
    case FALHOU_GRAVACAO:
      mensagem(stderr, "converte_prom: erro ao gravar %s: %s\n", ao_gravar(argsaida, nomesaida),
               motivo.texto);
      break;
    case FALHOU_TROCA:
      if (s->destino == DESTINO_SUBSTITUIDO)
        mensagem(stderr, "converte_prom: não foi possível substituir %s: %s; nada foi alterado\n", nomesaida,
                 motivo.texto);
      else
        mensagem(stderr, "converte_prom: não foi possível criar %s: %s\n", nomesaida, motivo.texto);
      break;
    case TROCADA:
      if (s->destino == DESTINO_SUBSTITUIDO)
        mensagem(stderr,
                 "converte_prom: %s foi trocado por outro arquivo durante a conversão; nada foi "
                 "alterado\n",
                 nomesaida);
      else
        mensagem(stderr, "converte_prom: outro programa criou %s durante a conversão; nada foi alterado\n",
                 nomesaida);
      break;
    default:
      break;
  }
  desfaz(s, nomesaida, fim == FALHOU_LEITURA || fim == FALHOU_GRAVACAO);
  return 1;
}

// The direction of a conversion: converte_arquivo, or converte_para_hex.
typedef void conversao(FILE *arq1, FILE *arq2);

// Converts the opened input into the opened output and writes out what the stream still
// holds; the cause is read at once from the call that failed.
static desfecho converte_aberta(FILE *arq1, FILE *arq2, conversao *direcao) {
  setvbuf(arq1, bufentrada, _IOFBF, sizeof bufentrada);
  setvbuf(arq2, bufsaida, _IOFBF, sizeof bufsaida);
  desfecho fim = FEITO;
  switch (converte_fluxos(direcao, arq1, arq2)) {
    case CONVERSAO_FALHOU_LEITURA:
      causa_da_leitura(&motivo);
      fim = FALHOU_LEITURA;
      break;
    case CONVERSAO_FALHOU_GRAVACAO:
      causa_da_gravacao(&motivo);
      fim = FALHOU_GRAVACAO;
      break;
  }
  fecha_entrada(arq1);
  return fim;
}

// Opens the input, checks it against the standard streams, opens the output against the
// input, converts in the direction given (converte_arquivo, or converte_para_hex for raw
// bytes into a PROM hex file), then puts the output in place or discards it.
static int converte(const char *argentrada, const char *argsaida, conversao *direcao) {
  const char *nomeentrada = cita(argentrada, "entrada padrão", citadaentrada);
  const char *nomesaida = cita(argsaida, "saída padrão", citadasaida);

  FILE *arq1 = abre(argentrada, &motivo);
  if (!arq1) {
    nao_abriu(nomeentrada, motivo.texto);
    return 1;
  }
  // A closed stream's stand-in is no input; with standard error on the input's file, not
  // even that is said.
  int fechado = fechado_em(arq1);
  if (fechado >= 0 || fluxo_sobre(arq1) == NOS_ERROS) {
    if (fechado >= 0) diz_fechado(fechado, false);
    fecha_entrada(arq1);
    return 1;
  }

  limpa_erros();
  saida s = {NULL, DESTINO_NO_LUGAR, 0, false, ""};
  desfecho d = vazio(argsaida, &motivo) ? SAIDA_NAO_CRIADA : abre_saida(argsaida, arq1, &s, &motivo);
  bool abriu = d == FEITO;
  if (abriu) d = confere_saida(arq1, &s, &fechado);
  if (d != FEITO) {
    recusa_saida(d, fechado, nomeentrada, nomesaida, !e_traco(argentrada) && !e_traco(argsaida));
    if (abriu) descarta_saida(&s, &motivo);
    fecha_entrada(arq1);
    return 1;
  }

  d = converte_aberta(arq1, s.fluxo, direcao);
  if (d == FEITO) d = conclui_saida(&s, &motivo);
  return termina(d, &s, argentrada, argsaida, nomeentrada, nomesaida);
}

// --- the command line ------------------------------------------------------------------

// What the command line asks for: its first argument, when it is an option, says which.
enum { CONVERTER, PARA_HEX, VERIFICAR, AJUDA, VERSAO, DESCONHECIDA };

// The platform's own way to ask for --ajuda, if it has one.
static bool e_ajuda_do_sistema(const char *argumento) {
  return *AJUDA_DO_SISTEMA && strcmp(argumento, AJUDA_DO_SISTEMA) == 0;
}

static int modo_de(const char *opcao) {
  if (strcmp(opcao, "--para-hex") == 0) return PARA_HEX;
  if (strcmp(opcao, "--verifica") == 0) return VERIFICAR;
  if (strcmp(opcao, "--ajuda") == 0 || strcmp(opcao, "-h") == 0 || strcmp(opcao, "--help") == 0 ||
      e_ajuda_do_sistema(opcao))
    return AJUDA;
  if (strcmp(opcao, "--versao") == 0 || strcmp(opcao, "--version") == 0) return VERSAO;
  return DESCONHECIDA;
}

// Only "-" and the options are taken for anything but a file name.
static bool e_opcao(const char *argumento) {
  return (argumento[0] == '-' && argumento[1] != 0) || e_ajuda_do_sistema(argumento);
}

// --ajuda and --versao print a text and take nothing else.
static bool so_sozinha(int modo) { return modo == AJUDA || modo == VERSAO; }

// Wrong arguments: one line that says what is wrong, one that says where to look.
static int errado(const char *formato, ...) __attribute__((format(printf, 1, 2)));
static int errado(const char *formato, ...) {
  static char o_que[TAMANHO_CITADO + 256];
  va_list argumentos;
  va_start(argumentos, formato);
  vsnprintf(o_que, sizeof o_que, formato, argumentos);
  va_end(argumentos);
  mensagem(stderr, "converte_prom: %s\n", o_que);
  mensagem(stderr, "Para ver como usar: converte_prom --ajuda\n");
  return 2;
}

// An option where it does not belong, named as it was typed (escaped as a name is).
static int fora_do_lugar(const char *argumento) {
  static char opcao[TAMANHO_NOME_MOSTRADO];
  escapa_nome(argumento, BARRA_ESCAPADA, opcao, sizeof opcao);
  int modo = modo_de(argumento);
  if (modo == DESCONHECIDA) return errado("opção desconhecida: %s", opcao);
  if (so_sozinha(modo)) return errado("a opção %s só vale sozinha", opcao);
  return errado("a opção %s só vale como primeiro argumento", opcao);
}

int comando(int argc, char **argv, unsigned fechadosnoinicio) {
  fechados = fechadosnoinicio;
  int modo = CONVERTER, primeiro = 1;
  if (argc > 1 && e_opcao(argv[1]) && strcmp(argv[1], "--") != 0) {
    modo = modo_de(argv[1]);
    if (modo == DESCONHECIDA || (so_sozinha(modo) && argc > 2)) return fora_do_lugar(argv[1]);
    primeiro = 2;
  }
  // The names after the option, gathered in argv's own slots: "--" ends the options, so
  // that a name may then begin with "-"; "-" itself stays the standard stream.
  char **nomes = argv + primeiro;
  int quantos = 0, tracos = 0;
  bool fimdasopcoes = false;
  for (int i = primeiro; i < argc; i++) {
    if (!fimdasopcoes && strcmp(argv[i], "--") == 0) {
      fimdasopcoes = true;
      continue;
    }
    if (!fimdasopcoes && e_opcao(argv[i])) return fora_do_lugar(argv[i]);
    if (e_traco(argv[i])) tracos++;
    nomes[quantos++] = argv[i];
  }
  switch (modo) {
    case AJUDA:
    case VERSAO:
      if (fechado_no_inicio(1)) {
        diz_fechado(1, true);
        return 1;
      }
      if (modo == AJUDA)
        mensagem(stdout, "%s%s%s%s", USO_ANTES, *AJUDA_DO_SISTEMA ? ", " : "", AJUDA_DO_SISTEMA, USO_DEPOIS);
      else
        mensagem(stdout, "converte_prom %s\n", VERSAO_TEXTO);
      return confere_saida_padrao(0);
    case VERIFICAR:
      if (quantos == 0) return errado("falta ENTRADA");
      // A second "-" would find standard input already read to its end.
      if (tracos > 1) return errado("a entrada padrão (\"-\") só pode ser lida uma vez");
      return verifica(quantos, nomes);
    default:
      if (quantos == 0) return errado("faltam ENTRADA e SAÍDA");
      if (quantos == 1) return errado("falta SAÍDA");
      if (quantos > 2) return errado("argumentos demais");
      // A conversion takes one file and makes one: a pattern names none of them.
      for (int i = 0; i < 2; i++)
        if (tem_curinga(nomes[i]))
          return errado("o nome %s tem * ou ?, que só valem com --verifica; dê o nome inteiro do arquivo",
                        cita(nomes[i], "", citadaentrada));
      return converte(nomes[0], nomes[1], modo == PARA_HEX ? converte_para_hex : converte_arquivo);
  }
}
