#!/usr/bin/env python3
"""Draws the floor plan's pictures (tables in their three states, decorations, the kitchen
marker) as SVG files into this folder. Run it again after changing a shape or a colour."""
import os

BLANCO, AMARILLO, ROJO, MARRON, NARANJA = "#FFFFFF", "#FFD83A", "#D7262B", "#8B4A1C", "#F28A1A"
BORDE = "#2B2B2B"


def svg(ancho, alto, cuerpo):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ancho}" height="{alto}" '
            f'viewBox="0 0 {ancho} {alto}">\n{cuerpo}</svg>\n')


def silla(x, y, w, h, color):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="4" fill="{color}" '
            f'stroke="{BORDE}" stroke-width="1.5"/>\n')


def mesa(x, y, w, h, color, grosor=2, rx=5):
    return (f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{rx}" fill="{color}" '
            f'stroke="{BORDE}" stroke-width="{grosor}"/>\n')


def mesa2(color):  # 80 x 50: one chair at each end
    return svg(80, 50, silla(2, 15, 12, 20, color) + silla(66, 15, 12, 20, color)
               + mesa(16, 6, 48, 38, color))


def mesa4(color):  # 100 x 70: two chairs on each long side
    c = "".join(silla(x, 2, 22, 12, color) + silla(x, 56, 22, 12, color) for x in (20, 58))
    return svg(100, 70, c + mesa(8, 16, 84, 38, color))


def mesa4c(color):  # 80 x 80: one chair on each side
    c = (silla(29, 2, 22, 12, color) + silla(29, 66, 22, 12, color)
         + silla(2, 29, 12, 22, color) + silla(66, 29, 12, 22, color))
    return svg(80, 80, c + mesa(16, 16, 48, 48, color))


def mesa6(color):  # 130 x 70: three chairs on each long side
    c = "".join(silla(x, 2, 22, 12, color) + silla(x, 56, 22, 12, color) for x in (18, 54, 90))
    return svg(130, 70, c + mesa(8, 16, 114, 38, color))


def barra(color):  # 40 x 60: a small table and its stool
    return svg(40, 60, mesa(4, 4, 32, 26, color)
               + f'<circle cx="20" cy="46" r="10" fill="{color}" stroke="{BORDE}" '
               f'stroke-width="1.5"/>\n')


def girada(color):  # 80 x 80: the two-seat table set diagonally
    cuerpo = (silla(2, 30, 12, 20, color) + silla(66, 30, 12, 20, color)
              + mesa(16, 21, 48, 38, color))
    return svg(80, 80, f'<g transform="rotate(-45 40 40)">\n{cuerpo}</g>\n')


def simple(color):  # 60 x 60: a plain square table with a thick border
    return svg(60, 60, mesa(4, 4, 52, 52, color, grosor=5, rx=2))


def planta(tono, hojas):
    h = "".join(f'<ellipse cx="20" cy="14" rx="6" ry="13" fill="{tono}" stroke="#1E4D1E" '
                f'stroke-width="1" transform="rotate({a} 20 20)"/>\n' for a in hojas)
    return svg(40, 40, h + '<circle cx="20" cy="20" r="7" fill="#8B5A2B" stroke="#4A2E12"/>\n')


def jarron(cuerpo, flor):
    return svg(30, 40, f'<circle cx="10" cy="9" r="6" fill="{flor}"/>\n'
               f'<circle cx="20" cy="8" r="6" fill="{flor}"/>\n'
               '<path d="M15 14 L15 20" stroke="#2E7D32" stroke-width="2"/>\n'
               f'<path d="M9 20 Q3 30 9 38 L21 38 Q27 30 21 20 Z" fill="{cuerpo}" '
               f'stroke="{BORDE}" stroke-width="1.5"/>\n')


def impresora():  # 24 x 24: the kitchen marker
    return svg(24, 24, '<rect x="6" y="2" width="12" height="8" fill="#FFFFFF" stroke="#222"/>\n'
               '<rect x="1" y="8" width="22" height="10" rx="2" fill="#3C4A5A" stroke="#222"/>\n'
               '<rect x="6" y="14" width="12" height="8" fill="#FFFFFF" stroke="#222"/>\n'
               '<circle cx="19" cy="11" r="1.5" fill="#7CFC00"/>\n')


FICHEROS = {
    "Mesa2pax": mesa2(BLANCO), "Mesa4pax": mesa4(BLANCO), "Mesa4paxc": mesa4c(BLANCO),
    "Mesa6pax": mesa6(BLANCO), "MesaBarra": barra(BLANCO), "Mesita2Ocupada": mesa2(ROJO),
    "Mesa4Abierta": mesa4(AMARILLO), "Mesa4Ocupada": mesa4(ROJO), "Mesa2Abierta": mesa2(AMARILLO),
    "Mesita4Abierta": mesa4c(AMARILLO), "Mesita4Ocupada": mesa4c(ROJO),
    "Mesa6Abierta": mesa6(AMARILLO), "Mesa6Ocupada": mesa6(ROJO),
    "MesaBarraAbierta": barra(AMARILLO), "MesaBarraOcupada": barra(ROJO),
    "Mesa2Girada": girada(BLANCO), "Mesa2GiradaAbierta": girada(AMARILLO),
    "Mesa2GiradaOcupada": girada(MARRON), "MesaSimple": simple(BLANCO),
    "MesaSimpleAbierta": simple(AMARILLO), "MesaSimpleOcupada": simple(NARANJA),
    "Planta1": planta("#3FA34D", (0, 60, 120, 180, 240, 300)),
    "Planta2": planta("#2E8B57", (30, 110, 190, 270)),
    "Jarron1": jarron("#3D6FB6", "#E84A5F"), "Jarron2": jarron("#C8553D", "#F6D55C"),
    "Jarron3": jarron("#6C4F8F", "#FFFFFF"), "printer": impresora(),
}

aqui = os.path.dirname(os.path.abspath(__file__))
for nombre, texto in FICHEROS.items():
    with open(os.path.join(aqui, nombre + ".svg"), "w") as f:
        f.write(texto)
