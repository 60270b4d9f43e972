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
  std::string prom = em_hexadecimal(todos) + "3A\r\n5B" + "G00G" + "\n7" + "F";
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
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), hexadecimal(esperado));
  VERIFICA(!aparece_caixa(p, 300));
  verifica_inicios(p, 1);
  VERIFICA_IGUAL(conteudo("a.hex"), prom);
  encerra(p);
}

// The second send rewrites lista.bin from empty: nothing of the longer one remains.
CASO(envio_mais_curto_depois) {
  std::string longo;
  for (int i = 0; i < 150000; i++) longo += (char)((i * 13 + 5) & 0xFF);
  escreve_arquivo("longo.hex", em_hexadecimal(longo));
  escreve_arquivo("curto.hex", "C0FFEE");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "longo.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, longo);
  seleciona(p, "curto.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xC0\xFF\xEE");
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "C0 FF EE");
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
    confere_erro(p, com_nome(NAO_ABRE, m.nome, m.causa));
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
    verifica_inicios(p, 0);
  }
  seleciona(p, "fica.hex");
  envia_e_confere(p, 1, "\x5B");
  encerra(p);
}

// The ways lista.bin cannot be made: a folder of that name, empty or holding a file, and a
// file that another process (here the driver) holds open without sharing it for writing.
// Each time the send says so, what stands at lista.bin is untouched and no loader starts;
// with the fault gone the same selection sends. (As root, Wine writes a read-only file
// anyway: no fault there.)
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

struct lista_que_nao_abre {
  const char *nome;
  void (*prepara)(void);
  void (*confere_e_desfaz)(void);
  const char *causa;
};

CASO(envio_lista_nao_cria) {
  const lista_que_nao_abre maneiras[] = {
      {"pasta vazia", pasta_vazia, desfaz_pasta, CAUSA_PASTA},
      {"pasta com um arquivo", pasta_com_arquivo, desfaz_pasta_com_arquivo, CAUSA_PASTA},
      {"aberto para leitura e escrita, sem partilha", aberto_sem_partilha, desfaz_aberto, CAUSA_EM_USO},
      {"aberto para leitura, sem partilha", lido_sem_partilha, desfaz_aberto, CAUSA_EM_USO},
      {"aberto para leitura, partilhado só com leitores", lido_so_com_leitores, desfaz_aberto, CAUSA_EM_USO},
  };
  escreve_arquivo("a.hex", "0aFf");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  for (const lista_que_nao_abre &m : maneiras) {
    anota("lista.bin: %s", m.nome);
    m.prepara();
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, com_nome(NAO_CRIA, m.causa));
    m.confere_e_desfaz();
    verifica_inicios(p, 0);
  }
  envia_e_confere(p, 1, "\x0A\xFF");
  encerra(p);
}

// lista.bin as a link to /dev/full: a short file fails only in the final flush, which
// msvcrt's fclose would hide; a long one fails in the middle.
CASO(envio_disco_cheio) {
  escreve_arquivo("curto.hex", "3A5B");
  escreve_arquivo("longo.hex", std::string(400000, '7'));
  instala_carregador();
  programa p = inicia();
  const char *nomes[] = {"curto.hex", "longo.hex"};
  for (const char *nome : nomes) {
    anota("%s", nome);
    executa_unix("ln -s /dev/full '" + pasta_unix() + "/lista.bin'");
    VERIFICA(existe_unix("lista.bin"));
    seleciona(p, nome);
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, DISCO_CHEIO);
    verifica_inicios(p, 0);
    executa_unix("rm '" + pasta_unix() + "/lista.bin'");
  }
  executa_unix("test -c /dev/full && touch '" + pasta_unix() + "/dispositivo'");
  VERIFICA(existe("dispositivo"));
  // With the fault gone the same selection sends.
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, std::string(200000, '\x77'));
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
  confere_erro(p, com_nome(ERRO_DE_LEITURA, "a.hex", CAUSA_ERRO_21));
  VERIFICA(!existe_unix("lista.bin"));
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

static std::string pasta_atual(void) {
  char atual[MAX_PATH];
  GetCurrentDirectoryA(sizeof atual, atual);
  return atual;
}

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
    std::string causa = m.causa ? std::string(m.causa)
                                : std::string(CAUSA_NAO_EXISTE) + " na pasta de trabalho " + pasta_atual();
    confere_erro(p, com_nome(NAO_INICIA, causa));
    VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "0A FF");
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
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "01 02");

  seleciona(p, "b.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, OCUPADO);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "01 02");
  VERIFICA_IGUAL((long long)inicios(), 1LL);
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 1LL);
  VERIFICA(WaitForSingleObject(carregador, 0) == WAIT_TIMEOUT);

  VERIFICA(DeleteFileA("segura"));
  espera_fim(carregador);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(2, "\xAA\xBB");
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "AA BB");
  verifica_inicios(p, 2);
  encerra(p);
}
