/*
 * Checks the saving, reading and numbering of products against a test database. GuardaProducto is
 * the main path: one call covers the product row, its tariff, a log row and the stamp, so the
 * tests look at all four after a success, a refusal or a failure halfway. InsertaFichaProducto
 * writes the bare row, and the tests call it inside a transaction they open and commit themselves.
 * The clock is fixed at kAlta and moved to kCambio between saves, which tells a new date or stamp
 * from one left untouched.
 */
#include "data/catalogo/Catalogo.h"
#include "data/catalogo/FichaProducto.h"
#include "platform/core/Clock.h"
#include "platform/db/Db.h"
#include "support/DbFixture.h"

#include <QSqlRecord>

#include <thread>

namespace productos_catalogo_tests {

using namespace kuz;
using namespace kuz::data;
using platform::Clock;
using platform::Db;
using platform::Importe;
using platform::Status;
using platform::Transaction;

// Just after midnight in Madrid on a month's last day: a date shifted by the zone shows.
const QDateTime kAlta(QDate(2026, 3, 31), QTime(0, 0, 5));
// One day after kAlta and close to midnight at the other end: together the two times show a date
// shifted either way.
const QDateTime kCambio(QDate(2026, 4, 1), QTime(23, 59, 0));

// A cent is 100 units of Importe: euros(250) holds 25000 units, or 2.50. Percentages are built the
// same way, so euros(6660) is 66.60.
Importe euros(qint64 centimos)
{
    return Importe::fromUnits(centimos * 100);
}

// A product with every column set apart from its neighbours, so a column read or written in
// another's place shows.
FichaProducto fichaCompleta(int familia, int codigo)
{
    // The dates are not set here; a test that compares the whole record has to add them.
    FichaProducto f;
    f.idProducto = codigo;
    f.idCategoria = familia;
    f.descripcion = QStringLiteral("Lubina a la sal");
    // Prices run from 10.00 to 10.08, one cent apart, so two swapped columns give a different
    // record.
    for (int i = 0; i < 9; ++i)
        f.precios[i] = euros(1000 + i);
    f.precioCoste = euros(411);
    f.precioChupito = euros(212);
    f.precioCopa = euros(313);
    f.precioBotella = euros(4514);
    f.importeCombinado = euros(715);
    f.agrupar = true;
    f.noImprimir = true;
    f.descLibre = true;
    f.cTexto = 14;
    f.cFondo = 3;
    f.tipo = 2;
    // The shares are far apart but still add up to 100: 0.10 + 66.60 + 33.30.
    f.porComida = euros(10);
    f.porBebida = euros(6660);
    f.porOtros = euros(3330);
    f.imprimeCocina = true;
    // arg() replaces both %1 marks at once, so slot 1 reads "Cocina 2;LPT2" and slot 8 "Cocina
    // 9;LPT9". The number in the text is one more than the index.
    for (int i = 1; i < 9; ++i)
        f.impresoras[i] = QStringLiteral("Cocina %1;LPT%1").arg(i + 1);
    f.impresoras[0] = QStringLiteral("Cocina 1;LPT1");
    f.dptoDest = 4;
    f.actComen = true;
    f.imagen = QStringLiteral("lubina.jpg");
    f.descripcioIngles = QStringLiteral("Salt-baked sea bass");
    f.descripcioFrances = QStringLiteral("Bar en croûte de sel");
    f.descripcioAleman = QStringLiteral("Wolfsbarsch in Salzkruste");
    f.esCombo = true;
    f.importeCombinadoFijo = euros(816);
    f.tarifaFija = true;
    f.suplementoMenu = euros(250);
    f.noVisible = true;
    f.costeChupito = euros(17);
    f.costeCopa = euros(18);
    f.costeBotella = euros(1919);
    f.codigoBarras = QStringLiteral("8410000000017");
    f.unidadMedida = 2;
    f.precioKG = euros(3995);
    f.desactivado = true;
    f.ordenPlatoCocina = 2;
    f.limitePlatos = 3;
    f.resaltaTicket = true;
    return f;
}

// The least that a save accepts: key, description and one price of 2.50. The refusal tests start
// from it and spoil a single thing.
FichaProducto fichaSencilla(int familia, int codigo)
{
    FichaProducto f;
    f.idCategoria = familia;
    f.idProducto = codigo;
    f.descripcion = QStringLiteral("Caña");
    f.precios[0] = euros(250);
    return f;
}

class CatalogoProductosTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        Clock::set(kAlta);
        // Family 40 is absent, for the save that must miss its family, and 13 gets no products,
        // for the proposal of a first code.
        sql(QStringLiteral("INSERT INTO Categorias (IdCategoria, Descripcion) VALUES "
                           "(3, 'Pescados'), (7, 'Vinos'), (13, 'Nueva')"));
    }
    void TearDown() override
    {
        Clock::reset();
        test::DbTest::TearDown();
    }

    // A missing product comes back as nullopt without an error. A failed read gives nullopt too,
    // but marks the test as failed first, so the two are not confused.
    std::optional<FichaProducto> lee(int familia, int codigo)
    {
        auto r = LeeFichaProducto(db(), familia, codigo);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() ? *r : std::nullopt;
    }
    int cuenta(const QString &sqlCuenta)
    {
        auto n = db().scalar(sqlCuenta);
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        // -1 is a value no COUNT can give, so a failed query cannot pass for an expected 0.
        return n.ok() ? n->toInt() : -1;
    }
    // One line per log row in the order written: operation, total, department, user, table and
    // date, with the total cut to no decimals.
    QStringList registro()
    {
        QStringList out;
        auto r = db().query(QStringLiteral("SELECT Operacion, Total, Departamento, Camarero, "
                                           "Mesa, Fecha FROM Operaciones_Usuarios ORDER BY ID"));
        EXPECT_TRUE(r.ok());
        for (const QSqlRecord &f : r.value())
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(f.value(0).toString(), Importe::fromVariant(f.value(1))->toString(0))
                       .arg(f.value(2).toInt())
                       .arg(f.value(3).toInt())
                       .arg(f.value(4).toString(), Db::toDate(f.value(5)).toString(Qt::ISODate));
        return out;
    }
    QDate sello(const char *tabla)
    {
        auto v = db().scalar(
            QStringLiteral("SELECT Modificado FROM Actu_Tablas WHERE TABLA = ?"), { tabla });
        EXPECT_TRUE(v.ok());
        // A null date stands for a table that has no stamp.
        return v->isNull() ? QDate() : Db::toDate(*v);
    }
};

// The record's 73 columns go out and come back as they were; a row the import left with only
// its key and description reads as the display shows it.
TEST_P(CatalogoProductosTest, TheRecordReadsBackEveryColumnAndNullsAsTheDisplayShowsThem)
{
    FichaProducto ficha = fichaCompleta(3, 12);
    // Neither date is the clock's 2026-03-31. Reading them back unchanged shows that
    // InsertaFichaProducto stores the dates of the card; setting today's date is left to
    // GuardaProducto.
    ficha.fechaAlta = QDate(2025, 12, 31);
    ficha.fechaModificado = QDate(2026, 2, 28);
    {
        Transaction t(db());
        ASSERT_TRUE(InsertaFichaProducto(db(), ficha).ok());
        ASSERT_TRUE(t.commit().ok());
    }
    EXPECT_EQ(lee(3, 12), ficha);

    sql(QStringLiteral("INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
                       "(3, 13, 'Importado')"));
    // The insert alone could leave column defaults in place, so these are set to Null explicitly.
    sql(QStringLiteral(
        "UPDATE Productos SET Precio = NULL, Tipo = NULL, CTexto = NULL, "
        "CFondo = NULL, NoVisible = NULL, ImprimeCocina = NULL WHERE IdProducto = 13"));
    FichaProducto nula;
    nula.idCategoria = 3;
    nula.idProducto = 13;
    nula.descripcion = QStringLiteral("Importado");
    // Null colours read as 0, so both are set here instead of relying on what a fresh card holds.
    nula.cTexto = 0;
    nula.cFondo = 0;
    EXPECT_EQ(lee(3, 13), nula);
    EXPECT_EQ(lee(3, 14), std::nullopt);
}

// Adding product 12 to family 3 and changing it later: one row, its tariff, the log row and the
// stamp each time; the creation date stays and the first printer left blank is Null.
TEST_P(CatalogoProductosTest, ASaveWritesTheRowItsTariffTheLogAndTheStamp)
{
    FichaProducto ficha = fichaSencilla(3, 12);
    // The save drops the line break without putting a space in its place, hence "Merluzaen salsa"
    // below.
    ficha.descripcion = QStringLiteral("Merluza\r\nen salsa");
    // Blanks only count as no printer. The first printer is then stored as Null, while the second,
    // never filled in, is stored as an empty string; the count below asks for exactly that pair.
    ficha.impresoras[0] = QStringLiteral("  ");
    const TarifaEscandallo tarifa { euros(300), euros(750), euros(600), euros(4500), euros(1050),
        true };
    // The 5 is the user that appears in the log row; the last 2 is the department the tariff is
    // stored and read back under.
    auto alta = GuardaProducto(db(), ficha, ModoFicha::Alta, 5, tarifa, 2);
    ASSERT_TRUE(alta.ok()) << alta.error().toStdString();

    auto guardada = lee(3, 12);
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->descripcion, QStringLiteral("Merluzaen salsa"));
    EXPECT_EQ(guardada->fechaAlta, kAlta.date());
    EXPECT_EQ(guardada->fechaModificado, kAlta.date());
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos WHERE Impresora1 IS NULL "
                                    "AND Impresora2 = ''")),
        1);
    EXPECT_EQ(CargaTarifasEscandallo(db(), 3, 12, 2).value(), tarifa);
    EXPECT_EQ(sello("PRODUCTOS"), kAlta.date());

    // A later day, so that the creation date and the date of change can no longer be equal by
    // chance.
    Clock::set(kCambio);
    ficha.precios[0] = euros(1395);
    ficha.impresoras[0] = QStringLiteral("Cocina;LPT1");
    // The card still has no creation date of its own, yet the stored one survives: a change does
    // not write that column from the card.
    auto cambio = GuardaProducto(db(), ficha, ModoFicha::Modificacion, 6, tarifa, 2);
    ASSERT_TRUE(cambio.ok()) << cambio.error().toStdString();
    guardada = lee(3, 12);
    EXPECT_EQ(guardada->fechaAlta, kAlta.date());
    EXPECT_EQ(guardada->fechaModificado, kCambio.date());
    EXPECT_EQ(guardada->precios[0], euros(1395));
    EXPECT_EQ(guardada->impresoras[0], QStringLiteral("Cocina;LPT1"));
    EXPECT_EQ(sello("PRODUCTOS"), kCambio.date());
    // The second save updated the tariff of department 2 instead of adding another.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo")), 1);
    // The text names the product as code/family, so 12/3 is product 12 of family 3. Only the user
    // and the date differ otherwise: 5 for the creation, 6 for the change.
    EXPECT_EQ(registro(),
        (QStringList { QStringLiteral("ALTA ARTICULO: 12/3|1|0|5|0|2026-03-31"),
            QStringLiteral("MODIFICADO ARTICULO: 12/3|1|0|6|0|2026-04-01") }));
}

// Every refusal leaves the tables as they were: no row, no tariff, no log, no stamp.
TEST_P(CatalogoProductosTest, RefusedSavesWriteNothing)
{
    // One good save first, to have a product to collide with and a log count and stamp to compare
    // against.
    ASSERT_TRUE(GuardaProducto(db(), fichaSencilla(7, 701), ModoFicha::Alta, 1, {}, 2).ok());
    const int registrosAntes = cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios"));
    // With the clock moved on, a stamp written by a refused save would read 2026-04-01 instead of
    // 2026-03-31.
    Clock::set(kCambio);

    FichaProducto sinFamilia = fichaSencilla(40, 4001);
    FichaProducto repetido = fichaSencilla(7, 701);
    // A different description, so that an overwrite of the stored "Caña" would show.
    repetido.descripcion = QStringLiteral("Otro");
    FichaProducto sinDescripcion = fichaSencilla(7, 702);
    // Not empty as typed, but nothing is left once line breaks and blanks are removed.
    sinDescripcion.descripcion = QStringLiteral(" \r\n");
    FichaProducto malReparto = fichaSencilla(7, 703);
    // 50 + 30 + 30 makes 110, not 100.
    malReparto.tipo = 2;
    malReparto.porComida = euros(5000);
    malReparto.porBebida = euros(3000);
    malReparto.porOtros = euros(3000);
    FichaProducto inexistente = fichaSencilla(7, 799);
    struct Caso
    {
        // A reference, not a copy: the cards above must outlive the table of cases.
        const FichaProducto &ficha;
        ModoFicha modo;
        const char *aviso;
        const char *titulo;
    };
    const Caso casos[] = {
        { sinFamilia, ModoFicha::Alta, "La familia 40 ya no existe...", "Error de código" },
        { repetido, ModoFicha::Alta, "El código 701 ya existe...", "Error de código" },
        { sinDescripcion, ModoFicha::Alta, "La Descripción es obligatoria...",
            "Error en la Descripción" },
        { malReparto, ModoFicha::Alta, "Error en el porcentaje, revise los porcentajes ...",
            "Error" },
        { inexistente, ModoFicha::Modificacion, "El artículo 799 ya no existe...",
            "Error de código" },
    };
    for (const Caso &c : casos) {
        // The tariff's first amount is 1.00 so that it can be recognised: the good save stored a
        // tariff of zeros, and the later count looks for a Precio_Chupito other than 0.
        auto s = GuardaProducto(db(), c.ficha, c.modo, 1, { euros(100) }, 2);
        ASSERT_FALSE(s.ok()) << c.aviso;
        EXPECT_EQ(s.error(), QString::fromUtf8(c.aviso));
        EXPECT_EQ(s.code(), QString::fromUtf8(c.titulo));
        // A refusal must also close the transaction it opened, or the next case would start inside
        // it.
        EXPECT_FALSE(db().inTransaction());
    }
    EXPECT_EQ(lee(7, 701)->descripcion, QStringLiteral("Caña"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo WHERE "
                                    "Precio_Chupito <> 0")),
        0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")), registrosAntes);
    EXPECT_EQ(sello("PRODUCTOS"), kAlta.date());
}

// A step that fails after the row is written takes the whole save back: no product without its
// log, and a retry is not met by " ya existe...".
TEST_P(CatalogoProductosTest, AFailureAfterTheRowTakesTheWholeSaveBack)
{
    ASSERT_TRUE(GuardaProducto(db(), fichaSencilla(3, 12), ModoFicha::Alta, 1, {}, 2).ok());
    // Set up after the first save, which needs its own log row. From here on, a save gets as far
    // as the log and fails there.
    rehusa("INSERT", QStringLiteral("Operaciones_Usuarios"), {}, QStringLiteral("rehusado"));
    FichaProducto cambiada = fichaSencilla(3, 12);
    cambiada.precios[0] = euros(990);
    const TarifaEscandallo tarifa { euros(300) };
    EXPECT_FALSE(GuardaProducto(db(), cambiada, ModoFicha::Modificacion, 1, tarifa, 2).ok());
    auto fallo = GuardaProducto(db(), fichaSencilla(3, 14), ModoFicha::Alta, 1, tarifa, 2);
    ASSERT_FALSE(fallo.ok());
    // The prefix marks a database failure; a refusal by the save's own rules has a fixed title
    // instead.
    EXPECT_TRUE(fallo.code().startsWith(QStringLiteral("Error: "))) << fallo.code().toStdString();

    EXPECT_EQ(lee(3, 12)->precios[0], euros(250));
    EXPECT_EQ(lee(3, 14), std::nullopt);
    EXPECT_EQ(CargaTarifasEscandallo(db(), 3, 12, 2).value(), TarifaEscandallo {});
    // The one left belongs to the first save, which stores a tariff even when given an empty one.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo")), 1);
}

// Another terminal deleted the product while this one changed it: told, and nothing written.
TEST_P(CatalogoProductosTest, AChangeOfAProductDeletedMeanwhileIsRefused)
{
    ASSERT_TRUE(GuardaProducto(db(), fichaSencilla(3, 12), ModoFicha::Alta, 1, {}, 2).ok());
    auto otro = secondConnection();
    // Run outside a transaction, so the delete is already final when the change begins.
    ASSERT_TRUE(otro->exec(QStringLiteral("DELETE FROM Productos WHERE IdCategoria = 3"
                                          " AND IdProducto = 12"))
                    .ok());
    Clock::set(kCambio);
    // Department 3 and not the 2 of the first save: a tariff written by the refused change would
    // be found under 3, apart from the earlier one.
    auto s
        = GuardaProducto(db(), fichaSencilla(3, 12), ModoFicha::Modificacion, 1, { euros(500) }, 3);
    ASSERT_FALSE(s.ok());
    EXPECT_EQ(s.error(), QStringLiteral("El artículo 12 ya no existe..."));
    EXPECT_EQ(s.code(), QStringLiteral("Error de código"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Productos")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo "
                                    "WHERE FK_IDDepartamento = 3")),
        0);
    // The single log row is that of the creation.
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Operaciones_Usuarios")), 1);
    EXPECT_EQ(sello("PRODUCTOS"), kAlta.date());
}

// Two terminals adding code 12 to family 3 at once: the second waits for the first and is told.
TEST_P(CatalogoProductosTest, TwoTerminalsAddingOneCodeGetOneProduct)
{
    Status otro;
    std::thread otra;
    {
        Transaction t(db());
        // Writes the product row alone, without tariff or log. A tariff found at the end could
        // therefore only come from the other terminal's save.
        ASSERT_TRUE(InsertaFichaProducto(db(), fichaSencilla(3, 12)).ok());
        otra = otroTerminal([&](Db &segunda) {
            FichaProducto suya = fichaSencilla(3, 12);
            suya.descripcion = QStringLiteral("La otra");
            otro = GuardaProducto(segunda, suya, ModoFicha::Alta, 2, { euros(100) }, 2);
        });
        // The commit has to come before the join, because the other save is waiting for this row
        // to be settled. Once it is, that save finds the code taken.
        ASSERT_TRUE(t.commit().ok());
    }
    otra.join();
    ASSERT_FALSE(otro.ok());
    EXPECT_EQ(otro.error(), QStringLiteral("El código 12 ya existe..."));
    EXPECT_EQ(otro.code(), QStringLiteral("Error de código"));
    EXPECT_EQ(lee(3, 12)->descripcion, QStringLiteral("Caña"));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM Tarifas_Escandallo")), 0);
}

// The proposal follows the window's list: an empty list (a new family, or one with hidden
// products only) proposes the family code and "01"; else the highest code, hidden ones included.
TEST_P(CatalogoProductosTest, TheProposedCodeOfANewProduct)
{
    // Family code followed by two digits: 13 * 100 + 1 = 1301.
    EXPECT_EQ(PropuestaCodigoProducto(13, true).value(), 1301);
    EXPECT_EQ(PropuestaCodigoProducto(7, true).value(), 701);
    FichaProducto oculto = fichaSencilla(7, 705);
    oculto.noVisible = true;
    ASSERT_TRUE(GuardaProducto(db(), fichaSencilla(7, 701), ModoFicha::Alta, 1, {}, 2).ok());
    ASSERT_TRUE(GuardaProducto(db(), oculto, ModoFicha::Alta, 1, {}, 2).ok());
    // One above the highest code, 705 + 1, although 702 to 704 are free. The hidden 705 counts.
    EXPECT_EQ(PropuestaCodigoProducto(7, false).value(), 706);
    // The flag decides before the stored codes do: with an empty list, family 7 gets 701 again.
    EXPECT_EQ(PropuestaCodigoProducto(7, true).value(), 701);
    // The list was not empty when read, but the products are gone meanwhile.
    EXPECT_EQ(PropuestaCodigoProducto(13, false).value(), 1301);
}

// The TEST_P bodies above are only patterns; they run for the parameters given here, so a new test
// in this class needs no entry of its own.
KUZ_INSTANTIATE_DB_TEST(CatalogoProductosTest);

} // namespace productos_catalogo_tests
