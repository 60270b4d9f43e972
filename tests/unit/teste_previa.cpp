// The description layout against a recording surface and descriptions held in memory:
// this file defines the layout's seam, so every clear, draw, open, read, close and
// invalidation is seen in the order the layout makes it. The folder is the same memory, so
// it may hold case twins (e.txt and E.TXT), as a folder that tells case apart does.
#include <gtest/gtest.h>
#include <dirent.h>
#include <limits.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "preview/plataforma_previa.h"
#include "preview/previa.h"
#include "shell/catalogo.h"
#include "shell/gemeos.h"
#include "tests/unit/apoio_unitario.h"

typedef std::vector<std::pair<int, std::string>> linhas_t;  // row, text drawn in it

// --- the recording surface and the files in memory ---------------------------------------
struct arquivo_memoria {
  std::string bytes;
  size_t posicao;
};

static std::vector<std::string> eventos;  // "limpa 388x231", "abre d.txt", "desenha 0 ...", ...
static linhas_t desenhos;
static std::vector<retangulo> retangulos;
static std::map<std::string, std::string> arquivos;
static size_t erro_em = std::string::npos;  // a read at this position fails
static int leituras;                        // calls of le_byte
static size_t lidos;                        // bytes of the last file read, when it was closed
static void *janela_invalidada;
static bool busca_falha;  // the folder cannot be searched

void limpa_superficie(int largura, int altura) {
  eventos.push_back("limpa " + std::to_string(largura) + "x" + std::to_string(altura));
}

// The row whose top the rectangle has: 14 r at 96 DPI, in proportion at any other; -1 for
// none.
static int linha_do_topo(int topo) {
  for (int r = 0; r <= 20; r++)
    if (escala(14 * r, y2 - y1, 230) == topo) return r;
  return -1;
}

void desenha_texto(const char *texto, const retangulo *rect) {
  eventos.push_back("desenha " + std::to_string(linha_do_topo(rect->top)) + " " + texto);
  desenhos.push_back({linha_do_topo(rect->top), texto});
  retangulos.push_back(*rect);
}

void invalida_dialogo(void *janela_dialogo) {
  eventos.push_back("invalida");
  janela_invalidada = janela_dialogo;
}

void *abre_arquivo(const char *nome) {
  eventos.push_back(std::string("abre ") + nome);
  auto achado = arquivos.find(nome);
  if (achado == arquivos.end()) return nullptr;
  return new arquivo_memoria{achado->second, 0};
}

bool le_byte(void *arq, char *caracter) {
  arquivo_memoria *a = (arquivo_memoria *)arq;
  leituras++;
  if (a->posicao == erro_em || a->posicao >= a->bytes.size()) return false;
  *caracter = a->bytes[a->posicao++];
  return true;
}

void fecha_arquivo(void *arq) {
  eventos.push_back("fecha");
  lidos = ((arquivo_memoria *)arq)->posicao;
  delete (arquivo_memoria *)arq;
}

int conta_gemeos(const char *nome, bool *exato) {
  eventos.push_back(std::string("gemeos ") + nome);
  *exato = false;
  if (busca_falha) return -1;
  int n = 0;
  for (const auto &a : arquivos)
    if (iguais_sem_caso(a.first, nome)) {
      n++;
      if (a.first == nome) *exato = true;
    }
  return n;
}

// --- helpers -------------------------------------------------------------------------------
static void *const JANELA = (void *)0x5a5a;

static std::string letras(size_t n, char c) { return std::string(n, c); }

class Previa : public ::testing::Test {
 protected:
  void SetUp() override {
    eventos.clear();
    desenhos.clear();
    retangulos.clear();
    arquivos.clear();
    erro_em = std::string::npos;
    leituras = 0;
    lidos = 0;
    janela_invalidada = nullptr;
    busca_falha = false;
    fixa_retangulo(UNIDADE_X_96, UNIDADE_Y_96);
  }

  // Lays out a description holding conteudo and gives back the rows drawn.
  static linhas_t layout(const std::string &conteudo) {
    arquivos["d.txt"] = conteudo;
    copia_texto("d.txt", JANELA);
    return desenhos;
  }
};

// Every row is drawn into its row rectangle: left 0, top 14 r, right W = 387, 20 tall.
static void verifica_retangulos() {
  for (size_t k = 0; k < retangulos.size(); k++) {
    const retangulo &r = retangulos[k];
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top % 14, 0);
    EXPECT_EQ(r.right, 387);
    EXPECT_EQ(r.bottom, r.top + 20);
  }
}

// --- the layout ----------------------------------------------------------------------------
struct caso_layout {
  const char *nome;
  std::string conteudo;
  linhas_t esperado;
};

TEST_F(Previa, DispoeCadaCasoNasLinhasEsperadas) {
  const std::string a49 = letras(49, 'a');
  const caso_layout casos[] = {
      {"frase sem fim de linha", "Hello world", {{0, "Hello world"}}},
      {"uma palavra so", "palavra", {{0, "palavra"}}},
      {"linha, CR LF, palavra", "linha um\r\npalavra", {{0, "linha um"}, {1, "palavra"}}},
      {"LF depois da ultima palavra", "fim\n", {{0, "fim"}}},
      {"tab depois da ultima palavra", "fim\t", {{0, "fim"}}},
      {"54 letras e espaco cabem", letras(54, 'a') + " ", {{0, letras(54, 'a') + " "}}},
      {"55 letras e espaco descem", letras(55, 'a') + " ", {{0, ""}, {1, letras(55, 'a') + " "}}},
      {"50 colunas mais 4 letras cabem", a49 + " bbbb ", {{0, a49 + " bbbb "}}},
      {"50 colunas mais 5 letras descem", a49 + " ccccc ", {{0, a49 + " "}, {1, "ccccc "}}},
      {"CR junta a palavra sem teste de largura",
       letras(50, 'a') + " " + letras(20, 'b') + "\r",
       {{0, letras(50, 'a') + " " + letras(20, 'b')}}},
      {"dois espacos ficam", "dois  espacos", {{0, "dois  espacos"}}},
      {"espaco no comeco indenta", " recuo", {{0, " recuo"}}},
      {"LF sozinho junta", "end\nstart here", {{0, "endstart here"}}},
      {"tab junta", "a\tb", {{0, "ab"}}},
      {"CR sozinho", "um\rdois", {{0, "um"}, {1, "dois"}}},
      {"CR LF", "um\r\ndois", {{0, "um"}, {1, "dois"}}},
      {"CR depois de fim de linha", "um\r\n\r\ndois", {{0, "um"}, {1, ""}, {2, "dois"}}},
      {"so um CR", "\r", {{0, ""}}},
      {"e comercial chega intacto", "a&b &&c", {{0, "a&b &&c"}}},
      {"0xE7 fica na palavra", "a\xE7o fim", {{0, "a\xE7o fim"}}},
      {"0x7F some", std::string("a\x7F") + "b", {{0, "ab"}}},
  };
  for (const caso_layout &c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    EXPECT_EQ(layout(c.conteudo), c.esperado);
    verifica_retangulos();
  }
}

TEST_F(Previa, LinhaDe71CaracteresSaiInteira) {
  linhas_t l = layout(letras(50, 'a') + " " + letras(20, 'b') + "\r");
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].second.size(), 71u);
}

// Each byte value in the middle of a word: row end, word end, letter, or no trace.
TEST_F(Previa, ClasseDeCadaByte) {
  for (int b = 0; b < 256; b++) {
    SCOPED_TRACE(b);
    SetUp();
    std::string meio(1, (char)b);
    linhas_t esperado;
    if (b == 0x0D)
      esperado = {{0, "a"}, {1, "b"}};
    else if (b == 0x20)
      esperado = {{0, "a b"}};
    else if ((b > 0x20 && b < 0x7F) || b >= 0x80)
      esperado = {{0, "a" + meio + "b"}};
    else
      esperado = {{0, "ab"}};
    EXPECT_EQ(layout("a" + meio + "b"), esperado);
  }
}

TEST_F(Previa, VinteLinhasOcupamAs16LinhasESoSaoLidasAteO16oFim) {
  std::string texto;
  linhas_t esperado;
  for (int k = 0; k < 20; k++) {
    std::string l = "linha " + std::string(k < 10 ? "0" : "") + std::to_string(k);
    texto += l + "\r\n";
    if (k < 16) esperado.push_back({k, l});
  }
  EXPECT_EQ(layout(texto), esperado);
  // "linha NN\r\n" is 10 bytes: the 16th carriage return is byte 158 and the last one read.
  EXPECT_EQ(leituras, 159);
  verifica_retangulos();
}

// Nine-letter words and their spaces: five to a row. The space after word 80 moves it
// down past row 15, which ends the reading; that word is drawn in row 16.
TEST_F(Previa, TextoSemFimDeLinhaDesenhaAPalavraQueDesceuNaLinha16) {
  std::string texto;
  for (int k = 0; k < 100; k++) texto += "palavra" + std::string(k < 10 ? "0" : "") + std::to_string(k) + " ";
  linhas_t esperado;
  for (int r = 0; r < 16; r++) {
    std::string l;
    for (int k = 5 * r; k < 5 * r + 5; k++) l += texto.substr(10 * k, 10);
    esperado.push_back({r, l});
  }
  esperado.push_back({16, "palavra80 "});
  EXPECT_EQ(layout(texto), esperado);
  EXPECT_EQ(leituras, 810);
  EXPECT_EQ(retangulos.back().top, 224);
  verifica_retangulos();
}

// A word longer than palavra holds keeps its first 99 letters; the rest of it is dropped
// and every byte is read once.
TEST_F(Previa, PalavraLongaDemaisEhCortadaEm99Letras) {
  const std::string p150 = letras(150, 'p'), p99 = letras(99, 'p');
  const caso_layout casos[] = {
      {"fim por espaco", p150 + " fim", {{0, ""}, {1, p99 + " fim"}}},
      {"fim por CR", p150 + "\rfim", {{0, p99}, {1, "fim"}}},
      {"fim do arquivo", p150, {{0, p99}}},
      {"99 letras exatas e espaco", p99 + " x", {{0, ""}, {1, p99 + " x"}}},
      {"100 letras", letras(100, 'p') + "\r", {{0, p99}}},
  };
  for (const caso_layout &c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    EXPECT_EQ(layout(c.conteudo), c.esperado);
    EXPECT_EQ(leituras, (int)c.conteudo.size() + 1);
  }
}

TEST_F(Previa, ErroDeLeituraTerminaComoFimDoArquivo) {
  erro_em = 7;  // "um dois" read, then the read fails
  EXPECT_EQ(layout("um dois tres\rquatro"), (linhas_t{{0, "um dois"}}));
  EXPECT_EQ(leituras, 8);
  EXPECT_EQ(eventos.back(), "invalida");
  EXPECT_EQ(eventos[eventos.size() - 2], "fecha");
}

TEST_F(Previa, LimpaLeDesenhaFechaEInvalidaNessaOrdem) {
  layout("um\r\ndois");
  const std::vector<std::string> esperado = {"limpa 388x231",  "abre d.txt", "desenha 0 um",
                                             "desenha 1 dois", "fecha",      "invalida"};
  EXPECT_EQ(eventos, esperado);
  EXPECT_EQ(janela_invalidada, JANELA);
}

TEST_F(Previa, ArquivoVazioOuQueNaoAbreDeixaASuperficieBranca) {
  layout("");
  EXPECT_EQ(eventos, (std::vector<std::string>{"limpa 388x231", "abre d.txt", "fecha", "invalida"}));
  EXPECT_EQ(leituras, 1);

  SetUp();
  copia_texto("falta.txt", JANELA);
  EXPECT_EQ(eventos, (std::vector<std::string>{"limpa 388x231", "abre falta.txt", "invalida"}));
  EXPECT_EQ(janela_invalidada, JANELA);
  EXPECT_EQ(leituras, 0);

  SetUp();
  copia_texto(nullptr, JANELA);
  EXPECT_EQ(eventos, (std::vector<std::string>{"limpa 388x231", "invalida"}));
}

// Only control bytes: nothing to draw, and not even a blank row is used.
TEST_F(Previa, SoBytesIgnoradosNaoDesenhaNada) { EXPECT_TRUE(layout("\n\t\n\x01").empty()); }

// --- the description's name and the selected entry ---------------------------------------
TEST(NomeDescricao, TrocaOsTresUltimosCaracteres) {
  const struct {
    const char *antes, *depois;
  } casos[] = {
      {"CONTADOR.HEX", "CONTADOR.txt"},
      {"a.hex", "a.txt"},
      {"prog.hexa", "prog.htxt"},
      {"abc", "txt"},
      {"x.HeX", "x.txt"},
  };
  for (const auto &c : casos) {
    char nome[TAMANHO_NOME];
    strcpy(nome, c.antes);
    EXPECT_TRUE(nome_descricao(nome)) << c.antes;
    EXPECT_STREQ(nome, c.depois);
  }
}

TEST(NomeDescricao, NomeCurtoFicaComoEstaENadaAntesDeleMuda) {
  for (const char *curto : {"", "a", "ab"}) {
    char area[16];
    memset(area, '#', sizeof area);
    strcpy(area + 4, curto);
    EXPECT_FALSE(nome_descricao(area + 4)) << curto;
    EXPECT_STREQ(area + 4, curto);
    EXPECT_EQ(std::string(area, 4), "####");
    EXPECT_EQ(area[4 + strlen(curto) + 1], '#');
  }
}

class Entrada : public Previa {
 protected:
  char bloco[TAMANHO_NOME * 4];
  void SetUp() override {
    Previa::SetUp();
    superponteiro = bloco;
    for (int i = 0; i < 4; i++) promarquivo[i] = bloco + TAMANHO_NOME * i;
    strcpy(promarquivo[0], "CONTADOR.HEX");
    strcpy(promarquivo[1], "prog.hexa");
    strcpy(promarquivo[2], "ab");
    numarquivos = 3;
    strcpy(pathcompleto, "*.hex");
  }
};

TEST_F(Entrada, SemSelecaoNadaAcontece) {
  descreve_entrada(-1, JANELA);
  descreve_entrada(3, JANELA);  // no such row
  EXPECT_TRUE(eventos.empty());
  EXPECT_STREQ(pathcompleto, "*.hex");
}

TEST_F(Entrada, AbreADescricaoDaEntradaSelecionada) {
  arquivos["CONTADOR.txt"] = "Contador de 8 bits";
  descreve_entrada(0, JANELA);
  EXPECT_STREQ(pathcompleto, "CONTADOR.txt");
  EXPECT_EQ(desenhos, (linhas_t{{0, "Contador de 8 bits"}}));
  EXPECT_EQ(janela_invalidada, JANELA);

  SetUp();
  descreve_entrada(1, JANELA);
  EXPECT_STREQ(pathcompleto, "prog.htxt");
  EXPECT_EQ(eventos,
            (std::vector<std::string>{"gemeos prog.htxt", "limpa 388x231", "abre prog.htxt", "invalida"}));
}

// "ab" has no three characters to replace: taken as a missing description, so nothing is
// opened (not even "ab" itself) and the pane goes white.
TEST_F(Entrada, NomeCurtoDeixaAPreviaBranca) {
  arquivos["ab"] = "nao deve aparecer";
  descreve_entrada(2, JANELA);
  EXPECT_EQ(eventos, (std::vector<std::string>{"limpa 388x231", "invalida"}));
  EXPECT_STREQ(pathcompleto, "ab");
}

// The longest name a slot holds still fits pathcompleto.
TEST_F(Entrada, NomeDe199Caracteres) {
  std::string longo = letras(195, 'n') + ".hex";
  strcpy(promarquivo[0], longo.c_str());
  descreve_entrada(0, JANELA);
  EXPECT_EQ(std::string(pathcompleto), letras(195, 'n') + ".txt");
}

// --- case twins ------------------------------------------------------------------------------
// Which description a row opens when the folder holds several entries that share its name but
// for case: the name built first, then the one whose last three characters take the case of
// those of the PROM file's name, else none. One entry of any case, or none, opens the built
// name as before, on which a disk that ignores case finds it.
struct caso_gemeos {
  const char *nome;
  const char *prom;
  std::vector<std::string> pasta;
  const char *aberto;  // nullptr: nothing is opened, the pane goes white
};

TEST_F(Entrada, CadaLinhaAbreOSeuGemeo) {
  const caso_gemeos casos[] = {
      {"a linha maiuscula", "E.HEX", {"e.txt", "E.TXT"}, "E.TXT"},
      {"a linha minuscula", "e.hex", {"e.txt", "E.TXT"}, "e.txt"},
      {"o nome construido primeiro", "E.HEX", {"e.txt", "E.txt", "E.TXT"}, "E.txt"},
      {"caixa mista", "Placa.Hex", {"placa.txt", "Placa.Txt", "PLACA.TXT"}, "Placa.Txt"},
      {"um caractere sem caixa conta como minusculo", "D.H3X", {"d.txt", "D.TxT", "D.TXT"}, "D.TxT"},
      {"nem o construido nem o da caixa", "Q.hex", {"Q.TXT", "q.TXT"}, nullptr},
      {"minusculas sem o construido", "f.hex", {"F.txt", "f.TXT"}, nullptr},
      {"maiusculas sem o da caixa", "G.HEX", {"g.txt", "G.txt.", "g.TXT"}, nullptr},
      {"um so de outra caixa", "R.HEX", {"r.txt"}, "R.txt"},
      {"nenhum", "S.HEX", {"s.hex"}, "S.txt"},
      {"so o construido", "T.HEX", {"T.txt"}, "T.txt"},
  };
  for (const caso_gemeos &c : casos) {
    SCOPED_TRACE(c.nome);
    SetUp();
    strcpy(promarquivo[0], c.prom);
    for (const std::string &n : c.pasta) arquivos[n] = n;
    descreve_entrada(0, JANELA);
    bool abriu = false;
    for (const std::string &e : eventos)
      if (e.compare(0, 5, "abre ") == 0) {
        EXPECT_FALSE(abriu) << "duas aberturas";
        abriu = true;
        EXPECT_EQ(e, std::string("abre ") + (c.aberto ? c.aberto : "(nada)"));
      }
    EXPECT_EQ(abriu, c.aberto != nullptr);
    if (c.aberto) {
      EXPECT_STREQ(pathcompleto, c.aberto);
      if (arquivos.count(c.aberto)) {
        EXPECT_EQ(desenhos, (linhas_t{{0, c.aberto}}));
      }
    } else {
      EXPECT_TRUE(desenhos.empty());
    }
    EXPECT_EQ(eventos.back(), "invalida");
  }
}

// A folder that cannot be searched cannot tell twins apart: the description is taken as
// missing rather than perhaps another row's.
TEST_F(Entrada, PastaQueNaoSeLeDeixaAPreviaBranca) {
  arquivos["CONTADOR.txt"] = "Contador de 8 bits";
  busca_falha = true;
  descreve_entrada(0, JANELA);
  EXPECT_EQ(eventos, (std::vector<std::string>{"gemeos CONTADOR.txt", "limpa 388x231", "invalida"}));
}

// --- the pane at other DPIs ----------------------------------------------------------------
// The rectangle follows the dialog's base units, each edge rounded as MulDiv rounds: 243 x
// 10 / 8 = 303.75 gives 304, 30 x 20 / 16 = 37.5 gives 38.
TEST(Escala, ArredondaComoMulDiv) {
  EXPECT_EQ(escala(243, 8, 8), 243);
  EXPECT_EQ(escala(243, 10, 8), 304);
  EXPECT_EQ(escala(30, 20, 16), 38);
  EXPECT_EQ(escala(630, 10, 8), 788);
  EXPECT_EQ(escala(243, 9, 8), 273);  // 273.375
  EXPECT_EQ(escala(-30, 20, 16), -38);
  EXPECT_EQ(escala(0, 20, 16), 0);
  EXPECT_EQ(escala(630, 2000000000, 8), INT_MAX);
}

TEST(Retangulo, SegueAsUnidadesDeBase) {
  const struct {
    int bx, by;
    int x1, y1, x2, y2;
  } casos[] = {
      {8, 16, 243, 30, 630, 260},   // 96 DPI, the System font of Windows
      {10, 20, 304, 38, 788, 325},  // 120 DPI
      {12, 24, 365, 45, 945, 390},  // 144 DPI
      {9, 16, 273, 30, 709, 260},   // Wine's stand-in for the System font
      {0, 16, 243, 30, 630, 260},   // no base units: 96 DPI
      {10, -1, 243, 30, 630, 260},
  };
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.bx) + " x " + std::to_string(c.by));
    fixa_retangulo(c.bx, c.by);
    EXPECT_EQ(x1, c.x1);
    EXPECT_EQ(y1, c.y1);
    EXPECT_EQ(x2, c.x2);
    EXPECT_EQ(y2, c.y2);
  }
}

// At 120 and 144 DPI the layout keeps its 55 columns and 16 rows; the rows keep their
// places in proportion to the pane's height, row 15 ending on its last pixel row, and each
// row is as wide as the pane.
TEST_F(Previa, NoutrosDPIAs55ColunasEAs16LinhasFicam) {
  const struct { int bx, by; } casos[] = {{10, 20}, {12, 24}, {9, 16}};
  for (const auto &c : casos) {
    SCOPED_TRACE(std::to_string(c.bx) + " x " + std::to_string(c.by));
    SetUp();
    fixa_retangulo(c.bx, c.by);
    const int largura = x2 - x1, altura = y2 - y1;
    std::string texto = letras(54, 'a') + " " + letras(55, 'b') + " fim\r\n";
    for (int k = 0; k < 20; k++) texto += "linha\r\n";
    linhas_t l = layout(texto);
    ASSERT_EQ(l.size(), 16u);
    EXPECT_EQ(l[0].second, letras(54, 'a') + " ");
    EXPECT_EQ(l[1].second, letras(55, 'b') + " fim");
    EXPECT_EQ(l[15], (std::pair<int, std::string>{15, "linha"}));
    EXPECT_EQ(eventos[0], "limpa " + std::to_string(largura + 1) + "x" + std::to_string(altura + 1));
    ASSERT_EQ(retangulos.size(), 16u);
    for (int r = 0; r < 16; r++) {
      EXPECT_EQ(retangulos[r].left, 0);
      EXPECT_EQ(retangulos[r].right, largura);
      EXPECT_EQ(retangulos[r].top, escala(14 * r, altura, 230)) << r;
      EXPECT_EQ(retangulos[r].bottom, escala(14 * r + 20, altura, 230)) << r;
    }
    EXPECT_EQ(retangulos[15].bottom, altura);
  }
}

// --- the demo's descriptions -----------------------------------------------------------------
// The demo's descriptions show whole. Rows past the sixteenth are dropped without a sign, so
// each description is laid out here and must leave nothing unread that would show: no letter
// after the byte that filled row 15, and no word moved down into row 16.
TEST_F(Previa, DescricoesDaDemonstracaoCabemNasDezesseisLinhas) {
  DIR *d = opendir(PASTA_DEMO);
  ASSERT_NE(d, nullptr) << PASTA_DEMO;
  std::vector<std::string> nomes;
  while (struct dirent *e = readdir(d)) {
    std::string nome = e->d_name;
    if (nome.size() > 4 && nome.compare(nome.size() - 4, 4, ".txt") == 0) nomes.push_back(nome);
  }
  closedir(d);
  ASSERT_FALSE(nomes.empty());
  for (const std::string &nome : nomes) {
    SetUp();
    std::ifstream arquivo(std::string(PASTA_DEMO) + "/" + nome, std::ios::binary);
    std::stringstream bytes;
    bytes << arquivo.rdbuf();
    const std::string texto = bytes.str();
    linhas_t l = layout(texto);
    std::string quadro;
    bool na_linha_16 = false;
    for (const auto &linha : l) {
      if (linha.first >= 16 && !linha.second.empty()) na_linha_16 = true;
      quadro += std::to_string(linha.first) + ": " + linha.second + "\n";
    }
    std::string resto = texto.substr(lidos);
    bool letra_no_resto = false;
    for (unsigned char c : resto)
      if (c > 0x20 && c != 0x7F) letra_no_resto = true;
    EXPECT_FALSE(na_linha_16 || letra_no_resto) << nome << " passa das 16 linhas:\n"
                                                << quadro << "e fica sem mostrar:\n"
                                                << resto;
  }
}
