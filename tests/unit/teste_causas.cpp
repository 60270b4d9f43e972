// The causes of failures as the send and converte_prom show them: every Windows code and
// errno value that matters, the folder and read-only cases, and any other code by number.
#include <errno.h>
#include <gtest/gtest.h>
#include <string.h>

#include <string>

#include "download/causas.h"

static const char *const NAO_EXISTE = "o arquivo não existe";
static const char *const NEGADO = "o acesso foi negado";
static const char *const SOMENTE_LEITURA = "o arquivo está protegido contra gravação";
static const char *const DISCO_PROTEGIDO = "o disco está protegido contra gravação";
static const char *const EM_USO = "o arquivo está em uso por outro programa";
static const char *const CHEIO = "o disco está cheio";
static const char *const GRANDE_DEMAIS = "o arquivo passou do tamanho máximo permitido";
static const char *const NAO_PROGRAMA = "não é um programa que este Windows possa executar";
static const char *const ADMINISTRADOR = "o programa exige direitos de administrador";
static const char *const PASTA = "é uma pasta, não um arquivo";
static const char *const SEM_PASTA = "a pasta não existe";
static const char *const SEM_CAUSA = "o sistema não informou a causa";
static const char *const NOME_LONGO = "o nome é longo demais";
static const char *const LINKS = "há links demais no caminho (talvez um link aponte para si mesmo)";
// Native build only.
static const char *const SOCKET_OU_AUSENTE =
    "não é um arquivo: é um socket, ou um dispositivo que não está presente";
static const char *const ABERTOS_DEMAIS = "há arquivos abertos demais";
static const char *const CARACTERE_INVALIDO = "o nome tem um caractere que não vale em nomes de arquivo";
static const char *const DISCO_INTEIRO = "não é um arquivo: é um disco inteiro ou um dispositivo";
// Native build only.
static const char *const PONTO_DE_MONTAGEM = "é um ponto de montagem";

static std::string de_windows(unsigned long codigo, int alvo = ALVO_ARQUIVO) {
  char causa[TAMANHO_CAUSA];
  memset(causa, 'x', sizeof causa);
  causa_windows(codigo, alvo, causa, sizeof causa);
  return std::string(causa, strnlen(causa, sizeof causa));
}

static std::string de_errno(int erro, int alvo = ALVO_ARQUIVO) {
  char causa[TAMANHO_CAUSA];
  memset(causa, 'x', sizeof causa);
  causa_errno(erro, alvo, causa, sizeof causa);
  return std::string(causa, strnlen(causa, sizeof causa));
}

struct caso_windows {
  unsigned long codigo;
  int alvo;
  const char *esperada;
};

TEST(Causas, CodigosDoWindows) {
  const caso_windows casos[] = {
      {2, ALVO_ARQUIVO, NAO_EXISTE},
      {3, ALVO_ARQUIVO, NAO_EXISTE},
      {5, ALVO_ARQUIVO, NEGADO},
      {19, ALVO_ARQUIVO, DISCO_PROTEGIDO},
      {32, ALVO_ARQUIVO, EM_USO},
      {33, ALVO_ARQUIVO, EM_USO},
      {39, ALVO_ARQUIVO, CHEIO},
      {112, ALVO_ARQUIVO, CHEIO},
      {223, ALVO_ARQUIVO, GRANDE_DEMAIS},
      {11, ALVO_ARQUIVO, NAO_PROGRAMA},
      {129, ALVO_ARQUIVO, NAO_PROGRAMA},
      {188, ALVO_ARQUIVO, NAO_PROGRAMA},
      {193, ALVO_ARQUIVO, NAO_PROGRAMA},
      {202, ALVO_ARQUIVO, NAO_PROGRAMA},
      {216, ALVO_ARQUIVO, NAO_PROGRAMA},
      {740, ALVO_ARQUIVO, ADMINISTRADOR},
      {111, ALVO_ARQUIVO, NOME_LONGO},
      {206, ALVO_ARQUIVO, NOME_LONGO},
      {1921, ALVO_ARQUIVO, LINKS},
      {6, ALVO_ARQUIVO, "é um dispositivo, que não está disponível"},
      {66, ALVO_ARQUIVO, "é um dispositivo, que não pode ser usado como arquivo"},
      {4, ALVO_ARQUIVO, ABERTOS_DEMAIS},
      {50, ALVO_ARQUIVO, DISCO_INTEIRO},
      {123, ALVO_ARQUIVO, CARACTERE_INVALIDO},
      {0, ALVO_ARQUIVO, SEM_CAUSA},
      // A folder opens as access denied; a program start on one fails with other codes.
      {5, ALVO_PASTA, PASTA},
      {6, ALVO_PASTA, PASTA},
      // Read-only explains an access denied, and nothing else.
      {5, ALVO_SOMENTE_LEITURA, SOMENTE_LEITURA},
      {32, ALVO_SOMENTE_LEITURA, EM_USO},
      {112, ALVO_SOMENTE_LEITURA, CHEIO},
      // A missing folder explains whatever code the open or the making of a file gave.
      {3, ALVO_SEM_PASTA, SEM_PASTA},
      {2, ALVO_SEM_PASTA, SEM_PASTA},
      {267, ALVO_SEM_PASTA, SEM_PASTA},
      // Codes without a phrase of their own, next to those that have one.
      {1, ALVO_ARQUIVO, "erro 1 do sistema"},
      {187, ALVO_ARQUIVO, "erro 187 do sistema"},
      {203, ALVO_ARQUIVO, "erro 203 do sistema"},
      {998, ALVO_ARQUIVO, "erro 998 do sistema"},
      {4294967295ul, ALVO_ARQUIVO, "erro 4294967295 do sistema"},
  };
  for (const caso_windows &c : casos)
    EXPECT_EQ(de_windows(c.codigo, c.alvo), c.esperada) << "codigo " << c.codigo << ", alvo " << c.alvo;
}

struct caso_errno {
  int erro;
  int alvo;
  const char *esperada;
};

// The same phrases, from the values the C library gives natively and on Windows.
TEST(Causas, ValoresDeErrno) {
  const std::string outro = "erro " + std::to_string(EIO) + " do sistema";
  const caso_errno casos[] = {
      {ENOENT, ALVO_ARQUIVO, NAO_EXISTE},
      {ENOTDIR, ALVO_ARQUIVO, NAO_EXISTE},
      {EACCES, ALVO_ARQUIVO, NEGADO},
      {EPERM, ALVO_ARQUIVO, NEGADO},
      {EROFS, ALVO_ARQUIVO, DISCO_PROTEGIDO},
      {EBUSY, ALVO_ARQUIVO, EM_USO},
      {ETXTBSY, ALVO_ARQUIVO, EM_USO},
      {ENOSPC, ALVO_ARQUIVO, CHEIO},
      {EDQUOT, ALVO_ARQUIVO, CHEIO},
      {EFBIG, ALVO_ARQUIVO, GRANDE_DEMAIS},
      {ENOEXEC, ALVO_ARQUIVO, NAO_PROGRAMA},
      {EISDIR, ALVO_ARQUIVO, PASTA},
      {ENAMETOOLONG, ALVO_ARQUIVO, NOME_LONGO},
      {ELOOP, ALVO_ARQUIVO, LINKS},
      {ENXIO, ALVO_ARQUIVO, SOCKET_OU_AUSENTE},
      {EMFILE, ALVO_ARQUIVO, ABERTOS_DEMAIS},
      {ENFILE, ALVO_ARQUIVO, ABERTOS_DEMAIS},
      {0, ALVO_ARQUIVO, SEM_CAUSA},
      // A mount point explains a busy file, and nothing else.
      {EBUSY, ALVO_PONTO_DE_MONTAGEM, PONTO_DE_MONTAGEM},
      {EACCES, ALVO_PONTO_DE_MONTAGEM, NEGADO},
      {EACCES, ALVO_PASTA, PASTA},
      {EACCES, ALVO_SOMENTE_LEITURA, SOMENTE_LEITURA},
      {EBUSY, ALVO_SOMENTE_LEITURA, EM_USO},
      {ENOENT, ALVO_SEM_PASTA, SEM_PASTA},
      {ENOTDIR, ALVO_SEM_PASTA, SEM_PASTA},
      {EIO, ALVO_ARQUIVO, outro.c_str()},
  };
  for (const caso_errno &c : casos)
    EXPECT_EQ(de_errno(c.erro, c.alvo), c.esperada) << "errno " << c.erro << ", alvo " << c.alvo;
}

// A smaller buffer gets the start of the phrase, NUL-terminated, and nothing past its end.
TEST(Causas, CortadaNoTamanho) {
  char causa[8];
  memset(causa, 'x', sizeof causa);
  causa_windows(112, ALVO_ARQUIVO, causa, 6);
  EXPECT_STREQ(causa, "o dis");
  EXPECT_EQ(causa[6], 'x');
  causa_errno(ENOSPC, ALVO_ARQUIVO, causa, 0);
  EXPECT_EQ(causa[0], 'o');
}

// A name that Windows takes for a device: how to rename the file that exists, or to choose
// another name for an output that does not.
TEST(Causas, NomeDeDispositivo) {
  char causa[TAMANHO_CAUSA + 200];
  causa_nome_de_dispositivo("NUL", "\\\\?\\C:\\pasta\\nul.hex", "nul_.hex", false, causa, sizeof causa);
  EXPECT_STREQ(causa,
               "o Windows toma esse nome pelo dispositivo NUL (para usar o arquivo, renomeie-o: ren "
               "\"\\\\?\\C:\\pasta\\nul.hex\" \"nul_.hex\")");
  causa_nome_de_dispositivo("PRN", NULL, "prn_.txt", true, causa, sizeof causa);
  EXPECT_STREQ(causa, "o Windows toma esse nome pelo dispositivo PRN (escolha outro nome para a SAÍDA)");
  causa_nome_de_dispositivo("COM1", NULL, "com1_.hex", false, causa, sizeof causa);
  EXPECT_STREQ(causa, "o Windows toma esse nome pelo dispositivo COM1");
}

// A folder that takes only appends: named as written (without its last separator), or the
// working folder for a name without one, and what to do about it.
TEST(Causas, PastaSoDeAcrescimos) {
  char causa[TAMANHO_CAUSA + 300];
  const std::string depois =
      " tem o atributo a (só acréscimos), que não deixa apagar nem renomear os arquivos dela: o dono dela "
      "ou o root pode tirá-lo com chattr -a, ou grave a SAÍDA em outra pasta";
  causa_pasta_so_acrescimos("pasta/velho.bin", causa, sizeof causa);
  EXPECT_EQ(causa, "a pasta \"pasta\"" + depois);
  causa_pasta_so_acrescimos("/novo.bin", causa, sizeof causa);
  EXPECT_EQ(causa, "a pasta \"/\"" + depois);
  causa_pasta_so_acrescimos("novo.bin", causa, sizeof causa);
  EXPECT_EQ(causa, "a pasta de trabalho" + depois);
}
