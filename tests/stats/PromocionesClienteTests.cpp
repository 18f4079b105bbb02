// "Listado Promociones x Cliente" over the subscribers' operations: the sheet's rows and totals
// per subscriber, read back from the saved .xlsx, the department and date conditions (points
// rows without a department), and the notices.
#include "platform/core/Clock.h"
#include "stats/ContextoGrabado.h"
#include "stats/CorridaLibro.h"
#include "stats/listado/ListadoExcel.h"
#include "stats/listados/ListadoPromocionesCliente.h"
#include "support/DbFixture.h"

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;

namespace promociones_cliente_tests {

const QString kItem = QStringLiteral("ListadoPromocionesCliente");

// The grid from row 1, columns A to G, as "A|B|...".
QStringList hoja(const ListadoExcel &l)
{
    QStringList filas;
    for (int f = 1; f <= l.ultimaFila(); ++f) {
        QStringList celdas;
        for (int c = 1; c <= 7; ++c)
            celdas << l.textoCelda(f, c);
        filas << celdas.join(u'|');
    }
    return filas;
}

class PromocionesClienteTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        platform::Clock::set(QDateTime(QDate(2026, 4, 1), QTime(9, 0)));
        sql(QStringLiteral(
            "INSERT INTO Abonados (IdAbonado, Nombre) VALUES (1001, 'Marta'), (1002, 'Luis');\n"
            // Inserted out of order: the sheet is by subscriber, date and time.
            "INSERT INTO DetalleCargosAbonados (FK_IDABONADO, PUNTOS, FECHA, HORA, TICKET, "
            "IMPORTE_OPERACION, FK_DEPARTAMENTO, FECHA_CADUCIDAD) VALUES "
            "(1002, 0, '2026-03-20', '21:40:00', 8, 1.25, 1, '2030-12-31'),\n"
            "(1001, 0, '2026-03-14', '14:05:00', 3, 0.20, 2, '2030-06-30'),\n"
            "(1001, 0, '2026-03-02', '09:05:00', 1, 0.10, 1, '2030-06-30'),\n"
            "(1002, 0, '2026-03-20', '13:00:00', 5, 3.50, 1, '2030-12-31'),\n"
            // A subscriber no longer in Abonados; outside the period.
            "(1003, 0, '2026-03-20', '13:00:00', 6, 9.00, 1, '2030-12-31'),\n"
            "(1001, 0, '2026-04-01', '13:00:00', 9, 9.00, 1, '2030-12-31');\n"
            // A points row: no amount, department or expiry.
            "INSERT INTO DetalleCargosAbonados (FK_IDABONADO, PUNTOS, FECHA, HORA, TICKET, "
            "IMPORTE_OPERACION, FK_DEPARTAMENTO, FECHA_CADUCIDAD) VALUES "
            "(1001, 30, '2026-03-14', '15:00:00', 0, NULL, NULL, NULL);\n"));
    }
    void TearDown() override
    {
        platform::Clock::set({});
        DbTest::TearDown();
    }

public:
    static SeleccionEstadistica seleccion(const char *dptoIni = "1", const char *dptoFin = "2")
    {
        SeleccionEstadistica sel;
        // The destination plays no part.
        sel.destino = DestinoListado::deTexto(QStringLiteral("Listados;LPT1"));
        sel.dptoIni = QString::fromLatin1(dptoIni);
        sel.dptoFin = QString::fromLatin1(dptoFin);
        sel.fechaIni = QDate(2026, 3, 1);
        sel.fechaFin = QDate(2026, 3, 31);
        return sel;
    }
};

// Two subscribers of two operations each: rows 4 and 5, their total in 6, row 7 empty, rows 8
// and 9, the total in 10; the time as hh:mm; then "Listado Terminado". Saved and read back.
TEST_P(PromocionesClienteTest, RowsAndTotalsPerSubscriber)
{
    prueba::CorridaLibro r(kItem, seleccion(), &db());
    ASSERT_TRUE(r.ejecutado);
    ASSERT_TRUE(r.libro);
    EXPECT_EQ(hoja(*r.libro),
        QStringList({
            "LISTADO OPERACIONES PROMOCIONES   01/04/2026||||||",
            "||||||",
            "Cod.Abonado|Fecha|Hora|Ticket|Importe_Operacion|Nombre|Fecha Caducidad",
            "1001|02/03/2026|09:05|1|0.10|Marta|30/06/2030",
            "1001|14/03/2026|14:05|3|0.20|Marta|30/06/2030",
            "TOTAL OPERACIONES:||||0.30||",
            "||||||",
            "1002|20/03/2026|13:00|5|3.50|Luis|31/12/2030",
            "1002|20/03/2026|21:40|8|1.25|Luis|31/12/2030",
            "TOTAL OPERACIONES:||||4.75||",
        }));
    EXPECT_EQ(r.libro->formato(1, 1).color, LibroListado::kRojo);
    EXPECT_EQ(r.libro->formato(1, 1).puntos, 14);
    EXPECT_TRUE(r.libro->formato(1, 5).centraSeleccion);
    EXPECT_TRUE(r.libro->formato(3, 7).bordes);
    EXPECT_EQ(r.libro->anchos(), (std::map<int, double> { { 5, 18 }, { 6, 20 }, { 7, 15 } }));
    EXPECT_EQ(r.contexto.dialogos, QStringList { QStringLiteral("KUZ: Listado Terminado") });
    r.guardadoIgual();
}

// Without department bounds the points row is listed (no amount: an empty cell, 0 in the
// total); one bound is enough to leave it out.
TEST_P(PromocionesClienteTest, PointsRowsOnlyWithoutADepartmentBound)
{
    const struct
    {
        const char *dptoIni;
        const char *dptoFin;
        QStringList marta;
    } casos[] = {
        { "", "",
            { "1001|02/03/2026|09:05|1|0.10|Marta|30/06/2030",
                "1001|14/03/2026|14:05|3|0.20|Marta|30/06/2030", "1001|14/03/2026|15:00|0||Marta|",
                "TOTAL OPERACIONES:||||0.30||" } },
        { "", "1",
            { "1001|02/03/2026|09:05|1|0.10|Marta|30/06/2030", "TOTAL OPERACIONES:||||0.10||" } },
        { "2", " ",
            { "1001|14/03/2026|14:05|3|0.20|Marta|30/06/2030", "TOTAL OPERACIONES:||||0.20||" } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.dptoIni) + "-" + c.dptoFin);
        prueba::CorridaLibro r(kItem, seleccion(c.dptoIni, c.dptoFin), &db());
        ASSERT_TRUE(r.libro);
        EXPECT_EQ(hoja(*r.libro).mid(3, int(c.marta.size())), c.marta);
    }
}

// Nothing in the selection: the notice, no workbook; a box that is no number or an end before
// the start: a Spanish reason, no workbook.
TEST_P(PromocionesClienteTest, EmptyAndRefusedSelections)
{
    SeleccionEstadistica vacia = seleccion("5", "5");
    prueba::ContextoGrabado c(vacia, &db());
    EXPECT_TRUE(ListadoPromocionesCliente(vacia, c).ok());
    EXPECT_EQ(c.dialogos,
        QStringList { QStringLiteral("Aviso: No existen datos que cumplan esa condición...") });
    EXPECT_TRUE(c.titulosLibro.isEmpty());
    for (auto cambia : { +[](SeleccionEstadistica &s) { s.dptoFin = QStringLiteral("dos"); },
             +[](SeleccionEstadistica &s) { s.fechaFin = QDate(2026, 2, 1); } }) {
        SeleccionEstadistica sel = seleccion();
        cambia(sel);
        prueba::ContextoGrabado g(sel, &db());
        EXPECT_FALSE(ListadoPromocionesCliente(sel, g).ok());
        EXPECT_TRUE(g.titulosLibro.isEmpty());
    }
}

KUZ_INSTANTIATE_DB_TEST(PromocionesClienteTest);

} // namespace promociones_cliente_tests
