// What injeta_falha.exe and the DLL that it loads into converte_prom.exe (falha_uma.dll)
// share: a block of memory, named after the injector's process, that says which call is to
// fail and how, and where the DLL counts every call of each function it watches. Test
// programs only, never shipped.
#ifndef FALHAS_FALHA_COMUM_H
#define FALHAS_FALHA_COMUM_H

#include <windows.h>

// The block's name is in this environment variable of the tool's process.
#define VARIAVEL_MEMORIA L"INJETA_FALHA_MEMORIA"

enum {
  MAXIMO_FUNCOES = 96,
  MAXIMO_SEM_COBERTURA = 32,
  TAMANHO_NOME_FUNCAO = 64,
  MAXIMO_NOS_ERROS = 64,
  MAXIMO_LEITURAS = 512,
  TAMANHO_ALVO = 400
};

// A call that read what a handle is: the function, the call's number, and what the handle
// stands for ("padrao0" to "padrao2" for the standard streams, else the file's whole name in
// UTF-8, "?" when that cannot be had).
struct leitura {
  LONG funcao, numero;
  char alvo[TAMANHO_ALVO];
};

struct memoria_falha {
  // Set by the injector: the function whose call number enesima fails, once, with erro (a
  // Windows error code, or an NTSTATUS for the functions of ntdll). An empty alvo: no call
  // fails, the calls are only counted.
  char alvo[TAMANHO_NOME_FUNCAO];
  LONG enesima;
  DWORD erro;
  // Set by the DLL: that it ran and patched the import tables, that it knows alvo, and
  // that the call chosen was made (and failed).
  LONG iniciada, alvoconhecido, disparou;
  // The functions watched and how many times each was called, from the patch on.
  LONG nfuncoes;
  char nomes[MAXIMO_FUNCOES][TAMANHO_NOME_FUNCAO];
  LONG chamadas[MAXIMO_FUNCOES];
  // Functions of KERNEL32 (or ntdll) that the tool imports or asks GetProcAddress for and
  // that are neither watched nor known to touch no file: a call that no run can fail.
  LONG nsemcobertura;
  char semcobertura[MAXIMO_SEM_COBERTURA][TAMANHO_NOME_FUNCAO];
  // The numbers of the WriteFile calls made on standard error.
  LONG nnoserros;
  LONG noserros[MAXIMO_NOS_ERROS];
  // When the calls are only counted, the calls that read what a handle is.
  LONG nleituras;
  leitura leituras[MAXIMO_LEITURAS];
};

#endif
