// Why a file or a program could not be used, in a short Portuguese phrase of our own, from
// the system's error code: a Windows code (GetLastError) or an errno value. Portable: what
// differs between the platforms (their separators, their error codes) is theirs to define.
#ifndef CARREGA_CAUSAS_H
#define CARREGA_CAUSAS_H

#include <stddef.h>

// What the name that failed turned out to be, when the caller looked at its attributes. A
// folder explains any failure to use it as a file; a read-only file explains an access
// denied when it was opened for writing; a name whose folder does not exist explains any
// failure to open or make a file by it; a mount point (a file whose device is not its
// folder's) explains a busy file that no rename can replace.
enum { ALVO_ARQUIVO, ALVO_PASTA, ALVO_SOMENTE_LEITURA, ALVO_SEM_PASTA, ALVO_PONTO_DE_MONTAGEM };

// Room for every cause, its NUL included.
enum { TAMANHO_CAUSA = 80 };

// Writes into causa the phrase for the failure: lower case and without a final period, so
// that it follows a colon inside a sentence ("...: o disco está cheio."). A code without a
// phrase of its own is given by its number. Both forms give the same phrase for the same
// cause. The phrase is cut to fit tamanho, always NUL-terminated.
void causa_windows(unsigned long codigo, int alvo, char *causa, size_t tamanho);
void causa_errno(int erro, int alvo, char *causa, size_t tamanho);

// The C runtime keeps the cause of its last failure in errno, msvcrt also the system's code
// in _doserrno, and Windows the thread's last error, which msvcrt may copy there: all are
// cleared before a call whose failure is to be explained. Defined with the conversion
// (erros_posix.cpp, erros_win32.cpp), which clears them itself.
void limpa_erros(void);

// What ends the folder part of a name: "/" natively; the backslash, "/" and the ":" of a
// drive on Windows. Defined by the platform beside limpa_erros; both widths of a name (the
// UTF-16 one is causas_win32.h's) end their folders there.
extern const char SEPARADORES[];

// The length of nome's folder part, its last separator included; 0 when it has none.
size_t tamanho_da_pasta(const char *nome);

// The folder part of nome, its last separator included, or "." for none, into pasta: where
// a name that failed would live, to tell a missing folder. False when it does not fit.
bool pasta_de(const char *nome, char *pasta, size_t tamanhopasta);

// Causes that name a part of the name that failed, and so may be longer than TAMANHO_CAUSA:
// parte, the start of a name, is a file where a folder should be ("ok.hex" in "ok.hex/x");
// the folder of nome refused a new file.
void causa_nao_e_pasta(const char *parte, char *causa, size_t tamanho);
void causa_pasta_fechada(const char *nome, char *causa, size_t tamanho);

// The folder of nome takes only appends (the attribute a of chattr): a file made there
// could never be removed or renamed, so none is made. What to do goes with it.
void causa_pasta_so_acrescimos(const char *nome, char *causa, size_t tamanho);

// A name that Windows takes for the device dispositivo ("nul.hex" for NUL): for a file that
// exists by its "\\?\" name caminho, how to rename it to novo; for an output that does not
// exist yet (gravando), to choose another name.
void causa_nome_de_dispositivo(const char *dispositivo, const char *caminho, const char *novo, bool gravando,
                               char *causa, size_t tamanho);

// The phrases are compiled once, in Windows-1252, the form the dialog program shows. Each
// one passes through na_forma_do_programa before it is written, which every program that
// links them defines: the dialog program (download/envio_win32.cpp) and the native tests
// (tests/substitutos/frases.cpp) take it as it is; converte_prom, whose text is UTF-8,
// converts it (tools/converte_prom/codificacao.cpp). It returns frase itself, or its form
// written into espaco (tamanho bytes), a printf template still where frase is one.
const char *na_forma_do_programa(const char *frase, char *espaco, size_t tamanho)
    __attribute__((format_arg(1)));

#endif
