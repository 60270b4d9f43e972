// End-to-end cases of converte_prom.exe, run as a child process in the case's working
// directory: the round trip of --para-hex, an input that is also the output (by name, link
// or standard output), outputs replaced only when the whole conversion succeeded, outputs
// that cannot be replaced, devices written in place, the causes that the messages give,
// and messages read back from a console as it shows them.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/driver.h"
#include "tests/e2e/semente_fixa.h"
#include "tests/mensagens_converte_prom.h"

// What the last run printed on its standard error, Windows-1252 bytes; a text stream there,
// so each line ends in CR LF.
static std::string erros;

static const char *const ARQUIVO_ERROS = "converte.erros";

static SECURITY_ATTRIBUTES herda = {sizeof herda, NULL, TRUE};
static const DWORD PARTILHA = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The program that the cases run: converte_prom.exe, or a test build of it.
static const char *programa_converte = "converte_prom.exe";

// A call of KERNEL32 to fail once, as "FUNCAO N ERRO": the run then goes through the
// injector of tests/falhas (injeta_falha.exe, beside the driver), which makes the N-th call
// of FUNCAO fail with the Windows code ERRO and writes its report to ARQUIVO_FALHA. Empty:
// the program runs by itself.
static std::string falha_injetada;
static const char *const ARQUIVO_FALHA = "converte.falha";

// Runs converte_prom.exe with argumentos (UTF-16, so that any name can be given) and the
// three standard handles given, which it inherits, and returns its exit code. descritores,
// when given, is the C runtime's own record of inherited descriptors, which the start-up
// record carries.
static DWORD executa_converte(const std::wstring &argumentos, HANDLE in, HANDLE out, HANDLE err,
                              std::vector<BYTE> *descritores = NULL) {
  std::wstring exe = largo(pasta_programas()) + L"\\" + largo(programa_converte);
  std::wstring linha = L"converte_prom.exe " + argumentos;
  if (!falha_injetada.empty()) {
    linha = L"injeta_falha.exe " + largo(ARQUIVO_FALHA) + L" " + largo(falha_injetada) + L" \"" + exe +
            L"\" " + argumentos;
    exe = largo(pasta_programas()) + L"\\injeta_falha.exe";
  }
  std::vector<wchar_t> cmd(linha.begin(), linha.end());
  cmd.push_back(0);
  STARTUPINFOW si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdInput = in;
  si.hStdOutput = out;
  si.hStdError = err;
  if (descritores) {
    si.cbReserved2 = (WORD)descritores->size();
    si.lpReserved2 = descritores->data();
  }
  PROCESS_INFORMATION pi;
  int tentativas = 0;
  while (!CreateProcessW(exe.c_str(), cmd.data(), NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi))
    if (!tenta_iniciar_de_novo(&tentativas))
      FALHA("não consegui iniciar converte_prom.exe (erro %lu)", (unsigned long)GetLastError());
  if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) {
    TerminateProcess(pi.hProcess, 1);
    FALHA("converte_prom.exe não terminou em 30 s");
  }
  DWORD codigo = 0;
  GetExitCodeProcess(pi.hProcess, &codigo);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return codigo;
}

// Runs converte_prom.exe with argumentos and returns its exit code. Its standard input
// comes from entrada (NULL: NUL); its standard output goes to saida, appended to as ">>"
// does (criacao OPEN_ALWAYS) or emptied first as ">" does (CREATE_ALWAYS), or to NUL; its
// standard error is kept in erros. Arguments in Windows-1252 are the driver's own text.
static DWORD converte(const std::wstring &argumentos, const char *entrada = NULL, const char *saida = NULL,
                      DWORD criacao = OPEN_ALWAYS) {
  HANDLE in = CreateFileA(entrada ? entrada : "NUL", GENERIC_READ, PARTILHA, &herda, OPEN_EXISTING, 0, NULL);
  HANDLE out = CreateFileA(saida ? saida : "NUL", GENERIC_WRITE, PARTILHA, &herda, criacao, 0, NULL);
  HANDLE err = CreateFileA(ARQUIVO_ERROS, GENERIC_WRITE, PARTILHA, &herda, CREATE_ALWAYS, 0, NULL);
  if (in == INVALID_HANDLE_VALUE || out == INVALID_HANDLE_VALUE || err == INVALID_HANDLE_VALUE)
    FALHA("não consegui preparar as entradas e saídas de converte_prom.exe");
  SetFilePointer(out, 0, NULL, FILE_END);
  DWORD codigo = executa_converte(argumentos, in, out, err);
  CloseHandle(in);
  CloseHandle(out);
  CloseHandle(err);
  erros = conteudo(ARQUIVO_ERROS);
  DeleteFileA(ARQUIVO_ERROS);
  if (!falha_injetada.empty()) {
    // The injector's report: a run it could not make (exit code 125) is no run of the tool.
    std::string relatorio;
    le_arquivo(ARQUIVO_FALHA, &relatorio);
    DeleteFileA(ARQUIVO_FALHA);
    if (codigo == 125 || relatorio.find("iniciada") == std::string::npos ||
        relatorio.find("\nerro ") != std::string::npos)
      FALHA("o injetor não rodou converte_prom.exe com %s (código %lu): %s", falha_injetada.c_str(),
            (unsigned long)codigo, relatorio.c_str());
  }
  anota("converte_prom.exe %s -> %lu %s", legivel_largo(argumentos).c_str(), (unsigned long)codigo,
        erros.c_str());
  return codigo;
}
static DWORD converte(const std::string &argumentos, const char *entrada = NULL, const char *saida = NULL,
                      DWORD criacao = OPEN_ALWAYS) {
  return converte(largo(argumentos), entrada, saida, criacao);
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

// Every byte value to a PROM hex file and back, to files and to standard output.
CASO(converte_para_hex_ida_e_volta) {
  std::string bytes;
  for (int i = 0; i < 3 * 256; i++) bytes += (char)(i * 7 + i / 256);
  escreve_arquivo("config.bin", bytes);
  VERIFICA_IGUAL((long long)converte("--para-hex config.bin config.hex"), 0LL);
  VERIFICA_IGUAL(conteudo("config.hex"), em_hexadecimal(bytes, MAIUSCULAS));
  VERIFICA_IGUAL((long long)converte("--verifica config.hex"), 0LL);
  VERIFICA_IGUAL((long long)converte("config.hex volta.bin"), 0LL);
  VERIFICA(conteudo("volta.bin") == bytes);

  VERIFICA_IGUAL((long long)converte("--para-hex - -", "config.bin", "padrao.hex"), 0LL);
  VERIFICA_IGUAL(conteudo("padrao.hex"), em_hexadecimal(bytes, MAIUSCULAS));
  VERIFICA_IGUAL(erros, "");
}

// Input and output are one file, by name (in any case), through a hard or a symbolic link,
// or as standard input or output: refused with the input untouched, in both directions.
CASO(converte_mesmo_arquivo) {
  escreve_arquivo("a.hex", "3A5B");
  executa_unix("cd '" + pasta_unix() + "' && ln a.hex dura.hex && ln -s a.hex ligacao.hex");
  VERIFICA(unix_diz("test -L", "ligacao.hex"));
  struct caso {
    const char *argumentos, *entrada, *saida;
    std::string mensagem;
  };
  const caso casos[] = {
      {"a.hex a.hex", NULL, NULL, preenche(CP_MESMO_ARQUIVO, "\"a.hex\"")},
      {"a.hex A.HEX", NULL, NULL, preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", "\"A.HEX\"")},
      {"a.hex .\\a.hex", NULL, NULL, preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", "\".\\a.hex\"")},
      {"a.hex dura.hex", NULL, NULL, preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", "\"dura.hex\"")},
      {"a.hex ligacao.hex", NULL, NULL,
       preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", "\"ligacao.hex\"")},
      {"ligacao.hex dura.hex", NULL, NULL,
       preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"ligacao.hex\"", "\"dura.hex\"")},
      {"a.hex -", NULL, "a.hex", preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", CP_NOME_SAIDA_PADRAO)},
      {"- dura.hex", "a.hex", NULL,
       preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, CP_NOME_ENTRADA_PADRAO, "\"dura.hex\"")},
      {"--para-hex a.hex a.hex", NULL, NULL, preenche(CP_MESMO_ARQUIVO, "\"a.hex\"")},
      {"--para-hex a.hex ligacao.hex", NULL, NULL,
       preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", "\"ligacao.hex\"")},
      {"--para-hex a.hex -", NULL, "dura.hex",
       preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"a.hex\"", CP_NOME_SAIDA_PADRAO)},
  };
  const std::vector<std::string> antes = nomes_em(".");
  for (const caso &c : casos) {
    VERIFICA_IGUAL((long long)converte(c.argumentos, c.entrada, c.saida), 1LL);
    VERIFICA_IGUAL(erros, c.mensagem + "\r\n");
    VERIFICA_IGUAL(conteudo("a.hex"), "3A5B");
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));
  }
  VERIFICA(unix_diz("test -L", "ligacao.hex"));
}

// An existing output is replaced whole, a new one made, and no temporary file stays; NUL,
// a device, is written in place.
CASO(converte_substitui_saida) {
  escreve_arquivo("a.hex", "0aFf");
  escreve_arquivo("lista.bin", std::string(1000, 'x'));
  VERIFICA_IGUAL((long long)converte("a.hex lista.bin"), 0LL);
  VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "0A FF");
  VERIFICA_IGUAL((long long)converte("--para-hex lista.bin nova.hex"), 0LL);
  VERIFICA_IGUAL(conteudo("nova.hex"), "0AFF");
  VERIFICA_IGUAL((long long)converte("a.hex NUL"), 0LL);
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex lista.bin nova.hex ");
}

// The system's code for a read of the first byte of nome, which has to fail.
static DWORD codigo_da_leitura(const char *nome) {
  HANDLE h = CreateFileA(nome, GENERIC_READ, PARTILHA, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) FALHA("%s não abre (erro %lu)", nome, GetLastError());
  char byte;
  DWORD lidos;
  BOOL leu = ReadFile(h, &byte, 1, &lidos, NULL);
  DWORD codigo = GetLastError();
  CloseHandle(h);
  if (leu) FALHA("a leitura de %s não falhou", nome);
  return codigo;
}

// A conversion whose input fails to read leaves an existing output byte for byte and makes
// none where there was none; the message gives the system's code, which has no phrase of
// its own (not the C runtime's errno). The input is a link to /proc/self/mem, which opens
// but fails at its first byte.
CASO(converte_erro_de_leitura) {
  executa_unix("ln -s /proc/self/mem '" + pasta_unix() + "/mem.hex'");
  const std::string leitura =
      preenche(CP_ERRO_DE_LEITURA, "\"mem.hex\"",
               ("erro " + std::to_string(codigo_da_leitura("mem.hex")) + " do sistema").c_str()) +
      "\r\n";
  const char *modos[] = {"", "--para-hex "};
  for (const char *modo : modos) {
    escreve_arquivo("lista.bin", "antigo\r\n");
    std::vector<std::string> antes = nomes_em(".");
    VERIFICA_IGUAL((long long)converte(std::string(modo) + "mem.hex lista.bin"), 1LL);
    VERIFICA_IGUAL(erros, leitura + preenche(CP_NAO_ALTERADO, "\"lista.bin\"") + "\r\n");
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo\r\n");
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));

    VERIFICA(DeleteFileA("lista.bin"));
    antes = nomes_em(".");
    VERIFICA_IGUAL((long long)converte(std::string(modo) + "mem.hex lista.bin"), 1LL);
    VERIFICA_IGUAL(erros, leitura + preenche(CP_NAO_CRIADO, "\"lista.bin\"") + "\r\n");
    VERIFICA(!existe("lista.bin"));
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));
  }
}

// An output that exists but cannot be replaced is an error naming it, and nothing changes:
// one held open without sharing by another program, one with the read-only attribute, and
// a directory in the way.
CASO(converte_saida_intocavel) {
  escreve_arquivo("a.hex", "3A5B");
  escreve_arquivo("lista.bin", "antigo");
  const std::vector<std::string> antes = nomes_em(".");
  const char *modos[] = {"", "--para-hex "};
  for (const char *modo : modos) {
    HANDLE h = CreateFileA("lista.bin", GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    VERIFICA(h != INVALID_HANDLE_VALUE);
    DWORD codigo = converte(std::string(modo) + "a.hex lista.bin");
    CloseHandle(h);
    VERIFICA_IGUAL((long long)codigo, 1LL);
    VERIFICA_IGUAL(
        erros,
        preenche(CP_NAO_SUBSTITUI, "\"lista.bin\"", "o arquivo está em uso por outro programa") + "\r\n");
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));

    VERIFICA(SetFileAttributesA("lista.bin", FILE_ATTRIBUTE_READONLY));
    codigo = converte(std::string(modo) + "a.hex lista.bin");
    VERIFICA(SetFileAttributesA("lista.bin", FILE_ATTRIBUTE_NORMAL));
    VERIFICA_IGUAL((long long)codigo, 1LL);
    VERIFICA_IGUAL(
        erros,
        preenche(CP_NAO_SUBSTITUI, "\"lista.bin\"", "o arquivo está protegido contra gravação") + "\r\n");
    VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));
  }

  VERIFICA(CreateDirectoryA("pasta.bin", NULL));
  VERIFICA_IGUAL((long long)converte("a.hex pasta.bin"), 1LL);
  VERIFICA_IGUAL(erros, preenche(CP_NAO_CRIA, "\"pasta.bin\"", "é uma pasta, não um arquivo") + "\r\n");
  VERIFICA(GetFileAttributesA("pasta.bin") & FILE_ATTRIBUTE_DIRECTORY);
  VERIFICA(RemoveDirectoryA("pasta.bin"));  // still empty
  VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));
}

// A full disk through a link to /dev/full: the device is written in place, the message names
// the output, and the link stays a link to the device. A short conversion fails only in the
// final flush, a long one in the middle.
CASO(converte_disco_cheio) {
  escreve_arquivo("curto.hex", "3A5B");
  escreve_arquivo("longo.hex", std::string(400000, '7'));
  executa_unix("ln -s /dev/full '" + pasta_unix() + "/cheio.bin'");
  const std::vector<std::string> antes = nomes_em(".");
  const char *casos[] = {"curto.hex cheio.bin", "longo.hex cheio.bin", "--para-hex curto.hex cheio.bin",
                         "--para-hex longo.hex cheio.bin"};
  for (const char *c : casos) {
    VERIFICA_IGUAL((long long)converte(c), 1LL);
    VERIFICA_IGUAL(erros, preenche(CP_ERRO_AO_GRAVAR, "\"cheio.bin\"", "o disco está cheio") + "\r\n");
    VERIFICA(unix_diz("test -L", "cheio.bin"));
    VERIFICA(unix_diz("test -c", "cheio.bin"));
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));
  }
}

// An input or an output that cannot be opened: the whole message, with its cause in the
// words of the send's boxes, in both directions and for --verifica; nothing is made.
CASO(converte_causas) {
  escreve_arquivo("a.hex", "3A5B");
  VERIFICA(CreateDirectoryA("pasta.hex", NULL));
  const std::vector<std::string> antes = nomes_em(".");
  struct caso {
    const char *argumentos;
    std::string mensagem;
  };
  const std::string nao_e_pasta = preenche(CP_CAUSA_NAO_E_PASTA, "a.hex");
  const caso casos[] = {
      {"falta.hex lista.bin", preenche(CP_NAO_ABRE, "\"falta.hex\"", "o arquivo não existe")},
      {"nao\\falta.hex lista.bin", preenche(CP_NAO_ABRE, "\"nao\\falta.hex\"", "a pasta não existe")},
      {"a.hex\\falta.hex lista.bin", preenche(CP_NAO_ABRE, "\"a.hex\\falta.hex\"", nao_e_pasta.c_str())},
      {"pasta.hex lista.bin", preenche(CP_NAO_ABRE, "\"pasta.hex\"", "é uma pasta, não um arquivo")},
      {"a.hex nao\\lista.bin", preenche(CP_NAO_CRIA, "\"nao\\lista.bin\"", "a pasta não existe")},
      {"a.hex a.hex\\lista.bin", preenche(CP_NAO_CRIA, "\"a.hex\\lista.bin\"", nao_e_pasta.c_str())},
      {"a.hex \"\"", preenche(CP_NAO_CRIA, "\"\"", CP_CAUSA_NOME_VAZIO)},
      {"\"\" lista.bin", preenche(CP_NAO_ABRE, "\"\"", CP_CAUSA_NOME_VAZIO)},
      {"a.hex pasta.hex", preenche(CP_NAO_CRIA, "\"pasta.hex\"", "é uma pasta, não um arquivo")},
  };
  const char *modos[] = {"", "--para-hex "};
  for (const char *modo : modos) {
    for (const caso &c : casos) {
      VERIFICA_IGUAL((long long)converte(std::string(modo) + c.argumentos), 1LL);
      VERIFICA_IGUAL(erros, c.mensagem + "\r\n");
      VERIFICA_IGUAL(junta(nomes_em(".")), junta(antes));
    }
  }
  VERIFICA_IGUAL((long long)converte("--verifica falta.hex"), 1LL);
  VERIFICA_IGUAL(erros, preenche(CP_NAO_ABRE, "\"falta.hex\"", "o arquivo não existe") + "\r\n");
  VERIFICA_IGUAL((long long)converte("--verifica pasta.hex"), 1LL);
  VERIFICA_IGUAL(erros, preenche(CP_NAO_ABRE, "\"pasta.hex\"", "é uma pasta, não um arquivo") + "\r\n");
}

// --- a console as the standard output or error -------------------------------------------

// Gives the driver a console of its own whose output code page is Brazil's OEM one (850):
// there, bytes written as bytes show "não" as "nÒo". Its window is hidden: Wine shows one
// on the test's screen.
static void console_propria(void) {
  FreeConsole();
  if (!AllocConsole()) FALHA("não consegui criar um console (erro %lu)", (unsigned long)GetLastError());
  ShowWindow(GetConsoleWindow(), SW_HIDE);
  if (!SetConsoleOutputCP(850)) FALHA("o console não aceitou a página de código 850");
}

// A new, empty screen buffer of that console, which converte_prom.exe inherits.
static HANDLE tela_nova(void) {
  HANDLE tela = CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, PARTILHA, &herda,
                                          CONSOLE_TEXTMODE_BUFFER, NULL);
  if (tela == INVALID_HANDLE_VALUE)
    FALHA("não consegui criar uma tela de console (erro %lu)", GetLastError());
  return tela;
}

// The rows of a screen buffer as the console shows them, down to the cursor's row, without
// their trailing blanks: a text that ends with a line end leaves an empty last row.
static std::vector<std::wstring> linhas_da_tela(HANDLE tela) {
  CONSOLE_SCREEN_BUFFER_INFO info;
  VERIFICA(GetConsoleScreenBufferInfo(tela, &info));
  std::vector<std::wstring> r;
  std::vector<wchar_t> linha((size_t)info.dwSize.X);
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; y++) {
    DWORD lidos = 0;
    COORD origem = {0, y};
    VERIFICA(ReadConsoleOutputCharacterW(tela, linha.data(), (DWORD)linha.size(), origem, &lidos));
    std::wstring texto(linha.data(), lidos);
    texto.erase(texto.find_last_not_of(L' ') + 1);
    r.push_back(texto);
  }
  return r;
}

// Windows-1252 text, line by line at each CR LF, as a console would show it: the lines
// that a file or a pipe got, to compare with what the console got.
static std::vector<std::wstring> linhas_de(const std::string &bytes) {
  std::vector<std::wstring> r(1);
  for (size_t i = 0; i < bytes.size(); i++) {
    if (bytes.compare(i, 2, "\r\n") == 0) {
      r.push_back(std::wstring());
      i++;
      continue;
    }
    wchar_t c;
    VERIFICA(MultiByteToWideChar(1252, 0, &bytes[i], 1, &c, 1) == 1);
    r.back() += c;
  }
  return r;
}

// Rows for a failure message: ASCII as it is, any other character as <U+XXXX>, one row per
// line, so that two lists compare exactly and read in the log.
static std::string escapa(const std::vector<std::wstring> &linhas) {
  std::string r;
  for (const std::wstring &l : linhas) r += legivel_largo(l) + "\n";
  return r;
}

// Wine's msvcrt, unlike Windows's, turns what a program writes to a console through a text
// stream into UTF-16 itself, and so would show the accents of a program that writes bytes.
// The console descriptor is therefore handed over in the C runtime's record of inherited
// descriptors (their number, a flag byte each, a handle each) as an open text descriptor
// that is no terminal: Wine's msvcrt then writes its bytes, as Windows's always does.
static std::vector<BYTE> descritor_de_bytes(int descritor, HANDLE h) {
  enum { ABERTO = 0x01, TEXTO = 0x80 };
  const unsigned quantos = 3;
  std::vector<BYTE> r(sizeof quantos + quantos * (1 + sizeof(HANDLE)));
  memcpy(r.data(), &quantos, sizeof quantos);
  r[sizeof quantos + descritor] = ABERTO | TEXTO;
  for (unsigned i = 0; i < quantos; i++) {
    HANDLE valor = (int)i == descritor ? h : INVALID_HANDLE_VALUE;
    memcpy(r.data() + sizeof quantos + quantos + i * sizeof(HANDLE), &valor, sizeof valor);
  }
  return r;
}

// Runs converte_prom.exe with a new screen buffer of the console as its standard output
// (console_saida) or error, the other one and its input on NUL; returns its exit code and
// the rows of the screen buffer.
static DWORD converte_no_console(const std::wstring &argumentos, bool console_saida,
                                 std::vector<std::wstring> *linhas) {
  HANDLE tela = tela_nova();
  HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, PARTILHA, &herda, OPEN_EXISTING, 0, NULL);
  VERIFICA(nul != INVALID_HANDLE_VALUE);
  std::vector<BYTE> descritores = descritor_de_bytes(console_saida ? 1 : 2, tela);
  DWORD codigo =
      executa_converte(argumentos, nul, console_saida ? tela : nul, console_saida ? nul : tela, &descritores);
  *linhas = linhas_da_tela(tela);
  CloseHandle(nul);
  CloseHandle(tela);
  anota("converte_prom.exe %s -> %lu, no console:\n%s", legivel_largo(argumentos).c_str(),
        (unsigned long)codigo, escapa(*linhas).c_str());
  return codigo;
}

// Runs converte_prom.exe with a pipe as its standard error; returns its exit code and keeps
// in erros what came through the pipe (a short message: the pipe holds it whole).
static DWORD converte_no_cano(const std::wstring &argumentos) {
  HANDLE leitura, escrita;
  VERIFICA(CreatePipe(&leitura, &escrita, &herda, 1 << 16));
  SetHandleInformation(leitura, HANDLE_FLAG_INHERIT, 0);
  HANDLE nul = CreateFileA("NUL", GENERIC_READ | GENERIC_WRITE, PARTILHA, &herda, OPEN_EXISTING, 0, NULL);
  VERIFICA(nul != INVALID_HANDLE_VALUE);
  DWORD codigo = executa_converte(argumentos, nul, nul, escrita);
  CloseHandle(escrita);
  CloseHandle(nul);
  erros.clear();
  char bloco[4096];
  DWORD lidos;
  while (ReadFile(leitura, bloco, sizeof bloco, &lidos, NULL) && lidos > 0) erros.append(bloco, lidos);
  CloseHandle(leitura);
  return codigo;
}

// On a console the messages show their accents whatever its code page, because they are
// written as UTF-16; to a file or a pipe they stay Windows-1252 bytes, line for line the
// same text. Converted data written to "-" stays bytes on a console too: there the
// console's code page shows them.
CASO(converte_console) {
  console_propria();
  escreve_arquivo("v.hex", "3A5B");
  std::vector<std::wstring> tela;

  // An error message, on the console, in a file and through a pipe.
  const std::string falta = preenche(CP_NAO_ABRE, "\"falta.hex\"", "o arquivo não existe") + "\r\n";
  VERIFICA_IGUAL((long long)converte_no_console(L"falta.hex lista.bin", false, &tela), 1LL);
  VERIFICA_IGUAL(escapa(tela), escapa(linhas_de(falta)));
  VERIFICA(tela[0].find(L"n\u00e3o foi poss\u00edvel") != std::wstring::npos);
  VERIFICA_IGUAL((long long)converte("falta.hex lista.bin"), 1LL);
  VERIFICA_IGUAL(erros, falta);
  VERIFICA_IGUAL((long long)converte_no_cano(L"falta.hex lista.bin"), 1LL);
  VERIFICA_IGUAL(erros, falta);
  VERIFICA(!existe("lista.bin"));

  // A name that Windows-1252 cannot spell: the console shows the user's own name, a file
  // gets "?" in its place, in the message only.
  VERIFICA_IGUAL((long long)converte_no_console(L"falta\u0141.hex lista.bin", false, &tela), 1LL);
  std::vector<std::wstring> esperadas =
      linhas_de(preenche(CP_NAO_ABRE, "\"falta\x01.hex\"", "o arquivo não existe"));
  std::replace(esperadas[0].begin(), esperadas[0].end(), L'\x01', L'\u0141');
  esperadas.push_back(L"");
  VERIFICA_IGUAL(escapa(tela), escapa(esperadas));
  VERIFICA_IGUAL((long long)converte(L"falta\u0141.hex lista.bin"), 1LL);
  VERIFICA_IGUAL(erros, preenche(CP_NAO_ABRE, "\"falta?.hex\"", "o arquivo não existe") + "\r\n");

  // Wrong arguments: two lines on standard error.
  VERIFICA_IGUAL((long long)converte_no_console(L"", false, &tela), 2LL);
  VERIFICA_IGUAL(escapa(tela), escapa({largo(CP_FALTAM_ENTRADA_E_SAIDA), largo(CP_PARA_VER_COMO_USAR), L""}));
  VERIFICA(tela[0].find(L"SA\u00cdDA") != std::wstring::npos);
  VERIFICA_IGUAL((long long)converte(""), 2LL);
  VERIFICA_IGUAL(escapa(tela), escapa(linhas_de(erros)));

  // The usage text on standard output: every line on a row of its own, as a file gets it.
  VERIFICA_IGUAL((long long)converte_no_console(L"--ajuda", true, &tela), 0LL);
  VERIFICA(tela.size() > 3);
  VERIFICA_IGUAL(escapa(std::vector<std::wstring>(tela.begin(), tela.begin() + 2)),
                 escapa({L"Uso: converte_prom [--] ENTRADA SA\u00cdDA",
                         L"     converte_prom --para-hex [--] ENTRADA SA\u00cdDA"}));
  VERIFICA_IGUAL((long long)converte("--ajuda", NULL, "ajuda.txt", CREATE_ALWAYS), 0LL);
  VERIFICA_IGUAL(escapa(tela), escapa(linhas_de(conteudo("ajuda.txt"))));

  // --verifica writes to standard output.
  VERIFICA_IGUAL((long long)converte_no_console(L"--verifica v.hex", true, &tela), 0LL);
  VERIFICA_IGUAL(escapa(tela),
                 escapa({largo(preenche(CP_FORMATO_CORRETO, "\"v.hex\"", 2ULL, 0x98C944FAUL)), L""}));

  // "n", 0xE3, "o", CR, LF as data: the console shows 0xE3 by code page 850.
  escreve_arquivo("dados.hex", "6EE36F0D0A");
  VERIFICA_IGUAL((long long)converte_no_console(L"dados.hex -", true, &tela), 0LL);
  VERIFICA_IGUAL(escapa(tela), escapa({L"n\u00d2o", L""}));
}

// --- names in any alphabet, redirections of a Unix shell, long folders, interruptions -----

// Files whose names Windows-1252 cannot spell, read and listed in UTF-16 (escreve_arquivo_largo
// makes them).
static std::string bytes_largo(const std::wstring &nome) {
  HANDLE h = CreateFileW(nome.c_str(), GENERIC_READ, PARTILHA, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) FALHA("não consegui abrir %s", legivel_largo(nome).c_str());
  std::string r;
  char bloco[4096];
  DWORD lidos;
  while (ReadFile(h, bloco, sizeof bloco, &lidos, NULL) && lidos > 0) r.append(bloco, lidos);
  CloseHandle(h);
  return r;
}

static std::vector<std::wstring> nomes_largos(void) {
  std::vector<std::wstring> r;
  WIN32_FIND_DATAW d;
  HANDLE busca = FindFirstFileW(L"*", &d);
  if (busca == INVALID_HANDLE_VALUE) return r;
  do {
    std::wstring n = d.cFileName;
    if (n != L"." && n != L"..") r.push_back(n);
  } while (FindNextFileW(busca, &d));
  FindClose(busca);
  std::sort(r.begin(), r.end());
  return r;
}

// Names with letters and signs that Windows-1252 lacks, which the ANSI code page would turn
// into look-alikes: each names exactly its file, as input and as output, in both directions;
// the look-alike files are never touched, and a full-width solidus is no folder separator.
CASO(converte_nomes_fora_do_1252) {
  escreve_arquivo("in.hex", "3A5B");
  escreve_arquivo("dados.bin", "\x3A\x5B");
  escreve_arquivo("L.bin", "velho");
  escreve_arquivo("L.hex", "velho");
  VERIFICA(CreateDirectoryA("sub", NULL));
  escreve_arquivo_largo(L"\u0141\u00f3d\u017a.hex", "4142");
  struct caso {
    const wchar_t *argumentos, *saida;
    const char *bytes;
  };
  const caso casos[] = {
      {L"in.hex \u0141.bin", L"\u0141.bin", "\x3A\x5B"},
      {L"in.hex sub\uff0fx.bin", L"sub\uff0fx.bin", "\x3A\x5B"},
      {L"\u0141\u00f3d\u017a.hex ok.bin", L"ok.bin", "AB"},
      {L"--para-hex dados.bin \u0141.hex", L"\u0141.hex", "3A5B"},
  };
  for (const caso &c : casos) {
    VERIFICA_IGUAL((long long)converte(c.argumentos), 0LL);
    VERIFICA_IGUAL(erros, "");
    VERIFICA_IGUAL(em_hexadecimal(bytes_largo(c.saida), PARA_LER), em_hexadecimal(c.bytes, PARA_LER));
  }
  VERIFICA_IGUAL(conteudo("L.bin"), "velho");
  VERIFICA_IGUAL(conteudo("L.hex"), "velho");
  VERIFICA(!existe("sub\\x.bin"));
  const std::vector<std::wstring> esperados = {
      L"L.bin", L"L.hex",          L"dados.bin",  L"in.hex",     L"ok.bin",
      L"sub",   L"sub\uff0fx.bin", L"\u0141.bin", L"\u0141.hex", L"\u0141\u00f3d\u017a.hex"};
  VERIFICA_IGUAL(escapa(nomes_largos()), escapa(esperados));
}

// Runs converte_prom.exe from a Unix shell, as a user of Wine does, with the shell's own
// redirections after the arguments; returns its exit code and keeps its standard error,
// without carriage returns, in erros. With errosproprios the redirections place standard
// error themselves, and erros is left empty.
static long long converte_do_shell(const std::string &argumentos_e_redirecoes, bool errosproprios = false) {
  DeleteFileA("converte.codigo");
  DeleteFileA("converte.erros");
  executa_unix("cd '" + pasta_unix() + "' && \"$WINE\" '" + caminho_unix(pasta_programas()) +
               "/converte_prom.exe' " + argumentos_e_redirecoes + (errosproprios ? "" : " 2>converte.erros") +
               "; echo $? >converte.codigo");
  std::string codigo;
  erros.clear();
  if (!le_arquivo("converte.codigo", &codigo) || (!errosproprios && !le_arquivo("converte.erros", &erros)))
    FALHA("converte_prom.exe não deixou o seu código de saída");
  DeleteFileA("converte.codigo");
  DeleteFileA("converte.erros");
  erros.erase(std::remove(erros.begin(), erros.end(), '\r'), erros.end());
  anota("do shell: converte_prom.exe %s -> %s %s", argumentos_e_redirecoes.c_str(), codigo.c_str(),
        erros.c_str());
  return atoll(codigo.c_str());
}

// Standard streams that are files: a Unix shell's redirections give handles whose identity
// only ntdll tells; cmd.exe's ">" empties the input before the tool starts. The input is
// never written, what the tool says is true, and a plain redirection to another file works.
CASO(converte_redirecionamentos) {
  const std::string vazia = preenche(CP_SAIDA_ESVAZIOU_A_ENTRADA, CP_NOME_SAIDA_PADRAO, "\"e.hex\"") + "\n";
  const std::string na_saida =
      preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, "\"in.hex\"", CP_NOME_SAIDA_PADRAO) + "\n";
  struct caso {
    const char *shell;       // arguments and redirections of a Unix shell; NULL: as cmd.exe starts it
    const char *argumentos;  // for cmd.exe, with e.hex emptied as its standard output
    long long codigo;
    std::string mensagem;
    const char *saida;  // the bytes of out.bin afterwards; NULL: none
  };
  const caso casos[] = {
      {"in.hex - >>in.hex", NULL, 1, na_saida, NULL},
      {"- in.hex <in.hex", NULL, 1,
       preenche(CP_MESMO_ARQUIVO_DOIS_NOMES, CP_NOME_ENTRADA_PADRAO, "\"in.hex\"") + "\n", NULL},
      {"in.hex - 1<>in.hex", NULL, 1, na_saida, NULL},
      {"--para-hex in.hex - >>in.hex", NULL, 1, na_saida, NULL},
      {"in.hex - >out.bin", NULL, 0, "", "\x3A\x5B"},
      {"e.hex - >e.hex", NULL, 1, vazia, NULL},
      {NULL, "e.hex -", 1, vazia, NULL},
  };
  for (const caso &c : casos) {
    escreve_arquivo("in.hex", "3A5B");
    escreve_arquivo("e.hex", "3A5B");
    DeleteFileA("out.bin");
    long long codigo;
    if (c.shell) {
      codigo = converte_do_shell(c.shell);
    } else {
      codigo = converte(c.argumentos, NULL, "e.hex", CREATE_ALWAYS);
      erros.erase(std::remove(erros.begin(), erros.end(), '\r'), erros.end());
    }
    VERIFICA_IGUAL(codigo, c.codigo);
    VERIFICA_IGUAL(erros, c.mensagem);
    VERIFICA_IGUAL(conteudo("in.hex"), "3A5B");
    if (c.saida)
      VERIFICA_IGUAL(em_hexadecimal(conteudo("out.bin"), PARA_LER), em_hexadecimal(c.saida, PARA_LER));
    else
      VERIFICA(!existe("out.bin"));
  }
}

// Outputs in folders whose whole path nears MAX_PATH, the limit of the calls that take no
// "\\?\" name: the temporary file's name is checked before it is made, so that an output
// that fits is made, and one whose temporary file would not fit is refused with a clear
// cause; no temporary file stays.
CASO(converte_pasta_longa) {
  escreve_arquivo("in.hex", "3A5B");
  wchar_t atual[MAX_PATH];
  DWORD n = GetCurrentDirectoryW(MAX_PATH, atual);
  VERIFICA(n > 0 && n < 200);
  struct caso {
    size_t total;  // the folder's whole path, in characters
    bool cabe;
  };
  // The temporary file's name takes 12 characters and its separator, x.bin 5 and its own.
  const caso casos[] = {{246, true}, {247, false}, {254, false}};
  for (const caso &c : casos) {
    std::string pasta(c.total - n - 1, 'p');
    VERIFICA(CreateDirectoryA(pasta.c_str(), NULL));
    const std::string saida = pasta + "\\x.bin";
    long long codigo = converte("in.hex " + saida);
    if (c.cabe) {
      VERIFICA_IGUAL(codigo, 0LL);
      VERIFICA_IGUAL(erros, "");
      VERIFICA_IGUAL(em_hexadecimal(conteudo(saida), PARA_LER), "3A 5B");
      VERIFICA(DeleteFileA(saida.c_str()));
    } else {
      VERIFICA_IGUAL(codigo, 1LL);
      VERIFICA_IGUAL(erros, preenche(CP_NAO_CRIA, entre_aspas(saida).c_str(), CP_CAUSA_NOME_LONGO) + "\r\n");
    }
    anota("pasta de %zu caracteres", c.total);
    VERIFICA(RemoveDirectoryA(pasta.c_str()));  // empty: nothing stayed in it
  }
}

// Ctrl+C while a conversion waits for more input, as a Unix terminal gives it (a SIGINT,
// which Wine hands to the console handlers as CTRL_C_EVENT): the temporary file goes, the
// old output stays as it was, and the tool ends with the code of an interrupted program.
CASO(converte_interrompido) {
  escreve_arquivo("lista.bin", "antigo");
  const std::string exe = "'" + caminho_unix(pasta_programas()) + "/converte_prom.exe'";
  executa_unix("cd '" + pasta_unix() + "' && mkfifo entrada && { \"$WINE\" " + exe +
               " - lista.bin <entrada 2>converte.erros & p=$!; exec 3>entrada; printf 3A5B >&3; "
               "for i in $(seq 200); do ls cvp*.tmp >/dev/null 2>&1 && break; sleep 0.05; done; "
               "ls cvp*.tmp >temporario 2>&1; kill -INT $p; wait $p; echo $? >converte.codigo; exec 3>&-; "
               "rm entrada; }");
  std::string codigo, temporario;
  VERIFICA(le_arquivo("temporario", &temporario) && le_arquivo("converte.codigo", &codigo));
  anota("temporário durante a conversão: %s; código de saída %s", temporario.c_str(), codigo.c_str());
  VERIFICA(temporario.compare(0, 3, "cvp") == 0);
  VERIFICA(DeleteFileA("temporario") && DeleteFileA("converte.codigo") && DeleteFileA("converte.erros"));
  VERIFICA_IGUAL(junta(nomes_em(".")), "lista.bin ");
  VERIFICA_IGUAL(conteudo("lista.bin"), "antigo");
  // STATUS_CONTROL_C_EXIT, of which a Unix shell sees the low byte.
  VERIFICA_IGUAL(atoll(codigo.c_str()), (long long)(STATUS_CONTROL_C_EXIT & 0xFF));
}

// --- the second hostile pass: inputs never written, closed streams, devices, replacements --

// Standard output or error that is the input's own file, from a Unix shell: the whole
// command is refused before a byte is read and nothing at all goes into the input, not even
// a message (with standard error there, the exit code alone tells). A standard output that
// takes nothing, or a closed one, is said, with exit 1.
CASO(converte_nada_na_entrada) {
  const std::string na_saida = preenche(CP_SAIDA_PADRAO_E_ENTRADA, "\"e.hex\"") + "\n";
  const std::string cheia = preenche(CP_ERRO_AO_GRAVAR_PADRAO, "o disco está cheio") + "\n";
  const std::string fechada = std::string(CP_SAIDA_FECHADA) + "\n";
  struct caso {
    const char *shell;
    bool errosproprios;
    std::string mensagem;
  };
  const caso casos[] = {
      {"--verifica e.hex 1<>e.hex", false, na_saida},
      {"--verifica e.hex >>e.hex", false, na_saida},
      {"--verifica a.hex e.hex >>e.hex", false, na_saida},
      {"e.hex o.bin >>e.hex", false, na_saida},
      {"--verifica falta.hex e.hex 2>>e.hex", true, ""},
      {"e.hex - 1<>e.hex 2>&1", true, ""},
      {"e.hex o.bin 2>>e.hex", true, ""},
      {"--verifica a.hex >/dev/full", false, cheia},
      {"--ajuda >/dev/full", false, cheia},
      {"--verifica a.hex >&-", false, fechada},
      {"--versao >&-", false, fechada},
      {"a.hex - >&-", false, fechada},
  };
  for (const caso &c : casos) {
    escreve_arquivo("e.hex", "0123456789ABCDEF");
    escreve_arquivo("a.hex", "3A");
    VERIFICA_IGUAL(converte_do_shell(c.shell, c.errosproprios), 1LL);
    VERIFICA_IGUAL(erros, c.mensagem);
    VERIFICA_IGUAL(conteudo("e.hex"), "0123456789ABCDEF");
    VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex e.hex ");
  }
}

// A standard input closed by a Unix shell (Wine opens its current folder on descriptor 0
// before the program starts, and the program sees that folder) is said to be closed, not
// read as a failed or an empty input; the output is left as it was.
CASO(converte_entrada_fechada) {
  const std::string fechada = std::string(CP_ENTRADA_FECHADA) + "\n";
  for (const char *shell : {"- o.bin <&-", "--para-hex - o.bin <&-", "--verifica - <&-"}) {
    escreve_arquivo("o.bin", "precioso");
    VERIFICA_IGUAL(converte_do_shell(shell), 1LL);
    VERIFICA_IGUAL(erros, fechada);
    VERIFICA_IGUAL(conteudo("o.bin"), "precioso");
    VERIFICA_IGUAL(junta(nomes_em(".")), "o.bin ");
  }
}

// Files whose names Windows takes for a device (nul.hex, prn.txt), made from the Unix side:
// refused as input and as output, untouched, with the "ren" that renames them by their
// "\\?\" name, which opens the file itself; an output of such a name that does not exist
// yet gets another name chosen, and an input of such a name that is no file just names the
// device. A device name itself is the device, read or written in place, and a device that
// is not there says so. COM and AUX are never opened: reading a serial port that Wine maps
// may never end.
CASO(converte_nomes_de_dispositivo) {
  escreve_arquivo("a.hex", "3A5B");
  executa_unix("cd '" + pasta_unix() + "' && printf 0102 >nul.hex && printf 0304 >prn.txt");
  const std::string pasta = "\\\\?\\" + pasta_atual() + "\\";
  // The cause for a file of that name: the device, the file's "\\?\" name, its new name.
  auto ren = [&pasta](const char *dispositivo, const std::string &nome, const std::string &novo) {
    return preenche(CP_CAUSA_NOME_DE_DISPOSITIVO_REN, dispositivo, (pasta + nome).c_str(), novo.c_str());
  };
  auto nova = [](const char *dispositivo) {
    return preenche(CP_CAUSA_NOME_DE_DISPOSITIVO_SAIDA, dispositivo);
  };
  struct caso {
    std::string argumentos;
    long long codigo;
    std::string mensagem;  // without its line end
    const char *saida;     // what o.bin holds afterwards; NULL: there is none
  };
  const caso casos[] = {
      {"nul.hex o.bin", 1, preenche(CP_NAO_ABRE, "\"nul.hex\"", ren("NUL", "nul.hex", "nul_.hex").c_str()),
       NULL},
      {"--para-hex NUL.HEX o.bin", 1,
       preenche(CP_NAO_ABRE, "\"NUL.HEX\"", ren("NUL", "NUL.HEX", "NUL_.HEX").c_str()), NULL},
      {"--verifica nul.hex", 1,
       preenche(CP_NAO_ABRE, "\"nul.hex\"", ren("NUL", "nul.hex", "nul_.hex").c_str()), NULL},
      {"prn.txt o.bin", 1, preenche(CP_NAO_ABRE, "\"prn.txt\"", ren("PRN", "prn.txt", "prn_.txt").c_str()),
       NULL},
      {"a.hex nul.hex", 1,
       preenche(CP_NAO_SUBSTITUI, "\"nul.hex\"", ren("NUL", "nul.hex", "nul_.hex").c_str()), NULL},
      {"con.hex o.bin", 1,
       preenche(CP_NAO_ABRE, "\"con.hex\"", preenche(CP_CAUSA_NOME_DE_DISPOSITIVO, "CON").c_str()), NULL},
      {"a.hex com1.bin", 1, preenche(CP_NAO_CRIA, "\"com1.bin\"", nova("COM1").c_str()), NULL},
      {"a.hex \"nul .hex\"", 1, preenche(CP_NAO_CRIA, "\"nul .hex\"", nova("NUL").c_str()), NULL},
      {"a.hex \"lpt1 .x.y\"", 1, preenche(CP_NAO_CRIA, "\"lpt1 .x.y\"", nova("LPT1").c_str()), NULL},
      {"\"" + pasta + "nul.hex\" o.bin", 0, "", "\x01\x02"},
      {"NUL o.bin", 0, "", ""},
      {"a.hex NUL", 0, "", NULL},
      {"a.hex nul:", 0, "", NULL},
      {"a.hex \"" + pasta_atual() + "\\Nul \"", 0, "", NULL},
      {"lpt1 o.bin", 1, preenche(CP_NAO_ABRE, "\"lpt1\"", CP_CAUSA_DISPOSITIVO_AUSENTE), NULL},
  };
  for (const caso &c : casos) {
    DeleteFileA("o.bin");
    VERIFICA_IGUAL((long long)converte(c.argumentos), c.codigo);
    VERIFICA_IGUAL(erros, c.mensagem.empty() ? "" : c.mensagem + "\r\n");
    if (c.saida)
      VERIFICA_IGUAL(em_hexadecimal(conteudo("o.bin"), PARA_LER), em_hexadecimal(c.saida, PARA_LER));
    else
      VERIFICA(!existe("o.bin"));
    VERIFICA_IGUAL(conteudo(pasta + "nul.hex"), "0102");
    VERIFICA_IGUAL(conteudo(pasta + "prn.txt"), "0304");
  }
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex nul.hex prn.txt ");
}

// A SAÍDA that is a Unix link, in the folder or in another one, with a relative target:
// the link stays and the file it ends at is replaced, as natively; the notice of other hard
// links counts that file's. (This Wine shows no reparse point for a Unix link, but
// GetFinalPathNameByHandleW gives the file it ends at.)
CASO(converte_ligacao_como_saida) {
  escreve_arquivo("a.hex", "0102");
  VERIFICA(CreateDirectoryA("sub", NULL));
  executa_unix("cd '" + pasta_unix() + "' && ln -s alvo.bin l.bin && ln -s ../alvo.bin sub/l.bin");
  for (const char *saida : {"l.bin", "sub\\l.bin"}) {
    executa_unix("cd '" + pasta_unix() +
                 "' && rm -f alvo.bin outro.bin && printf antigo >alvo.bin && ln alvo.bin outro.bin");
    VERIFICA_IGUAL((long long)converte(std::string("a.hex ") + saida), 0LL);
    VERIFICA_IGUAL(erros, preenche(CP_OUTRO_NOME, entre_aspas(saida).c_str()) + "\r\n");
    VERIFICA(unix_diz("test -L", "l.bin") && unix_diz("test -L", "sub/l.bin"));
    VERIFICA_IGUAL(em_hexadecimal(conteudo("alvo.bin"), PARA_LER), "01 02");
    VERIFICA_IGUAL(conteudo("outro.bin"), "antigo");
  }
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex alvo.bin l.bin outro.bin sub ");
}

// A replaced file keeps its attributes: hidden, system, archive, not content-indexed, each
// where this Wine keeps it (in the user.DOSATTRIB attribute of the Unix file, which the
// test folder's file system must hold: the case skips where it does not).
CASO(converte_atributos_guardados) {
  const DWORD atributos[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM, FILE_ATTRIBUTE_ARCHIVE,
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED};
  // What the folder keeps: each attribute set alone on a file and read back.
  DWORD guardados = 0;
  escreve_arquivo("sonda.bin", "");
  for (DWORD a : atributos) {
    VERIFICA(SetFileAttributesA("sonda.bin", a));
    DWORD lido = GetFileAttributesA("sonda.bin");
    if (lido != INVALID_FILE_ATTRIBUTES && (lido & a)) guardados |= a;
    anota("atributo %04lx %s", (unsigned long)a, lido & a ? "guardado" : "não guardado");
  }
  VERIFICA(SetFileAttributesA("sonda.bin", FILE_ATTRIBUTE_NORMAL) && DeleteFileA("sonda.bin"));
  if (!(guardados & FILE_ATTRIBUTE_HIDDEN) || !(guardados & FILE_ATTRIBUTE_SYSTEM))
    PULA("a pasta de teste não guarda os atributos ocultos e de sistema neste Wine (user.DOSATTRIB)");
  escreve_arquivo("a.hex", "0102");
  const DWORD casos[] = {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                         FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                             FILE_ATTRIBUTE_NOT_CONTENT_INDEXED,
                         FILE_ATTRIBUTE_NOT_CONTENT_INDEXED, FILE_ATTRIBUTE_NORMAL};
  for (const char *modo : {"", "--para-hex "}) {
    for (DWORD c : casos) {
      escreve_arquivo("lista.bin", "antigo");
      VERIFICA(SetFileAttributesA("lista.bin", c));
      const DWORD antes = GetFileAttributesA("lista.bin");
      VERIFICA_IGUAL((long long)converte(std::string(modo) + "a.hex lista.bin"), 0LL);
      VERIFICA_IGUAL(erros, "");
      const DWORD depois = GetFileAttributesA("lista.bin");
      anota("atributos %04lx antes, %04lx depois", (unsigned long)antes, (unsigned long)depois);
      VERIFICA_IGUAL((long long)(depois & guardados), (long long)(antes & guardados));
      VERIFICA(conteudo("lista.bin") != "antigo");
      VERIFICA(SetFileAttributesA("lista.bin", FILE_ATTRIBUTE_NORMAL));
      VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex lista.bin ");
    }
  }
}

// A file that holds a temporary name already is never emptied or taken: converte_prom_semente
// .exe draws its names from a seed known here, whose first three names the case makes
// first; the conversion takes the fourth and succeeds, and those three stay byte for byte.
CASO(converte_temporario_ocupado) {
  programa_converte = "converte_prom_semente.exe";
  escreve_arquivo("a.hex", "0102");
  std::vector<std::string> ocupados;
  for (DWORD tentativa = 0; tentativa < 3; tentativa++) {
    char nome[16];
    DWORD numero = SEMENTE_FIXA + tentativa * 2654435761u;
    snprintf(nome, sizeof nome, "cvp%05lx.tmp", (unsigned long)(numero & 0xFFFFF));
    escreve_arquivo(nome, std::string("ocupado ") + nome);
    ocupados.push_back(nome);
  }
  for (bool existia : {true, false}) {
    if (existia)
      escreve_arquivo("lista.bin", "antigo");
    else
      VERIFICA(DeleteFileA("lista.bin"));
    VERIFICA_IGUAL((long long)converte("a.hex lista.bin"), 0LL);
    VERIFICA_IGUAL(erros, "");
    VERIFICA_IGUAL(em_hexadecimal(conteudo("lista.bin"), PARA_LER), "01 02");
    for (const std::string &o : ocupados) VERIFICA_IGUAL(conteudo(o), "ocupado " + o);
    std::vector<std::string> esperados = ocupados;
    esperados.push_back("a.hex");
    esperados.push_back("lista.bin");
    std::sort(esperados.begin(), esperados.end());
    VERIFICA_IGUAL(junta(nomes_em(".")), junta(esperados));
  }
}

// --- what is said and taken: the usage text, options out of place, empty files, "-" ---------

// The usage text as a Windows file gets it: Windows-1252 lines ending in CR LF, at most 22
// of them (a 25-line console shows it whole without "| more"), each of at most 79 columns
// (a console of 80 wraps no line), none ending with a period, no en dash (byte 0x96, which
// code page 850 shows as another letter); it names "/?" and ends by pointing to the guide.
static void confere_ajuda(const std::string &ajuda) {
  const std::string inicio =
      "Uso: converte_prom [--] ENTRADA SAÍDA\r\n"
      "     converte_prom --para-hex [--] ENTRADA SAÍDA\r\n";
  const std::string fim =
      "\r\nCada mensagem e o que fazer: guia LEIAME.txt, seção MENSAGENS DO CONVERTE_PROM\r\n"
      "(no Linux, a página de manual: man converte_prom)\r\n";
  VERIFICA_IGUAL(ajuda.substr(0, inicio.size()), inicio);
  VERIFICA(ajuda.size() > fim.size());
  VERIFICA_IGUAL(ajuda.substr(ajuda.size() - fim.size()), fim);
  VERIFICA(ajuda.find("\r\n  --ajuda      mostra este texto (também -h, --help, /?)\r\n") !=
           std::string::npos);
  VERIFICA(ajuda.find("com quantos bytes o envio gravaria") != std::string::npos);
  VERIFICA(ajuda.find('\x96') == std::string::npos);
  int linhas = 0;
  for (size_t i = 0, j; i < ajuda.size(); i = j + 2) {
    j = ajuda.find("\r\n", i);
    VERIFICA(j != std::string::npos);
    const std::string linha = ajuda.substr(i, j - i);
    linhas++;
    if (linha.size() > 79) FALHA("linha de %zu colunas: %s", linha.size(), linha.c_str());
    if (!linha.empty() && linha.back() == '.' && linha.compare(linha.size() - 3, 3, "...") != 0)
      FALHA("linha que termina com ponto: %s", linha.c_str());
  }
  if (linhas > 22) FALHA("%d linhas, e a janela do Prompt de Comando mostra 25", linhas);
}

// "/?" alone is --ajuda, as cmd.exe users type it (from a Unix shell it is quoted, or the
// shell would take it for a pattern); with anything else it is refused as --ajuda is.
// Options are named as typed where they do not belong; --verifica takes standard input
// once, and calls an empty file empty; "-" after "--" is still the standard stream. Each
// row runs with standard output in a file.
CASO(converte_opcoes_vazios_e_padrao) {
  escreve_arquivo("a.hex", "414243");
  escreve_arquivo("vazio.hex", "");
  escreve_arquivo("aspas.hex", "3A\"B");
  VERIFICA_IGUAL((long long)converte("--ajuda", NULL, "ajuda.txt", CREATE_ALWAYS), 0LL);
  const std::string ajuda = conteudo("ajuda.txt");
  confere_ajuda(ajuda);
  const std::string uso = std::string("\r\n") + CP_PARA_VER_COMO_USAR + "\r\n";
  struct caso {
    const char *argumentos, *entrada;
    long long codigo;
    std::string saida, erros;
  };
  const caso casos[] = {
      {"/?", NULL, 0, ajuda, ""},
      {"/? a.hex", NULL, 2, "", preenche(CP_OPCAO_SO_SOZINHA, "/?") + uso},
      {"a.hex /?", NULL, 2, "", preenche(CP_OPCAO_SO_SOZINHA, "/?") + uso},
      {"--ajuda a.hex", NULL, 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--ajuda") + uso},
      {"a.hex --ajuda", NULL, 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--ajuda") + uso},
      {"--versao -h", NULL, 2, "", preenche(CP_OPCAO_SO_SOZINHA, "--versao") + uso},
      {"a.hex b.bin --para-hex", NULL, 2, "", preenche(CP_OPCAO_SO_PRIMEIRA, "--para-hex") + uso},
      {"--verifica - -", "a.hex", 2, "", CP_ENTRADA_PADRAO_DUAS_VEZES + uso},
      {"--verifica vazio.hex", NULL, 1, preenche(CP_ARQUIVO_VAZIO, "\"vazio.hex\"") + "\r\n", ""},
      {"--verifica -", "vazio.hex", 1, preenche(CP_ARQUIVO_VAZIO, CP_NOME_ENTRADA_PADRAO) + "\r\n", ""},
      {"--verifica aspas.hex", NULL, 1,
       preenche(CP_BYTE_INVALIDO, "\"aspas.hex\"", 2ULL, 0x22u, CP_BYTE_ASPAS) + "\r\n", ""},
      {"-- - -", "a.hex", 0, "ABC", ""},
      {"--verifica -- -", "a.hex", 0,
       preenche(CP_FORMATO_CORRETO, CP_NOME_ENTRADA_PADRAO, 3ULL, 0xA3830348UL) + "\r\n", ""},
  };
  for (const caso &c : casos) {
    anota("caso: %s", c.argumentos);
    VERIFICA_IGUAL((long long)converte(c.argumentos, c.entrada, "saida.txt", CREATE_ALWAYS), c.codigo);
    VERIFICA_IGUAL(conteudo("saida.txt"), c.saida);
    VERIFICA_IGUAL(erros, c.erros);
    VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex ajuda.txt aspas.hex saida.txt vazio.hex ");
  }
  // From a Unix shell, quoted.
  VERIFICA_IGUAL(converte_do_shell("'/?' >saida.txt"), 0LL);
  VERIFICA_IGUAL(conteudo("saida.txt"), ajuda);
  VERIFICA_IGUAL(erros, "");
}

// --- the third hostile pass: the name replaced is the name checked, pipes, patterns ----------

// What a Unix file holds, read from the Unix side (a name that Windows would read as another).
static std::string unix_bytes(const std::string &nome) {
  DeleteFileA("unix.bytes");
  executa_unix("cd '" + pasta_unix() + "' && cat '" + nome + "' >unix.bytes");
  std::string b;
  if (!le_arquivo("unix.bytes", &b)) FALHA("não li %s do lado do Unix", nome.c_str());
  DeleteFileA("unix.bytes");
  return b;
}

// Files made on the Unix side whose names Win32 would rewrite (a trailing dot or space, a
// "\"), given by their "\\?\" name or through a link: the output is opened, checked and
// replaced by one spelling, kept in its "\\?\" form, and what Windows cannot reach by its
// own path is refused with nothing changed, never another file (the input least of all)
// replaced in its place. A "\\?\" name is taken as given: nul.hex is a file, and so is the
// file a link to con.hex ends at.
CASO(converte_nome_exato) {
  escreve_arquivo("a.hex", "414243");
  escreve_arquivo("c.bin", "\x01\x02");
  executa_unix(
      "cd '" + pasta_unix() +
      "' && printf antigo >a.hex. && ln -s a.hex. lnk && printf b >b.bin && printf 'b ' >'b.bin ' && "
      "printf c >'c.bin..' && printf d >d.bin && printf 'd. ' >'d.bin. ' && mkdir x && "
      "printf y >x/y.bin && printf xy >'x\\y.bin' && ln -s 'x\\y.bin' lx && printf e >e.hex. && "
      "printf nul >nul.hex && printf con >con.hex && ln -s con.hex lcon");
  const std::string p = "\\\\?\\" + pasta_atual() + "\\";
  const std::string inexato = CP_CAUSA_CAMINHO_INEXATO;
  struct caso {
    std::string argumentos, saida;  // saida: the SAÍDA as the message quotes it
    long long codigo;
  };
  const caso casos[] = {
      {"a.hex \"" + p + "a.hex.\"", p + "a.hex.", 1},
      {"a.hex lnk", "lnk", 1},
      {"a.hex \"" + p + "b.bin \"", p + "b.bin ", 1},
      {"a.hex \"" + p + "c.bin..\"", p + "c.bin..", 1},
      {"a.hex \"" + p + "d.bin. \"", p + "d.bin. ", 1},
      {"a.hex lx", "lx", 1},
      {"--para-hex c.bin \"" + p + "e.hex.\"", p + "e.hex.", 1},
      {"a.hex \"" + p + "nul.hex\"", "", 0},
      {"a.hex lcon", "", 0},
  };
  for (const caso &c : casos) {
    VERIFICA_IGUAL((long long)converte(c.argumentos), c.codigo);
    VERIFICA_IGUAL(
        erros,
        c.codigo ? preenche(CP_NAO_SUBSTITUI, entre_aspas(c.saida).c_str(), inexato.c_str()) + "\r\n" : "");
    VERIFICA_IGUAL(conteudo("a.hex"), "414243");
    VERIFICA_IGUAL(unix_bytes("a.hex."), "antigo");
    VERIFICA_IGUAL(unix_bytes("b.bin"), "b");
    VERIFICA_IGUAL(unix_bytes("b.bin "), "b ");
    VERIFICA_IGUAL(unix_bytes("c.bin.."), "c");
    VERIFICA_IGUAL(unix_bytes("d.bin"), "d");
    VERIFICA_IGUAL(unix_bytes("d.bin. "), "d. ");
    VERIFICA_IGUAL(unix_bytes("x/y.bin"), "y");
    VERIFICA_IGUAL(unix_bytes("x\\y.bin"), "xy");
    VERIFICA_IGUAL(unix_bytes("e.hex."), "e");
    VERIFICA(!unix_diz("test -e", "e.hex"));
  }
  VERIFICA_IGUAL(unix_bytes("nul.hex"), "ABC");
  VERIFICA_IGUAL(unix_bytes("con.hex"), "ABC");
  VERIFICA(unix_diz("test -L", "lcon"));
  // A new output by a "\\?\" name gets exactly that name.
  VERIFICA_IGUAL((long long)converte("a.hex \"" + p + "novo.bin.\""), 0LL);
  VERIFICA_IGUAL(erros, "");
  VERIFICA_IGUAL(unix_bytes("novo.bin."), "ABC");
  VERIFICA(!unix_diz("test -e", "novo.bin"));
  executa_unix("cd '" + pasta_unix() +
               "' && ls -A | grep -v -e '^converte.erros$' -e '^unix.nomes$' | tr '\\n' / >unix.nomes");
  std::string todos;
  VERIFICA(le_arquivo("unix.nomes", &todos));
  VERIFICA_IGUAL(todos,
                 "a.hex/a.hex./b.bin/b.bin /c.bin/c.bin../con.hex/d.bin/d.bin. /e.hex./lcon/lnk/lx/novo.bin./"
                 "nul.hex/x/x\\y.bin/");
}

// A SAÍDA given by name that is a pipe is refused before anything is written: a Unix FIFO,
// which under this Wine opens at once with no reader and would swallow the bytes, and a
// Windows named pipe. Standard output may still be a pipe (converte_console).
CASO(converte_cano_recusado) {
  escreve_arquivo("a.hex", "414243");
  executa_unix("cd '" + pasta_unix() + "' && mkfifo g");
  const std::string causa = CP_CAUSA_PIPE;
  for (const char *saida : {"g", "\\\\.\\pipe\\converte_prom_teste"}) {
    for (const char *modo : {"", "--para-hex "}) {
      // A Windows pipe waiting for its client, which takes converte_prom.exe's open.
      HANDLE cano =
          CreateNamedPipeA("\\\\.\\pipe\\converte_prom_teste", PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                           PIPE_TYPE_BYTE, PIPE_UNLIMITED_INSTANCES, 4096, 4096, 0, NULL);
      VERIFICA(cano != INVALID_HANDLE_VALUE);
      OVERLAPPED espera;
      memset(&espera, 0, sizeof espera);
      espera.hEvent = CreateEventA(NULL, TRUE, FALSE, NULL);
      VERIFICA(!ConnectNamedPipe(cano, &espera) && GetLastError() == ERROR_IO_PENDING);
      VERIFICA_IGUAL((long long)converte(std::string(modo) + "a.hex " + saida), 1LL);
      VERIFICA_IGUAL(erros, preenche(CP_NAO_SUBSTITUI, entre_aspas(saida).c_str(), causa.c_str()) + "\r\n");
      // No one wrote a byte into the Windows pipe.
      DWORD disponiveis = 0;
      if (PeekNamedPipe(cano, NULL, 0, NULL, &disponiveis, NULL)) VERIFICA_IGUAL((long long)disponiveis, 0LL);
      CancelIo(cano);
      CloseHandle(espera.hEvent);
      CloseHandle(cano);
    }
  }
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex g ");
}

// --verifica matches "*" and "?" itself, as cmd's commands do, in the last part of a name:
// each file the search gives (in its order), no folder, no name that Windows takes for a
// device; a pattern that matches nothing is said by name; a "\\?\" name is taken as given.
// A conversion takes one file, so a pattern there is a wrong argument.
CASO(converte_verifica_padroes) {
  escreve_arquivo("p1.hex", "3A");
  escreve_arquivo("p2.hex", "3B");
  escreve_arquivo("p3.hex", "3");
  VERIFICA(CreateDirectoryA("pd.hex", NULL) && CreateDirectoryA("sub", NULL));
  escreve_arquivo("sub\\q1.hex", "3A");
  executa_unix("cd '" + pasta_unix() + "' && printf 3A >nul.hex");
  // The lines in the order that the search gives the test itself.
  std::string linhas;
  WIN32_FIND_DATAA d;
  HANDLE busca = FindFirstFileA("p*.hex", &d);
  VERIFICA(busca != INVALID_HANDLE_VALUE);
  do {
    const std::string n = d.cFileName;
    if (d.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (n == "p1.hex")
      linhas += preenche(CP_FORMATO_CORRETO_1_BYTE, "\"p1.hex\"", 0x140E363FUL) + "\r\n";
    else if (n == "p2.hex")
      linhas += preenche(CP_FORMATO_CORRETO_1_BYTE, "\"p2.hex\"", 0x630906A9UL) + "\r\n";
    else if (n == "p3.hex")
      linhas += preenche(CP_NUMERO_IMPAR, "\"p3.hex\"", 1ULL) + "\r\n";
  } while (FindNextFileA(busca, &d));
  FindClose(busca);
  const std::string uso = std::string("\r\n") + CP_PARA_VER_COMO_USAR + "\r\n";
  const std::string exato = "\\\\?\\" + pasta_atual() + "\\p*.hex";
  struct caso {
    std::string argumentos;
    long long codigo;
    std::string saida, erros;
  };
  const caso casos[] = {
      {"--verifica p*.hex", 1, linhas, ""},
      {"--verifica p?.hex", 1, linhas, ""},
      {"--verifica sub\\*.hex", 0,
       preenche(CP_FORMATO_CORRETO_1_BYTE, "\"sub\\q1.hex\"", 0x140E363FUL) + "\r\n", ""},
      {"--verifica q*.hex", 1, "", preenche(CP_NENHUM_ARQUIVO, "\"q*.hex\"") + "\r\n"},
      {"--verifica n*.hex", 1, "", preenche(CP_NENHUM_ARQUIVO, "\"n*.hex\"") + "\r\n"},
      {"--verifica \"" + exato + "\"", 1, "",
       preenche(CP_NAO_ABRE, entre_aspas(exato).c_str(),
                "o nome tem um caractere que não vale em nomes de arquivo") +
           "\r\n"},
      {"p*.hex o.bin", 2, "", preenche(CP_CURINGA_NA_CONVERSAO, "\"p*.hex\"") + uso},
      {"p1.hex o?.bin", 2, "", preenche(CP_CURINGA_NA_CONVERSAO, "\"o?.bin\"") + uso},
  };
  for (const caso &c : casos) {
    anota("caso: %s", c.argumentos.c_str());
    VERIFICA_IGUAL((long long)converte(c.argumentos, NULL, "saida.txt", CREATE_ALWAYS), c.codigo);
    VERIFICA_IGUAL(conteudo("saida.txt"), c.saida);
    VERIFICA_IGUAL(erros, c.erros);
  }
  VERIFICA_IGUAL(junta(nomes_em(".")), "nul.hex p1.hex p2.hex p3.hex pd.hex saida.txt sub ");
}

// --verifica of more files than the C runtime has streams (about 512), with standard output
// in a file: each file is opened, compared, read and closed in its turn, and all are checked.
CASO(converte_verifica_muitos) {
  const int QUANTOS = 2000;
  std::string argumentos = "--verifica", esperado;
  for (int i = 1; i <= QUANTOS; i++) {
    const std::string nome = "p" + std::to_string(i) + ".hex";
    escreve_arquivo(nome, "3A");
    argumentos += " " + nome;
    esperado += preenche(CP_FORMATO_CORRETO_1_BYTE, entre_aspas(nome).c_str(), 0x140E363FUL) + "\r\n";
  }
  VERIFICA_IGUAL((long long)converte(argumentos, NULL, "rel.txt", CREATE_ALWAYS), 0LL);
  VERIFICA_IGUAL(erros, "");
  const std::string relatorio = conteudo("rel.txt");
  VERIFICA_IGUAL((long long)std::count(relatorio.begin(), relatorio.end(), '\n'), (long long)QUANTOS);
  VERIFICA(relatorio == esperado);
}

// Names are shown escaped in messages, so that no name breaks a line or drives the console:
// control characters as \n, \x1b..., a quote as \"; "\" is the separator here and stays.
// (No Windows file name holds a control character: such a name is refused by its cause.)
CASO(converte_nomes_escapados) {
  escreve_arquivo("a.hex", "3A");
  const std::string invalido = "o nome tem um caractere que não vale em nomes de arquivo";
  const char *const caractere = invalido.c_str();
  struct caso {
    std::string argumentos, mensagem;
  };
  const caso casos[] = {
      {"--verifica \"\x1b[2J.hex\"", preenche(CP_NAO_ABRE, "\"\\x1b[2J.hex\"", caractere)},
      {"--verifica \"\x1b]0;t\x07\r.hex\"", preenche(CP_NAO_ABRE, "\"\\x1b]0;t\\x07\\r.hex\"", caractere)},
      {"\"a\nb.hex\" o.bin", preenche(CP_NAO_ABRE, "\"a\\nb.hex\"", caractere)},
      {"--verifica sub\\falta.hex", preenche(CP_NAO_ABRE, "\"sub\\falta.hex\"", "a pasta não existe")},
      {"a.hex \"sem\x1b\\o.bin\"", preenche(CP_NAO_CRIA, "\"sem\\x1b\\o.bin\"", caractere)},
  };
  for (const caso &c : casos) {
    VERIFICA_IGUAL((long long)converte(c.argumentos), 1LL);
    VERIFICA_IGUAL(erros, c.mensagem + "\r\n");
  }
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex ");
}

// Causes that Windows gives by number, said in words: a name with a character no file name
// takes (ERROR_INVALID_NAME, 123), a whole volume (ERROR_NOT_SUPPORTED, 50).
CASO(converte_causas_por_extenso) {
  escreve_arquivo("a.hex", "3A");
  const std::string caractere = "o nome tem um caractere que não vale em nomes de arquivo";
  struct caso {
    std::string argumentos, mensagem;
  };
  const caso casos[] = {
      {"a.hex b<c.bin", preenche(CP_NAO_CRIA, "\"b<c.bin\"", caractere.c_str())},
      {"a.hex b>c.bin", preenche(CP_NAO_CRIA, "\"b>c.bin\"", caractere.c_str())},
      {"a.hex b|c.bin", preenche(CP_NAO_CRIA, "\"b|c.bin\"", caractere.c_str())},
      {"a.hex b\\\"c.bin", preenche(CP_NAO_CRIA, "\"b\\\"c.bin\"", caractere.c_str())},
      {"b<c.hex o.bin", preenche(CP_NAO_ABRE, "\"b<c.hex\"", caractere.c_str())},
      {"a.hex \\\\.\\C:",
       preenche(CP_NAO_CRIA, "\"\\\\.\\C:\"", "não é um arquivo: é um disco inteiro ou um dispositivo")},
  };
  for (const caso &c : casos) {
    VERIFICA_IGUAL((long long)converte(c.argumentos), 1LL);
    VERIFICA_IGUAL(erros, c.mensagem + "\r\n");
  }
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex ");
}

// A call that fails is "cannot tell", never "another file": the injector of tests/falhas
// makes the N-th call of GetFileType, then of GetFinalPathNameByHandleW, fail once, for
// every N that a run reaches. With the input itself as SAÍDA nothing is ever written; an
// existing longer SAÍDA is left as it was or replaced whole, never written in place; a link
// given as SAÍDA stays a link, and a failed look at where it leads refuses with its cause.
// And a device that takes no file's bytes (ERROR_BAD_DEV_TYPE, as a printer port gives) is
// named so.
CASO(converte_chamada_que_falha) {
  escreve_arquivo("a.hex", "414243");
  executa_unix("cd '" + pasta_unix() + "' && ln -s alvo.bin l.bin");
  const std::string longo = "antigo e mais longo";
  const std::string mesmo = preenche(CP_MESMO_ARQUIVO, "\"a.hex\"") + "\r\n";
  int incertas = 0;
  for (int n = 1; n <= 16; n++) {
    falha_injetada = "GetFileType " + std::to_string(n) + " 6";
    VERIFICA(converte("a.hex a.hex") != 0);
    VERIFICA_IGUAL(conteudo("a.hex"), "414243");
    if (erros != mesmo) incertas++;
    escreve_arquivo("longo.bin", longo);
    escreve_arquivo("alvo.bin", "alvo");
    if (converte("a.hex longo.bin") == 0)
      VERIFICA_IGUAL(conteudo("longo.bin"), "ABC");
    else
      VERIFICA_IGUAL(conteudo("longo.bin"), longo);
    VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex alvo.bin l.bin longo.bin ");
  }
  anota("%d das 16 falhas de GetFileType não deram \"o mesmo arquivo\"", incertas);
  VERIFICA(incertas > 0);
  const std::string recusa = preenche(CP_NAO_SUBSTITUI, "\"l.bin\"", "o acesso foi negado") + "\r\n";
  int recusadas = 0;
  for (int n = 1; n <= 6; n++) {
    falha_injetada = "GetFinalPathNameByHandleW " + std::to_string(n) + " 5";
    escreve_arquivo("alvo.bin", "antigo");
    if (converte("a.hex l.bin") == 0) {
      VERIFICA_IGUAL(conteudo("alvo.bin"), "ABC");
    } else {
      VERIFICA_IGUAL(erros, recusa);
      VERIFICA_IGUAL(conteudo("alvo.bin"), "antigo");
      recusadas++;
    }
    VERIFICA(unix_diz("test -L", "l.bin"));
  }
  VERIFICA(recusadas > 0);
  const std::string outro_uso = preenche(CP_NAO_CRIA, "\"LPT1\"", CP_CAUSA_DISPOSITIVO_DE_OUTRO_USO) + "\r\n";
  bool dispositivo = false;
  for (int n = 1; n <= 6 && !dispositivo; n++) {
    falha_injetada = "CreateFileW " + std::to_string(n) + " 66";
    VERIFICA(converte("a.hex LPT1") != 0);
    VERIFICA_IGUAL(conteudo("a.hex"), "414243");
    dispositivo = erros == outro_uso;
  }
  falha_injetada.clear();
  VERIFICA(dispositivo);
  VERIFICA_IGUAL(junta(nomes_em(".")), "a.hex alvo.bin l.bin longo.bin ");
}
