// End-to-end cases of a lista.bin that is not the program's own file: the selected PROM hex
// file itself, through a hard or a symbolic link either way, or a link to any other file.
// The send refuses before anything is truncated, the box says which name may be deleted,
// and every file keeps its bytes. The same on Windows XP, which has no
// GetFinalPathNameByHandleW, and on a disk where that call fails (test builds of the
// program, caminho_final_xp.cpp and caminho_final_falha.cpp).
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

// Runs a Unix command in the working directory.
static void na_pasta(const std::string &comando) { executa_unix("cd '" + pasta_unix() + "' && " + comando); }

// Each link is refused: a.hex keeps its bytes, lista.bin is still that link, no loader
// starts and the dialog stays usable. A symbolic link lista.bin may go; a hard link is one
// more name of a.hex's bytes, and deleting it loses nothing either, as its box says. With the
// link gone, the same selection sends and lista.bin is created.
CASO(mesmo_arquivo_por_link) {
  const std::string prom = "3A5b7C";
  escreve_arquivo("a.hex", prom);
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  struct ligacao {
    const char *ln;
    const char *caixa;
  };
  const ligacao ligacoes[] = {{"ln", MESMO_ARQUIVO_FISICO}, {"ln -s", MESMO_ARQUIVO}};
  for (const ligacao &l : ligacoes) {
    anota("%s a.hex lista.bin", l.ln);
    na_pasta(std::string(l.ln) + " a.hex lista.bin");
    VERIFICA(mesmo_arquivo_unix("a.hex", "lista.bin"));
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, preenche(l.caixa, "a.hex"));
    VERIFICA_IGUAL(conteudo("a.hex"), prom);
    VERIFICA(mesmo_arquivo_unix("a.hex", "lista.bin"));
    verifica_inicios(p, 0);
    na_pasta("rm lista.bin");
  }
  VERIFICA(!existe_unix("lista.bin"));
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x3A\x5B\x7C");
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "3A 5B 7C");
  VERIFICA(!mesmo_arquivo_unix("a.hex", "lista.bin"));
  VERIFICA_IGUAL(conteudo("a.hex"), prom);
  encerra(p);
}

// The other way round: the row's file ultimo.hex is a symbolic link to lista.bin, a real
// file that holds its text. The box says not to delete lista.bin, and what to do instead;
// done as it says, the row sends.
CASO(mesmo_arquivo_prom_e_link_para_lista) {
  escreve_arquivo("lista.bin", "C0dE");
  escreve_arquivo("a.hex", "5B");
  instala_carregador();
  na_pasta("ln -s lista.bin ultimo.hex");
  programa p = inicia();
  seleciona(p, "ultimo.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(PROM_LINK_PARA_LISTA, "ultimo.hex", "ultimo.hex"));
  VERIFICA_IGUAL(conteudo("lista.bin"), "C0dE");
  VERIFICA(mesmo_arquivo_unix("ultimo.hex", "lista.bin"));
  verifica_inicios(p, 0);

  na_pasta("rm ultimo.hex && cp lista.bin ultimo.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\xC0\xDE");
  VERIFICA_IGUAL(conteudo("ultimo.hex"), "C0dE");
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "C0 DE");
  encerra(p);
}

// lista.bin is the program's own file: a hard link to b.hex (another row of the list), a
// symbolic link to b.hex and one to ../tese.txt, outside the working directory, are each
// refused, and the box names the file a symbolic link leads to, by its whole path. That
// file keeps its bytes, no loader starts; deleted as the box says, the link takes nothing
// with it, and the next send makes lista.bin of its own.
struct link_para_outro {
  const char *faz;           // in the working directory
  const char *destino;       // the file the link leads to
  const char *destino_unix;  // the same, as Unix names it from the working directory
  bool simbolico;
};

CASO(mesmo_arquivo_link_para_outro) {
  VERIFICA(CreateDirectoryA("pasta", NULL));
  VERIFICA(SetCurrentDirectoryA("pasta"));
  escreve_arquivo("a.hex", "C0DE");
  escreve_arquivo("b.hex", "B0B0B0B0");
  escreve_arquivo("..\\tese.txt", "capítulo 1");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  const link_para_outro links[] = {{"ln b.hex lista.bin", "b.hex", "b.hex", false},
                                   {"ln -s b.hex lista.bin", "b.hex", "b.hex", true},
                                   {"ln -s ../tese.txt lista.bin", "..\\tese.txt", "../tese.txt", true}};
  for (const link_para_outro &l : links) {
    anota("%s", l.faz);
    std::string antes = conteudo(l.destino);
    na_pasta(l.faz);
    pressiona(p.dialogo, ID_ENVIAR);
    if (l.simbolico)
      confere_erro_largo(p, LISTA_LINK_PARA_OUTRO, caminho_final_largo(l.destino));
    else
      confere_erro(p, LISTA_COM_OUTROS_NOMES);
    VERIFICA_IGUAL(conteudo(l.destino), antes);
    VERIFICA(mesmo_arquivo_unix(l.destino_unix, "lista.bin"));
    verifica_inicios(p, 0);
    na_pasta("rm lista.bin");
    VERIFICA_IGUAL(conteudo(l.destino), antes);
  }
  envia_e_confere(p, 1, "\xC0\xDE");
  VERIFICA_IGUAL(conteudo("b.hex"), "B0B0B0B0");
  VERIFICA_IGUAL(conteudo("..\\tese.txt"), "capítulo 1");
  encerra(p);
}

// --- without GetFinalPathNameByHandleW ------------------------------------------------------
// Windows XP has neither the call nor links to files (carrega_fpga_xp.exe stands for it):
// only the count of hard links tells that lista.bin has other names, and two names of the
// PROM hex file's bytes are hard links. A case twin is still refused, and a plain send
// goes through.
CASO(mesmo_arquivo_sem_caminho_final) {
  escreve_arquivo("a.hex", "0aFf");
  escreve_arquivo("b.hex", "B0B0");
  instala_carregador();
  programa p = inicia("carrega_fpga_xp.exe");
  seleciona(p, "a.hex");
  na_pasta("ln b.hex lista.bin");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, LISTA_COM_OUTROS_NOMES);
  VERIFICA_IGUAL(conteudo("b.hex"), "B0B0");
  na_pasta("rm lista.bin && ln a.hex lista.bin");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(MESMO_ARQUIVO_FISICO, "a.hex"));
  VERIFICA_IGUAL(conteudo("a.hex"), "0aFf");
  na_pasta("rm lista.bin && printf antigo >lista.bin && printf velho >LISTA.BIN");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro_largo(p, LISTA_GEMEA, L"LISTA.BIN");
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);
  na_pasta("rm LISTA.BIN");
  envia_e_confere(p, 1, "\x0A\xFF");
  VERIFICA_IGUAL(conteudo("b.hex"), "B0B0");
  encerra(p);
}

// A disk whose paths the call cannot tell (carrega_fpga_caminho_falha.exe): what lista.bin
// is cannot be checked, so nothing is written. An earlier lista.bin stays as it was; one
// that the send made is removed again; a lista.bin that is the PROM hex file is still
// refused, with the same box, since which name is the link cannot be told either.
CASO(mesmo_arquivo_caminho_incerto) {
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  programa p = inicia("carrega_fpga_caminho_falha.exe");
  seleciona(p, "a.hex");
  const std::string incerta = preenche(LISTA_INCERTA, CAUSA_ERRO_1);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, incerta);
  VERIFICA(!existe_unix("lista.bin"));
  escreve_arquivo("lista.bin", "antigo");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, incerta);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  na_pasta("rm lista.bin && ln -s a.hex lista.bin");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, incerta);
  VERIFICA_IGUAL(conteudo("a.hex"), "0aFf");
  verifica_inicios(p, 0);
  encerra(p);
}

// The same where no file can be removed either (carrega_fpga_caminho_incerto_sem_apagar.exe):
// the lista.bin that the send made stays, empty, and the box asks for it to be deleted.
CASO(mesmo_arquivo_caminho_incerto_sem_apagar) {
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  programa p = inicia("carrega_fpga_caminho_incerto_sem_apagar.exe");
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(LISTA_INCERTA, CAUSA_ERRO_1) + " " + SOBROU_VAZIO);
  VERIFICA_IGUAL(conteudo("lista.bin"), "");
  verifica_inicios(p, 0);
  encerra(p);
}
