#pragma once

// The sales listings of the statistics window over one department and a range of days, and the
// figures of each one's totals line: what the tests that compare a day's listings with its lines
// and with its X share.
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "stats/ContextoGrabado.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listado/SeleccionEstadistica.h"

#include <QDate>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace kuz::test::listados {

// A listing of the window and where its total stands.
struct ListadoDelDia
{
    const char *item;
    bool libro;
    bool conIva;
    int total; // the total's place among the figures (its column in a workbook)
    int comida = -1; // food and drink after it, where the listing splits them
};

// Every sales listing whose totals line carries the day's total, on screen and in a workbook.
inline const std::vector<ListadoDelDia> &listadosDelDia()
{
    static const std::vector<ListadoDelDia> casos {
        { "VentasComensalesHoras", false, false, 0, 1 },
        { "VentasComensalesHoras", true, false, 4, 5 },
        { "VentasplatosFamilia", false, false, 1 },
        { "VentasplatosFamilia", true, false, 5 },
        { "ListaVentasxFamiliaExcelTurno", true, false, 5 },
        { "VentasPlatosTurno", true, false, 5 },
        { "ListVentasTotal", true, true, 5 },
        { "VentasProductoMasVendido", false, false, 0 },
        { "VentasProductoMasVendido", true, false, 3 },
        { "VentasProductosVendidoFamilia", false, false, 0 },
        { "VentasProductosVendidoFamilia", true, false, 3 },
        { "VentasProductosHoras", true, true, 3 },
        { "ListVentasTotal", false, true, 0 },
        { "VentasPlatosTurno", false, false, 0 },
        { "VentasArticulosDetallado", false, false, 0 },
        { "VentasArticulosDetallado", true, true, 6 },
        { "VentasProductosDiario", true, true, 5 },
        { "VentasxCamarero", false, false, 1 },
        { "VentasxCamarero", true, false, 3 },
        { "ListVentasFechas", false, false, 0, 1 },
        { "ProductosVendidosHoras", false, false, 0, 1 },
        { "VentasFormaPago", false, false, 1 },
        { "VentasFormaPago", true, false, 3 },
        { "VentasFormaPago", false, true, 1 },
    };
    return casos;
}

// The window's selection of department 1, "Restaurante", over `desde`-`hasta`, to the screen or
// to a workbook.
inline stats::SeleccionEstadistica seleccionDelDia(
    bool libro, QDate desde = QDate(2026, 12, 1), QDate hasta = QDate(2026, 12, 31))
{
    stats::SeleccionEstadistica sel;
    sel.destino = stats::DestinoListado::deTexto(
        libro ? QStringLiteral("<< Excel >>") : QStringLiteral("<< Por Pantalla >>"));
    sel.departamentosMarcados = { 1 };
    sel.dptoIni = sel.dptoFin = QStringLiteral("1");
    sel.txtDptoIni = sel.txtDptoFin = QStringLiteral("Restaurante");
    sel.fechaIni = desde;
    sel.fechaFin = hasta;
    return sel;
}

// The window's selection of listing `l` over `desde`-`hasta`, "Mostrar con Iva Incluido" ticked
// where it lists with VAT.
inline stats::SeleccionEstadistica seleccionDelDia(
    const ListadoDelDia &l, QDate desde = QDate(2026, 12, 1), QDate hasta = QDate(2026, 12, 31))
{
    stats::SeleccionEstadistica sel = seleccionDelDia(l.libro, desde, hasta);
    sel.cIvaIncluido = l.conIva;
    return sel;
}

// The figures of a listing's totals line: on screen the amounts of its "Totales:" line, in a
// workbook the amounts of the row whose first cell says so, by column.
// `sel` is seleccionDelDia(libro) or one like it.
inline std::map<int, platform::Importe> totalesListado(
    platform::Db &db, const char *item, bool libro, const stats::SeleccionEstadistica &sel)
{
    using platform::Importe;
    stats::prueba::ContextoGrabado c(sel, &db);
    EXPECT_TRUE(stats::ejecutaListado(QString::fromLatin1(item), sel, c));
    std::map<int, Importe> cifras;
    if (!libro) {
        for (const QByteArray &l : c.lineasPantalla()) {
            if (!l.contains("Totales:"))
                continue;
            static const QRegularExpression importe(QStringLiteral("-?[0-9.]+,[0-9]{2}\\b"));
            int n = 0;
            for (const auto &m : importe.globalMatch(QString::fromLatin1(l)))
                cifras[n++] = *Importe::fromText(m.captured().remove(u'.').replace(u',', u'.'));
            break;
        }
        return cifras;
    }
    QString fila;
    for (const QString &l : c.llamadasLibro) {
        static const QRegularExpression totales(QStringLiteral("^texto (\\d+),1 Totales:"));
        static const QRegularExpression importe(QStringLiteral("^importe (\\d+),(\\d+) (.*)$"));
        if (const auto m = totales.match(l); m.hasMatch())
            fila = m.captured(1);
        else if (const auto m = importe.match(l); m.hasMatch() && m.captured(1) == fila)
            cifras[m.captured(2).toInt()] = *Importe::fromText(m.captured(3));
    }
    return cifras;
}

} // namespace kuz::test::listados
