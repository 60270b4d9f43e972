// End-to-end cases of converte_prom.exe, run as a child process in the case's working
// directory: the round trip of --para-hex, an input that is also the output (by name, link
// or standard output), outputs replaced only when the whole conversion succeeded, outputs
// that cannot be replaced, and devices written in place.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"

// What the last run printed on its standard error, Windows-1252 bytes; a text stream there,
// so each line ends in CR LF.
static std::string erros;

static const char *const ARQUIVO_ERROS = "converte.erros";

// Runs converte_prom.exe with argumentos, waits for it and returns its exit code. Its
// standard input comes from entrada (NULL: NUL); its standard output goes to saida, appended
// to as ">>" does, or to NUL; its standard error is kept in erros.
static DWORD converte(const std::string &argumentos, const char *entrada = NULL, const char *saida = NULL) {
  SECURITY_ATTRIBUTES herda = {sizeof herda, NULL, TRUE};
  const DWORD partilha = FILE_SHARE_READ | FILE_SHARE_WRITE;
  HANDLE in = CreateFileA(entrada ? entrada : "NUL", GENERIC_READ, partilha, &herda, OPEN_EXISTING, 0, NULL);
  HANDLE out = CreateFileA(saida ? saida : "NUL", GENERIC_WRITE, partilha, &herda, OPEN_ALWAYS, 0, NULL);
  HANDLE err = CreateFileA(ARQUIVO_ERROS, GENERIC_WRITE, partilha, &herda, CREATE_ALWAYS, 0, NULL);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE)
    FALHA("não consegui preparar as entradas e saídas de converte_prom.exe");
  SetFilePointer(out, 0, NULL, FILE_END);

  std::string exe = pasta_programas() + "\\converte_prom.exe";
  std::string linha = "converte_prom.exe " + argumentos;
  std::vector<char> cmd(linha.begin(), linha.end());
  cmd.push_back(0);
  STARTUPINFOA si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  PROCESS_INFORMATION pi;
  if (!CreateProcessA(exe.c_str(), cmd.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
    FALHA("não consegui iniciar %s (erro %lu)", exe.c_str(), (unsigned long)GetLastError());
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    FALHA("converte_prom.exe %s não terminou em 30 s", argumentos.c_str());
  }
  DWORD codigo = 0;
  GetExitCodeProcess(pi.hProcess, &codigo);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  if (!le_arquivo(ARQUIVO_ERROS, &erros)) FALHA("não li %s", ARQUIVO_ERROS);
  DeleteFileA(ARQUIVO_ERROS);
  anota("converte_prom.exe %s -> %lu %s", argumentos.c_str(), (unsigned long)codigo, erros.c_str());
  return codigo;
}

static std::string bytes_de(const std::string &nome) {
  std::string b;
  if (!le_arquivo(nome, &b)) FALHA("não consegui ler %s", nome.c_str());
  return b;
}

// The names in the working directory, sorted: a temporary file left behind shows up here.
static std::vector<std::string> nomes(void) {
  std::vector<std::string> r;
  WIN32_FIND_DATAA d;
  HANDLE busca = FindFirstFileA("*", &d);
  if (busca == INVALID_HANDLE_VALUE) return r;
  do {
    std::string n = d.cFileName;
    if (n != "." && n != ".." && n != ARQUIVO_ERROS) r.push_back(n);
  } while (FindNextFileA(busca, &d));
  FindClose(busca);
  std::sort(r.begin(), r.end());
  return r;
}

static std::string junta(const std::vector<std::string> &v) {
  std::string r;
  for (const std::string &s : v) r += s + " ";
  return r;
}

// A Unix test on a name of the working directory, through the shell.
static bool unix_diz(const std::string &teste, const char *nome) {
  DeleteFileA("unix.sim");
  executa_unix(teste + " '" + pasta_unix() + "/" + nome + "' && touch '" + pasta_unix() + "/unix.sim'");
  bool r = existe("unix.sim");
  DeleteFileA("unix.sim");
  return r;
}

// The bytes spelled as converte_prom --para-hex writes them.
static std::string maiusculas(const std::string &bytes) {
  std::string r;
  char par[3];
  for (unsigned char b : bytes) {
    snprintf(par, sizeof par, "%02X", b);
    r += par;
  }
  return r;
}

// Every byte value to a PROM hex file and back, to files and to standard output.
CASO(converte_para_hex_ida_e_volta) {
  std::string bytes;
  for (int i = 0; i < 3 * 256; i++) bytes += (char)(i * 7 + i / 256);
  escreve_arquivo("config.bin", bytes);
  VERIFICA_IGUAL((long long)converte("--para-hex config.bin config.hex"), 0LL);
  VERIFICA_IGUAL(bytes_de("config.hex"), maiusculas(bytes));
  VERIFICA_IGUAL((long long)converte("--verifica config.hex"), 0LL);
  VERIFICA_IGUAL((long long)converte("config.hex volta.bin"), 0LL);
  VERIFICA(bytes_de("volta.bin") == bytes);

  VERIFICA_IGUAL((long long)converte("--para-hex - -", "config.bin", "padrao.hex"), 0LL);
  VERIFICA_IGUAL(bytes_de("padrao.hex"), maiusculas(bytes));
  VERIFICA_IGUAL(erros, "");
}

// Input and output are one file, by name (in any case), through a hard or a symbolic link,
// or as standard input or output: refused with the input untouched, in both directions.
CASO(converte_mesmo_arquivo) {
  escreve_arquivo("a.hex", "3A5B");
  executa_unix("cd '" + pasta_unix() + "' && ln a.hex dura.hex && ln -s a.hex ligacao.hex");
  VERIFICA(unix_diz("test -L", "ligacao.hex"));
  struct caso {
    const char *argumentos, *entrada, *saida, *nomes;
  };
  const caso casos[] = {
      {"a.hex a.hex", NULL, NULL, "a.hex"},
      {"a.hex A.HEX", NULL, NULL, "a.hex e A.HEX"},
      {"a.hex .\\a.hex", NULL, NULL, "a.hex e .\\a.hex"},
      {"a.hex dura.hex", NULL, NULL, "a.hex e dura.hex"},
      {"a.hex ligacao.hex", NULL, NULL, "a.hex e ligacao.hex"},
      {"ligacao.hex dura.hex", NULL, NULL, "ligacao.hex e dura.hex"},
      {"a.hex -", NULL, "a.hex", "a.hex e saída padrão"},
      {"- dura.hex", "a.hex", NULL, "entrada padrão e dura.hex"},
      {"--para-hex a.hex a.hex", NULL, NULL, "a.hex"},
      {"--para-hex a.hex ligacao.hex", NULL, NULL, "a.hex e ligacao.hex"},
      {"--para-hex a.hex -", NULL, "dura.hex", "a.hex e saída padrão"},
  };
  const std::vector<std::string> antes = nomes();
  for (const caso &c : casos) {
    VERIFICA_IGUAL((long long)converte(c.argumentos, c.entrada, c.saida), 1LL);
    VERIFICA_IGUAL(erros, std::string("converte_prom: ENTRADA e SAÍDA são o mesmo arquivo (") + c.nomes +
                              "); nada foi alterado.\r\n");
    VERIFICA_IGUAL(bytes_de("a.hex"), "3A5B");
    VERIFICA_IGUAL(junta(nomes()), junta(antes));
  }
  VERIFICA(unix_diz("test -L", "ligacao.hex"));
}

// An existing output is replaced whole, a new one made, and no temporary file stays; NUL,
// a device, is written in place.
CASO(converte_substitui_saida) {
  escreve_arquivo("a.hex", "0aFf");
  escreve_arquivo("lista.bin", std::string(1000, 'x'));
  VERIFICA_IGUAL((long long)converte("a.hex lista.bin"), 0LL);
  VERIFICA_IGUAL(hexadecimal(bytes_de("lista.bin")), "0A FF");
  VERIFICA_IGUAL((long long)converte("--para-hex lista.bin nova.hex"), 0LL);
  VERIFICA_IGUAL(bytes_de("nova.hex"), "0AFF");
  VERIFICA_IGUAL((long long)converte("a.hex NUL"), 0LL);
  VERIFICA_IGUAL(junta(nomes()), "a.hex lista.bin nova.hex ");
}

// A conversion whose input fails to read leaves an existing output byte for byte and makes
// none where there was none. The input is a link to /proc/self/mem, which opens but fails
// at its first byte.
CASO(converte_erro_de_leitura) {
  executa_unix("ln -s /proc/self/mem '" + pasta_unix() + "/mem.hex'");
  const char *modos[] = {"", "--para-hex "};
  for (const char *modo : modos) {
    escreve_arquivo("lista.bin", "antigo\r\n");
    std::vector<std::string> antes = nomes();
    VERIFICA_IGUAL((long long)converte(std::string(modo) + "mem.hex lista.bin"), 1LL);
    VERIFICA(erros.find("converte_prom: erro de leitura em mem.hex") != std::string::npos);
    VERIFICA(erros.find("converte_prom: lista.bin não foi alterado") != std::string::npos);
    VERIFICA_IGUAL(bytes_de("lista.bin"), "antigo\r\n");
    VERIFICA_IGUAL(junta(nomes()), junta(antes));

    VERIFICA(DeleteFileA("lista.bin"));
    antes = nomes();
    VERIFICA_IGUAL((long long)converte(std::string(modo) + "mem.hex lista.bin"), 1LL);
    VERIFICA(erros.find("converte_prom: lista.bin não foi criado") != std::string::npos);
    VERIFICA(!existe("lista.bin"));
    VERIFICA_IGUAL(junta(nomes()), junta(antes));
  }
}

// An output that exists but cannot be replaced is an error naming it, and nothing changes:
// one held open without sharing by another program, one with the read-only attribute, and
// a directory in the way.
CASO(converte_saida_intocavel) {
  escreve_arquivo("a.hex", "3A5B");
  escreve_arquivo("lista.bin", "antigo");
  const std::vector<std::string> antes = nomes();
  const char *modos[] = {"", "--para-hex "};
  for (const char *modo : modos) {
    HANDLE h = CreateFileA("lista.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    VERIFICA(h != INVALID_HANDLE_VALUE);
    DWORD codigo = converte(std::string(modo) + "a.hex lista.bin");
    CloseHandle(h);
    VERIFICA_IGUAL((long long)codigo, 1LL);
    VERIFICA_IGUAL(erros,
                   "converte_prom: não é possível substituir lista.bin: o arquivo está em uso por outro "
                   "programa; nada foi alterado.\r\n");
    VERIFICA_IGUAL(bytes_de("lista.bin"), "antigo");
    VERIFICA_IGUAL(junta(nomes()), junta(antes));

    VERIFICA(SetFileAttributesA("lista.bin", FILE_ATTRIBUTE_READONLY));
    codigo = converte(std::string(modo) + "a.hex lista.bin");
    VERIFICA(SetFileAttributesA("lista.bin", FILE_ATTRIBUTE_NORMAL));
    VERIFICA_IGUAL((long long)codigo, 1LL);
    VERIFICA_IGUAL(erros,
                   "converte_prom: não é possível substituir lista.bin: o arquivo é somente leitura; nada "
                   "foi alterado.\r\n");
    VERIFICA_IGUAL(bytes_de("lista.bin"), "antigo");
    VERIFICA_IGUAL(junta(nomes()), junta(antes));
  }

  VERIFICA(CreateDirectoryA("pasta.bin", NULL));
  VERIFICA_IGUAL((long long)converte("a.hex pasta.bin"), 1LL);
  VERIFICA(erros.find("converte_prom: não foi possível criar pasta.bin") == 0);
  VERIFICA(GetFileAttributesA("pasta.bin") & FILE_ATTRIBUTE_DIRECTORY);
  VERIFICA(RemoveDirectoryA("pasta.bin"));  // still empty
  VERIFICA_IGUAL(junta(nomes()), junta(antes));
}

// A full disk through a link to /dev/full: the device is written in place, the message names
// the output, and the link stays a link to the device. A short conversion fails only in the
// final flush, a long one in the middle.
CASO(converte_disco_cheio) {
  escreve_arquivo("curto.hex", "3A5B");
  escreve_arquivo("longo.hex", std::string(400000, '7'));
  executa_unix("ln -s /dev/full '" + pasta_unix() + "/cheio.bin'");
  const std::vector<std::string> antes = nomes();
  const char *casos[] = {"curto.hex cheio.bin", "longo.hex cheio.bin", "--para-hex curto.hex cheio.bin",
                         "--para-hex longo.hex cheio.bin"};
  for (const char *c : casos) {
    VERIFICA_IGUAL((long long)converte(c), 1LL);
    VERIFICA(erros.find("converte_prom: erro ao gravar cheio.bin") == 0);
    VERIFICA(unix_diz("test -L", "cheio.bin"));
    VERIFICA(unix_diz("test -c", "cheio.bin"));
    VERIFICA_IGUAL(junta(nomes()), junta(antes));
  }
}
