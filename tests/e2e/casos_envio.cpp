// End-to-end cases of the send: "Enviar Arquivo para Placa" converts the selected PROM hex
// file into lista.bin and starts lanvero.exe, here the test loader, which records how it was
// started (see carregador_teste.cpp); and every failure is told in a box of its own.
#include <windows.h>

#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"

static const char *const SEM_SELECAO = "É necessário selecionar arquivo !";
static const char *const NAO_CRIA_PASTA =
    "Não foi possível criar o arquivo lista.bin: é uma pasta, não um arquivo. Nada foi enviado para a "
    "placa.";
static const char *const NAO_CRIA_EM_USO =
    "Não foi possível criar o arquivo lista.bin: o arquivo está em uso por outro programa. Nada foi "
    "enviado para a placa.";
// Wine refuses to delete a link to a device, so the box of the full disk made of one says
// that lista.bin stayed; the removal itself is seen after a failed read.
static const char *const DISCO_CHEIO =
    "Erro ao gravar o arquivo lista.bin: o disco está cheio. Não foi possível apagar o arquivo "
    "incompleto; nada foi enviado para a placa.";
// %s: the working directory, where the loader was looked for.
static const char *const NAO_INICIA_SEM_ARQUIVO =
    "Não foi possível iniciar o carregador lanvero.exe: o arquivo não existe na pasta de trabalho %s. "
    "O arquivo lista.bin foi gravado, mas nada foi enviado para a placa.";
static const char *const OCUPADO =
    "O carregador lanvero.exe do envio anterior ainda não terminou. Aguarde até que ele termine e "
    "clique de novo em \"Enviar Arquivo para Placa\".";
static const char *const NAO_ABRE_APAGADO =
    "Não foi possível abrir o arquivo de PROM a.hex: o arquivo não existe. Nada foi enviado para a "
    "placa.";
// Wine reports a failed read of /proc/self/mem as ERROR_NOT_READY, a code without a phrase of
// its own: it is shown by its number.
static const char *const ERRO_DE_LEITURA =
    "Erro de leitura no arquivo de PROM a.hex: erro 21 do sistema. O arquivo lista.bin incompleto "
    "foi apagado e nada foi enviado para a placa.";

// --- nothing to send --------------------------------------------------------------------
CASO(envio_sem_selecao) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("b.hex", "5B");
  instala_carregador();
  programa p = inicia();
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, SEM_SELECAO);
  VERIFICA(!existe("lista.bin"));
  verifica_inicios(p, 0);
  VERIFICA_IGUAL(selecionada(p.dialogo), -1);
  encerra(p);
}

// An earlier lista.bin stays as it was.
CASO(envio_lista_vazia) {
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  VERIFICA_IGUAL((long long)linhas(p.dialogo).size(), 0LL);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, SEM_SELECAO);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);
  encerra(p);
}

// A double click selects a row; the send is the button's alone.
CASO(envio_duplo_clique_nao_envia) {
  escreve_arquivo("a.hex", "3A");
  instala_carregador();
  programa p = inicia();
  clica_duplo_linha(p.dialogo, 0);
  sincroniza(p);
  VERIFICA_IGUAL(selecionada(p.dialogo), 0);
  VERIFICA(!aparece_caixa(p, 500));
  VERIFICA(!existe("lista.bin"));
  verifica_inicios(p, 0);
  encerra(p);
}

// --- sends that reach the loader ---------------------------------------------------------
// Every byte value, line breaks that shift the pairs, letters past F and a final odd
// character; pressed with a real click on the button.
CASO(envio_converte) {
  std::string todos;
  for (int i = 0; i < 256; i++) todos += (char)i;
  std::string prom = em_hexadecimal(todos) + "3A\r\n5B" + "G00G" + "\n7" + "F";
  std::string esperado = todos + std::string("\x3A\xAA\x5B\x00\x10\xA7", 6);
  escreve_arquivo("a.hex", prom);
  escreve_arquivo("outro.hex", "FFFF");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  HWND botao = GetDlgItem(p.dialogo, ID_ENVIAR);
  RECT r;
  GetClientRect(botao, &r);
  clica_real(botao, r.right / 2, r.bottom / 2);
  confere_carregador(1, esperado);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), hexadecimal(esperado));
  VERIFICA(!aparece_caixa(p, 300));
  verifica_inicios(p, 1);
  VERIFICA_IGUAL(conteudo("a.hex"), prom);
  encerra(p);
}

// The second send rewrites lista.bin from empty: nothing of the longer one remains.
CASO(envio_mais_curto_depois) {
  std::string longo;
  for (int i = 0; i < 150000; i++) longo += (char)((i * 13 + 5) & 0xFF);
  escreve_arquivo("longo.hex", em_hexadecimal(longo));
  escreve_arquivo("curto.hex", "C0FFEE");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "longo.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, longo);
  seleciona(p, "curto.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xC0\xFF\xEE");
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "C0 FF EE");
  verifica_inicios(p, 2);
  encerra(p);
}

CASO(envio_prom_vazio) {
  escreve_arquivo("vazio.hex", "");
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "vazio.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "");
  VERIFICA(existe("lista.bin"));
  VERIFICA_IGUAL(conteudo("lista.bin"), "");
  verifica_inicios(p, 1);
  encerra(p);
}

// --- failures ------------------------------------------------------------------------------
// The catalogue is made at start: a file deleted afterwards is still listed.
CASO(envio_prom_apagado) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  VERIFICA(DeleteFileA("a.hex"));
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_ABRE_APAGADO);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);
  encerra(p);
}

// lista.bin cannot be made: a folder of that name, then a file the driver holds open
// without sharing. (As root, Wine writes a read-only file anyway: no fault there.)
CASO(envio_lista_nao_cria) {
  escreve_arquivo("a.hex", "3A");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");

  VERIFICA(CreateDirectoryA("lista.bin", NULL));
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_CRIA_PASTA);
  VERIFICA(GetFileAttributesA("lista.bin") & FILE_ATTRIBUTE_DIRECTORY);
  verifica_inicios(p, 0);
  VERIFICA(RemoveDirectoryA("lista.bin"));

  escreve_arquivo("lista.bin", "antigo");
  HANDLE h = CreateFileA("lista.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  VERIFICA(h != INVALID_HANDLE_VALUE);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_CRIA_EM_USO);
  CloseHandle(h);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);

  // With the fault gone the same selection sends.
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x3A");
  encerra(p);
}

// lista.bin as a link to /dev/full: a short file fails only in the final flush, which
// msvcrt's fclose would hide; a long one fails in the middle.
CASO(envio_disco_cheio) {
  escreve_arquivo("curto.hex", "3A5B");
  escreve_arquivo("longo.hex", std::string(400000, '7'));
  instala_carregador();
  programa p = inicia();
  const char *nomes[] = {"curto.hex", "longo.hex"};
  for (const char *nome : nomes) {
    anota("%s", nome);
    executa_unix("ln -s /dev/full '" + pasta_unix() + "/lista.bin'");
    VERIFICA(existe_unix("lista.bin"));
    seleciona(p, nome);
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, DISCO_CHEIO);
    verifica_inicios(p, 0);
    executa_unix("rm '" + pasta_unix() + "/lista.bin'");
  }
  executa_unix("test -c /dev/full && touch '" + pasta_unix() + "/dispositivo'");
  VERIFICA(existe("dispositivo"));
  // With the fault gone the same selection sends.
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, std::string(200000, '\x77'));
  encerra(p);
}

// A PROM hex file whose reads fail: here a link to /proc/self/mem, which opens but gives
// an error at its first byte. The incomplete lista.bin is removed.
CASO(envio_erro_de_leitura) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  executa_unix("ln -sf /proc/self/mem '" + pasta_unix() + "/a.hex'");
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, ERRO_DE_LEITURA);
  VERIFICA(!existe_unix("lista.bin"));
  verifica_inicios(p, 0);
  encerra(p);
}

// No lanvero.exe: lista.bin is written and stays; once the loader is there, a send runs it.
CASO(envio_sem_lanvero) {
  escreve_arquivo("a.hex", "0aFf");
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  char atual[MAX_PATH], texto[1000];
  GetCurrentDirectoryA(sizeof atual, atual);
  snprintf(texto, sizeof texto, NAO_INICIA_SEM_ARQUIVO, atual);
  confere_erro(p, texto);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "0A FF");
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);

  instala_carregador();
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x0A\xFF");
  encerra(p);
}

// While the loader of a send still runs, a new send is refused and touches nothing; once
// it has ended, the next send goes through.
CASO(envio_carregador_ocupado) {
  escreve_arquivo("a.hex", "0102");
  escreve_arquivo("b.hex", "AABB");
  escreve_arquivo("segura", "");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  HANDLE carregador = espera_inicio(1);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "01 02");

  seleciona(p, "b.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, OCUPADO);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "01 02");
  VERIFICA_IGUAL((long long)inicios(), 1LL);
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 1LL);
  VERIFICA(WaitForSingleObject(carregador, 0) == WAIT_TIMEOUT);

  VERIFICA(DeleteFileA("segura"));
  espera_fim(carregador);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xAA\xBB");
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "AA BB");
  verifica_inicios(p, 2);
  encerra(p);
}
