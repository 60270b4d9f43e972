// End-to-end cases of hostile working directories: awkward names (spaces, Windows-1252
// letters, 199 characters, 200 to 255 characters), directories where files are expected,
// a huge description without line ends, a PROM hex file changed after start-up, and a
// lista.bin that cannot be written. Each ends in the defined result or in a clear message
// box, the dialog stays usable afterwards, and no incomplete lista.bin reaches the loader
// (here the test loader, which records what it found; see carregador_teste.cpp).
#include <windows.h>

#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/driver.h"

static const char *const NAO_CRIA_PASTA =
    "Não foi possível criar o arquivo lista.bin: é uma pasta, não um arquivo. Nada foi enviado para a "
    "placa.";
static const char *const NAO_CRIA_EM_USO =
    "Não foi possível criar o arquivo lista.bin: o arquivo está em uso por outro programa. Nada foi "
    "enviado para a placa.";
static const char *const NAO_ABRE_PASTA =
    "Não foi possível abrir o arquivo de PROM a.hex: é uma pasta, não um arquivo. Nada foi enviado "
    "para a placa.";
static const char *const NAO_INICIA_PASTA =
    "Não foi possível iniciar o carregador lanvero.exe: é uma pasta, não um arquivo. O arquivo "
    "lista.bin foi gravado, mas nada foi enviado para a placa.";
static const char *const NAO_INICIA_NAO_PROGRAMA =
    "Não foi possível iniciar o carregador lanvero.exe: não é um programa que este Windows possa "
    "executar. O arquivo lista.bin foi gravado, mas nada foi enviado para a placa.";

// The preview pane is client (243, 30) to (630, 260), row r of the layout the 14-pixel band
// from 30 + 14 r. Under Wine the controls on its left cover its first ~30 columns; the
// columns from 290 on are free, and every description here reaches into them.
static const int Y1 = 30, COLUNA_LIVRE = 290, X2 = 630, Y2 = 260, LINHAS_VISIVEIS = 16;

// --- helpers ------------------------------------------------------------------------------
// Sends the selected file and expects the loader to get exactly bytes, as the n-th start.
static void envia_e_confere(programa &p, int n, const std::string &bytes) {
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(n, bytes);
  VERIFICA(!aparece_caixa(p, 200));
  verifica_inicios(p, n);
  VERIFICA(conteudo("lista.bin") == bytes);
}

// --- the preview pane --------------------------------------------------------------------
static bool tem_escuro(const imagem &img, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (e_escuro(img.em(x, y))) return true;
  return false;
}

// One character per visible row: '1' when the middle of its band holds dark pixels (glyphs
// reach 2 pixels into the band below, never into its middle), '0' otherwise.
static std::string padrao(const imagem &img) {
  std::string s;
  for (int r = 0; r < LINHAS_VISIVEIS; r++)
    s += tem_escuro(img, COLUNA_LIVRE, Y1 + 14 * r + 4, X2 - 2, Y1 + 14 * r + 11) ? '1' : '0';
  return s;
}

static std::string padrao_de(int k) { return std::string(k, '1') + std::string(LINHAS_VISIVEIS - k, '0'); }

// The dialog paints when its queue is empty, a little after the command that invalidated
// it: the pane is read until it shows the rows expected, for up to 3 s.
static void espera_previa(programa &p, const std::string &esperado) {
  std::string visto;
  for (int t = 0; t < 60; t++) {
    sincroniza(p);
    visto = padrao(captura_cliente(p.dialogo));
    if (visto == esperado) return;
    espera(50);
  }
  FALHA("a prévia mostra as linhas %s, esperadas %s", visto.c_str(), esperado.c_str());
}

// A description of k lines, each ending in CR LF and reaching past the covered columns.
static std::string descricao(int k, const std::string &de) {
  std::string s;
  for (int j = 0; j < k; j++) s += "Linha " + std::to_string(j + 1) + " da descrição de " + de + "\r\n";
  return s;
}

// The same name with its last three characters turned into "txt".
static std::string nome_txt(const std::string &hex) { return hex.substr(0, hex.size() - 3) + "txt"; }

// Writes a PROM hex file spelling bytes and a description of k lines beside it.
static void escreve_prom(const std::string &nome, const std::string &bytes, int k) {
  escreve_arquivo(nome, em_hexadecimal(bytes));
  escreve_arquivo(nome_txt(nome), descricao(k, "teste"));
}

// --- names ---------------------------------------------------------------------------------
// Every name is listed as it is, its description shows when it is selected, and a send of
// it reaches the loader whole.
CASO(hostil_nomes_com_espacos_e_acentos) {
  const std::string nomes[] = {
      "a b.hex",
      " começa com espaço.hex",
      "dois  espaços  seguidos.hex",
      "ação, índice e ênfase.hex",
      "ÀÉÎÕÜ çñ ß ÿ.hex",
      "preço € 5.hex",
  };
  instala_carregador();
  for (size_t k = 0; k < 6; k++) {
    std::string bytes = {(char)(k + 1), (char)(0xA0 + k)};
    escreve_prom(nomes[k], bytes, (int)k + 1);
  }
  VERIFICA_IGUAL((long long)nomes_hex_da_pasta().size(), 6LL);
  programa p = inicia();
  VERIFICA_IGUAL((long long)linhas(p.dialogo).size(), 6LL);
  for (size_t k = 0; k < 6; k++) {
    anota("nome %zu", k);
    seleciona(p, nomes[k]);
    espera_previa(p, padrao_de((int)k + 1));
    envia_e_confere(p, (int)k + 1, std::string{(char)(k + 1), (char)(0xA0 + k)});
  }
  encerra(p);
}

// A name of exactly 199 characters fills its slot and the working name buffer: it is
// listed whole, its description (also 199 characters) shows, and it sends.
CASO(hostil_nome_de_199_caracteres) {
  std::string nome = "prom de 199 caracteres, ação ";
  nome += std::string(199 - 4 - nome.size(), 'n') + ".hex";
  VERIFICA_IGUAL((long long)nome.size(), 199LL);
  escreve_prom(nome, "\x19\x99", 3);
  escreve_prom("b.hex", "\xBB", 1);
  instala_carregador();
  programa p = inicia();
  std::vector<std::string> l = linhas(p.dialogo);
  VERIFICA_IGUAL((long long)l.size(), 2LL);
  seleciona(p, nome);
  espera_previa(p, padrao_de(3));
  envia_e_confere(p, 1, "\x19\x99");
  seleciona(p, "b.hex");
  espera_previa(p, padrao_de(1));
  seleciona(p, nome);
  espera_previa(p, padrao_de(3));
  encerra(p);
}

// Names of 200 to 255 characters do not fit a catalogue slot, and a shortened one would
// name another file: they are left out without a message, and the rest works.
CASO(hostil_nomes_de_200_a_255_caracteres) {
  const size_t tamanhos[] = {200, 201, 230, 254, 255};
  std::vector<std::string> longos;
  for (size_t t : tamanhos) {
    std::string nome = "longo " + std::to_string(t) + " ";
    nome += std::string(t - 4 - nome.size(), 'l') + ".hex";
    escreve_arquivo(nome, "3A");
    longos.push_back(nome);
  }
  escreve_prom("curto.hex", "\xC0\xDE", 2);
  std::string de199 = std::string(195, 'm') + ".hex";
  escreve_prom(de199, "\x01", 1);
  instala_carregador();
  // The driver's own search sees all seven.
  VERIFICA_IGUAL((long long)nomes_hex_da_pasta().size(), 7LL);
  programa p = inicia();
  VERIFICA(!aparece_caixa(p, 300));
  std::vector<std::string> l = linhas(p.dialogo);
  VERIFICA_IGUAL((long long)l.size(), 2LL);
  linha_de(p.dialogo, de199);
  seleciona(p, "curto.hex");
  espera_previa(p, padrao_de(2));
  envia_e_confere(p, 1, "\xC0\xDE");
  encerra(p);
}

// --- directories where files are expected ---------------------------------------------------
// A directory named x.hex is no PROM hex file: it is not listed. A PROM hex file that
// becomes a directory after start-up cannot be opened: the send says so, lista.bin keeps
// what it held and no loader starts; another file still sends.
CASO(hostil_prom_diretorio) {
  VERIFICA(CreateDirectoryA("x.hex", NULL));
  escreve_arquivo("x.hex\\dentro.hex", "FF");
  escreve_prom("a.hex", "\x3A", 1);
  escreve_prom("b.hex", "\x5B", 2);
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  std::vector<std::string> l = linhas(p.dialogo);
  VERIFICA_IGUAL((long long)l.size(), 2LL);
  for (const std::string &n : l) VERIFICA(n == "a.hex" || n == "b.hex");

  VERIFICA(DeleteFileA("a.hex"));
  VERIFICA(CreateDirectoryA("a.hex", NULL));
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_ABRE_PASTA);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);

  seleciona(p, "b.hex");
  espera_previa(p, padrao_de(2));
  envia_e_confere(p, 1, "\x5B");
  encerra(p);
}

// A description that is a directory cannot be opened: the pane goes white, with no message,
// and the next selection shows its description again; the PROM hex file still sends.
CASO(hostil_descricao_diretorio) {
  escreve_arquivo("a.hex", "3A");
  VERIFICA(CreateDirectoryA("a.txt", NULL));
  escreve_arquivo("a.txt\\dentro.txt", descricao(3, "dentro"));
  escreve_prom("b.hex", "\x5B", 4);
  instala_carregador();
  programa p = inicia();
  seleciona(p, "b.hex");
  espera_previa(p, padrao_de(4));
  seleciona(p, "a.hex");
  espera_previa(p, padrao_de(0));
  VERIFICA(!aparece_caixa(p, 300));
  seleciona(p, "b.hex");
  espera_previa(p, padrao_de(4));
  seleciona(p, "a.hex");
  espera_previa(p, padrao_de(0));
  envia_e_confere(p, 1, "\x3A");
  encerra(p);
}

// --- a huge description ------------------------------------------------------------------
// 10 MB without a single CR. Words and spaces: the layout fills the 16 rows and stops
// reading. One word of 10 MB, with line feeds and tabs in it: it is read to its end, shows
// cut in row 0, and the dialog is answering again once it is done.
CASO(hostil_descricao_de_10_mb_sem_cr) {
  const size_t DEZ_MB = 10u * 1024 * 1024;
  std::string palavras;
  palavras.reserve(DEZ_MB);
  for (int k = 0; palavras.size() < DEZ_MB; k++) palavras += "palavra" + std::to_string(k % 1000) + " ";
  palavras.resize(DEZ_MB);
  escreve_prom("palavras.hex", "\x01", 1);
  escreve_arquivo("palavras.txt", palavras);
  std::string uma(DEZ_MB, 'w');
  for (size_t k = 1000; k < DEZ_MB; k += 4096) uma[k] = k % 8192 < 4096 ? '\n' : '\t';
  escreve_prom("uma.hex", "\x02", 1);
  escreve_arquivo("uma.txt", uma);
  escreve_prom("pequena.hex", "\x03", 5);
  VERIFICA(palavras.find('\r') == std::string::npos && uma.find('\r') == std::string::npos);
  instala_carregador();
  programa p = inicia();

  seleciona(p, "palavras.hex");
  espera_previa(p, padrao_de(16));
  seleciona(p, "pequena.hex");
  espera_previa(p, padrao_de(5));
  seleciona(p, "uma.hex");
  espera_previa(p, padrao_de(1));
  seleciona(p, "pequena.hex");
  espera_previa(p, padrao_de(5));
  envia_e_confere(p, 1, "\x03");
  encerra(p);
}

// --- the PROM hex file changes after start-up ---------------------------------------------
// The send reads the file as it is when the button is pressed: replaced by a larger one,
// the loader gets all of the new bytes; replaced by a shorter one, only those.
CASO(hostil_prom_trocado_por_maior) {
  escreve_prom("a.hex", "\x3A", 1);
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  envia_e_confere(p, 1, "\x3A");

  std::string maior;
  for (int i = 0; i < 1500000; i++) maior += (char)((i * 31 + 7) & 0xFF);
  escreve_arquivo("a.hex", em_hexadecimal(maior));
  envia_e_confere(p, 2, maior);

  escreve_arquivo("a.hex", "C0FFEE");
  envia_e_confere(p, 3, "\xC0\xFF\xEE");
  encerra(p);
}

// --- lista.bin that cannot be written ------------------------------------------------------
// A directory named lista.bin, with a file in it: the send says it cannot create lista.bin,
// the directory and its file stay, and no loader starts. Once it is gone the send goes
// through.
CASO(hostil_lista_diretorio) {
  escreve_prom("a.hex", "\x0A\xFF", 1);
  instala_carregador();
  VERIFICA(CreateDirectoryA("lista.bin", NULL));
  escreve_arquivo("lista.bin\\guardado.txt", "intacto");
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_CRIA_PASTA);
  VERIFICA(GetFileAttributesA("lista.bin") & FILE_ATTRIBUTE_DIRECTORY);
  VERIFICA_IGUAL(conteudo("lista.bin\\guardado.txt"), "intacto");
  verifica_inicios(p, 0);

  VERIFICA(DeleteFileA("lista.bin\\guardado.txt"));
  VERIFICA(RemoveDirectoryA("lista.bin"));
  envia_e_confere(p, 1, "\x0A\xFF");
  encerra(p);
}

// lista.bin held open by another process, here the driver: denying every sharing, then
// letting others only read (a reader that keeps writers out). Each time the send says so,
// the old lista.bin is untouched and no loader starts; the dialog then sends normally.
CASO(hostil_lista_aberta_por_outro) {
  escreve_prom("a.hex", "\x11\x22\x33", 1);
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  const DWORD partilhas[] = {0, FILE_SHARE_READ};
  for (DWORD partilha : partilhas) {
    anota("partilha %lu", (unsigned long)partilha);
    HANDLE h = CreateFileA("lista.bin", GENERIC_READ, partilha, NULL, OPEN_EXISTING, 0, NULL);
    VERIFICA(h != INVALID_HANDLE_VALUE);
    pressiona(p.dialogo, ID_ENVIAR);
    confere_erro(p, NAO_CRIA_EM_USO);
    CloseHandle(h);
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
    verifica_inicios(p, 0);
  }
  envia_e_confere(p, 1, "\x11\x22\x33");
  encerra(p);
}

// --- lanvero.exe that cannot start -------------------------------------------------------
// A directory, then a text file, named lanvero.exe: lista.bin is written whole, the send
// says the loader could not be started, and the dialog stays usable.
CASO(hostil_lanvero_invalido) {
  escreve_prom("a.hex", "\x4C\x41", 1);
  programa p = inicia();
  seleciona(p, "a.hex");
  VERIFICA(CreateDirectoryA("lanvero.exe", NULL));
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_INICIA_PASTA);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "4C 41");
  VERIFICA(RemoveDirectoryA("lanvero.exe"));

  escreve_arquivo("lanvero.exe", "isto não é um programa");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_INICIA_NAO_PROGRAMA);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "4C 41");
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);

  VERIFICA(DeleteFileA("lanvero.exe"));
  instala_carregador();
  envia_e_confere(p, 1, "\x4C\x41");
  encerra(p);
}
