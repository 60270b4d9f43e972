// converte_prom as a user scripts it: arguments, exit codes, messages and the files it leaves.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "download/conversao.h"
#include "tests/mensagens_converte_prom.h"
#include "tests/unit/apoio_unitario.h"

// The tool as another user can start it: the build folder may sit below a folder that only
// its owner may enter (a clone in a mkdtemp folder, say), so a copy goes into a folder of
// its own that everyone may enter, made once and removed when the tests end.
static std::string copia_para_outros;

static void apaga_copia(void) {
  unlink(copia_para_outros.c_str());
  rmdir(copia_para_outros.substr(0, copia_para_outros.rfind('/')).c_str());
}

static const char *executavel_para_outros(void) {
  if (!copia_para_outros.empty()) return copia_para_outros.c_str();
  char modelo[] = "/tmp/converte_prom_exe_XXXXXX";
  if (!mkdtemp(modelo) || chmod(modelo, 0755) != 0) return NULL;
  std::string destino = std::string(modelo) + "/converte_prom";
  int de = open(CONVERTE_PROM, O_RDONLY), para = open(destino.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0755);
  bool ok = de >= 0 && para >= 0;
  char bloco[65536];
  ssize_t n;
  while (ok && (n = read(de, bloco, sizeof bloco)) > 0) ok = write(para, bloco, (size_t)n) == n;
  if (de >= 0) close(de);
  if (para >= 0 && close(para) != 0) ok = false;
  if (!ok || chmod(destino.c_str(), 0755) != 0) {
    unlink(destino.c_str());
    rmdir(modelo);
    return NULL;
  }
  copia_para_outros = destino;
  atexit(apaga_copia);
  return copia_para_outros.c_str();
}

// A temporary folder per test, where the tool runs; removed at the end, once what the test
// made unremovable in it (an immutable file, a closed folder) is undone.
class ConverteProm : public ::testing::Test {
 protected:
  pasta_temporaria temporaria{"converte_prom"};
  const std::string &pasta = temporaria.caminho;

  void SetUp() override { ASSERT_FALSE(pasta.empty()); }
  void TearDown() override {
    for (const auto &a : atributosligados) muda_atributo(a.first, a.second, false);
    for (const std::string &nome : fechadas) chmod(caminho(nome).c_str(), 0755);
  }

  std::string caminho(const std::string &nome) { return temporaria.em(nome); }

  void escreve(const std::string &nome, const std::string &bytes) {
    ASSERT_TRUE(grava_arquivo(caminho(nome), bytes)) << nome;
  }

  bool le(const std::string &nome, std::string *bytes) { return le_arquivo(caminho(nome), bytes); }

  bool existe(const std::string &nome) {
    struct stat info;
    return lstat(caminho(nome).c_str(), &info) == 0;
  }

  // Runs a shell command line in the folder, where $CP is the tool; returns the exit code
  // and keeps what went to .erros.
  std::string saida, erros;
  int linha_de_comando(const std::string &linha) {
    int r = system(("cd '" + pasta + "' && CP='" CONVERTE_PROM "' && " + linha).c_str());
    le(".erros", &erros);
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
  }

  // The tool with a shell command line after its name; returns the exit code and keeps what
  // it printed. Our redirections come first, so that one in argumentos takes their place.
  int executa(const std::string &argumentos) {
    int r = linha_de_comando("\"$CP\" >.saida 2>.erros " + argumentos);
    le(".saida", &saida);
    return r;
  }

  // Runs the tool without a shell, for what a shell cannot give it: standard input from the
  // descriptor entrada, standard error to the descriptor erros, another user (uid, with the
  // same group number and the supplementary groups given), a limit on the size of the files
  // it writes (its writes beyond it fail), more environment.
  struct como {
    int entrada = -1;   // -1: /dev/null
    int erros = -1;     // -1: the file .erros; -2: closed
    int terceiro = -1;  // descriptor 3, when given
    uid_t usuario = 0;  // 0: as the test runs
    std::vector<gid_t> grupos;
    rlim_t limite = 0;       // 0: none
    rlim_t descritores = 0;  // a limit on open descriptors, with none inherited past 2; 0: none
    std::vector<std::string> ambiente;
  };
  pid_t inicia(const std::vector<std::string> &argumentos, const como &c) {
    const char *programa = c.usuario ? executavel_para_outros() : CONVERTE_PROM;
    if (!programa) {
      ADD_FAILURE() << "não foi possível copiar converte_prom para outro usuário";
      return -1;
    }
    pid_t filho = fork();
    if (filho == 0) {
      if (chdir(pasta.c_str()) != 0) _exit(126);
      int entrada = c.entrada >= 0 ? c.entrada : open("/dev/null", O_RDONLY);
      int out = open(".saida", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      int err = c.erros >= 0    ? c.erros
                : c.erros == -2 ? -2
                                : open(".erros", O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (entrada < 0 || out < 0 || err == -1) _exit(126);
      dup2(entrada, 0);
      dup2(out, 1);
      if (c.terceiro >= 0) dup2(c.terceiro, 3);
      if (err >= 0)
        dup2(err, 2);
      else
        close(2);
      // A signal that dumps core leaves no file in the folder.
      struct rlimit semnucleo = {0, 0};
      setrlimit(RLIMIT_CORE, &semnucleo);
      if (c.usuario && (setgroups(c.grupos.size(), c.grupos.data()) != 0 || setgid(c.usuario) != 0 ||
                        setuid(c.usuario) != 0))
        _exit(126);
      if (c.limite) {
        struct rlimit limite = {c.limite, c.limite};
        if (setrlimit(RLIMIT_FSIZE, &limite) != 0) _exit(126);
      }
      if (c.descritores) {
        for (int d = c.terceiro >= 0 ? 4 : 3; d < 1024; d++) close(d);
        struct rlimit limite = {c.descritores, c.descritores};
        if (setrlimit(RLIMIT_NOFILE, &limite) != 0) _exit(126);
      }
      for (const std::string &a : c.ambiente) putenv((char *)a.c_str());
      std::vector<char *> argv;
      argv.push_back((char *)programa);
      for (const std::string &a : argumentos) argv.push_back((char *)a.c_str());
      argv.push_back(NULL);
      execv(programa, argv.data());
      _exit(127);
    }
    return filho;
  }
  // The raw status of the child (exit code or signal), once it has ended.
  int termina(pid_t filho) {
    int estado = 0;
    if (filho > 0) waitpid(filho, &estado, 0);
    le(".saida", &saida);
    le(".erros", &erros);
    return estado;
  }
  int roda(const std::vector<std::string> &argumentos, const como &c) {
    int estado = termina(inicia(argumentos, c));
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }

  // The names in a folder of the test (tests/apoio.h's nomes_em), without the captures of
  // what the tool printed: a temporary file left behind shows up here.
  std::vector<std::string> nomes(const std::string &sub = ".") {
    return nomes_em(caminho(sub), {".saida", ".erros"});
  }

  std::string ligacao(const std::string &nome) {
    char alvo[4096];
    ssize_t n = readlink(caminho(nome).c_str(), alvo, sizeof alvo);
    return n < 0 ? "<não é ligação>" : std::string(alvo, (size_t)n);
  }

  mode_t modo(const std::string &nome) {
    struct stat info;
    return stat(caminho(nome).c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }

  // "a.hex lista.bin" under the umask mascara, over an old lista.bin of mode antigo and
  // owner dono (antigo -1: none; dono 0: as made): the bytes, the mode and the owner that
  // lista.bin then has, and no temporary file left.
  void substitui_lista(int antigo, mode_t mascara, mode_t esperado, uid_t dono) {
    unlink(caminho("lista.bin").c_str());
    if (antigo >= 0) {
      escreve("lista.bin", std::string(1000, 'x'));
      ASSERT_EQ(chmod(caminho("lista.bin").c_str(), (mode_t)antigo), 0);
      if (dono) {
        ASSERT_EQ(chown(caminho("lista.bin").c_str(), dono, dono), 0);
      }
    }
    mode_t anterior = umask(mascara);
    int r = executa("a.hex lista.bin");
    umask(anterior);
    ASSERT_EQ(r, 0) << erros;
    std::string bytes;
    ASSERT_TRUE(le("lista.bin", &bytes));
    EXPECT_EQ(bytes, std::string("\x01\x02"));
    EXPECT_EQ(modo("lista.bin"), esperado) << std::oct << antigo << " " << mascara;
    struct stat info;
    ASSERT_EQ(stat(caminho("lista.bin").c_str(), &info), 0);
    if (dono) {
      EXPECT_EQ(info.st_uid, dono);
    }
    EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "lista.bin"}));
  }

  // "a.hex saida", then "--para-hex a.hex saida", as the user given (0: as the test runs),
  // refused with the message given: exit 1, an old output that is a file (arquivo) still
  // "antigo", and the folder's names still antes.
  void recusada(const char *saida, bool arquivo, const std::string &mensagem, uid_t usuario,
                const std::vector<std::string> &antes) {
    for (const char *modo : {"", "--para-hex"}) {
      std::vector<std::string> argumentos;
      if (*modo) argumentos.push_back(modo);
      argumentos.push_back("a.hex");
      argumentos.push_back(saida);
      como jeito;
      jeito.usuario = usuario;
      EXPECT_EQ(roda(argumentos, jeito), 1) << saida << " " << modo;
      EXPECT_EQ(erros, mensagem + "\n") << saida << " " << modo;
      if (arquivo) {
        std::string bytes;
        ASSERT_TRUE(le(saida, &bytes));
        EXPECT_EQ(bytes, "antigo") << saida << " " << modo;
      }
      EXPECT_EQ(nomes(), antes) << saida << " " << modo;
    }
  }

  // An attribute of chattr on a file or a folder (immutable, which not even root can write
  // through; append-only), taken off again when the test ends; false, with errno set, when
  // the file system has no such attribute or this user may not set it.
  std::vector<std::pair<std::string, int>> atributosligados;
  bool muda_atributo(const std::string &nome, int atributo, bool ligado) {
    int fd = open(caminho(nome).c_str(), O_RDONLY);
    if (fd < 0) return false;
    int atributos = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &atributos) == 0;
    atributos = ligado ? atributos | atributo : atributos & ~atributo;
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &atributos) == 0;
    int erro = errno;
    close(fd);
    errno = erro;
    if (ok && ligado) atributosligados.push_back({nome, atributo});
    return ok;
  }

  // A folder where no file may be made or removed (for a user other than root).
  std::vector<std::string> fechadas;
  bool fecha_pasta(const std::string &nome) {
    if (chmod(caminho(nome).c_str(), 0555) != 0) return false;
    fechadas.push_back(nome);
    return true;
  }

  // Runs the tool as executa does, under strace, with the nth call of one of the system
  // calls chamadas failing with erro (strace's fault injection: the call is not made); n
  // counts each call by itself, start-up included. Under the sanitizers, LeakSanitizer,
  // which cannot work under ptrace, stays out.
  int executa_falhando(const std::string &chamadas, int n, const char *erro, const std::string &argumentos) {
    return linha_de_comando(
        "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0 strace -f -qq -o /dev/null "
        "-e inject=" +
        chamadas + ":error=" + erro + ":when=" + std::to_string(n) + " -- \"$CP\" " + argumentos +
        " >.saida 2>.erros");
  }
};

// Whether strace can run a program here: it needs ptrace, which a container may deny.
static bool strace_aqui(std::string *motivo) {
  if (system("strace -qq -o /dev/null true >/dev/null 2>&1") == 0) return true;
  *motivo = "sem o strace, ou sem ptrace nesta máquina";
  return false;
}

// A user other than root for the cases where root would write anyway.
static const uid_t OUTRO_USUARIO = 65534;

// Wrong arguments: one line that names what is wrong, one that points to --ajuda, exit 2,
// and nothing read or written.
TEST_F(ConverteProm, ArgumentosErrados) {
  struct caso {
    const char *argumentos;
    std::string erro;
  };
  const caso casos[] = {
      {"", CP_FALTAM_ENTRADA_E_SAIDA},
      {"a.hex", CP_FALTA_SAIDA},
      {"a.hex b.bin c.bin", CP_ARGUMENTOS_DEMAIS},
      {"--verifica", CP_FALTA_ENTRADA},
      {"-x a.hex", preenche(CP_OPCAO_DESCONHECIDA, "-x")},
      {"--foo a.hex b.bin", preenche(CP_OPCAO_DESCONHECIDA, "--foo")},
      {"a.hex --ajuda", preenche(CP_OPCAO_SO_SOZINHA, "--ajuda")},
      {"--verifica -q", preenche(CP_OPCAO_DESCONHECIDA, "-q")},
      {"--verifica a.hex --para-hex", preenche(CP_OPCAO_SO_PRIMEIRA, "--para-hex")},
      {"--para-hex", CP_FALTAM_ENTRADA_E_SAIDA},
      {"--para-hex a.hex", CP_FALTA_SAIDA},
      {"--para-hex a.hex b.bin c.bin", CP_ARGUMENTOS_DEMAIS},
      {"--para-hex -q b.bin", preenche(CP_OPCAO_DESCONHECIDA, "-q")},
      {"a.hex --para-hex b.bin", preenche(CP_OPCAO_SO_PRIMEIRA, "--para-hex")},
      {"--ajuda a.hex", preenche(CP_OPCAO_SO_SOZINHA, "--ajuda")},
      {"--versao -h", preenche(CP_OPCAO_SO_SOZINHA, "--versao")},
      {"-- a.hex", CP_FALTA_SAIDA},
      // Only the Windows builds take "/?" for --ajuda: here it is a name.
      {"'/?'", CP_FALTA_SAIDA},
  };
  escreve("a.hex", "3A");
  for (const caso &c : casos) {
    EXPECT_EQ(executa(c.argumentos), 2) << c.argumentos;
    EXPECT_EQ(erros, c.erro + "\n" + CP_PARA_VER_COMO_USAR + "\n") << c.argumentos;
    EXPECT_EQ(saida, "") << c.argumentos;
    EXPECT_EQ(nomes(), std::vector<std::string>{"a.hex"}) << c.argumentos;
  }
}

// What is new in what the tool says and takes: options named as typed where they do not
// belong, --verifica with standard input twice (it can be read once) and of an empty file
// (nothing to send), the byte '"' by its name; "-" after "--" stays the standard stream.
TEST_F(ConverteProm, OpcoesVaziosEPadraoRepetido) {
  struct caso {
    const char *argumentos;
    int codigo;
    std::string saida, erros;
  };
  const std::string uso = std::string("\n") + CP_PARA_VER_COMO_USAR + "\n";
  const std::string vazio = preenche(CP_ARQUIVO_VAZIO, "\"vazio.hex\"") + "\n";
  const caso casos[] = {
      {"--ajuda a.hex", 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--ajuda") + uso},
      {"-h --", 2, "", preenche(CP_OPCAO_SO_SOZINHA, "-h") + uso},
      {"--version a.hex b.bin", 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--version") + uso},
      {"a.hex --help", 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--help") + uso},
      {"--verifica a.hex --versao", 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--versao") + uso},
      {"a.hex b.bin --verifica", 2, "", preenche(CP_OPCAO_SO_PRIMEIRA, "--verifica") + uso},
      {"--verifica - - <a.hex", 2, "", std::string(CP_ENTRADA_PADRAO_DUAS_VEZES) + uso},
      {"--verifica - a.hex -- - <a.hex", 2, "", std::string(CP_ENTRADA_PADRAO_DUAS_VEZES) + uso},
      {"--verifica vazio.hex", 1, vazio, ""},
      {"--verifica - </dev/null", 1, preenche(CP_ARQUIVO_VAZIO, CP_NOME_ENTRADA_PADRAO) + "\n", ""},
      {"--verifica a.hex vazio.hex", 1,
       preenche(CP_FORMATO_CORRETO, "\"a.hex\"", 3ULL, 0xA3830348UL) + "\n" + vazio, ""},
      {"--verifica aspas.hex", 1,
       preenche(CP_BYTE_INVALIDO, "\"aspas.hex\"", 2ULL, 0x22u, CP_BYTE_ASPAS) + "\n", ""},
      {"-- - - <a.hex", 0, "ABC", ""},
      {"--para-hex -- - - <a.hex", 0, "343134323433", ""},
      {"--verifica -- - <a.hex", 0,
       preenche(CP_FORMATO_CORRETO, CP_NOME_ENTRADA_PADRAO, 3ULL, 0xA3830348UL) + "\n", ""},
  };
  escreve("a.hex", "414243");
  escreve("vazio.hex", "");
  escreve("aspas.hex", "3A\"B");
  for (const caso &c : casos) {
    EXPECT_EQ(executa(c.argumentos), c.codigo) << c.argumentos;
    EXPECT_EQ(saida, c.saida) << c.argumentos;
    EXPECT_EQ(erros, c.erros) << c.argumentos;
    EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "aspas.hex", "vazio.hex"})) << c.argumentos;
  }
}

// The characters of a UTF-8 text, as a console counts its columns.
static size_t caracteres(const std::string &texto) {
  size_t n = 0;
  for (unsigned char b : texto) n += (b & 0xC0) != 0x80;
  return n;
}

// The usage text on standard output for each way of asking, and the version from the
// project's own number; both exit 0. The usage text fits a 25-line console without "| more":
// at most 22 lines, each of at most 79 characters (an 80-column console wraps none), none
// ending with a period, no byte an en dash, and the options in one block whose second
// column starts where the first row's does. It ends by pointing to the guide of each
// platform. After "--" a name may begin with "-".
TEST_F(ConverteProm, AjudaEVersao) {
  const std::string inicio =
      "Uso: converte_prom [--] ENTRADA SAÍDA\n"
      "     converte_prom --para-hex [--] ENTRADA SAÍDA\n"
      "     converte_prom --verifica [--] ENTRADA...\n";
  const std::string fim =
      "Cada mensagem e o que fazer: guia LEIAME.txt, seção MENSAGENS DO CONVERTE_PROM\n"
      "(no Linux, a página de manual: man converte_prom)\n";
  for (const char *pedido : {"--ajuda", "-h", "--help"}) {
    EXPECT_EQ(executa(pedido), 0) << pedido;
    EXPECT_EQ(saida.substr(0, inicio.size()), inicio) << pedido;
    ASSERT_GE(saida.size(), fim.size()) << pedido;
    EXPECT_EQ(saida.substr(saida.size() - fim.size()), fim) << pedido;
    EXPECT_NE(saida.find("com quantos bytes o envio gravaria"), std::string::npos) << pedido;
    EXPECT_NE(saida.find("\n  --ajuda      mostra este texto (também -h, --help)\n"), std::string::npos)
        << pedido;
    EXPECT_EQ(saida.find("\xE2\x80\x93"), std::string::npos) << pedido;  // U+2013 in UTF-8
    EXPECT_EQ(erros, "") << pedido;
    int linhas = 0, opcoes = 0, vazias = 0;
    size_t coluna = 0;  // the character where the options' second column starts
    for (size_t i = 0, j; i < saida.size(); i = j + 1) {
      j = saida.find('\n', i);
      ASSERT_NE(j, std::string::npos) << pedido << ": the text ends without a line end";
      const std::string linha = saida.substr(i, j - i);
      linhas++;
      EXPECT_LE(caracteres(linha), 79u) << linha;
      EXPECT_TRUE(linha.empty() || linha.back() != '.' || linha.compare(linha.size() - 3, 3, "...") == 0)
          << linha;
      if (linha.empty()) vazias++;
      // The block, between the first two empty lines: each line a row, "  OPTION" and its
      // description, or the description going on, under the first row's.
      if (vazias != 1 || linha.empty()) continue;
      size_t descricao = linha.find_first_not_of(' ');
      if (descricao == 2) {
        size_t vao = linha.find("  ", descricao);
        ASSERT_NE(vao, std::string::npos) << linha;
        descricao = linha.find_first_not_of(' ', vao);
        opcoes++;
      }
      size_t onde = caracteres(linha.substr(0, descricao));
      if (coluna == 0) coluna = onde;
      EXPECT_EQ(onde, coluna) << linha;
    }
    EXPECT_LE(linhas, 22) << pedido;
    EXPECT_EQ(opcoes, 7) << pedido;
  }
  for (const char *pedido : {"--versao", "--version"}) {
    EXPECT_EQ(executa(pedido), 0) << pedido;
    EXPECT_EQ(saida, preenche(CP_VERSAO, VERSAO_DO_PROJETO) + "\n") << pedido;
    EXPECT_EQ(erros, "") << pedido;
  }
  escreve("-x.hex", "3A");
  EXPECT_EQ(executa("-- -x.hex -y.bin"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("-y.bin", &bytes));
  EXPECT_EQ(bytes, "\x3A");
}

TEST_F(ConverteProm, ConverteArquivo) {
  escreve("a.hex", "3A\r\n5B0aFfG");
  ASSERT_EQ(executa("a.hex lista.bin"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("lista.bin", &bytes));
  EXPECT_EQ(bytes, std::string("\x3A\xAA\x5B\x0A\xFF"));
  EXPECT_EQ(erros, "");
}

TEST_F(ConverteProm, SaidaMaiorESubstituida) {
  escreve("lista.bin", std::string(1000, 'x'));
  escreve("a.hex", "0102");
  ASSERT_EQ(executa("a.hex lista.bin"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("lista.bin", &bytes));
  EXPECT_EQ(bytes, std::string("\x01\x02"));
}

TEST_F(ConverteProm, EntradaESaidaPadrao) {
  escreve("a.hex", "414243");
  ASSERT_EQ(executa("- - <a.hex"), 0) << erros;
  EXPECT_EQ(saida, "ABC");
  ASSERT_EQ(executa("a.hex -"), 0) << erros;
  EXPECT_EQ(saida, "ABC");
  ASSERT_EQ(executa("- b.bin <a.hex"), 0) << erros;
  std::string bytes;
  ASSERT_TRUE(le("b.bin", &bytes));
  EXPECT_EQ(bytes, "ABC");
}

// Both directions fail the same way; each case runs in both.
static const char *const MODOS[] = {"", "--para-hex "};

// An input or an output that cannot be opened: the whole message, the names in quotes and
// the cause in the words of the send's boxes (a file where a folder should be named as
// such), in both directions and for --verifica; the output is not made.
TEST_F(ConverteProm, ArquivoQueNaoAbre) {
  escreve("a.hex", "3A");
  ASSERT_EQ(mkdir(caminho("pasta.bin").c_str(), 0755), 0);
  ASSERT_EQ(symlink("laco.bin", caminho("laco.bin").c_str()), 0);
  struct caso {
    std::string argumentos, mensagem;
  };
  const std::string longo = "x" + std::string(300, 'x') + ".bin";
  const std::string nao_e_pasta = preenche(CP_CAUSA_NAO_E_PASTA, "a.hex");
  const caso casos[] = {
      {"falta.hex lista.bin", preenche(CP_NAO_ABRE, "\"falta.hex\"", "o arquivo não existe")},
      {"nao/falta.hex lista.bin", preenche(CP_NAO_ABRE, "\"nao/falta.hex\"", "a pasta não existe")},
      {"a.hex/falta.hex lista.bin", preenche(CP_NAO_ABRE, "\"a.hex/falta.hex\"", nao_e_pasta.c_str())},
      {"a.hex nao/existe.bin", preenche(CP_NAO_CRIA, "\"nao/existe.bin\"", "a pasta não existe")},
      {"a.hex a.hex/x.bin", preenche(CP_NAO_CRIA, "\"a.hex/x.bin\"", nao_e_pasta.c_str())},
      {"a.hex ''", preenche(CP_NAO_CRIA, "\"\"", CP_CAUSA_NOME_VAZIO)},
      {"'' lista.bin", preenche(CP_NAO_ABRE, "\"\"", CP_CAUSA_NOME_VAZIO)},
      {"a.hex pasta.bin", preenche(CP_NAO_CRIA, "\"pasta.bin\"", "é uma pasta, não um arquivo")},
      {"pasta.bin lista.bin", preenche(CP_NAO_ABRE, "\"pasta.bin\"", "é uma pasta, não um arquivo")},
      {"a.hex laco.bin", preenche(CP_NAO_SUBSTITUI, "\"laco.bin\"", CP_CAUSA_LINKS_DEMAIS)},
      {"a.hex " + longo, preenche(CP_NAO_CRIA, entre_aspas(longo).c_str(), CP_CAUSA_NOME_LONGO)},
  };
  for (const char *modo : MODOS) {
    for (const caso &c : casos) {
      const std::string argumentos = std::string(modo) + c.argumentos;
      EXPECT_EQ(executa(argumentos), 1) << argumentos;
      EXPECT_EQ(erros, c.mensagem + "\n") << argumentos;
      EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "laco.bin", "pasta.bin"})) << argumentos;
    }
  }
  EXPECT_EQ(executa("--verifica falta.hex"), 1);
  EXPECT_EQ(erros, preenche(CP_NAO_ABRE, "\"falta.hex\"", "o arquivo não existe") + "\n");
  EXPECT_EQ(saida, "");
  // A folder is refused as it is opened, before any read.
  EXPECT_EQ(executa("--verifica pasta.bin"), 1);
  EXPECT_EQ(erros, preenche(CP_NAO_ABRE, "\"pasta.bin\"", "é uma pasta, não um arquivo") + "\n");
}

// A full disk: the message names the output; a device is written in place, through its
// link, which stays; the device itself is never removed or replaced.
TEST_F(ConverteProm, DiscoCheio) {
  escreve("a.hex", std::string(1 << 20, 'A'));
  ASSERT_EQ(symlink("/dev/full", caminho("cheio.bin").c_str()), 0);
  const std::vector<std::string> antes = nomes();
  for (const char *modo : MODOS) {
    EXPECT_EQ(executa(std::string(modo) + "a.hex cheio.bin"), 1) << modo;
    EXPECT_EQ(erros, preenche(CP_ERRO_AO_GRAVAR, "\"cheio.bin\"", "o disco está cheio") + "\n") << modo;
    struct stat info;
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(ligacao("cheio.bin"), "/dev/full");
    EXPECT_EQ(nomes(), antes) << modo;
    EXPECT_EQ(executa(std::string(modo) + "a.hex - >/dev/full"), 1) << modo;
    EXPECT_EQ(erros, preenche(CP_ERRO_AO_GRAVAR_PADRAO, "o disco está cheio") + "\n") << modo;
  }
}

// A FIFO is written in place, as a device is: the reader gets the bytes, the FIFO stays.
// The reader gives up after a while, should the tool never open the FIFO.
TEST_F(ConverteProm, FifoNoLugar) {
  escreve("a.hex", "414243");
  ASSERT_EQ(mkfifo(caminho("saida.fifo").c_str(), 0644), 0);
  ASSERT_EQ(linha_de_comando(
                "{ timeout 20 cat saida.fifo >recebido & \"$CP\" a.hex saida.fifo; r=$?; wait; exit $r; }"),
            0);
  std::string recebido;
  ASSERT_TRUE(le("recebido", &recebido));
  EXPECT_EQ(recebido, "ABC");
  struct stat info;
  ASSERT_EQ(lstat(caminho("saida.fifo").c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "recebido", "saida.fifo"}));
}

// A .bin made into a PROM hex file: two upper-case digits a byte, no line end, to a file or
// to standard output, and from standard input.
TEST_F(ConverteProm, ParaHex) {
  escreve("a.bin", std::string("\x3A\x0a\xff\0", 4));
  ASSERT_EQ(executa("--para-hex a.bin a.hex"), 0) << erros;
  std::string texto;
  ASSERT_TRUE(le("a.hex", &texto));
  EXPECT_EQ(texto, "3A0AFF00");
  EXPECT_EQ(erros, "");
  ASSERT_EQ(executa("--para-hex a.bin -"), 0) << erros;
  EXPECT_EQ(saida, "3A0AFF00");
  ASSERT_EQ(executa("--para-hex - - <a.bin"), 0) << erros;
  EXPECT_EQ(saida, "3A0AFF00");
}

// What --para-hex writes passes --verifica and converts back to the same bytes, for every
// byte value and for sizes around the tool's stream buffers.
TEST_F(ConverteProm, ParaHexIdaEVolta) {
  const size_t b = TAMANHO_BUFFER_FLUXO;
  const size_t tamanhos[] = {0, 1, b / 2, b - 1, b, b + 1, 3 * b + 7};
  for (size_t n : tamanhos) {
    std::string bytes;
    for (size_t i = 0; i < n; i++) bytes += (char)((i * 101 + i / 256) & 0xFF);
    escreve("ida.bin", bytes);
    ASSERT_EQ(executa("--para-hex ida.bin ida.hex"), 0) << n << ": " << erros;
    // An empty file holds no configuration, and --verifica says so.
    EXPECT_EQ(executa("--verifica ida.hex"), n ? 0 : 1) << n << ": " << saida;
    ASSERT_EQ(executa("ida.hex volta.bin"), 0) << n << ": " << erros;
    std::string volta;
    ASSERT_TRUE(le("volta.bin", &volta));
    EXPECT_TRUE(volta == bytes) << "n = " << n << ": a volta deu outros bytes";
  }
}

struct caso_verifica {
  std::string conteudo;
  bool correto;
  const char *nome;
  std::string linha;  // without its line end
};

// One line per file, each file checked whatever the others gave; exit 1 when any fails.
// A file in the correct form gets the bytes a send writes and their CRC-32.
TEST_F(ConverteProm, Verifica) {
  const caso_verifica casos[] = {
      {"", false, "v0.hex", preenche(CP_ARQUIVO_VAZIO, "\"v0.hex\"")},
      {"3a", true, "v1.hex", preenche(CP_FORMATO_CORRETO_1_BYTE, "\"v1.hex\"", 0x140E363FUL)},
      {"313233343536373839", true, "v2.hex", preenche(CP_FORMATO_CORRETO, "\"v2.hex\"", 9ULL, 0xCBF43926UL)},
      {"3A5", false, "v3.hex", preenche(CP_NUMERO_IMPAR, "\"v3.hex\"", 3ULL)},
      {"3A\r\n5B", false, "v4.hex", preenche(CP_BYTE_INVALIDO, "\"v4.hex\"", 2ULL, 0x0Du, CP_BYTE_CR)},
      {"3A5B\n", false, "v5.hex", preenche(CP_BYTE_INVALIDO, "\"v5.hex\"", 4ULL, 0x0Au, CP_BYTE_LF)},
      {"00 11", false, "v6.hex", preenche(CP_BYTE_INVALIDO, "\"v6.hex\"", 2ULL, 0x20u, CP_BYTE_ESPACO)},
      {"0G", false, "v7.hex",
       preenche(CP_BYTE_INVALIDO, "\"v7.hex\"", 1ULL, 0x47u, preenche(CP_BYTE_CARACTERE, 'G').c_str())},
      {"3A\t", false, "v8.hex", preenche(CP_BYTE_INVALIDO, "\"v8.hex\"", 2ULL, 0x09u, CP_BYTE_TAB)},
      {"\xE3", false, "v9.hex", preenche(CP_BYTE_INVALIDO, "\"v9.hex\"", 0ULL, 0xE3u, CP_BYTE_OUTRO)},
  };
  std::string todos, esperado;
  bool todoscertos = true;
  for (const caso_verifica &c : casos) {
    escreve(c.nome, c.conteudo);
    EXPECT_EQ(executa(std::string("--verifica ") + c.nome), c.correto ? 0 : 1) << c.conteudo;
    EXPECT_EQ(saida, c.linha + "\n") << c.conteudo;
    todos += std::string(" ") + c.nome;
    esperado += c.linha + "\n";
    todoscertos = todoscertos && c.correto;
  }
  EXPECT_FALSE(todoscertos);
  EXPECT_EQ(executa("--verifica" + todos), 1);
  EXPECT_EQ(saida, esperado);
  EXPECT_EQ(executa("--verifica v1.hex v2.hex"), 0);
  // A file that cannot be read is said on standard error, and the next one is checked.
  EXPECT_EQ(executa("--verifica falta.hex - <v1.hex"), 1);
  EXPECT_EQ(erros, preenche(CP_NAO_ABRE, "\"falta.hex\"", "o arquivo não existe") + "\n");
  EXPECT_EQ(saida, preenche(CP_FORMATO_CORRETO_1_BYTE, CP_NOME_ENTRADA_PADRAO, 0x140E363FUL) + "\n");
  // A read that fails part-way is said on standard error, with how far it went: /proc/self/mem
  // opens but fails at its first byte, a non-blocking pipe once it runs dry.
  EXPECT_EQ(executa("--verifica /proc/self/mem v1.hex"), 1);
  EXPECT_EQ(erros, preenche(CP_VERIFICA_ERRO_DE_LEITURA, "\"/proc/self/mem\"", 0ULL,
                            ("erro " + std::to_string(EIO) + " do sistema").c_str()) +
                       "\n");
  EXPECT_EQ(saida, casos[1].linha + "\n");
  int canos[2];
  ASSERT_EQ(pipe(canos), 0);
  ASSERT_EQ(write(canos[1], "3A5", 3), 3);
  ASSERT_EQ(fcntl(canos[0], F_SETFL, O_NONBLOCK), 0);
  como jeito;
  jeito.entrada = canos[0];
  EXPECT_EQ(roda({"--verifica", "-"}, jeito), 1);
  close(canos[0]);
  close(canos[1]);
  EXPECT_EQ(erros, preenche(CP_VERIFICA_ERRO_DE_LEITURA_PADRAO, 3ULL,
                            ("erro " + std::to_string(EAGAIN) + " do sistema").c_str()) +
                       "\n");
  EXPECT_EQ(saida, "");
  EXPECT_FALSE(existe("lista.bin"));
}

// The demo's uart_serial.hex against what Python's zlib gives for the bytes the demo's
// generator spelled (gera_demo.py --resumo), a CRC-32 that owes nothing to ours.
TEST_F(ConverteProm, VerificaDaDemonstracaoComOZlib) {
  const std::string demo = pasta + "/demo";
  std::string resumo;
  ASSERT_EQ(
      system(
          ("python3 '" FONTES "/demo/gera_demo.py' '" + demo + "' --resumo >'" + pasta + "/resumo'").c_str()),
      0);
  ASSERT_TRUE(le("resumo", &resumo));
  const std::string linha = "uart_serial.hex: 61440 bytes, CRC-32 0DB36A57\n";
  ASSERT_NE(resumo.find(linha), std::string::npos) << resumo;
  EXPECT_EQ(executa("--verifica demo/uart_serial.hex"), 0) << erros;
  EXPECT_EQ(saida, preenche(CP_FORMATO_CORRETO, "\"demo/uart_serial.hex\"", 61440ULL, 0x0DB36A57UL) + "\n");
}

// Input and output are one file, by name, by a link of either kind, or as standard input or
// output: refused before anything is opened for writing, in both directions.
TEST_F(ConverteProm, MesmoArquivoRecusado) {
  escreve("a.hex", "3A5B");
  ASSERT_EQ(link(caminho("a.hex").c_str(), caminho("dura.hex").c_str()), 0);
  ASSERT_EQ(symlink("a.hex", caminho("ligacao.hex").c_str()), 0);
  ASSERT_EQ(symlink("ligacao.hex", caminho("ligacao2.hex").c_str()), 0);
  ASSERT_EQ(mkdir(caminho("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../a.hex", caminho("sub/volta.hex").c_str()), 0);
  struct caso {
    const char *argumentos, *entrada, *saida;  // the names as the message gives them; no saida: one name
  };
  const caso casos[] = {
      {"a.hex a.hex", "\"a.hex\"", NULL},
      {"a.hex ./a.hex", "\"a.hex\"", "\"./a.hex\""},
      {"a.hex dura.hex", "\"a.hex\"", "\"dura.hex\""},
      {"dura.hex a.hex", "\"dura.hex\"", "\"a.hex\""},
      {"a.hex ligacao.hex", "\"a.hex\"", "\"ligacao.hex\""},
      {"ligacao.hex a.hex", "\"ligacao.hex\"", "\"a.hex\""},
      {"a.hex ligacao2.hex", "\"a.hex\"", "\"ligacao2.hex\""},
      {"a.hex sub/volta.hex", "\"a.hex\"", "\"sub/volta.hex\""},
      {"a.hex - >>a.hex", "\"a.hex\"", CP_NOME_SAIDA_PADRAO},
      {"- a.hex <a.hex", CP_NOME_ENTRADA_PADRAO, "\"a.hex\""},
      {"- - <ligacao.hex >>dura.hex", CP_NOME_ENTRADA_PADRAO, CP_NOME_SAIDA_PADRAO},
      {"--para-hex a.hex a.hex", "\"a.hex\"", NULL},
      {"--para-hex a.hex dura.hex", "\"a.hex\"", "\"dura.hex\""},
      {"--para-hex a.hex ligacao.hex", "\"a.hex\"", "\"ligacao.hex\""},
      {"--para-hex a.hex - >>a.hex", "\"a.hex\"", CP_NOME_SAIDA_PADRAO},
  };
  const std::vector<std::string> antes = nomes();
  for (const caso &c : casos) {
    EXPECT_EQ(executa(c.argumentos), 1) << c.argumentos;
    EXPECT_EQ(erros, (c.saida ? preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, c.entrada, c.saida)
                              : preenche(CP_MESMO_ARQUIVO, c.entrada)) +
                         "\n")
        << c.argumentos;
    std::string bytes;
    ASSERT_TRUE(le("a.hex", &bytes));
    ASSERT_EQ(bytes, "3A5B") << c.argumentos;
    EXPECT_EQ(nomes(), antes) << c.argumentos;
    EXPECT_EQ(ligacao("ligacao.hex"), "a.hex");
  }
}

// Old outputs (mode -1: none) and the umask the tool runs with, against the mode that the
// output has after "a.hex lista.bin".
static const struct {
  int antigo;
  mode_t mascara, esperado;
} CASOS_MODO[] = {{0640, 022, 0640}, {0604, 077, 0604}, {0755, 0, 0755}, {-1, 022, 0644}, {-1, 077, 0600}};

// An existing output is replaced whole and keeps its mode; a new one gets the mode that the
// umask leaves, as any new file. No temporary file stays behind.
TEST_F(ConverteProm, SaidaSubstituidaComSeuModo) {
  escreve("a.hex", "0102");
  for (const auto &c : CASOS_MODO)
    ASSERT_NO_FATAL_FAILURE(substitui_lista(c.antigo, c.mascara, c.esperado, 0));
}

// The same for another user's file, replaced by root: it keeps its owner as well.
TEST_F(ConverteProm, SaidaSubstituidaComSeuDono) {
  if (geteuid() != 0) GTEST_SKIP() << "só como root se faz um arquivo de outro dono";
  escreve("a.hex", "0102");
  for (const auto &c : CASOS_MODO) {
    if (c.antigo < 0) continue;  // a new output is the user's own
    ASSERT_NO_FATAL_FAILURE(substitui_lista(c.antigo, c.mascara, c.esperado, OUTRO_USUARIO));
  }
}

// An output reached through symbolic links: the links stay as they were and the file they
// end at is replaced, or made when it does not exist yet; a relative target is taken from
// its link's own folder.
TEST_F(ConverteProm, SaidaPorLigacao) {
  ASSERT_EQ(mkdir(caminho("sub").c_str(), 0755), 0);
  escreve("sub/alvo.bin", "antigo");
  escreve("alvo2.bin", "antigo");
  struct caso {
    const char *ligacao, *aponta, *alvo;  // an empty aponta: the absolute name of alvo
  };
  const caso casos[] = {
      {"lista.bin", "sub/alvo.bin", "sub/alvo.bin"},
      {"lig1.bin", "lista.bin", "sub/alvo.bin"},  // a chain: lig1.bin -> lista.bin -> sub/alvo.bin
      {"sub/lig.bin", "../alvo2.bin", "alvo2.bin"},
      {"nova.bin", "sub/nova-alvo.bin", "sub/nova-alvo.bin"},
      {"abs.bin", "", "sub/abs-alvo.bin"},
  };
  int i = 0;
  for (const caso &c : casos) {
    std::string aponta = *c.aponta ? c.aponta : caminho(c.alvo);
    ASSERT_EQ(symlink(aponta.c_str(), caminho(c.ligacao).c_str()), 0) << c.ligacao;
    const char byte = (char)(0x41 + i++);  // another content each time
    escreve("a.hex", em_hexadecimal(std::string(1, byte), MAIUSCULAS));
    ASSERT_EQ(executa(std::string("a.hex ") + c.ligacao), 0) << c.ligacao << ": " << erros;
    EXPECT_EQ(ligacao(c.ligacao), aponta) << c.ligacao;
    std::string bytes;
    ASSERT_TRUE(le(c.alvo, &bytes)) << c.alvo;
    EXPECT_EQ(bytes, std::string(1, byte)) << c.ligacao;
  }
  EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "abs.bin", "alvo2.bin", "lig1.bin", "lista.bin",
                                               "nova.bin", "sub"}));
  EXPECT_EQ(nomes("sub"), (std::vector<std::string>{"abs-alvo.bin", "alvo.bin", "lig.bin", "nova-alvo.bin"}));
}

// A conversion that fails part-way leaves an existing output byte for byte as it was, and
// makes none where there was none; the temporary file is removed. The reads fail part-way
// from a pipe that runs dry without an end (non-blocking); the writes fail part-way once the
// temporary file reaches the size limit, whose signal (SIGXFSZ) the tool ignores, so that
// the write fails instead of the process being killed with its temporary file left.
TEST_F(ConverteProm, FalhaNoMeioDeixaASaidaAnterior) {
  const std::string texto(600000, '7');
  escreve("a.hex", texto);
  enum { PIPE_SEM_FIM, LIMITE };
  struct caso {
    int falha;
    const char *modo;
    std::string mensagem;
  };
  // A cause without a phrase of its own shows as its number.
  const std::string seco =
      preenche(CP_ERRO_DE_LEITURA_PADRAO, ("erro " + std::to_string(EAGAIN) + " do sistema").c_str());
  const std::string limite =
      preenche(CP_ERRO_AO_GRAVAR, "\"lista.bin\"", "o arquivo passou do tamanho máximo permitido");
  const caso casos[] = {
      {PIPE_SEM_FIM, "", seco},
      {PIPE_SEM_FIM, "--para-hex", seco},
      {LIMITE, "", limite},
      {LIMITE, "--para-hex", limite},
  };
  for (const caso &c : casos) {
    for (bool anterior : {true, false}) {
      std::string contexto = c.mensagem + " " + c.modo + (anterior ? ", com saída anterior" : "");
      unlink(caminho("lista.bin").c_str());
      if (anterior) {
        escreve("lista.bin", "antigo\r\n");
        ASSERT_EQ(chmod(caminho("lista.bin").c_str(), 0640), 0);
      }
      const std::vector<std::string> antes = nomes();
      std::vector<std::string> argumentos;
      if (*c.modo) argumentos.push_back(c.modo);
      como jeito;
      int canos[2] = {-1, -1};
      if (c.falha == PIPE_SEM_FIM) {
        // More than half of the text is read and converted before the pipe runs dry.
        ASSERT_EQ(pipe(canos), 0);
        ASSERT_GE(fcntl(canos[1], F_SETPIPE_SZ, 1 << 20), (int)texto.size());
        ASSERT_EQ(write(canos[1], texto.data(), texto.size()), (ssize_t)texto.size());
        ASSERT_EQ(fcntl(canos[0], F_SETFL, O_NONBLOCK), 0);
        jeito.entrada = canos[0];
        argumentos.push_back("-");
      } else {
        argumentos.push_back("a.hex");
        if (c.falha == LIMITE) jeito.limite = 100000;
      }
      argumentos.push_back("lista.bin");
      int r = roda(argumentos, jeito);
      if (canos[0] >= 0) close(canos[0]), close(canos[1]);
      EXPECT_EQ(r, 1) << contexto;
      EXPECT_EQ(erros, c.mensagem + "\n" +
                           preenche(anterior ? CP_NAO_ALTERADO : CP_NAO_CRIADO, "\"lista.bin\"") + "\n")
          << contexto;
      std::string bytes;
      if (anterior) {
        ASSERT_TRUE(le("lista.bin", &bytes)) << contexto;
        EXPECT_EQ(bytes, "antigo\r\n") << contexto;
        EXPECT_EQ(modo("lista.bin"), 0640u) << contexto;
      } else {
        EXPECT_FALSE(existe("lista.bin")) << contexto;
      }
      EXPECT_EQ(nomes(), antes) << contexto;
    }
  }
}

// An output that exists but cannot be replaced is an error that names it, and nothing
// changes: a read-only file, and a file in a folder where no file can be made, for a user
// other than root (root writes them anyway); and a directory in the way.
TEST_F(ConverteProm, SaidaQueNaoSePodeSubstituir) {
  const uid_t usuario = geteuid() == 0 ? OUTRO_USUARIO : 0;
  const uid_t dono = geteuid() == 0 ? OUTRO_USUARIO : geteuid();
  ASSERT_EQ(chown(pasta.c_str(), dono, dono), 0);
  escreve("a.hex", "3A5B");
  escreve("somente.bin", "antigo");
  ASSERT_EQ(chown(caminho("somente.bin").c_str(), dono, dono), 0);
  ASSERT_EQ(chmod(caminho("somente.bin").c_str(), 0444), 0);
  ASSERT_EQ(mkdir(caminho("fechada").c_str(), 0755), 0);
  escreve("fechada/lista.bin", "antigo");
  ASSERT_EQ(chown(caminho("fechada/lista.bin").c_str(), dono, dono), 0);
  ASSERT_TRUE(fecha_pasta("fechada"));
  ASSERT_EQ(mkdir(caminho("pasta.bin").c_str(), 0755), 0);

  struct caso {
    const char *saida;
    bool arquivo;
    std::string mensagem;
    uid_t usuario;
  };
  const caso casos[] = {
      {"somente.bin", true,
       preenche(CP_NAO_SUBSTITUI, "\"somente.bin\"", "o arquivo está protegido contra gravação"), usuario},
      {"fechada/lista.bin", true,
       preenche(CP_NAO_SUBSTITUI, "\"fechada/lista.bin\"",
                preenche(CP_CAUSA_PASTA_FECHADA, "fechada").c_str()),
       usuario},
      {"pasta.bin", false, preenche(CP_NAO_CRIA, "\"pasta.bin\"", "é uma pasta, não um arquivo"), 0},
  };
  const std::vector<std::string> antes = nomes();
  for (const caso &c : casos) {
    ASSERT_NO_FATAL_FAILURE(recusada(c.saida, c.arquivo, c.mensagem, c.usuario, antes));
    EXPECT_EQ(nomes("fechada"), std::vector<std::string>{"lista.bin"});
    EXPECT_EQ(nomes("pasta.bin"), std::vector<std::string>{});
  }
}

// An immutable file, which not even root can write through or replace: refused the same
// way.
TEST_F(ConverteProm, SaidaImutavelNaoSeSubstitui) {
  if (geteuid() != 0) GTEST_SKIP() << "só como root se põe o atributo imutável";
  escreve("a.hex", "3A5B");
  escreve("imutavel.bin", "antigo");
  if (!muda_atributo("imutavel.bin", FS_IMMUTABLE_FL, true)) {
    const int erro = errno;
    GTEST_SKIP() << "a pasta de teste não guarda o atributo imutável: " << strerror(erro);
  }
  recusada("imutavel.bin", true, preenche(CP_NAO_SUBSTITUI, "\"imutavel.bin\"", "o acesso foi negado"), 0,
           nomes());
}

// The same in the working folder itself, for an output named without a folder: the cause
// names the working folder rather than a folder that was never written.
TEST_F(ConverteProm, SaidaNaPastaDeTrabalhoFechada) {
  const uid_t usuario = geteuid() == 0 ? OUTRO_USUARIO : 0;
  const uid_t dono = geteuid() == 0 ? OUTRO_USUARIO : geteuid();
  escreve("a.hex", "3A5B");
  escreve("velho.bin", "antigo");
  // What the tool prints goes to files that exist before the folder is closed.
  escreve(".saida", "");
  escreve(".erros", "");
  for (const char *nome : {".", "velho.bin", ".saida", ".erros"})
    ASSERT_EQ(chown(caminho(nome).c_str(), dono, dono), 0) << nome;
  const std::vector<std::string> antes = nomes();
  ASSERT_TRUE(fecha_pasta("."));
  recusada("velho.bin", true, preenche(CP_NAO_SUBSTITUI, "\"velho.bin\"", CP_CAUSA_PASTA_DE_TRABALHO_FECHADA),
           usuario, antes);
}

// What only a failing system brings, each call made to fail by strace at each of its
// occurrences until the message shows: the fsync of the folder once the new file is in
// place, which the system did not confirm (the output is the new one; exit code 1), and the
// look at the new file's ACL, which keeps the old output. Every run leaves the input as it
// was and no file beside it.
TEST_F(ConverteProm, ChamadasQueFalham) {
  std::string motivo;
  if (!strace_aqui(&motivo)) GTEST_SKIP() << motivo;
  escreve("a.hex", "3A5B");
  struct caso {
    const char *chamada;
    std::string mensagem, saida;
  };
  const caso casos[] = {
      {"fsync", preenche(CP_NAO_DURAVEL, "\"s.bin\"", "erro 5 do sistema"), "\x3A\x5B"},
      {"fgetxattr",
       preenche(CP_NAO_SUBSTITUI, "\"s.bin\"", preenche(CP_CAUSA_ACL, "erro 5 do sistema").c_str()),
       "antigo"},
  };
  for (const caso &c : casos) {
    bool vista = false;
    for (int n = 1; n <= 6 && !vista; n++) {
      const std::string contexto = std::string(c.chamada) + " " + std::to_string(n);
      escreve("s.bin", "antigo");
      int codigo = executa_falhando(c.chamada, n, "EIO", "a.hex s.bin");
      std::string entrada, saida;
      ASSERT_TRUE(le("a.hex", &entrada) && le("s.bin", &saida)) << contexto;
      EXPECT_EQ(entrada, "3A5B") << contexto;
      EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "s.bin"})) << contexto;
      if (erros != c.mensagem + "\n") continue;
      vista = true;
      EXPECT_EQ(codigo, 1) << contexto;
      EXPECT_EQ(saida, c.saida) << contexto;
    }
    EXPECT_TRUE(vista) << c.chamada << ": " << c.mensagem;
  }
}

// A standard stream whose identity cannot be read (each fstat of the tool failing in turn)
// may be the input's own file: standard output as the output is refused, with the message of
// each way it was reached, and the input is never touched.
TEST_F(ConverteProm, IdentidadeQueNaoSeLe) {
  std::string motivo;
  if (!strace_aqui(&motivo)) GTEST_SKIP() << motivo;
  escreve("a.hex", "3A5B");
  const std::string esperadas[] = {
      preenche(CP_SAIDA_PADRAO_INCERTA, "\"a.hex\"") + "\n",
      preenche(CP_INCERTO_REDIRECIONAMENTO, "\"a.hex\"", CP_NOME_SAIDA_PADRAO) + "\n",
  };
  std::vector<std::string> vistas;
  for (int n = 1; n <= 30; n++) {
    executa_falhando("fstat,newfstatat,statx", n, "EIO", "a.hex -");
    std::string entrada;
    ASSERT_TRUE(le("a.hex", &entrada));
    EXPECT_EQ(entrada, "3A5B") << n;
    vistas.push_back(erros);
  }
  for (const std::string &m : esperadas)
    EXPECT_NE(std::find(vistas.begin(), vistas.end(), m), vistas.end()) << m;
}

// --verifica holds its lines until every input has been compared with the standard streams,
// and takes their room before it reads: where the system cannot give it (100000 names in an
// address space of 24 MB), nothing is read and only the message is printed.
TEST_F(ConverteProm, VerificaSemMemoria) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "sob o AddressSanitizer nenhum programa começa com 24 MB de endereços";
#endif
  EXPECT_EQ(linha_de_comando("ulimit -v 24576 && \"$CP\" --verifica $(seq 100000) >rel.txt 2>.erros"), 1);
  // Only the start of a long answer (a line for each name) is worth showing.
  EXPECT_EQ(erros.size() < 1000 ? erros : erros.substr(0, 1000) + "...",
            preenche(CP_VERIFICA_SEM_MEMORIA, 100000) + "\n");
  std::string relatorio;
  ASSERT_TRUE(le("rel.txt", &relatorio));
  EXPECT_EQ(relatorio, "");
}

// A standard stream closed at the start is an error by whatever name reaches it: "-", or a
// link that leads to its descriptor, which would otherwise read as an empty input or take
// the output away unseen. No file opened later takes the closed stream's number: a
// temporary file on descriptor 0 would be read as the input, and the old output replaced by
// nothing. --verifica, --ajuda and --versao have nowhere to write.
TEST_F(ConverteProm, PadraoFechado) {
  struct caso {
    const char *argumentos, *mensagem;
  };
  const char *const entrada = CP_ENTRADA_FECHADA;
  const char *const saida = CP_SAIDA_FECHADA;
  const caso casos[] = {
      {"- velho.bin <&-", entrada},
      {"--para-hex - velho.bin <&-", entrada},
      {"--verifica - <&-", entrada},
      {"a.hex - >&-", saida},
      {"/dev/stdin velho.bin <&-", entrada},
      {"/dev/fd/0 velho.bin <&-", entrada},
      {"/proc/self/fd/0 velho.bin <&-", entrada},
      {"--para-hex /dev/stdin velho.bin <&-", entrada},
      {"--verifica /dev/stdin <&-", entrada},
      {"a.hex /dev/stdout >&-", saida},
      {"--para-hex a.hex /dev/fd/1 >&-", saida},
      {"a.hex /dev/stdin <&-", CP_ENTRADA_FECHADA_COMO_SAIDA},
      {"/dev/stdout velho.bin >&-", CP_SAIDA_FECHADA_COMO_ENTRADA},
      {"--verifica a.hex >&-", saida},
      {"--ajuda >&-", saida},
      {"--versao >&-", saida},
  };
  escreve("a.hex", "3A5B");
  escreve("velho.bin", "antigo");
  const std::vector<std::string> antes = nomes();
  for (const caso &c : casos) {
    EXPECT_EQ(executa(c.argumentos), 1) << c.argumentos;
    EXPECT_EQ(erros, std::string(c.mensagem) + "\n") << c.argumentos;
    std::string bytes;
    ASSERT_TRUE(le("velho.bin", &bytes));
    EXPECT_EQ(bytes, "antigo") << c.argumentos;
    EXPECT_EQ(nomes(), antes) << c.argumentos;
  }
}

// Links that stand for an open file rather than a name (/dev/stdout, /dev/fd/N) are written
// in place through the descriptor that was opened: a pipe, whatever its name in /proc, and a
// file that has no name any more, which must not get one.
TEST_F(ConverteProm, LigacoesParaArquivosAbertos) {
  const char *linhas[] = {
      "{ $CP a.hex /dev/stdout 2>.erros; echo $? >.codigo; } | cat >recebido",
      "{ $CP a.hex /dev/fd/3 3>&1 2>.erros; echo $? >.codigo; } | cat >recebido",
      "exec 3<>vitima.bin && rm vitima.bin && { $CP a.hex /dev/fd/3 2>.erros; echo $? >.codigo; } && "
      "cat <&3 >recebido",
  };
  escreve("a.hex", "3A5B");
  for (const char *l : linhas) {
    unlink(caminho("recebido").c_str());
    ASSERT_EQ(linha_de_comando(l), 0) << l;
    std::string codigo, recebido;
    ASSERT_TRUE(le(".codigo", &codigo)) << l;
    EXPECT_EQ(codigo, "0\n") << l << ": " << erros;
    EXPECT_EQ(erros, "") << l;
    ASSERT_TRUE(le("recebido", &recebido)) << l;
    EXPECT_EQ(recebido, "\x3A\x5B") << l;
    unlink(caminho(".codigo").c_str());
    EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "recebido"})) << l;
  }
}

// Another program swaps the output's link at the tool's first look at it (troca_ligacao.cpp).
// What the tool opened is what it checks and writes: the input, which the link then points
// at, is never written, whether the link first led to a device or to another file.
TEST_F(ConverteProm, LigacaoTrocadaDuranteOExame) {
  struct caso {
    const char *antes;  // what saida.bin points at until the tool first looks at it
    int codigo;
    std::string mensagem;
  };
  const caso casos[] = {
      {"/dev/null", 0, ""},
      {"outro.bin", 1, preenche(CP_MUDOU_NO_EXAME, "\"saida.bin\"") + "\n"},
  };
  for (const char *modo : MODOS) {
    for (const caso &c : casos) {
      const std::string contexto = std::string(modo) + c.antes;
      escreve("a.hex", "3A5B");
      escreve("outro.bin", "antigo");
      unlink(caminho("saida.bin").c_str());
      ASSERT_EQ(symlink(c.antes, caminho("saida.bin").c_str()), 0);
      como jeito;
      jeito.ambiente = {"LD_PRELOAD=" TROCA_LIGACAO, "TROCA_LIGACAO=saida.bin", "TROCA_PARA=a.hex",
                        "ASAN_OPTIONS=verify_asan_link_order=0"};
      std::vector<std::string> argumentos;
      if (*modo) argumentos.push_back("--para-hex");
      argumentos.push_back("a.hex");
      argumentos.push_back("saida.bin");
      EXPECT_EQ(roda(argumentos, jeito), c.codigo) << contexto << ": " << erros;
      EXPECT_EQ(erros, c.mensagem) << contexto;
      EXPECT_EQ(ligacao("saida.bin"), "a.hex") << contexto << ": the link was not swapped";
      std::string bytes;
      ASSERT_TRUE(le("a.hex", &bytes));
      EXPECT_EQ(bytes, "3A5B") << contexto;
      ASSERT_TRUE(le("outro.bin", &bytes));
      EXPECT_EQ(bytes, "antigo") << contexto;
      EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "outro.bin", "saida.bin"})) << contexto;
    }
  }
}

// "e.hex - >e.hex": the shell empties e.hex before the tool starts. The tool cannot see what
// emptied it, and says what it sees: the output is the input, now empty, perhaps emptied
// by ">"; never that nothing was changed.
TEST_F(ConverteProm, SaidaPadraoQueEsvaziouAEntrada) {
  struct caso {
    const char *argumentos, *saida;
  };
  const caso casos[] = {
      {"e.hex - >e.hex", CP_NOME_SAIDA_PADRAO},
      {"--para-hex e.hex - >e.hex", CP_NOME_SAIDA_PADRAO},
      {"e.hex /dev/stdout >e.hex", "\"/dev/stdout\""},
  };
  for (const caso &c : casos) {
    escreve("e.hex", "3A5B");
    EXPECT_EQ(executa(c.argumentos), 1) << c.argumentos;
    EXPECT_EQ(erros, preenche(CP_SAIDA_ESVAZIOU_A_ENTRADA, c.saida, "\"e.hex\"") + "\n") << c.argumentos;
    EXPECT_EQ(nomes(), std::vector<std::string>{"e.hex"});
  }
}

// Another user's file, replaced by a user who may give the file its group but not its
// owner: the group stays, and with it the group's access; a set-user or set-group bit stays
// only on a file whose owner and group stayed. A user outside the old group gives the new
// file a group of its own, with no permission for it, and is told so.
TEST_F(ConverteProm, GrupoDeArquivoDeOutroDono) {
  if (geteuid() != 0) GTEST_SKIP() << "só como root se faz um arquivo de outro dono";
  const uid_t usuario = OUTRO_USUARIO;
  const gid_t grupo = 100;
  ASSERT_EQ(chown(pasta.c_str(), usuario, usuario), 0);
  struct caso {
    uid_t dono;
    gid_t grupo;
    mode_t modo;
    uid_t novodono;
    mode_t novomodo;
    bool nogrupo = true;  // the user is in the old group
  };
  const caso casos[] = {
      {1, grupo, 0660, usuario, 0660},           {1, grupo, 02770, usuario, 0770},
      {1, grupo, 04770, usuario, 0770},          {usuario, grupo, 02770, usuario, 02770},
      {usuario, usuario, 04755, usuario, 04755}, {1, grupo, 0666, usuario, 0606, false},
      {1, grupo, 02676, usuario, 0606, false},
  };
  escreve("a.hex", "0102");
  for (const caso &c : casos) {
    char contexto[64];
    snprintf(contexto, sizeof contexto, "%u:%u %o", (unsigned)c.dono, (unsigned)c.grupo, (unsigned)c.modo);
    escreve("lista.bin", "antigo");
    ASSERT_EQ(chown(caminho("lista.bin").c_str(), c.dono, c.grupo), 0);
    ASSERT_EQ(chmod(caminho("lista.bin").c_str(), c.modo), 0);
    como jeito;
    jeito.usuario = usuario;
    if (c.nogrupo) jeito.grupos = {grupo};
    EXPECT_EQ(roda({"a.hex", "lista.bin"}, jeito), 0) << contexto << ": " << erros;
    EXPECT_EQ(erros, c.nogrupo ? "" : preenche(CP_SEM_O_GRUPO, "\"lista.bin\"") + "\n") << contexto;
    struct stat info;
    ASSERT_EQ(stat(caminho("lista.bin").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.novodono) << contexto;
    EXPECT_EQ(info.st_gid, c.nogrupo ? c.grupo : usuario) << contexto;
    EXPECT_EQ(info.st_mode & 07777, c.novomodo) << contexto;
    std::string bytes;
    ASSERT_TRUE(le("lista.bin", &bytes));
    EXPECT_EQ(bytes, "\x01\x02") << contexto;
    EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "lista.bin"})) << contexto;
  }
}

// A conversion killed part-way removes its temporary file before it ends as the signal
// ends it, and leaves the old output as it was. The tool is held in the middle by an input
// pipe that stays open and silent; the broken pipe is its standard error, closed at the
// other end, when a read error has to be told there.
TEST_F(ConverteProm, SinalNoMeioApagaOTemporario) {
  const int sinais[] = {SIGTERM, SIGHUP,  SIGINT,    SIGPIPE, SIGQUIT, SIGUSR1,
                        SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO};
  for (const char *modo : MODOS) {
    for (int sinal : sinais) {
      const std::string contexto = std::string(modo) + strsignal(sinal);
      escreve("lista.bin", "antigo");
      int canos[2], erro[2] = {-1, -1};
      ASSERT_EQ(pipe(canos), 0);
      ASSERT_EQ(write(canos[1], "3A5B", 4), 4);
      como jeito;
      jeito.entrada = canos[0];
      if (sinal == SIGPIPE) {
        // The pipe runs dry at once: the read fails (EAGAIN) and the message meets a pipe that
        // no one reads.
        ASSERT_EQ(fcntl(canos[0], F_SETFL, O_NONBLOCK), 0);
        ASSERT_EQ(pipe(erro), 0);
        close(erro[0]);
        jeito.erros = erro[1];
      }
      std::vector<std::string> argumentos;
      if (*modo) argumentos.push_back("--para-hex");
      argumentos.push_back("-");
      argumentos.push_back("lista.bin");
      pid_t filho = inicia(argumentos, jeito);
      close(canos[0]);
      if (erro[1] >= 0) close(erro[1]);
      if (sinal != SIGPIPE) {
        // Signalled once its temporary file is there, while it waits for more input.
        bool temporario = false;
        for (int t = 0; t < 500 && !temporario; t++) {
          temporario = nomes().size() > 1;
          if (!temporario) usleep(10000);
        }
        EXPECT_TRUE(temporario) << contexto;
        kill(filho, sinal);
      }
      int estado = termina(filho);
      close(canos[1]);
      EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == sinal) << contexto << ": " << estado;
      EXPECT_EQ(nomes(), std::vector<std::string>{"lista.bin"}) << contexto;
      std::string bytes;
      ASSERT_TRUE(le("lista.bin", &bytes));
      EXPECT_EQ(bytes, "antigo") << contexto;
    }
  }
}

// A replaced file that has other names (hard links): they keep the old bytes, since the
// name given gets a new file; the tool says so.
TEST_F(ConverteProm, OutrosNomesDoArquivoSubstituido) {
  struct caso {
    int links;
    std::string mensagem;
  };
  const caso casos[] = {
      {1, preenche(CP_OUTRO_NOME, "\"lista.bin\"") + "\n"},
      {2, preenche(CP_OUTROS_NOMES, "\"lista.bin\"", 2UL) + "\n"},
  };
  escreve("a.hex", "0102");
  for (const caso &c : casos) {
    escreve("lista.bin", "antigo");
    for (int k = 0; k < c.links; k++) {
      std::string outro = caminho("copia" + std::to_string(k) + ".bin");
      unlink(outro.c_str());
      ASSERT_EQ(link(caminho("lista.bin").c_str(), outro.c_str()), 0);
    }
    EXPECT_EQ(executa("a.hex lista.bin"), 0) << erros;
    EXPECT_EQ(erros, c.mensagem);
    std::string bytes;
    ASSERT_TRUE(le("lista.bin", &bytes));
    EXPECT_EQ(bytes, "\x01\x02");
    ASSERT_TRUE(le("copia0.bin", &bytes));
    EXPECT_EQ(bytes, "antigo");
  }
}

// Standard output or error that is an input's own file, by any redirection: the whole
// command is refused before a byte is read, with exit 1, and nothing at all is written into
// the input, not even a message; when standard error is the input, the exit code alone
// tells. The output is not made.
TEST_F(ConverteProm, NadaGravadoNaEntrada) {
  const std::string na_saida = preenche(CP_SAIDA_PADRAO_E_ENTRADA, "\"e.hex\"") + "\n";
  struct caso {
    const char *argumentos;
    std::string erros;
  };
  const caso casos[] = {
      {"--verifica e.hex 1<>e.hex", na_saida},
      {"--verifica e.hex >>e.hex", na_saida},
      {"--verifica a.hex e.hex >>e.hex", na_saida},
      {"--verifica falta.hex e.hex 2>>e.hex", ""},
      {"--verifica e.hex 2>>e.hex", ""},
      {"e.hex - 1<>e.hex 2>&1", ""},
      {"e.hex o.bin >>e.hex", na_saida},
      {"--para-hex e.hex o.hex 1<>e.hex", na_saida},
      {"e.hex o.bin 2>>e.hex", ""},
      {"e.hex e.hex 2>>e.hex", ""},
      {"- o.bin <e.hex 2>>e.hex", ""},
  };
  for (const caso &c : casos) {
    escreve("e.hex", "0123456789ABCDEF");
    escreve("a.hex", "3A");
    EXPECT_EQ(executa(c.argumentos), 1) << c.argumentos;
    EXPECT_EQ(erros, c.erros) << c.argumentos;
    EXPECT_EQ(saida, "") << c.argumentos;
    std::string bytes;
    ASSERT_TRUE(le("e.hex", &bytes));
    EXPECT_EQ(bytes, "0123456789ABCDEF") << c.argumentos;
    EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "e.hex"})) << c.argumentos;
  }
}

// A standard output that takes nothing more: --verifica, --ajuda and --versao do not exit 0
// with their lines lost, and say why.
TEST_F(ConverteProm, SaidaPadraoConferidaNoFim) {
  escreve("a.hex", "3A");
  for (const char *argumentos :
       {"--verifica a.hex >/dev/full", "--ajuda >/dev/full", "--versao >/dev/full"}) {
    EXPECT_EQ(executa(argumentos), 1) << argumentos;
    EXPECT_EQ(erros, preenche(CP_ERRO_AO_GRAVAR_PADRAO, "o disco está cheio") + "\n") << argumentos;
  }
}

// Standard error closed and an output named by a link to an open file: the closed stream
// gets a stand-in, so that the output is not opened on descriptor 2, where the message of a
// failed read would land in it. The read fails part-way on a pipe that runs dry (EAGAIN).
TEST_F(ConverteProm, ErrosFechadosNaoCaemNaSaida) {
  for (const char *modo : MODOS) {
    int canos[2];
    ASSERT_EQ(pipe(canos), 0);
    ASSERT_EQ(write(canos[1], "3A5B", 4), 4);
    ASSERT_EQ(fcntl(canos[0], F_SETFL, O_NONBLOCK), 0);
    int saida = open(caminho("o.bin").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(saida, 0);
    como jeito;
    jeito.entrada = canos[0];
    jeito.erros = -2;
    jeito.terceiro = saida;
    std::vector<std::string> argumentos;
    if (*modo) argumentos.push_back("--para-hex");
    argumentos.push_back("-");
    argumentos.push_back("/dev/fd/3");
    EXPECT_EQ(roda(argumentos, jeito), 1) << modo;
    close(canos[0]), close(canos[1]), close(saida);
    std::string bytes;
    ASSERT_TRUE(le("o.bin", &bytes));
    EXPECT_EQ(bytes, *modo ? "33413542" : "\x3A\x5B") << modo;
    EXPECT_EQ(nomes(), std::vector<std::string>{"o.bin"}) << modo;
  }
}

// Another program replaces the output, or makes it, while the conversion waits on its
// input pipe: the name is looked at again just before the rename, and a new output takes
// no name that appeared meanwhile; the other program's file stays. The test learns that the
// tool has made its temporary file from inotify, and swaps once it has.
TEST_F(ConverteProm, SaidaTrocadaDuranteAConversao) {
  struct caso {
    bool existia;
    std::string mensagem;
  };
  const caso casos[] = {
      {true, preenche(CP_TROCADO_NA_CONVERSAO, "\"o.bin\"") + "\n"},
      {false, preenche(CP_CRIADO_NA_CONVERSAO, "\"o.bin\"") + "\n"},
  };
  for (const char *modo : MODOS) {
    for (const caso &c : casos) {
      const std::string contexto = std::string(modo) + (c.existia ? "existia" : "nova");
      unlink(caminho("o.bin").c_str());
      if (c.existia) escreve("o.bin", "antigo");
      escreve("outro.bin", "do outro programa");
      int observa = inotify_init1(IN_CLOEXEC);
      ASSERT_GE(observa, 0);
      ASSERT_GE(inotify_add_watch(observa, pasta.c_str(), IN_CREATE), 0);
      int canos[2];
      ASSERT_EQ(pipe2(canos, O_CLOEXEC), 0);
      ASSERT_EQ(write(canos[1], "3A", 2), 2);
      como jeito;
      jeito.entrada = canos[0];
      std::vector<std::string> argumentos;
      if (*modo) argumentos.push_back("--para-hex");
      argumentos.push_back("-");
      argumentos.push_back("o.bin");
      pid_t filho = inicia(argumentos, jeito);
      close(canos[0]);
      bool temporario = false;
      while (!temporario) {
        alignas(struct inotify_event) char eventos[4096];
        ssize_t n = read(observa, eventos, sizeof eventos);
        ASSERT_GT(n, 0) << contexto;
        for (char *p = eventos; p < eventos + n;) {
          struct inotify_event *e = (struct inotify_event *)p;
          if (e->len && strncmp(e->name, ".converte_prom-", 15) == 0) temporario = true;
          p += sizeof *e + e->len;
        }
      }
      close(observa);
      ASSERT_EQ(rename(caminho("outro.bin").c_str(), caminho("o.bin").c_str()), 0);
      ASSERT_EQ(write(canos[1], "5B", 2), 2);
      close(canos[1]);
      int estado = termina(filho);
      EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 1) << contexto << ": " << estado;
      EXPECT_EQ(erros, c.mensagem) << contexto;
      std::string bytes;
      ASSERT_TRUE(le("o.bin", &bytes));
      EXPECT_EQ(bytes, "do outro programa") << contexto;
      EXPECT_EQ(nomes(), std::vector<std::string>{"o.bin"}) << contexto;
    }
  }
}

// A conversion that fails once its folder no longer lets a file be removed: the temporary
// file stays, and the message names it and says to delete it by hand. The tool waits on
// its input pipe while the folder is closed; the pipe is then made non-blocking, so that
// the read after the next bytes fails (EAGAIN). Root removes files anyway, so as root the
// tool runs as another user, in a folder of that user's.
TEST_F(ConverteProm, TemporarioQueNaoSeApaga) {
  const uid_t usuario = geteuid() == 0 ? OUTRO_USUARIO : 0;
  if (usuario) {
    ASSERT_EQ(chown(pasta.c_str(), usuario, usuario), 0);
  }
  int observa = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(observa, 0);
  ASSERT_GE(inotify_add_watch(observa, pasta.c_str(), IN_CREATE), 0);
  int canos[2];
  ASSERT_EQ(pipe2(canos, O_CLOEXEC), 0);
  ASSERT_EQ(write(canos[1], "3A", 2), 2);
  como jeito;
  jeito.entrada = canos[0];
  jeito.usuario = usuario;
  pid_t filho = inicia({"-", "o.bin"}, jeito);
  std::string temporario;
  while (temporario.empty()) {
    alignas(struct inotify_event) char eventos[4096];
    ssize_t n = read(observa, eventos, sizeof eventos);
    ASSERT_GT(n, 0);
    for (char *p = eventos; p < eventos + n;) {
      struct inotify_event *e = (struct inotify_event *)p;
      if (e->len && strncmp(e->name, ".converte_prom-", 15) == 0) temporario = e->name;
      p += sizeof *e + e->len;
    }
  }
  close(observa);
  ASSERT_EQ(chmod(pasta.c_str(), 0555), 0);
  ASSERT_EQ(fcntl(canos[0], F_SETFL, O_NONBLOCK), 0);  // the very open pipe that the tool reads
  ASSERT_EQ(write(canos[1], "5B", 2), 2);
  int estado = termina(filho);
  close(canos[0]);
  close(canos[1]);
  ASSERT_EQ(chmod(pasta.c_str(), 0700), 0);
  EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 1) << estado;
  EXPECT_EQ(erros,
            preenche(CP_ERRO_DE_LEITURA_PADRAO, ("erro " + std::to_string(EAGAIN) + " do sistema").c_str()) +
                "\n" + preenche(CP_TEMPORARIO_FICOU, temporario.c_str(), "o acesso foi negado") + "\n");
  EXPECT_EQ(nomes(), std::vector<std::string>{temporario});
}

// --- the third hostile pass: signals in a row, many files, names shown, folders, causes -----

// Signals one right after another, as a double Ctrl+C or timeout's signal to the process
// and then to its group give them: the handler stays in place and holds off every signal
// that ends the process until the temporary file is gone. Each round waits until the
// temporary file is large (removing it then takes a while) and sends SIGINT as fast as it
// can until the tool has ended; the input is a bounded run of digits through a pipe, whose
// writer then waits.
TEST_F(ConverteProm, SinaisSeguidosApagamOTemporario) {
  const size_t MEGA = 1 << 20;
  for (int rodada = 0; rodada < 20; rodada++) {
    const std::string contexto = "rodada " + std::to_string(rodada);
    escreve("lista.bin", "antigo");
    int canos[2];
    ASSERT_EQ(pipe(canos), 0);
    pid_t escritor = fork();
    if (escritor == 0) {
      close(canos[0]);
      static char digitos[1 << 20];
      memset(digitos, '0', sizeof digitos);
      for (int m = 0; m < 32; m++)
        if (write(canos[1], digitos, sizeof digitos) != (ssize_t)sizeof digitos) _exit(1);
      pause();
      _exit(0);
    }
    ASSERT_GT(escritor, 0);
    close(canos[1]);
    como jeito;
    jeito.entrada = canos[0];
    pid_t filho = inicia({"-", "lista.bin"}, jeito);
    close(canos[0]);
    bool grande = false;
    for (int t = 0; t < 1000 && !grande; t++) {
      for (const std::string &n : nomes()) {
        struct stat info;
        if (n.compare(0, 15, ".converte_prom-") == 0 && stat(caminho(n).c_str(), &info) == 0 &&
            (size_t)info.st_size >= 8 * MEGA)
          grande = true;
      }
      if (!grande) usleep(10000);
    }
    EXPECT_TRUE(grande) << contexto;
    int estado = 0;
    pid_t fim = 0;
    for (long k = 0; k < 1000000 && (fim = waitpid(filho, &estado, WNOHANG)) == 0; k++) kill(filho, SIGINT);
    if (fim == 0) waitpid(filho, &estado, 0);
    kill(escritor, SIGKILL);
    waitpid(escritor, NULL, 0);
    EXPECT_TRUE(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGINT) << contexto << ": " << estado;
    EXPECT_EQ(nomes(), std::vector<std::string>{"lista.bin"}) << contexto;
    std::string bytes;
    ASSERT_TRUE(le("lista.bin", &bytes));
    EXPECT_EQ(bytes, "antigo") << contexto;
    unlink(caminho("lista.bin").c_str());
    for (const std::string &n : nomes()) unlink(caminho(n).c_str());
  }
}

// --verifica takes one input at a time, so that more files than descriptors are all
// checked: with standard output in a file (its lines kept until the last input has been
// compared with it) and through a pipe (written as they come).
TEST_F(ConverteProm, VerificaMaisArquivosQueDescritores) {
  const int QUANTOS = 1100;
  std::string lista, esperado;
  for (int i = 1; i <= QUANTOS; i++) {
    const std::string nome = "p" + std::to_string(i) + ".hex";
    escreve(nome, "3A");
    lista += " " + nome;
    esperado += preenche(CP_FORMATO_CORRETO_1_BYTE, ("\"" + nome + "\"").c_str(), 0x140E363FUL) + "\n";
  }
  for (const char *redirecao : {" >rel.txt 2>.erros", " 2>&1 | cat >rel.txt"}) {
    EXPECT_EQ(linha_de_comando("ulimit -n 1024 && $CP --verifica" + lista + redirecao), 0) << redirecao;
    std::string relatorio;
    ASSERT_TRUE(le("rel.txt", &relatorio));
    EXPECT_EQ(relatorio, esperado) << redirecao;
    unlink(caminho("rel.txt").c_str());
  }
}

// A name is shown with its control characters, quotes, backslashes and bytes that are not
// UTF-8 escaped, in verdict lines and in messages, causes included: one verdict is one line,
// and no name can drive the terminal.
TEST_F(ConverteProm, NomesMostradosEscapados) {
  const std::string forjado = "x.hex\": formato correto, 99 bytes, CRC-32 DEADBEEF\n\"y.hex";
  const std::string titulo = "\x1b]0;titulo\x07.hex";
  const std::string barra = "a\\b.hex";
  const std::string invalido = "ruim\xff.hex";
  const std::string c1 =
      "c1\xc2\x9b"
      "2J.hex";
  for (const std::string &n : {forjado, titulo, barra, invalido, c1}) escreve(n, "3A");
  escreve("k\x1b.hex", "3A");
  const std::string certo = ": formato correto, 1 byte, CRC-32 140E363F\n";
  struct caso {
    std::vector<std::string> argumentos;
    int codigo;
    std::string saida, erros;
  };
  const caso casos[] = {
      {{"--verifica", forjado},
       0,
       "\"x.hex\\\": formato correto, 99 bytes, CRC-32 DEADBEEF\\n\\\"y.hex\"" + certo,
       ""},
      {{"--verifica", titulo, barra, invalido, c1},
       0,
       "\"\\x1b]0;titulo\\x07.hex\"" + certo + "\"a\\\\b.hex\"" + certo + "\"ruim\\xff.hex\"" + certo +
           "\"c1\\xc2\\x9b2J.hex\"" + certo,
       ""},
      {{"--verifica", "\x1b[2J.hex"},
       1,
       "",
       preenche(CP_NAO_ABRE, "\"\\x1b[2J.hex\"", "o arquivo não existe") + "\n"},
      {{"\x1b[2J\r.hex", "o.bin"},
       1,
       "",
       preenche(CP_NAO_ABRE, "\"\\x1b[2J\\r.hex\"", "o arquivo não existe") + "\n"},
      {{titulo, "sem\n/o.bin"},
       1,
       "",
       preenche(CP_NAO_CRIA, "\"sem\\n/o.bin\"", "a pasta não existe") + "\n"},
      {{titulo, "k\x1b.hex/o.bin"},
       1,
       "",
       preenche(CP_NAO_CRIA, "\"k\\x1b.hex/o.bin\"", preenche(CP_CAUSA_NAO_E_PASTA, "k\\x1b.hex").c_str()) +
           "\n"},
  };
  for (const caso &c : casos) {
    EXPECT_EQ(roda(c.argumentos, como()), c.codigo) << c.argumentos.back();
    EXPECT_EQ(saida, c.saida) << c.argumentos.back();
    EXPECT_EQ(erros, c.erros) << c.argumentos.back();
  }
}

// A folder that takes only appends (chattr +a): a temporary file made there could be
// neither renamed nor removed, so the tool refuses before it makes one, names the attribute
// and says what to do; the old output stays, and no file is left.
TEST_F(ConverteProm, PastaSoDeAcrescimos) {
  if (geteuid() != 0) GTEST_SKIP() << "só como root se põe o atributo de só acréscimos (chattr +a)";
  escreve("a.hex", "3A5B");
  ASSERT_EQ(mkdir(caminho("pasta").c_str(), 0755), 0);
  escreve("pasta/velho.bin", "antigo");
  if (!muda_atributo("pasta", FS_APPEND_FL, true)) {
    const int erro = errno;
    GTEST_SKIP() << "a pasta de teste não guarda o atributo de só acréscimos: " << strerror(erro);
  }
  const std::string causa = preenche(CP_CAUSA_PASTA_SO_ACRESCIMOS, "pasta");
  for (const char *modo : {"", "--para-hex "}) {
    EXPECT_EQ(executa(std::string(modo) + "a.hex pasta/velho.bin"), 1) << modo;
    EXPECT_EQ(erros, preenche(CP_NAO_SUBSTITUI, "\"pasta/velho.bin\"", causa.c_str()) + "\n") << modo;
    EXPECT_EQ(executa(std::string(modo) + "a.hex pasta/novo.bin"), 1) << modo;
    EXPECT_EQ(erros, preenche(CP_NAO_CRIA, "\"pasta/novo.bin\"", causa.c_str()) + "\n") << modo;
    std::string bytes;
    ASSERT_TRUE(le("pasta/velho.bin", &bytes));
    EXPECT_EQ(bytes, "antigo") << modo;
    EXPECT_EQ(nomes("pasta"), std::vector<std::string>{"velho.bin"}) << modo;
  }
  // The working folder itself.
  EXPECT_EQ(linha_de_comando("cd pasta && $CP ../a.hex velho.bin 2>../.erros"), 1);
  EXPECT_EQ(erros,
            preenche(CP_NAO_SUBSTITUI, "\"velho.bin\"", CP_CAUSA_PASTA_DE_TRABALHO_SO_ACRESCIMOS) + "\n");
  EXPECT_EQ(nomes("pasta"), std::vector<std::string>{"velho.bin"});
}

// Causes that used to be bare numbers: a socket or /dev/tty without a terminal as SAÍDA
// (ENXIO), too many open files (EMFILE, two descriptors past the standard streams).
TEST_F(ConverteProm, CausasDitasPorExtenso) {
  escreve("a.hex", "3A5B");
  escreve("velho.bin", "antigo");
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  struct sockaddr_un endereco;
  memset(&endereco, 0, sizeof endereco);
  endereco.sun_family = AF_UNIX;
  const std::string soquete = caminho("soquete");
  ASSERT_LT(soquete.size(), sizeof endereco.sun_path);
  memcpy(endereco.sun_path, soquete.c_str(), soquete.size() + 1);
  ASSERT_EQ(bind(s, (struct sockaddr *)&endereco, sizeof endereco), 0);
  EXPECT_EQ(executa("a.hex soquete"), 1);
  EXPECT_EQ(erros, preenche(CP_NAO_SUBSTITUI, "\"soquete\"",
                            "não é um arquivo: é um socket, ou um dispositivo que não está presente") +
                       "\n");
  close(s);
  // A terminal device with no terminal behind it: a session of its own has none.
  EXPECT_EQ(linha_de_comando("setsid -w $CP a.hex /dev/tty 2>.erros"), 1);
  EXPECT_EQ(erros, preenche(CP_NAO_SUBSTITUI, "\"/dev/tty\"",
                            "não é um arquivo: é um socket, ou um dispositivo que não está presente") +
                       "\n");
  como jeito;
  jeito.descritores = 4;
  EXPECT_EQ(roda({"a.hex", "velho.bin"}, jeito), 1);
  EXPECT_EQ(erros, preenche(CP_NAO_SUBSTITUI, "\"velho.bin\"", "há arquivos abertos demais") + "\n");
  std::string bytes;
  ASSERT_TRUE(le("velho.bin", &bytes));
  EXPECT_EQ(bytes, "antigo");
  EXPECT_EQ(nomes(), (std::vector<std::string>{"a.hex", "soquete", "velho.bin"}));
}

// A SAÍDA that is a mount point (a file of another file system mounted over it): no rename
// can replace it (EBUSY), which is said as such, not as a file in use. It needs a mount
// namespace of its own (as root).
TEST_F(ConverteProm, SaidaPontoDeMontagem) {
  escreve("a.hex", "3A5B");
  int r = linha_de_comando(
      "mkdir ns && export CP && unshare -m sh -c 'mount -t tmpfs tmpfs ns && printf antigo >ns/f && : "
      ">alvo.bin && "
      "mount --bind ns/f alvo.bin && { $CP a.hex alvo.bin 2>.erros; echo $? >.codigo; cat alvo.bin >.alvo; "
      "ls -A ns >.conteudo; }' 2>.motivo");
  std::string codigo, alvo, conteudo, motivo;
  if (!le(".codigo", &codigo)) {
    le(".motivo", &motivo);
    GTEST_SKIP() << "sem namespace de montagem em que um arquivo se monte (" << r << ": " << motivo << ")";
  }
  le(".erros", &erros);
  EXPECT_EQ(codigo, "1\n");
  EXPECT_EQ(erros, preenche(CP_NAO_SUBSTITUI, "\"alvo.bin\"", "é um ponto de montagem") + "\n");
  ASSERT_TRUE(le(".alvo", &alvo) && le(".conteudo", &conteudo));
  EXPECT_EQ(alvo, "antigo");
  EXPECT_EQ(conteudo, "f\n");
}

// A temporary file reaches the disk before its name stands for the output, and its folder
// once the rename is in it (recorded by troca_ligacao.cpp); an output written in place is
// left to the system.
TEST_F(ConverteProm, DuravelAntesDaTroca) {
  char real[PATH_MAX];
  ASSERT_TRUE(realpath(pasta.c_str(), real));
  const std::string registro = caminho(".saida.registro");
  struct caso {
    const char *saida;
    bool existia, temporario;
  };
  const caso casos[] = {{"o.bin", true, true}, {"o.bin", false, true}, {"/dev/null", false, false}};
  escreve("a.hex", "3A5B");
  for (const caso &c : casos) {
    const std::string contexto = std::string(c.saida) + (c.existia ? " existia" : "");
    unlink(caminho("o.bin").c_str());
    unlink(registro.c_str());
    if (c.existia) escreve("o.bin", "antigo");
    como jeito;
    jeito.ambiente = {"LD_PRELOAD=" TROCA_LIGACAO, "REGISTRA_CHAMADAS=" + registro,
                      "ASAN_OPTIONS=verify_asan_link_order=0"};
    EXPECT_EQ(roda({"a.hex", c.saida}, jeito), 0) << contexto << ": " << erros;
    std::string chamadas;
    le(".saida.registro", &chamadas);
    unlink(registro.c_str());
    if (!c.temporario) {
      EXPECT_EQ(chamadas, "") << contexto;
      continue;
    }
    // fsync of the temporary file, its rename (or link) onto o.bin, fsync of the folder.
    std::vector<std::string> linhas;
    for (size_t i = 0, j; i < chamadas.size(); i = j + 1) {
      j = chamadas.find('\n', i);
      if (j == std::string::npos) j = chamadas.size();
      linhas.push_back(chamadas.substr(i, j - i));
    }
    ASSERT_GE(linhas.size(), 3u) << contexto << ":\n" << chamadas;
    const std::string temporario = std::string(real) + "/.converte_prom-";
    EXPECT_EQ(linhas[0].substr(0, 6 + temporario.size()), "fsync " + temporario) << chamadas;
    const std::string nome = linhas[0].substr(6 + strlen(real) + 1);
    EXPECT_TRUE(linhas[1] == "rename " + nome + " o.bin" || linhas[1] == "link " + nome + " o.bin")
        << chamadas;
    EXPECT_EQ(linhas.back(), std::string("fsync ") + real) << chamadas;
    std::string bytes;
    ASSERT_TRUE(le("o.bin", &bytes));
    EXPECT_EQ(bytes, "\x3A\x5B") << contexto;
  }
}

// --- ACLs ----------------------------------------------------------------------------------

// A POSIX ACL as the kernel keeps it in system.posix_acl_access or _default, set with
// setxattr alone (no acl package, no root): a version, then for each entry its tag, its
// permissions and its id, little-endian. Entries: "u::rw-", "u:65534:rw-", "g::r--",
// "m::rw-", "o::r--", in the kernel's order.
static std::string acl_de(const std::vector<std::string> &entradas) {
  std::string r;
  auto poe = [&r](uint32_t v, int bytes) {
    for (int k = 0; k < bytes; k++) r += (char)((v >> (8 * k)) & 0xFF);
  };
  poe(2, 4);
  for (const std::string &e : entradas) {
    size_t a = e.find(':'), b = e.rfind(':');
    const std::string tipo = e.substr(0, a), quem = e.substr(a + 1, b - a - 1), perm = e.substr(b + 1);
    uint32_t marca = tipo == "u"   ? (quem.empty() ? 0x01 : 0x02)
                     : tipo == "g" ? (quem.empty() ? 0x04 : 0x08)
                     : tipo == "m" ? 0x10
                                   : 0x20;
    uint32_t bits = (perm[0] == 'r' ? 4 : 0) | (perm[1] == 'w' ? 2 : 0) | (perm[2] == 'x' ? 1 : 0);
    poe(marca, 2);
    poe(bits, 2);
    poe(quem.empty() ? 0xFFFFFFFFu : (uint32_t)std::stoul(quem), 4);
  }
  return r;
}

// The access ACL of a file, "" for none.
static std::string acl_do(const std::string &caminho) {
  char bytes[4096];
  ssize_t n = getxattr(caminho.c_str(), "system.posix_acl_access", bytes, sizeof bytes);
  return n > 0 ? std::string(bytes, (size_t)n) : std::string();
}

static bool poe_acl(const std::string &caminho, const char *qual, const std::string &acl) {
  return setxattr(caminho.c_str(), qual, acl.data(), acl.size(), 0) == 0;
}

class ConvertePromAcl : public ConverteProm {
 protected:
  // Whether the test folder's file system keeps an ACL: the cases skip where it does not.
  bool guarda_acl(std::string *motivo) {
    escreve(".sonda", "");
    bool posta = poe_acl(caminho(".sonda"), "system.posix_acl_access",
                         acl_de({"u::rw-", "u:65534:rw-", "g::r--", "m::rw-", "o::r--"}));
    int erro = errno;
    bool lida = posta && !acl_do(caminho(".sonda")).empty();
    unlink(caminho(".sonda").c_str());
    if (!posta)
      *motivo = std::string("a pasta de teste não guarda ACLs: ") + strerror(erro);
    else if (!lida)
      *motivo = "a pasta de teste aceitou uma ACL, mas não a devolve";
    return lida;
  }
};

// A replaced file keeps its ACL, so that no one gains or loses access: a named user keeps
// writing, and the group does not get the mask's write. A file without an ACL gets none from
// the folder's default ACL; a new output takes that default as any file made by open does.
TEST_F(ConvertePromAcl, SubstituicaoGuardaAAcl) {
  std::string motivo;
  if (!guarda_acl(&motivo)) GTEST_SKIP() << motivo;
  const std::string com = acl_de({"u::rw-", "u:65534:rw-", "g::r--", "m::rw-", "o::r--"});
  const std::string padrao = acl_de({"u::rwx", "u:65534:rw-", "g::r-x", "m::rwx", "o::r-x"});
  ASSERT_EQ(mkdir(caminho("herda").c_str(), 0755), 0);
  ASSERT_TRUE(poe_acl(caminho("herda"), "system.posix_acl_default", padrao));
  escreve("a.hex", "3A5B");
  mode_t anterior = umask(022);
  // What open(O_CREAT, 0666) gives in that folder.
  int r = open(caminho("herda/referencia").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
  umask(anterior);
  ASSERT_GE(r, 0);
  close(r);
  const std::string herdada = acl_do(caminho("herda/referencia"));
  ASSERT_FALSE(herdada.empty());
  struct caso {
    const char *saida;
    std::string antes;  // the old file's ACL; "" none
    mode_t modo;        // the old file's mode, 0: no old file
    std::string depois;
    mode_t novomodo;
  };
  const caso casos[] = {
      {"lista.bin", com, 0664, com, 0664},
      {"herda/lista.bin", com, 0664, com, 0664},
      {"herda/sem.bin", "", 0640, "", 0640},
      {"herda/nova.bin", "", 0, herdada, modo("herda/referencia")},
  };
  for (const char *m : MODOS) {
    for (const caso &c : casos) {
      const std::string contexto = std::string(m) + c.saida;
      unlink(caminho(c.saida).c_str());
      if (c.modo) {
        escreve(c.saida, "antigo");
        ASSERT_EQ(chmod(caminho(c.saida).c_str(), c.modo), 0);
        if (c.antes.empty())
          removexattr(caminho(c.saida).c_str(), "system.posix_acl_access");
        else
          ASSERT_TRUE(poe_acl(caminho(c.saida), "system.posix_acl_access", c.antes));
      }
      umask(022);
      int codigo = executa(std::string(m) + "a.hex " + c.saida);
      umask(anterior);
      EXPECT_EQ(codigo, 0) << contexto << ": " << erros;
      EXPECT_EQ(erros, "") << contexto;
      EXPECT_EQ(em_hexadecimal(acl_do(caminho(c.saida)), PARA_LER), em_hexadecimal(c.depois, PARA_LER))
          << contexto;
      EXPECT_EQ(modo(c.saida), c.novomodo) << contexto;
    }
  }
  EXPECT_EQ(nomes("herda"), (std::vector<std::string>{"lista.bin", "nova.bin", "referencia", "sem.bin"}));
}

// Another user's file that a named-user entry lets this user write, in a group this user is
// not in: the new file keeps the ACL, takes the user's group, and has no permission left for
// the group (the mask, which the group's bits are, is cleared).
TEST_F(ConvertePromAcl, SemOGrupoAAclPerdeAMascara) {
  std::string motivo;
  if (!guarda_acl(&motivo)) GTEST_SKIP() << motivo;
  if (geteuid() != 0) GTEST_SKIP() << "só como root se faz um arquivo de outro dono";
  ASSERT_EQ(chown(pasta.c_str(), OUTRO_USUARIO, OUTRO_USUARIO), 0);
  escreve("a.hex", "0102");
  escreve("lista.bin", "antigo");
  ASSERT_EQ(chown(caminho("lista.bin").c_str(), 0, 100), 0);
  ASSERT_EQ(chmod(caminho("lista.bin").c_str(), 0664), 0);
  ASSERT_TRUE(poe_acl(caminho("lista.bin"), "system.posix_acl_access",
                      acl_de({"u::rw-", "u:65534:rw-", "g::r--", "m::rw-", "o::r--"})));
  como jeito;
  jeito.usuario = OUTRO_USUARIO;
  EXPECT_EQ(roda({"a.hex", "lista.bin"}, jeito), 0) << erros;
  EXPECT_EQ(erros, preenche(CP_SEM_O_GRUPO, "\"lista.bin\"") + "\n");
  struct stat info;
  ASSERT_EQ(stat(caminho("lista.bin").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, OUTRO_USUARIO);
  EXPECT_EQ(info.st_gid, OUTRO_USUARIO);
  EXPECT_EQ(info.st_mode & 07777, 0604u);
  EXPECT_EQ(em_hexadecimal(acl_do(caminho("lista.bin")), PARA_LER),
            em_hexadecimal(acl_de({"u::rw-", "u:65534:rw-", "g::r--", "m::---", "o::r--"}), PARA_LER));
}
