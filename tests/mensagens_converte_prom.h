// Every line that converte_prom prints for people (its usage text aside), as the tests
// expect it: one printf template per message, each named once, shared by the native tests
// (tests/unit, compiled in UTF-8, as the native tool prints) and the end-to-end driver
// (tests/e2e, compiled in Windows-1252, as converte_prom.exe writes to a file or a pipe).
// The package test reads this file too, to check that the user guides show every message:
// each value stays one plain run of string literals, without macros, and a comment line
// "Native build only" right above a message marks one that only the native build prints,
// which the manual page shows and LEIAME.txt does not. Some test compares each one with
// what the tool prints (tests/pacote/verifica_comparadas.py), unless a comment line
// "Unreachable here: REASON" right above it says why nothing here can make the tool print it.
//
// In a template, %s stands where the tool puts a name as it quotes it (the name given
// between quotes, or entrada padrão / saída padrão for a dash), a cause, or the
// description of a byte; numbers are formatted as the tool formats them. No template ends
// with a line end: natively a line ends in LF, in a Windows file in CR LF. tests/apoio.h's
// preenche fills a template.
#ifndef CARREGA_MENSAGENS_CONVERTE_PROM_H
#define CARREGA_MENSAGENS_CONVERTE_PROM_H

#include <string>

#include "tests/apoio.h"

// --- wrong arguments: one of these lines, then PARA_VER_COMO_USAR; exit code 2 ----------

static const char *const CP_FALTAM_ENTRADA_E_SAIDA = "converte_prom: faltam ENTRADA e SAÍDA";
static const char *const CP_FALTA_SAIDA = "converte_prom: falta SAÍDA";
static const char *const CP_FALTA_ENTRADA = "converte_prom: falta ENTRADA";
static const char *const CP_ARGUMENTOS_DEMAIS = "converte_prom: argumentos demais";
// The option as it was typed.
static const char *const CP_OPCAO_DESCONHECIDA = "converte_prom: opção desconhecida: %s";
static const char *const CP_OPCAO_SO_PRIMEIRA = "converte_prom: a opção %s só vale como primeiro argumento";
static const char *const CP_OPCAO_SO_SOZINHA = "converte_prom: a opção %s só vale sozinha";
static const char *const CP_ENTRADA_PADRAO_DUAS_VEZES =
    "converte_prom: a entrada padrão (\"-\") só pode ser lida uma vez";
// Windows: a conversion given a name with * or ? in its last part, quoted as the tool quotes it.
static const char *const CP_CURINGA_NA_CONVERSAO =
    "converte_prom: o nome %s tem * ou ?, que só valem com --verifica; dê o nome inteiro do arquivo";
static const char *const CP_PARA_VER_COMO_USAR = "Para ver como usar: converte_prom --ajuda";

// --- --versao, on standard output ----------------------------------------------------------

static const char *const CP_VERSAO = "converte_prom %s";

// --- names that messages give in place of a dash --------------------------------------------

static const char *const CP_NOME_ENTRADA_PADRAO = "entrada padrão";
static const char *const CP_NOME_SAIDA_PADRAO = "saída padrão";

// --- closed standard streams: what a dash, or a name that leads to the stream, met ---------

static const char *const CP_ENTRADA_FECHADA = "converte_prom: a entrada padrão está fechada; nada foi lido";
static const char *const CP_SAIDA_FECHADA = "converte_prom: a saída padrão está fechada; nada foi gravado";
// A SAÍDA that leads to the closed standard input, an ENTRADA that leads to the closed
// standard output.
static const char *const CP_ENTRADA_FECHADA_COMO_SAIDA =
    "converte_prom: a entrada padrão está fechada; nada foi gravado";
static const char *const CP_SAIDA_FECHADA_COMO_ENTRADA =
    "converte_prom: a saída padrão está fechada; nada foi lido";

// --- standard output that is an input's own file --------------------------------------------

static const char *const CP_SAIDA_PADRAO_E_ENTRADA =
    "converte_prom: a saída padrão é a própria ENTRADA (%s); nada foi lido nem alterado; redirecione a "
    "saída padrão para outro arquivo";
static const char *const CP_SAIDA_PADRAO_INCERTA =
    "converte_prom: não foi possível saber se a saída padrão é a própria ENTRADA (%s); nada foi lido nem "
    "alterado; redirecione a saída padrão para outro arquivo";

// --- reading and writing --------------------------------------------------------------------

static const char *const CP_NAO_ABRE = "converte_prom: não foi possível abrir %s: %s";
static const char *const CP_NAO_CRIA = "converte_prom: não foi possível criar %s: %s";
static const char *const CP_NAO_SUBSTITUI =
    "converte_prom: não foi possível substituir %s: %s; nada foi alterado";
static const char *const CP_ERRO_DE_LEITURA = "converte_prom: erro de leitura em %s: %s";
static const char *const CP_ERRO_DE_LEITURA_PADRAO = "converte_prom: erro de leitura na entrada padrão: %s";
static const char *const CP_ERRO_AO_GRAVAR = "converte_prom: erro ao gravar %s: %s";
// Also after --verifica, --ajuda and --versao, whose lines standard output did not take.
static const char *const CP_ERRO_AO_GRAVAR_PADRAO = "converte_prom: erro ao gravar a saída padrão: %s";
// After a conversion that stopped part-way, with a SAÍDA that is a disk file.
static const char *const CP_NAO_ALTERADO = "converte_prom: %s não foi alterado";
static const char *const CP_NAO_CRIADO = "converte_prom: %s não foi criado";
// The temporary file's own name, as the system gave it (escaped as names are).
static const char *const CP_TEMPORARIO_FICOU =
    "converte_prom: não foi possível apagar o arquivo temporário \"%s\": %s; apague-o à mão ou, se não "
    "puder, peça ao dono da pasta ou ao responsável pelo PC que o apague";

// --- ENTRADA and SAÍDA: one file, or maybe one ------------------------------------------------

static const char *const CP_MESMO_ARQUIVO =
    "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s); nada foi alterado; dê outro arquivo como "
    "SAÍDA";
static const char *const CP_MESMO_ARQUIVO_DOIS_NOMES =
    "converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi alterado; dê outro arquivo "
    "como SAÍDA";
// The SAÍDA first, then the ENTRADA.
static const char *const CP_SAIDA_ESVAZIOU_A_ENTRADA =
    "converte_prom: a SAÍDA (%s) é a própria ENTRADA (%s), que está vazia: talvez um redirecionamento "
    "\">\" a tenha esvaziado antes de o converte_prom começar; o conteúdo da ENTRADA se perdeu: copie-a "
    "de novo de onde ela veio e dê outro arquivo como SAÍDA, sem redirecionar a saída para a ENTRADA";
// Both given by name, and when a dash was among them.
static const char *const CP_INCERTO_NOMES =
    "converte_prom: não foi possível saber se ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi "
    "alterado; grave a SAÍDA numa pasta de um disco local";
static const char *const CP_INCERTO_REDIRECIONAMENTO =
    "converte_prom: não foi possível saber se ENTRADA e SAÍDA são o mesmo arquivo (%s e %s); nada foi "
    "alterado; dê os nomes dos arquivos em vez de redirecionamentos";

// --- another program at the SAÍDA -----------------------------------------------------------

static const char *const CP_MUDOU_NO_EXAME =
    "converte_prom: %s mudou enquanto era examinado (outro programa o trocou); nada foi alterado; rode o "
    "comando de novo";
static const char *const CP_TROCADO_NA_CONVERSAO =
    "converte_prom: %s foi trocado por outro arquivo durante a conversão; nada foi alterado";
static const char *const CP_CRIADO_NA_CONVERSAO =
    "converte_prom: outro programa criou %s durante a conversão; nada foi alterado";

// --- a conversion that succeeded, with something to tell --------------------------------------

static const char *const CP_OUTRO_NOME =
    "converte_prom: %s foi substituído por um arquivo novo; o outro nome (link físico) do arquivo antigo "
    "continua com o conteúdo antigo";
static const char *const CP_OUTROS_NOMES =
    "converte_prom: %s foi substituído por um arquivo novo; os outros %lu nomes (links físicos) do arquivo "
    "antigo continuam com o conteúdo antigo";
// Native build only.
static const char *const CP_SEM_O_GRUPO =
    "converte_prom: %s ficou com o seu grupo, e não com o do arquivo antigo, ao qual você não pertence; "
    "por isso o grupo não tem nenhuma permissão no arquivo novo";
// Native build only; exit code 1.
static const char *const CP_NAO_DURAVEL =
    "converte_prom: %s foi gravado, mas o sistema não confirmou que a pasta dele chegou ao disco: %s";

// --- --verifica: one line per file on standard output ----------------------------------------

static const char *const CP_FORMATO_CORRETO = "%s: formato correto, %llu bytes, CRC-32 %08lX";
static const char *const CP_FORMATO_CORRETO_1_BYTE = "%s: formato correto, 1 byte, CRC-32 %08lX";
static const char *const CP_ARQUIVO_VAZIO = "%s: arquivo vazio, sem nenhuma configuração";
// The byte's description is one of the CP_BYTE_ below.
static const char *const CP_BYTE_INVALIDO =
    "%s: o byte na posição %llu (contando a partir de 0) vale 0x%02X (%s) e não é um dígito hexadecimal";
static const char *const CP_NUMERO_IMPAR =
    "%s: número ímpar de dígitos hexadecimais (%llu): o último fica sem par e é descartado";
// On standard error: a file that could not be read to its end.
static const char *const CP_VERIFICA_ERRO_DE_LEITURA =
    "converte_prom: erro de leitura em %s após %llu bytes: %s";
static const char *const CP_VERIFICA_ERRO_DE_LEITURA_PADRAO =
    "converte_prom: erro de leitura na entrada padrão após %llu bytes: %s";
// Windows: a pattern of --verifica that matched no file.
static const char *const CP_NENHUM_ARQUIVO =
    "converte_prom: nenhum arquivo corresponde a %s; corrija o nome ou a pasta";
static const char *const CP_VERIFICA_SEM_MEMORIA =
    "converte_prom: não há memória para verificar %d arquivos; nada foi lido; verifique-os em partes, com "
    "menos nomes em cada comando";

static const char *const CP_BYTE_LF = "quebra de linha, LF";
static const char *const CP_BYTE_CR = "retorno de carro, CR";
static const char *const CP_BYTE_TAB = "tabulação";
static const char *const CP_BYTE_ESPACO = "espaço";
static const char *const CP_BYTE_ASPAS = "aspas";
// Any other printable ASCII character, itself between quotes.
static const char *const CP_BYTE_CARACTERE = "\"%c\"";
static const char *const CP_BYTE_OUTRO = "caractere de controle ou fora do ASCII";

// --- causes that only converte_prom gives (the others are the send's, in the guide) ----------

static const char *const CP_CAUSA_NOME_VAZIO = "o nome está vazio";
static const char *const CP_CAUSA_NOME_LONGO = "o nome é longo demais";
static const char *const CP_CAUSA_LINKS_DEMAIS =
    "há links demais no caminho (talvez um link aponte para si mesmo)";
// The start of the name given, a file where a folder should be.
static const char *const CP_CAUSA_NAO_E_PASTA = "\"%s\" não é uma pasta";
static const char *const CP_CAUSA_PASTA_FECHADA = "a pasta \"%s\" não permite criar arquivos";
static const char *const CP_CAUSA_PASTA_DE_TRABALHO_FECHADA =
    "a pasta de trabalho não permite criar arquivos";
// Windows: a device name (CON, PRN, LPT1...) with no device behind it, or one that takes
// no file's bytes.
static const char *const CP_CAUSA_DISPOSITIVO_AUSENTE = "é um dispositivo, que não está disponível";
static const char *const CP_CAUSA_DISPOSITIVO_DE_OUTRO_USO =
    "é um dispositivo, que não pode ser usado como arquivo";
// Windows: a file whose name Windows takes for a device (nul.hex): the device, then for a
// file that exists its whole name and the new name to give it.
static const char *const CP_CAUSA_NOME_DE_DISPOSITIVO = "o Windows toma esse nome pelo dispositivo %s";
static const char *const CP_CAUSA_NOME_DE_DISPOSITIVO_REN =
    "o Windows toma esse nome pelo dispositivo %s (para usar o arquivo, renomeie-o: ren \"%s\" \"%s\")";
static const char *const CP_CAUSA_NOME_DE_DISPOSITIVO_SAIDA =
    "o Windows toma esse nome pelo dispositivo %s (escolha outro nome para a SAÍDA)";
// Native build only: a folder with the append-only attribute (chattr +a), where no file made
// could be removed: the folder as written, or the working folder.
static const char *const CP_CAUSA_PASTA_SO_ACRESCIMOS =
    "a pasta \"%s\" tem o atributo a (só acréscimos), que não deixa apagar nem renomear os arquivos dela: o "
    "dono dela ou o root pode tirá-lo com chattr -a, ou grave a SAÍDA em outra pasta";
// Native build only.
static const char *const CP_CAUSA_PASTA_DE_TRABALHO_SO_ACRESCIMOS =
    "a pasta de trabalho tem o atributo a (só acréscimos), que não deixa apagar nem renomear os arquivos "
    "dela: o dono dela ou o root pode tirá-lo com chattr -a, ou grave a SAÍDA em outra pasta";
// Windows: a named SAÍDA that is a pipe (under Wine also a Unix FIFO).
static const char *const CP_CAUSA_PIPE =
    "é um pipe, não um arquivo (para mandar os bytes a outro programa, use \"-\" como SAÍDA e um |)";
// Windows: a SAÍDA whose path, as the system gives it, leads to another file or to none (a
// name made on another system, which Windows reads otherwise).
static const char *const CP_CAUSA_CAMINHO_INEXATO =
    "o Windows não chega a esse arquivo pelo caminho dele (o nome foi feito em outro sistema): renomeie-o "
    "no sistema que o fez";
// Native build only: the ACL's own cause inside the parentheses.
static const char *const CP_CAUSA_ACL =
    "as permissões (ACL) do arquivo não puderam ser dadas ao arquivo novo (%s)";

#endif
