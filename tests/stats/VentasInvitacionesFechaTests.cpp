// "Ventas Invitaciones por Fecha": what each invitation ticket adds to its day (off the VAT
// figure, less its own discount, a credit ticket's covers taken off), the days and the closing
// block (the covers per day of a period without covers), the selection, the golden CP1252
// files, and the refused selections.
#include "Golden.h"
#include "HistoriaInvitaciones.h"
#include "stats/listado/RegistroListados.h"
#include "stats/listados/ListVentasFechas.h"
#include "stats/listados/VentasInvitacionesFecha.h"

#include <functional>
#include <utility>

using namespace kuz;
using namespace kuz::stats;
using kuz::platform::Status;
using kuz::test::LineaVenta;

namespace ventas_invitaciones_fecha_tests {

using prueba::campo;
using test::sp;

const QString kItem = QStringLiteral("VentasInvitacionesFecha");

class VentasInvitacionesFechaTest : public prueba::InvitacionesTest
{
protected:
    void SetUp() override
    {
        listado = &VentasInvitacionesFecha;
        InvitacionesTest::SetUp();
    }

    // A ticket of `dpto` on March `dia` whose first slot is `fp`: one food line of `comida`
    // and, when given, one drink line of `bebida`.
    void tiquet(int dpto, int numero, int comensales, const char *comida,
        const char *bebida = nullptr, double dto = 0, int dia = 2, int fp = 5)
    {
        for (const auto &[codigo, importe] :
            { std::pair { 10, comida }, std::pair { 30, bebida } }) {
            if (!importe)
                continue;
            LineaVenta l;
            l.departamento = dpto;
            l.familia = codigo / 10;
            l.codigo = codigo;
            l.importe = QString::fromLatin1(importe);
            l.dto = dto;
            l.fecha = QDate(2026, 3, dia);
            l.nTiquet = numero;
            l.comensales = comensales;
            l.pagos = { { fp, QStringLiteral("1.00") } };
            historia().cerrada(l);
        }
    }
};

QByteArray dia(const char *fecha, const char *mesas, const char *pax, const char *total,
    const char *comida, const char *bebida)
{
    return sp(5) + fecha + ":  " + campo(mesas, "C", 11) + campo(pax, "C", 11)
        + campo(total, "I", 11) + campo(comida, "I", 11) + campo(bebida, "I", 11);
}

QByteArray paxDia(const char *valor)
{
    return "     PAX's X Dia "
        + ListadoTexto::fit(QString::fromLatin1(valor), QStringLiteral("D"), 19) + ' ';
}

std::string texto(const QList<QByteArray> &l)
{
    return QByteArray(l.join('\n')).toStdString();
}

// A ticket's amounts off its department's figure above 1 (as stored at or below it), less its
// own discount, the day's rounded once; a credit ticket counts as a table and takes its covers off;
// with no covers the covers per day are 0.00 and the averages per cover the amounts themselves.
TEST_P(VentasInvitacionesFechaTest, WhatEachTicketAddsToItsDay)
{
    const struct
    {
        const char *caso;
        std::function<void()> tiquets;
        QByteArray dia;
        QByteArray paxDia;
    } casos[] = {
        { "110.00 at 1.10", [&] { tiquet(2, 1, 2, "110.00"); },
            dia("02/03/2026", "1", "2", "100,00", "100,00", "0,00"), paxDia("0,06") },
        { "100.00, then 50.00 less 10 %",
            [&] {
                tiquet(3, 1, 2, "100.00");
                tiquet(3, 2, 1, "30.00", "20.00", 10);
            },
            dia("02/03/2026", "2", "3", "145,00", "127,00", "18,00"), paxDia("0,10") },
        { "a credit ticket of 2 covers",
            [&] {
                tiquet(3, 1, 4, "20.00");
                tiquet(3, 2, 2, "-10.00");
            },
            dia("02/03/2026", "2", "2", "10,00", "10,00", "0,00"), paxDia("0,06") },
        { "no covers", [&] { tiquet(1, 1, 0, "12.10", "2.42"); },
            dia("02/03/2026", "1", "0", "12,00", "10,00", "2,00"), paxDia("0,00") },
        // The day's lines net once: 3,15 / 1,10, not 3 x 0,95.
        { "three of 1.05 at 1.10",
            [&] {
                for (int numero = 1; numero <= 3; ++numero)
                    tiquet(2, numero, 0, "1.05");
            },
            dia("02/03/2026", "3", "0", "2,86", "2,86", "0,00"), paxDia("0,00") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraZ;"));
        c.tiquets();
        const QList<QByteArray> l = lista(seleccion());
        ASSERT_GT(l.size(), 10) << texto(l);
        EXPECT_EQ(l[10], c.dia) << texto(l);
        EXPECT_TRUE(l.contains(c.paxDia)) << texto(l);
    }
}

// Only the tickets whose first slot holds one of the start department's first two invitation
// methods, in every department of the range; a day line for each day with tickets, in date
// order; the covers per day over the whole period; the closing block.
TEST_P(VentasInvitacionesFechaTest, DaysOfTheRangesInvitationTickets)
{
    tiquet(1, 1, 2, "12.10", nullptr, 0, 20, 5);
    tiquet(2, 1, 3, "11.00", nullptr, 0, 5, 6); // department 1's second method
    tiquet(2, 2, 1, "11.00", nullptr, 0, 5, 7); // the bar's own method
    tiquet(3, 1, 5, "10.00", nullptr, 0, 5, 1); // cash
    historia().formaPago(1, 8, QStringLiteral("Inv. Gerencia"), 3);
    tiquet(1, 2, 1, "12.10", nullptr, 0, 5, 8); // a third method
    LineaVenta segundo;
    segundo.departamento = 1;
    segundo.familia = 1;
    segundo.codigo = 10;
    segundo.importe = QStringLiteral("12.10");
    segundo.nTiquet = 3;
    segundo.comensales = 9;
    segundo.pagos = { { 1, QStringLiteral("1.00") }, { 5, QStringLiteral("11.10") } };
    historia().cerrada(segundo);

    SeleccionEstadistica sel = seleccion();
    sel.dptoFin.clear(); // from the first up
    const QList<QByteArray> l = lista(sel);
    const QByteArray r = sp(5) + QByteArray(70, '-');
    const QList<QByteArray> esperadas {
        dia("05/03/2026", "1", "3", "10,00", "10,00", "0,00"),
        dia("20/03/2026", "1", "2", "10,00", "10,00", "0,00"),
        r,
        "     Totales:" + campo("2", "D", 11) + campo("5", "D", 11) + campo("20,00", "D", 11)
            + campo("20,00", "D", 11) + campo("0,00", "D", 11),
        r,
        "     Media X Mesa        " + campo("2,50", "D", 11) + campo("10,00", "D", 11)
            + campo("10,00", "D", 11) + campo("0,00", "D", 11),
        "     Media X PAX's " + sp(12) + sp(12) + campo("4,00", "I", 11) + campo("4,00", "I", 11)
            + ' ' + campo("0,00", "I", 11),
        paxDia("0,16"),
        r,
        "     Nota: Importes sin I.V.A.",
    };
    EXPECT_EQ(texto(l.mid(10)), texto(esperadas));
    EXPECT_EQ(l[3], ListadoTexto::fit(QStringLiteral("VENTAS POR FECHA"), QStringLiteral("C"), 80));
    EXPECT_EQ(
        l[5], ListadoTexto::fit(QStringLiteral("Dpto  Del: 1 al: "), QStringLiteral("C"), 80));
}

// On screen and to a spool printer, against the golden files: three days, a discount, a
// credit ticket.
TEST_P(VentasInvitacionesFechaTest, AsTheGoldenFiles)
{
    tiquet(1, 1, 2, "24.20", "6.05", 0, 1);
    tiquet(2, 2, 4, "55.00", "11.00", 10, 1);
    tiquet(3, 3, 3, "0.10", "0.20", 0, 14);
    tiquet(3, 4, 1, "-5.00", nullptr, 0, 14);
    tiquet(2, 5, 6, "110.00", nullptr, 0, 31);
    const QList<QByteArray> l = prueba::lineas(
        prueba::comparaPantallaEImpresora(db(), kItem, seleccion(), seleccion("Listados;LPT1"),
            carpeta.path(), QStringLiteral("ventas_invitaciones_fecha")));
    EXPECT_TRUE(l.contains(dia("14/03/2026", "2", "2", "-4,70", "-4,90", "0,20"))) << texto(l);
}

// Refused selections: a notice, nothing shown or sent. "<< Excel >>" is a printer that never
// opens.
TEST_P(VentasInvitacionesFechaTest, RefusedSelectionsAndTheWorkbookCaption)
{
    tiquet(1, 1, 2, "12.10");
    const struct
    {
        const char *caso;
        const char *destino;
        std::function<void(SeleccionEstadistica &)> cambia;
        QStringList dialogos;
    } casos[] = {
        { "blank start department", "Listados", [](SeleccionEstadistica &s) { s.dptoIni.clear(); },
            { QStringLiteral("Error introducción de Datos: Debes introducir el Dpto") } },
        { "an end department that is no number", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.dptoFin = QStringLiteral("tres"); },
            { QStringLiteral("Aviso: El departamento final «tres» no es un número entero") } },
        { "an end date before the start", "Listados",
            [](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 27); },
            { QStringLiteral("Aviso: La fecha final es anterior a la fecha inicial") } },
        { "no invitation ticket", "<< Por Pantalla >>",
            [](SeleccionEstadistica &s) { s.dptoIni = QStringLiteral("2"); },
            { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") } },
        { "the workbook caption", "<< Excel >>", {}, { test::kNoEsImpresoraExcel } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        SeleccionEstadistica sel = seleccion(c.destino);
        if (c.cambia)
            c.cambia(sel);
        rehusada(kItem, sel, c.dialogos);
    }
}

// Another terminal runs the sales by date of another period between this run's invitation
// codes and its read: this run lists what it lists alone, and neither creates or drops a table
// (a reader holding the closed lines in an open transaction holds up neither).
TEST_P(VentasInvitacionesFechaTest, AnotherTerminalsSalesByDateBetweenTheCodesAndTheRead)
{
    tiquet(1, 1, 2, "12.10", "2.42", 0, 3);
    tiquet(2, 2, 3, "22.00", nullptr, 10, 4);
    tiquet(1, 3, 4, "30.25", nullptr, 0, 4, 1); // cash: the other listing's
    const SeleccionEstadistica a = seleccion();
    const QList<QByteArray> solo = lista(a);
    ASSERT_FALSE(solo.isEmpty());
    const QString tablas = isPostgres()
        ? QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = "
                         "current_schema()")
        : QStringLiteral("SELECT COUNT(*) FROM sqlite_master");
    const auto antes = db().scalar(tablas);
    ASSERT_TRUE(antes.ok());

    auto lector = secondConnection();
    ASSERT_TRUE(lector->exec(QStringLiteral("BEGIN")).ok());
    ASSERT_TRUE(lector->scalar(QStringLiteral("SELECT COUNT(*) FROM TiraZ")).ok());
    auto otro = secondConnection();
    SeleccionEstadistica b = seleccion();
    b.fechaIni = b.fechaFin = QDate(2026, 3, 4);
    QList<QByteArray> suya;
    QStringList preguntas;
    invitaciones_fecha_interno::trasCodigos = [&] {
        prueba::ContextoGrabado c(b, otro.get());
        c.respuestas = { false };
        EXPECT_TRUE(ListVentasFechas(b, c).ok());
        suya = c.lineasPantalla();
        preguntas = c.dialogos;
    };
    const QList<QByteArray> conOtro = lista(a);
    invitaciones_fecha_interno::trasCodigos = {};
    EXPECT_EQ(texto(conOtro), texto(solo));
    EXPECT_EQ(preguntas.size(), 1);
    EXPECT_TRUE(std::any_of(suya.begin(), suya.end(), [](const QByteArray &x) {
        return x.contains("04/03/2026");
    })) << texto(suya);
    EXPECT_TRUE(lector->exec(QStringLiteral("COMMIT")).ok());
    EXPECT_EQ(db().scalar(tablas).value(), antes.value());
}

KUZ_INSTANTIATE_DB_TEST(VentasInvitacionesFechaTest);

} // namespace ventas_invitaciones_fecha_tests
