// Every workbook the statistics window, the ticket register and the history browser write for
// "<< Excel >>", on the demo site's last day of sales, unzipped and read as a spreadsheet reads
// it: each amount, count and date under its heading is a number cell, and no subtotal is
// written beside a detail row.
#include "documents/FrmAnalisis.h"
#include "documents/LibrosAnalisis.h"
#include "documents/frmFec.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "stats/FrmEsta.h"
#include "stats/LibroComensalesPrueba.h"
#include "stats/PartesZip.h"
#include "stats/VentanaListados.h"
#include "stats/listado/AyudasCatalogo.h"
#include "support/DbFixture.h"
#include "support/ProgramasFalsos.h"
#include "terminal/TerminalParams.h"

#include <QAction>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace kuz;
using namespace kuz::platform;

namespace libros_numericos_tests {

// One cell of the saved sheet: whether it is held as a text, and what it shows.
struct Celda
{
    bool esTexto = false;
    QString valor;
};

int columnaDe(const QString &ref)
{
    int c = 0;
    for (QChar ch : ref) {
        if (!ch.isLetter())
            break;
        c = c * 26 + (ch.unicode() - u'A' + 1);
    }
    return c;
}

// The sheet's cells by row and column; a text from the shared table or written inline.
std::map<int, std::map<int, Celda>> hojaGuardada(
    const QString &ruta, const QString &parte = QStringLiteral("xl/worksheets/sheet1.xml"))
{
    const auto partes = stats::prueba::partesZip(ruta);
    std::map<int, std::map<int, Celda>> filas;
    const auto it = partes.find(parte);
    if (it == partes.end())
        return filas;
    QStringList cadenas;
    const auto compartidas = partes.find(QStringLiteral("xl/sharedStrings.xml"));
    if (compartidas != partes.end()) {
        auto si = QRegularExpression(
            QStringLiteral("<si>(.*?)</si>"), QRegularExpression::DotMatchesEverythingOption)
                      .globalMatch(QString::fromUtf8(compartidas->second));
        while (si.hasNext())
            cadenas << si.next().captured(1).remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    }
    auto c = QRegularExpression(QStringLiteral("<c r=\"([A-Z]+)(\\d+)\"([^>]*?)(/>|>(.*?)</c>)"),
        QRegularExpression::DotMatchesEverythingOption)
                 .globalMatch(QString::fromUtf8(it->second));
    while (c.hasNext()) {
        const auto m = c.next();
        const QString atributos = m.captured(3);
        QString contenido = m.captured(5);
        Celda celda;
        celda.esTexto = atributos.contains(QStringLiteral("t=\"s\""))
            || atributos.contains(QStringLiteral("t=\"inlineStr\""))
            || atributos.contains(QStringLiteral("t=\"str\""));
        const QString v = contenido.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        celda.valor = atributos.contains(QStringLiteral("t=\"s\"")) ? cadenas.value(v.toInt()) : v;
        if (celda.valor.isEmpty())
            continue;
        filas[m.captured(2).toInt()][columnaDe(m.captured(1))] = celda;
    }
    return filas;
}

// A heading over amounts, units, counts or dates; `tarifas` the site's tariff names, which
// head the catalogue's prices.
bool encabezaCifras(const QString &titulo, const QStringList &tarifas)
{
    if (tarifas.contains(titulo.trimmed()))
        return true;
    static const QRegularExpression cifras(
        QStringLiteral(
            "^(euros|importe|imp\\.?|total|base|iva|i\\.v\\.a|unidades|uds|cantidad|"
            "mesas|pax|media|precio|coste|beneficio|comensales|dto|"
            "descuento|propina|fecha|cuota|neto|bruto|venta|ventas|cargos|extras|tipo dto|%)"),
        QRegularExpression::CaseInsensitiveOption);
    return cifras.match(titulo.trimmed()).hasMatch();
}

// A figure or a date written as a text: "21.64", "3", "1.234,50", "21.00 %", "30/12/2026".
bool pareceCifra(const QString &texto)
{
    static const QRegularExpression cifra(
        QStringLiteral("^\\s*[-+]?(\\d[\\d.,]*( ?%)?|\\d{1,2}/\\d{1,2}/\\d{2,4})\\s*$"));
    return cifra.match(texto).hasMatch();
}

// The cells a spreadsheet cannot sum: a figure or date held as a text under a heading of
// figures (a row with such a heading starts a block with its own headings: "B9 (Euros): text
// '21.64'"), a total written into its label's text ("Total Listado_____ 64,80"), and a
// subtotal written beside a detail row: a figure past the first heading row's
// last column, in a column that most rows with figures leave empty (an unheaded column that
// every row fills is a column of the listing, not a subtotal). `cifrasVistas` counts the number
// cells under those headings.
QStringList faltas(
    const std::map<int, std::map<int, Celda>> &hoja, const QStringList &tarifas, int *cifrasVistas)
{
    const auto esEncabezado = [&](const std::map<int, Celda> &celdas) {
        for (const auto &[col, c] : celdas)
            if (c.esTexto && col > 1 && encabezaCifras(c.valor, tarifas))
                return true;
        return false;
    };
    const auto esCifra = [](const Celda &c) { return !c.esTexto || pareceCifra(c.valor); };
    QStringList r;
    int filaEncabezados = 0;
    int ultimaColumna = 0;
    for (const auto &[fila, celdas] : hoja)
        if (esEncabezado(celdas)) {
            filaEncabezados = fila;
            ultimaColumna = celdas.rbegin()->first;
            break;
        }
    if (!filaEncabezados)
        return {};
    // How many rows with figures under the headings fill each column past them.
    int conCifras = 0;
    std::map<int, int> llenas;
    for (const auto &[fila, celdas] : hoja) {
        if (fila <= filaEncabezados || esEncabezado(celdas))
            continue;
        bool cifras = false;
        for (const auto &[col, c] : celdas)
            cifras = cifras || (col <= ultimaColumna && col > 1 && esCifra(c));
        if (!cifras)
            continue;
        ++conCifras;
        for (const auto &[col, c] : celdas)
            if (col > ultimaColumna)
                ++llenas[col];
    }
    static const QRegularExpression totalEnTexto(QStringLiteral("_{3,}\\s*[-+]?\\d[\\d.,]*\\s*$"));
    std::map<int, QString> deCifras; // column -> its heading
    for (const auto &[fila, celdas] : hoja) {
        for (const auto &[col, c] : celdas)
            if (c.esTexto && totalEnTexto.match(c.valor).hasMatch())
                r << QString(QChar(u'A' + col - 1)) + QString::number(fila)
                        + QStringLiteral(": a total inside its label '") + c.valor + u'\'';
        if (fila < filaEncabezados)
            continue;
        if (esEncabezado(celdas)) {
            deCifras.clear();
            for (const auto &[col, c] : celdas)
                if (c.esTexto && encabezaCifras(c.valor, tarifas))
                    deCifras[col] = c.valor;
            continue;
        }
        for (const auto &[col, c] : celdas) {
            const QString ref = QString(QChar(u'A' + col - 1)) + QString::number(fila);
            const bool cifra = esCifra(c);
            if (col > ultimaColumna && cifra && 2 * llenas[col] < conCifras)
                r << ref + QStringLiteral(": a figure beside the row, past the headings '")
                        + c.valor + u'\'';
            const auto h = deCifras.find(col);
            if (h == deCifras.end())
                continue;
            if (!c.esTexto)
                ++*cifrasVistas;
            else if (cifra)
                r << ref + QStringLiteral(" (") + h->second + QStringLiteral("): text '") + c.valor
                        + u'\'';
        }
    }
    return r;
}

class LibrosNumericos : public stats::prueba::VentanaListadosTest
{
};

TEST_P(LibrosNumericos, EveryAmountCountAndDateOfEveryWorkbookIsANumberCell)
{
    auto ultimo = db().scalar(QStringLiteral("SELECT MAX(FechaHotel) FROM TiraZ"));
    ASSERT_TRUE(ultimo.ok());
    const QDate dia = Db::toDate(*ultimo);
    auto primero = db().scalar(QStringLiteral("SELECT MIN(FechaHotel) FROM TiraZ"));
    ASSERT_TRUE(primero.ok());
    const QDate inicioMes = Db::toDate(*primero);
    const auto tarifas = stats::AyudasCatalogo::encabezadosTarifas(db());
    ASSERT_TRUE(tarifas.ok());
    Clock::set(QDateTime(dia.addDays(1), QTime(10, 0)));
    terminal::Param.lAccesoDptos = QStringLiteral("0");
    documents::registraLibrosAnalisis();

    enum class Ventana { Estadisticas, Registro, Historia };
    const struct
    {
        Ventana ventana;
        const char *item; // the menu item or key
        bool mes = false; // the whole demo period: the last day has none of its rows
        bool sinCifras = false; // a listing without amounts, units, counts or dates
        const char *hoja = "xl/worksheets/sheet1.xml"; // the sheet of the figures
    } casos[] = {
        { Ventana::Estadisticas, "VentasComensalesHoras" },
        { Ventana::Estadisticas, "VentasplatosFamilia" },
        { Ventana::Estadisticas, "VentasProductoMasVendido" },
        { Ventana::Estadisticas, "VentasProductosVendidoFamilia" },
        { Ventana::Estadisticas, "VentasProductosHoras" },
        { Ventana::Estadisticas, "ListVentasTotal" },
        { Ventana::Estadisticas, "VentasPlatosTurno" },
        { Ventana::Estadisticas, "VentasArticulosDetallado" },
        { Ventana::Estadisticas, "ListaVentasxFamiliaExcelTurno" },
        { Ventana::Estadisticas, "VentasProductosDiario" },
        { Ventana::Estadisticas, "VentasFormaPago" },
        { Ventana::Estadisticas, "VentasTicketsInvitacion", true },
        { Ventana::Estadisticas, "VentasxCamarero" },
        { Ventana::Estadisticas, "ListVentasFechas" },
        { Ventana::Estadisticas, "ProductosVendidosHoras" },
        { Ventana::Estadisticas, "ListadoDescuentoSegmentos" },
        { Ventana::Estadisticas, "ListVentasClientes" },
        { Ventana::Estadisticas, "ListadoCostePersonal" },
        { Ventana::Estadisticas, "ListadoBeneficioPeriodo" },
        { Ventana::Estadisticas, "ListadoBeneficioAcumulado" },
        // The data sheet of the site's workbook.
        { Ventana::Estadisticas, "ListadoComensalesImportes", false, false,
            "xl/worksheets/sheet2.xml" },
        { Ventana::Estadisticas, "ListadoOrigenSegmentoVenta" },
        { Ventana::Estadisticas, "ListFamilias", false, true },
        { Ventana::Estadisticas, "ListProductosFamilia" },
        { Ventana::Estadisticas, "ListProductosDepartamento" },
        { Ventana::Estadisticas, "ListadoProductosPanel" },
        { Ventana::Estadisticas, "ListProductosFechaAlta", true },
        { Ventana::Estadisticas, "ListadoControlSalas" },
        { Ventana::Estadisticas, "ListadoProdMovAño" },
        { Ventana::Estadisticas, "ListadoInventarioArticulos" },
        { Ventana::Estadisticas, "ListadoOperacionesCierre" },
        { Ventana::Estadisticas, "ListadosOperacionesCamareros", true },
        { Ventana::Estadisticas, "ListadoPromocionesCliente", true },
        { Ventana::Estadisticas, "ListProductosNoVisible" },
        { Ventana::Registro, "ListOK" },
        { Ventana::Historia, "Command5" },
        { Ventana::Historia, "ListadoTickets" },
    };
    QTemporaryDir informes;
    ASSERT_TRUE(stats::prueba::LibroComensales {}.escribe(
        informes.filePath(QStringLiteral("Excel_ComensalesImportes.xlsm"))));
    terminal::Param.lRutaInformesExcel = informes.path() + u'/';
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        avisos.clear();
        vistos.clear();
        test::ProgramasFalsos falsos;
        const QString item = QString::fromUtf8(c.item);
        if (c.ventana == Ventana::Estadisticas) {
            auto *w = Forms::get<stats::FrmEsta>();
            w->activate();
            w->cFecIni->setDate(c.mes ? inicioMes : dia);
            w->cFecFin->setDate(dia);
            w->cDptoFinal->setText(QStringLiteral("2"));
            w->cImp->setCaption(QStringLiteral("<< Excel >>"));
            w->show();
            QAction *accion = w->findChild<QAction *>(item);
            ASSERT_NE(accion, nullptr);
            accion->trigger();
            Forms::unload<stats::FrmEsta>();
        } else if (c.ventana == Ventana::Registro) {
            auto *w = Forms::get<documents::frmFec>();
            w->load();
            w->show();
            ASSERT_EQ(w->cImp->caption(), QStringLiteral("<< Excel >>"));
            QTest::mouseClick(w->ListOK, Qt::LeftButton);
            Forms::unload<documents::frmFec>();
        } else {
            auto *w = Forms::get<documents::FrmAnalisis>();
            w->load();
            w->show();
            QTest::mouseClick(w->VerDatos, Qt::LeftButton);
            if (item == u"Command5") {
                QTest::mouseClick(w->Command5, Qt::LeftButton);
            } else {
                w->cImp->setCaption(QStringLiteral("<< Excel >>"));
                QAction *accion = w->findChild<QAction *>(item);
                ASSERT_NE(accion, nullptr);
                accion->trigger();
            }
            Forms::unload<documents::FrmAnalisis>();
        }
        EXPECT_TRUE(vistos.isEmpty());
        const QStringList args = falsos.argumentos(QStringLiteral("xdg-open"));
        EXPECT_EQ(args.size(), 1) << avisos.join(u'|').toStdString();
        if (args.size() != 1)
            continue;
        const auto hoja = hojaGuardada(args.front(), QString::fromLatin1(c.hoja));
        EXPECT_FALSE(hoja.empty());
        int cifras = 0;
        const QStringList malas = faltas(hoja, *tarifas, &cifras);
        EXPECT_TRUE(malas.isEmpty()) << malas.join(u'\n').toStdString();
        // Each case has figures to look at, so that none passes by having nothing to check.
        EXPECT_EQ(cifras > 0, !c.sinCifras) << cifras;
    }
}

KUZ_INSTANTIATE_DB_TEST(LibrosNumericos);

} // namespace libros_numericos_tests
