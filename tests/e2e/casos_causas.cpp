// End-to-end cases of failure causes that the send and hostile-directory cases do not make:
// a PROM hex file and a loader that another program holds open without sharing.
#include <windows.h>

#include <string>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/mensagens.h"

struct arquivo_preso {
  const char *nome;          // the file the driver holds open without sharing
  std::string texto;         // the box the send shows
  const char *lista_depois;  // what lista.bin then holds
};

// Each held file fails the send with its cause; once it is let go, the send goes through.
CASO(causa_arquivo_em_uso) {
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  const arquivo_preso casos[] = {
      {"a.hex", preenche(NAO_ABRE, "a.hex", CAUSA_EM_USO), "antigo"},
      // Held so, lanvero.exe cannot be opened for writing, as a running loader cannot: the
      // send takes it for one and writes nothing.
      {"lanvero.exe", CARREGADOR_DA_PASTA, "antigo"},
  };
  for (const arquivo_preso &c : casos) {
    anota("%s", c.nome);
    escreve_arquivo("lista.bin", "antigo");
    HANDLE h = CreateFileA(c.nome, GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
    VERIFICA(h != INVALID_HANDLE_VALUE);
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, c.texto);
    CloseHandle(h);
    VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), em_hexadecimal(c.lista_depois, PARA_LER));
    verifica_inicios(p, 0);
  }
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x0A\xFF");
  encerra(p);
}
