#!/usr/bin/env python3
"""Draws the demo's drink pictures (48 x 36 PNG, transparent background) into this folder, with
the canvas of the dessert pictures:
    python3 db/demo/imagenes/bebidas/dibuja.py
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from dibuja import Lienzo  # noqa: E402

VIDRIO = (200, 225, 240)


def cafe():
    l = Lienzo()
    l.elipse(24, 31, 18, 4, (225, 230, 240))
    l.poligono([(12, 14), (34, 14), (31, 30), (15, 30)], (250, 250, 250))
    l.elipse(37, 21, 5, 5, (250, 250, 250))
    l.elipse(37, 21, 2.5, 2.5, (225, 230, 240))
    l.elipse(23, 14, 11, 2.5, (110, 65, 30))
    return l


def cana():
    l = Lienzo()
    l.poligono([(14, 6), (34, 6), (31, 34), (17, 34)], VIDRIO)
    l.poligono([(15, 12), (33, 12), (31, 33), (17, 33)], (240, 180, 40))
    l.rect(14, 6, 34, 12, (252, 250, 240))
    l.elipse(24, 6, 10, 2, (252, 250, 240))
    return l


def vino():
    l = Lienzo()
    l.elipse(24, 5, 9, 2, VIDRIO)
    l.poligono([(15, 5), (33, 5), (31, 17), (17, 17)], VIDRIO)
    l.poligono([(16, 10), (32, 10), (30.5, 17), (17.5, 17)], (150, 20, 50))
    l.elipse(24, 17, 6.5, 3, (150, 20, 50))
    l.rect(23, 19, 25, 31, VIDRIO)
    l.elipse(24, 32, 8, 2, VIDRIO)
    return l


def agua():
    l = Lienzo()
    l.rect(19, 11, 29, 34, (120, 180, 230))
    l.poligono([(19, 11), (29, 11), (26, 5), (22, 5)], (120, 180, 230))
    l.rect(21.5, 1, 26.5, 5, (40, 90, 190))
    l.rect(19, 18, 29, 25, (250, 250, 250))
    return l


DIBUJOS = {
    "agua.png": agua,
    "cafe.png": cafe,
    "cana.png": cana,
    "vino.png": vino,
}

if __name__ == "__main__":
    carpeta = os.path.dirname(os.path.abspath(__file__))
    for nombre, dibujo in DIBUJOS.items():
        dibujo().png(os.path.join(carpeta, nombre))
