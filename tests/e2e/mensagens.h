// The program's message texts as the end-to-end cases expect them, byte for byte in
// Windows-1252 (the driver is compiled with the program's character set), each named once.
#ifndef CARREGA_E2E_MENSAGENS_H
#define CARREGA_E2E_MENSAGENS_H

#include <string>

static const char *const SEM_SELECAO = "É necessário selecionar arquivo !";
static const char *const NAO_CRIA =
    "Não foi possível criar o arquivo lista.bin (protegido contra escrita ou em uso por outro "
    "programa?). Nada foi enviado para a placa.";
// Wine refuses to delete a link to a device, so the box of the full disk made of one says
// that lista.bin stayed; the removal itself is seen after a failed read.
static const char *const DISCO_CHEIO =
    "Erro ao gravar o arquivo lista.bin (disco cheio?). Não foi possível apagar o arquivo "
    "lista.bin incompleto; nada foi enviado para a placa.";
static const char *const NAO_INICIA = "Não foi possível iniciar o programa lanvero.exe.";
static const char *const OCUPADO =
    "O programa lanvero.exe ainda está enviando o arquivo anterior para a placa. Aguarde que ele "
    "termine e envie de novo.";
// These two name the PROM hex file where %s stands (see com_nome).
static const char *const NAO_ABRE = "Não foi possível abrir o arquivo %s.";
static const char *const ERRO_DE_LEITURA =
    "Erro de leitura no arquivo %s. O arquivo lista.bin incompleto foi apagado e nada foi "
    "enviado para a placa.";
static const char *const SEM_MEMORIA = "Erro de alocação de memória";

// The message with nome in the place of its %s.
inline std::string com_nome(const char *mensagem, const std::string &nome) {
  std::string s = mensagem;
  size_t onde = s.find("%s");
  if (onde != std::string::npos) s.replace(onde, 2, nome);
  return s;
}

#endif
