// End-to-end cases of failure causes that the send and hostile-directory cases do not make:
// a PROM hex file and a loader that another program holds open without sharing.
#include <windows.h>

#include <string>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"

static const char *const NAO_ABRE_EM_USO =
    "Não foi possível abrir o arquivo de PROM a.hex: o arquivo está em uso por outro programa. Nada "
    "foi enviado para a placa.";
static const char *const NAO_INICIA_EM_USO =
    "Não foi possível iniciar o carregador lanvero.exe: o arquivo está em uso por outro programa. O "
    "arquivo lista.bin foi gravado, mas nada foi enviado para a placa.";

struct arquivo_preso {
  const char *nome;          // the file the driver holds open without sharing
  const char *texto;         // the box the send shows
  const char *lista_depois;  // what lista.bin then holds
};

// Each held file fails the send with its cause; once it is let go, the send goes through.
CASO(causa_arquivo_em_uso) {
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  const arquivo_preso casos[] = {
      {"a.hex", NAO_ABRE_EM_USO, "antigo"},
      {"lanvero.exe", NAO_INICIA_EM_USO, "\x0A\xFF"},
  };
  for (const arquivo_preso &c : casos) {
    anota("%s", c.nome);
    escreve_arquivo("lista.bin", "antigo");
    HANDLE h = CreateFileA(c.nome, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    VERIFICA(h != INVALID_HANDLE_VALUE);
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, c.texto);
    CloseHandle(h);
    VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), hexadecimal(c.lista_depois));
    verifica_inicios(p, 0);
  }
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x0A\xFF");
  encerra(p);
}
