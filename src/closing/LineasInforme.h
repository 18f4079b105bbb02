#pragma once

#include "closing/TotalesCierre.h"
#include "common/Fechas.h"
#include "common/Texto.h"
#include "platform/core/Importe.h"
#include "printing/TrabajoTexto.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <array>
#include <vector>

// The pieces of the closing report's lines that its text and page forms share, composed as
// text: the caller converts them for the receipt printer or places them on the page.
namespace kuz::closing::lineas {

// The receipt printer's rules: characters 196 (single) and 205 (double) of its code page.
constexpr char kSimple = char(0xC4);
constexpr char kDoble = char(0xCD);
// Where a page's rules end, as the offset the page takes: the report's, to 14.5 cm from the
// left edge, and the shorter one, to 13 cm.
constexpr double kRegla = 6.5, kReglaCorta = 8;

inline QString izq(const QString &v, int n)
{
    return common::AjustaCampo(v.trimmed(), QStringLiteral("I"), n, u' ');
}
inline QString der(const QString &v, int n)
{
    return common::AjustaCampo(v.trimmed(), QStringLiteral("D"), n, u' ');
}
inline QString dinero(platform::Importe i)
{
    return printing::FormatoMascara(i, QStringLiteral("0.00"));
}
inline QString entero(double n)
{
    return printing::FormatoMascara(n, QStringLiteral("#,0"));
}

// A figure of a row: the blanks before it, its text and its field (right-aligned, or left).
struct CampoFila
{
    int hueco;
    QString cifra;
    int ancho;
    bool izquierda = false;
};

// A label and its figures fitted to the width their fields add up to, no figure cut: what a
// figure needs beyond its field comes out of the blanks before the figures (the widest and
// rightmost first, down to one each: the fewest columns move), then out of the label.
inline QString filaAjustada(
    const QString &etiqueta, int anchoEtiqueta, std::vector<CampoFila> campos)
{
    int exceso = 0;
    for (const CampoFila &c : campos)
        exceso += std::max(0, int(c.cifra.trimmed().size()) - c.ancho);
    while (exceso > 0) {
        CampoFila *ancho = nullptr;
        for (CampoFila &c : campos)
            if (c.hueco > 1 && (!ancho || c.hueco >= ancho->hueco))
                ancho = &c;
        if (!ancho)
            break;
        --ancho->hueco;
        --exceso;
    }
    QString fila = izq(etiqueta, anchoEtiqueta - std::min(exceso, anchoEtiqueta));
    for (const CampoFila &c : campos) {
        const int ancho = std::max(c.ancho, int(c.cifra.trimmed().size()));
        fila += QString(c.hueco, u' ') + (c.izquierda ? izq(c.cifra, ancho) : der(c.cifra, ancho));
    }
    return fila;
}

// A payment form's row: description, the three shifts, the day and its documents (56).
inline QString filaForma(
    const QString &desc, const std::array<platform::Importe, 4> &importe, int documentos)
{
    return filaAjustada(desc, 9,
        { { 3, dinero(importe[0]), 9 }, { 1, dinero(importe[1]), 9 }, { 1, dinero(importe[2]), 9 },
            { 3, dinero(importe[3]), 9 }, { 1, entero(documentos), 2, true } });
}

// A row of the three shifts and the day: a label of 9 and four fields of 9 (53).
inline QString filaTurnos(const QString &etiqueta, const std::array<QString, 4> &v)
{
    return filaAjustada(
        etiqueta, 9, { { 3, v[0], 9 }, { 1, v[1], 9 }, { 1, v[2], 9 }, { 3, v[3], 9 } });
}

// The cash row with the card tips of each shift deducted (55); with `anchoEtiqueta` its label
// is cut to that width. A wide figure takes its room from the blanks, as in every forms row.
inline QString filaEfectivoTips(const QString &desc,
    const std::array<platform::Importe, 4> &importe, const std::array<platform::Importe, 3> &tips,
    int anchoEtiqueta = 0)
{
    const platform::Importe total = tips[0] + tips[1] + tips[2];
    const QString etiqueta = desc.left(4) + QStringLiteral("-Tips Tarj");
    return filaAjustada(etiqueta, anchoEtiqueta > 0 ? anchoEtiqueta : int(etiqueta.size()),
        { { 2, dinero(importe[0] - tips[0]), 7 }, { 1, dinero(importe[1] - tips[1]), 9 },
            { 1, dinero(importe[2] - tips[2]), 9 }, { 2, dinero(importe[3] - total), 10 } });
}

// "Total Abonos" with the credit notes of each shift and their sum; the morning's field is 5
// wide (53), a wider figure taking its room from the blanks.
inline QString filaAbonos(const std::array<platform::Importe, 3> &ab)
{
    return filaAjustada(QStringLiteral("Total Abonos"), 13,
        { { 3, dinero(ab[0]), 5 }, { 1, dinero(ab[1]), 9 }, { 1, dinero(ab[2]), 9 },
            { 3, dinero(ab[0] + ab[1] + ab[2]), 9 } });
}

// "hh-hh" of the hour lines.
inline QString etiquetaHora(int h)
{
    return QStringLiteral("%1-%2")
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(h + 1, 2, 10, QLatin1Char('0'));
}

// Row `i` (0 to 7) of the documents per hour: the hours i, i + 8 and i + 16 side by side (56).
inline QString filaHoras(const std::array<int, kHoras> &tiquets, int i)
{
    auto cuenta = [&](int h) { return der(QString::number(tiquets[size_t(h)]), 7); };
    return etiquetaHora(i) + QStringLiteral(":   ") + cuenta(i) + QStringLiteral("   ")
        + etiquetaHora(i + 8) + QStringLiteral(":    ") + cuenta(i + 8) + QStringLiteral("   ")
        + etiquetaHora(i + 16) + QStringLiteral(":    ") + cuenta(i + 16);
}

inline QString fechaCorta(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// The shift of an exact Turno text, -1 for any other.
inline int turnoExacto(const QVariant &turno)
{
    static const QString nombres[]
        = { QStringLiteral("Mañana"), QStringLiteral("Tarde"), QStringLiteral("Noche") };
    for (int i = 0; i < 3; ++i)
        if (turno.toString() == nombres[i])
            return i;
    return -1;
}

// The ranges of dates, tickets and (with `albaranes`) delivery notes by shift: a 12-character
// label and three fields of 9 (41 characters).
inline QStringList rangos(const TotalesCierre &t, bool albaranes)
{
    QStringList l;
    auto rango = [&](const char *etiqueta, auto valor) {
        l << QString::fromUtf8(etiqueta) + der(valor(0), 9) + u' ' + der(valor(1), 9) + u' '
                + der(valor(2), 9);
    };
    rango("De fecha    ", [&](int i) { return common::FormateaFecha(t.fechaDesde[size_t(i)]); });
    rango("A  fecha    ", [&](int i) { return common::FormateaFecha(t.fechaHasta[size_t(i)]); });
    rango("De tiquet   ", [&](int i) { return QString::number(t.tiquetDesde[size_t(i)]); });
    rango("A  tiquet   ", [&](int i) { return QString::number(t.tiquetHasta[size_t(i)]); });
    if (albaranes) {
        rango("De Albaran  ", [&](int i) { return QString::number(t.albaranDesde[size_t(i)]); });
        rango("A  Albaran  ", [&](int i) { return QString::number(t.albaranHasta[size_t(i)]); });
    }
    return l;
}

} // namespace kuz::closing::lineas
