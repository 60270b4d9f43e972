#!/usr/bin/env python3
"""Lists the tests that CTest counted as skipped in the JUnit files of ./test.sh's runs, each
with its reason: the "PULADO: ..." line of an end-to-end case, or GoogleTest's message after
"Skipped". A run that did not happen (a build that failed first) has no file and is passed
over."""
import os
import re
import sys
import xml.etree.ElementTree as ET


def motivo(saida):
    linhas = saida.splitlines()
    for linha in linhas:
        if linha.startswith("PULADO:"):
            return linha[len("PULADO:"):].strip()
    for i, linha in enumerate(linhas):
        if linha.endswith(": Skipped") and i + 1 < len(linhas):
            return linhas[i + 1].strip()
    return "(sem motivo na saída)"


def pulados(arquivo):
    with open(arquivo, "rb") as f:
        texto = f.read().decode("utf-8", errors="replace")
    raiz = ET.fromstring(re.sub(r"<\?xml[^>]*\?>", "", texto, count=1))
    for caso in raiz.iter("testcase"):
        if caso.find("skipped") is None:
            continue
        saida = caso.find("system-out")
        yield caso.get("name"), motivo(saida.text if saida is not None and saida.text else "")


def main():
    achados = []
    for arquivo in sys.argv[1:]:
        if os.path.exists(arquivo):
            achados += [(os.path.basename(os.path.dirname(arquivo)), n, m) for n, m in pulados(arquivo)]
    print("== testes pulados: %d ==" % len(achados))
    for run, nome, razao in achados:
        print("  %s (%s): PULADO: %s" % (nome, run, razao))


if __name__ == "__main__":
    main()
