// End-to-end cases of the simulated board (placa_simulada.exe, installed as lanvero.exe by
// the demo): what it tells and logs for a lista.bin it can read, and for one it cannot.
#include <stdio.h>
#include <string.h>

#include "tests/e2e/driver.h"

static const char *const TITULO_PLACA = "Placa ISA simulada";
static const char *const AVISO = "SIMULAÇÃO: nenhuma placa ISA foi acessada.\n\n";
static const char *const SEM_LISTA =
    "Não foi possível abrir o arquivo lista.bin na pasta de trabalho.\nNada foi recebido.";
static const char *const LOG_SEM_LISTA = "lista.bin: arquivo ausente ou ilegível, nada recebido\r\n";

// Starts the board in the working directory, checks its one box (caption, text, a single OK
// and an icon), dismisses it and returns the exit code.
static DWORD roda_placa(const std::string &texto) {
  programa p = inicia_sem_dialogo("placa_simulada.exe");
  caixa c = espera_caixa(p);
  VERIFICA_IGUAL(c.titulo, TITULO_PLACA);
  VERIFICA_IGUAL(c.texto, texto);
  VERIFICA_IGUAL((long long)c.botoes.size(), 1LL);
  VERIFICA_IGUAL(c.botoes[0], "OK");
  VERIFICA(c.icone);
  fecha_caixa(c);
  return espera_saida(p);
}

static std::string log_da_placa(void) {
  std::string bytes;
  return le_arquivo("placa_simulada.log", &bytes) ? bytes : std::string("(sem placa_simulada.log)");
}

CASO(placa_sem_lista) {
  DWORD codigo = roda_placa(std::string(AVISO) + SEM_LISTA);
  VERIFICA(codigo != 0);
  VERIFICA_IGUAL(log_da_placa(), LOG_SEM_LISTA);
  VERIFICA(!existe("lista.bin"));
}

// A lista.bin that exists but cannot be read: a folder of that name, then a file held open
// by the driver without sharing.
CASO(placa_lista_ilegivel) {
  VERIFICA(CreateDirectoryA("lista.bin", NULL));
  VERIFICA(roda_placa(std::string(AVISO) + SEM_LISTA) != 0);
  VERIFICA(RemoveDirectoryA("lista.bin"));

  escreve_arquivo("lista.bin", "123456789");
  HANDLE h = CreateFileA("lista.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  VERIFICA(h != INVALID_HANDLE_VALUE);
  DWORD codigo = roda_placa(std::string(AVISO) + SEM_LISTA);
  CloseHandle(h);
  VERIFICA(codigo != 0);
  VERIFICA_IGUAL(log_da_placa(), std::string(LOG_SEM_LISTA) + LOG_SEM_LISTA);
}

// Known contents and their CRC-32 as zlib gives it; the long one spans several read blocks.
struct recebimento {
  std::string bytes;
  const char *linha;
};

CASO(placa_recebe_lista) {
  std::string longa;
  for (int i = 0; i < 200000; i++) longa += (char)((i * 7 + 3) & 0xFF);
  std::string todos;
  for (int i = 0; i < 256; i++) todos += (char)i;
  const recebimento casos[] = {
      {"123456789", "lista.bin: recebidos 9 bytes, CRC-32 CBF43926"},
      {"", "lista.bin: recebidos 0 bytes, CRC-32 00000000"},
      {todos, "lista.bin: recebidos 256 bytes, CRC-32 29058C73"},
      {longa, "lista.bin: recebidos 200000 bytes, CRC-32 DEFA9E47"},
  };
  // Each run appends its line: the log keeps every earlier one.
  std::string esperado;
  for (const recebimento &r : casos) {
    anota("lista.bin de %u bytes", (unsigned)r.bytes.size());
    escreve_arquivo("lista.bin", r.bytes);
    DWORD codigo = roda_placa(std::string(AVISO) + r.linha +
                              "\n\nO conteúdo só foi conferido; nada foi gravado no FPGA.");
    VERIFICA_IGUAL((long long)codigo, 0LL);
    esperado += std::string(r.linha) + "\r\n";
    VERIFICA_IGUAL(log_da_placa(), esperado);
    std::string depois;
    VERIFICA(le_arquivo("lista.bin", &depois));
    VERIFICA(depois == r.bytes);
  }
}

// The log cannot be written (a folder holds its name): the box still reports what was
// received, says the log failed, and the exit code tells it.
CASO(placa_sem_log) {
  VERIFICA(CreateDirectoryA("placa_simulada.log", NULL));
  escreve_arquivo("lista.bin", "3A");
  DWORD codigo = roda_placa(std::string(AVISO) +
                            "lista.bin: recebidos 2 bytes, CRC-32 B46906C9\n\n"
                            "O conteúdo só foi conferido; nada foi gravado no FPGA.\n\n"
                            "Não foi possível gravar o arquivo placa_simulada.log.");
  VERIFICA(codigo != 0);
}
