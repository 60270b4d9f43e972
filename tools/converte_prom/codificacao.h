// The ways converte_prom's text changes form: UTF-8, in which the command holds names and
// messages; UTF-16, in which Windows takes names and a console takes text; Windows-1252, in
// which a Windows message reaches a file or a pipe. Portable: no Windows header.
#ifndef CONVERTE_PROM_CODIFICACAO_H
#define CONVERTE_PROM_CODIFICACAO_H

#include <stddef.h>
#include <stdint.h>

// The UTF-8 form of n UTF-16 units, into destino (tamanho bytes, NUL included). A lone
// surrogate, which a Windows name may hold, gets the three bytes that UTF-8 would give its
// number, so that utf8_para_utf16 gives back the very same units. The length written, or -1
// when it does not fit.
long utf16_para_utf8(const uint16_t *largo, size_t n, char *destino, size_t tamanho);

// The inverse: the UTF-16 units of n bytes, into destino (tamanho units, a final 0
// included). -1 when the bytes are not such a form (an unfinished or overlong sequence, a
// number past U+10FFFF) or do not fit.
long utf8_para_utf16(const char *texto, size_t n, uint16_t *destino, size_t tamanho);

// Windows-1252 bytes for n bytes of UTF-8, into destino (tamanho bytes, NUL included): a
// character that Windows-1252 lacks, or a byte that is not UTF-8, becomes "?". Only for
// messages: a name changed this way is shown, never used. The length written; the text is
// cut short where it does not fit.
size_t utf8_para_1252(const char *texto, size_t n, char *destino, size_t tamanho);

// The inverse, for the phrases of the core (download/causas.h), which are compiled in
// Windows-1252: the UTF-8 form of the NUL-terminated texto, into destino (tamanho bytes, NUL
// included), cut short between two characters where it does not fit. A byte that the code
// page leaves undefined becomes the control character of the same number, as Windows reads
// it. The length written.
size_t de_1252_para_utf8(const char *texto, char *destino, size_t tamanho);

// A name as messages show it, so that one line stays one line and no byte of a name drives
// a terminal: LF, CR and tab as \n, \r and \t; every other control character (below 0x20,
// 0x7F, U+0080 to U+009F), every byte that is not part of a UTF-8 character and a lone
// surrogate's bytes as \xNN (two lower-case hexadecimal digits per byte); " as \"; and,
// with barra (natively, where \ is no separator), \ as \\. Everything else as it is.
// Into destino (tamanho bytes, NUL included), cut short between two characters where it
// does not fit, which takes at most 4 bytes per byte of nome; the length written.
size_t escapa_nome(const char *nome, bool barra, char *destino, size_t tamanho);

#endif
