// End-to-end cases of hostile working directories: awkward names (spaces, Windows-1252
// letters, 199 characters, 200 to 255 characters, characters that Windows-1252 lacks),
// directories where files are expected, a huge description without line ends, a PROM hex
// file changed after start-up. Each ends in the defined result or in a clear message box,
// the dialog stays usable afterwards, and no incomplete lista.bin reaches the loader (here
// the test loader, which records what it found; see carregador_teste.cpp). A lista.bin that
// cannot be made, a PROM hex file gone after start-up and a loader that cannot start are
// tables of casos_envio.cpp. A case twin of lista.bin is refused.
#include <windows.h>

#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "shell/controles.h"
#include "tests/e2e/apoio_envio.h"
#include "tests/e2e/apoio_previa.h"
#include "tests/e2e/driver.h"
#include "tests/e2e/mensagens.h"

// --- helpers ------------------------------------------------------------------------------
// The same name with its last three characters turned into "txt".
static std::string nome_txt(const std::string &hex) { return hex.substr(0, hex.size() - 3) + "txt"; }

// Writes a PROM hex file spelling bytes and a description of k lines beside it.
static void escreve_prom(const std::string &nome, const std::string &bytes, int k) {
  escreve_arquivo(nome, em_hexadecimal(bytes, ALTERNADAS));
  escreve_arquivo(nome_txt(nome), descricao(k));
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
    espera_padrao(p, padrao_de((int)k + 1));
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
  espera_padrao(p, padrao_de(3));
  envia_e_confere(p, 1, "\x19\x99");
  seleciona(p, "b.hex");
  espera_padrao(p, padrao_de(1));
  seleciona(p, nome);
  espera_padrao(p, padrao_de(3));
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
  espera_padrao(p, padrao_de(2));
  envia_e_confere(p, 1, "\xC0\xDE");
  encerra(p);
}

// --- names that Windows-1252 cannot spell ------------------------------------------------------
// The ANSI spelling of such a name has look-alikes or "?" for what the code page lacks, and
// names another file or none: the name is left out without a message, and the other names
// are listed in search order, each row sending its own file and showing its own description.
// Each row of the table runs in a folder of its own. The rows are read in UTF-16, so that a
// row that only reads as the right name once converted to Windows-1252 would be seen.
struct arquivo_largo {
  const wchar_t *nome;
  const char *conteudo;  // the PROM hex file's text
  const char *bytes;     // what a send of it gives
  int descricao;         // lines of its description
};
struct caso_nome_largo {
  const char *pasta;
  std::vector<arquivo_largo> arquivos;
  std::vector<std::wstring> listados;  // those the list must show, in search order
};

static const caso_nome_largo NOMES_LARGOS[] = {
    {"l_cortado", {{L"\u0141.hex", "AAAA", "\xAA\xAA", 5}, {L"L.hex", "5555", "\x55\x55", 2}}, {L"L.hex"}},
    {"barra_de_divisao",
     {{L"a.hex", "3A", "\x3A", 1}, {L"x\u2215y.hex", "C0DE", "\xC0\xDE", 3}, {L"z.hex", "5B", "\x5B", 4}},
     {L"a.hex", L"z.hex"}},
    {"acento_a_parte",
     {{L"cafe\u0301.hex", "E0", "\xE0", 3}, {L"caf\u00E9.hex", "E9", "\xE9", 2}},
     {L"caf\u00E9.hex"}},
};

static std::wstring nome_txt_largo(const std::wstring &hex) { return hex.substr(0, hex.size() - 3) + L"txt"; }

static std::string utf8(const std::wstring &largo) {
  char buf[1024];
  int n = WideCharToMultiByte(CP_UTF8, 0, largo.c_str(), -1, buf, sizeof buf, NULL, NULL);
  if (n <= 0) FALHA("o nome %s não cabe em UTF-8", legivel_largo(largo).c_str());
  return buf;
}

// Files whose names Windows would not make as files of the folder (nul.hex, z:a.hex), made
// as another system writes them: each is written under a plain name, then the Unix shell
// renames it to its own, in UTF-8 as Wine spells names on Unix.
static void escreve_pela_unix(const std::vector<std::pair<std::wstring, std::string>> &arquivos) {
  std::string script;
  for (size_t k = 0; k < arquivos.size(); k++) {
    std::string provisorio = "unix" + std::to_string(k) + ".tmp";
    escreve_arquivo(provisorio, arquivos[k].second);
    script += "mv -f '" + provisorio + "' '" + utf8(arquivos[k].first) + "' || exit 1\n";
  }
  escreve_arquivo("unix_nomes.sh", script);
  executa_unix("cd '" + pasta_unix() + "' && sh unix_nomes.sh && rm unix_nomes.sh");
  VERIFICA(!existe("unix_nomes.sh"));
}

// Makes the PROM hex files and their descriptions in the working directory (through the
// Unix side when pela_unix), and the test loader; returns the names to list, in the order
// of the driver's own search. Every file must be there under its own name.
static std::vector<std::wstring> prepara_nomes_largos(const std::vector<arquivo_largo> &arquivos,
                                                      const std::vector<std::wstring> &listados,
                                                      bool pela_unix = false) {
  std::vector<std::pair<std::wstring, std::string>> unix;
  for (const arquivo_largo &a : arquivos) {
    if (pela_unix) {
      unix.push_back({a.nome, a.conteudo});
      unix.push_back({nome_txt_largo(a.nome), descricao(a.descricao)});
    } else {
      escreve_arquivo_largo(a.nome, a.conteudo);
      escreve_arquivo_largo(nome_txt_largo(a.nome), descricao(a.descricao));
    }
  }
  if (pela_unix) escreve_pela_unix(unix);
  instala_carregador();
  std::vector<std::wstring> todos = nomes_hex_largos_da_pasta(), esperados;
  VERIFICA_IGUAL((long long)todos.size(), (long long)arquivos.size());
  for (const std::wstring &n : todos)
    for (const std::wstring &l : listados)
      if (n == l) esperados.push_back(n);
  VERIFICA_IGUAL((long long)esperados.size(), (long long)listados.size());
  return esperados;
}

// The list shows exactly the names expected, in UTF-16, and each row shows its own
// description and sends its own file.
static void confere_nomes_largos(programa &p, const std::vector<arquivo_largo> &arquivos,
                                 const std::vector<std::wstring> &esperados) {
  VERIFICA(!aparece_caixa(p, 300));
  std::vector<std::wstring> l = linhas_largas(p.dialogo);
  std::string vistas, querias;
  for (const std::wstring &n : l) vistas += "[" + legivel_largo(n) + "]";
  for (const std::wstring &n : esperados) querias += "[" + legivel_largo(n) + "]";
  VERIFICA_IGUAL(vistas, querias);
  for (size_t i = 0; i < l.size(); i++) {
    const arquivo_largo *a = NULL;
    for (const arquivo_largo &x : arquivos)
      if (l[i] == x.nome) a = &x;
    VERIFICA(a != NULL);
    clica_linha(p.dialogo, (int)i);
    espera_resposta(p, 5000, "selecionar " + legivel_largo(l[i]));
    VERIFICA_IGUAL(selecionada(p.dialogo), (int)i);
    espera_padrao(p, padrao_de(a->descricao));
    envia_e_confere(p, (int)i + 1, a->bytes);
  }
}

CASO(hostil_nomes_fora_do_windows_1252) {
  for (const caso_nome_largo &c : NOMES_LARGOS) {
    anota("pasta %s", c.pasta);
    VERIFICA(CreateDirectoryA(c.pasta, NULL));
    VERIFICA(SetCurrentDirectoryA(c.pasta));
    std::vector<std::wstring> esperados = prepara_nomes_largos(c.arquivos, c.listados);
    programa p = inicia();
    confere_nomes_largos(p, c.arquivos, esperados);
    encerra(p);
    VERIFICA(SetCurrentDirectoryA(".."));
  }
}

// With a UTF-8 ANSI code page (an option of Windows 10 and 11) every one of those names
// converts exactly: all of them are listed, in search order, and each row sends its own
// file. Wine gives that code page to a program started in a locale whose language has no
// ANSI code page, here hi_IN.UTF-8, which ambiente.sh makes under LOCALES_E2E.
CASO(hostil_nomes_com_pagina_utf8) {
  char locales[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("LOCALES_E2E", locales, sizeof locales);
  if (n == 0 || n >= sizeof locales) FALHA("a variável LOCALES_E2E não está no ambiente");
  std::vector<arquivo_largo> arquivos;
  std::vector<std::wstring> nomes;
  for (const caso_nome_largo &c : NOMES_LARGOS)
    for (const arquivo_largo &a : c.arquivos) {
      arquivos.push_back(a);
      nomes.push_back(a.nome);
    }
  std::vector<std::wstring> esperados = prepara_nomes_largos(arquivos, nomes);
  programa p =
      inicia_pela_unix("carrega_fpga.exe", "LOCPATH='" + std::string(locales) + "' LC_ALL=hi_IN.UTF-8");
  confere_nomes_largos(p, arquivos, esperados);
  encerra(p);
}

// --- names that Windows reads as devices or as paths -----------------------------------------
// Files from another system (a stick, a share) whose names Windows takes for a device (the
// part before the first dot, trailing spaces dropped, is NUL, CON, PRN, LPT1, COM9...) or
// for a path (a drive, folders, "..") are left out without a message: opened by their names
// they would be the device or another file, even one outside the working directory. Names
// that only look alike are listed, and each row sends its own file and shows its own
// description. Under Wine COM or LPT with a superscript digit is no device; the row shows
// only that such a name is left out, as Windows needs.
CASO(hostil_nomes_de_dispositivo) {
  const std::vector<arquivo_largo> arquivos = {
      {L"nul.hex", "A1", "\xA1", 1},         {L"NUL.HEX", "A2", "\xA2", 2},
      {L"nul .hex", "A3", "\xA3", 3},        {L"nul.cfg.hex", "A4", "\xA4", 4},
      {L"con.hex", "A5", "\xA5", 5},         {L"prn.hex", "A6", "\xA6", 6},
      {L"lpt1.hex", "A7", "\xA7", 7},        {L"com9.hex", "A8", "\xA8", 8},
      {L"com\u00B9.hex", "A9", "\xA9", 9},   {L"LPT\u00B2.hex", "AA", "\xAA", 10},
      {L"Com\u00B3 .hex", "AB", "\xAB", 11}, {L"console.hex", "C1", "\xC1", 1},
      {L"nula.hex", "C2", "\xC2", 2},        {L"com10.hex", "C3", "\xC3", 3},
      {L"com0.hex", "C4", "\xC4", 4},        {L"lpt.hex", "C5", "\xC5", 5},
      {L"a.con.hex", "C6", "\xC6", 6},
  };
  const std::vector<std::wstring> listados = {L"console.hex", L"nula.hex", L"com10.hex",
                                              L"com0.hex",    L"lpt.hex",  L"a.con.hex"};
  std::vector<std::wstring> esperados = prepara_nomes_largos(arquivos, listados, true);
  programa p = inicia();
  confere_nomes_largos(p, arquivos, esperados);
  encerra(p);
}

// The working directory is "pasta", so that x\..\..\fora.hex, read as a path, is fora.hex
// beside it, outside the working directory.
CASO(hostil_nomes_de_caminho) {
  VERIFICA(CreateDirectoryA("pasta", NULL));
  VERIFICA(SetCurrentDirectoryA("pasta"));
  escreve_arquivo("..\\fora.hex", "0F");
  escreve_arquivo("..\\fora.txt", descricao(2));
  VERIFICA(CreateDirectoryA("sub", NULL));
  escreve_arquivo("sub\\b.hex", "0B");
  escreve_arquivo("sub\\b.txt", descricao(3));
  const std::vector<arquivo_largo> arquivos = {
      {L"a.hex", "5A", "\x5A", 1},      {L"z:a.hex", "F1", "\xF1", 4},
      {L"sub\\b.hex", "F2", "\xF2", 5}, {L"x\\..\\..\\fora.hex", "F3", "\xF3", 6},
      {L"a*b.hex", "F4", "\xF4", 7},    {L"a?b.hex", "F5", "\xF5", 8},
      {L"a\"b.hex", "F6", "\xF6", 9},   {L"a<b>.hex", "F7", "\xF7", 10},
      {L"a|b.hex", "F8", "\xF8", 11},   {L"t\tb.hex", "F9", "\xF9", 12},
  };
  std::vector<std::wstring> esperados = prepara_nomes_largos(arquivos, {L"a.hex"}, true);
  programa p = inicia();
  confere_nomes_largos(p, arquivos, esperados);
  encerra(p);
  VERIFICA_IGUAL(conteudo("..\\fora.hex"), "0F");
  VERIFICA_IGUAL(conteudo("sub\\b.hex"), "0B");
}

// --- links to devices, FIFOs (made on the Unix side) ---------------------------------------------
// What is opened is checked before a byte is read or written: a description that is a
// device leaves the pane white at once; a PROM hex file that is a device or a FIFO, and a
// lista.bin that is one, are told in a box, lista.bin is left as it was and no loader
// starts. The dialog answers within 5 s after each selection and each send; one that hangs
// (reading /dev/zero for ever) is ended by the case.
static void liga_unix(const char *alvo, const char *nome) {
  executa_unix("ln -sfn '" + std::string(alvo) + "' '" + pasta_unix() + "/" + nome + "'");
}

static void seleciona_sem_travar(programa &p, const std::string &nome) {
  int i = linha_de(p.dialogo, nome);
  clica_linha(p.dialogo, i);
  espera_resposta(p, 5000, "selecionar " + nome);
  VERIFICA_IGUAL(selecionada(p.dialogo), i);
}

static void envia_e_recusa(programa &p, const std::string &texto) {
  pressiona(p.dialogo, ID_ENVIAR);
  espera_resposta(p, 5000, "o envio");
  confere_erro(p, texto);
  verifica_inicios(p, 0);
}

// The same for a box that names a file in UTF-16 (see confere_erro_largo).
static void envia_e_recusa_largo(programa &p, const char *texto, const std::wstring &nome) {
  pressiona(p.dialogo, ID_ENVIAR);
  espera_resposta(p, 5000, "o envio");
  confere_erro_largo(p, texto, nome);
  verifica_inicios(p, 0);
}

CASO(hostil_dispositivos_por_link) {
  escreve_prom("a.hex", "\x3A", 1);
  escreve_prom("b.hex", "\x5B", 3);
  escreve_arquivo("z.hex", "");
  escreve_arquivo("f.hex", "");
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  liga_unix("/dev/zero", "a.txt");
  liga_unix("/dev/zero", "z.hex");
  executa_unix("cd '" + pasta_unix() + "' && rm f.hex && mkfifo f.hex");
  programa p = inicia();

  anota("a descrição de a.hex é /dev/zero");
  seleciona_sem_travar(p, "b.hex");
  espera_padrao(p, padrao_de(3));
  seleciona_sem_travar(p, "a.hex");
  verifica_branca(p);
  VERIFICA(!aparece_caixa(p, 200));

  const char *proms[] = {"z.hex", "f.hex"};
  for (const char *prom : proms) {
    anota("o arquivo de PROM %s é um dispositivo ou um FIFO", prom);
    seleciona_sem_travar(p, prom);
    envia_e_recusa(p, preenche(PROM_NAO_E_DISCO, prom));
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  }

  // /dev/full stood for a full disk before what opened was checked: now it is refused as
  // the device it is, and a full disk is a tmpfs (casos_disco_cheio.cpp).
  seleciona_sem_travar(p, "b.hex");
  VERIFICA(DeleteFileA("lista.bin"));
  const char *listas[] = {"ln -s /dev/null lista.bin", "ln -s /dev/full lista.bin", "mkfifo lista.bin"};
  for (const char *faz : listas) {
    anota("lista.bin: %s", faz);
    executa_unix("cd '" + pasta_unix() + "' && " + faz);
    envia_e_recusa(p, LISTA_NAO_E_DISCO);
    executa_unix("cd '" + pasta_unix() +
                 "' && { test -p lista.bin || test -c lista.bin; } && rm lista.bin && touch unix.ok");
    VERIFICA(existe("unix.ok"));
    VERIFICA(DeleteFileA("unix.ok"));
  }

  envia_e_confere(p, 1, "\x5B");
  encerra(p);
}

// The serial port COM1, a pseudo-terminal that nobody writes to (porta_serial.sh sets it
// for this case and names it in PORTA_SERIAL_PTY): a read of it never returns. com1.hex and
// aux.hex, whose descriptions Windows would open as that port, are not listed; p.txt, a
// link to the terminal itself, is not read. Every row listed answers when selected.
ROTEIRO(hostil_porta_serial) {
  char pty[MAX_PATH];
  DWORD n = GetEnvironmentVariableA("PORTA_SERIAL_PTY", pty, sizeof pty);
  if (n == 0 || n >= sizeof pty) FALHA("sem PORTA_SERIAL_PTY: este caso roda por porta_serial.sh");
  HANDLE porta = CreateFileA("\\\\.\\COM1", GENERIC_READ, 0, NULL, OPEN_EXISTING, 0, NULL);
  if (porta == INVALID_HANDLE_VALUE) FALHA("a porta COM1 não abre (erro %lu)", GetLastError());
  DWORD tipo = GetFileType(porta);
  CloseHandle(porta);
  VERIFICA_IGUAL((long long)tipo, (long long)FILE_TYPE_CHAR);

  // Windows would open these names as the port: they come from the Unix side.
  escreve_pela_unix({{L"com1.hex", "C1"}, {L"aux.hex", "C2"}});
  escreve_prom("ok.hex", "\x0C", 2);
  escreve_arquivo("p.hex", "0D");
  liga_unix(pty, "p.txt");
  instala_carregador();
  programa p = inicia();
  std::vector<std::string> l = linhas(p.dialogo);
  for (const std::string &nome : l) {
    anota("seleciona %s", nome.c_str());
    seleciona_sem_travar(p, nome);
  }
  std::string vistas;
  for (const std::string &nome : l) vistas += "[" + nome + "]";
  std::string todos, querias;
  for (const std::string &nome : nomes_hex_da_pasta()) {
    todos += "[" + nome + "]";
    if (nome == "ok.hex" || nome == "p.hex") querias += "[" + nome + "]";
  }
  VERIFICA_IGUAL(todos, "[aux.hex][com1.hex][ok.hex][p.hex]");
  VERIFICA_IGUAL(vistas, querias);
  seleciona_sem_travar(p, "ok.hex");
  espera_padrao(p, padrao_de(2));
  seleciona_sem_travar(p, "p.hex");
  verifica_branca(p);
  envia_e_confere(p, 1, "\x0D");
  encerra(p);
}

// --- directories where files are expected ---------------------------------------------------
// A directory named x.hex is no PROM hex file: it is not listed, and the files listed send.
// (A PROM hex file that becomes a directory after start-up: envio_prom_sumiu.)
CASO(hostil_prom_diretorio) {
  VERIFICA(CreateDirectoryA("x.hex", NULL));
  escreve_arquivo("x.hex\\dentro.hex", "FF");
  escreve_prom("a.hex", "\x3A", 1);
  escreve_prom("b.hex", "\x5B", 2);
  instala_carregador();
  programa p = inicia();
  std::vector<std::string> l = linhas(p.dialogo);
  VERIFICA_IGUAL((long long)l.size(), 2LL);
  for (const std::string &n : l) VERIFICA(n == "a.hex" || n == "b.hex");
  seleciona(p, "b.hex");
  espera_padrao(p, padrao_de(2));
  envia_e_confere(p, 1, "\x5B");
  encerra(p);
}

// A description that is a directory cannot be opened: the pane goes white, with no message,
// and the next selection shows its description again; the PROM hex file still sends.
CASO(hostil_descricao_diretorio) {
  escreve_arquivo("a.hex", "3A");
  VERIFICA(CreateDirectoryA("a.txt", NULL));
  escreve_arquivo("a.txt\\dentro.txt", descricao(3));
  escreve_prom("b.hex", "\x5B", 4);
  instala_carregador();
  programa p = inicia();
  seleciona(p, "b.hex");
  espera_padrao(p, padrao_de(4));
  seleciona(p, "a.hex");
  espera_padrao(p, padrao_de(0));
  VERIFICA(!aparece_caixa(p, 300));
  seleciona(p, "b.hex");
  espera_padrao(p, padrao_de(4));
  seleciona(p, "a.hex");
  espera_padrao(p, padrao_de(0));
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
  espera_padrao(p, std::string(16, '1'));  // and row 16, seen in part
  seleciona(p, "pequena.hex");
  espera_padrao(p, padrao_de(5));
  seleciona(p, "uma.hex");
  espera_padrao(p, padrao_de(1));
  seleciona(p, "pequena.hex");
  espera_padrao(p, padrao_de(5));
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
  escreve_arquivo("a.hex", em_hexadecimal(maior, ALTERNADAS));
  envia_e_confere(p, 2, maior);

  escreve_arquivo("a.hex", "C0FFEE");
  envia_e_confere(p, 3, "\xC0\xFF\xEE");
  encerra(p);
}

// --- a case twin of lista.bin ------------------------------------------------------------------
// Wine over a Unix folder (or a case-sensitive share) can hold LISTA.BIN beside lista.bin:
// the send would write lista.bin, and a loader that opens "LISTA.BIN", as programs of the DOS
// era do, would read the stale twin. Each twin (a file, a folder) is refused by its name and
// left as it was, and so is lista.bin. A LISTA.BIN alone is the file that the name opens:
// the send writes it, and its loader reads the new bytes. The twins are made and checked on
// the Unix side, since Windows would open lista.bin for them.

// True when the shell script runs in the working directory and exits 0.
static bool na_unix(const std::string &script) {
  escreve_arquivo("unix.sh", script);
  DeleteFileA("unix.ok");
  executa_unix("cd '" + pasta_unix() + "' && sh unix.sh && touch unix.ok");
  bool ok = existe("unix.ok");
  DeleteFileA("unix.ok");
  DeleteFileA("unix.sh");
  return ok;
}

struct gemea_da_lista {
  const char *faz;  // in the working directory, beside lista.bin ("antigo")
  const wchar_t *nome;
  const char *desfaz;  // checks that it is as it was, and removes it
};

CASO(hostil_lista_com_gemea) {
  escreve_arquivo("a.hex", "C0DE");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");
  const gemea_da_lista gemeas[] = {
      {"printf '\\001\\002\\003\\004' >LISTA.BIN", L"LISTA.BIN",
       "[ \"$(od -An -tx1 LISTA.BIN | tr -d ' ')\" = 01020304 ] && rm LISTA.BIN"},
      {"mkdir Lista.Bin && touch Lista.Bin/dentro", L"Lista.Bin",
       "[ -f Lista.Bin/dentro ] && rm -r Lista.Bin"},
  };
  for (const gemea_da_lista &g : gemeas) {
    anota("%s", g.faz);
    escreve_arquivo("lista.bin", "antigo");
    VERIFICA(na_unix(g.faz));
    envia_e_recusa_largo(p, LISTA_GEMEA, g.nome);
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
    VERIFICA(na_unix(g.desfaz));
  }
  anota("LISTA.BIN sozinho");
  VERIFICA(na_unix("rm lista.bin && printf '\\001\\002\\003\\004' >LISTA.BIN"));
  envia_e_confere(p, 1, "\xC0\xDE");
  VERIFICA(
      na_unix("[ \"$(ls -A | grep -ic '^lista\\.bin$')\" = 1 ] && [ \"$(od -An -tx1 LISTA.BIN | tr -d ' ')\" "
              "= c0de ]"));
  encerra(p);
}
