// End-to-end cases of the send: "Enviar Arquivo para Placa" converts the selected PROM hex
// file into lista.bin and starts lanvero.exe, here the test loader, which records how it was
// started (see carregador_teste.cpp); and every failure is told in a box of its own.
#include <windows.h>

#include <tlhelp32.h>

#include <stdio.h>
#include <string.h>

#include "shell/controles.h"
#include "tests/e2e/driver.h"

static const char *const SEM_SELECAO = "É necessário selecionar arquivo !";
static const char *const NAO_CRIA =
    "Não foi possível criar o arquivo lista.bin (protegido contra escrita ou em uso por outro "
    "programa?). Nada foi enviado para a placa.";
// Wine refuses to delete a link to a device, so the box of the full disk made of one says
// that lista.bin stayed; the removal itself is seen after a failed read.
static const char *const DISCO_CHEIO =
    "Erro ao gravar o arquivo lista.bin (disco cheio?). Não foi possível apagar o arquivo "
    "lista.bin incompleto; nada foi enviado para a placa.";
static const char *const NAO_INICIA = "Não foi possível iniciar o programa lanvero.exe.";
static const char *const OCUPADO =
    "O programa lanvero.exe ainda está enviando o arquivo anterior para a placa. Aguarde que ele "
    "termine e envie de novo.";

// --- helpers ------------------------------------------------------------------------------
static void instala_carregador(void) { instala_programa("carregador_teste.exe", "lanvero.exe"); }

static int linha_de(HWND dialogo, const char *nome) {
  std::vector<std::string> l = linhas(dialogo);
  for (size_t i = 0; i < l.size(); i++)
    if (l[i] == nome) return (int)i;
  FALHA("%s não está na lista", nome);
}

static void seleciona(programa &p, const char *nome) {
  int i = linha_de(p.dialogo, nome);
  clica_linha(p.dialogo, i);
  sincroniza(p);
  VERIFICA_IGUAL(selecionada(p.dialogo), i);
}

static std::string conteudo(const char *nome) {
  std::string bytes;
  if (!le_arquivo(nome, &bytes)) FALHA("não consegui ler %s", nome);
  return bytes;
}

// An error box of the program: caption "Erro", the exact text, one OK and no icon, owned by
// the dialog, which stays disabled while the box shows and is usable again once it is gone.
static void confere_erro(programa &p, const std::string &texto) {
  caixa c = espera_caixa(p);
  VERIFICA_IGUAL(c.titulo, "Erro");
  VERIFICA_IGUAL(c.texto, texto);
  VERIFICA_IGUAL((long long)c.botoes.size(), 1LL);
  VERIFICA_IGUAL(c.botoes[0], "OK");
  VERIFICA(!c.icone);
  VERIFICA(c.dono == p.dialogo);
  VERIFICA(!habilitada(p.dialogo));
  fecha_caixa(c);
  sincroniza(p);
  VERIFICA(habilitada(p.dialogo));
  VERIFICA(caixas_abertas(p.pi.dwProcessId).empty());
}

// Starts of the test loader recorded so far.
static int inicios(void) {
  std::string vezes;
  if (!le_arquivo("carregador_vezes.txt", &vezes)) return 0;
  int n = 0;
  for (char c : vezes) n += c == '\n';
  return n;
}

// Loaders that p started and that still run.
static int carregadores_rodando(programa &p) {
  HANDLE instantaneo = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (instantaneo == INVALID_HANDLE_VALUE) FALHA("CreateToolhelp32Snapshot falhou");
  PROCESSENTRY32 pe;
  pe.dwSize = sizeof pe;
  int n = 0;
  for (BOOL ok = Process32First(instantaneo, &pe); ok; ok = Process32Next(instantaneo, &pe))
    if (pe.th32ParentProcessID == p.pi.dwProcessId && _stricmp(pe.szExeFile, "lanvero.exe") == 0) n++;
  CloseHandle(instantaneo);
  return n;
}

// Once the handler has returned, a loader it started either still runs or has already
// recorded its start: with neither, none was started.
static void verifica_inicios(programa &p, int esperados) {
  sincroniza(p);
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);
  VERIFICA_IGUAL((long long)inicios(), (long long)esperados);
}

// Waits until the loader has been started n times in all and returns its process, open.
static HANDLE espera_inicio(int n) {
  for (int t = 0; t < 200 && inicios() < n; t++) espera(50);
  VERIFICA_IGUAL((long long)inicios(), (long long)n);
  DWORD pid = (DWORD)strtoul(conteudo("carregador_pid.txt").c_str(), NULL, 10);
  HANDLE h = OpenProcess(SYNCHRONIZE, FALSE, pid);
  if (!h) FALHA("não consegui abrir o processo %lu do carregador", (unsigned long)pid);
  return h;
}

static void espera_fim(HANDLE carregador) {
  VERIFICA(WaitForSingleObject(carregador, 10000) == WAIT_OBJECT_0);
  CloseHandle(carregador);
}

// The n-th start of the loader: from the working directory, with no arguments, and with
// lista.bin complete when it began.
static void confere_carregador(int n, const std::string &lista) {
  espera_fim(espera_inicio(n));
  // No command line is passed, so the loader's is its own name alone (Wine quotes it).
  std::string linha = conteudo("carregador_linha.txt");
  VERIFICA(linha == "lanvero.exe" || linha == "\"lanvero.exe\"");
  char atual[MAX_PATH];
  GetCurrentDirectoryA(sizeof atual, atual);
  VERIFICA_IGUAL(conteudo("carregador_pasta.txt"), atual);
  VERIFICA(!existe("carregador_sem_lista.txt"));
  VERIFICA(!existe("carregador_lista_longa.txt"));
  VERIFICA_IGUAL(hexadecimal(conteudo("carregador_lista.bin")), hexadecimal(lista));
}

// Runs a Unix command from inside Wine; it gives no handle worth waiting on, so it touches a
// marker when done. Paths are given as Unix paths of the Z: drive.
static std::string caminho_unix(const std::string &windows) {
  std::string r = windows;
  if (r.size() >= 2 && (r[0] == 'Z' || r[0] == 'z') && r[1] == ':') r = r.substr(2);
  for (char &c : r)
    if (c == '\\') c = '/';
  return r;
}

static std::string pasta_unix(void) {
  char atual[MAX_PATH];
  GetCurrentDirectoryA(sizeof atual, atual);
  return caminho_unix(atual);
}

static void executa_unix(const std::string &comando) {
  std::string marca = pasta_unix() + "/unix.feito";
  DeleteFileA("unix.feito");
  std::string linha = "Z:\\bin\\sh -c \"" + comando + "; touch '" + marca + "'\"";
  STARTUPINFOA si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  PROCESS_INFORMATION pi;
  std::vector<char> cmd(linha.begin(), linha.end());
  cmd.push_back(0);
  if (!CreateProcessA(NULL, cmd.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
    FALHA("não consegui executar %s (erro %lu)", comando.c_str(), (unsigned long)GetLastError());
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  for (int t = 0; t < 200 && !existe("unix.feito"); t++) espera(50);
  if (!existe("unix.feito")) FALHA("%s não terminou", comando.c_str());
  DeleteFileA("unix.feito");
}

// Whether a name of the working directory exists as Unix sees it: Wine reports no
// attributes for a link to a device.
static bool existe_unix(const char *nome) {
  DeleteFileA("unix.existe");
  std::string caminho = "'" + pasta_unix() + "/" + nome + "'";
  executa_unix("{ test -e " + caminho + " || test -L " + caminho + "; } && touch '" + pasta_unix() +
               "/unix.existe'");
  bool r = existe("unix.existe");
  DeleteFileA("unix.existe");
  return r;
}

// The bytes a PROM hex file spells, two upper or lower case digits per byte.
static std::string em_hexadecimal(const std::string &bytes) {
  std::string r;
  char par[3];
  for (size_t i = 0; i < bytes.size(); i++) {
    snprintf(par, sizeof par, i % 2 ? "%02x" : "%02X", (unsigned char)bytes[i]);
    r += par;
  }
  return r;
}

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
// The catalogue is made at start: a file deleted afterwards is still listed.
CASO(envio_prom_apagado) {
  escreve_arquivo("a.hex", "3A");
  escreve_arquivo("lista.bin", "antigo");
  instala_carregador();
  programa p = inicia();
  VERIFICA(DeleteFileA("a.hex"));
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, "Não foi possível abrir o arquivo a.hex.");
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);
  encerra(p);
}

// lista.bin cannot be made: a folder of that name, then a file the driver holds open
// without sharing. (As root, Wine writes a read-only file anyway: no fault there.)
CASO(envio_lista_nao_cria) {
  escreve_arquivo("a.hex", "3A");
  instala_carregador();
  programa p = inicia();
  seleciona(p, "a.hex");

  VERIFICA(CreateDirectoryA("lista.bin", NULL));
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_CRIA);
  VERIFICA(GetFileAttributesA("lista.bin") & FILE_ATTRIBUTE_DIRECTORY);
  verifica_inicios(p, 0);
  VERIFICA(RemoveDirectoryA("lista.bin"));

  escreve_arquivo("lista.bin", "antigo");
  HANDLE h = CreateFileA("lista.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
  VERIFICA(h != INVALID_HANDLE_VALUE);
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_CRIA);
  CloseHandle(h);
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  verifica_inicios(p, 0);

  // With the fault gone the same selection sends.
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x3A");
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
  confere_erro(p,
               "Erro de leitura no arquivo a.hex. O arquivo lista.bin incompleto foi apagado e "
               "nada foi enviado para a placa.");
  VERIFICA(!existe_unix("lista.bin"));
  verifica_inicios(p, 0);
  encerra(p);
}

// No lanvero.exe: lista.bin is written and stays; once the loader is there, a send runs it.
CASO(envio_sem_lanvero) {
  escreve_arquivo("a.hex", "0aFf");
  programa p = inicia();
  seleciona(p, "a.hex");
  pressiona(p.dialogo, ID_ENVIAR);
  confere_erro(p, NAO_INICIA);
  VERIFICA_IGUAL(hexadecimal(conteudo("lista.bin")), "0A FF");
  VERIFICA_IGUAL((long long)carregadores_rodando(p), 0LL);

  instala_carregador();
  pressiona(p.dialogo, ID_ENVIAR);
  confere_carregador(1, "\x0A\xFF");
  encerra(p);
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
