#!/usr/bin/env python3
# Prints the X server's current mouse cursor as "LARGURAxALTURA XQUENTE,YQUENTE NOME", read
# with XFixes, for the end-to-end cases of the wait cursor. Size, hot spot and name tell the
# shapes apart; the pixels would not, since an animated cursor changes them frame by frame.
import ctypes
import sys


class ImagemCursor(ctypes.Structure):
    _fields_ = [
        ("x", ctypes.c_short),
        ("y", ctypes.c_short),
        ("width", ctypes.c_ushort),
        ("height", ctypes.c_ushort),
        ("xhot", ctypes.c_ushort),
        ("yhot", ctypes.c_ushort),
        ("cursor_serial", ctypes.c_ulong),
        ("pixels", ctypes.POINTER(ctypes.c_ulong)),
        ("atom", ctypes.c_ulong),
        ("name", ctypes.c_char_p),
    ]


x11 = ctypes.CDLL("libX11.so.6")
xfixes = ctypes.CDLL("libXfixes.so.3")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
xfixes.XFixesQueryVersion.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int)]
xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(ImagemCursor)
xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]

tela = x11.XOpenDisplay(None)
if not tela:
    sys.exit("cursor_x11: não consegui abrir o display")
maior, menor = ctypes.c_int(6), ctypes.c_int(0)
xfixes.XFixesQueryVersion(tela, ctypes.byref(maior), ctypes.byref(menor))
imagem = xfixes.XFixesGetCursorImage(tela)
if not imagem:
    sys.exit("cursor_x11: o servidor não deu a imagem do cursor")
c = imagem.contents
nome = c.name.decode("latin-1") if c.name else ""
print("%dx%d %d,%d %s" % (c.width, c.height, c.xhot, c.yhot, nome or "-"))
x11.XFree(imagem)
x11.XCloseDisplay(tela)
