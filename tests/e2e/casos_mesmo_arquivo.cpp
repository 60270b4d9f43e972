// End-to-end cases of a lista.bin that is the selected PROM hex file itself, through a hard
// or a symbolic link: the send refuses before anything is truncated, and a link to any other
// file is written through as before.
#include <windows.h>

#include <string>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/mensagens.h"

// True when the two names of the working directory are one file (test -ef: same device and
// inode), as Unix sees them.
static bool mesmo_arquivo_unix(const char *a, const char *b) {
  DeleteFileA("unix.mesmo");
  std::string pasta = "'" + pasta_unix() + "/";
  executa_unix("test " + pasta + a + "' -ef " + pasta + b + "' && touch " + pasta + "unix.mesmo'");
  bool r = existe("unix.mesmo");
  DeleteFileA("unix.mesmo");
  return r;
}

// Each link is refused: a.hex keeps its bytes, lista.bin is still that link, no loader
// starts and the dialog stays usable. With the link gone, the same selection sends and
// lista.bin is created.
CASO(mesmo_arquivo_por_link) {
  const std::string prom = "3A5b7C";
  escreve_arquivo("a.hex", prom);
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  const char *links[] = {"ln", "ln -s"};
  for (const char *ln : links) {
    anota("%s a.hex lista.bin", ln);
    executa_unix(std::string(ln) + " '" + pasta_unix() + "/a.hex' '" + pasta_unix() + "/lista.bin'");
    VERIFICA(mesmo_arquivo_unix("a.hex", "lista.bin"));
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, com_nome(MESMO_ARQUIVO, "a.hex"));
    VERIFICA_IGUAL(conteudo("a.hex"), prom);
    VERIFICA(mesmo_arquivo_unix("a.hex", "lista.bin"));
    verifica_inicios(p, 0);
    executa_unix("rm '" + pasta_unix() + "/lista.bin'");
  }
  VERIFICA(!existe_unix("lista.bin"));
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x3A\x5B\x7C");
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "3A 5B 7C");
  VERIFICA(!mesmo_arquivo_unix("a.hex", "lista.bin"));
  VERIFICA_IGUAL(conteudo("a.hex"), prom);
  encerra(p);
}

// The check compares files, not links: a lista.bin that links to another file is written
// through, and that file gets the bytes.
CASO(mesmo_arquivo_link_para_outro) {
  escreve_arquivo("a.hex", "C0DE");
  escreve_arquivo("outro.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  executa_unix("ln -s '" + pasta_unix() + "/outro.bin' '" + pasta_unix() + "/lista.bin'");
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\xC0\xDE");
  VERIFICA(!aparece_caixa(p, 300));
  VERIFICA_IGUAL(hexadecimal(conteudo("outro.bin")), "C0 DE");
  VERIFICA(mesmo_arquivo_unix("outro.bin", "lista.bin"));
  VERIFICA_IGUAL(conteudo("a.hex"), "C0DE");
  encerra(p);
}
