// injeta_falha.exe: runs a program (converte_prom.exe) with one call of one KERNEL32 or
// ntdll file function failing once, or with every call only counted:
//   injeta_falha.exe RELATORIO FUNCAO N ERRO PROGRAMA [ARGUMENTOS...]
// FUNCAO "-": nothing fails. ERRO is the Windows error code (an NTSTATUS, in hexadecimal
// with 0x, for a function of ntdll). The program starts suspended with this process's
// standard handles; once the loader has run (its thread spins at the program's entry point,
// where two bytes of ours hold it), falha_uma.dll, beside this program, is loaded into it
// by a thread of ours and patches the import tables; then the program runs on. Its exit
// code is this one's; RELATORIO gets what happened, one fact a line: "iniciada", "disparou
// 0|1", "chamadas FUNCAO N" for each function called, "sem_cobertura FUNCAO", "nos_erros
// WriteFile N" for each write to standard error, "leitura FUNCAO N ALVO" for each call that
// read what a handle is (counting only), "saida CODIGO", or "erro TEXTO" when the injection itself failed
// (exit 125). Test program only, never shipped.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include <string>

#include "tests/falhas/falha_comum.h"

static FILE *relatorio;
static HANDLE processo;

static int falhou(const char *formato, unsigned long codigo) {
  if (relatorio) {
    fprintf(relatorio, "erro ");
    fprintf(relatorio, formato, codigo);
    fprintf(relatorio, "\n");
    fclose(relatorio);
  }
  if (processo) TerminateProcess(processo, 125);
  return 125;
}

// One argument as the runtime's command-line parser reads it back.
static void acrescenta(std::wstring &linha, const wchar_t *argumento) {
  if (!linha.empty()) linha += L' ';
  if (*argumento && !wcspbrk(argumento, L" \t\"")) {
    linha += argumento;
    return;
  }
  linha += L'"';
  size_t barras = 0;
  for (const wchar_t *c = argumento; *c; c++) {
    if (*c == L'\\') {
      barras++;
      continue;
    }
    linha.append(*c == L'"' ? 2 * barras + 1 : barras, L'\\');
    barras = 0;
    linha += *c;
  }
  linha.append(2 * barras, L'\\');
  linha += L'"';
}

// The process's environment block address (ntdll's record), from which the program's base.
struct info_basica {
  void *reservado1;
  void *peb;
  void *reservado2[2];
  ULONG_PTR pid;
  void *reservado3;
};
typedef LONG(WINAPI *consulta_processo)(HANDLE, int, void *, ULONG, ULONG *);

static bool le(const void *onde, void *para, size_t n) {
  SIZE_T lidos = 0;
  return ReadProcessMemory(processo, onde, para, n, &lidos) && lidos == n;
}

static bool grava(void *onde, const void *de, size_t n) {
  DWORD antes;
  if (!VirtualProtectEx(processo, onde, n, PAGE_EXECUTE_READWRITE, &antes)) return false;
  SIZE_T escritos = 0;
  bool ok = WriteProcessMemory(processo, onde, de, n, &escritos) && escritos == n;
  VirtualProtectEx(processo, onde, n, antes, &antes);
  FlushInstructionCache(processo, onde, n);
  return ok;
}

static ULONG_PTR instrucao(const CONTEXT &c) {
#ifdef _WIN64
  return c.Rip;
#else
  return c.Eip;
#endif
}

// Holds the program at its entry point, loads the DLL into it, and leaves its thread
// suspended once. False with the report's error written.
static bool injeta(HANDLE fio, const wchar_t *dll, int *codigo) {
  consulta_processo consulta =
      (consulta_processo)(void *)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess");
  info_basica info;
  if (!consulta || consulta(processo, 0, &info, sizeof info, NULL) < 0) {
    *codigo = falhou("NtQueryInformationProcess falhou (%lu)", GetLastError());
    return false;
  }
  BYTE *base = NULL;
  if (!le((BYTE *)info.peb + 2 * sizeof(void *), &base, sizeof base) || !base) {
    *codigo = falhou("não li a base do programa (%lu)", GetLastError());
    return false;
  }
  IMAGE_DOS_HEADER dos;
  IMAGE_NT_HEADERS nt;
  if (!le(base, &dos, sizeof dos) || !le(base + dos.e_lfanew, &nt, sizeof nt)) {
    *codigo = falhou("não li o cabeçalho do programa (%lu)", GetLastError());
    return false;
  }
  BYTE *entrada = base + nt.OptionalHeader.AddressOfEntryPoint;
  BYTE originais[2];
  static const BYTE laco[2] = {0xEB, 0xFE};  // jmp to itself
  if (!le(entrada, originais, 2) || !grava(entrada, laco, 2)) {
    *codigo = falhou("não pus o laço no ponto de entrada (%lu)", GetLastError());
    return false;
  }
  bool chegou = false;
  ResumeThread(fio);
  for (int i = 0; i < 20000 && !chegou; i++) {
    Sleep(i < 50 ? 0 : 1);
    if (SuspendThread(fio) == (DWORD)-1) break;
    CONTEXT c;
    memset(&c, 0, sizeof c);
    c.ContextFlags = CONTEXT_CONTROL;
    chegou = GetThreadContext(fio, &c) && instrucao(c) == (ULONG_PTR)entrada;
    if (!chegou) ResumeThread(fio);
  }
  if (!chegou) {
    *codigo = falhou("o programa não chegou ao ponto de entrada (%lu)", GetLastError());
    return false;
  }
  if (!grava(entrada, originais, 2)) {
    *codigo = falhou("não tirei o laço do ponto de entrada (%lu)", GetLastError());
    return false;
  }
  size_t tamanho = (wcslen(dll) + 1) * sizeof(wchar_t);
  void *remoto = VirtualAllocEx(processo, NULL, tamanho, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  SIZE_T escritos = 0;
  if (!remoto || !WriteProcessMemory(processo, remoto, dll, tamanho, &escritos)) {
    *codigo = falhou("não copiei o nome da DLL (%lu)", GetLastError());
    return false;
  }
  // KERNEL32 is at the same address in every process of this architecture.
  LPTHREAD_START_ROUTINE carrega =
      (LPTHREAD_START_ROUTINE)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryW");
  HANDLE carregador = CreateRemoteThread(processo, NULL, 0, carrega, remoto, 0, NULL);
  if (!carregador) {
    *codigo = falhou("CreateRemoteThread falhou (%lu)", GetLastError());
    return false;
  }
  DWORD carregou = 0;
  if (WaitForSingleObject(carregador, 30000) != WAIT_OBJECT_0 || !GetExitCodeThread(carregador, &carregou) ||
      !carregou) {
    CloseHandle(carregador);
    *codigo = falhou("LoadLibraryW da DLL falhou no programa (%lu)", GetLastError());
    return false;
  }
  CloseHandle(carregador);
  return true;
}

extern "C" int wmain(int argc, wchar_t **argv) {
  if (argc < 6) {
    fprintf(stderr, "uso: injeta_falha.exe RELATORIO FUNCAO N ERRO PROGRAMA [ARGUMENTOS...]\n");
    return 125;
  }
  relatorio = _wfopen(argv[1], L"w");
  if (!relatorio) return 125;

  // The shared block, named after this process.
  wchar_t nome[128];
  swprintf(nome, 128, L"Local\\injeta_falha_%lu", (unsigned long)GetCurrentProcessId());
  HANDLE mapa =
      CreateFileMappingW(INVALID_HANDLE_VALUE, NULL, PAGE_READWRITE, 0, sizeof(memoria_falha), nome);
  memoria_falha *memoria = mapa ? (memoria_falha *)MapViewOfFile(mapa, FILE_MAP_ALL_ACCESS, 0, 0, 0) : NULL;
  if (!memoria) return falhou("não criei a memória partilhada (%lu)", GetLastError());
  memset(memoria, 0, sizeof *memoria);
  if (wcscmp(argv[2], L"-") != 0) {
    for (size_t i = 0; argv[2][i] && i < TAMANHO_NOME_FUNCAO - 1; i++) memoria->alvo[i] = (char)argv[2][i];
    memoria->enesima = wcstol(argv[3], NULL, 10);
    memoria->erro = (DWORD)wcstoul(argv[4], NULL, 0);
  }
  SetEnvironmentVariableW(VARIAVEL_MEMORIA, nome);

  // The DLL beside this program.
  wchar_t dll[MAX_PATH];
  DWORD n = GetModuleFileNameW(NULL, dll, MAX_PATH);
  wchar_t *barra = n ? wcsrchr(dll, L'\\') : NULL;
  if (!barra || barra - dll + 16 >= MAX_PATH) return falhou("não achei a pasta do injetor (%lu)", 0);
  wcscpy(barra + 1, L"falha_uma.dll");

  std::wstring linha;
  for (int i = 5; i < argc; i++) acrescenta(linha, argv[i]);
  STARTUPINFOW si;
  memset(&si, 0, sizeof si);
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  HANDLE *padroes[3] = {&si.hStdInput, &si.hStdOutput, &si.hStdError};
  const DWORD qual[3] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
  for (int d = 0; d < 3; d++) {
    *padroes[d] = GetStdHandle(qual[d]);
    if (*padroes[d] && *padroes[d] != INVALID_HANDLE_VALUE)
      SetHandleInformation(*padroes[d], HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  }
  PROCESS_INFORMATION pi;
  if (!CreateProcessW(argv[5], &linha[0], NULL, NULL, TRUE, CREATE_SUSPENDED, NULL, NULL, &si, &pi))
    return falhou("não iniciei o programa (%lu)", GetLastError());
  processo = pi.hProcess;
  int codigo = 0;
  if (!injeta(pi.hThread, dll, &codigo)) return codigo;
  if (!memoria->iniciada) return falhou("a DLL não se iniciou no programa (%lu)", 0);
  if (!memoria->alvoconhecido) return falhou("a DLL não vigia a função pedida (%lu)", 0);
  ResumeThread(pi.hThread);
  if (WaitForSingleObject(pi.hProcess, 120000) != WAIT_OBJECT_0)
    return falhou("o programa passou do tempo (%lu s)", 120);
  DWORD saida = 0;
  GetExitCodeProcess(pi.hProcess, &saida);

  fprintf(relatorio, "iniciada\n");
  fprintf(relatorio, "disparou %d\n", memoria->disparou ? 1 : 0);
  for (LONG i = 0; i < memoria->nfuncoes && i < MAXIMO_FUNCOES; i++)
    if (memoria->chamadas[i])
      fprintf(relatorio, "chamadas %s %ld\n", memoria->nomes[i], memoria->chamadas[i]);
  for (LONG i = 0; i < memoria->nsemcobertura && i < MAXIMO_SEM_COBERTURA; i++)
    fprintf(relatorio, "sem_cobertura %s\n", memoria->semcobertura[i]);
  for (LONG i = 0; i < memoria->nnoserros && i < MAXIMO_NOS_ERROS; i++)
    fprintf(relatorio, "nos_erros WriteFile %ld\n", memoria->noserros[i]);
  for (LONG i = 0; i < memoria->nleituras && i < MAXIMO_LEITURAS; i++) {
    const leitura &l = memoria->leituras[i];
    if (l.funcao >= 0 && l.funcao < MAXIMO_FUNCOES)
      fprintf(relatorio, "leitura %s %ld %s\n", memoria->nomes[l.funcao], l.numero, l.alvo);
  }
  fprintf(relatorio, "saida %lu\n", (unsigned long)saida);
  fclose(relatorio);
  return (int)saida;
}
