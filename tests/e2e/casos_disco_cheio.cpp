// End-to-end cases of a disk that fills in the middle of a write, in both programs: a write
// that the system cuts short, which Wine's msvcrt reports with no code of its own, says "o
// disco está cheio"; and of a disk with no room at all, where a new lista.bin can be made
// but not emptied, and is removed again. The disk is a small tmpfs in a mount namespace of its own (unshare
// -m, as root), where Wine runs with a wineserver of its own, since the server is what opens the files;
// without such a namespace the cases say why and check nothing else.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/mensagens.h"
#include "tests/mensagens_converte_prom.h"

// Runs comando, a Unix shell's, through disco_cheio.sh (beside the driver) in a mount
// namespace of its own where the folder "cheio" of the working directory is a nearly full
// tmpfs that holds what "para_cheio" held (with no room at all when sem_espaco). comando's
// exit code goes to *codigo; the names left in the tmpfs, which goes with the namespace, to
// *conteudo. Where no namespace can be had, the case is skipped with the reason.
static void no_disco_quase_cheio(const std::string &comando, long long *codigo, std::string *conteudo,
                                 bool sem_espaco = false) {
  escreve_arquivo("ns.comando", comando);
  const std::string script = caminho_unix(pasta_programas() + "\\disco_cheio.sh");
  // A namespace in which a tmpfs can be mounted, or none: unshare may work where mount does not.
  executa_unix("cd '" + pasta_unix() +
                   "' && mkdir -p ns.sonda && if unshare -m mount -t tmpfs tmpfs ns.sonda 2>ns.motivo; then "
                   "unshare -m sh '" +
                   script + "' " + (sem_espaco ? "--sem-espaco " : "") +
                   "sh ns.comando >ns.log 2>&1; echo $? >ns.fim; fi; rmdir ns.sonda",
               120);
  std::string motivo, fim, texto;
  if (!le_arquivo("ns.fim", &fim)) {
    le_arquivo("ns.motivo", &motivo);
    PULA("sem namespace de montagem em que um tmpfs se monte (%s)", motivo.c_str());
  }
  if (le_arquivo("ns.log", &texto) && !texto.empty()) anota("o namespace disse: %s", texto.c_str());
  if (atoll(fim.c_str()) != 0 || !le_arquivo("ns.codigo", &texto) || !le_arquivo("ns.conteudo", conteudo))
    FALHA("o namespace de montagem falhou (código %s)", fim.c_str());
  if (!existe("ns.servidor_proprio")) FALHA("o Wine do namespace não teve um wineserver próprio");
  *codigo = atoll(texto.c_str());
}

// converte_prom.exe writes into the nearly full tmpfs, with and without an earlier output
// there; the input stays outside it.
CASO(disco_cheio_no_meio_converte) {
  escreve_arquivo("grande.hex", std::string(400000, '7'));
  VERIFICA(CreateDirectoryA("para_cheio", NULL));
  const std::string exe = "\"$WINE\" '" + caminho_unix(pasta_programas()) + "/converte_prom.exe'";
  struct caso {
    bool anterior;
    std::string depois;
  };
  const std::string nome = "\"cheio\\lista.bin\"";
  const caso casos[] = {{false, preenche(CP_NAO_CRIADO, nome.c_str()) + "\r\n"},
                        {true, preenche(CP_NAO_ALTERADO, nome.c_str()) + "\r\n"}};
  for (const caso &c : casos) {
    DeleteFileA("para_cheio\\lista.bin");
    if (c.anterior) escreve_arquivo("para_cheio\\lista.bin", "antigo");
    long long codigo;
    std::string conteudo, erros, lista;
    no_disco_quase_cheio(exe + " grande.hex 'cheio\\lista.bin' 2>converte.erros", &codigo, &conteudo);
    VERIFICA(le_arquivo("converte.erros", &erros));
    VERIFICA_IGUAL(codigo, 1LL);
    VERIFICA_IGUAL(erros,
                   preenche(CP_ERRO_AO_GRAVAR, nome.c_str(), "o disco está cheio") + "\r\n" + c.depois);
    // Nothing but the filler and the earlier output, as it was.
    VERIFICA_IGUAL(conteudo, c.anterior ? "enche\nlista.bin\n" : "enche\n");
    if (c.anterior) {
      VERIFICA(le_arquivo("ns.lista", &lista));
      VERIFICA_IGUAL(lista, "antigo");
    }
  }
}

// Runs the ROTEIRO roteiro of a second driver inside the namespace, in the tmpfs, which holds
// what para_cheio held (sem_espaco: with no room at all); it must pass, and the tmpfs then
// hold exactly the names deixados.
static void envio_no_disco_cheio(const char *roteiro, const char *deixados, bool sem_espaco) {
  const std::string driver = "\"$WINE\" '" + caminho_unix(pasta_programas()) + "/driver_e2e.exe'";
  long long codigo;
  std::string conteudo, registro;
  no_disco_quase_cheio(
      "cd cheio && " + driver + " " + roteiro + " '" + pasta_programas() + "' >../dentro.log 2>&1", &codigo,
      &conteudo, sem_espaco);
  le_arquivo("dentro.log", &registro);
  anota("o driver de dentro:\n%s", registro.c_str());
  VERIFICA_IGUAL(codigo, 0LL);
  VERIFICA_IGUAL(conteudo, deixados);
}

// The send, with the working directory on the nearly full tmpfs and an earlier lista.bin
// there: the box says why, the incomplete file is removed, the loader is not started; a
// long file fails in the middle, a short one (less than one stream buffer) only in the
// final flush, which msvcrt's fclose would hide. The program is worked by a second driver
// inside the namespace (disco_cheio_no_meio_dentro).
CASO(disco_cheio_no_meio_envio) {
  VERIFICA(CreateDirectoryA("para_cheio", NULL));
  escreve_arquivo("para_cheio\\a.hex", std::string(400000, '7'));
  escreve_arquivo("para_cheio\\curto.hex", std::string(100000, '7'));
  escreve_arquivo("para_cheio\\lista.bin", "antigo");
  instala_programa("carregador_teste.exe", "para_cheio\\lanvero.exe");
  envio_no_disco_cheio("disco_cheio_no_meio_dentro", "a.hex\ncurto.hex\nenche\nlanvero.exe\n", false);
}

// Run by disco_cheio_no_meio_envio in the namespace, in the tmpfs: not a test of its own.
ROTEIRO(disco_cheio_no_meio_dentro) {
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(ERRO_DE_GRAVACAO, CAUSA_DISCO_CHEIO));
  verifica_inicios(p, 0);
  VERIFICA(!existe("lista.bin"));
  seleciona(p, "curto.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(ERRO_DE_GRAVACAO, CAUSA_DISCO_CHEIO));
  verifica_inicios(p, 0);
  VERIFICA(!existe("lista.bin"));
  encerra(p);
}

// The send on a disk with no room at all and no lista.bin yet: the new lista.bin opens but
// cannot even be emptied. The box says so and that the empty file was removed; none is left
// behind, and the loader is not started (disco_cheio_sem_espaco_dentro, in the namespace).
CASO(disco_cheio_sem_espaco_envio) {
  VERIFICA(CreateDirectoryA("para_cheio", NULL));
  escreve_arquivo("para_cheio\\a.hex", "0aFf");
  instala_programa("carregador_teste.exe", "para_cheio\\lanvero.exe");
  envio_no_disco_cheio("disco_cheio_sem_espaco_dentro", "a.hex\nenche\nlanvero.exe\n", true);
}

// Run by disco_cheio_sem_espaco_envio in the namespace, in the tmpfs: not a test of its own.
ROTEIRO(disco_cheio_sem_espaco_dentro) {
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(NAO_CRIA_APAGADO, CAUSA_DISCO_CHEIO));
  verifica_inicios(p, 0);
  VERIFICA(!existe_unix("lista.bin"));
  encerra(p);
}

// The same two on a disk where no file can be removed either (carrega_fpga_sem_apagar.exe):
// the box says that the incomplete lista.bin (an earlier one, emptied) or the empty one that
// the send made stays and must be deleted before the loader is used, and the loader is not
// started. The walk inside the namespace sends a.hex once (envio_sem_apagar_dentro).
static void envio_sem_apagar_no_disco_cheio(const char *roteiro, const std::string &prom, bool sem_espaco) {
  VERIFICA(CreateDirectoryA("para_cheio", NULL));
  escreve_arquivo("para_cheio\\a.hex", prom);
  if (!sem_espaco) escreve_arquivo("para_cheio\\lista.bin", "antigo");
  instala_programa("carregador_teste.exe", "para_cheio\\lanvero.exe");
  envio_no_disco_cheio(roteiro, "a.hex\nenche\nlanvero.exe\nlista.bin\n", sem_espaco);
}

static void envio_sem_apagar_dentro(const std::string &texto) {
  programa p = inicia("carrega_fpga_sem_apagar.exe");
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, texto);
  verifica_inicios(p, 0);
  VERIFICA(existe("lista.bin"));
  encerra(p);
}

CASO(disco_cheio_no_meio_sem_apagar_envio) {
  envio_sem_apagar_no_disco_cheio("disco_cheio_no_meio_sem_apagar_dentro", std::string(400000, '7'), false);
}
CASO(disco_cheio_sem_espaco_sem_apagar_envio) {
  envio_sem_apagar_no_disco_cheio("disco_cheio_sem_espaco_sem_apagar_dentro", "0aFf", true);
}

// Run by the two cases above in the namespace, in the tmpfs: no tests of their own.
ROTEIRO(disco_cheio_no_meio_sem_apagar_dentro) {
  envio_sem_apagar_dentro(preenche(ERRO_DE_GRAVACAO_SEM_APAGAR, CAUSA_DISCO_CHEIO));
}
ROTEIRO(disco_cheio_sem_espaco_sem_apagar_dentro) {
  envio_sem_apagar_dentro(preenche(NAO_CRIA_SEM_APAGAR, CAUSA_DISCO_CHEIO));
}

// Two files on two Unix file systems, each the first file of a fresh tmpfs and so of the
// same inode, which Wine shows under Z: with one volume serial: the same serial and index,
// but two final paths and one name each, is no proof of one file (a bind mount would look
// the same), nor of two. converte_prom.exe says it cannot tell, and changes nothing. The
// namespace of the nearly full disk gives the first tmpfs; the command mounts the second.
CASO(converte_dois_sistemas_de_arquivos) {
  VERIFICA(CreateDirectoryA("para_cheio", NULL));
  escreve_arquivo("para_cheio\\a.hex", "3A5B");
  const std::string exe = "\"$WINE\" '" + caminho_unix(pasta_programas()) + "/converte_prom.exe'";
  long long codigo;
  std::string conteudo, erros, inodes, b;
  no_disco_quase_cheio(
      "mkdir -p m2 && mount -t tmpfs tmpfs m2 && printf antigo >m2/b.bin && "
      "stat -c %i cheio/a.hex m2/b.bin >ns.inodes && " +
          exe + " 'cheio\\a.hex' 'm2\\b.bin' 2>converte.erros; r=$?; cat m2/b.bin >ns.b; exit $r",
      &codigo, &conteudo);
  VERIFICA(le_arquivo("ns.inodes", &inodes) && le_arquivo("converte.erros", &erros) &&
           le_arquivo("ns.b", &b));
  anota("inodes: %s", inodes.c_str());
  const size_t quebra = inodes.find('\n');
  VERIFICA(quebra != std::string::npos);
  if (inodes.substr(0, quebra + 1) != inodes.substr(quebra + 1))
    FALHA("os dois arquivos não têm o mesmo inode (%s): o caso não mostra nada", inodes.c_str());
  VERIFICA_IGUAL(codigo, 1LL);
  VERIFICA_IGUAL(erros, preenche(CP_INCERTO_NOMES, "\"cheio\\a.hex\"", "\"m2\\b.bin\"") + "\r\n");
  VERIFICA_IGUAL(b, "antigo");
  VERIFICA_IGUAL(conteudo, "a.hex\nenche\n");
}
