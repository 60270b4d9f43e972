#!/usr/bin/env python3
"""Checks that each user guide shows every message that the programs can print where that
guide is read, word for word: LEIAME.txt, the guide of the Windows packages, every message but
those that only the native converte_prom prints, and none of those; the manual page of the
Linux package, converte_prom(1), those.

The messages are taken from the tables that the tests themselves compare the programs'
output with, so that a message added to a program and to its tests but not to the guide is
seen here: each `static const char *const NAME = "..." "...";` of the headers given. A
comment line "Native build only" in the comment right above a definition marks a message
that only the native build prints. A printf conversion (%s, %llu, %08lX...) stands for what
the guide writes in capitals (NOME, CAUSA, ARQUIVO, N, XXXXXXXX...), and "erro 21 do
sistema" for "erro N do sistema". Line breaks and runs of spaces do not count: the guides
wrap their lines. A message must stand whole, with no letter or period right before or after
it: a final period that the program does not print is a fault.

The manual page is read as man shows it (man -l, without hyphenation), not as its roff
source: a message that a roff request, a comment or an escape hides from the reader is missing
for the reader too.
  verifica_mensagens.py [--leiame LEIAME.txt] [--manual converte_prom.1[.gz]] TABELA.h...
Prints one FALHA line for each fault and exits 1 when there is any.
"""

import os
import re
import subprocess
import sys

DEFINICAO = re.compile(r'static\s+const\s+char\s*\*\s*const\s+(\w+)\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);')
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')
CONVERSAO = re.compile(r"%[-+ #0]*\d*(?:\.\d+)?(?:hh|h|ll|l|z)?[sdiuxXc]")
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", '"': '"', "\\": "\\", "'": "'"}
# The mark of a message that only the native build prints, on a line of the comment above it.
SO_NATIVA = re.compile(r"^\s*//\s*Native build only\b")


def marca(fonte, inicio, padrao):
    """The match of padrao on one of the comment lines right above the definition that starts
    at inicio, or None."""
    linhas = fonte[:inicio].split("\n")[:-1]
    while linhas and linhas[-1].lstrip().startswith("//"):
        achada = padrao.match(linhas[-1])
        if achada:
            return achada
        linhas.pop()
    return None


def nativa(fonte, inicio):
    """Whether the comment lines right above the definition that starts at inicio mark it."""
    return marca(fonte, inicio, SO_NATIVA) is not None


def le_tabela(caminho):
    """The messages of a header, in order: (name, text as the C literal spells it, whether
    only the native build prints it)."""
    fonte = open(caminho, encoding="utf-8").read()
    mensagens = []
    for d in DEFINICAO.finditer(fonte):
        if "//" in fonte[fonte.rfind("\n", 0, d.start()) + 1:d.start()]:
            continue  # a definition inside a comment
        # Only the literals count: a comment inside the definition is no part of the text.
        literais = re.sub(r"//[^\n]*", "", d.group(2))
        texto = "".join(LITERAL.findall(literais))
        texto = re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), texto)
        mensagens.append((d.group(1), texto, nativa(fonte, d.start())))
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


def mostra(guia, mensagem):
    return padrao_de(mensagem).search(guia) is not None


def le_leiame(caminho):
    return normaliza(open(caminho, "rb").read().decode("cp1252"))


def le_manual(caminho):
    """The page as man renders it in UTF-8, without hyphenation or justification; the
    hyphens and quotes that groff draws are read as the ASCII ones that the program prints."""
    ambiente = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
    ambiente.pop("MAN_KEEP_FORMATTING", None)
    saida = subprocess.run(["man", "--nh", "--nj", "-l", caminho], capture_output=True, env=ambiente)
    if saida.returncode != 0 or not saida.stdout.strip():
        raise SystemExit("FALHA: man não mostrou %s: %s" % (caminho, saida.stderr.decode("utf-8", "replace")))
    texto = saida.stdout.decode("utf-8")
    for de, para in (("\u2010", "-"), ("\u2212", "-"), ("\u201c", '"'), ("\u201d", '"'), ("\u2019", "'")):
        texto = texto.replace(de, para)
    return normaliza(texto)


def main():
    argumentos = sys.argv[1:]
    guias = {}
    while argumentos and argumentos[0] in ("--leiame", "--manual") and len(argumentos) > 1:
        guias[argumentos[0]] = argumentos[1]
        argumentos = argumentos[2:]
    if not guias or not argumentos:
        print("uso: verifica_mensagens.py [--leiame LEIAME.txt] [--manual converte_prom.1] TABELA.h...",
              file=sys.stderr)
        return 2
    mensagens = []
    for tabela in argumentos:
        achadas = le_tabela(tabela)
        if not achadas:
            print("FALHA: %s não tem nenhuma mensagem" % tabela)
            return 1
        mensagens += achadas

    falhas = 0
    if "--leiame" in guias:
        guia = le_leiame(guias["--leiame"])
        for nome, m, so_nativa in mensagens:
            if not so_nativa and not mostra(guia, m):
                print("FALHA: o guia não mostra %s: \"%s\"" % (nome, m.strip()))
                falhas += 1
            elif so_nativa and mostra(guia, m):
                print("FALHA: o guia mostra %s, que só o converte_prom do Linux escreve: \"%s\"" % (nome, m.strip()))
                falhas += 1
        print("%s: %d mensagens do Windows" % (guias["--leiame"], sum(1 for m in mensagens if not m[2])))
    if "--manual" in guias:
        pagina = le_manual(guias["--manual"])
        for nome, m, so_nativa in mensagens:
            if so_nativa and not mostra(pagina, m):
                print("FALHA: a página de manual não mostra %s: \"%s\"" % (nome, m.strip()))
                falhas += 1
        print("%s: %d mensagens só do Linux" % (guias["--manual"], sum(1 for m in mensagens if m[2])))
    print("%d falha(s)" % falhas)
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
