// converte_prom.exe with one call of KERNEL32 made to fail, for the cases that check what a
// failed call leads to (casos_converte.cpp): CONVERTE_PROM_FALHA="FUNCAO N ERRO" makes the
// N-th call of FUNCAO (GetFileType, GetFileInformationByHandle or GetFinalPathNameByHandleW)
// fail with the Windows code ERRO. The import slots of the first two are this file's own,
// which the linker takes before kernel32's import library, and GetProcAddress hands out the
// stand-in of the third; each calls kernel32's own function, found in its export table, on
// every other call. Never shipped.
#include <windows.h>

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "tools/converte_prom/semente.h"

unsigned long semente_do_temporario(void) { return GetTickCount() ^ GetCurrentProcessId() << 12; }

// The address of one of kernel32's functions, by its name in the export table.
static void *exportada(const char *nome) {
  const unsigned char *base = (const unsigned char *)GetModuleHandleA("kernel32.dll");
  if (!base) return NULL;
  const IMAGE_NT_HEADERS *nt = (const IMAGE_NT_HEADERS *)(base + ((const IMAGE_DOS_HEADER *)base)->e_lfanew);
  const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  const IMAGE_EXPORT_DIRECTORY *exp = (const IMAGE_EXPORT_DIRECTORY *)(base + dir.VirtualAddress);
  const DWORD *nomes = (const DWORD *)(base + exp->AddressOfNames);
  const WORD *ordinais = (const WORD *)(base + exp->AddressOfNameOrdinals);
  const DWORD *funcoes = (const DWORD *)(base + exp->AddressOfFunctions);
  for (DWORD i = 0; i < exp->NumberOfNames; i++)
    if (strcmp((const char *)(base + nomes[i]), nome) == 0) return (void *)(base + funcoes[ordinais[i]]);
  return NULL;
}

// Whether this call of funcao is the one to fail; then the code is set for GetLastError.
static bool falha(const char *funcao) {
  static char pedida[64];
  static long vez, contadas;
  static DWORD erro;
  static bool lida;
  if (!lida) {
    lida = true;
    char texto[128];
    DWORD n = GetEnvironmentVariableA("CONVERTE_PROM_FALHA", texto, sizeof texto);
    if (n > 0 && n < sizeof texto) {
      char *resto = strchr(texto, ' ');
      if (resto && (size_t)(resto - texto) < sizeof pedida) {
        memcpy(pedida, texto, (size_t)(resto - texto));
        vez = strtol(resto + 1, &resto, 10);
        erro = (DWORD)strtoul(resto, NULL, 10);
      }
    }
  }
  if (strcmp(funcao, pedida) != 0 || ++contadas != vez) return false;
  SetLastError(erro);
  return true;
}

typedef DWORD(WINAPI *tipo_de)(HANDLE);
typedef BOOL(WINAPI *informacao_de)(HANDLE, LPBY_HANDLE_FILE_INFORMATION);
typedef DWORD(WINAPI *caminho_de)(HANDLE, LPWSTR, DWORD, DWORD);
typedef FARPROC(WINAPI *procura_de)(HMODULE, LPCSTR);

static DWORD WINAPI tipo_falho(HANDLE h) {
  static tipo_de real = (tipo_de)exportada("GetFileType");
  return falha("GetFileType") ? FILE_TYPE_UNKNOWN : real(h);
}

static BOOL WINAPI informacao_falha(HANDLE h, LPBY_HANDLE_FILE_INFORMATION info) {
  static informacao_de real = (informacao_de)exportada("GetFileInformationByHandle");
  return falha("GetFileInformationByHandle") ? FALSE : real(h, info);
}

static DWORD WINAPI caminho_falho(HANDLE h, LPWSTR caminho, DWORD tamanho, DWORD opcoes) {
  static caminho_de real = (caminho_de)exportada("GetFinalPathNameByHandleW");
  return falha("GetFinalPathNameByHandleW") ? 0 : real(h, caminho, tamanho, opcoes);
}

static FARPROC WINAPI procura(HMODULE modulo, LPCSTR nome) {
  static procura_de real = (procura_de)exportada("GetProcAddress");
  if ((uintptr_t)nome > 0xFFFF && strcmp(nome, "GetFinalPathNameByHandleW") == 0)
    return (FARPROC)(void *)caminho_falho;
  return real(modulo, nome);
}

// The import slots, by the names that the compiler gives the calls of windows.h.
#ifdef _WIN64
#define IMPORTACAO(nome, bytes) "__imp_" #nome
#else
#define IMPORTACAO(nome, bytes) "__imp__" #nome "@" #bytes
#endif
extern "C" {
void *tipo_importado __asm__(IMPORTACAO(GetFileType, 4)) = (void *)tipo_falho;
void *informacao_importada __asm__(IMPORTACAO(GetFileInformationByHandle, 8)) = (void *)informacao_falha;
void *procura_importada __asm__(IMPORTACAO(GetProcAddress, 8)) = (void *)procura;
}
