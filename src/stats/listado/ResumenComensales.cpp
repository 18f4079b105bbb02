/*
 * Nets the takings of groups of diners, split into food, drink and the rest, and writes the
 * closing block of totals and averages. NetosComensales collects amounts line by line through
 * anade, and reparte then hands the rounded parts to each group's figures. ResumenComensales works
 * from totals already added up and the period's dates; its average functions feed both versions of
 * escribe, one for text and one for the workbook, so the two show the same averages.
 */
#include "stats/listado/ResumenComensales.h"

#include "stats/listado/LibroListado.h"
#include "stats/listado/ListadoTexto.h"

#include <algorithm>

namespace kuz::stats {

using platform::Importe;

void NetosComensales::anade(
    size_t grupo, Importe total, Importe comida, Importe bebida, double dto, double f)
{
    const Importe conDtoComida = ConDescuento(comida, dto);
    const Importe conDtoBebida = ConDescuento(bebida, dto);
    // Each group takes three consecutive rows of m_netos: food, drink, rest. Group 2 has rows 6, 7
    // and 8, and reparte reads them back by the same arithmetic.
    m_netos.anade(3 * grupo, conDtoComida, f);
    m_netos.anade(3 * grupo + 1, conDtoBebida, f);
    // The rest is what the discounted total leaves, so the three parts add up to it exactly: 30,00
    // with 20,00 food and 8,00 drink, less 10 %, gives 18,00, 7,20 and 1,80.
    m_netos.anade(3 * grupo + 2, ConDescuento(total, dto) - conDtoComida - conDtoBebida, f);
}

void NetosComensales::reparte(
    size_t grupos, const std::function<CifrasComensales &(size_t)> &cifras) const
{
    std::vector<Importe> partes = m_netos.netos();
    // netos() ends at the highest row given, so groups at the end that received nothing have no
    // rows yet; the resize adds them as zeros and keeps the indexes below in range.
    partes.resize(3 * grupos);
    for (size_t g = 0; g < grupos; ++g) {
        CifrasComensales &c = cifras(g);
        c.comida = partes[3 * g];
        c.bebida = partes[3 * g + 1];
        c.otros = partes[3 * g + 2];
        // Summed from the rounded parts, not rounded separately, so the printed columns add up to
        // the total. Tables and diners are left as they were.
        c.total = c.comida + c.bebida + c.otros;
    }
}

namespace {

constexpr int kAnchura = 6;

Importe cuentaImporte(qint64 n)
{
    // Turns a count into an amount with four decimals (7 is 70000 units), so that averages of
    // counts are divided and rounded like money.
    return Importe::fromUnits(n * 10000);
}

QByteArray derecha(const QString &s, int ancho = 11)
{
    return ListadoTexto::fit(s, QStringLiteral("D"), ancho);
}
QByteArray izquierda(const QString &s, int ancho = 11)
{
    return ListadoTexto::fit(s, QStringLiteral("I"), ancho);
}
QString miles(Importe i)
{
    return i.toString(2, true);
}

} // namespace

CifrasComensales &CifrasComensales::operator+=(const CifrasComensales &o)
{
    mesas += o.mesas;
    comensales += o.comensales;
    total += o.total;
    comida += o.comida;
    bebida += o.bebida;
    otros += o.otros;
    return *this;
}

ResumenComensales::ResumenComensales(
    const CifrasComensales &totales, QDate desde, QDate hasta, bool conOtros)
    : m_totales(totales)
    , m_dias(std::max<qint64>(1, desde.daysTo(hasta) + 1))
    , m_conOtros(conOtros)
{ }

Importe ResumenComensales::comensalesPorMesa() const
{
    // 25 diners at 10 tables give 2,50. With no tables the divisor is 1, so the count itself comes
    // out.
    return cuentaImporte(m_totales.comensales)
        .divide(double(std::max<qint64>(1, m_totales.mesas)), 2);
}

Importe ResumenComensales::porMesa(Importe importe) const
{
    return importe.divide(double(std::max<qint64>(1, m_totales.mesas)), 2);
}

Importe ResumenComensales::porComensal(Importe importe) const
{
    // With no diners the amount comes back undivided, where a division by zero would otherwise
    // follow.
    return m_totales.comensales == 0 ? importe : importe.divide(double(m_totales.comensales), 2);
}

Importe ResumenComensales::comensalesPorDia() const
{
    if (m_totales.comensales == 0)
        return Importe();
    // 45 diners over 7 days give 6,43.
    return cuentaImporte(m_totales.comensales).divide(double(m_dias), 2);
}

QList<QByteArray> ResumenComensales::campos(const CifrasComensales &c, bool conOtros)
{
    QList<QByteArray> f { derecha(ListadoTexto::cuenta(c.mesas)),
        derecha(ListadoTexto::cuenta(c.comensales)), derecha(ListadoTexto::importe(c.total)),
        derecha(ListadoTexto::importe(c.comida)), derecha(ListadoTexto::importe(c.bebida)) };
    // The rest goes last, so leaving it out doesn't move the other columns.
    if (conOtros)
        f << derecha(ListadoTexto::importe(c.otros));
    return f;
}

void ResumenComensales::escribe(ListadoTexto &texto, int largoRegla) const
{
    const CifrasComensales &t = m_totales;
    texto.regla(5, largoRegla);
    texto.totales(campos(t, m_conOtros));
    texto.regla(5, largoRegla);
    // Label and average form a single field of 25 + 11 characters, which puts the average under
    // the diners of the totals line.
    QList<QByteArray> porMesas { QByteArray("     Media X Mesa        ")
            + derecha(miles(comensalesPorMesa())),
        derecha(miles(porMesa(t.total))), derecha(miles(porMesa(t.comida))),
        derecha(miles(porMesa(t.bebida))) };
    if (m_conOtros)
        porMesas << derecha(miles(porMesa(t.otros)));
    texto.linea(ListadoTexto::fila(0, porMesas));
    const QByteArray etiqueta = QByteArray("     Media X PAX's ") + QByteArray(12, ' ');
    // Both branches show what porComensal would give, since without diners that is the plain
    // amount; only the layout differs, left-aligned here and right-aligned below.
    if (t.comensales > 0) {
        QByteArray l = etiqueta + QByteArray(12, ' ') + izquierda(miles(porComensal(t.total))) + ' '
            + izquierda(miles(porComensal(t.comida))) + "  "
            + izquierda(miles(porComensal(t.bebida))) + ' ';
        if (m_conOtros)
            l += izquierda(miles(porComensal(t.otros))) + ' ';
        texto.linea(l);
    } else {
        QList<QByteArray> importes { etiqueta + derecha(miles(t.total)), derecha(miles(t.comida)),
            derecha(miles(t.bebida)) };
        if (m_conOtros)
            importes << derecha(miles(t.otros));
        texto.linea(ListadoTexto::fila(0, importes));
    }
    // The 17 characters of the label and a field of 19 end at column 36, like the average per
    // table above.
    texto.linea(QByteArray("     PAX's X Dia ") + derecha(miles(comensalesPorDia()), 19) + ' ');
    texto.regla(5, largoRegla);
    texto.nota();
}

// Writes five rows from `fila` and returns the last, the note's: starting at 10 it returns 14. The
// rest has no column here, whatever m_conOtros says.
int ResumenComensales::escribe(LibroListado &libro, int fila, int columnaNota) const
{
    const CifrasComensales &t = m_totales;
    libro.bordes({ fila, 1, fila, kAnchura });
    libro.texto(fila, 1, QStringLiteral("Totales:"));
    libro.numero(fila, 2, double(t.mesas));
    libro.numero(fila, 3, double(t.comensales));
    libro.importe(fila, 4, t.total);
    libro.importe(fila, 5, t.comida);
    libro.importe(fila, 6, t.bebida);
    ++fila;
    libro.bordes({ fila, 1, fila, kAnchura });
    libro.texto(fila, 1, QStringLiteral("Media X Mesa"));
    libro.importe(fila, 3, comensalesPorMesa());
    libro.importe(fila, 4, porMesa(t.total));
    libro.importe(fila, 5, porMesa(t.comida));
    libro.importe(fila, 6, porMesa(t.bebida));
    ++fila;
    libro.bordes({ fila, 1, fila, kAnchura });
    libro.texto(fila, 1, QStringLiteral("Media X PAX's"));
    libro.texto(fila, 3, QString(11, QLatin1Char(' ')));
    libro.importe(fila, 4, porComensal(t.total));
    libro.importe(fila, 5, porComensal(t.comida));
    libro.importe(fila, 6, porComensal(t.bebida));
    ++fila;
    libro.bordes({ fila, 1, fila, kAnchura });
    libro.texto(fila, 1, QStringLiteral("PAX's X Dia "));
    // The daily average goes in column 2, unlike the average per table, which stands in column 3.
    libro.importe(fila, 2, comensalesPorDia());
    ++fila;
    libro.texto(fila, columnaNota, QStringLiteral("Nota: Importes sin I.V.A."));
    return fila;
}

} // namespace kuz::stats
