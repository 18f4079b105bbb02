// A line's units shared among several lines of its table: the shares, the numbers they take,
// what they copy from the line, the counts refused, one transaction and another terminal
// booking on the table meanwhile.
#include "data/tira/DivisionLinea.h"

#include "data/tira/LineaTira.h"
#include "platform/core/Importe.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <thread>

#include <gtest/gtest.h>

namespace division_linea_tests {

using namespace kuz;
using kuz::data::DivideApunte;
using kuz::data::PartesApunte;
using kuz::platform::Importe;

class DivisionLinea : public test::DbTest
{
protected:
    // A line of table `mesa` in department `dpto`, with everything a share copies set to a
    // value of its own; its ID.
    qint64 linea(const QString &mesa, int secuencia, double unidades, int impreso = 1, int dpto = 1)
    {
        auto r = db().insertReturning(
            QStringLiteral(
                "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
                "Codigo, N_Tiquet, Albaran, Camarero, Orden, Atributo, \"Desc\", Unidades, "
                "Importe, Fecha, Hora, Habitacion, Edo, Moneda, nMesaOrden, lImpreso) VALUES "
                "(?, ?, ?, 4, 3, 307, 55, 8, 2, 2, 'Sin hielo', 'Ron de la casa', ?, 45, ?, ?, "
                "'104', 'Pendiente', 'PTA', 0, ?) RETURNING ID"),
            { dpto, mesa, secuencia, unidades, QDate(2026, 12, 31), QTime(23, 59, 0), impreso });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.valueOr(QVariant()).toLongLong();
    }

    // The table's lines by number: number, units, and the columns a share copies or clears.
    QStringList mesa(const QString &codigo, int dpto = 1)
    {
        auto r = db().query(
            QStringLiteral(
                "SELECT Secuencia, Unidades, Categoria, Codigo, Orden, Importe, Fecha, Hora, "
                "Comensales, Habitacion, N_Tiquet, Albaran, Edo, Moneda, nMesaOrden, lImpreso, "
                "Camarero, Atributo, \"Desc\" FROM TiraAbierta WHERE Departamento = ? AND "
                "Mesa = ? ORDER BY Secuencia"),
            { dpto, codigo });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({})) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant v = f.value(i);
                if (v.isNull())
                    c << QStringLiteral("Null");
                else if (i == 1 || i == 5)
                    c << QString::number(v.toDouble());
                else if (i == 6)
                    c << v.toDate().toString(Qt::ISODate);
                else if (i == 7)
                    c << v.toTime().toString(QStringLiteral("HH:mm"));
                else
                    c << v.toString().trimmed();
            }
            out << c.join(u'|');
        }
        return out;
    }

    // The copied part of a share of `unidades` numbered `secuencia` on table `codigo`.
    static QString parte(int secuencia, const QString &unidades, const QString &codigo,
        const QString &impreso = QStringLiteral("1"), const QString &precio = QStringLiteral("45"))
    {
        return QStringLiteral("%1|%2|3|307|2|%5|2026-12-31|23:59|4|104|55|8|Pendiente|EUR|%3|%4|"
                              "Null|Null|Null")
            .arg(secuencia)
            .arg(unidades)
            .arg(data::ordenDeMesa(codigo))
            .arg(impreso, precio);
    }
    // The line itself after the split: its own columns, the new units.
    static QString propia(int secuencia, const QString &unidades, const QString &impreso = "1",
        const QString &precio = QStringLiteral("45"))
    {
        return QStringLiteral("%1|%2|3|307|2|%4|2026-12-31|23:59|4|104|55|8|Pendiente|PTA|0|%3|2|"
                              "Sin hielo|Ron de la casa")
            .arg(secuencia)
            .arg(unidades)
            .arg(impreso, precio);
    }
};

// The share is the line's units over the count, two decimals, halves away from zero, on the line
// and on each new line but the last, which takes the rest: the shares hold the line's units and
// amount exactly. The new lines copy the line's product, price, course, covers, room, numbers,
// state and kitchen flag, in "EUR" and with no waiter, attribute or description.
TEST_P(DivisionLinea, TheUnitsAreSharedAmongNewLinesOfTheTable)
{
    struct Caso
    {
        const char *nombre;
        double unidades;
        const char *precio;
        int partes;
        QStringList partesEsperadas; // the line's, then each new line's
        const char *importe; // the shares' amount
    };
    const Caso casos[] = {
        { "24,00 in three", 1, "24", 3, { "0.33", "0.33", "0.34" }, "24.00" },
        { "two bottles in three", 2, "24", 3, { "0.67", "0.67", "0.66" }, "48.00" },
        { "30,00 in six", 1, "30", 6, { "0.17", "0.17", "0.17", "0.17", "0.17", "0.15" }, "30.00" },
        { "0,10 + 0,20 in three", 1, "0.30", 3, { "0.33", "0.33", "0.34" }, "0.30" },
        { "two in four", 2, "45", 4, { "0.5", "0.5", "0.5", "0.5" }, "90.00" },
        { "one in eight rounds the half up", 1, "45", 8,
            { "0.13", "0.13", "0.13", "0.13", "0.13", "0.13", "0.13", "0.09" }, "45.00" },
        { "a count of one adds nothing", 1.75, "45", 1, { "1.75" }, "78.75" },
        { "0.1 + 0.2 units in one stay 0.3", 0.1 + 0.2, "45", 1, { "0.3" }, "13.50" },
        { "a returned unit shares as negative", -1, "24", 3, { "-0.33", "-0.33", "-0.34" },
            "-24.00" },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString codigo = QString::number(20 + n++);
        linea(codigo, 1, 3);
        const qint64 id = linea(codigo, 2, c.unidades);
        sql(QStringLiteral("UPDATE TiraAbierta SET Importe = %1 WHERE ID = %2")
                .arg(QString::fromLatin1(c.precio))
                .arg(id));
        const QString precio = QString::number(QString::fromLatin1(c.precio).toDouble());
        auto r = DivideApunte(db(), id, c.partes);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        EXPECT_EQ(QString::number(r->unidades), c.partesEsperadas.front());
        EXPECT_EQ(QString::number(r->resto), c.partesEsperadas.back());
        QStringList esperadas { propia(1, QStringLiteral("3")),
            propia(2, c.partesEsperadas.front(), QStringLiteral("1"), precio) };
        for (int i = 1; i < c.partes; ++i)
            esperadas << parte(2 + i, c.partesEsperadas[i], codigo, QStringLiteral("1"), precio);
        EXPECT_EQ(mesa(codigo), esperadas);
        ASSERT_EQ(r->nuevas.size(), c.partes - 1);
        for (int i = 0; i < r->nuevas.size(); ++i)
            EXPECT_EQ(r->nuevas[i].secuencia, 3 + i);
        // Exact sums, read as amounts: the line's units and its amount to the cent.
        auto sumas = db().first(QStringLiteral("SELECT SUM(Unidades), SUM(Unidades * Importe) "
                                               "FROM TiraAbierta WHERE Mesa = ? AND Secuencia > 1"),
            { codigo });
        ASSERT_TRUE(sumas.ok() && sumas->has_value());
        EXPECT_EQ(Importe::fromVariant(sumas->value().value(0)).value(),
            Importe::fromDouble(c.unidades).value());
        EXPECT_EQ(Importe::fromVariant(sumas->value().value(1)).value().redondea(2).toSqlText(),
            Importe::fromText(QString::fromLatin1(c.importe)).value().toSqlText());
    }
}

// The shares take the table's next free numbers: after a deleted line the count of rows plus
// one is taken already, and the service-charge number 99 stays free.
TEST_P(DivisionLinea, TheSharesTakeFreeNumbersPastAGap)
{
    linea(QStringLiteral("30"), 1, 1);
    const qint64 id = linea(QStringLiteral("30"), 2, 1);
    linea(QStringLiteral("30"), 4, 1); // 3 was deleted: 3 rows, and 4 is taken
    ASSERT_TRUE(DivideApunte(db(), id, 3).ok());
    EXPECT_EQ(filas({ "SELECT Secuencia FROM TiraAbierta WHERE Mesa = '30' ORDER BY Secuencia" }),
        (QStringList { "1", "2", "4", "5", "6" }));

    for (int s = 1; s <= 97; ++s)
        linea(QStringLiteral("31"), s, 1);
    const qint64 ultima = linea(QStringLiteral("31"), 98, 2);
    ASSERT_TRUE(DivideApunte(db(), ultima, 2).ok());
    EXPECT_EQ(filas({ "SELECT MAX(Secuencia) FROM TiraAbierta WHERE Mesa = '31'" }),
        QStringList { "100" });
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '31' AND Secuencia = 99" }),
        QStringList { "0" });
}

// A dish already sent to the kitchen is not sent again through its shares; one not sent yet is.
TEST_P(DivisionLinea, TheSharesKeepTheLinesKitchenFlag)
{
    for (const int impreso : { 1, 0 }) {
        SCOPED_TRACE(impreso);
        const QString codigo = QString::number(40 + impreso);
        const QString flag = QString::number(impreso);
        const qint64 id = linea(codigo, 1, 1, impreso);
        ASSERT_TRUE(DivideApunte(db(), id, 2).ok());
        EXPECT_EQ(mesa(codigo),
            (QStringList { propia(1, QStringLiteral("0.5"), flag),
                parte(2, QStringLiteral("0.5"), codigo, flag) }));
    }
}

// A table code that is no number still finds its line, and its shares sort as 0; the same code
// in another department is left as it was.
TEST_P(DivisionLinea, ATextCodeAndAnotherDepartmentsTable)
{
    const qint64 id = linea(QStringLiteral("A01"), 1, 1);
    linea(QStringLiteral("A01"), 1, 1, 1, 2);
    const QStringList otra = mesa(QStringLiteral("A01"), 2);
    ASSERT_TRUE(DivideApunte(db(), id, 2).ok());
    EXPECT_EQ(mesa(QStringLiteral("A01")),
        (QStringList { propia(1, QStringLiteral("0.5")),
            parte(2, QStringLiteral("0.5"), QStringLiteral("A01")) }));
    EXPECT_EQ(mesa(QStringLiteral("A01"), 2), otra);
}

// Only a whole number from 1 up is a count; anything else, a share that rounds to nothing or a
// line gone, writes nothing and says why.
TEST_P(DivisionLinea, ACountThatIsNoWholeNumberWritesNothing)
{
    struct Texto
    {
        const char *texto;
        std::optional<int> partes;
    };
    const Texto textos[] = {
        { "3", 3 },
        { " 2 ", 2 },
        { "999", 999 },
        { "", std::nullopt },
        { "0", std::nullopt },
        { "-2", std::nullopt },
        { "2,5", std::nullopt },
        { "2.5", std::nullopt },
        { "1000", std::nullopt },
        { "dos", std::nullopt },
    };
    for (const Texto &t : textos)
        EXPECT_EQ(PartesApunte(QString::fromLatin1(t.texto)), t.partes) << t.texto;

    const qint64 id = linea(QStringLiteral("50"), 1, 1);
    const qint64 pizca = linea(QStringLiteral("50"), 2, 0.01);
    const QStringList antes = mesa(QStringLiteral("50"));
    struct Caso
    {
        qint64 id;
        int partes;
        const char *error;
    };
    const Caso casos[] = {
        { id, 0, "El número de partes ha de ser un número entero de 1 a 999" },
        { id, -3, "El número de partes ha de ser un número entero de 1 a 999" },
        { id, 1000, "El número de partes ha de ser un número entero de 1 a 999" },
        { pizca, 3, "Las unidades de la línea no se pueden dividir en 3 partes" },
        // 149 shares of 0.01 leave the last one less than nothing.
        { id, 150, "Las unidades de la línea no se pueden dividir en 150 partes" },
        { id + pizca + 100, 2, "La línea ya no está en la mesa" },
    };
    for (const Caso &c : casos) {
        auto r = DivideApunte(db(), c.id, c.partes);
        ASSERT_FALSE(r.ok()) << c.partes;
        EXPECT_EQ(r.error(), QString::fromUtf8(c.error));
    }
    EXPECT_EQ(mesa(QStringLiteral("50")), antes);
}

// A share that cannot be written leaves the line with all its units and no share on the table.
TEST_P(DivisionLinea, AFailedShareLeavesTheLineWhole)
{
    linea(QStringLiteral("60"), 1, 1);
    const qint64 id = linea(QStringLiteral("60"), 2, 1);
    rehusa("INSERT", QStringLiteral("TiraAbierta"), QStringLiteral("NEW.Secuencia = 4"));
    const QStringList antes = mesa(QStringLiteral("60"));
    auto r = DivideApunte(db(), id, 3);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().contains(QStringLiteral("prueba de fallo"))) << r.error().toStdString();
    EXPECT_EQ(mesa(QStringLiteral("60")), antes);
    EXPECT_FALSE(db().inTransaction());
}

// One terminal splits lines of a table while another books on it: every line is there, each
// with a number of its own, and neither sees an error.
TEST_P(DivisionLinea, EntryRaceASplitAndABookingOnOneTableNeverShareANumber)
{
    constexpr int kLineas = 6;
    std::vector<qint64> ids;
    for (int s = 1; s <= kLineas; ++s)
        ids.push_back(linea(QStringLiteral("70"), s, 1));
    QString falloA, falloB;
    auto divide = [&] {
        platform::Db otra;
        if (const auto st = database().open(otra); !st.ok()) {
            falloA = st.error();
            return;
        }
        for (const qint64 id : ids)
            if (auto r = DivideApunte(otra, id, 3); !r.ok())
                falloA = r.error();
        otra.close();
    };
    auto reserva = [&] {
        platform::Db otra;
        if (const auto st = database().open(otra); !st.ok()) {
            falloB = st.error();
            return;
        }
        data::LineaTira l;
        l.departamento = 1;
        l.mesa = QStringLiteral("70");
        l.codigo = 101;
        l.unidades = 1;
        l.moneda = QStringLiteral("EUR");
        for (int i = 0; i < 2 * kLineas; ++i) {
            auto s = data::secuenciaReserva(otra, 1, l.mesa);
            if (!s.ok()) {
                falloB = s.error();
                continue;
            }
            if (auto r = data::insertOpenLine(otra, l, *s); !r.ok())
                falloB = r.error();
        }
        otra.close();
    };
    std::thread a(divide);
    std::thread b(reserva);
    a.join();
    b.join();
    EXPECT_TRUE(falloA.isEmpty()) << falloA.toStdString();
    EXPECT_TRUE(falloB.isEmpty()) << falloB.toStdString();
    EXPECT_EQ(filas({ "SELECT COUNT(*), COUNT(DISTINCT Secuencia) FROM TiraAbierta WHERE "
                      "Mesa = '70'" }),
        QStringList { QStringLiteral("%1|%1").arg(kLineas * 3 + 2 * kLineas) });
    EXPECT_EQ(filas({ "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '70' AND Codigo = 307 AND "
                      "Unidades = 0.33",
                  "SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = '70' AND "
                  "Codigo = 307 AND Unidades = 0.34" }),
        (QStringList { QString::number(kLineas * 2), QString::number(kLineas) }));
}

KUZ_INSTANTIATE_DB_TEST(DivisionLinea);

} // namespace division_linea_tests
