// The program's message texts as the end-to-end cases expect them, byte for byte in
// Windows-1252 (the driver is compiled with the program's character set), each named once
// and compared by some case with what the program shows (tests/pacote/verifica_comparadas.py),
// unless a comment line "Unreachable here: REASON" right above it says why none can.
#ifndef CARREGA_E2E_MENSAGENS_H
#define CARREGA_E2E_MENSAGENS_H

#include <string>

#include "tests/apoio.h"

static const char *const SEM_SELECAO = "É necessário selecionar arquivo !";
static const char *const SEM_MEMORIA = "Erro de alocação de memória";

// The boxes of a failed send. Where %s stands they name the PROM hex file and then the cause,
// one of the CAUSA_ phrases below (tests/apoio.h's preenche fills them). Each ends with what
// to do next; where that depends on the cause, the step is to look the message up in the
// guide.
static const char *const NAO_ABRE =
    "Não foi possível abrir o arquivo de PROM \"%s\": %s. Nada foi enviado para a placa. Veja esta mensagem "
    "no guia LEIAME.txt.";
static const char *const NAO_CRIA =
    "Não foi possível criar o arquivo lista.bin: %s. Nada foi enviado para a placa. Veja esta mensagem no "
    "guia LEIAME.txt.";
static const char *const ERRO_DE_GRAVACAO =
    "Erro ao gravar o arquivo lista.bin: %s. O arquivo incompleto foi apagado e nada foi enviado para a "
    "placa. Veja esta mensagem no guia LEIAME.txt.";
static const char *const ERRO_DE_LEITURA =
    "Erro de leitura no arquivo de PROM \"%s\": %s. O arquivo lista.bin incompleto foi apagado e "
    "nada foi enviado para a placa. Copie o arquivo de PROM de novo para a pasta de trabalho e clique de "
    "novo em \"Enviar Arquivo para Placa\".";
// The same two when even the incomplete file could not be deleted: under Wine a file that
// could be written can always be deleted, so the cases show them with a build of the program
// whose DeleteFileW fails (carrega_fpga_sem_apagar.exe).
static const char *const ERRO_DE_LEITURA_SEM_APAGAR =
    "Erro de leitura no arquivo de PROM \"%s\": %s. Não foi possível apagar o arquivo lista.bin "
    "incompleto; nada foi enviado para a placa. Apague o arquivo lista.bin antes de usar o carregador.";
static const char *const ERRO_DE_GRAVACAO_SEM_APAGAR =
    "Erro ao gravar o arquivo lista.bin: %s. Não foi possível apagar o arquivo incompleto; nada foi "
    "enviado para a placa. Apague o arquivo lista.bin antes de usar o carregador.";
static const char *const NAO_INICIA =
    "Não foi possível iniciar o carregador lanvero.exe: %s. O arquivo lista.bin foi gravado, mas "
    "nada foi enviado para a placa. Veja esta mensagem no guia LEIAME.txt.";
// No lanvero.exe in the working directory, named (in UTF-16) between quotes.
static const char *const NAO_INICIA_FALTA =
    "Não foi possível iniciar o carregador lanvero.exe: o arquivo não existe na pasta de trabalho \"%s\". "
    "O arquivo lista.bin foi gravado, mas nada foi enviado para a placa. Copie o carregador lanvero.exe "
    "para essa pasta e clique de novo em \"Enviar Arquivo para Placa\".";
static const char *const OCUPADO =
    "O carregador lanvero.exe do envio anterior ainda não terminou. Nada foi enviado para a placa. "
    "Aguarde até que ele termine e clique de novo em \"Enviar Arquivo para Placa\".";
static const char *const MESMO_ARQUIVO =
    "O arquivo lista.bin é um link para o arquivo de PROM \"%s\", e gravá-lo esvaziaria esse arquivo. "
    "Nada foi alterado: o arquivo de PROM está intacto, e nada foi enviado para a placa. Apague o link "
    "lista.bin e clique de novo em \"Enviar Arquivo para Placa\".";
// The loader of this folder runs, started by another window or program, or another program
// holds lanvero.exe open without sharing writes, which answers the same.
static const char *const CARREGADOR_DA_PASTA =
    "O carregador lanvero.exe desta pasta ainda está rodando, iniciado por outra janela ou por outro "
    "programa, ou outro programa está com o arquivo lanvero.exe aberto (uma cópia, um antivírus). Nada foi "
    "enviado para a placa. Aguarde até que ele termine e clique de novo em \"Enviar Arquivo para Placa\".";

// lista.bin is the program's own file. The PROM hex file and lista.bin are one file, through
// hard links (named: the PROM hex file, as MESMO_ARQUIVO), or because the PROM hex file is a
// link to lista.bin (named: the PROM hex file, twice).
static const char *const MESMO_ARQUIVO_FISICO =
    "O arquivo lista.bin é outro nome (link físico) do arquivo de PROM \"%s\", e gravá-lo esvaziaria "
    "esse arquivo. Nada foi alterado: o arquivo de PROM está intacto, e nada foi enviado para a placa. "
    "Apague o arquivo lista.bin (o arquivo de PROM continua com os seus dados) e clique de novo em "
    "\"Enviar Arquivo para Placa\".";
static const char *const PROM_LINK_PARA_LISTA =
    "O arquivo de PROM \"%s\" é um link para o arquivo lista.bin, que guarda os dados dele, e gravar o "
    "arquivo lista.bin esvaziaria esse arquivo de PROM. Nada foi alterado e nada foi enviado para a "
    "placa. Não apague o arquivo lista.bin: apague o link \"%s\", copie o arquivo lista.bin com esse "
    "nome e clique de novo em \"Enviar Arquivo para Placa\".";
// lista.bin is a link to another file (named: its whole path, in UTF-16), or one name of
// several of its bytes.
static const char *const LISTA_LINK_PARA_OUTRO =
    "O arquivo lista.bin é um link para o arquivo \"%s\", e gravá-lo mudaria esse arquivo. Nada foi "
    "alterado e nada foi enviado para a placa. Apague o link lista.bin (o outro arquivo continua com os "
    "seus dados) e clique de novo em \"Enviar Arquivo para Placa\".";
static const char *const LISTA_COM_OUTROS_NOMES =
    "O arquivo lista.bin tem outros nomes (links físicos), e gravá-lo mudaria o arquivo desses nomes. "
    "Nada foi alterado e nada foi enviado para a placa. Apague o arquivo lista.bin (os outros nomes "
    "continuam com os seus dados) e clique de novo em \"Enviar Arquivo para Placa\".";
// Another entry of the folder is named lista.bin but for case (named twice, in UTF-16).
static const char *const LISTA_GEMEA =
    "A pasta de trabalho tem, além do arquivo lista.bin, o arquivo \"%s\", de mesmo nome em outras "
    "maiúsculas e minúsculas, e um carregador pode ler esse arquivo no lugar do lista.bin. Nada foi "
    "alterado e nada foi enviado para a placa. Apague o arquivo \"%s\" e clique de novo em \"Enviar "
    "Arquivo para Placa\".";
// What lista.bin is could not be told (the cause).
static const char *const LISTA_INCERTA =
    "Não foi possível conferir o arquivo lista.bin: %s. Nada foi alterado e nada foi enviado para a "
    "placa. Copie a pasta de trabalho inteira para um disco local e inicie o programa de lá.";
// A lista.bin that the send made, on a disk with no room even to empty it, is removed again
// (the cause); the second when it could not be, and the sentence that follows any refusal
// once lista.bin was open, when the empty file that the send made could not be removed
// (shown, as the two above, by carrega_fpga_sem_apagar.exe).
static const char *const NAO_CRIA_APAGADO =
    "Não foi possível criar o arquivo lista.bin: %s. O arquivo lista.bin vazio foi apagado e nada foi "
    "enviado para a placa. Veja esta mensagem no guia LEIAME.txt.";
static const char *const NAO_CRIA_SEM_APAGAR =
    "Não foi possível criar o arquivo lista.bin: %s. Não foi possível apagar o arquivo lista.bin vazio; "
    "nada foi enviado para a placa. Apague o arquivo lista.bin antes de usar o carregador.";
static const char *const SOBROU_VAZIO =
    "Não foi possível apagar o arquivo lista.bin vazio que o envio criou; apague-o antes de usar o "
    "carregador.";

// What was opened is checked before it is read or written: a PROM hex file or a lista.bin
// that is a device, a pipe or a folder, and a lista.bin that another program holds open.
static const char *const PROM_NAO_E_DISCO =
    "O arquivo de PROM \"%s\" não é um arquivo do disco: é um dispositivo, um pipe ou uma pasta. Nada "
    "foi enviado para a placa. Ponha na pasta o arquivo de PROM verdadeiro, clique em \"Encerrar\" e "
    "inicie o programa de novo.";
static const char *const LISTA_NAO_E_DISCO =
    "O arquivo lista.bin não é um arquivo do disco: é um dispositivo, um pipe ou uma pasta. Nada foi "
    "alterado e nada foi enviado para a placa. Apague o arquivo lista.bin da pasta de trabalho e clique "
    "de novo em \"Enviar Arquivo para Placa\".";
static const char *const LISTA_EM_USO =
    "Outro programa está com o arquivo lista.bin aberto, talvez o carregador de um envio anterior. "
    "Nada foi enviado para a placa. Aguarde até que ele termine e clique de novo em \"Enviar Arquivo "
    "para Placa\".";

// The causes, as the system's codes give them under Wine.
static const char *const CAUSA_NAO_EXISTE = "o arquivo não existe";
static const char *const CAUSA_PASTA = "é uma pasta, não um arquivo";
static const char *const CAUSA_EM_USO = "o arquivo está em uso por outro programa";
static const char *const CAUSA_ACESSO_NEGADO = "o acesso foi negado";
static const char *const CAUSA_DISCO_CHEIO = "o disco está cheio";
static const char *const CAUSA_NAO_PROGRAMA = "não é um programa que este Windows possa executar";
// Wine reports a failed read of /proc/self/mem as ERROR_NOT_READY, a code without a phrase of
// its own: it is shown by its number.
static const char *const CAUSA_ERRO_21 = "erro 21 do sistema";
// What a disk whose paths cannot be told gives (caminho_final_falha.cpp): ERROR_INVALID_FUNCTION.
static const char *const CAUSA_ERRO_1 = "erro 1 do sistema";

#endif
