#!/usr/bin/env python3
"""Draws the demo's dessert pictures (48 x 36 PNG, transparent background) into this folder.

Plain python3 (zlib only), so that the pictures can be redrawn on any machine:
    python3 db/demo/imagenes/dibuja.py
"""
import os
import struct
import zlib

ANCHO, ALTO = 48, 36
MUESTRAS = 4  # samples per pixel side: smooth edges


class Lienzo:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * ANCHO for _ in range(ALTO)]

    def _pinta(self, dentro, color, caja):
        x0, y0, x1, y1 = (max(0, int(caja[0])), max(0, int(caja[1])),
                          min(ANCHO, int(caja[2]) + 1), min(ALTO, int(caja[3]) + 1))
        for y in range(y0, y1):
            for x in range(x0, x1):
                n = 0
                for sy in range(MUESTRAS):
                    for sx in range(MUESTRAS):
                        if dentro(x + (sx + 0.5) / MUESTRAS, y + (sy + 0.5) / MUESTRAS):
                            n += 1
                if n:
                    self._mezcla(x, y, color, n / (MUESTRAS * MUESTRAS))

    def _mezcla(self, x, y, color, cobertura):
        r, g, b = color
        pr, pg, pb, pa = self.px[y][x]
        a = cobertura
        na = a + pa / 255 * (1 - a)
        if na <= 0:
            return
        mezcla = [(c * a + p * (pa / 255) * (1 - a)) / na for c, p in zip((r, g, b), (pr, pg, pb))]
        self.px[y][x] = (round(mezcla[0]), round(mezcla[1]), round(mezcla[2]), round(na * 255))

    def elipse(self, cx, cy, rx, ry, color):
        self._pinta(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, color,
                    (cx - rx, cy - ry, cx + rx, cy + ry))

    def rect(self, x0, y0, x1, y1, color):
        self._pinta(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, color, (x0, y0, x1, y1))

    def poligono(self, puntos, color):
        def dentro(x, y):
            c = False
            for i in range(len(puntos)):
                (ax, ay), (bx, by) = puntos[i], puntos[i - 1]
                if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                    c = not c
            return c
        xs = [p[0] for p in puntos]
        ys = [p[1] for p in puntos]
        self._pinta(dentro, color, (min(xs), min(ys), max(xs), max(ys)))

    def png(self, ruta):
        filas = b"".join(b"\x00" + bytes(c for p in fila for c in p) for fila in self.px)

        def trozo(tipo, datos):
            return (struct.pack(">I", len(datos)) + tipo + datos
                    + struct.pack(">I", zlib.crc32(tipo + datos) & 0xFFFFFFFF))

        with open(ruta, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(trozo(b"IHDR", struct.pack(">IIBBBBB", ANCHO, ALTO, 8, 6, 0, 0, 0)))
            f.write(trozo(b"IDAT", zlib.compress(filas, 9)))
            f.write(trozo(b"IEND", b""))


BLANCO = (250, 250, 250)
PLATO = (225, 230, 240)


def plato(l):
    l.elipse(24, 29, 21, 5, (180, 185, 200))
    l.elipse(24, 28.5, 20, 4.3, PLATO)


def tarta_queso():
    l = Lienzo()
    plato(l)
    l.poligono([(6, 27), (42, 27), (42, 12), (6, 20)], (245, 225, 160))
    l.poligono([(6, 27), (42, 27), (42, 24), (6, 24)], (170, 110, 50))
    l.poligono([(6, 20), (42, 12), (42, 8), (6, 17)], (200, 30, 50))
    return l


def crema_catalana():
    l = Lienzo()
    l.elipse(24, 20, 22, 13, (150, 90, 40))
    l.elipse(24, 19, 20, 11, BLANCO)
    l.elipse(24, 19, 16, 8.5, (215, 140, 40))
    l.elipse(19, 16, 5, 2.5, (240, 180, 80))
    return l


def flan():
    l = Lienzo()
    plato(l)
    l.poligono([(11, 28), (37, 28), (32, 9), (16, 9)], (245, 205, 90))
    l.poligono([(16, 9), (32, 9), (33, 13), (15, 13)], (140, 70, 15))
    l.elipse(24, 9, 8, 2, (120, 55, 10))
    return l


def helado():
    l = Lienzo()
    l.poligono([(15, 16), (33, 16), (24, 35)], (215, 165, 95))
    l.poligono([(19, 20), (21, 20), (26, 31), (25, 33)], (180, 125, 60))
    l.elipse(18, 13, 7, 6, (245, 160, 190))
    l.elipse(30, 13, 7, 6, (120, 70, 40))
    l.elipse(24, 7, 7, 6, (250, 240, 210))
    return l


def fruta():
    l = Lienzo()
    l.elipse(15, 21, 11, 11, (245, 140, 20))
    l.elipse(33, 22, 10, 10, (210, 30, 40))
    l.rect(32.5, 6, 34, 13, (100, 60, 20))
    l.elipse(38, 8, 5, 2.2, (60, 160, 50))
    l.elipse(12, 17, 3, 2, (250, 190, 90))
    return l


def brownie():
    l = Lienzo()
    plato(l)
    l.poligono([(7, 27), (31, 27), (31, 14), (7, 14)], (95, 55, 25))
    l.poligono([(7, 14), (31, 14), (35, 11), (11, 11)], (125, 75, 35))
    l.poligono([(31, 27), (35, 24), (35, 11), (31, 14)], (70, 40, 18))
    l.elipse(38, 21, 7, 6, BLANCO)
    return l


def natillas():
    l = Lienzo()
    l.poligono([(5, 14), (43, 14), (36, 33), (12, 33)], (90, 120, 190))
    l.elipse(24, 14, 19, 5, (250, 220, 110))
    l.elipse(24, 13, 6, 3.2, (190, 130, 60))
    l.elipse(24, 12.5, 1.2, 1.2, (120, 70, 30))
    return l


DIBUJOS = {
    "tarta_queso.png": tarta_queso,
    "crema_catalana.png": crema_catalana,
    "flan.png": flan,
    "helado.png": helado,
    "fruta.png": fruta,
    "brownie.png": brownie,
    "natillas.png": natillas,
}

if __name__ == "__main__":
    carpeta = os.path.dirname(os.path.abspath(__file__))
    for nombre, dibujo in DIBUJOS.items():
        dibujo().png(os.path.join(carpeta, nombre))
