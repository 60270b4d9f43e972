#!/usr/bin/env python3
"""Checks the layout of the user guide as it goes into the package (version filled in).

Read in Windows-1252, one character a column, line ends CR LF or LF:
  - no line is wider than 79 columns, so that an 80-column console or Notepad window
    wraps none, and no tab makes its width uncertain;
  - a line of "=" or "-" under a title is exactly as long as the title;
  - continuation lines line up: a line that goes on with an item of a list ("- ", "1. ")
    starts under the item's text (or deeper, for a command or an indented block), and one
    that goes on with a row of a two-column table ("NAME   what it is") starts under the
    row's second column.
A blank line ends every list and table; text at column 0 ends them too.
Prints one FALHA line for each fault and exits 1 when there is any. Given --versao, the
guide is its source, and the version fills @PROJECT_VERSION@ first, as the package does:
the width counted is always that of the text a reader gets.
  verifica_diagramacao.py [--versao VERSAO] LEIAME.txt
"""

import os
import re
import sys

LARGURA = 79
ITEM = re.compile(r"^( *)(-|\d+\.) (?=\S)")
LINHA_DE_TABELA = re.compile(r"^( +)\S+(?: \S+)*?( {2,})\S")
SUBLINHADO = re.compile(r"^(=+|-+)$")


def recuo(linha):
    return len(linha) - len(linha.lstrip(" "))


def falhas_de(linhas):
    falhas = []
    itens = []  # open list items: (indent of the marker, column of the text)
    tabela = None  # the last table row: (its indent, column of its second column)
    for n, linha in enumerate(linhas, 1):
        if "\t" in linha:
            falhas.append((n, "tabulação (as colunas ficam incertas)"))
        if len(linha) > LARGURA:
            falhas.append((n, "%d colunas (no máximo %d)" % (len(linha), LARGURA)))

        if SUBLINHADO.match(linha) and len(linha) >= 3 and n >= 2 and linhas[n - 2].strip():
            titulo = linhas[n - 2]
            if len(linha) != len(titulo):
                falhas.append((n, "sublinhado de %d caracteres sob um título de %d" % (len(linha), len(titulo))))
            continue

        if not linha.strip():
            itens, tabela = [], None
            continue
        r = recuo(linha)
        if r == 0:
            itens, tabela = [], None
            continue

        linha_de_tabela = LINHA_DE_TABELA.match(linha)
        if tabela and r > tabela[0] and not (linha_de_tabela and r == tabela[0]):
            if r != tabela[1]:
                falhas.append((n, "continuação na coluna %d; a coluna da tabela é a %d" % (r + 1, tabela[1] + 1)))
            continue
        tabela = None

        item = ITEM.match(linha)
        if item:
            while itens and itens[-1][0] >= r:
                itens.pop()
            if itens and r < itens[-1][1]:
                falhas.append(
                    (n, "item na coluna %d, dentro do recuo do item acima (texto na coluna %d)" % (r + 1, itens[-1][1] + 1))
                )
            itens.append((r, item.end()))
        elif itens:
            # Text left of a list's markers is outside that list (the paragraph that holds it).
            while itens and itens[-1][0] > r:
                itens.pop()
            colunas = [texto for _, texto in itens]
            if r in colunas:
                del itens[colunas.index(r) + 1 :]
            elif colunas and r < colunas[-1]:
                falhas.append(
                    (n, "continuação na coluna %d; o texto do item começa na coluna %d" % (r + 1, colunas[-1] + 1))
                )

        if linha_de_tabela and not item:
            tabela = (r, linha_de_tabela.end() - 1)
    return falhas


def main(argv):
    versao = None
    if len(argv) == 4 and argv[1] == "--versao":
        versao, argv = argv[2], argv[:1] + argv[3:]
    if len(argv) != 2:
        sys.stderr.write("uso: verifica_diagramacao.py [--versao VERSAO] LEIAME.txt\n")
        return 2
    nome = argv[1]
    texto = open(nome, "rb").read().decode("cp1252", errors="replace")
    if versao is not None:
        texto = texto.replace("@PROJECT_VERSION@", versao)
    linhas = texto.replace("\r\n", "\n").split("\n")
    if linhas and linhas[-1] == "":
        linhas.pop()
    falhas = falhas_de(linhas)
    for n, motivo in falhas:
        print("FALHA: %s, linha %d: %s" % (os.path.basename(nome), n, motivo), file=sys.stderr)
    return 1 if falhas else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
