// A stand-in for another program that swaps a symbolic link while converte_prom looks at
// it, with no timing involved: loaded with LD_PRELOAD, it lets the first call that names
// the link (an open, a stat, a readlink...) reach the system, and then points the link
// elsewhere, once. TROCA_LIGACAO is the link as the tool is given it, TROCA_PARA the new
// target. With REGISTRA_CHAMADAS it also writes to that file, one line each, the calls that
// make a file durable or put it in place: "fsync PATH" (the path of the descriptor),
// "rename FROM TO", "link FROM TO", in the order the tool makes them.
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static bool trocada;

static void talvez_troque(const char *caminho) {
  const char *ligacao = getenv("TROCA_LIGACAO"), *para = getenv("TROCA_PARA");
  if (trocada || !ligacao || !para || !caminho || strcmp(caminho, ligacao) != 0) return;
  trocada = true;
  // A new link beside it, renamed over it: the name is never missing meanwhile.
  char nova[4096];
  snprintf(nova, sizeof nova, "%s.troca", ligacao);
  unlink(nova);
  if (symlink(para, nova) != 0 || rename(nova, ligacao) != 0) abort();
}

template <typename F>
static F real(const char *nome) {
  return (F)dlsym(RTLD_NEXT, nome);
}

// Each call reaches the system first, then the link is swapped.
#define COM_MODO(nome, ...)                          \
  extern "C" int nome(__VA_ARGS__, int flags, ...) { \
    mode_t modo = 0;                                 \
    if (flags & (O_CREAT | O_TMPFILE)) {             \
      va_list a;                                     \
      va_start(a, flags);                            \
      modo = (mode_t)va_arg(a, int);                 \
      va_end(a);                                     \
    }                                                \
    int r = CHAMA_##nome;                            \
    talvez_troque(caminho);                          \
    return r;                                        \
  }
#define CHAMA_open real<int (*)(const char *, int, ...)>("open")(caminho, flags, modo)
#define CHAMA_open64 real<int (*)(const char *, int, ...)>("open64")(caminho, flags, modo)
#define CHAMA_openat real<int (*)(int, const char *, int, ...)>("openat")(pasta, caminho, flags, modo)
#define CHAMA_openat64 real<int (*)(int, const char *, int, ...)>("openat64")(pasta, caminho, flags, modo)
COM_MODO(open, const char *caminho)
COM_MODO(open64, const char *caminho)
COM_MODO(openat, int pasta, const char *caminho)
COM_MODO(openat64, int pasta, const char *caminho)

#define SIMPLES(tipo, nome, parametros, argumentos)      \
  extern "C" tipo nome parametros {                      \
    tipo r = real<tipo(*) parametros>(#nome) argumentos; \
    talvez_troque(caminho);                              \
    return r;                                            \
  }
SIMPLES(int, stat, (const char *caminho, struct stat *s), (caminho, s))
SIMPLES(int, lstat, (const char *caminho, struct stat *s), (caminho, s))
SIMPLES(int, stat64, (const char *caminho, struct stat64 *s), (caminho, s))
SIMPLES(int, lstat64, (const char *caminho, struct stat64 *s), (caminho, s))
SIMPLES(int, fstatat, (int pasta, const char *caminho, struct stat *s, int f), (pasta, caminho, s, f))
SIMPLES(int, fstatat64, (int pasta, const char *caminho, struct stat64 *s, int f), (pasta, caminho, s, f))
SIMPLES(ssize_t, readlink, (const char *caminho, char *b, size_t n), (caminho, b, n))
SIMPLES(ssize_t, readlinkat, (int pasta, const char *caminho, char *b, size_t n), (pasta, caminho, b, n))
SIMPLES(int, access, (const char *caminho, int m), (caminho, m))
SIMPLES(int, faccessat, (int pasta, const char *caminho, int m, int f), (pasta, caminho, m, f))

// --- the record of calls -------------------------------------------------------------------

static void registra(const char *chamada, const char *a, const char *b) {
  const char *registro = getenv("REGISTRA_CHAMADAS");
  if (!registro) return;
  int erro = errno;
  FILE *f = fopen(registro, "a");
  if (f) {
    fprintf(f, "%s %s%s%s\n", chamada, a, b ? " " : "", b ? b : "");
    fclose(f);
  }
  errno = erro;
}

static void registra_descritor(const char *chamada, int descritor) {
  char ligacao[64], caminho[4096];
  snprintf(ligacao, sizeof ligacao, "/proc/self/fd/%d", descritor);
  ssize_t n =
      real<ssize_t (*)(const char *, char *, size_t)>("readlink")(ligacao, caminho, sizeof caminho - 1);
  caminho[n > 0 ? n : 0] = 0;
  registra(chamada, caminho, NULL);
}

extern "C" int fsync(int descritor) {
  registra_descritor("fsync", descritor);
  return real<int (*)(int)>("fsync")(descritor);
}
extern "C" int fdatasync(int descritor) {
  registra_descritor("fdatasync", descritor);
  return real<int (*)(int)>("fdatasync")(descritor);
}
extern "C" int rename(const char *de, const char *para) {
  registra("rename", de, para);
  return real<int (*)(const char *, const char *)>("rename")(de, para);
}
extern "C" int renameat2(int pastade, const char *de, int pastapara, const char *para, unsigned int f) {
  registra("rename", de, para);
  return real<int (*)(int, const char *, int, const char *, unsigned int)>("renameat2")(pastade, de,
                                                                                        pastapara, para, f);
}
extern "C" int link(const char *de, const char *para) {
  registra("link", de, para);
  return real<int (*)(const char *, const char *)>("link")(de, para);
}
