#!/usr/bin/env python3
# Draws the programs' icon, an FPGA chip on an ISA card with its gold edge connector, and
# writes shell/resources/carrega_fpga.ico: 16, 32 and 48 pixels, each in 32 bits (with
# alpha) and in the 16 colours of old displays.
#   gera_icone.py [--amostras PASTA]   (--amostras: also each image as a PNG, enlarged 8 times)
# Needs python3 and icotool (Debian's icoutils, which writes the BMP-form entries that Windows
# XP reads; PNG entries it would not). The .ico is committed and the build does not run this,
# so icoutils is not among what scripts/dependencias.sh installs.
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PASTA = os.path.dirname(os.path.abspath(__file__))
SAIDA = os.path.join(PASTA, "carrega_fpga.ico")

# Each part of the drawing has a colour in the 32-bit images and one of the 16 colours of
# the standard VGA palette in the others. None is transparent.
CORES = {
    "contorno": ((0x0B, 0x33, 0x18), (0x00, 0x00, 0x00)),
    "placa": ((0x1E, 0x80, 0x3E), (0x00, 0x80, 0x00)),
    "trilha": ((0x5C, 0xB8, 0x6E), (0x00, 0xFF, 0x00)),
    "ouro": ((0xF0, 0xC0, 0x30), (0xFF, 0xFF, 0x00)),
    "ouro_escuro": ((0xA8, 0x78, 0x10), (0x80, 0x80, 0x00)),
    "suporte": ((0xC4, 0xC8, 0xD0), (0xC0, 0xC0, 0xC0)),
    "suporte_escuro": ((0x80, 0x84, 0x8C), (0x80, 0x80, 0x80)),
    "chip": ((0x22, 0x22, 0x28), (0x00, 0x00, 0x00)),
    "chip_claro": ((0x50, 0x50, 0x5C), (0x80, 0x80, 0x80)),
    "pino": ((0xD8, 0xD8, 0xE0), (0xC0, 0xC0, 0xC0)),
    "celula": ((0x3C, 0x8C, 0xD8), (0x00, 0x80, 0x80)),
    "marca": ((0xFF, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF)),
}

# The drawing of each size, in pixels: the card's metal bracket (its width, at the left),
# the board (top and bottom rows), the tab below it with the gold fingers (first and last
# column, height, pitch, finger width) and the gap between the connector's 8-bit and 16-bit
# parts, the chip (left, top, side; pins per side, their pitch and length), the grid of
# logic cells on it (cells per row, cell size, space between) and the traces to the fingers.
MEDIDAS = {
    16: dict(suporte=1, topo=0, base=11, aba=(2, 15, 4), dedos=(2, 1), vao=None,
             chip=(5, 2, 7), pinos=(3, 2, 1), celulas=(1, 3, 0), trilhas=0),
    32: dict(suporte=3, topo=1, base=23, aba=(5, 30, 6), dedos=(2, 1), vao=(19, 20),
             chip=(10, 5, 13), pinos=(6, 2, 2), celulas=(3, 2, 1), trilhas=4),
    48: dict(suporte=4, topo=2, base=35, aba=(7, 46, 9), dedos=(3, 2), vao=(29, 31),
             chip=(15, 7, 21), pinos=(10, 2, 3), celulas=(4, 3, 1), trilhas=4),
}


def desenha(n):
    m = MEDIDAS[n]
    img = [[None] * n for _ in range(n)]

    def ponto(x, y, cor):
        if 0 <= x < n and 0 <= y < n: img[y][x] = cor

    def retangulo(x0, y0, x1, y1, cor):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1): ponto(x, y, cor)

    s = m["suporte"]
    topo, base = m["topo"], m["base"]
    ax0, ax1, altura = m["aba"]
    fundo = base + altura
    # Board and tab, outlined so that the card stands out on any background.
    retangulo(s, topo, n - 1, base, "contorno")
    retangulo(ax0, base, ax1, fundo, "contorno")
    retangulo(s + 1, topo + 1, n - 2, base - 1, "placa")
    retangulo(ax0 + 1, base, ax1 - 1, fundo - 1, "placa")
    vao = m["vao"]
    if vao:
        retangulo(vao[0], base + 1, vao[1], fundo, None)
        retangulo(vao[0] - 1, base, vao[0] - 1, fundo, "contorno")
        retangulo(vao[1] + 1, base, vao[1] + 1, fundo, "contorno")
        retangulo(vao[0], base, vao[1], base, "contorno")
    # Gold fingers on the tab, down to its edge, none across the gap.
    passo, largura = m["dedos"]
    for x in range(ax0 + 1, ax1 - largura + 1, passo):
        if vao and vao[0] - largura <= x <= vao[1] + 1: continue
        retangulo(x, base + 1, x + largura - 1, fundo - 1, "ouro")
        if n > 16: retangulo(x, base + 1, x + largura - 1, base + 1, "ouro_escuro")
    # The metal bracket at the card's end, a little taller than the board.
    if s == 1:
        retangulo(0, 0, 0, fundo - 1, "suporte_escuro")
    else:
        retangulo(0, 0, s - 1, fundo - 1, "suporte_escuro")
        retangulo(1, 1, s - 2, fundo - 2, "suporte")
    # The chip: pins on the four sides, body, highlight.
    cx, cy, lado = m["chip"]
    cx1, cy1 = cx + lado - 1, cy + lado - 1
    npinos, passo_pino, p = m["pinos"]
    primeiro = (lado - 1 - (npinos - 1) * passo_pino) // 2
    pinos = [primeiro + i * passo_pino for i in range(npinos)]
    # Traces from some of the lower pins down to the board's edge.
    if m["trilhas"]:
        for i in pinos[1::2]:
            for y in range(cy1 + p, base):
                if img[y][cx + i] == "placa": ponto(cx + i, y, "trilha")
    for i in pinos:
        retangulo(cx + i, cy - p, cx + i, cy - 1, "pino")
        retangulo(cx + i, cy1 + 1, cx + i, cy1 + p, "pino")
        retangulo(cx - p, cy + i, cx - 1, cy + i, "pino")
        retangulo(cx1 + 1, cy + i, cx1 + p, cy + i, "pino")
    retangulo(cx, cy, cx1, cy1, "chip")
    retangulo(cx, cy, cx1, cy, "chip_claro")
    retangulo(cx, cy, cx, cy1, "chip_claro")
    # The array of logic cells that makes it an FPGA, centred, and the pin-1 mark.
    k, tam, vaz = m["celulas"]
    total = k * tam + (k - 1) * vaz
    x0 = cx + (lado - total) // 2
    y0 = cy + (lado - total) // 2
    for j in range(k):
        for i in range(k):
            x, y = x0 + i * (tam + vaz), y0 + j * (tam + vaz)
            retangulo(x, y, x + tam - 1, y + tam - 1, "celula")
    ponto(cx + 1, cy + 1, "marca")
    return img


def png(largura, altura, linhas_rgba):
    def bloco(tipo, dados):
        return struct.pack(">I", len(dados)) + tipo + dados + struct.pack(
            ">I", zlib.crc32(tipo + dados) & 0xFFFFFFFF)
    cru = b"".join(b"\0" + bytes(l) for l in linhas_rgba)
    return (b"\x89PNG\r\n\x1a\n" + bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 6, 0, 0, 0))
            + bloco(b"IDAT", zlib.compress(cru, 9)) + bloco(b"IEND", b""))


def rgba(img, versao, escala=1):
    linhas = []
    for fila in img:
        l = []
        for papel in fila:
            if papel is None: px = (0, 0, 0, 0)
            else: px = CORES[papel][versao] + (255,)
            l.extend(px * escala)
        linhas.extend([l] * escala)
    return linhas


def main():
    ap = argparse.ArgumentParser(description="Desenha o ícone dos programas.")
    ap.add_argument("--amostras", help="pasta onde pôr cada imagem ampliada, em PNG")
    args = ap.parse_args()
    if not shutil.which("icotool"):
        sys.exit("falta o icotool: apt-get install icoutils")
    with tempfile.TemporaryDirectory() as tmp:
        argumentos = ["icotool", "-c", "-o", SAIDA]
        for versao, bits in ((0, 32), (1, 4)):
            for n in (48, 32, 16):
                img = desenha(n)
                nome = os.path.join(tmp, "icone_%d_%d.png" % (n, bits))
                with open(nome, "wb") as f: f.write(png(n, n, rgba(img, versao)))
                argumentos += ["-b", str(bits), nome]
                if args.amostras:
                    os.makedirs(args.amostras, exist_ok=True)
                    with open(os.path.join(args.amostras, "icone_%d_%d.png" % (n, bits)), "wb") as f:
                        f.write(png(n * 8, n * 8, rgba(img, versao, 8)))
        subprocess.run(argumentos, check=True)
    print(SAIDA)


if __name__ == "__main__":
    main()
