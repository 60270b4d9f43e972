#!/usr/bin/env python3
"""Checks that the user guide shows every message that the programs can print, word for word.

The messages are taken from the tables that the tests themselves compare the programs'
output with, so that a message added to a program and to its tests but not to the guide is
seen here: each `static const char *const NAME = "..." "...";` of the headers given. A
printf conversion (%s, %llu, %08lX...) stands for what the guide writes in capitals (NOME,
CAUSA, ARQUIVO, N, XXXXXXXX...), and "erro 21 do sistema" for "erro N do sistema". Line
breaks and runs of spaces do not count: the guide wraps its lines at 80 columns. A message
must stand whole, with no letter or period right before or after it: a final period that the
program does not print is a fault.
  verifica_mensagens.py LEIAME.txt TABELA.h...
Prints one FALHA line for each message missing and exits 1 when there is any.
"""

import re
import sys

DEFINICAO = re.compile(r'static\s+const\s+char\s*\*\s*const\s+(\w+)\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
CONVERSAO = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z)?[sdiuxXc]")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\", "'": "'"}


def le_tabela(caminho):
    """The messages of a header, in order: (name, text as the C literal spells it)."""
    fonte = open(caminho, encoding="utf-8").read()
    fonte = re.sub(r"//[^\n]*", "", fonte)
    mensagens = []
    for nome, literais in DEFINICAO.findall(fonte):
        texto = "".join(LITERAL.findall(literais))
        texto = re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), texto)
        mensagens.append((nome, texto))
    return mensagens


def padrao_de(texto):
    """A regular expression that matches the message as the guide shows it."""
    texto = re.sub(r"erro \d+ do sistema", "erro %d do sistema", texto).strip()
    partes = CONVERSAO.split(texto)
    literais = [r"\s+".join(re.escape(p) for p in parte.split()) if parte.strip() else "" for parte in partes]
    # Spaces around a conversion stay spaces; the conversion is one word of the guide.
    padrao = ""
    for i, parte in enumerate(partes):
        if i > 0:
            antes = r"\s+" if partes[i - 1][-1:].isspace() else ""
            depois = r"\s+" if parte[:1].isspace() else ""
            # A word of the guide; inner dots (a version, 1.3.0) but no final one.
            padrao += antes + r"[^\s\".]+(?:\.[^\s\".]+)*" + depois
        padrao += literais[i]
    # The message whole, not inside a longer word, and not with a period the program never
    # prints after it.
    return re.compile(r"(?<![\w.])" + padrao + r"(?![\w.])")


def normaliza(guia):
    return re.sub(r"\s+", " ", guia)


def faltando(guia, mensagens):
    texto = normaliza(guia)
    return [(nome, m) for nome, m in mensagens if not padrao_de(m).search(texto)]


def main():
    if len(sys.argv) < 3:
        print("uso: verifica_mensagens.py LEIAME.txt TABELA.h...", file=sys.stderr)
        return 2
    guia = open(sys.argv[1], "rb").read().decode("cp1252")
    mensagens = []
    for tabela in sys.argv[2:]:
        achadas = le_tabela(tabela)
        if not achadas:
            print("FALHA: %s não tem nenhuma mensagem" % tabela)
            return 1
        mensagens += achadas
    falhas = faltando(guia, mensagens)
    for nome, m in falhas:
        print("FALHA: o guia não mostra %s: \"%s\"" % (nome, m.strip()))
    print("%d mensagens, %d fora do guia" % (len(mensagens), len(falhas)))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
