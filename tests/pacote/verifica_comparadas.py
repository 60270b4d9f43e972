#!/usr/bin/env python3
"""Checks that the tests compare every message of their tables with what a program prints:
each definition `static const char *const NAME = "...";` of the tables given (read as
verifica_mensagens.py reads them) must be named by the code of some C++ source of the tests,
out of comments and out of the tables' own definitions. A template that nothing here can
make a program print is marked by a comment line right above its definition,
"Unreachable here: REASON"; a mark without a reason, or on a template that a test does
compare, is a fault too, since it would hide nothing or the wrong thing.
  verifica_comparadas.py PASTA_DOS_TESTES TABELA...
Prints one FALHA line for each fault, the count of the templates and of the marked ones, and
exits 1 when there is any fault."""

import os
import re
import sys

# The parser of the tables is the guides' check's; no compiled copy of it is left in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from verifica_mensagens import DEFINICAO, marca  # noqa: E402

INALCANCAVEL = re.compile(r"^\s*//\s*Unreachable here:?(.*)$")


def sem_comentarios(fonte):
    """The source with its comments blanked out, its string and character literals kept."""
    saida, i, n = [], 0, len(fonte)
    while i < n:
        c = fonte[i]
        if c in "\"'":
            fim = i + 1
            while fim < n and fonte[fim] != c:
                fim += 2 if fonte[fim] == "\\" else 1
            saida.append(fonte[i:fim + 1])
            i = fim + 1
        elif fonte.startswith("//", i):
            fim = fonte.find("\n", i)
            i = n if fim < 0 else fim
        elif fonte.startswith("/*", i):
            fim = fonte.find("*/", i + 2)
            i = n if fim < 0 else fim + 2
            saida.append(" ")
        else:
            saida.append(c)
            i += 1
    return "".join(saida)


def main():
    if len(sys.argv) < 3:
        print("uso: verifica_comparadas.py PASTA_DOS_TESTES TABELA...", file=sys.stderr)
        return 2
    pasta, tabelas = sys.argv[1], [os.path.abspath(t) for t in sys.argv[2:]]
    modelos = []  # (name, table, reason of its mark or None)
    falhas = 0
    for tabela in tabelas:
        fonte = open(tabela, encoding="utf-8").read()
        achados = 0
        for d in DEFINICAO.finditer(fonte):
            if "//" in fonte[fonte.rfind("\n", 0, d.start()) + 1:d.start()]:
                continue  # a definition inside a comment
            achados += 1
            m = marca(fonte, d.start(), INALCANCAVEL)
            motivo = None
            if m:
                motivo = m.group(1).strip()
                if not motivo:
                    print("FALHA: %s marca %s como inalcançável sem dizer por quê" %
                          (os.path.relpath(tabela, pasta), d.group(1)))
                    falhas += 1
            modelos.append((d.group(1), os.path.relpath(tabela, pasta), motivo))
        if not achados:
            print("FALHA: %s não tem nenhuma mensagem" % tabela)
            falhas += 1

    # Every C++ source of the tests, its comments out, and for a table its definitions too.
    codigo = []
    for raiz, _, arquivos in os.walk(pasta):
        for a in sorted(arquivos):
            if a.endswith((".cpp", ".h")):
                caminho = os.path.abspath(os.path.join(raiz, a))
                texto = sem_comentarios(open(caminho, encoding="utf-8", errors="replace").read())
                if caminho in tabelas:
                    texto = DEFINICAO.sub(" ", texto)
                codigo.append(texto)
    codigo = "\n".join(codigo)

    marcados = 0
    for nome, tabela, motivo in modelos:
        comparado = re.search(r"\b%s\b" % re.escape(nome), codigo) is not None
        if motivo is not None:
            marcados += 1
            if comparado:
                print("FALHA: %s (%s) está marcado como inalcançável, mas um teste o compara" % (nome, tabela))
                falhas += 1
        elif not comparado:
            print("FALHA: nenhum teste compara %s (%s) com o que um programa escreve; compare-o, ou marque-o "
                  "com \"Unreachable here: MOTIVO\"" % (nome, tabela))
            falhas += 1
    print("%d mensagens, %d marcadas como inalcançáveis aqui; %d falha(s)" % (len(modelos), marcados, falhas))
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main())
