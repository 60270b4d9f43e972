// The path of the file that an open handle is, after every link, as Windows tells it
// (GetFinalPathNameByHandleW: Windows Vista and later, and Wine, which gives the file that a
// Unix symbolic link leads to), and that path as a person writes it. Windows XP lacks the
// call, and has no links to files either.
#ifndef CARREGA_CAMINHO_FINAL_WIN32_H
#define CARREGA_CAMINHO_FINAL_WIN32_H

#include <windows.h>

#include <stddef.h>

// GetFinalPathNameByHandleW where this Windows has it, NULL where it does not: looked up at
// run time, so that the 32-bit build imports nothing that XP lacks. The programs link
// funcao_caminho_final_win32.cpp; a test build links one that stands for XP, or for a disk
// whose paths the call cannot tell.
typedef DWORD(WINAPI *caminho_final_de)(HANDLE, LPWSTR, DWORD, DWORD);
caminho_final_de funcao_caminho_final(void);

// Room for any path that the call gives.
enum { TAMANHO_CAMINHO_FINAL = 32768 };

enum {
  CAMINHO_FINAL_OBTIDO,      // in caminho
  CAMINHO_FINAL_SEM_FUNCAO,  // this Windows has no such call (XP)
  CAMINHO_FINAL_FALHOU       // the call failed: the system's code in *codigo
};

// Writes into caminho, of tamanho characters, the whole path of the file that h is, with
// its drive ("\\?\C:\pasta\lista.bin", "\\?\UNC\servidor\pasta\lista.bin"), in the case
// that the file system keeps.
int caminho_final(HANDLE h, wchar_t *caminho, size_t tamanho, unsigned long *codigo);

// That path as a person writes it, without "\\?\": "C:\pasta\lista.bin",
// "\\servidor\pasta\lista.bin"; cut to fit tamanho, always NUL-terminated.
void caminho_para_mostrar(const wchar_t *caminho, wchar_t *mostrado, size_t tamanho);

#endif
