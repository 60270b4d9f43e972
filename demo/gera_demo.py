#!/usr/bin/env python3
"""Lays out the example working directory: the PROM hex files and their descriptions.

The hex files are made here, always the same bytes, so that the repository holds a few
lines instead of half a megabyte of digits; the descriptions are copied as they are
(Windows-1252, CR LF). Usage: gera_demo.py PASTA [--resumo]
--resumo prints, for each PROM file, the size and CRC-32 of what the conversion gives.
gera_demo.py --esperado NOME ARQUIVO writes to ARQUIVO the bytes that the PROM file NOME
spells, as this script makes them, before they are written out as digits: what lista.bin
must hold after a send of NOME.
"""

import hashlib
import os
import shutil
import sys
import zlib

DEMO = os.path.dirname(os.path.abspath(__file__))

# name, bytes of configuration, digits in upper case. The sizes are those of the
# bitstreams of small and medium FPGAs of the lab; teste_memoria.hex has no description.
ARQUIVOS = [
    ("CONTADOR.HEX", 12288, True),
    ("somador.hex", 22000, False),
    ("pwm_motor.hex", 40960, True),
    ("uart_serial.hex", 61440, True),
    ("teste_memoria.hex", 110592, True),
]


def bytes_pseudo(semente, n):
    """n bytes that depend only on the seed (SHA-256 in counter mode)."""
    partes = []
    contador = 0
    while sum(len(p) for p in partes) < n:
        partes.append(hashlib.sha256(b"%s:%d" % (semente, contador)).digest())
        contador += 1
    return b"".join(partes)[:n]


def configuracao(nome, tamanho):
    """A bitstream-like image: preamble with the length, then frames, some left unused (FF)."""
    cabecalho = bytes([0xFF, 0x20]) + (tamanho * 8).to_bytes(3, "big") + bytes([0xFF])
    semente = nome.encode("ascii")
    dados = bytearray()
    quadro = 0
    while len(cabecalho) + len(dados) < tamanho:
        sorteio = hashlib.sha256(semente + b"/q%d" % quadro).digest()[0]
        if sorteio < 64:
            dados += b"\xff" * 64
        else:
            dados += b"\xfe" + bytes_pseudo(semente + b"/%d" % quadro, 63)
        quadro += 1
    return (cabecalho + bytes(dados))[:tamanho]


def main(argv):
    if len(argv) == 4 and argv[1] == "--esperado":
        tamanhos = {nome: tamanho for nome, tamanho, _ in ARQUIVOS}
        if argv[2] not in tamanhos:
            sys.stderr.write("gera_demo.py: %s não é um arquivo de PROM da demonstração\n" % argv[2])
            return 2
        with open(argv[3], "wb") as f:
            f.write(configuracao(argv[2], tamanhos[argv[2]]))
        return 0
    args = [a for a in argv[1:] if a != "--resumo"]
    if len(args) != 1:
        sys.stderr.write("uso: gera_demo.py PASTA [--resumo] | --esperado NOME ARQUIVO\n")
        return 2
    pasta = args[0]
    os.makedirs(pasta, exist_ok=True)
    for nome, tamanho, maiusculas in ARQUIVOS:
        digitos = configuracao(nome, tamanho).hex()
        if maiusculas:
            digitos = digitos.upper()
        # Only digits: no line break, since the conversion pairs every character.
        with open(os.path.join(pasta, nome), "wb") as f:
            f.write(digitos.encode("ascii"))
    for nome in sorted(os.listdir(DEMO)):
        if nome.endswith(".txt"):
            shutil.copyfile(os.path.join(DEMO, nome), os.path.join(pasta, nome))
    if "--resumo" in argv:
        for nome, _, _ in ARQUIVOS:
            with open(os.path.join(pasta, nome), "rb") as f:
                dados = bytes.fromhex(f.read().decode("ascii"))
            print("%s: %d bytes, CRC-32 %08X" % (nome, len(dados), zlib.crc32(dados)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
