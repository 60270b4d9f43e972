#!/usr/bin/env python3
"""Writes the Debian changelog of the converte-prom package, a native package's, on standard
output: one entry for each version of the guide's history of versions ("O QUE MUDOU NA VERSÃO
X.Y" in LEIAME.txt, Windows-1252 with CR LF), newest first, each holding what that version
changed in converte_prom (the items under "converte_prom:"). The package's own first version
adds the line that says so. The entry of the version being built carries the build's time;
each older one the time of the commit that set that version in project().
  changelog_deb.py LEIAME.txt REPOSITORIO VERSAO "MANTENEDOR <ENDERECO>" EPOCA
"""

import re
import subprocess
import sys
import textwrap
import time

PACOTE = "converte-prom"
# The first version shipped as a Debian package: its entry says so, whatever the guide says.
PRIMEIRA_DO_PACOTE = "1.4.0"
LINHA_DO_PACOTE = "Primeira versão em pacote Debian, com a página de manual converte_prom(1)."

TITULO = re.compile(r"^O QUE MUDOU NA VERSÃO (\d+\.\d+(?:\.\d+)?)$")


def completa(versao):
    """1.3 as project() spells it: 1.3.0."""
    return versao if versao.count(".") == 2 else versao + ".0"


def historia(guia):
    """{version: [item, ...]}: the converte_prom items of each version of the guide, each item
    its lines joined into one text."""
    versoes = {}
    atual = None
    for linha in guia.splitlines():
        t = TITULO.match(linha)
        if t:
            atual = completa(t.group(1))
            versoes[atual] = []
            dentro = False
            continue
        if atual is None:
            continue
        if linha and not linha.startswith(" "):
            atual = None  # the next section
            continue
        if re.match(r"^  - ", linha):
            dentro = linha.strip() == "- converte_prom:"
            continue
        if not dentro:
            continue
        m = re.match(r"^      - (.*)$", linha)
        if m:
            versoes[atual].append(m.group(1))
        elif linha.strip() and versoes[atual]:
            versoes[atual][-1] += " " + linha.strip()
    return versoes


def frase(item):
    """An item of the guide's list as a sentence of its own: capital first letter, a period."""
    item = item.strip().rstrip(";.") + "."
    return item[0].upper() + item[1:]


def data_da_versao(repositorio, versao):
    """The time of the commit that first set this version in project()."""
    padrao = r"project\(carrega_fpga VERSION %s[ )]" % re.escape(versao)
    saida = subprocess.run(["git", "-C", repositorio, "log", "--reverse", "--format=%ct", "-G", padrao,
                            "--", "CMakeLists.txt"], capture_output=True, text=True)
    linhas = saida.stdout.split()
    if saida.returncode != 0 or not linhas:
        sys.exit("changelog_deb.py: o histórico do git de %s não diz quando a versão %s foi posta em "
                 "project(); o changelog precisa dele (um clone completo, não raso)" % (repositorio, versao))
    return int(linhas[0])


def numero(versao):
    return tuple(int(p) for p in versao.split("."))


def main():
    if len(sys.argv) != 6:
        sys.exit("uso: changelog_deb.py LEIAME.txt REPOSITORIO VERSAO MANTENEDOR EPOCA")
    leiame, repositorio, versao, mantenedor, epoca = sys.argv[1:]
    guia = open(leiame, "rb").read().decode("cp1252").replace("\r\n", "\n")
    versoes = historia(guia)
    if versao not in versoes and versao != PRIMEIRA_DO_PACOTE:
        sys.exit("changelog_deb.py: %s não tem \"O QUE MUDOU NA VERSÃO\" para %s" % (leiame, versao))
    versoes.setdefault(versao, [])
    if PRIMEIRA_DO_PACOTE in versoes:
        versoes[PRIMEIRA_DO_PACOTE].insert(0, LINHA_DO_PACOTE)

    entradas = []
    for v in sorted(versoes, key=numero, reverse=True):
        if numero(v) > numero(versao):
            continue  # a version still to come is no part of this build
        itens = versoes[v] or ["Nenhuma mudança no converte_prom."]
        quando = int(epoca) if v == versao else data_da_versao(repositorio, v)
        linhas = ["%s (%s) unstable; urgency=medium" % (PACOTE, v), ""]
        for item in itens:
            linhas += textwrap.wrap(frase(item), width=78, initial_indent="  * ", subsequent_indent="    ",
                                    break_long_words=False, break_on_hyphens=False)
        linhas += ["", " -- %s  %s" % (mantenedor, time.strftime("%a, %d %b %Y %H:%M:%S +0000",
                                                                  time.gmtime(quando)))]
        entradas.append("\n".join(linhas) + "\n")
    sys.stdout.buffer.write("\n".join(entradas).encode("utf-8"))


if __name__ == "__main__":
    main()
