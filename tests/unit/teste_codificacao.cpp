// converte_prom's text forms: UTF-16 names to UTF-8 and back exactly (lone surrogates of a
// Windows name included), invalid UTF-8 refused, Windows-1252 for a message with "?" where
// that code page lacks a character, and the core's Windows-1252 phrases in UTF-8.
#include <gtest/gtest.h>
#include <string.h>

#include <string>
#include <vector>

#include "tools/converte_prom/codificacao.h"

static std::string para_utf8(const std::vector<uint16_t> &largo) {
  char destino[64];
  long n = utf16_para_utf8(largo.data(), largo.size(), destino, sizeof destino);
  return n < 0 ? "<não cabe>" : std::string(destino, (size_t)n);
}

TEST(Codificacao, Utf16ParaUtf8EDeVolta) {
  struct caso {
    std::vector<uint16_t> largo;
    std::string utf8;
  };
  const caso casos[] = {
      {{}, ""},
      {{'a', '.', 'h', 'e', 'x'}, "a.hex"},
      {{0x141, 0xF3, 'd', 0x17A},
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA"},                                   // Łódź
      {{0xFF0F, 0x2215}, "\xEF\xBC\x8F\xE2\x88\x95"},  // full-width solidus, division slash
      {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},          // a pair: one character past U+FFFF
      {{'x', 0xD800, 'y'}, "x\xED\xA0\x80y"},          // a lone high surrogate
      {{0xDC00}, "\xED\xB0\x80"},                      // a lone low one
      {{0xDC00, 0xD800}, "\xED\xB0\x80\xED\xA0\x80"},  // in the wrong order: two lone ones
  };
  for (const caso &c : casos) {
    EXPECT_EQ(para_utf8(c.largo), c.utf8);
    uint16_t volta[64];
    long n = utf8_para_utf16(c.utf8.data(), c.utf8.size(), volta, 64);
    ASSERT_EQ(n, (long)c.largo.size()) << c.utf8;
    EXPECT_EQ(std::vector<uint16_t>(volta, volta + n), c.largo) << c.utf8;
    EXPECT_EQ(volta[n], 0);
  }
}

TEST(Codificacao, Utf8InvalidoOuGrandeDemaisERecusado) {
  const std::string invalidos[] = {
      "\x80",              // a continuation byte alone
      "\xC3",              // a sequence cut short
      "\xC0\xAF",          // overlong "/"
      "\xE0\x80\xAF",      // overlong again
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "a\xFF",
  };
  uint16_t volta[8];
  for (const std::string &t : invalidos) EXPECT_EQ(utf8_para_utf16(t.data(), t.size(), volta, 8), -1) << t;
  // What does not fit, its final 0 included, is refused rather than cut short.
  EXPECT_EQ(utf8_para_utf16("abc", 3, volta, 3), -1);
  EXPECT_EQ(utf8_para_utf16("abc", 3, volta, 4), 3);
  char curto[4];
  const uint16_t l[] = {0x141, 'a'};
  EXPECT_EQ(utf16_para_utf8(l, 2, curto, 3), -1);
  EXPECT_EQ(utf16_para_utf8(l, 2, curto, 4), 3);
}

TEST(Codificacao, Utf8Para1252) {
  struct caso {
    std::string utf8, cp1252;
  };
  const caso casos[] = {
      {"n\xC3\xA3o foi poss\xC3\xADvel", "n\xE3o foi poss\xEDvel"},
      {"\xE2\x82\xAC 5, \xC5\x92, \xE2\x80\x9C"
       "a\xE2\x80\x9D",
       "\x80 5, \x8C, \x93"
       "a\x94"},  // € Œ “ ”
      {"\xC5\x81\xC3\xB3"
       "d\xC5\xBA.hex",
       "?\xF3"
       "d?.hex"},  // Łódź
      {"sub\xEF\xBC\x8Fx", "sub?x"},
      {"\xF0\x9F\x98\x80!", "?!"},
      {"\xED\xA0\x80", "?"},  // a lone surrogate
      {"a\xFF"
       "b",
       "a?b"},                        // a byte that is not UTF-8
      {"\xC2\x81\xC2\x80", "\x81?"},  // U+0081 has byte 0x81; U+0080 is no character of the code page
  };
  for (const caso &c : casos) {
    char destino[64];
    size_t n = utf8_para_1252(c.utf8.data(), c.utf8.size(), destino, sizeof destino);
    EXPECT_EQ(std::string(destino, n), c.cp1252) << c.utf8;
  }
  char curto[4];
  EXPECT_EQ(utf8_para_1252("abcdef", 6, curto, sizeof curto), 3u);
  EXPECT_STREQ(curto, "abc");
}

// The core's phrases, compiled in Windows-1252, in converte_prom's UTF-8: every byte of the
// code page back to itself through utf8_para_1252, cut short only between two characters.
TEST(Codificacao, De1252ParaUtf8) {
  struct caso {
    std::string cp1252, utf8;
  };
  const caso casos[] = {
      {"n\xE3o \xE9 uma pasta", "n\xC3\xA3o \xC3\xA9 uma pasta"},
      {"\x80 \x8C \x93"
       "a\x94",
       "\xE2\x82\xAC \xC5\x92 \xE2\x80\x9C"
       "a\xE2\x80\x9D"},                 // € Œ “ ”
      {"\x81\x9D", "\xC2\x81\xC2\x9D"},  // undefined in the code page: the control characters
      {"", ""},
  };
  for (const caso &c : casos) {
    char destino[64];
    size_t n = de_1252_para_utf8(c.cp1252.c_str(), destino, sizeof destino);
    EXPECT_EQ(std::string(destino, n), c.utf8) << c.cp1252;
  }
  std::string todos;
  for (int b = 1; b < 256; b++) todos += (char)b;
  char utf8[4 * 256], volta[256];
  size_t n = de_1252_para_utf8(todos.c_str(), utf8, sizeof utf8);
  EXPECT_EQ(std::string(volta, utf8_para_1252(utf8, n, volta, sizeof volta)), todos);
  char curto[4];
  EXPECT_EQ(de_1252_para_utf8("\xE3\xE3", curto, sizeof curto), 2u);
  EXPECT_STREQ(curto, "\xC3\xA3");
}

// Names as messages show them: each control character, quote, invalid byte and lone
// surrogate escaped, "\" only natively (barra), and everything else as it is, cut short
// between two escapes where the room ends.
TEST(Codificacao, NomeEscapado) {
  struct caso {
    std::string nome;
    bool barra;
    std::string mostrado;
  };
  const caso casos[] = {
      {"a.hex", true, "a.hex"},
      {"a b\xC3\xA7.hex", true, "a b\xC3\xA7.hex"},  // "ç" stays
      {"x.hex\": formato correto\n\"y.hex", true, "x.hex\\\": formato correto\\n\\\"y.hex"},
      {"\x1b]0;t\x07\x1b[2J\r\t\x7f", true, "\\x1b]0;t\\x07\\x1b[2J\\r\\t\\x7f"},
      {"c1\xC2\x9B"
       "2J",
       true, "c1\\xc2\\x9b2J"},            // CSI of the C1 range
      {"\xC2\xA0nb", true, "\xC2\xA0nb"},  // U+00A0 is no control character
      {"ruim\xFF\xC3(\xE2\x82", true, "ruim\\xff\\xc3(\\xe2\\x82"},
      {"s\xED\xA0\x80", true, "s\\xed\\xa0\\x80"},  // a lone surrogate
      {"d\\e", true, "d\\\\e"},
      {"C:\\pasta\\a.hex", false, "C:\\pasta\\a.hex"},
      {"C:\\p\"\n", false, "C:\\p\\\"\\n"},
  };
  for (const caso &c : casos) {
    char destino[128];
    size_t n = escapa_nome(c.nome.c_str(), c.barra, destino, sizeof destino);
    EXPECT_EQ(std::string(destino, n), c.mostrado) << c.nome;
    EXPECT_EQ(strlen(destino), n) << c.nome;
  }
  char pequeno[6];
  EXPECT_EQ(escapa_nome("ab\ncd", true, pequeno, sizeof pequeno), 5u);
  EXPECT_STREQ(pequeno, "ab\\nc");
  EXPECT_EQ(escapa_nome("ab\x1b", true, pequeno, sizeof pequeno), 2u);
  EXPECT_STREQ(pequeno, "ab");
}
