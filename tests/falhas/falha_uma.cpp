// falha_uma.dll: loaded by injeta_falha.exe into converte_prom.exe before its entry point
// runs, it points the import tables of the program and of msvcrt.dll (the runtime, whose
// stdio calls KERNEL32 for every read, write and close) at watchers of the file functions
// of KERNEL32 and ntdll, and GetProcAddress at the same watchers for the functions that the
// program looks up (GetFinalPathNameByHandleW, NtQueryInformationFile). Each watcher counts
// its calls in the injector's block; the one call chosen fails, once, with the error
// chosen, without reaching the system. Test program only, never shipped.

// The functions of Windows Vista on that the watchers name by their types; the program
// itself is held to XP's.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0600
#include <windows.h>

#include <stdint.h>
#include <string.h>

#include "tests/falhas/falha_comum.h"

typedef LONG estado_nt;
struct bloco_es {
  union {
    LONG estado;
    void *ponteiro;
  };
  ULONG_PTR informacao;
};

// The functions watched, each as: the type it returns, its name, what it returns when it
// fails (its out parameters emptied as the system empties them), its parameters, and the
// arguments passed on. K: KERNEL32, whose failures set the thread's last error; N: ntdll,
// whose failures are the NTSTATUS returned; KI and NI: the same for the calls that read
// what an open handle is (its type, its identity, its name), whose handle, the first
// parameter, is noted; M: a KERNEL32 function whose watcher is written out below.
#define FUNCOES(K, N, M, KI, NI)                                                                             \
  K(BOOL, CloseHandle, FALSE, (HANDLE a), (a))                                                               \
  K(HANDLE, CreateFileW, INVALID_HANDLE_VALUE,                                                               \
    (LPCWSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g),                      \
    (a, b, c, d, e, f, g))                                                                                   \
  K(HANDLE, CreateFileA, INVALID_HANDLE_VALUE,                                                               \
    (LPCSTR a, DWORD b, DWORD c, LPSECURITY_ATTRIBUTES d, DWORD e, DWORD f, HANDLE g),                       \
    (a, b, c, d, e, f, g))                                                                                   \
  K(HANDLE, ReOpenFile, INVALID_HANDLE_VALUE, (HANDLE a, DWORD b, DWORD c, DWORD d), (a, b, c, d))           \
  K(BOOL, ReadFile, (d ? *d = 0 : 0, FALSE), (HANDLE a, LPVOID b, DWORD c, LPDWORD d, LPOVERLAPPED e),       \
    (a, b, c, d, e))                                                                                         \
  M(WriteFile)                                                                                               \
  K(BOOL, FlushFileBuffers, FALSE, (HANDLE a), (a))                                                          \
  KI(DWORD, GetFileType, FILE_TYPE_UNKNOWN, (HANDLE a), (a))                                                 \
  KI(BOOL, GetFileInformationByHandle, FALSE, (HANDLE a, LPBY_HANDLE_FILE_INFORMATION b), (a, b))            \
  KI(BOOL, GetFileInformationByHandleEx, FALSE, (HANDLE a, FILE_INFO_BY_HANDLE_CLASS b, LPVOID c, DWORD d),  \
     (a, b, c, d))                                                                                           \
  K(BOOL, SetFileInformationByHandle, FALSE, (HANDLE a, FILE_INFO_BY_HANDLE_CLASS b, LPVOID c, DWORD d),     \
    (a, b, c, d))                                                                                            \
  KI(DWORD, GetFinalPathNameByHandleW, 0, (HANDLE a, LPWSTR b, DWORD c, DWORD d), (a, b, c, d))              \
  KI(DWORD, GetFinalPathNameByHandleA, 0, (HANDLE a, LPSTR b, DWORD c, DWORD d), (a, b, c, d))               \
  KI(BOOL, GetVolumeInformationByHandleW, FALSE,                                                             \
     (HANDLE a, LPWSTR b, DWORD c, LPDWORD d, LPDWORD e, LPDWORD f, LPWSTR g, DWORD h),                      \
     (a, b, c, d, e, f, g, h))                                                                               \
  K(BOOL, GetVolumeInformationW, FALSE,                                                                      \
    (LPCWSTR a, LPWSTR b, DWORD c, LPDWORD d, LPDWORD e, LPDWORD f, LPWSTR g, DWORD h),                      \
    (a, b, c, d, e, f, g, h))                                                                                \
  K(DWORD, GetFileAttributesW, INVALID_FILE_ATTRIBUTES, (LPCWSTR a), (a))                                    \
  K(DWORD, GetFileAttributesA, INVALID_FILE_ATTRIBUTES, (LPCSTR a), (a))                                     \
  K(BOOL, GetFileAttributesExW, FALSE, (LPCWSTR a, GET_FILEEX_INFO_LEVELS b, LPVOID c), (a, b, c))           \
  K(BOOL, GetFileAttributesExA, FALSE, (LPCSTR a, GET_FILEEX_INFO_LEVELS b, LPVOID c), (a, b, c))            \
  K(BOOL, SetFileAttributesW, FALSE, (LPCWSTR a, DWORD b), (a, b))                                           \
  K(BOOL, SetFileAttributesA, FALSE, (LPCSTR a, DWORD b), (a, b))                                            \
  K(DWORD, GetFullPathNameW, 0, (LPCWSTR a, DWORD b, LPWSTR c, LPWSTR * d), (a, b, c, d))                    \
  K(DWORD, GetFullPathNameA, 0, (LPCSTR a, DWORD b, LPSTR c, LPSTR * d), (a, b, c, d))                       \
  K(DWORD, GetLongPathNameW, 0, (LPCWSTR a, LPWSTR b, DWORD c), (a, b, c))                                   \
  K(BOOL, GetVolumePathNameW, FALSE, (LPCWSTR a, LPWSTR b, DWORD c), (a, b, c))                              \
  K(BOOL, DeleteFileW, FALSE, (LPCWSTR a), (a))                                                              \
  K(BOOL, DeleteFileA, FALSE, (LPCSTR a), (a))                                                               \
  K(BOOL, MoveFileExW, FALSE, (LPCWSTR a, LPCWSTR b, DWORD c), (a, b, c))                                    \
  K(BOOL, MoveFileExA, FALSE, (LPCSTR a, LPCSTR b, DWORD c), (a, b, c))                                      \
  K(BOOL, MoveFileW, FALSE, (LPCWSTR a, LPCWSTR b), (a, b))                                                  \
  K(BOOL, ReplaceFileW, FALSE, (LPCWSTR a, LPCWSTR b, LPCWSTR c, DWORD d, LPVOID e, LPVOID f),               \
    (a, b, c, d, e, f))                                                                                      \
  K(BOOL, CreateHardLinkW, FALSE, (LPCWSTR a, LPCWSTR b, LPSECURITY_ATTRIBUTES c), (a, b, c))                \
  K(BOOL, CreateDirectoryW, FALSE, (LPCWSTR a, LPSECURITY_ATTRIBUTES b), (a, b))                             \
  K(BOOL, RemoveDirectoryW, FALSE, (LPCWSTR a), (a))                                                         \
  K(BOOL, RemoveDirectoryA, FALSE, (LPCSTR a), (a))                                                          \
  K(HANDLE, FindFirstFileW, INVALID_HANDLE_VALUE, (LPCWSTR a, LPWIN32_FIND_DATAW b), (a, b))                 \
  K(HANDLE, FindFirstFileA, INVALID_HANDLE_VALUE, (LPCSTR a, LPWIN32_FIND_DATAA b), (a, b))                  \
  K(HANDLE, FindFirstFileExW, INVALID_HANDLE_VALUE,                                                          \
    (LPCWSTR a, FINDEX_INFO_LEVELS b, LPVOID c, FINDEX_SEARCH_OPS d, LPVOID e, DWORD f), (a, b, c, d, e, f)) \
  K(BOOL, FindNextFileW, FALSE, (HANDLE a, LPWIN32_FIND_DATAW b), (a, b))                                    \
  K(BOOL, FindNextFileA, FALSE, (HANDLE a, LPWIN32_FIND_DATAA b), (a, b))                                    \
  K(BOOL, FindClose, FALSE, (HANDLE a), (a))                                                                 \
  K(BOOL, GetDiskFreeSpaceExW, FALSE, (LPCWSTR a, PULARGE_INTEGER b, PULARGE_INTEGER c, PULARGE_INTEGER d),  \
    (a, b, c, d))                                                                                            \
  K(BOOL, GetDiskFreeSpaceExA, FALSE, (LPCSTR a, PULARGE_INTEGER b, PULARGE_INTEGER c, PULARGE_INTEGER d),   \
    (a, b, c, d))                                                                                            \
  K(BOOL, DuplicateHandle, FALSE, (HANDLE a, HANDLE b, HANDLE c, LPHANDLE d, DWORD e, BOOL f, DWORD g),      \
    (a, b, c, d, e, f, g))                                                                                   \
  K(BOOL, SetStdHandle, FALSE, (DWORD a, HANDLE b), (a, b))                                                  \
  K(BOOL, CreatePipe, FALSE, (PHANDLE a, PHANDLE b, LPSECURITY_ATTRIBUTES c, DWORD d), (a, b, c, d))         \
  K(DWORD, SetFilePointer, INVALID_SET_FILE_POINTER, (HANDLE a, LONG b, PLONG c, DWORD d), (a, b, c, d))     \
  K(BOOL, SetFilePointerEx, FALSE, (HANDLE a, LARGE_INTEGER b, PLARGE_INTEGER c, DWORD d), (a, b, c, d))     \
  K(DWORD, GetFileSize, INVALID_FILE_SIZE, (HANDLE a, LPDWORD b), (a, b))                                    \
  K(BOOL, GetFileSizeEx, FALSE, (HANDLE a, PLARGE_INTEGER b), (a, b))                                        \
  K(BOOL, SetEndOfFile, FALSE, (HANDLE a), (a))                                                              \
  K(BOOL, GetFileTime, FALSE, (HANDLE a, LPFILETIME b, LPFILETIME c, LPFILETIME d), (a, b, c, d))            \
  K(BOOL, SetFileTime, FALSE, (HANDLE a, const FILETIME *b, const FILETIME *c, const FILETIME *d),           \
    (a, b, c, d))                                                                                            \
  K(BOOL, LockFile, FALSE, (HANDLE a, DWORD b, DWORD c, DWORD d, DWORD e), (a, b, c, d, e))                  \
  K(BOOL, UnlockFile, FALSE, (HANDLE a, DWORD b, DWORD c, DWORD d, DWORD e), (a, b, c, d, e))                \
  K(BOOL, LockFileEx, FALSE, (HANDLE a, DWORD b, DWORD c, DWORD d, DWORD e, LPOVERLAPPED f),                 \
    (a, b, c, d, e, f))                                                                                      \
  K(BOOL, UnlockFileEx, FALSE, (HANDLE a, DWORD b, DWORD c, DWORD d, LPOVERLAPPED e), (a, b, c, d, e))       \
  K(BOOL, DeviceIoControl, FALSE,                                                                            \
    (HANDLE a, DWORD b, LPVOID c, DWORD d, LPVOID e, DWORD f, LPDWORD g, LPOVERLAPPED h),                    \
    (a, b, c, d, e, f, g, h))                                                                                \
  K(UINT, GetTempFileNameW, 0, (LPCWSTR a, LPCWSTR b, UINT c, LPWSTR d), (a, b, c, d))                       \
  K(UINT, GetTempFileNameA, 0, (LPCSTR a, LPCSTR b, UINT c, LPSTR d), (a, b, c, d))                          \
  NI(estado_nt, NtQueryInformationFile, (HANDLE a, bloco_es * b, PVOID c, ULONG d, int e), (a, b, c, d, e))  \
  N(estado_nt, NtSetInformationFile, (HANDLE a, bloco_es * b, PVOID c, ULONG d, int e), (a, b, c, d, e))     \
  NI(estado_nt, NtQueryVolumeInformationFile, (HANDLE a, bloco_es * b, PVOID c, ULONG d, int e),             \
     (a, b, c, d, e))

#define INDICE_K(tipo, nome, falhou, parametros, argumentos) I_##nome,
#define INDICE_N(tipo, nome, parametros, argumentos) I_##nome,
#define INDICE_M(nome) I_##nome,
enum { FUNCOES(INDICE_K, INDICE_N, INDICE_M, INDICE_K, INDICE_N) NUMERO_FUNCOES };
static_assert((int)NUMERO_FUNCOES <= (int)MAXIMO_FUNCOES, "the shared block counts MAXIMO_FUNCOES functions");

static memoria_falha *memoria;
static int alvo = -1;

// Counts a call of function i; true when it is the one that fails, the last error then set
// for a KERNEL32 function (an ntdll one returns its status).
static bool falha(int i, bool kernel32) {
  LONG n = InterlockedIncrement(&memoria->chamadas[i]);
  if (i != alvo || n != memoria->enesima) return false;
  InterlockedExchange(&memoria->disparou, 1);
  if (kernel32) SetLastError(memoria->erro);
  return true;
}

#define VIGIA_K(tipo, nome, falhou, parametros, argumentos) \
  static tipo(WINAPI *real_##nome) parametros;              \
  static tipo WINAPI vigia_##nome parametros {              \
    if (falha(I_##nome, true)) return falhou;               \
    return real_##nome argumentos;                          \
  }
#define VIGIA_N(tipo, nome, parametros, argumentos)         \
  static tipo(WINAPI *real_##nome) parametros;              \
  static tipo WINAPI vigia_##nome parametros {              \
    if (falha(I_##nome, false)) return (tipo)memoria->erro; \
    return real_##nome argumentos;                          \
  }
#define VIGIA_KI(tipo, nome, falhou, parametros, argumentos) \
  static tipo(WINAPI *real_##nome) parametros;               \
  static tipo WINAPI vigia_##nome parametros {               \
    anota(I_##nome, a);                                      \
    if (falha(I_##nome, true)) return falhou;                \
    return real_##nome argumentos;                           \
  }
#define VIGIA_NI(tipo, nome, parametros, argumentos)        \
  static tipo(WINAPI *real_##nome) parametros;              \
  static tipo WINAPI vigia_##nome parametros {              \
    anota(I_##nome, a);                                     \
    if (falha(I_##nome, false)) return (tipo)memoria->erro; \
    return real_##nome argumentos;                          \
  }
#define VIGIA_M(nome)
static void anota(int i, HANDLE h);
FUNCOES(VIGIA_K, VIGIA_N, VIGIA_M, VIGIA_KI, VIGIA_NI)

// WriteFile also notes which of its calls write to standard error: a message that cannot
// be written cannot be said, so those calls are not made to fail.
static HANDLE saidadeerros;
static BOOL(WINAPI *real_WriteFile)(HANDLE, LPCVOID, DWORD, LPDWORD, LPOVERLAPPED);
static BOOL WINAPI vigia_WriteFile(HANDLE h, LPCVOID dados, DWORD n, LPDWORD escritos,
                                   LPOVERLAPPED sobreposta) {
  if (h == saidadeerros && saidadeerros) {
    LONG k = InterlockedIncrement(&memoria->nnoserros) - 1;
    if (k < MAXIMO_NOS_ERROS) memoria->noserros[k] = memoria->chamadas[I_WriteFile] + 1;
  }
  if (falha(I_WriteFile, true)) {
    if (escritos) *escritos = 0;
    return FALSE;
  }
  return real_WriteFile(h, dados, n, escritos, sobreposta);
}

// When the calls are only counted: what the handle of a call that reads what a handle is
// stands for, a standard stream ("padrao0" to "padrao2") or the file's whole name, so that
// the failure of the first look at standard error can be told from a look again.
static HANDLE padroes[3];

static void anota(int i, HANDLE h) {
  if (memoria->alvo[0]) return;
  LONG k = InterlockedIncrement(&memoria->nleituras) - 1;
  if (k >= MAXIMO_LEITURAS) return;
  leitura &l = memoria->leituras[k];
  l.funcao = i;
  l.numero = memoria->chamadas[i] + 1;
  for (int d = 0; d < 3; d++)
    if (h && h == padroes[d]) {
      memcpy(l.alvo, "padrao0", 8);
      l.alvo[6] = (char)('0' + d);
      return;
    }
  DWORD erro = GetLastError();
  wchar_t nome[TAMANHO_ALVO];
  DWORD n = real_GetFinalPathNameByHandleW ? real_GetFinalPathNameByHandleW(h, nome, TAMANHO_ALVO, 0) : 0;
  if (n == 0 || n >= TAMANHO_ALVO ||
      !WideCharToMultiByte(CP_UTF8, 0, nome, -1, l.alvo, TAMANHO_ALVO, NULL, NULL))
    memcpy(l.alvo, "?", 2);
  SetLastError(erro);
}

// Each watched function: its name, the module it comes from, where its real address is
// kept, and its watcher.
struct vigiada {
  const char *nome;
  bool emntdll;
  void **real;
  void *vigia;
};
#define LINHA_K(tipo, nome, falhou, parametros, argumentos) \
  {#nome, false, (void **)&real_##nome, (void *)vigia_##nome},
#define LINHA_N(tipo, nome, parametros, argumentos) \
  {#nome, true, (void **)&real_##nome, (void *)vigia_##nome},
#define LINHA_M(nome) {#nome, false, (void **)&real_##nome, (void *)vigia_##nome},
static vigiada vigiadas[NUMERO_FUNCOES] = {FUNCOES(LINHA_K, LINHA_N, LINHA_M, LINHA_K, LINHA_N)};

// Functions of KERNEL32 that the program may import without a watcher: they touch no file
// (memory, threads, locks, text conversion, the process's start and end), or they only ask
// a console, which no run here has, so that their failure is already their answer.
static const char SEM_ARQUIVO[] =
    " "
    "DeleteCriticalSection EnterCriticalSection LeaveCriticalSection InitializeCriticalSection "
    "InitializeCriticalSectionAndSpinCount TryEnterCriticalSection GetCurrentProcess GetCurrentProcessId "
    "GetCurrentThread GetCurrentThreadId GetLastError SetLastError GetModuleHandleA GetModuleHandleW "
    "GetModuleFileNameW GetModuleFileNameA GetProcAddress LoadLibraryA LoadLibraryW LoadLibraryExW "
    "FreeLibrary GetStartupInfoA GetStartupInfoW GetTickCount GetTickCount64 QueryPerformanceCounter "
    "GetSystemTimeAsFileTime IsDBCSLeadByteEx MultiByteToWideChar WideCharToMultiByte "
    "SetConsoleCtrlHandler SetUnhandledExceptionFilter Sleep TerminateProcess ExitProcess TlsAlloc "
    "TlsFree TlsGetValue TlsSetValue VirtualAlloc VirtualFree VirtualProtect VirtualQuery "
    "__C_specific_handler RtlCaptureContext RtlLookupFunctionEntry RtlVirtualUnwind RtlUnwindEx "
    "RaiseException GetStdHandle GetConsoleMode WriteConsoleW GetConsoleOutputCP GetConsoleCP GetVersion "
    "GetVersionExW GetVersionExA IsDebuggerPresent OutputDebugStringA HeapAlloc HeapFree GetProcessHeap "
    "GetCommandLineW GetCommandLineA GetEnvironmentVariableW GetACP GetOEMCP FormatMessageW LocalFree "
    "FormatMessageA LocalAlloc HeapReAlloc HeapSize CompareStringOrdinal CompareStringW lstrcmpiW "
    "lstrlenW CharUpperW GetCurrentDirectoryW SetErrorMode QueryPerformanceFrequency GetSystemInfo "
    "GetNativeSystemInfo IsWow64Process WaitForSingleObject GetExitCodeProcess RtlUnwind _except_handler3 "
    "_except_handler4_common ";

static bool e_sem_arquivo(const char *nome) {
  char procurado[TAMANHO_NOME_FUNCAO + 2];
  size_t n = strlen(nome);
  if (n + 2 >= sizeof procurado) return false;
  procurado[0] = ' ';
  memcpy(procurado + 1, nome, n);
  procurado[n + 1] = ' ';
  procurado[n + 2] = 0;
  return strstr(SEM_ARQUIVO, procurado) != NULL;
}

static void sem_cobertura(const char *nome) {
  for (LONG i = 0; i < memoria->nsemcobertura; i++)
    if (strcmp(memoria->semcobertura[i], nome) == 0) return;
  if (memoria->nsemcobertura >= MAXIMO_SEM_COBERTURA) return;
  char *destino = memoria->semcobertura[memoria->nsemcobertura++];
  strncpy(destino, nome, TAMANHO_NOME_FUNCAO - 1);
}

static HMODULE kernel32, kernelbase, ntdll;

static bool do_sistema(HMODULE m) { return m && (m == kernel32 || m == kernelbase || m == ntdll); }

// GetProcAddress of the program: a watched function gets its watcher.
static FARPROC(WINAPI *real_GetProcAddress)(HMODULE, LPCSTR);
static FARPROC WINAPI vigia_GetProcAddress(HMODULE modulo, LPCSTR nome) {
  FARPROC f = real_GetProcAddress(modulo, nome);
  if (!f || (uintptr_t)nome >> 16 == 0) return f;
  for (const vigiada &v : vigiadas)
    if (*v.real && (void *)f == *v.real) return (FARPROC)v.vigia;
  if (do_sistema(modulo) && !e_sem_arquivo(nome)) sem_cobertura(nome);
  return f;
}

static void troca(void **entrada, void *novo) {
  DWORD antes;
  if (!VirtualProtect(entrada, sizeof *entrada, PAGE_READWRITE, &antes)) return;
  *entrada = novo;
  VirtualProtect(entrada, sizeof *entrada, antes, &antes);
}

static bool mesmo_nome(const char *a, const char *b) { return lstrcmpiA(a, b) == 0; }

// Points the entries of a module's import table that hold a watched function at its
// watcher. For the program itself (programa), GetProcAddress too, and every other function
// of KERNEL32 that it imports is noted unless it touches no file.
static void desvia(HMODULE modulo, bool programa) {
  BYTE *base = (BYTE *)modulo;
  IMAGE_DOS_HEADER *dos = (IMAGE_DOS_HEADER *)base;
  IMAGE_NT_HEADERS *nt = (IMAGE_NT_HEADERS *)(base + dos->e_lfanew);
  IMAGE_DATA_DIRECTORY dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!dir.VirtualAddress) return;
  for (IMAGE_IMPORT_DESCRIPTOR *d = (IMAGE_IMPORT_DESCRIPTOR *)(base + dir.VirtualAddress); d->Name; d++) {
    const char *dll = (const char *)(base + d->Name);
    bool dekernel = mesmo_nome(dll, "kernel32.dll"), dentdll = mesmo_nome(dll, "ntdll.dll");
    if (!dekernel && !dentdll) continue;
    void **iat = (void **)(base + d->FirstThunk);
    IMAGE_THUNK_DATA *nomes =
        d->OriginalFirstThunk ? (IMAGE_THUNK_DATA *)(base + d->OriginalFirstThunk) : NULL;
    for (size_t k = 0; iat[k]; k++) {
      const char *nome = NULL;
      if (nomes && !IMAGE_SNAP_BY_ORDINAL(nomes[k].u1.Ordinal))
        nome = (const char *)((IMAGE_IMPORT_BY_NAME *)(base + nomes[k].u1.AddressOfData))->Name;
      bool vigiado = false;
      for (const vigiada &v : vigiadas)
        if (*v.real && iat[k] == *v.real) {
          troca(&iat[k], v.vigia);
          vigiado = true;
          break;
        }
      if (vigiado || !programa) continue;
      if (nome && strcmp(nome, "GetProcAddress") == 0 && dekernel) {
        troca(&iat[k], (void *)vigia_GetProcAddress);
        continue;
      }
      if (nome && !e_sem_arquivo(nome)) sem_cobertura(nome);
      if (!nome) sem_cobertura("(por ordinal)");
    }
  }
}

static void inicia(void) {
  wchar_t nomememoria[128];
  if (!GetEnvironmentVariableW(VARIAVEL_MEMORIA, nomememoria, 128)) return;
  HANDLE mapa = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, nomememoria);
  if (!mapa) return;
  memoria = (memoria_falha *)MapViewOfFile(mapa, FILE_MAP_ALL_ACCESS, 0, 0, sizeof *memoria);
  if (!memoria) return;
  kernel32 = GetModuleHandleW(L"kernel32.dll");
  kernelbase = GetModuleHandleW(L"kernelbase.dll");
  ntdll = GetModuleHandleW(L"ntdll.dll");
  saidadeerros = GetStdHandle(STD_ERROR_HANDLE);
  padroes[0] = GetStdHandle(STD_INPUT_HANDLE);
  padroes[1] = GetStdHandle(STD_OUTPUT_HANDLE);
  padroes[2] = saidadeerros;
  real_GetProcAddress = GetProcAddress;
  memoria->nfuncoes = NUMERO_FUNCOES;
  for (int i = 0; i < NUMERO_FUNCOES; i++) {
    vigiada &v = vigiadas[i];
    *v.real = (void *)GetProcAddress(v.emntdll ? ntdll : kernel32, v.nome);
    strncpy(memoria->nomes[i], v.nome, TAMANHO_NOME_FUNCAO - 1);
    if (strcmp(v.nome, memoria->alvo) == 0 && *v.real) alvo = i;
  }
  memoria->alvoconhecido = memoria->alvo[0] == 0 || alvo >= 0;
  desvia(GetModuleHandleW(NULL), true);
  HMODULE msvcrt = GetModuleHandleW(L"msvcrt.dll");
  if (msvcrt) desvia(msvcrt, false);
  InterlockedExchange(&memoria->iniciada, 1);
}

extern "C" BOOL WINAPI DllMain(HINSTANCE instancia, DWORD motivo, LPVOID reservado) {
  (void)instancia;
  (void)reservado;
  if (motivo == DLL_PROCESS_ATTACH) inicia();
  return TRUE;
}
