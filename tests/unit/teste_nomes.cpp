// Which names Windows reads as a file of the folder: device names in every spelling that
// Windows XP to 10 take for the device, path characters, and names beside them that only
// look alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/nomes.h"

namespace {

std::vector<uint16_t> unidades(const std::u16string &nome) {
  return std::vector<uint16_t>(nome.begin(), nome.end());
}

int classe(const std::u16string &nome) {
  std::vector<uint16_t> u = unidades(nome);
  return classe_do_nome(u.data(), u.size());
}

bool da_pasta(const std::u16string &nome) {
  std::vector<uint16_t> u = unidades(nome);
  return nome_de_arquivo_da_pasta(u.data(), u.size());
}

std::string legivel(const std::u16string &nome) {
  std::string r;
  for (char16_t c : nome) {
    if (c >= 0x20 && c < 0x7F) {
      r += (char)c;
    } else {
      char buf[16];
      snprintf(buf, sizeof buf, "<U+%04X>", (unsigned)c);
      r += buf;
    }
  }
  return r;
}

struct caso_classe {
  std::u16string nome;
  int classe;
};

const caso_classe CLASSES[] = {
    // The device itself, as converte_prom may be given it.
    {u"NUL", NOME_DE_DISPOSITIVO},
    {u"nul", NOME_DE_DISPOSITIVO},
    {u"nul:", NOME_DE_DISPOSITIVO},
    {u"nul ", NOME_DE_DISPOSITIVO},
    {u"nul.", NOME_DE_DISPOSITIVO},
    {u"Con", NOME_DE_DISPOSITIVO},
    {u"prn", NOME_DE_DISPOSITIVO},
    {u"aux", NOME_DE_DISPOSITIVO},
    {u"conin$", NOME_DE_DISPOSITIVO},
    {u"CONOUT$", NOME_DE_DISPOSITIVO},
    {u"COM1", NOME_DE_DISPOSITIVO},
    {u"com9", NOME_DE_DISPOSITIVO},
    {u"lpt1", NOME_DE_DISPOSITIVO},
    {u"LPT9:", NOME_DE_DISPOSITIVO},
    {u"COM\u00B9", NOME_DE_DISPOSITIVO},
    {u"lpt\u00B3", NOME_DE_DISPOSITIVO},
    // A device name before the first dot: Windows opens the device, not the file.
    {u"nul.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"NUL.HEX", NOME_TOMADO_POR_DISPOSITIVO},
    {u"nul .hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"nul   .hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"nul.cfg.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"con.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"prn.txt", NOME_TOMADO_POR_DISPOSITIVO},
    {u"aux.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"com1.bin", NOME_TOMADO_POR_DISPOSITIVO},
    {u"COM9.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"lpt1.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"conin$.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"com\u00B2.hex", NOME_TOMADO_POR_DISPOSITIVO},
    {u"LPT\u00B9.hex", NOME_TOMADO_POR_DISPOSITIVO},
    // Names that only look alike.
    {u"console.hex", NOME_DE_ARQUIVO},
    {u"nula.hex", NOME_DE_ARQUIVO},
    {u"com10.hex", NOME_DE_ARQUIVO},
    {u"com0.hex", NOME_DE_ARQUIVO},
    {u"LPT0", NOME_DE_ARQUIVO},
    {u"lpt.hex", NOME_DE_ARQUIVO},
    {u"com.hex", NOME_DE_ARQUIVO},
    {u"a.con.hex", NOME_DE_ARQUIVO},
    {u" nul.hex", NOME_DE_ARQUIVO},
    {u"_nul.hex", NOME_DE_ARQUIVO},
    {u"com\u2074.hex", NOME_DE_ARQUIVO},  // superscript four: no such port
    {u"com\u0141.hex", NOME_DE_ARQUIVO},  // what byte B3 is in code page 1250
    {u"nu\u0142.hex", NOME_DE_ARQUIVO},
    {u"conout.hex", NOME_DE_ARQUIVO},
    {u"a.hex", NOME_DE_ARQUIVO},
    {u"", NOME_DE_ARQUIVO},
};

TEST(Nomes, ClasseDeCadaNome) {
  for (const caso_classe &c : CLASSES) EXPECT_EQ(classe(c.nome), c.classe) << legivel(c.nome);
}

struct caso_pasta {
  std::u16string nome;
  bool da_pasta;
};

const caso_pasta DA_PASTA[] = {
    {u"a.hex", true},
    {u"a b.hex", true},
    {u"ação.hex", true},
    {u"\u0141\u00F3d\u017A.hex", true},
    {u"console.hex", true},
    {u"com10.hex", true},
    {u"nul.hex", false},
    {u"nul .hex", false},
    {u"COM1.hex", false},
    {u"aux.hex", false},
    {u"z:a.hex", false},
    {u"sub\\b.hex", false},
    {u"x\\..\\..\\fora.hex", false},
    {u"a/b.hex", false},
    {u"a*.hex", false},
    {u"a?.hex", false},
    {u"a\".hex", false},
    {u"a<b.hex", false},
    {u"a>b.hex", false},
    {u"a|b.hex", false},
    {u"a\tb.hex", false},
    {u"a\nb.hex", false},
    {u"\x1F.hex", false},
    {u"\x7F.hex", true},
};

TEST(Nomes, NomeDeArquivoDaPasta) {
  for (const caso_pasta &c : DA_PASTA) EXPECT_EQ(da_pasta(c.nome), c.da_pasta) << legivel(c.nome);
}

// The twin of a name, and a path against the folder's own lista.bin: only A to Z fold. A
// letter that another language's rules would fold (the dotless i, an accented capital) is
// another name, so that nothing is taken for lista.bin on a guess.
struct caso_caixa {
  std::u16string a, b;
  bool iguais;
};

const caso_caixa CAIXAS[] = {
    {u"lista.bin", u"lista.bin", true},
    {u"lista.bin", u"LISTA.BIN", true},
    {u"lista.bin", u"LiStA.bIn", true},
    {u"Z:\\Pasta\\lista.bin", u"z:\\pasta\\LISTA.BIN", true},
    {u"lista.bin", u"lista.bi", false},
    {u"lista.bin", u"lista.bin ", false},
    {u"lista.bin", u"l\u0131sta.bin", false},  // dotless i
    {u"lista.bin", u"L\u0130STA.BIN", false},  // dotted capital I
    {u"a\u00E7\u00E3o", u"A\u00C7\u00C3O", false},
    {u"lista.bin", u"lista\u200B.bin", false},  // a zero-width space
    {u"", u"", true},
};

TEST(Nomes, IguaisSemCaixa) {
  for (const caso_caixa &c : CAIXAS) {
    std::vector<uint16_t> a = unidades(c.a), b = unidades(c.b);
    EXPECT_EQ(iguais_sem_caixa(a.data(), a.size(), b.data(), b.size()), c.iguais)
        << legivel(c.a) << " e " << legivel(c.b);
  }
}

}  // namespace
