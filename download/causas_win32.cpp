// The causes of a failure as Windows tells them: the attributes of the name that failed,
// msvcrt's record of the system's code, and the room left on a volume.
#include "download/causas_win32.h"

#include <errno.h>
#include <stdlib.h>
#include <windows.h>

#include "download/causas.h"
#include "download/conversao.h"

size_t tamanho_da_pasta_larga(const wchar_t *nome) {
  size_t tamanho = 0;
  for (size_t i = 0; nome[i]; i++)
    for (const char *s = SEPARADORES; *s; s++)
      if (nome[i] == (wchar_t)*s) tamanho = i + 1;
  return tamanho;
}

bool pasta_de_larga(const wchar_t *nome, wchar_t *pasta, size_t tamanhopasta) {
  size_t tamanho = tamanho_da_pasta_larga(nome);
  if (tamanho >= tamanhopasta || tamanhopasta < 2) return false;
  if (tamanho == 0) {
    pasta[0] = L'.', pasta[1] = 0;
  } else {
    for (size_t i = 0; i < tamanho; i++) pasta[i] = nome[i];
    pasta[tamanho] = 0;
  }
  return true;
}

int alvo_de_largo(const wchar_t *nome, bool gravando) {
  if (!nome) return ALVO_ARQUIVO;
  DWORD atributos = GetFileAttributesW(nome);
  if (atributos != INVALID_FILE_ATTRIBUTES) {
    if (atributos & FILE_ATTRIBUTE_DIRECTORY) return ALVO_PASTA;
    if (gravando && (atributos & FILE_ATTRIBUTE_READONLY)) return ALVO_SOMENTE_LEITURA;
    return ALVO_ARQUIVO;
  }
  static wchar_t pasta[32768];
  if (!pasta_de_larga(nome, pasta, sizeof pasta / sizeof pasta[0])) return ALVO_ARQUIVO;
  atributos = GetFileAttributesW(pasta);
  if (atributos == INVALID_FILE_ATTRIBUTES) {
    DWORD erro = GetLastError();
    return erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND ? ALVO_SEM_PASTA : ALVO_ARQUIVO;
  }
  return atributos & FILE_ATTRIBUTE_DIRECTORY ? ALVO_ARQUIVO : ALVO_SEM_PASTA;
}

int alvo_de(const char *nome, bool gravando) {
  if (!nome) return ALVO_ARQUIVO;
  wchar_t largo[MAX_PATH];
  if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, nome, -1, largo, MAX_PATH) <= 0) return ALVO_ARQUIVO;
  return alvo_de_largo(largo, gravando);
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

void causa_da_gravacao_win32(const wchar_t *pasta, char *causa, size_t tamanho) {
  unsigned long codigo = _doserrno;
  int erro = errno;
  if (codigo != 0) {
    causa_windows(codigo, ALVO_ARQUIVO, causa, tamanho);
    return;
  }
  // No code from the system: errno is then only msvcrt's reading of nothing (Wine's gives
  // EINVAL), and the room left tells more.
  ULARGE_INTEGER livre;
  if (erro == ENOSPC ||
      (pasta && GetDiskFreeSpaceExW(pasta, &livre, NULL, NULL) && livre.QuadPart < TAMANHO_BUFFER_FLUXO)) {
    causa_windows(ERROR_DISK_FULL, ALVO_ARQUIVO, causa, tamanho);
    return;
  }
  causa_errno(erro, ALVO_ARQUIVO, causa, tamanho);
}
