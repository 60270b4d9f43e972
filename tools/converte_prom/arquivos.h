// The plain operations that converte_prom asks of the system, chosen at link time: one half
// for Linux (arquivos_linux.cpp) and one for Win32 (arquivos_win32.cpp), each also holding
// the entry point, which prepares the process and calls the command (converte_prom.cpp).
// How an output is written with them, the same on both, is saida.h's. Names are UTF-8 here:
// on Windows they come from the UTF-16 command line and go back to UTF-16 exactly, so that
// each one names exactly its file.
#ifndef CONVERTE_PROM_ARQUIVOS_H
#define CONVERTE_PROM_ARQUIVOS_H

#include <stddef.h>
#include <stdio.h>

#include "download/causas.h"

// --- what the platform says of itself ------------------------------------------------------

// MAIOR_NOME, the longest name that this system's command line can hand the tool, in UTF-8
// bytes, is defined by the build with the half it picks (tools/converte_prom/CMakeLists.txt).
// A name shown escaped (codificacao.h) takes at most 4 bytes for each of its bytes; a cause
// may name two parts of names; a message, two names and a cause.
enum { TAMANHO_NOME_MOSTRADO = 4 * MAIOR_NOME + 1 };
enum { TAMANHO_CAUSA_NOMEADA = TAMANHO_CAUSA + 2 * TAMANHO_NOME_MOSTRADO + 256 };
enum { TAMANHO_MENSAGEM = 2 * TAMANHO_NOME_MOSTRADO + TAMANHO_CAUSA_NOMEADA + 1024 };

// Whether a name is shown with \ as \\ (natively, where \ is no separator); on Windows \ is
// the separator and shows as it is.
extern const bool BARRA_ESCAPADA;

// Another way that this system's users ask for --ajuda ("/?" on Windows, as cmd.exe users
// type it; "?" is in no Windows file name), "" where there is none.
extern const char AJUDA_DO_SISTEMA[];

// The command, in converte_prom.cpp: the arguments in UTF-8, the exit code back. The entry
// point calls it once the process is prepared: a standard stream closed at the start (bit d
// of fechados for descriptor d, 0 to 2) has a stand-in of the tool's own, natively an empty
// memory file, whose identity every name that reaches it shows, on Windows the null device;
// under Wine a standard stream that is a folder counts as closed (what Wine leaves for a
// closed Unix descriptor).
int comando(int argc, char **argv, unsigned fechados);

// --- outcomes and causes -------------------------------------------------------------------

// What an operation, or a step of the output built on them (saida.h), came to: one list, so
// that the command says each outcome in one place.
enum desfecho {
  FEITO,   // it did what it was for
  FALHOU,  // it did not, for the cause given
  ACABOU,  // a search has no more names

  // The output, opened and checked before anything is written or truncated.
  SAIDA_NOVA,              // no file by that name: one can be made where its links end
  SAIDA_E_ENTRADA,         // the output is the input's own file: nothing opened for writing
  SAIDA_E_ENTRADA_VAZIA,   // the same, reached as standard output (or a link to it), and empty
  SAIDA_INCERTA,           // a file whose identity cannot be read: refused
  SAIDA_NAO_CRIADA,        // there was no output and none could be made (the cause given)
  SAIDA_INTOCAVEL,         // the output exists and cannot be replaced (the cause); nothing changed
  SAIDA_MUDOU,             // the name stood for another file once looked at again
  SAIDA_FECHADA,           // the stand-in of a closed standard stream
  SAIDA_PADRAO_E_ENTRADA,  // a conversion whose standard output is the input's own file
  SAIDA_PADRAO_INCERTA,    // ... or a disk file whose identity cannot be read

  // A temporary file's name.
  NOME_TOMADO,  // another file has it

  // The conversion, and the output put in place.
  FALHOU_LEITURA,   // a read of the input failed (the cause)
  FALHOU_GRAVACAO,  // a write of the output, or its flush to the disk (the cause)
  FALHOU_TROCA,     // the temporary file could not take the output's place (the cause)
  TROCADA,          // the name no longer stands for the file that was checked, or another
                    // file took a new output's name meanwhile: nothing changed
  NAO_DURAVEL       // in place, but the system did not confirm that its folder reached the
                    // disk (the cause)
};

// Why a call failed, in the phrases of causas.h (UTF-8), or in a phrase that names a part of
// a name (a file that stands where a folder should, a folder where no file may be made).
struct porque {
  char texto[TAMANHO_CAUSA_NOMEADA];
};

// Why a read of the input or a write of the output failed part-way.
void causa_da_leitura(porque *p);
void causa_da_gravacao(porque *p);

// What a name is, by a look that follows its links (what the causes of saida.h tell from).
enum { NOME_PASTA, NOME_SO_LEITURA, NOME_ARQUIVO, NOME_AUSENTE, NOME_ILEGIVEL };
int ve_nome(const char *nome);

// --- open files ------------------------------------------------------------------------------

// Whether two open files are one file, by identity, whatever names or links reach them:
// natively the device and inode of two regular files, on Windows the volume and index of two
// disk files (ntdll's index where the first call gives none). Anything else (a device, a
// pipe, a console) is another file: writing to it destroys no file. ARQUIVO_INCERTO: a disk
// file whose identity cannot be read. A standard stream's identity is the one read when the
// process was prepared.
enum { OUTRO_ARQUIVO, MESMO_ARQUIVO, ARQUIVO_INCERTO };
int compara_arquivos(FILE *a, FILE *b);

// A message for people on standard output or error: UTF-8 natively, UTF-16 to a Windows
// console, Windows-1252 to a Windows file or pipe. Converted data never passes here.
void escreve_mensagem(FILE *fluxo, const char *texto, size_t tamanho);

// The input, "-" for standard input, opened for reading in binary mode. NULL, with the
// cause, when it cannot be opened or is a folder.
FILE *abre_entrada(const char *nome, porque *p);

// The names of --verifica that are patterns: on Windows a * or ? in the last part of a name
// (after a "\\.\" prefix; never in a "\\?\" name, which is taken as given), which the
// tool matches itself, as cmd's own commands do; natively the shell has expanded them, and
// no name is one. busca_curinga gives, call after call, each disk file of the pattern's
// folder that the catalogue's name rule takes, in the order of the search: the name to
// show (the folder as given and the file's name) and the name to open it by. ACABOU at the
// end (at once: nothing matched); FALHOU, with the cause, when the search failed.
// encerra_busca ends a search cut short.
bool tem_curinga(const char *nome);
desfecho busca_curinga(const char *curinga, char *mostrado, char *aberto, size_t tamanho, porque *p);
void encerra_busca(void);

// --- the output ------------------------------------------------------------------------------

// An output, which saida.h opens, puts in place or discards with the operations below.
enum {
  DESTINO_NOVO,         // made through a temporary file, renamed into place at the end
  DESTINO_SUBSTITUIDO,  // an existing file replaced the same way
  DESTINO_NO_LUGAR      // a device, a FIFO, a pipe, standard output...: written in place
};
struct saida {
  FILE *fluxo;  // takes the bytes; NULL once closed
  int destino;
  // After a replacement: how many other names (hard links) the replaced file still has, and
  // whether the old file's group could not be given to the new one (the user is not in it),
  // which then has no permission for its group.
  unsigned long outros;
  bool semogrupo;
  const char *temporario;  // the temporary file's name, "" for none
};

// What abre_para_gravar found: the opened output against the input (compara_arquivos'
// answer), whether it is empty, whether it was reached as standard output or through a
// link that stands for an open file (/dev/stdout), which a ">" may have emptied, and
// whether it is written in place; otherwise it is a disk file, to be replaced.
struct aberta {
  int contraentrada;
  bool vazia, redirecionada, nolugar;
};

// Opens the output, "-" for standard output, for writing, neither making nor truncating a
// file, and tells what opened against the input that entrada reads. FEITO; SAIDA_NOVA, when
// no file has the name and one can be made where its links end; SAIDA_NAO_CRIADA or
// SAIDA_INTOCAVEL with the cause. An output that is, or may be, the input's own file is
// closed again at once: nothing stays open for writing on an input.
desfecho abre_para_gravar(const char *nome, FILE *entrada, aberta *a, porque *p);

// The output just opened, to be written in place: its stream into s->fluxo (a file reached
// through a link that stands for an open file is emptied only now). FEITO, or
// SAIDA_NAO_CRIADA or SAIDA_INTOCAVEL with the cause.
desfecho grava_no_lugar(saida *s, porque *p);

// The disk file just opened, to be replaced: the name that its links end at must still be
// that very file, which keeps what its replacement is to take (its owner, mode and ACL
// natively; on Windows its attributes, and its handle, open until just before the rename).
// FEITO, SAIDA_MUDOU, or SAIDA_INTOCAVEL with the cause.
desfecho prepara_substituicao(saida *s, porque *p);

// Tries the tentativa-th name of a temporary file beside the file that the output's links
// end at (0 first), made exclusively, and on FEITO its stream into s->fluxo and its name
// into s->temporario. NOME_TOMADO when another file has that name (the cause given, for
// when every name is taken); FALHOU with the cause.
desfecho cria_temporario(int tentativa, saida *s, porque *p);

// The temporary file's bytes, whose stream the caller has flushed, written through to the
// disk, and a replacement given the old file's mode. FEITO, or FALHOU with the cause.
desfecho grava_ate_o_disco(saida *s, porque *p);

// Puts the closed temporary file in the output's place, right after checking that the name
// still stands for the file that was checked; natively its folder is then written through
// to the disk. FEITO, TROCADA, FALHOU_TROCA (the cause) or NAO_DURAVEL (the cause).
desfecho poe_no_lugar(saida *s, porque *p);

// Lets go of what the platform holds for the output (on Windows the replaced file's handle)
// and removes the temporary file, if there is one, whose stream is closed. False, with the
// cause, when the temporary file stays.
bool larga_saida(porque *p);

#endif
