// The causes of a failure as Windows tells them: the attributes of the name that failed,
// and msvcrt's record of the system's code.
#include "download/causas_win32.h"

#include <errno.h>
#include <stdlib.h>
#include <windows.h>

#include "download/causas.h"

int alvo_de(const char *nome, bool gravando) {
  if (!nome) return ALVO_ARQUIVO;
  DWORD atributos = GetFileAttributesA(nome);
  if (atributos != INVALID_FILE_ATTRIBUTES) {
    if (atributos & FILE_ATTRIBUTE_DIRECTORY) return ALVO_PASTA;
    if (gravando && (atributos & FILE_ATTRIBUTE_READONLY)) return ALVO_SOMENTE_LEITURA;
    return ALVO_ARQUIVO;
  }
  char pasta[MAX_PATH];
  if (!pasta_de(nome, pasta, sizeof pasta)) return ALVO_ARQUIVO;
  atributos = GetFileAttributesA(pasta);
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    DWORD erro = GetLastError();
    return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND ? ALVO_SEM_PASTA : ALVO_ARQUIVO;
  }
  return atributos & FILE_ATTRIBUTE_DIRECTORY ? ALVO_ARQUIVO : ALVO_SEM_PASTA;
}

void causa_do_fluxo(const char *nome, bool gravando, char *causa, size_t tamanho) {
  unsigned long codigo = _doserrno;
  int erro = errno;
  int alvo = alvo_de(nome, gravando);
  if (codigo != 0)
    causa_windows(codigo, alvo, causa, tamanho);
  else
    causa_errno(erro, alvo, causa, tamanho);
}
