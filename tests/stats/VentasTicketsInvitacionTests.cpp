// "Ventas Tickets Invitacion": what each invitation line adds to its dish (units rounded at
// every line, amounts off the department's figure, a cost price or none), the family blocks,
// the last one's inviting line and the totals with the cost, the pages against golden CP1252
// files, and the seven-column sheet saved and read back.
#include "CorridaLibro.h"
#include "Golden.h"
#include "HistoriaInvitaciones.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/VentasTicketsInvitacion.h"

#include <functional>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::LineaVenta;

namespace ventas_tickets_invitacion_tests {

using prueba::campo;
using test::sp;

const QString kItem = QStringLiteral("VentasTicketsInvitacion");

class VentasTicketsInvitacionTest : public prueba::InvitacionesTest
{
protected:
    void SetUp() override
    {
        listado = &VentasTicketsInvitacion;
        InvitacionesTest::SetUp();
    }

    // A line of an invitation ticket (method 5) of `dpto`.
    static LineaVenta linea(
        int codigo, double unidades, const char *importe, int dpto = 1, int fp = 5, int dia = 2)
    {
        LineaVenta l;
        l.departamento = dpto;
        l.familia = codigo / 10;
        l.codigo = codigo;
        l.unidades = unidades;
        l.importe = QString::fromLatin1(importe);
        l.fecha = QDate(2026, 3, dia);
        l.pagos = { { fp, QString::fromLatin1(importe) } };
        return l;
    }
};

// A dish or family line: the label, units, amount and average.
QByteArray plato(const char *etiqueta, const char *unidades, const char *euros, const char *media)
{
    return sp(5) + campo(etiqueta, "I", 24) + campo(unidades, "D", 11) + campo(euros, "D", 11)
        + campo(media, "D", 6);
}

QByteArray totales(const char *unidades, const char *euros, const char *media, const char *coste)
{
    return plato("Totales:", unidades, euros, media) + campo(coste, "D", 11);
}

std::string texto(const QList<QByteArray> &l)
{
    return QByteArray(l.join('\n')).toStdString();
}

// Each line adds its units rounded to a whole number (halves to even) at once, its amount
// off a figure above 1, and its cost price times its units off that figure; a line without a
// cost price adds no cost, so a dish's cost does not hang on the order of its lines.
TEST_P(VentasTicketsInvitacionTest, WhatEachLineAddsToItsDish)
{
    const struct
    {
        const char *caso;
        std::vector<LineaVenta> lineas;
        QByteArray plato;
        QByteArray totales;
    } casos[] = {
        { "10.00 at 1.21", { linea(10, 1, "10.00") }, plato("Entrecot", "1", "8,26", "8,26"),
            totales("1", "8,26", "8,26", "1,65") },
        { "cost 2.00 by 3 at 1.21", { linea(10, 3, "10.00") },
            plato("Entrecot", "3", "24,79", "8,26"), totales("3", "24,79", "8,26", "4,96") },
        { "1 then 0.5 units", { linea(12, 1, "10.00", 3), linea(12, 0.5, "10.00", 3) },
            plato("Solomillo", "2", "15,00", "7,50"), totales("2", "15,00", "7,50", "1,50") },
        { "0.5 then 1 units", { linea(12, 0.5, "10.00", 3), linea(12, 1, "10.00", 3) },
            plato("Solomillo", "1", "15,00", "15,00"), totales("1", "15,00", "15,00", "1,50") },
        { "twice 0.5: no units, the amount as average",
            { linea(12, 0.5, "10.00", 3), linea(12, 0.5, "10.00", 3) },
            plato("Solomillo", "0", "10,00", "10,00"), totales("0", "10,00", "10,00", "1,00") },
        { "costs 1.00, none, 1.00",
            { linea(13, 1, "10.00", 3), linea(11, 1, "10.00", 3), linea(13, 1, "10.00", 3) },
            plato("Entrecot", "3", "30,00", "10,00"), totales("3", "30,00", "10,00", "2,00") },
        { "costs none, 1.00, 1.00",
            { linea(11, 1, "10.00", 3), linea(13, 1, "10.00", 3), linea(13, 1, "10.00", 3) },
            plato("Entrecot", "3", "30,00", "10,00"), totales("3", "30,00", "10,00", "2,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        for (const LineaVenta &l : c.lineas)
            historia().cerrada(l);
        const QList<QByteArray> l = lista(seleccion());
        ASSERT_GT(l.size(), 10) << texto(l);
        EXPECT_EQ(l[10], c.plato) << texto(l);
        EXPECT_TRUE(l.contains(c.totales)) << texto(l);
    }
}

// The family's sub-total averages its units; a family of no units shows its amount; the same
// dish in two families makes two lines; only invitation tickets of the start department's
// three first methods count, in every department.
TEST_P(VentasTicketsInvitacionTest, FamiliesAndTheInvitationTickets)
{
    historia()
        .formaPago(1, 8, QStringLiteral("Inv. Gerencia"), 3)
        .formaPago(1, 9, QStringLiteral("Inv. Cuarta"), 3)
        .cerrada(linea(20, 1, "4.00", 3, 5))
        .cerrada(linea(20, 2, "3.00", 3, 8))
        .cerrada(linea(20, 1, "9.00", 3, 9)) // the fourth method
        .cerrada(linea(20, 1, "9.00", 3, 1)) // cash
        .cerrada(linea(20, 1, "9.00", 2, 7)); // the bar's own method
    LineaVenta segundo = linea(10, 1, "9.00");
    segundo.pagos = { { 1, QStringLiteral("1.00") }, { 5, QStringLiteral("8.00") } };
    historia().cerrada(segundo);
    const QList<QByteArray> l = lista(seleccion());
    EXPECT_TRUE(l.contains(plato("Flan", "3", "10,00", "3,33"))) << texto(l);
    EXPECT_TRUE(l.contains(plato("Familia: Postres", "3", "10,00", "3,33"))) << texto(l);
    EXPECT_FALSE(l.contains(plato("Familia: Carnes", "1", "7,44", "7,44"))) << texto(l);
    EXPECT_TRUE(l.contains(totales("3", "10,00", "3,33", "3,00"))) << texto(l);
}

// One line: the dish, the last family's eight lines with the inviting line, the totals with
// short rules and the note; in the workbook the dish's row 9 with its codes and the family's
// row 10, the sheet's last, saved as the grid holds it.
TEST_P(VentasTicketsInvitacionTest, OneLineAsTextAndAsTheSheet)
{
    historia().cerrada(linea(10, 3, "10.00"));
    const QByteArray regla = sp(5) + QByteArray(80, '-');
    const QByteArray corta = sp(5) + QByteArray(70, '-');
    const QList<QByteArray> l = lista(seleccion());
    const QList<QByteArray> final {
        plato("Entrecot", "3", "24,79", "8,26"),
        regla,
        plato("Familia: Carnes", "3", "24,79", "8,26"),
        QByteArray(),
        regla,
        "     Invita: " + QByteArray(61, ' '),
        regla,
        QByteArray(),
        QByteArray(),
        QByteArray(),
        corta,
        totales("3", "24,79", "8,26", "4,96"),
        corta,
        "     Nota: Importes sin I.V.A.",
    };
    ASSERT_EQ(l.size(), 10 + final.size()) << texto(l);
    EXPECT_EQ(l.mid(10), final);
    EXPECT_EQ(l[8],
        sp(5) + campo("Plato", "I", 24) + campo("Unidades", "D", 11) + campo("Euros.", "D", 11)
            + campo("Media", "D", 6));

    registraListados();
    prueba::CorridaLibro corrida(kItem, seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.ejecutado);
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(prueba::volcado(*corrida.libro, 7).join(u'\n').toStdString(),
        QStringList({
                        "Cod.Artículo|Cod.Familia|Plato|Unidades|Euros|Media|Coste",
                        "10|1|Entrecot|3|24.79|8.26|4.96",
                        "Familia:|Carnes||3|24.79|8.26|",
                    })
            .join(u'\n')
            .toStdString());
    corrida.guardadoIgual();
    EXPECT_TRUE(impresos().isEmpty());
    EXPECT_TRUE(corrida.contexto.pantallas.isEmpty());
}

// Two articles of one text make one dish under its first line's codes; the sheet's heading
// names the departments and the period; G1 carries the mark while A1 to A6 are centred.
TEST_P(VentasTicketsInvitacionTest, TheSheetsRowsAndHeading)
{
    historia()
        .cerrada(linea(11, 1, "10.00", 3))
        .cerrada(linea(10, 1, "10.00", 3))
        .cerrada(linea(20, 0.5, "3.00", 3))
        .cerrada(linea(20, 1, "3.00", 3));
    registraListados();
    prueba::ContextoGrabado c(seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(ejecutaListado(kItem, seleccion("<< Excel >>"), c));
    EXPECT_TRUE(c.llamadasLibro.contains(QStringLiteral("centra 1,1:6,1")));
    EXPECT_TRUE(c.llamadasLibro.contains(QStringLiteral("fuente 1,7 255 14 negrita")));
    EXPECT_TRUE(c.llamadasLibro.contains(QStringLiteral("bordes 8,1:8,7")));
    EXPECT_TRUE(c.llamadasLibro.contains(QStringLiteral("ancho 3 50")));
    EXPECT_TRUE(
        c.llamadasLibro.contains(QStringLiteral("texto 5,1 Dpto  Del: Restaurante al: Tienda")));
    EXPECT_TRUE(
        c.llamadasLibro.contains(QStringLiteral("texto 6,1 Fecha Del: 01/03/2026 al: 31/03/2026")));

    prueba::CorridaLibro corrida(kItem, seleccion("<< Excel >>"), &db());
    ASSERT_TRUE(corrida.libro);
    EXPECT_EQ(prueba::volcado(*corrida.libro, 7).join(u'\n').toStdString(),
        QStringList({
                        "Cod.Artículo|Cod.Familia|Plato|Unidades|Euros|Media|Coste",
                        "11|1|Entrecot|2|20.00|10.00|2.00",
                        "Familia:|Carnes||2|20.00|10.00|",
                        "20|2|Flan|1|4.50|4.50|1.50",
                        "Familia:|Postres||1|4.50|4.50|",
                    })
            .join(u'\n')
            .toStdString());
}

// Pages, on screen and to a spool printer, against the golden files: the 51st dish opens page
// 2; a family break at line 55 writes the header first; with 51 lines the closing block opens
// a page.
TEST_P(VentasTicketsInvitacionTest, PagesAsTheGoldenFiles)
{
    for (int i = 0; i < 96; ++i) {
        LineaVenta l = linea(10, 1, "10.00");
        l.descripcion = QStringLiteral("Plato %1").arg(i, 2, 10, QLatin1Char('0'));
        historia().cerrada(l);
    }
    for (int i = 0; i < 39; ++i) {
        LineaVenta l = linea(20, 1, "3.30", 2);
        l.descripcion = QStringLiteral("Postre %1").arg(i, 2, 10, QLatin1Char('0'));
        historia().cerrada(l);
    }
    SeleccionEstadistica impresora = seleccion("Listados;LPT1");
    const QList<QByteArray> l = prueba::lineas(prueba::comparaPantallaEImpresora(db(), kItem,
        seleccion(), impresora, carpeta.path(), QStringLiteral("ventas_tickets_invitacion")));
    QList<qsizetype> saltos;
    for (qsizetype i = 0; i < l.size(); ++i)
        if (l[i] == "\x0C")
            saltos << i;
    ASSERT_EQ(saltos.size(), 3) << texto(l);
    EXPECT_EQ(saltos[0], 60);
    EXPECT_EQ(l[saltos[1] + 11], sp(5) + QByteArray(80, '-'));
    EXPECT_EQ(l[saltos[1] + 12], plato("Familia: Carnes", "96", "793,39", "8,26"));
    EXPECT_EQ(l[saltos[2] + 11], plato("Postre 38", "1", "3,00", "3,00"));
    EXPECT_EQ(l.back(), QByteArray("     Nota: Importes sin I.V.A."));
}

// Refused selections: a notice, nothing shown, sent or saved.
TEST_P(VentasTicketsInvitacionTest, RefusedSelections)
{
    historia().cerrada(linea(10, 1, "10.00"));
    const QString dpto = QStringLiteral("Error introducción de Datos: Debes introducir el Dpto");
    const struct
    {
        const char *caso;
        const char *destino;
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList dialogos;
    } casos[] = {
        { "blank start department", "<< Excel >>",
            [](SeleccionEstadistica &s) { s.dptoIni.clear(); }, { dpto } },
        { "blank start department, ticked list", "Listados",
            [](SeleccionEstadistica &s) {
                s.dptoIni = QStringLiteral(" ");
                s.departamentosMarcados = { 1 };
            },
            { dpto } },
        { "a family box that is no number", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) {
                s.porArticuloFamilia = true;
                s.famIni = QStringLiteral("uno");
                s.famFin = s.codIni = s.codFin = QStringLiteral("9");
            },
            { QStringLiteral("Aviso: La familia inicial «uno» no es un número entero") } },
        { "an end date before the start", "<< Excel >>",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 1); },
            { QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") } },
        { "no invitation in the period", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.fechaIni = s.fechaFin = QDate(2026, 3, 3); },
            { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion(c.destino);
        c.cambia(sel);
        rehusada(kItem, sel, c.dialogos);
    }
}

KUZ_INSTANTIATE_DB_TEST(VentasTicketsInvitacionTest);

} // namespace ventas_tickets_invitacion_tests
