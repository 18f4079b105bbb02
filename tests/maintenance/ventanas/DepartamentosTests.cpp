// A department written and deleted: the creation's and the change's columns read back, the
// code already taken, the counters other terminals advance meanwhile, and the delete refused
// while open tables hold lines of the department.
#include "data/departamentos/FichaDepartamento.h"
#include "data/mesas/Mesas.h"
#include "data/tira/LineaTira.h"
#include "support/DbFixture.h"

#include <QDate>
#include <QSqlRecord>
#include <QTime>

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace departamentos_tests {

using kuz::data::ColumnasAltaDepartamento;
using kuz::data::ColumnasCambioDepartamento;
using kuz::data::ContadoresDepartamento;
using kuz::data::EliminaDepartamento;
using kuz::data::GuardaDepartamento;
using kuz::data::ModoFicha;
using kuz::platform::Db;
using kuz::platform::DbError;

// Columns that ficha() fills with text. The other columns are typed by name prefix or fall through
// to a small integer, so a new text column has to be listed here or the card will hold a number
// for it. The match is exact and case-sensitive.
const QStringList kTextos = { "Descripcion", "Codigo_FrontM", "Codigo_FrontT", "Codigo_FrontN",
    "Codigo_FrontTips", "SerieFS", "SerieFR", "Impresora1", "Impresora2", "Impresora3",
    "Impresora4", "Impresora5", "Impresora6", "Impresora7", "ImpresoraTodo1", "ImpresoraTodo2",
    "ImpresoraTodo3", "Impresora2Dpto", "Moneda", "MonedaDestino", "RutaLogo" };

// Every column a change writes, each with a value of its own kind that no default holds.
QHash<QString, QVariant> ficha(int id, int semilla)
{
    // n advances once per column, so a value depends on the seed and on the column's position.
    // With seed 0 the third column has n = 3; with seed 40 it has n = 43. Two cards with the same
    // seed are therefore identical, which lets a test call ficha() again to get the expected
    // values.
    QHash<QString, QVariant> v;
    int n = semilla;
    for (const QString &c : ColumnasCambioDepartamento()) {
        ++n;
        // Six letters of the name plus n keep texts apart even when names share a prefix:
        // Impresora1 and Impresora2 both start "Impres" but end in different numbers.
        if (kTextos.contains(c))
            v[c] = c.left(6) + QString::number(n);
        else if (c.startsWith(QLatin1String("Desde")) || c.startsWith(QLatin1String("Hasta"))
            || c.startsWith(QLatin1String("Hora")))
            v[c] = QTime(n % 24, 5);
        else if (c.startsWith(QLatin1String("Fecha")))
            v[c] = QDate(2026, 12, 31).addDays(n % 5);
        else if (c == QLatin1String("IVA") || c == QLatin1String("ValorPorcentajeServicio"))
            v[c] = 10.5;
        else
            v[c] = n % 3 == 0 ? 2 : 1 + n % 7;
    }
    // These assignments come after the loop because they replace whatever it generated for the
    // same names.
    v[QStringLiteral("IdDepartamento")] = id;
    v[QStringLiteral("Moneda")] = QStringLiteral("EUR");
    v[QStringLiteral("MonedaDestino")] = QStringLiteral("PTA");
    return v;
}

class Departamentos : public kuz::test::DbTest
{
protected:
    // Reads the whole row through the fixture's connection, or through `otra` when given, to see
    // what another terminal sees. A missing row or a failed query is recorded as a failure and
    // gives an empty record, so the caller goes on and its own comparisons fail too.
    QSqlRecord fila(int id, Db *otra = nullptr)
    {
        auto r = (otra ? *otra : db())
                     .first(QStringLiteral("SELECT * FROM Departamentos WHERE IdDepartamento = ?"),
                         { id });
        EXPECT_TRUE(r.ok() && r->has_value()) << id;
        // The first dereference opens the query result, the second the optional row inside it.
        return r.ok() && r->has_value() ? **r : QSqlRecord();
    }

    // Each column of `columnas` holds what `valores` gave it.
    void comprueba(
        const QSqlRecord &r, const QHash<QString, QVariant> &valores, const QStringList &columnas)
    {
        // The type of the expected value picks the comparison, so a time or date is compared as
        // such and not by its text. The rest compare as text, with the padding around the stored
        // value trimmed: 10.5 matches a column that reads back as "10.5". A name absent from
        // `valores` expects empty text, which a NULL column also gives.
        for (const QString &c : columnas) {
            const QVariant esperado = valores.value(c);
            const QVariant leido = r.value(c);
            if (esperado.typeId() == QMetaType::QTime)
                EXPECT_EQ(leido.toTime(), esperado.toTime()) << c.toStdString();
            else if (esperado.typeId() == QMetaType::QDate)
                EXPECT_EQ(leido.toDate(), esperado.toDate()) << c.toStdString();
            else
                EXPECT_EQ(leido.toString().trimmed(), esperado.toString()) << c.toStdString();
        }
    }
};

TEST_P(Departamentos, TheCreationWritesItsColumnsAndTheChangeEveryOther)
{
    const auto alta = ficha(5, 0);
    // The card carries every change column, including ones a creation does not write, so the
    // checks below can tell that those were left out. A creation has no previously loaded
    // counters, hence the empty last argument.
    ASSERT_TRUE(GuardaDepartamento(db(), alta, ModoFicha::Alta, {}).ok());
    const QSqlRecord creado = fila(5);
    comprueba(creado, alta, ColumnasAltaDepartamento());
    // The columns a creation leaves out keep the table's defaults whatever the card held.
    for (const char *c : { "ActivaTarifasTurno", "PitidoImpresora3", "ActivarOfertas" })
        EXPECT_EQ(creado.value(QLatin1String(c)).toInt(), 0) << c;
    // The name with ñ needs UTF-8 decoding; Latin-1 would turn it into two characters and the
    // lookup would find no such column.
    for (const char *c : { "DesdeTurnoMañana", "HoraFinOferta", "Pk_Oferta" })
        EXPECT_TRUE(creado.value(QString::fromUtf8(c)).isNull()) << c;

    // Seed 40 moves the generated texts and times away from the creation's: a time at 01:05
    // becomes 17:05, since 41 % 24 = 17.
    const auto cambio = ficha(5, 40);
    // The counters go in by position: Tiquet, TiquetAbono, Albaran, MesaBarra. They have to equal
    // what the row holds now, because the new card may edit them and an edit is accepted only from
    // the current value.
    const ContadoresDepartamento cargados { alta.value("Tiquet"), alta.value("TiquetAbono"),
        alta.value("Albaran"), alta.value("MesaBarra") };
    ASSERT_TRUE(GuardaDepartamento(db(), cambio, ModoFicha::Modificacion, cargados).ok());
    comprueba(fila(5), cambio, ColumnasCambioDepartamento());
}

TEST_P(Departamentos, ACodeAlreadyTakenIsRefusedAsADuplicateKey)
{
    ASSERT_TRUE(GuardaDepartamento(db(), ficha(5, 0), ModoFicha::Alta, {}).ok());
    DbError fallo;
    const auto otra = GuardaDepartamento(db(), ficha(5, 9), ModoFicha::Alta, {}, &fallo);
    EXPECT_FALSE(otra.ok());
    EXPECT_TRUE(fallo.isUniqueViolation()) << fallo.text.toStdString();
    // Seeds 0 and 9 produce different descriptions, so finding the first one proves the refused
    // creation did not overwrite the row.
    EXPECT_EQ(fila(5).value("Descripcion").toString(), ficha(5, 0).value("Descripcion"));
}

// A loads the department with Tiquet 100; B, another terminal, takes three tickets.
TEST_P(Departamentos, RaceACounterTakenMeanwhileIsKeptAndAnEditOfItRefused)
{
    auto valores = ficha(5, 0);
    valores[QStringLiteral("Tiquet")] = 100;
    ASSERT_TRUE(GuardaDepartamento(db(), valores, ModoFicha::Alta, {}).ok());
    // The loaded Tiquet and the card's are both 100, which marks the counter as not edited by this
    // terminal.
    const ContadoresDepartamento cargados { 100, valores.value("TiquetAbono"),
        valores.value("Albaran"), valores.value("MesaBarra") };
    auto b = secondConnection();
    ASSERT_TRUE(b);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(b->exec(QStringLiteral("UPDATE Departamentos SET Tiquet = Tiquet + 1 "
                                           "WHERE IdDepartamento = 5"))
                        .ok());

    // Only the description differs from what was loaded. The save has to leave Tiquet at B's 103
    // instead of writing back its stale 100.
    valores[QStringLiteral("Descripcion")] = QStringLiteral("Terraza");
    ASSERT_TRUE(GuardaDepartamento(db(), valores, ModoFicha::Modificacion, cargados).ok());
    EXPECT_EQ(fila(5, b.get()).value("Tiquet").toInt(), 103);
    EXPECT_EQ(fila(5, b.get()).value("Descripcion").toString(), QStringLiteral("Terraza"));

    // Now 200 differs from the loaded 100, so it is an edit, and the row's 103 shows the counter
    // moved since loading. The refusal covers the whole save: the new description is not written
    // either.
    valores[QStringLiteral("Tiquet")] = 200;
    valores[QStringLiteral("Descripcion")] = QStringLiteral("Otra");
    const auto editado = GuardaDepartamento(db(), valores, ModoFicha::Modificacion, cargados);
    EXPECT_FALSE(editado.ok());
    EXPECT_EQ(editado.error(), QStringLiteral("El contador ha cambiado en otro terminal..."));
    EXPECT_EQ(editado.code(), QStringLiteral("Error de contador"));
    EXPECT_EQ(fila(5).value("Tiquet").toInt(), 103);
    EXPECT_EQ(fila(5).value("Descripcion").toString(), QStringLiteral("Terraza"));

    // An edit from the value the counter holds now is written.
    const ContadoresDepartamento actuales { 103, cargados.tiquetAbono, cargados.albaran,
        cargados.mesaBarra };
    ASSERT_TRUE(GuardaDepartamento(db(), valores, ModoFicha::Modificacion, actuales).ok());
    EXPECT_EQ(fila(5).value("Tiquet").toInt(), 200);
}

// The department's history holds ticket 57 (Tira) and albaran 80 (TiraZ, after a Z): a counter
// edited at or below the number issued is refused with a notice naming it, and nothing is
// written; above it, it is taken. A new department whose code left numbers behind is held to them.
TEST_P(Departamentos, ACounterIsSetOnlyAboveTheNumbersItsDepartmentIssued)
{
    // Department 6's ticket 90 sits in the same table to show that the limit is taken per
    // department: department 5 must be told 57, not 90.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, N_Tiquet, Albaran, Edo) VALUES "
                       "(5, 57, 0, 'Cobrado'), (6, 90, 0, 'Cobrado');"
                       "INSERT INTO TiraZ (Departamento, N_Tiquet, Albaran) VALUES (5, 0, 80)"));
    auto valores = ficha(5, 0);
    valores[QStringLiteral("Tiquet")] = 100;
    valores[QStringLiteral("Albaran")] = 100;
    ASSERT_TRUE(GuardaDepartamento(db(), valores, ModoFicha::Alta, {}).ok());
    const ContadoresDepartamento cargados { 100, valores.value("TiquetAbono"), 100,
        valores.value("MesaBarra") };
    struct Caso
    {
        const char *columna;
        int valor;
        const char *aviso; // "" when written
    } casos[] = {
        { "Tiquet", 57, "El contador de tiquets ha de ser mayor que 57, el último tiquet ya emitido." },
        { "Tiquet", 12, "El contador de tiquets ha de ser mayor que 57, el último tiquet ya emitido." },
        { "Albaran", 80,
            "El contador de albaranes ha de ser mayor que 80, el último albarán ya emitido." },
        { "Tiquet", 58, "" },
    };
    // The accepted case has to stay last. The refused ones expect the row still at 100, and
    // `cargados` matches the row only until 58 is written. 57 and 58 are the two sides of the
    // limit: equal to the last issued number is refused, one more is taken.
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " " + std::to_string(c.valor));
        auto editado = valores;
        editado[QString::fromUtf8(c.columna)] = c.valor;
        editado[QStringLiteral("Descripcion")] = QStringLiteral("Otra");
        const auto r = GuardaDepartamento(db(), editado, ModoFicha::Modificacion, cargados);
        EXPECT_EQ(r.ok() ? QString() : r.error(), QString::fromUtf8(c.aviso));
        const QSqlRecord f = fila(5);
        EXPECT_EQ(f.value(QString::fromUtf8(c.columna)).toInt(), *c.aviso ? 100 : c.valor);
        EXPECT_EQ(f.value("Descripcion").toString(),
            *c.aviso ? valores.value("Descripcion").toString() : QStringLiteral("Otra"));
    }
    // No row for department 6 exists yet, but ticket 90 does, so starting its counter at 0 is
    // refused on creation as well.
    auto nuevo = ficha(6, 0);
    nuevo[QStringLiteral("Tiquet")] = 0;
    nuevo[QStringLiteral("Albaran")] = 0;
    const auto alta = GuardaDepartamento(db(), nuevo, ModoFicha::Alta, {});
    EXPECT_EQ(alta.ok() ? QString() : alta.error(),
        QStringLiteral("El contador de tiquets ha de ser mayor que 90, el último tiquet ya emitido."));
}

TEST_P(Departamentos, ADepartmentWithOpenTablesStaysAndOneWithoutGoesAlone)
{
    ASSERT_TRUE(GuardaDepartamento(db(), ficha(3, 0), ModoFicha::Alta, {}).ok());
    ASSERT_TRUE(GuardaDepartamento(db(), ficha(4, 0), ModoFicha::Alta, {}).ok());
    // Department 3 gets an open line, which blocks its deletion; department 4 gets only a payment
    // form, which does not.
    sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa) VALUES (3, '7');"
                       "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion) "
                       "VALUES (4, 1, 'Efectivo')"));
    const auto abierta = EliminaDepartamento(db(), 3);
    EXPECT_FALSE(abierta.ok());
    EXPECT_EQ(abierta.error(),
        QStringLiteral("No puede eliminar este departamento, por que en este momento posee mesas "
                       "abiertas..."));
    EXPECT_EQ(abierta.code(), QStringLiteral("Error de Integridad"));
    EXPECT_FALSE(fila(3).isEmpty());

    ASSERT_TRUE(EliminaDepartamento(db(), 4).ok());
    auto quedan = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Departamentos"));
    EXPECT_EQ(quedan->toInt(), 1);
    // The payment form of department 4 outlives it: the delete removes the department's row and
    // leaves this table alone.
    auto pagos = db().scalar(QStringLiteral("SELECT COUNT(*) FROM Formas_Pago"));
    EXPECT_EQ(pagos->toInt(), 1);
}

// A table being opened on one terminal while another deletes its department: the opening's
// line is not committed yet when the delete starts, and the delete waits for it and refuses.
// The opening is a line's bare insert, or a press's held step, which takes the department's
// lock with its test of the table's hold.
TEST_P(Departamentos, ADeleteWhileATableOfTheDepartmentIsBeingOpenedWaitsAndRefuses)
{
    // Each case uses its own department, so no creation meets a code taken by an earlier case.
    struct Caso
    {
        const char *nombre;
        int departamento;
        const char *mesa; // "8" has a line already
        bool pulsacion;
    };
    const Caso casos[] = {
        { "a line's insert", 3, "7", false },
        { "a press on a new table", 4, "7", true },
        { "a press on a table with lines", 5, "8", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(GuardaDepartamento(db(), ficha(c.departamento, 0), ModoFicha::Alta, {}).ok());
        kuz::data::LineaTira linea;
        linea.departamento = c.departamento;
        linea.mesa = QString::fromLatin1(c.mesa);
        linea.categoria = 1;
        linea.codigo = 1;
        linea.unidades = 1;
        linea.idKuz = QStringLiteral("A");
        const bool conLineas = linea.mesa == u"8";
        // Inserted before the transaction opens, so this line is already committed when the press
        // on table 8 begins.
        if (conLineas) {
            ASSERT_TRUE(kuz::data::insertOpenLine(db(), linea, 1).ok());
        }
        // The optional lets the transaction object be destroyed at a chosen point, before the
        // checks that follow the join.
        std::optional<kuz::platform::Transaction> apertura(std::in_place, db());
        ASSERT_TRUE(apertura->active());
        if (c.pulsacion) {
            const auto puesta = kuz::data::ReservaLineaRetenida(db(), linea,
                kuz::data::kSecuenciaDeLaMesa, kuz::data::ListaReserva::Base,
                QStringLiteral("A"));
            ASSERT_TRUE(puesta.ok()) << puesta.error().toStdString();
            // Success alone is not enough: the result may hold no value, and the case needs a line
            // really held.
            ASSERT_TRUE(puesta->has_value());
        } else {
            const auto puesta = kuz::data::insertOpenLine(db(), linea, 1);
            ASSERT_TRUE(puesta.ok()) << puesta.error().toStdString();
        }

        kuz::platform::Status borrado;
        const int departamento = c.departamento;
        // The lambda captures locals by reference, so the thread has to be joined before this
        // iteration ends. `borrado` is read only after the join.
        std::thread otro = otroTerminal(
            [&](Db &otra) { borrado = EliminaDepartamento(otra, departamento); });
        // Commit comes before join because the delete waits for this transaction; joining first
        // would block both for good. Its status is asserted only after the join, since an early
        // return with the thread still joinable would terminate the program.
        const kuz::platform::Status abierta = apertura->commit();
        otro.join();
        apertura.reset();
        ASSERT_TRUE(abierta.ok()) << abierta.error().toStdString();
        EXPECT_FALSE(borrado.ok());
        EXPECT_EQ(borrado.error(),
            QStringLiteral("No puede eliminar este departamento, por que en este momento posee "
                           "mesas abiertas..."));
        EXPECT_FALSE(fila(c.departamento).isEmpty());
        const auto lineas = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = ?"),
            { c.departamento });
        ASSERT_TRUE(lineas.ok());
        // The opening's line must survive the refused delete: 1 for a new table, 2 for table 8
        // with its earlier line.
        EXPECT_EQ(lineas->toInt(), conLineas ? 2 : 1);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    }
}

// Parameterised tests run only once their suite is instantiated; this one line covers every TEST_P
// of the fixture.
KUZ_INSTANTIATE_DB_TEST(Departamentos);

} // namespace departamentos_tests
