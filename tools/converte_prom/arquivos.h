// What converte_prom needs of the system and only a platform can do: tell two open files
// apart, write a message in the form the stream takes, open the input, open the output
// (checked on what was opened) and put a temporary file in its place or remove it, and say
// why a call failed. One half for Linux (arquivos_linux.cpp) and one for Win32
// (arquivos_win32.cpp), chosen by CMake; each holds the entry point, which calls the
// command (converte_prom.cpp). Names are UTF-8 here: on Windows they come from the UTF-16
// command line and go back to UTF-16 exactly, so that each one names exactly its file.
#ifndef CONVERTE_PROM_ARQUIVOS_H
#define CONVERTE_PROM_ARQUIVOS_H

#include <stddef.h>
#include <stdio.h>

#include "download/causas.h"

// The command, in converte_prom.cpp: the arguments in UTF-8, the exit code back. The entry
// point calls it once the process is prepared: a standard stream closed at the start (bit d
// of fechados for descriptor d, 0 to 2) has a stand-in of the tool's own, natively an empty
// memory file, whose identity every name that reaches it shows, on Windows the null device;
// under Wine a standard stream that is a folder counts as closed (what Wine leaves for a
// closed Unix descriptor).
int comando(int argc, char **argv, unsigned fechados);

// Whether two open files are one file, by identity, whatever names or links reach them:
// natively the device and inode of two regular files, on Windows the volume and index of two
// disk files (ntdll's index where the first call gives none). Anything else (a device, a
// pipe, a console) is another file: writing to it destroys no file. INCERTO: a disk file
// whose identity cannot be read.
enum { OUTRO_ARQUIVO, MESMO_ARQUIVO, ARQUIVO_INCERTO };
int mesmo_arquivo(FILE *a, FILE *b);

// Why the last call below failed, in the phrases of causas.h (UTF-8), or in a phrase that
// names a part of the name: a file that stands where a folder should ("ok.hex" in
// "ok.hex/x"), a folder where no file may be made.
// Such a part is shown escaped (codificacao.h), up to 4 bytes for each of the 3 bytes that
// a UTF-16 unit of a command line's 32767 may take in UTF-8; a cause may hold two.
enum { TAMANHO_NOME_MOSTRADO = 4 * 3 * 32768 + 1 };
enum { TAMANHO_CAUSA_NOMEADA = TAMANHO_CAUSA + 2 * TAMANHO_NOME_MOSTRADO + 256 };
extern char causa[TAMANHO_CAUSA_NOMEADA];

// Room for any message: two names and a cause that names parts of them.
enum { TAMANHO_MENSAGEM = 2 * TAMANHO_NOME_MOSTRADO + TAMANHO_CAUSA_NOMEADA + 1024 };

// A message for people on standard output or error: UTF-8 natively, UTF-16 to a Windows
// console, Windows-1252 to a Windows file or pipe. Converted data never passes here.
void escreve_mensagem(FILE *fluxo, const char *texto, size_t tamanho);

// The input, "-" for standard input, opened for reading in binary mode. NULL, with causa
// set, when it cannot be opened or is a folder.
FILE *abre_entrada(const char *nome);

// The names of --verifica that are patterns: on Windows a * or ? in the last part of a name
// (after a "\\.\" prefix; never in a "\\?\" name, which is taken as given), which the
// tool matches itself, as cmd's own commands do; natively the shell has expanded them, and
// no name is one. busca_curinga gives, call after call, each disk file of the pattern's
// folder that the catalogue's name rule takes, in the order of the search: the name to
// show (the folder as given and the file's name) and the name to open it by. CURINGA_FIM
// at the end (at once: nothing matched); CURINGA_FALHOU, with causa set, when the search
// failed. encerra_busca ends a search cut short.
enum { CURINGA_ACHOU, CURINGA_FIM, CURINGA_FALHOU };
bool tem_curinga(const char *nome);
int busca_curinga(const char *padrao, char *mostrado, char *aberto, size_t tamanho);
void encerra_busca(void);

// An opened output, which abre_saida fills and conclui_saida and descarta_saida update.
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

// Opens the output, "-" for standard output, against the input that entrada reads. Nothing
// is written and nothing is truncated before the check of what was opened. An output
// written in place is the caller's to close: conclui_saida and descarta_saida take only a
// temporary file.
enum {
  SAIDA_ABERTA,           // s->fluxo takes the bytes
  SAIDA_E_ENTRADA,        // the output is the input's own file: nothing opened for writing
  SAIDA_E_ENTRADA_VAZIA,  // the same, reached as standard output (or a link to it), and empty
  SAIDA_INCERTA,          // a file whose identity cannot be read: refused
  SAIDA_NAO_CRIADA,       // there was no output and none could be made (causa)
  SAIDA_INTOCAVEL,        // the output exists and cannot be replaced (causa); nothing changed
  SAIDA_MUDOU             // the name stood for another file once looked at again
};
int abre_saida(const char *nome, FILE *entrada, saida *s);

// Why a read of the input or a write of the output failed part-way, into causa.
void causa_da_leitura(void);
void causa_da_gravacao(void);

// Closes a temporary file (DESTINO_NOVO or DESTINO_SUBSTITUIDO), whose stream the caller
// has flushed, and puts it in place: it is first written through to the disk, and natively
// its folder after the rename. CONCLUSAO_MUDOU: the name no longer stands for the file that
// was checked, or another file took it meanwhile. CONCLUSAO_NAO_DURAVEL: the output is in
// place, but the system did not confirm that its folder reached the disk (causa).
enum {
  CONCLUSAO_FEITA,
  CONCLUSAO_FALHOU_GRAVACAO,
  CONCLUSAO_FALHOU_TROCA,
  CONCLUSAO_MUDOU,
  CONCLUSAO_NAO_DURAVEL
};
int conclui_saida(saida *s);

// After a failure: closes a temporary file, if still open, and removes it. False, with
// causa set and s->temporario naming it, when the file could not be removed.
bool descarta_saida(saida *s);

#endif
