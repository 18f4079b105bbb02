// The period's closed documents, one row per ticket or delivery note, read back with the
// listing's conditions: the grouping, the five payment slots, the period's bounds, the lines'
// and the documents' conditions and the invitation conditions, on both engines.
#include "platform/db/Db.h"
#include "stats/listado/VentasPorTicket.h"
#include "support/DbFixture.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::stats;

namespace ventas_por_ticket_tests {

// A closed line: its document, amount and first two payment slots; family 1 article 10.
struct Linea
{
    int dpto = 1;
    int tiquet = 1;
    int albaran = 0;
    const char *fecha = "2026-03-01";
    const char *importe = "10.00";
    int categoria = 1;
    const char *fp0 = "1";
    const char *imp0 = "10.00";
    const char *imp4 = "NULL";

    QString sql() const
    {
        return QStringLiteral(
            "INSERT INTO TiraZ (Departamento, Categoria, Codigo, Descripcion, Unidades, Importe, "
            "N_Tiquet, Albaran, FechaHotel, Fecha, Hora, Fp0, Imp0, Imp4) VALUES "
            "(%1, %2, 10, 'Plato', 1, %3, %4, %5, '%6', '%6', '13:00:00', %7, %8, %9);\n")
            .arg(dpto)
            .arg(categoria)
            .arg(QString::fromLatin1(importe))
            .arg(tiquet)
            .arg(albaran)
            .arg(QString::fromLatin1(fecha), QString::fromLatin1(fp0), QString::fromLatin1(imp0),
                QString::fromLatin1(imp4));
    }
};

class VentasPorTicketTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral(
            "INSERT INTO Categorias (IdCategoria, Descripcion) VALUES (1, 'Carta'), (2, 'Vinos');\n"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo) VALUES "
            "(1, 10, 'Plato', 0), (2, 10, 'Vino', 1);\n"));
    }

    void lineas(std::initializer_list<Linea> ls)
    {
        QString s;
        for (const Linea &l : ls)
            s += l.sql();
        sql(s);
    }

    // Each document as "dpto|date|ticket|note|payments|lines' total|Fp0".
    QStringList lee(const VentasPorTicket &v)
    {
        QStringList filas;
        const platform::Status st = v.lee(db(), [&](const platform::RowView &r) {
            filas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                         .arg(r.value(0).toInt())
                         .arg(r.value(1).toDate().toString(Qt::ISODate))
                         .arg(r.value(2).toInt())
                         .arg(r.value(3).toInt())
                         .arg(r.value(4).toDouble(), 0, 'f', 2)
                         .arg(r.value(5).toDouble(), 0, 'f', 2)
                         .arg(r.isNull(6) ? QStringLiteral("Null") : r.value(6).toString());
            return true;
        });
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return filas;
    }

    static VentasPorTicket tickets(
        QDate desde = QDate(2026, 3, 1), QDate hasta = QDate(2026, 3, 31))
    {
        return VentasPorTicket(desde, hasta,
            { { QStringLiteral("SumaDePagos"), VentasPorTicket::kImportePagos, true },
                { QStringLiteral("SumaDeMiTotal"), QStringLiteral("SUM(MiTotal)"), false },
                { QStringLiteral("Fp0"), QStringLiteral("Fp0"), true } });
    }
};

// The lines of one document make one row, whatever their number; the same number in another
// department, a delivery note and another day are documents of their own; the period's first
// and last days count, the days around them do not.
TEST_P(VentasPorTicketTest, OneRowPerDocumentOfThePeriod)
{
    lineas({ { .tiquet = 1, .importe = "6.00", .imp0 = "10.00" },
        { .tiquet = 1, .importe = "4.00", .imp0 = "10.00" },
        { .dpto = 2, .tiquet = 1, .importe = "0.10", .imp0 = "0.30" },
        { .dpto = 2, .tiquet = 1, .importe = "0.20", .imp0 = "0.30" },
        { .tiquet = 0, .albaran = 7, .importe = "-5.00", .imp0 = "-5.00" },
        { .tiquet = 2, .fecha = "2026-03-31", .imp0 = "60.00", .imp4 = "40.00" },
        { .tiquet = 3, .fecha = "2026-02-28" }, { .tiquet = 4, .fecha = "2026-04-01" } });
    EXPECT_EQ(lee(tickets()),
        QStringList({ "1|2026-03-01|0|7|-5.00|-5.00|1", "1|2026-03-01|1|0|10.00|10.00|1",
            "2|2026-03-01|1|0|0.30|0.30|1", "1|2026-03-31|2|0|100.00|10.00|1" }));
    // A Null slot counts 0; the fifth slot is paid as much as the first four.
    sql(QStringLiteral("UPDATE TiraZ SET Imp0 = NULL WHERE N_Tiquet = 2;"));
    EXPECT_EQ(lee(tickets(QDate(2026, 3, 31), QDate(2026, 3, 31))),
        QStringList({ "1|2026-03-31|2|0|40.00|10.00|1" }));
}

// Inside, which lines count (a family); outside, which documents are read (a department, a
// method): each added with AND, their values bound after the period's.
TEST_P(VentasPorTicketTest, LinesAndDocumentsConditions)
{
    lineas({ { .tiquet = 1, .importe = "6.00" }, { .tiquet = 1, .importe = "4.00", .categoria = 2 },
        { .dpto = 2, .tiquet = 5, .fp0 = "6" }, { .dpto = 3, .tiquet = 6, .fp0 = "6" } });
    VentasPorTicket v = tickets();
    v.lineas({ QStringLiteral("Categoria >= ? AND Categoria <= ?"), { 1, 1 } });
    v.documentos({ QStringLiteral("Departamento <= ?"), { 2 } });
    v.documentos({ QStringLiteral("Departamento = ? OR Fp0 = ?"), { 1, 9 } });
    EXPECT_EQ(lee(v), QStringList({ "1|2026-03-01|1|0|10.00|6.00|1" }));
    EXPECT_EQ(v.valores(), QVariantList({ QDate(2026, 3, 1), QDate(2026, 3, 31), 1, 1, 2, 1, 9 }));
    // Empty conditions add nothing.
    VentasPorTicket todos = tickets();
    todos.lineas({});
    todos.documentos({});
    EXPECT_EQ(lee(todos).size(), 3);
    EXPECT_FALSE(todos.sentencia().contains(QStringLiteral(") t WHERE")));
}

// The first slot decides: up to `lugares` codes, -1 never one; a document without a first
// method is no invitation.
TEST_P(VentasPorTicketTest, InvitationConditions)
{
    lineas({ { .tiquet = 1, .fp0 = "1" }, { .tiquet = 2, .fp0 = "6" }, { .tiquet = 3, .fp0 = "7" },
        { .tiquet = 4, .fp0 = "8" }, { .tiquet = 5, .fp0 = "NULL" } });
    const struct
    {
        const char *caso;
        data::CodigosInvita codigos;
        int lugares;
        bool excluye;
        QList<int> tiquets;
    } casos[] = {
        { "no codes, excluded: nothing left out", { -1, -1, -1, -1, -1 }, 3, true,
            { 1, 2, 3, 4, 5 } },
        { "no codes, only them: none", { -1, -1, -1, -1, -1 }, 3, false, {} },
        { "one code excluded", { 6, -1, -1, -1, -1 }, 3, true, { 1, 3, 4, 5 } },
        { "two codes excluded", { 6, 7, -1, -1, -1 }, 3, true, { 1, 4, 5 } },
        { "three codes excluded", { 6, 7, 8, -1, -1 }, 3, true, { 1, 5 } },
        { "three codes, two places kept", { 6, 7, 8, -1, -1 }, 2, false, { 2, 3 } },
        { "one code kept", { 8, -1, -1, -1, -1 }, 3, false, { 4 } },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        VentasPorTicket v = tickets();
        v.documentos(CondicionInvitacion(c.codigos, c.lugares, c.excluye));
        QList<int> leidos;
        ASSERT_TRUE(v.lee(db(), [&](const platform::RowView &r) {
                         leidos << r.value(2).toInt();
                         return true;
                     }).ok());
        EXPECT_EQ(leidos, c.tiquets);
    }
}

KUZ_INSTANTIATE_DB_TEST(VentasPorTicketTest);

} // namespace ventas_por_ticket_tests
