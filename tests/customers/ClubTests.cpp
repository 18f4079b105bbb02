/*
 * Opens the club discount prompt against a test database and checks what it writes on the lines of
 * the table in TiraAbierta. A scripted handler stands in for the user: it passes each opened
 * frmClub to the test's `accion`, closes it if it is still showing, and keeps the text of other
 * dialogs in `avisos`. A test books its lines, sets `accion`, opens the prompt and then reads the
 * lines back as text. `accion` has to be set before the opening call, because the prompt has been
 * answered by the time that call returns.
 */
#include "customers/frmClub.h"

#include "dialogs/Avisos.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Importes.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

#include <QKeyEvent>
#include <QTest>

#include <functional>
#include <vector>

using namespace kuz;
using namespace kuz::platform;
using kuz::customers::frmClub;
using kuz::customers::MesaClub;
using kuz::test::eur;
using kuz::test::t;

namespace {

// Department 1 prices with VAT at 10 % (f 1.10), 2 prices net at 10 % (f 0.10), 3 no VAT (f 0).
// Products: 1 food, 2 drink, 3 mixed with 60 % food.
class Club : public test::DbTest
{
protected:
    // The base fixture goes first, since the inserts below need its database.
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
            "(1, 'Restaurante', 10, 1), (2, 'Bar', 10, 0), (3, 'Exento', 0, 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Tipo, Por_Comida) "
            "VALUES (1, 1, 'Entrecot', 0, 0), (1, 2, 'Vino', 1, 0), (1, 3, 'Menú', 2, 60);"));
        // The handler captures `this`, so it may not outlive the fixture; TearDown removes it
        // before anything else.
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmClub") {
                auto &c = static_cast<frmClub &>(d);
                abiertas
                    << QStringLiteral("%1/%2").arg(c.mesaClub.departamento).arg(c.mesaClub.mesa);
                if (accion)
                    accion(c);
                // An action that neither accepts nor cancels leaves the prompt open. Rejecting it
                // here lets the opening call return instead of waiting for a user.
                if (d.isVisible())
                    d.reject();
                return;
            }
            // Nothing but the prompt is expected, so a message box ends up here as text and fails
            // the `avisos.isEmpty()` checks.
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        DbTest::TearDown();
    }

    // Books one line. `importe` is the price of one unit: 2 units at "22,00" make 44,00 of food.
    // Secuencia continues from the highest number of all tables, so sorting by it gives the order
    // of booking.
    void linea(int dpto, const char *mesa, double unidades, const char *importe, int codigo,
        int comensales = 0)
    {
        auto r = db().exec(
            QStringLiteral("INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, Unidades, Importe, Comensales) VALUES (?, ?, (SELECT "
                           "COALESCE(MAX(Secuencia), 0) + 1 FROM TiraAbierta), 1, ?, ?, ?, ?)"),
            { dpto, QString::fromUtf8(mesa), codigo, unidades, eur(importe).toVariant(),
                comensales });
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
    }
    // The food line of 2 x 22,00 and the drink line of 1 x 11,00: 55,00.
    void mesaEjemplo(int dpto, const char *mesa = "10")
    {
        linea(dpto, mesa, 2, "22,00", 1);
        linea(dpto, mesa, 1, "11,00", 2);
    }
    // Each line of the table as "DtoClub/Fp0/Imp0"; "-" for Null.
    std::string lineas(const char *mesa = "10")
    {
        QStringList r;
        auto q = db().query(QStringLiteral("SELECT DtoClub, Fp0, Imp0 FROM TiraAbierta WHERE "
                                           "Mesa = ? ORDER BY Secuencia"),
            { QString::fromUtf8(mesa) });
        EXPECT_TRUE(q.ok());
        if (!q.ok())
            return {};
        for (const auto &f : *q) {
            QStringList c;
            for (int i = 0; i < 3; ++i)
                c << (f.value(i).isNull() ? QStringLiteral("-")
                        : i == 1          ? f.value(i).toString()
                                          : Importe::fromVariant(f.value(i)).value().toString(4));
            r << c.join(u'/');
        }
        return r.join(u' ').toStdString();
    }
    void abre(int dpto, int comensales, const char *total, const char *mesa = "10")
    {
        frmClub::muestra({ dpto, QString::fromUtf8(mesa), comensales, eur(total) });
    }

    // Stays set between openings, so a test that opens the prompt again replaces it first or
    // repeats the same action.
    std::function<void(frmClub &)> accion;
    QStringList abiertas;
    QStringList avisos;
};

TEST_P(Club, TheButtonWritesOneCoversShareOfTheFoodOnEveryLine)
{
    struct Caso
    {
        const char *nombre;
        int dpto;
        std::vector<std::pair<const char *, int>> lineas; // one unit each: price, product
        int comensales;
        const char *total;
        // First row: food 44 / 1,10 = 40, shared by 2 covers = 20; (55 - 20) / 1,10 = 31,81,
        // stored as 32. In the net-price row the food stays 44, the share is 22 and (60,50 - 22) /
        // 1,10 = 35.
        const char *esperado; // every line's "DtoClub/Fp0/Imp0"
    };
    // (55 - 20) / 1,10 = 31,8181...; (55 - 13,3333) / 1,10 = 37,8788...
    const Caso casos[] = {
        { "dos comensales", 1, {}, 2, "55,00", "20,0000/0/32,0000" },
        { "tres comensales, sin redondear", 1, {}, 3, "55,00", "13,3333/0/38,0000" },
        { "sin comensales, sin descuento", 1, {}, 0, "55,00", "0,0000/0/50,0000" },
        { "sin IVA", 3, {}, 2, "55,00", "22,0000/0/33,0000" },
        // Net prices: the food is 44 as booked; the total shown holds the VAT.
        { "precios sin IVA", 2, {}, 2, "60,50", "22,0000/0/35,0000" },
        // 22 / 1,10 x 60 % = 12; (22 - 12) / 1,10 = 9,09...
        { "plato mixto", 1, { { "22,00", 3 } }, 1, "22,00", "12,0000/0/9,0000" },
        // Whole units, halves to the even neighbour.
        { "16,5 da 16", 3, { { "16,50", 2 } }, 1, "16,50", "0,0000/0/16,0000" },
        { "17,5 da 18", 3, { { "17,50", 2 } }, 1, "17,50", "0,0000/0/18,0000" },
    };
    // The box starts unticked and the button itself ticks it, so a ticked box afterwards means the
    // discount was applied.
    accion = [](frmClub &c) {
        EXPECT_FALSE(c.lTavon->isChecked());
        c.bClub->press();
        EXPECT_TRUE(c.lTavon->isChecked());
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // All rows share one database, so the lines of the previous row must go first.
        sql(QStringLiteral("DELETE FROM TiraAbierta;"));
        // An empty list in the row stands for the example table with its food and drink lines.
        if (c.lineas.empty()) {
            mesaEjemplo(c.dpto);
        } else {
            for (const auto &[precio, producto] : c.lineas)
                linea(c.dpto, "10", 1, precio, producto);
        }
        // Another table of the department keeps its lines as they were.
        linea(c.dpto, "11", 1, "5,00", 1);
        abre(c.dpto, c.comensales, c.total);
        const std::string una = c.esperado;
        // The example table has two lines and both must carry the same values, so the expected
        // text is doubled.
        EXPECT_EQ(lineas(), c.lineas.size() == 1 ? una : una + " " + una);
        EXPECT_EQ(lineas("11"), "-/-/-");
    }
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

TEST_P(Club, TheTickedBoxTakesTheDiscountOffAndCancelKeepsAnEarlierOne)
{
    // The four openings below work on the same lines, each starting from what the one before left.
    mesaEjemplo(1);
    // An earlier print of the same table left the discount of two covers on its lines.
    accion = [](frmClub &c) { c.bClub->press(); };
    abre(1, 2, "55,00");
    ASSERT_EQ(lineas(), "20,0000/0/32,0000 20,0000/0/32,0000");

    // With 3 covers an accepted prompt would have written 13,3333 and 38, so the unchanged 20 and
    // 32 show that cancelling wrote nothing.
    accion = [](frmClub &c) { c.bCancelar->press(); };
    abre(1, 3, "55,00");
    EXPECT_EQ(lineas(), "20,0000/0/32,0000 20,0000/0/32,0000");

    // Ticked by hand before the button: no discount, the whole table's net in slot 0.
    accion = [](frmClub &c) {
        // The button toggles the box: ticked beforehand, it ends unticked with a discount of 0,
        // and 55 / 1,10 = 50 is written.
        c.lTavon->setChecked(true);
        c.bClub->press();
        EXPECT_FALSE(c.lTavon->isChecked());
        EXPECT_EQ(t(c.cDtoClub->caption()), "0");
    };
    abre(1, 2, "55,00");
    EXPECT_EQ(lineas(), "0,0000/0/50,0000 0,0000/0/50,0000");

    // Escape is the hidden accept key: it writes the amount the prompt holds, 0 until applied.
    accion = [](frmClub &c) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&c, &escape);
    };
    // Puts a discount back first; otherwise the zeros expected after Escape would already be
    // there.
    sql(QStringLiteral("UPDATE TiraAbierta SET DtoClub = 20, Imp0 = 32;"));
    abre(1, 2, "55,00");
    EXPECT_EQ(lineas(), "0,0000/0/50,0000 0,0000/0/50,0000");
    EXPECT_EQ(abiertas.size(), 4);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

TEST_P(Club, AHandheldsTableIsTheOneWrittenWhateverTheScreenShows)
{
    // The sales screen points at table 10 while the prompt is opened for table 20, so a write that
    // followed the screen would show up on table 10.
    test::EstadoVentasPrueba pantalla;
    pantalla.departamento = QStringLiteral("1");
    pantalla.mesa = QStringLiteral("10");
    mesaEjemplo(1, "10");
    // The handheld's table: its covers and total come from its own lines.
    linea(1, "20", 2, "22,00", 1, 3);
    linea(1, "20", 1, "11,00", 2, 4);
    accion = [](frmClub &c) {
        // The lines carry 3 and 4 covers and the prompt must take 4, the number the food is then
        // divided by.
        EXPECT_EQ(c.mesaClub.comensales, 4);
        EXPECT_EQ(c.mesaClub.total, eur("55,00"));
        c.bClub->press();
    };
    frmClub::muestraMesa(1, QStringLiteral("20"));
    EXPECT_EQ(abiertas, QStringList { QStringLiteral("1/20") });
    // 40 / 4 = 10; (55 - 10) / 1,10 = 40,9...
    EXPECT_EQ(lineas("20"), "10,0000/0/41,0000 10,0000/0/41,0000");
    EXPECT_EQ(lineas("10"), "-/-/- -/-/-");

    // A table without lines: the prompt writes nothing anywhere.
    accion = [](frmClub &c) { c.bClub->press(); };
    // Covers and total are passed in although table 30 has no lines, so the button has figures to
    // work with but no line to update.
    abre(1, 2, "55,00", "30");
    EXPECT_EQ(lineas("10"), "-/-/- -/-/-");
    EXPECT_EQ(lineas("20"), "10,0000/0/41,0000 10,0000/0/41,0000");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

TEST_P(Club, TheScreenshotShowsThePrompt)
{
    mesaEjemplo(1);
    accion = [](frmClub &c) {
        // The picture and the visibility checks belong inside the action, while the prompt is on
        // screen; once it closes, its children are no longer visible.
        EXPECT_TRUE(test::guardaEnPantalla(c, QStringLiteral("frmClub")));
        EXPECT_TRUE(c.bClub->isVisible());
        EXPECT_FALSE(c.bAceptar->isVisible());
        EXPECT_FALSE(c.cDtoClub->isVisible());
        EXPECT_EQ(t(c.bClub->text()), "Aplicar Descuento Quibar");
        EXPECT_EQ(t(c.lTavon->text()), "Descuento Club");
        c.bCancelar->press();
    };
    abre(1, 2, "55,00");
    EXPECT_EQ(lineas(), "-/-/- -/-/-");
}

// TEST_P bodies are only patterns; they run once the suite is instantiated.
KUZ_INSTANTIATE_DB_TEST(Club);

} // namespace
