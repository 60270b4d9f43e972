// What every kind of test here shares, in portable C++ and without a test framework: the
// native unit tests (tests/unit/apoio_unitario.h), their stand-ins (tests/substitutos) and
// the end-to-end driver (tests/e2e/driver.h) each take these from here.
#ifndef CARREGA_TESTES_APOIO_H
#define CARREGA_TESTES_APOIO_H

#include <dirent.h>
#include <stdarg.h>
#include <stdio.h>

#include <algorithm>
#include <string>
#include <vector>

// A message template (tests/mensagens_converte_prom.h, tests/e2e/mensagens.h) filled in as
// the program fills it: a printf template, each %s a name, a cause or a description.
inline std::string preenche(const char *modelo, ...) __attribute__((format(printf, 1, 2)));
inline std::string preenche(const char *modelo, ...) {
  va_list argumentos;
  va_start(argumentos, modelo);
  va_list copia;
  va_copy(copia, argumentos);
  int n = vsnprintf(NULL, 0, modelo, copia);
  va_end(copia);
  std::string r(n > 0 ? (size_t)n : 0, '\0');
  if (n > 0) vsnprintf(&r[0], (size_t)n + 1, modelo, argumentos);
  va_end(argumentos);
  return r;
}

// A name between quotes, as the messages give a name that was given.
inline std::string entre_aspas(const std::string &nome) {
  const char aspas = 0x22;
  return aspas + nome + aspas;
}

// Bytes as hexadecimal digits, two a byte: MAIUSCULAS as converte_prom --para-hex writes
// them ("3AC0"); ALTERNADAS in upper and lower case by turns ("3Ac0"), a PROM hex file that
// spells both; PARA_LER in upper case with a space between the bytes ("3A C0"), for messages.
enum forma_hexadecimal { MAIUSCULAS, ALTERNADAS, PARA_LER };

inline std::string em_hexadecimal(const std::string &bytes, forma_hexadecimal forma) {
  std::string r;
  char par[4];
  for (size_t i = 0; i < bytes.size(); i++) {
    const char *modelo = forma == ALTERNADAS && i % 2 ? "%02x"
                         : forma == PARA_LER && i > 0 ? " %02X"
                                                      : "%02X";
    snprintf(par, sizeof par, modelo, (unsigned)(unsigned char)bytes[i]);
    r += par;
  }
  return r;
}

// Whether two names are the same but for the case of the ASCII letters, as a search that
// ignores case compares them (the stand-in's case twins, tests/substitutos/gemeos.cpp).
inline bool iguais_sem_caso(const std::string &a, const std::string &b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); k++) {
    unsigned char x = (unsigned char)a[k], y = (unsigned char)b[k];
    if ((x >= 'A' && x <= 'Z' ? x + 32 : x) != (y >= 'A' && y <= 'Z' ? y + 32 : y)) return false;
  }
  return true;
}

// A file's bytes: false when it cannot be opened or read to its end.
inline bool le_arquivo(const std::string &caminho, std::string *bytes) {
  FILE *f = fopen(caminho.c_str(), "rb");
  if (!f) return false;
  bytes->clear();
  char bloco[65536];
  size_t n;
  while ((n = fread(bloco, 1, sizeof bloco, f)) > 0) bytes->append(bloco, n);
  bool lido = !ferror(f);
  fclose(f);
  return lido;
}

// Makes the file hold exactly bytes (made or emptied first, as fopen "wb" does): false when
// it cannot be made or written.
inline bool grava_arquivo(const std::string &caminho, const std::string &bytes) {
  FILE *f = fopen(caminho.c_str(), "wb");
  if (!f) return false;
  bool gravado = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return fclose(f) == 0 && gravado;
}

// The names in a folder, sorted, but for "." and ".." and the names of fora (the captures of
// what a program printed): a temporary file left behind shows up here.
inline std::vector<std::string> nomes_em(const std::string &pasta,
                                         const std::vector<std::string> &fora = {}) {
  std::vector<std::string> r;
  DIR *d = opendir(pasta.c_str());
  if (!d) return r;
  while (struct dirent *e = readdir(d)) {
    std::string n = e->d_name;
    if (n != "." && n != ".." && std::find(fora.begin(), fora.end(), n) == fora.end()) r.push_back(n);
  }
  closedir(d);
  std::sort(r.begin(), r.end());
  return r;
}

#endif
