#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"

#include <QSet>
#include <QSqlRecord>

#include <barrier>
#include <map>
#include <thread>
#include <vector>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using kuz::test::eur;
using platform::Db;
using platform::Importe;

namespace {

const QString kMesa = QStringLiteral("Terraza'1");

// A line as the sales screen books it, on `mesa` of department 1.
LineaTira lineaDe(const QString &mesa, int departamento = 1)
{
    LineaTira l;
    l.departamento = departamento;
    l.mesa = mesa;
    l.comensales = 2;
    l.categoria = 3;
    l.codigo = 14;
    l.camarero = 5;
    l.orden = 1;
    l.unidades = 1;
    l.importe = eur("0.10");
    l.fecha = QDate(2024, 3, 31); // the night the clocks go forward in Madrid
    l.hora = QTime(0, 0);
    l.idKuz = QStringLiteral("1");
    l.moneda = QStringLiteral("EUR");
    l.nMesaOrden = ordenDeMesa(mesa);
    return l;
}

class LineaTiraTest : public test::DbTest
{
protected:
    LineaInsertada reserva(
        Db &con, const LineaTira &l, int secuencia, ListaReserva lista = ListaReserva::Base)
    {
        auto r = insertOpenLine(con, l, secuencia, lista);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value() : LineaInsertada {};
    }
    LineaInsertada reserva(
        const LineaTira &l, int secuencia, ListaReserva lista = ListaReserva::Base)
    {
        return reserva(db(), l, secuencia, lista);
    }

    // A dish of a set menu: the row whose ID is the dish's line, or whose ID_Origen is its menu.
    void plato(Db &con, int departamento, const QString &mesa, const QVariant &id,
        const QVariant &idOrigen)
    {
        auto r = con.exec(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Mesa, "
                                         "Secuencia, ID, ID_Origen) VALUES (?, ?, 1, ?, ?)"),
            { departamento, mesa, id, idOrigen });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    void plato(int departamento, const QString &mesa, const QVariant &id, const QVariant &idOrigen)
    {
        plato(db(), departamento, mesa, id, idOrigen);
    }

    QSqlRecord fila(const QString &sql, const QVariantList &params = {})
    {
        auto r = db().first(sql, params);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_TRUE(r.ok() && r.value().has_value()) << sql.toStdString();
        return r.ok() && r.value() ? *r.value() : QSqlRecord();
    }

    // "department|table|sequence" of every row of `tabla`, in a fixed order.
    QStringList lineasDe(const QString &tabla)
    {
        // Only our own table names reach this text.
        auto r = db().query(QStringLiteral("SELECT Departamento, Mesa, Secuencia FROM %1 "
                                           "ORDER BY Departamento, Mesa, Secuencia")
                                .arg(tabla));
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : r.value())
                out << QStringLiteral("%1|%2|%3")
                           .arg(
                               f.value(0).toString(), f.value(1).toString(), f.value(2).toString());
        return out;
    }

    int cuenta(const QString &sql, const QVariantList &params = {})
    {
        auto r = db().scalar(sql, params);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? r.value().toInt() : -1;
    }
};

// ---- The close's copy ----

// The charged table "Terraza'1" has a 0.10 line and a 0.20 line (a set menu with one chosen
// dish), both marked as the close marks them; its neighbours (the same code in department 2,
// table 5 of department 1) have lines and dishes of their own.
TEST_P(LineaTiraTest, TheCopyMovesTheStagedLinesWithEachColumnList)
{
    struct Caso
    {
        const char *nombre;
        ListaCopia lista;
        QStringList llegan; // close columns whose value reaches Tira
        QStringList no; // close columns left Null in Tira
    };
    const Caso casos[] = {
        { "charging dialog", ListaCopia::Completa,
            { "SerieTicket", "Huella_TBAI", "ID_SegmentoVenta", "HoraCierreTicket", "Imp4Iva",
                "DptoOrigen", "DtoLineaCobrado" },
            { "NumFraFiscal" } },
        { "handheld", ListaCopia::Terminal,
            { "ID_SegmentoVenta", "HoraCierreTicket", "Imp4Iva", "DtoLineaCobrado" },
            { "SerieTicket", "Huella_TBAI", "MotivoInvitacion", "NumFraFiscal" } },
        { "one-touch cash", ListaCopia::CobroDirecto,
            { "Imp4Iva", "DptoOrigen", "HoraCierreTicket" },
            { "ID_SegmentoVenta", "SerieTicket", "DtoLinea", "DtoLineaCobrado" } },
        { "equal split", ListaCopia::Escote, { "DptoOrigen", "NumFraFiscal", "HoraCierreTicket" },
            { "FK_CODUNIDAD", "Imp0Iva", "SerieTicket", "DtoLineaCobrado" } },
    };
    const std::map<QString, QString> valores = {
        { "SerieTicket", "TA" },
        { "Huella_TBAI", "huella" },
        { "ID_SegmentoVenta", "7" },
        { "HoraCierreTicket", "23:59:59" },
        { "Imp4Iva", "0.2" },
        { "DptoOrigen", "4" },
        { "NumFraFiscal", "F-12" },
        { "MotivoInvitacion", "Cumpleaños" },
        { "FK_CODUNIDAD", "CB" },
        { "Imp0Iva", "0.1" },
        { "DtoLinea", "0.3" },
        { "DtoLineaCobrado", "1" },
    };

    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral(
            "DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM TiraAbiertaMenu;"));
        LineaTira primera = lineaDe(kMesa);
        primera.desc = QStringLiteral("Menú d'en Pere");
        primera.fkCodUnidad = QStringLiteral("CB");
        const qint64 menu = reserva(primera, 1).id;
        LineaTira segunda = lineaDe(kMesa);
        segunda.importe = eur("0.20");
        segunda.unidades = -1.5;
        const qint64 dish = reserva(segunda, 2).id;
        plato(1, kMesa, QVariant(), menu);
        plato(1, kMesa, dish, menu);
        const qint64 vecina = reserva(lineaDe(kMesa, 2), 1).id;
        reserva(lineaDe(QStringLiteral("5")), 1);
        plato(2, kMesa, vecina, QVariant());

        // What the close writes on the staged lines; the food and drink discounts are set on
        // the open lines only to show that the copy leaves them out.
        ASSERT_TRUE(
            db().exec(
                    QStringLiteral(
                        "UPDATE TiraAbierta SET Edo = 'Cobrado', N_Tiquet = 41, Turno = 'Mañana', "
                        "Imp0 = ?, SerieTicket = 'TA', Huella_TBAI = 'huella', "
                        "ID_SegmentoVenta = 7, HoraCierreTicket = ?, Imp4Iva = ?, "
                        "DptoOrigen = 4, NumFraFiscal = 'F-12', MotivoInvitacion = 'Cumpleaños', "
                        "Imp0Iva = ?, DtoLinea = ?, DtoLineaCobrado = 1, Albaran = 0, CargoAFront "
                        "= 1, "
                        "DtoComida = 5, "
                        "DtoBebida = 6 WHERE Departamento = 1 AND Mesa = ?"),
                    { eur("0.30").toVariant(), QTime(23, 59, 59), eur("0.20").toVariant(),
                        eur("0.10").toVariant(), eur("0.30").toVariant(), kMesa })
                .ok());
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());

        const auto st = CopiaLineasATira(db(), 1, kMesa, c.lista);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();

        EXPECT_EQ(
            lineasDe(QStringLiteral("Tira")), QStringList({ "1|Terraza'1|1", "1|Terraza'1|2" }));
        EXPECT_EQ(
            lineasDe(QStringLiteral("TiraAbierta")), QStringList({ "1|5|1", "2|Terraza'1|1" }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu")), 1);
        EXPECT_EQ(
            cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu WHERE ID = ?"), { vecina }),
            1);

        const QSqlRecord a = fila(QStringLiteral("SELECT * FROM Tira WHERE Secuencia = 1"));
        const QSqlRecord b = fila(QStringLiteral("SELECT * FROM Tira WHERE Secuencia = 2"));
        EXPECT_EQ(a.value("Desc").toString(), QStringLiteral("Menú d'en Pere"));
        EXPECT_TRUE(b.value("Desc").isNull());
        EXPECT_EQ(Importe::fromVariant(a.value("Importe")).value()
                + Importe::fromVariant(b.value("Importe")).value(),
            eur("0.30"));
        EXPECT_EQ(Importe::fromVariant(a.value("Imp0")).value(), eur("0.30"));
        EXPECT_DOUBLE_EQ(b.value("Unidades").toDouble(), -1.5);
        EXPECT_EQ(Db::toDate(a.value("Fecha")), QDate(2024, 3, 31));
        EXPECT_EQ(Db::toTime(a.value("Hora")), QTime(0, 0));
        EXPECT_EQ(a.value("Tarifa").toString(), QStringLiteral("N"));
        EXPECT_EQ(a.value("TipoCargo").toString(), QStringLiteral("A"));
        EXPECT_EQ(a.value("Edo").toString(), QStringLiteral("Cobrado"));
        EXPECT_EQ(a.value("Turno").toString(), QStringLiteral("Mañana"));
        EXPECT_EQ(a.value("N_Tiquet").toInt(), 41);
        EXPECT_EQ(a.value("IDKUZ").toString(), QStringLiteral("1"));
        EXPECT_EQ(a.value("Albaran").toInt(), 0);
        // The posted mark goes with every copy that charges; the divided table's leaves it 0.
        EXPECT_EQ(a.value("CargoAFront").toInt(), c.lista == ListaCopia::Escote ? 0 : 1);
        EXPECT_TRUE(a.value("DtoComida").isNull());
        EXPECT_TRUE(a.value("DtoBebida").isNull());

        for (const QString &col : c.llegan) {
            const QString esperado = valores.at(col);
            const QVariant v = a.value(col);
            if (col == u"HoraCierreTicket")
                EXPECT_EQ(Db::toTime(v), QTime(23, 59, 59));
            else if (col.startsWith(u"Imp"))
                EXPECT_EQ(Importe::fromVariant(v).value(), eur(qPrintable(esperado)))
                    << qPrintable(col);
            else
                EXPECT_EQ(v.toString(), esperado) << qPrintable(col);
        }
        for (const QString &col : c.no)
            EXPECT_TRUE(a.value(col).isNull()) << qPrintable(col);
    }
}

// The copy fails at its first statement (Tira lacks a column) or at a later one (the dishes'
// table is missing); the owner rolls back: no line reached Tira and every line is still open.
TEST_P(LineaTiraTest, AFailedCopyRolledBackByTheOwnerLeavesEveryLineOpen)
{
    struct Caso
    {
        const char *nombre;
        const char *rompe;
        const char *arregla;
    };
    const Caso casos[] = {
        // SQLite drops no column an index holds.
        { "Tira lacks a column",
            "DROP INDEX IX_Tira_Camarero; ALTER TABLE Tira DROP COLUMN Camarero",
            "ALTER TABLE Tira ADD COLUMN Camarero INTEGER" },
        { "the dishes' table is missing", "ALTER TABLE TiraAbiertaMenu RENAME TO PlatosAparte",
            "ALTER TABLE PlatosAparte RENAME TO TiraAbiertaMenu" },
    };
    const qint64 menu = reserva(lineaDe(kMesa), 1).id;
    reserva(lineaDe(kMesa), 2);
    plato(1, kMesa, QVariant(), menu);

    dropStatisticsViews();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QString::fromLatin1(c.rompe));
        {
            platform::Transaction suya(db());
            ASSERT_TRUE(suya.active()) << suya.error().toStdString();
            ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
            const auto st = CopiaLineasATira(db(), 1, kMesa);
            EXPECT_FALSE(st.ok());
            EXPECT_FALSE(st.error().isEmpty());
            EXPECT_FALSE(st.error().contains(u'\''));
            EXPECT_FALSE(st.code().isEmpty());
            EXPECT_TRUE(db().inTransaction()); // the owner ends it
        }
        sql(QString::fromLatin1(c.arregla));
        EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")),
            QStringList({ "1|Terraza'1|1", "1|Terraza'1|2" }));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu")), 1);
    }
}

// A table staged with no lines copies nothing and is no failure.
TEST_P(LineaTiraTest, AnEmptyStagingCopiesNothing)
{
    reserva(lineaDe(QStringLiteral("5")), 1);
    ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
    const auto st = CopiaLineasATira(db(), 1, kMesa);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(st->copiadas, 0);
    EXPECT_EQ(st->borradas, 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")), QStringList { "1|5|1" });
}

// The staging after an emptying holds exactly the table staged, whether the emptying stood or
// was rolled back with its transaction (the earlier table's rows then back in the copy).
TEST_P(LineaTiraTest, AStagingAfterAnEmptyingHoldsOnlyItsTable)
{
    reserva(lineaDe(kMesa), 1);
    reserva(lineaDe(kMesa), 2);
    reserva(lineaDe(QStringLiteral("5")), 1);
    for (const bool deshecho : { false, true }) {
        SCOPED_TRACE(deshecho ? "emptying rolled back" : "emptying kept");
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
        if (deshecho) {
            platform::Transaction t(db());
            ASSERT_TRUE(t.active()) << t.error().toStdString();
            ASSERT_TRUE(vaciaStaging(db()).ok());
        } else {
            ASSERT_TRUE(vaciaStaging(db()).ok());
            EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraTemp")), 0);
        }
        ASSERT_TRUE(stageTable(db(), 1, QStringLiteral("5")).ok());
        EXPECT_EQ(lineasDe(QStringLiteral("TiraTemp")), QStringList { "1|5|1" });
    }
}

// Staging by a set of IDs takes only those lines of the table: another table's ID in the set,
// and the table's other lines, stay out and stay open through the copy.
TEST_P(LineaTiraTest, StagingByIdsTakesOnlyThoseLinesOfTheTable)
{
    const LineaInsertada a = reserva(lineaDe(kMesa), 1);
    const LineaInsertada b = reserva(lineaDe(kMesa), 2);
    reserva(lineaDe(kMesa), 3);
    const LineaInsertada otra = reserva(lineaDe(kMesa, 2), 1);
    const struct
    {
        const char *nombre;
        QList<qint64> ids;
        QStringList staged;
    } casos[] = {
        { "two of three", { a.id, b.id }, { "1|Terraza'1|1", "1|Terraza'1|2" } },
        { "another department's line", { otra.id, b.id }, { "1|Terraza'1|2" } },
        { "none", {}, {} },
    };
    for (const auto &c : casos) {
        ASSERT_TRUE(stageTableIds(db(), 1, kMesa, c.ids).ok()) << c.nombre;
        EXPECT_EQ(lineasDe(QStringLiteral("TiraTemp")), c.staged) << c.nombre;
    }
    ASSERT_TRUE(stageTableIds(db(), 1, kMesa, { a.id, b.id }).ok());
    const auto st = CopiaLineasATira(db(), 1, kMesa);
    ASSERT_TRUE(st.ok()) << st.error().toStdString();
    EXPECT_EQ(st->copiadas, 2);
    EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")),
        (QStringList { "1|Terraza'1|3", "2|Terraza'1|1" }));
}

// The close's stamps written with the copy: Tira gets the rows as stamped, the staged rows keep
// the stamps for the print after the commit, and a stamp that cannot be written copies nothing.
TEST_P(LineaTiraTest, TheStampsGoWithTheCopy)
{
    reserva(lineaDe(kMesa), 1);
    reserva(lineaDe(kMesa), 2);
    reserva(lineaDe(QStringLiteral("5")), 1);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
        const SelloStaged sello { { QStringLiteral("Edo"), QStringLiteral("N_Tiquet"),
                                      QStringLiteral("Nombre"), QStringLiteral("Imp0"),
                                      QStringLiteral("HoraCierreTicket") },
            { QStringLiteral("Cobrado"), 1532, QStringLiteral("O'Neil"),
                (eur("0.10") + eur("0.20")).toVariant(), QTime(0, 0) } };
        const auto st = CopiaLineasATira(db(), 1, kMesa, ListaCopia::Completa, &sello);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        EXPECT_EQ(st->copiadas, 2);
        EXPECT_EQ(st->borradas, 2);
        ASSERT_TRUE(t.commit().ok());
    }
    for (const QString &tabla : { QStringLiteral("Tira"), QStringLiteral("TiraTemp") }) {
        SCOPED_TRACE(qPrintable(tabla));
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Edo = 'Cobrado' AND "
                                        "N_Tiquet = 1532 AND Nombre = 'O''Neil' AND Mesa = ?")
                             .arg(tabla),
                      { kMesa }),
            2);
        const QSqlRecord r
            = fila(QStringLiteral("SELECT * FROM %1 WHERE Secuencia = 2").arg(tabla));
        EXPECT_EQ(Importe::fromVariant(r.value("Imp0")).value(), eur("0.30"));
        EXPECT_EQ(Db::toTime(r.value("HoraCierreTicket")), QTime(0, 0));
    }
    EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")), QStringList { "1|5|1" });

    // A stamp the staged rows cannot take (a column they lack) fails the copy: nothing reaches
    // Tira.
    sql(QStringLiteral("DELETE FROM Tira;"));
    reserva(lineaDe(kMesa), 1);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
        const SelloStaged sello { { QStringLiteral("ColumnaQueNoExiste") }, { 1 } };
        const auto st = CopiaLineasATira(db(), 1, kMesa, ListaCopia::Completa, &sello);
        EXPECT_FALSE(st.ok());
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")), QStringList({ "1|5|1", "1|Terraza'1|1" }));
}

// The close's copy sent with its commit: the stamped lines reach Tira at the commit; a count of
// staged lines that the copy does not meet fails the commit (PostgreSQL) or the copy (SQLite),
// and the table stays as it was.
TEST_P(LineaTiraTest, TheCopySentWithTheCommitTakesExactlyTheStagedLines)
{
    const SelloStaged sello { { QStringLiteral("Edo"), QStringLiteral("N_Tiquet") },
        { QStringLiteral("Cobrado"), 77 } };
    reserva(lineaDe(kMesa), 1);
    reserva(lineaDe(kMesa), 2);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
        const platform::Status st
            = CopiaLineasATiraAlConfirmar(db(), 1, kMesa, ListaCopia::Completa, &sello, 3);
        if (st.ok()) {
            EXPECT_TRUE(isPostgres());
            const platform::Status fin = t.commit();
            EXPECT_FALSE(fin.ok());
            EXPECT_TRUE(EsMesaCambiada(db().lastError()))
                << db().lastError().describe().toStdString();
        } else {
            EXPECT_FALSE(isPostgres());
            EXPECT_TRUE(st.error().contains(QStringLiteral("ha cambiado")))
                << st.error().toStdString();
        }
    }
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")).size(), 2);
    {
        platform::Transaction t(db());
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());
        ASSERT_TRUE(
            CopiaLineasATiraAlConfirmar(db(), 1, kMesa, ListaCopia::Completa, &sello, 2).ok());
        const platform::Status fin = t.commit();
        ASSERT_TRUE(fin.ok()) << fin.error().toStdString();
    }
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Edo = 'Cobrado' AND N_Tiquet = 77")),
        2);
    EXPECT_TRUE(lineasDe(QStringLiteral("TiraAbierta")).isEmpty());
    EXPECT_FALSE(EsMesaCambiada(db().lastError()));
}

// Another terminal books a line and a dish on the table after this one staged it and before
// the copy: they stay open, and only the staged lines reach Tira.
TEST_P(LineaTiraTest, ALineBookedAfterTheStagingSurvivesTheClose)
{
    struct Caso
    {
        const char *nombre;
        bool stagedInside; // staged inside the owner's transaction (PostgreSQL lets B book then)
    };
    const Caso casos[] = { { "staged, then the owner begins", false },
        { "staged in the owner's transaction", true } };
    for (const Caso &c : casos) {
        if (c.stagedInside && !isPostgres())
            continue; // SQLite's BEGIN IMMEDIATE keeps every other writer out until it ends
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral(
            "DELETE FROM Tira; DELETE FROM TiraAbierta; DELETE FROM TiraAbiertaMenu;"));
        const qint64 menu = reserva(lineaDe(kMesa), 1).id;
        reserva(lineaDe(kMesa), 2);
        plato(1, kMesa, QVariant(), menu);

        std::optional<platform::Transaction> suya;
        if (c.stagedInside)
            suya.emplace(db());
        ASSERT_TRUE(stageTable(db(), 1, kMesa).ok());

        auto otro = secondConnection();
        const auto siguiente = SiguienteSecuencia(*otro, 1, kMesa);
        ASSERT_TRUE(siguiente.ok()) << siguiente.error().toStdString();
        EXPECT_EQ(siguiente.value(), 3);
        const LineaInsertada nueva = reserva(*otro, lineaDe(kMesa), siguiente.value());
        plato(*otro, 1, kMesa, QVariant(), nueva.id);
        otro->close();

        if (!c.stagedInside)
            suya.emplace(db());
        ASSERT_TRUE(suya->active()) << suya->error().toStdString();
        const auto st = CopiaLineasATira(db(), 1, kMesa);
        ASSERT_TRUE(st.ok()) << st.error().toStdString();
        // The staged lines only: the one booked meanwhile is neither copied nor deleted.
        EXPECT_EQ(st->copiadas, 2);
        EXPECT_EQ(st->borradas, 2);
        ASSERT_TRUE(suya->commit().ok());
        suya.reset();

        EXPECT_EQ(
            lineasDe(QStringLiteral("Tira")), QStringList({ "1|Terraza'1|1", "1|Terraza'1|2" }));
        EXPECT_EQ(lineasDe(QStringLiteral("TiraAbierta")), QStringList { "1|Terraza'1|3" });
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu WHERE ID_Origen = ?"),
                      { nueva.id }),
            1);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbiertaMenu")), 1);
    }
}

// ---- The booking insert ----

// The table "Bar'2" of department 1 holds the lines of each case; the same code in department 2
// holds lines 1 to 12, which must never count.
TEST_P(LineaTiraTest, ABookingTakesTheWantedNumberOrTheNextFreeAboveItNeverTheServiceLines)
{
    struct Caso
    {
        const char *nombre;
        std::vector<int> existentes;
        int quiere;
        int obtiene;
    };
    const Caso casos[] = {
        { "free", { 1, 2 }, 3, 3 },
        { "first line of a table", {}, 1, 1 },
        { "taken: the next free above", { 1, 2, 3 }, 2, 4 },
        { "a gap above is used", { 1, 2, 4 }, 2, 3 },
        { "98 and 99 taken", { 97, 98, 99 }, 98, 100 },
        { "98 taken, 99 free: still not 99", { 97, 98 }, 98, 100 },
        { "99 asked for by the service line", { 1 }, 99, 99 },
        { "99 asked for, taken", { 1, 99 }, 99, 100 },
        { "only the service line", { 99 }, 2, 2 },
    };
    const QString mesa = QStringLiteral("Bar'2");
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        for (int s = 1; s <= 12; ++s)
            reserva(lineaDe(mesa, 2), s);
        for (int s : c.existentes)
            reserva(lineaDe(mesa), s);
        const LineaInsertada nueva = reserva(lineaDe(mesa), c.quiere);
        EXPECT_EQ(nueva.secuencia, c.obtiene);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT Secuencia FROM TiraAbierta WHERE ID = ? "
                                        "AND Departamento = 1 AND Mesa = ?"),
                      { nueva.id, mesa }),
            c.obtiene);
        EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 1")),
            int(c.existentes.size()) + 1);
    }
}

// Inside an owner's transaction a taken number neither fails nor spoils the transaction.
TEST_P(LineaTiraTest, ATakenNumberInsideTheOwnersTransactionLeavesItUsable)
{
    reserva(lineaDe(kMesa), 1);
    {
        platform::Transaction suya(db());
        ASSERT_TRUE(suya.active());
        EXPECT_EQ(reserva(lineaDe(kMesa), 1).secuencia, 2);
        EXPECT_FALSE(db().transactionFailed());
        ASSERT_TRUE(suya.commit().ok());
    }
    EXPECT_EQ(
        lineasDe(QStringLiteral("TiraAbierta")), QStringList({ "1|Terraza'1|1", "1|Terraza'1|2" }));
}

// Each booking list writes its own columns; what it leaves out takes the table's default.
TEST_P(LineaTiraTest, EachBookingListWritesItsColumns)
{
    struct Caso
    {
        const char *nombre;
        ListaReserva lista;
        QVariant habitacion;
        const char *idKuz;
        const char *idKuzEscrito;
        // Expected Nombre, Persona, ID_OrigenVenta, ID_SegmentoVenta, NoImprimir, EsMensaje,
        // ID_Origen ("-" for Null).
        QStringList extra;
    };
    const Caso casos[] = {
        { "barcode", ListaReserva::Base, QString(), "", "0",
            { "-", "2", "-", "-", "0", "0", "-" } },
        { "button", ListaReserva::Boton, QString(), " 3 ", "3",
            { "Ana", "2", "5", "6", "0", "0", "-" } },
        { "combo component", ListaReserva::Componente, QString(), "3", "3",
            { "-", "-", "-", "-", "0", "0", "-" } },
        { "set-menu dish", ListaReserva::PlatoMenu, QVariant(), "3", "3",
            { "-", "2", "-", "-", "1", "1", "77" } },
        { "group article", ListaReserva::ArticuloGrupo, QString(), "3", "3",
            { "-", "-", "-", "-", "1", "1", "77" } },
    };
    const QStringList extras = { "Nombre", "Persona", "ID_OrigenVenta", "ID_SegmentoVenta",
        "NoImprimir", "EsMensaje", "ID_Origen" };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        LineaTira l = lineaDe(kMesa);
        l.desc = QStringLiteral("Sin sal, por favor, 'poco hecho'");
        l.atributo = QStringLiteral("Poco hecho");
        l.unidades = 0.5;
        l.importe = eur("0.30");
        l.importeCombinado = eur("0.20");
        l.habitacion = c.habitacion;
        l.idKuz = QString::fromLatin1(c.idKuz);
        l.nombre = QStringLiteral("Ana");
        l.persona = 2;
        l.idOrigenVenta = 5;
        l.idSegmentoVenta = 6;
        l.noImprimir = 1;
        l.esMensaje = 1;
        l.idOrigen = 77;
        l.fkCodUnidad = QStringLiteral("CB");
        const LineaInsertada nueva = reserva(l, 1, c.lista);

        const QSqlRecord f
            = fila(QStringLiteral("SELECT * FROM TiraAbierta WHERE ID = ?"), { nueva.id });
        QStringList escritas;
        for (const QString &col : extras)
            escritas << (f.value(col).isNull() ? QStringLiteral("-") : f.value(col).toString());
        EXPECT_EQ(escritas, c.extra);
        EXPECT_EQ(f.value("IDKuz").toString(), QString::fromLatin1(c.idKuzEscrito));
        EXPECT_EQ(f.value("Habitacion").isNull(), !c.habitacion.isValid());
        EXPECT_EQ(f.value("Mesa").toString(), kMesa);
        EXPECT_EQ(f.value("Desc").toString(), QStringLiteral("Sin sal, por favor, 'poco hecho'"));
        EXPECT_EQ(Importe::fromVariant(f.value("Importe")).value(), eur("0.30"));
        EXPECT_EQ(Importe::fromVariant(f.value("ImporteCombinado")).value(), eur("0.20"));
        EXPECT_DOUBLE_EQ(f.value("Unidades").toDouble(), 0.5);
        EXPECT_EQ(Db::toDate(f.value("Fecha")), QDate(2024, 3, 31));
        EXPECT_EQ(Db::toTime(f.value("Hora")), QTime(0, 0));
        EXPECT_EQ(f.value("Tarifa").toString(), QStringLiteral("N"));
        EXPECT_EQ(f.value("TipoCargo").toString(), QStringLiteral("A"));
        EXPECT_EQ(f.value("FK_CODUNIDAD").toString(), QStringLiteral("CB"));
        EXPECT_EQ(f.value("Edo").toString(), QStringLiteral("Abierta"));
        EXPECT_EQ(f.value("lImpreso").toInt(), 0);
        EXPECT_EQ(f.value("Reserva").toString(), QStringLiteral("0"));
    }
    // No description is Null, not an empty text.
    LineaTira sinDesc = lineaDe(kMesa);
    const LineaInsertada nueva = reserva(sinDesc, 2);
    EXPECT_TRUE(fila(QStringLiteral("SELECT \"Desc\" FROM TiraAbierta WHERE ID = ?"), { nueva.id })
                    .value(0)
                    .isNull());
}

TEST_P(LineaTiraTest, TheNextNumberIsTheLargestOfTheTablePlusOne)
{
    const QString mesa = QStringLiteral("Bar'2");
    for (int s = 1; s <= 9; ++s)
        reserva(lineaDe(mesa, 2), s);
    reserva(lineaDe(QStringLiteral("Bar")), 20);
    struct Caso
    {
        const char *nombre;
        std::vector<int> existentes;
        int siguiente;
    };
    const Caso casos[] = {
        { "no lines", {}, 1 },
        { "lines 1 to 7", { 1, 2, 3, 4, 5, 6, 7 }, 8 },
        { "only the service line", { 99 }, 100 },
        { "a line deleted in between", { 1, 3 }, 4 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Departamento = 1 AND Mesa <> 'Bar';"));
        for (int s : c.existentes)
            reserva(lineaDe(mesa), s);
        const auto n = SiguienteSecuencia(db(), 1, mesa);
        ASSERT_TRUE(n.ok()) << n.error().toStdString();
        EXPECT_EQ(n.value(), c.siguiente);
    }
}

// Two terminals book 100 lines each on one table at the same moment, each asking for the
// table's largest number plus one read just before: every line gets a number of its own.
TEST_P(LineaTiraTest, TwoTerminalsBookingOnOneTableNeverShareANumber)
{
    constexpr int kLineas = 100;
    const platform::ConnectionSettings ajustes = database().settings();
    QStringList fallos[2];
    std::barrier salida(2);
    auto terminal = [&](int t) {
        Db suya;
        if (!suya.open(ajustes).ok())
            fallos[t] << QStringLiteral("open: ") + suya.lastError().describe();
        salida.arrive_and_wait();
        for (int i = 0; i < kLineas; ++i) {
            const auto n = SiguienteSecuencia(suya, 1, kMesa);
            if (!n.ok()) {
                fallos[t] << n.error();
                continue;
            }
            LineaTira l = lineaDe(kMesa);
            l.camarero = t + 1;
            const auto r = insertOpenLine(suya, l, n.value());
            if (!r.ok())
                fallos[t] << r.error();
        }
        suya.close();
    };
    std::thread a(terminal, 0), b(terminal, 1);
    a.join();
    b.join();

    ASSERT_TRUE(fallos[0].isEmpty() && fallos[1].isEmpty())
        << (fallos[0] + fallos[1]).join(u'\n').toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 2 * kLineas);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(DISTINCT Secuencia) FROM TiraAbierta")), 2 * kLineas);
    EXPECT_EQ(
        cuenta(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Camarero = 2")), kLineas);
}

// The grid's view carries the product's kitchen routing beside each line: whether it goes to the
// kitchen, to the default kitchen printer, and its printers; a line of no known product has none.
TEST_P(LineaTiraTest, TheLinesViewCarriesTheProductsKitchenPrinters)
{
    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, "
                       "ImprimeCocina, EnviaPredCocina, Impresora1, Impresora3, Impresora6) "
                       "VALUES (3, 14, 'Merluza', 1, 0, 'Impresora Cocina;LPT1', "
                       "'Impresora Postres;LPT2', 'Cocina O''Neil;9100')"));
    reserva(db(), lineaDe(kMesa), 1);
    LineaTira otra = lineaDe(kMesa);
    otra.codigo = 99; // not in the catalogue
    reserva(db(), otra, 2);
    auto filas = db().query(QStringLiteral("SELECT ImprimeCocina, EnviaPredCocina, Impresora1, "
                                           "Impresora2, Impresora3, Impresora4, Impresora5, "
                                           "Impresora6, Desc2 FROM cTiraAbierta WHERE Mesa = ? "
                                           "ORDER BY Secuencia"),
        { kMesa });
    ASSERT_TRUE(filas.ok()) << filas.error().toStdString();
    ASSERT_EQ(filas->size(), 2);
    const QSqlRecord &m = filas->at(0);
    EXPECT_EQ(m.value(0).toInt(), 1);
    EXPECT_EQ(m.value(1).toInt(), 0);
    EXPECT_EQ(m.value(2).toString(), QStringLiteral("Impresora Cocina;LPT1"));
    EXPECT_TRUE(m.value(3).isNull());
    EXPECT_EQ(m.value(4).toString(), QStringLiteral("Impresora Postres;LPT2"));
    EXPECT_EQ(m.value(7).toString(), QStringLiteral("Cocina O'Neil;9100"));
    EXPECT_EQ(m.value(8).toString(), QStringLiteral("Merluza"));
    const QSqlRecord &sin = filas->at(1);
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(sin.value(i).isNull()) << i;
}

// A line's stored discount share as every reader takes it, with the sign of the line's own
// amount: the statistics views (MiCobrado, of the day's lines and of the history's, on a ticket
// less a percentage and on one less a club amount alone), the same rule in SQL for a statement
// that groups by it, and the routine the C++ readers call. A cancelling line copies its sale's
// share unsigned; one stored signed, a negative price, no units and no amount read alike.
TEST_P(LineaTiraTest, AStoredShareReadsAlikeInTheViewsTheSqlAndTheRoutine)
{
    const struct
    {
        double unidades;
        const char *importe, *guardada, *leida;
    } casos[] = {
        { 1, "20", "18", "18" },
        { -1, "20", "18", "-18" },
        { -1, "20", "-18", "-18" },
        { 1, "-20", "18", "-18" },
        { -1, "-20", "-18", "18" },
        { 0, "20", "-18", "18" },
        { 1, "0", "-5", "5" },
        { 3, "0.10", "0.27", "0.27" },
        { -3, "0.10", "0.27", "-0.27" },
        { -1, "0.30", "-0.2727", "-0.2727" },
    };
    const QString cuota = CuotaDescuentoLineaSql(QStringLiteral("t"));
    for (const char *descuento : { "Dto = 10, DtoClub = 0", "Dto = 0, DtoClub = 3" }) {
        SCOPED_TRACE(descuento);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ"));
        int codigo = 0;
        for (const auto &c : casos)
            for (const char *tabla : { "Tira", "TiraZ" }) {
                auto r = db().exec(QStringLiteral("INSERT INTO %1 (Departamento, Categoria, "
                                                  "Codigo, Unidades, Importe, DtoLinea, "
                                                  "NoAplicaDto, Dto, DtoClub, Fecha) "
                                                  "VALUES (1, 77, ?, ?, ?, ?, 0, 0, 0, ?)")
                                       .arg(QLatin1String(tabla)),
                    { codigo + 1, c.unidades, eur(c.importe).toVariant(),
                        eur(c.guardada).toVariant(), QDate(2024, 2, 29) });
                ASSERT_TRUE(r.ok()) << r.error().toStdString();
                if (QLatin1String(tabla) == QLatin1String("TiraZ"))
                    ++codigo;
            }
        sql(QStringLiteral("UPDATE Tira SET %1; UPDATE TiraZ SET %1")
                .arg(QLatin1String(descuento)));
        for (int i = 0; i < codigo; ++i) {
            const auto &c = casos[i];
            SCOPED_TRACE(
                testing::Message() << c.unidades << " x " << c.importe << ", " << c.guardada);
            const auto leida = [&](const QString &consulta) {
                auto v = db().scalar(consulta, { i + 1 });
                EXPECT_TRUE(v.ok()) << v.error().toStdString();
                return Importe::fromVariant(v.valueOr(QVariant()), Importe()).valueOr(Importe());
            };
            EXPECT_EQ(
                CuotaDescuentoLinea(eur(c.guardada), c.unidades, eur(c.importe)), eur(c.leida));
            EXPECT_EQ(leida(QStringLiteral("SELECT MiCobrado FROM Base_Esta WHERE Codigo = ?")),
                eur(c.leida));
            EXPECT_EQ(leida(QStringLiteral("SELECT MiCobrado FROM Base_Esta_Dia WHERE Codigo = ?")),
                eur(c.leida));
            EXPECT_EQ(leida(QStringLiteral("SELECT %1 FROM TiraZ t WHERE t.Codigo = ?").arg(cuota)),
                eur(c.leida));
        }
    }
}

// Which stored line reads as charged, alike in the statistics views (of the day's lines and of the
// history's) and in the routine the C++ readers call: a marked line whatever its discount; an
// unmarked one as lines were read before the mark, so a club amount of a discount kind keeps the
// kind's own value (8,80 of an 11,00 line less its food percentage), which is not what it was
// charged.
TEST_P(LineaTiraTest, AMarkedLineReadsAsChargedAndAnUnmarkedOneAsBefore)
{
    const struct
    {
        const char *nombre;
        const char *dto, *club;
        int tipo;
        QVariant marca;
        bool cobrada;
    } casos[] = {
        { "a club amount of a kind, stored before the mark", "0", "3", 5, QVariant(), false },
        { "a club amount of a kind, marked", "0", "3", 5, QVariant(1), true },
        { "a kind alone, no club amount", "0", "0", 5, QVariant(), false },
        { "a percentage with a kind, unmarked", "10", "0", 5, QVariant(), true },
        { "a club amount of no kind, unmarked", "0", "3", 0, QVariant(), true },
        { "no discount", "0", "0", 0, QVariant(), false },
        { "no discount, marked 0", "0", "0", 0, QVariant(0), false },
    };
    int codigo = 0;
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM TiraZ"));
    for (const auto &c : casos) {
        ++codigo;
        for (const char *tabla : { "Tira", "TiraZ" }) {
            auto r = db().exec(QStringLiteral("INSERT INTO %1 (Departamento, Categoria, Codigo, "
                                              "Unidades, Importe, DtoLinea, NoAplicaDto, Dto, "
                                              "DtoClub, Fk_CodDescuento, DtoLineaCobrado, Fecha) "
                                              "VALUES (1, 77, ?, 1, 11, 8.8, 0, ?, ?, ?, ?, ?)")
                                   .arg(QLatin1String(tabla)),
                { codigo, eur(c.dto).toVariant(), eur(c.club).toVariant(), c.tipo,
                    c.marca.isNull() ? QVariant(QMetaType::fromType<int>()) : c.marca,
                    QDate(2024, 2, 29) });
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
    }
    codigo = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ++codigo;
        const std::optional<Importe> esperada
            = c.cobrada ? std::optional(eur("8.80")) : std::optional<Importe>();
        auto leida = ImporteCobradoLinea(eur(c.dto), eur(c.club), QVariant(c.tipo),
            QVariant(eur("8.80").toVariant()), c.marca, 1, eur("11"));
        ASSERT_TRUE(leida.ok());
        EXPECT_EQ(*leida, esperada);
        // The stored row through the readers' column list, after columns of their own.
        for (const char *tabla : { "Tira", "TiraZ" }) {
            std::optional<Importe> enFila = Importe::max();
            const auto st = db().visit(QStringLiteral("SELECT t.Unidades, t.Importe, ")
                    + ColumnasCobradoLinea(QStringLiteral("t"))
                    + QStringLiteral(" FROM %1 t WHERE t.Codigo = ?").arg(QLatin1String(tabla)),
                { codigo }, [&](const platform::RowView &r) {
                    auto v = ImporteCobradoLinea(eur(c.dto), eur(c.club), r, 2, r.toDouble(0),
                        r.importe(1, Importe()).valueOr(Importe()));
                    EXPECT_TRUE(v.ok());
                    enFila = v.ok() ? *v : std::optional(Importe::max());
                    return true;
                });
            ASSERT_TRUE(st.ok()) << st.error().toStdString();
            EXPECT_EQ(enFila, esperada) << tabla;
        }
        for (const char *vista : { "Base_Esta", "Base_Esta_Dia" }) {
            auto v = db().scalar(QStringLiteral("SELECT MiCobrado FROM %1 WHERE Codigo = ?")
                                     .arg(QLatin1String(vista)),
                { codigo });
            ASSERT_TRUE(v.ok()) << v.error().toStdString();
            const std::optional<Importe> enVista = v->isNull()
                ? std::optional<Importe>()
                : std::optional(Importe::fromVariant(*v, Importe()).valueOr(Importe::max()));
            EXPECT_EQ(enVista, esperada) << vista;
        }
    }
}

KUZ_INSTANTIATE_DB_TEST(LineaTiraTest);

// ---- Table order number and terminal identifier ----

TEST(LineaTira, TheTableOrderIsTheCodeWhenItIsAllDigits)
{
    const struct
    {
        const char *mesa;
        int orden;
    } casos[] = {
        { "12", 12 },
        { "007", 7 },
        { "0", 0 },
        { "12A", 0 },
        { "Terraza'1", 0 },
        { "", 0 },
        { " 12", 0 },
        { "-3", 0 },
        { "+3", 0 },
        { "2147483647", 2147483647 },
        { "2147483648", 0 },
        { "99999999999999999999", 0 },
    };
    for (const auto &c : casos)
        EXPECT_EQ(ordenDeMesa(QString::fromLatin1(c.mesa)), c.orden) << c.mesa;
    // Digits of other scripts are not a table number.
    EXPECT_EQ(ordenDeMesa(QStringLiteral("١٢")), 0);
}

TEST(LineaTira, TheTerminalIdentifierIsReadAgainBeforeEachBooking)
{
    cIDKuz = QStringLiteral("1");
    test::writeIni("[Orbanza]\r\nIDKuz= 7 \r\n");
    EXPECT_EQ(idKuzLinea(), QStringLiteral("7"));
    EXPECT_EQ(cIDKuz, QStringLiteral("7"));

    test::writeIni("[Orbanza]\r\nIDKuz=\r\n");
    EXPECT_EQ(idKuzLinea(), QStringLiteral("0"));

    test::writeIni("[orbanza]\r\nidkuz=Barra 2\r\n");
    EXPECT_EQ(idKuzLinea(), QStringLiteral("Barra 2"));
    EXPECT_EQ(cIDKuz, QStringLiteral("Barra 2"));
}

} // namespace
