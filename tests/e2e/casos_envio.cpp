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
#include "tests/e2e/mensagens.h"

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
  std::string prom = em_hexadecimal(todos, ALTERNADAS) + "3A\r\n5B" + "G00G" + "\n7" + "F";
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
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), em_hexadecimal(esperado, PARA_LER));
  VERIFICA(!aparece_caixa(p, 300));
  verifica_inicios(p, 1);
  VERIFICA_IGUAL(conteudo("a.hex"), prom);
  encerra(p);
}

// The second send rewrites lista.bin from empty: nothing of the longer one remains.
CASO(envio_mais_curto_depois) {
  std::string longo;
  for (int i = 0; i < 150000; i++) longo += (char)((i * 13 + 5) & 0xFF);
  escreve_arquivo("longo.hex", em_hexadecimal(longo, ALTERNADAS));
  escreve_arquivo("curto.hex", "C0FFEE");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "longo.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, longo);
  seleciona(p, "curto.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xC0\xFF\xEE");
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "C0 FF EE");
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
// The catalogue is made at start: a PROM hex file gone afterwards is still listed, and its
// send says it cannot be opened, leaves lista.bin as it was and starts no loader. Another
// file still sends.
struct prom_que_some {
  const char *nome;
  void (*some)(const char *nome);
  const char *causa;  // what the box says of it
};

static void apaga(const char *nome) { VERIFICA(DeleteFileA(nome)); }
static void troca_por_pasta(const char *nome) {
  VERIFICA(DeleteFileA(nome));
  VERIFICA(CreateDirectoryA(nome, NULL));
}

CASO(envio_prom_sumiu) {
  const prom_que_some maneiras[] = {{"apagado.hex", apaga, CAUSA_NAO_EXISTE},
                                    {"virou_pasta.hex", troca_por_pasta, CAUSA_PASTA}};
  for (const prom_que_some &m : maneiras) escreve_arquivo(m.nome, "3A");
  escreve_arquivo("fica.hex", "5B");
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  for (const prom_que_some &m : maneiras) {
    anota("%s", m.nome);
    m.some(m.nome);
    seleciona(p, m.nome);
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, preenche(NAO_ABRE, m.nome, m.causa));
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
    verifica_inicios(p, 0);
  }
  seleciona(p, "fica.hex");
  envia_e_confere(p, 1, "\x5B");
  encerra(p);
}

// The ways lista.bin cannot be made: a folder of that name, empty or holding a file; a file
// that another process (here the driver) holds open, for reading or writing and whatever it
// shares, as a loader reading it does; a hidden or a system file, which Windows' own "wb"
// refuses. Each time the send says so, what stands at lista.bin is untouched and no loader
// starts; with the fault gone the same selection sends. (As root, Wine writes a read-only
// file anyway: no fault there.)
static HANDLE aberto;  // lista.bin as the driver holds it open

static void pasta_vazia(void) { VERIFICA(CreateDirectoryA("lista.bin", NULL)); }
static void pasta_com_arquivo(void) {
  VERIFICA(CreateDirectoryA("lista.bin", NULL));
  escreve_arquivo("lista.bin\\guardado.txt", "intacto");
}
static void abre_com(DWORD acesso, DWORD partilha) {
  escreve_arquivo("lista.bin", "antigo");
  aberto = CreateFileA("lista.bin", acesso, partilha, NULL, OPEN_EXISTING, 0, NULL);
  VERIFICA(aberto != INVALID_HANDLE_VALUE);
}
static void aberto_sem_partilha(void) { abre_com(GENERIC_READ | GENERIC_WRITE, 0); }
static void lido_sem_partilha(void) { abre_com(GENERIC_READ, 0); }
static void lido_so_com_leitores(void) { abre_com(GENERIC_READ, FILE_SHARE_READ); }
// The sharing of the runtime's fopen "rb", which lets readers and writers in.
static void lido_como_fopen(void) { abre_com(GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE); }
static void com_atributo(DWORD atributo) {
  escreve_arquivo("lista.bin", "antigo");
  VERIFICA(SetFileAttributesA("lista.bin", atributo));
  VERIFICA(GetFileAttributesA("lista.bin") & atributo);
}
static void oculto(void) { com_atributo(FILE_ATTRIBUTE_HIDDEN); }
static void de_sistema(void) { com_atributo(FILE_ATTRIBUTE_SYSTEM); }

static void desfaz_pasta(void) {
  VERIFICA(GetFileAttributesA("lista.bin") & FILE_ATTRIBUTE_DIRECTORY);
  VERIFICA(RemoveDirectoryA("lista.bin"));
}
static void desfaz_pasta_com_arquivo(void) {
  VERIFICA_IGUAL(conteudo("lista.bin\\guardado.txt"), "intacto");
  VERIFICA(DeleteFileA("lista.bin\\guardado.txt"));
  desfaz_pasta();
}
static void desfaz_aberto(void) {
  CloseHandle(aberto);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  VERIFICA(DeleteFileA("lista.bin"));
}
static void desfaz_atributo(void) {
  VERIFICA(GetFileAttributesA("lista.bin") & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  VERIFICA(SetFileAttributesA("lista.bin", FILE_ATTRIBUTE_NORMAL));
  VERIFICA(DeleteFileA("lista.bin"));
}

struct lista_que_nao_abre {
  const char *nome;
  void (*prepara)(void);
  void (*confere_e_desfaz)(void);
  std::string texto;  // the box
};

CASO(envio_lista_nao_cria) {
  const lista_que_nao_abre maneiras[] = {
      {"pasta vazia", pasta_vazia, desfaz_pasta, preenche(NAO_CRIA, CAUSA_PASTA)},
      {"pasta com um arquivo", pasta_com_arquivo, desfaz_pasta_com_arquivo, preenche(NAO_CRIA, CAUSA_PASTA)},
      {"aberto para leitura e escrita, sem partilha", aberto_sem_partilha, desfaz_aberto, LISTA_EM_USO},
      {"aberto para leitura, sem partilha", lido_sem_partilha, desfaz_aberto, LISTA_EM_USO},
      {"aberto para leitura, partilhado só com leitores", lido_so_com_leitores, desfaz_aberto, LISTA_EM_USO},
      {"aberto para leitura, partilhado como o do fopen \"rb\"", lido_como_fopen, desfaz_aberto,
       LISTA_EM_USO},
      {"oculto", oculto, desfaz_atributo, preenche(NAO_CRIA, CAUSA_ACESSO_NEGADO)},
      {"de sistema", de_sistema, desfaz_atributo, preenche(NAO_CRIA, CAUSA_ACESSO_NEGADO)},
  };
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  for (const lista_que_nao_abre &m : maneiras) {
    anota("lista.bin: %s", m.nome);
    m.prepara();
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, m.texto);
    m.confere_e_desfaz();
    verifica_inicios(p, 0);
  }
  envia_e_confere(p, 1, "\x0A\xFF");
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
  confere_erro(p, preenche(ERRO_DE_LEITURA, "a.hex", CAUSA_ERRO_21));
  VERIFICA(!existe_unix("lista.bin"));
  verifica_inicios(p, 0);
  encerra(p);
}

// A send that cannot remove the incomplete lista.bin (carrega_fpga_sem_apagar.exe, a disk
// where DeleteFileW fails) after a read that fails: the box says so and asks for it to be
// deleted before the loader is used, and the loader is not started.
CASO(envio_sem_apagar) {
  escreve_arquivo("a.hex", "3A");
  instala_carregador();
  programa p = inicia("carrega_fpga_sem_apagar.exe");
  executa_unix("ln -sf /proc/self/mem '" + pasta_unix() + "/a.hex'");
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, preenche(ERRO_DE_LEITURA_SEM_APAGAR, "a.hex", CAUSA_ERRO_21));
  VERIFICA_IGUAL(conteudo("lista.bin"), "");
  verifica_inicios(p, 0);
  verifica_inicios(p, 0);
  encerra(p);
}

// --- the loader's lookup ------------------------------------------------------------------
// lanvero.exe is taken from the working directory alone, never found by a search. With none
// there, or one that is no program, the send writes lista.bin whole, says the loader could
// not be started and leaves the dialog usable; a lanvero.exe beside the program (a copy of
// it run from another folder) or in a folder on PATH is never run. Once a real one is in the
// working directory, the next send starts it, and it alone.
struct carregador_que_nao_inicia {
  const char *nome;
  void (*prepara)(void);  // before the program starts
  void (*desfaz)(void);   // before the real loader is installed
  bool ao_lado;           // the program runs from the folder "programa", a test loader beside it
  bool no_path;           // a test loader in the folder "caminho", first on the program's PATH
  const char *causa;      // what the box says; NULL: none in the working directory, named
};

static void lanvero_pasta(void) { VERIFICA(CreateDirectoryA("lanvero.exe", NULL)); }
static void lanvero_texto(void) { escreve_arquivo("lanvero.exe", "isto não é um programa"); }
static void tira_pasta(void) { VERIFICA(RemoveDirectoryA("lanvero.exe")); }
static void tira_texto(void) { VERIFICA(DeleteFileA("lanvero.exe")); }

// The driver's environment block with pasta first on PATH.
static std::vector<char> ambiente_com_path(const std::string &pasta) {
  std::vector<char> bloco;
  bool achou = false;
  char *ambiente = GetEnvironmentStringsA();
  for (const char *v = ambiente; *v; v += strlen(v) + 1) {
    std::string variavel = v;
    if (_strnicmp(v, "PATH=", 5) == 0) {
      variavel = "PATH=" + pasta + ";" + variavel.substr(5);
      achou = true;
    }
    bloco.insert(bloco.end(), variavel.begin(), variavel.end());
    bloco.push_back(0);
  }
  FreeEnvironmentStringsA(ambiente);
  if (!achou) {
    std::string variavel = "PATH=" + pasta;
    bloco.insert(bloco.end(), variavel.begin(), variavel.end());
    bloco.push_back(0);
  }
  bloco.push_back(0);
  return bloco;
}

CASO(envio_carregador_nao_inicia) {
  const carregador_que_nao_inicia maneiras[] = {
      {"nenhum lanvero.exe", NULL, NULL, false, false, NULL},
      {"uma pasta lanvero.exe", lanvero_pasta, tira_pasta, false, false, CAUSA_PASTA},
      {"um texto lanvero.exe", lanvero_texto, tira_texto, false, false, CAUSA_NAO_PROGRAMA},
      {"um lanvero.exe ao lado do programa", NULL, NULL, true, false, NULL},
      {"um lanvero.exe no PATH", NULL, NULL, false, true, NULL},
  };
  int k = 0;
  for (const carregador_que_nao_inicia &m : maneiras) {
    // Each in a working directory of its own.
    anota("%s", m.nome);
    std::string trabalho = "maneira" + std::to_string(k++);
    VERIFICA(CreateDirectoryA(trabalho.c_str(), NULL));
    VERIFICA(SetCurrentDirectoryA(trabalho.c_str()));
    escreve_arquivo("a.hex", "0aFf");
    if (m.prepara) m.prepara();
    std::string exe = pasta_programas() + "\\carrega_fpga.exe";
    if (m.ao_lado) {
      VERIFICA(CreateDirectoryA("programa", NULL));
      VERIFICA(CopyFileA(exe.c_str(), "programa\\carrega_fpga.exe", FALSE));
      instala_programa("carregador_teste.exe", "programa\\lanvero.exe");
      exe = pasta_atual() + "\\programa\\carrega_fpga.exe";
    }
    std::vector<char> ambiente;
    if (m.no_path) {
      VERIFICA(CreateDirectoryA("caminho", NULL));
      instala_programa("carregador_teste.exe", "caminho\\lanvero.exe");
      ambiente = ambiente_com_path(pasta_atual() + "\\caminho");
    }
    programa p = inicia_de(exe, m.no_path ? ambiente.data() : NULL);
    seleciona(p, "a.hex");
    pressiona(p.dialogo, ID_ENVIAR);
    // A loader that is missing is told with the folder where it was looked for.
    confere_erro(p,
                 m.causa ? preenche(NAO_INICIA, m.causa) : preenche(NAO_INICIA_FALTA, pasta_atual().c_str()));
    VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "0A FF");
    VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);

    if (m.desfaz) m.desfaz();
    instala_carregador();
    envia_e_confere(p, 1, "\x0A\xFF");
    encerra(p);
    VERIFICA(!existe("programa\\carregador_vezes.txt"));
    VERIFICA(!existe("caminho\\carregador_vezes.txt"));
    VERIFICA(SetCurrentDirectoryA(".."));
  }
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
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "01 02");

  seleciona(p, "b.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, OCUPADO);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "01 02");
  VERIFICA_IGUAL((long long)inicios(), 1LL);
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 1LL);
  VERIFICA(WaitForSingleObject(carregador, 0) == WAIT_TIMEOUT);

  VERIFICA(DeleteFileA("segura"));
  espera_fim(carregador);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xAA\xBB");
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "AA BB");
  verifica_inicios(p, 2);
  encerra(p);
}

// --- the folder of a missing loader --------------------------------------------------------
// The box names the working directory exactly, whatever letters its name holds: "Łódź" is
// not "Lódz", the look-alike of the ANSI code page, which is another folder. The box is read
// in UTF-16.
CASO(envio_carregador_falta_em_pasta_de_outro_alfabeto) {
  const wchar_t *pasta = L"\u0141\u00F3d\u017A";
  VERIFICA(CreateDirectoryW(pasta, NULL));
  VERIFICA(SetCurrentDirectoryW(pasta));
  escreve_arquivo("a.hex", "0aFf");
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  wchar_t atual[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, atual);
  VERIFICA(n > 0 && n < MAX_PATH);
  VERIFICA(std::wstring(atual).find(pasta) != std::wstring::npos);
  confere_erro_largo(p, NAO_INICIA_FALTA, atual);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "0A FF");
  encerra(p);
}

// --- a lista.bin still being read ---------------------------------------------------------
// A loader that reads lista.bin as one that programs the board (carregador_teste.cpp,
// "devagar": 4 bytes, a wait, the rest, one stream open all along) still holds it when the
// next send comes, in three ways the loader this run started cannot tell: a second run of
// the program in the same folder after "Encerrar", a second window of it, and a lanvero.exe
// that only launches the real loader and ends at once. In the first two the folder's
// lanvero.exe still runs, and the next send says so; in the third the launcher has ended,
// and the next send says that another program has lista.bin open. Each time lista.bin keeps
// every byte of the first file, and the loader gets that file whole; once it has ended, the
// next send goes through.
enum { SEGUNDA_EXECUCAO, SEGUNDA_JANELA, LANCADOR };

static void le_devagar_e_envia_de_novo(int maneira) {
  const std::string a = "\xA1\xA2\xA3\xA4\xA5\xA6\xA7\xA8", b = "\xB1\xB2\xB3\xB4\xB5\xB6\xB7\xB8\xB9";
  escreve_arquivo("a.hex", em_hexadecimal(a, ALTERNADAS));
  escreve_arquivo("b.hex", em_hexadecimal(b, ALTERNADAS));
  instala_carregador();
  escreve_arquivo("devagar", "");
  escreve_arquivo("segura_leitura", "");
  if (maneira == LANCADOR) {
    instala_programa("carregador_teste.exe", "leitor.exe");
    escreve_arquivo("repassa", "");
  }
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  for (int t = 0; t < 200 && !existe("carregador_leu_4.txt"); t++) espera(50);
  VERIFICA(existe("carregador_leu_4.txt"));

  programa q = p;
  if (maneira == SEGUNDA_EXECUCAO) {
    encerra(p);
    q = inicia();
  } else if (maneira == SEGUNDA_JANELA) {
    q = inicia();
  } else {
    // The launcher has ended: this run's own loader no longer runs.
    for (int t = 0; t < 100 && carregadores_rodando(p) > 0; t++) espera(50);
    VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);
  }
  seleciona(q, "b.hex");
  pressiona(q.dialogo, ID_ENVIAR);
  espera_resposta(q, 5000, "o segundo envio");
  confere_erro(q, maneira == LANCADOR ? LISTA_EM_USO : CARREGADOR_DA_PASTA);
  VERIFICA_IGUAL((long long)inicios(), 0LL);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), em_hexadecimal(a, PARA_LER));

  VERIFICA(DeleteFileA("segura_leitura"));
  espera_fim(espera_inicio(1));
  VERIFICA_IGUAL(em_hexadecimal(conteudo("carregador_lista.bin"), PARA_LER), em_hexadecimal(a, PARA_LER));
  pressiona(q.dialogo, ID_ENVIAR);
  espera_fim(espera_inicio(2));
  VERIFICA_IGUAL(em_hexadecimal(conteudo("carregador_lista.bin"), PARA_LER), em_hexadecimal(b, PARA_LER));
  VERIFICA(!aparece_caixa(q, 200));
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), em_hexadecimal(b, PARA_LER));
  encerra(q);
  if (maneira == SEGUNDA_JANELA) encerra(p);
}

CASO(envio_lista_lida_por_carregador_de_outra_execucao) { le_devagar_e_envia_de_novo(SEGUNDA_EXECUCAO); }
CASO(envio_lista_lida_por_carregador_de_outra_janela) { le_devagar_e_envia_de_novo(SEGUNDA_JANELA); }
CASO(envio_lista_lida_por_carregador_lancado) { le_devagar_e_envia_de_novo(LANCADOR); }

// --- the loader of the folder ---------------------------------------------------------------
// Two windows in one folder: A sends a.hex, and its loader, slow to start, waits 2 s before
// it opens lista.bin ("espera"), so sharing with no one cannot tell yet that it is in use.
// B's send, meanwhile, finds the folder's lanvero.exe running, says so and touches nothing:
// A's loader reads a.hex's bytes. Once it has ended, B's send goes through.
CASO(envio_carregador_de_outra_janela_antes_de_abrir) {
  escreve_arquivo("a.hex", "AAAA");
  escreve_arquivo("b.hex", "BBBB");
  instala_carregador();
  escreve_arquivo("espera", "2000");
  programa a = inicia();
  programa b = inicia();
  seleciona(a, "a.hex");
  seleciona(b, "b.hex");
  pressiona(a.dialogo, ID_ENVIAR);
  for (int t = 0; t < 100 && carregadores_rodando(a) == 0; t++) espera(50);
  VERIFICA_IGUAL((long long)carregadores_rodando(a), 1LL);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "AA AA");

  pressiona(b.dialogo, ID_ENVIAR);
  espera_resposta(b, 5000, "o envio da segunda janela");
  confere_erro(b, CARREGADOR_DA_PASTA);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "AA AA");
  VERIFICA_IGUAL((long long)carregadores_rodando(b), 0LL);

  confere_carregador(1, "\xAA\xAA");
  VERIFICA(DeleteFileA("espera"));
  pressiona(b.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xBB\xBB");
  VERIFICA(!aparece_caixa(b, 200));
  VERIFICA(!aparece_caixa(a, 0));
  verifica_inicios(b, 2);
  encerra(b);
  encerra(a);
}

// A loader that cannot be opened for writing without running (a lab PC may keep it
// read-only, here with the immutable attribute, since Wine as root writes a read-only file
// anyway) gives access denied, which tells nothing: the send goes on and it starts.
CASO(envio_carregador_protegido_contra_gravacao) {
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  executa_unix("cd '" + pasta_unix() + "' && chattr +i lanvero.exe 2>unix.motivo && touch unix.imutavel");
  if (!existe("unix.imutavel")) {
    std::string motivo;
    le_arquivo("unix.motivo", &motivo);
    PULA("o atributo imutável não pôde ser dado a lanvero.exe (%s)", motivo.c_str());
  }
  HANDLE h = CreateFileA("lanvero.exe", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         NULL, OPEN_EXISTING, 0, NULL);
  DWORD erro = GetLastError();
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  VERIFICA(h == INVALID_HANDLE_VALUE);
  VERIFICA_IGUAL((long long)erro, (long long)ERROR_ACCESS_DENIED);
  programa p = inicia();
  seleciona(p, "a.hex");
  envia_e_confere(p, 1, "\x0A\xFF");
  encerra(p);
  executa_unix("cd '" + pasta_unix() + "' && chattr -i lanvero.exe");
}
