// The current table's lines, totals and covers on the sales screen.
#include "sales/fKUZ.h"

#include "data/tira/Totales.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/PantallaVentas.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDialog>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// The totals alone: exact sums, the VAT rule and both formats.
TEST(TableTotals, SumsExactlyAndAppliesTheVatRule)
{
    struct Caso
    {
        const char *nombre;
        // Prices are text so that they reach Importe as exact decimals; as doubles, 0.10 + 0.20
        // would already be slightly more than 0.30.
        std::vector<std::pair<double, const char *>> lineas; // units, price
        // A figure such as 1.1 means the price already holds the tax, so 100 stays 100; 0.1 means
        // it is added, so 100 becomes 110.
        double iva;
        // Affects only the total with tax; the plain total keeps its two decimals.
        bool enteros;
        const char *total;
        const char *conIva;
    };
    // Some rows worked out: 2 × 1.50 less 1 × 1.50 is 1.50. 1.45 with 21 % is 1.7545, shown as 2
    // in whole numbers. 3 × 411.50 is 1234.50, with tax 1493.745, and the half goes up to
    // 1.493,75. 0.333 × 3 is 0.999 and shows as 1,00.
    const Caso casos[] = {
        { "sin líneas", {}, 0.1, false, "0,00", "0,00" },
        { "una unidad devuelta", { { 2, "1.50" }, { -1, "1.50" } }, 0, false, "1,50", "1,50" },
        { "0,10 + 0,20", { { 1, "0.10" }, { 1, "0.20" } }, 0, false, "0,30", "0,30" },
        { "10.000 × 0,01", { { 10000, "0.01" } }, 0, false, "100,00", "100,00" },
        { "invitada", { { 3, "0" }, { 1, "2.20" } }, 0, false, "2,20", "2,20" },
        { "IVA incluido", { { 1, "100" } }, 1.1, false, "100,00", "100,00" },
        { "IVA añadido", { { 1, "40" }, { 2, "30" } }, 0.1, false, "100,00", "110,00" },
        { "IVA añadido en enteros", { { 1, "40" }, { 2, "30" } }, 0.1, true, "100,00", "110" },
        { "enteros redondea", { { 1, "1.45" } }, 0.21, true, "1,45", "2" },
        { "miles", { { 3, "411.50" } }, 0.21, false, "1.234,50", "1.493,75" },
        { "fracción de unidad", { { 0.333, "3" } }, 0, false, "1,00", "1,00" },
    };
    for (const Caso &c : casos) {
        std::vector<data::LineaImporte> lineas;
        for (const auto &[unidades, precio] : c.lineas)
            lineas.push_back({ unidades, Importe::fromText(QString::fromLatin1(precio)).value() });
        const data::TotalesMesa t = data::TotalesLineas(lineas, c.iva, c.enteros);
        EXPECT_EQ(t.textoTotal.toStdString(), c.total) << c.nombre;
        EXPECT_EQ(t.textoTotalIva.toStdString(), c.conIva) << c.nombre;
        // What the screen shows reads back as the amount.
        EXPECT_EQ(data::totalDeTexto(t.textoTotal), t.total.redondea(2)) << c.nombre;
    }
    // Text that is no amount reads as a default Importe instead of failing.
    EXPECT_EQ(data::totalDeTexto(QStringLiteral("abc")), Importe());
}

// Department 1 prices with VAT included (figure 1,10), department 2 adds 10 %.
class LineasVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        test::parametrosPantallaVentas();
        cIDKuz = QStringLiteral("1");
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA) VALUES "
            "(1, 'Restaurante', 1, 10), (2, 'Terraza', 2, 10);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
            "(1, 1, 'Caña'), (1, 2, 'Tapa');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, Edo, TipoCargo, Tarifa) VALUES "
            "(1, '3', 2, 3, 1, 2, -1, 1.50, 'Abierta', 'A', 'N'), "
            "(1, '3', 1, 2, 1, 1, 2, 1.50, 'Abierta', 'A', 'N'), "
            "(1, 'O''Hara', 1, 2, 1, 1, 1, 0.10, 'Abierta', 'A', 'N'), "
            "(1, 'O''Hara', 2, 2, 1, 2, 1, 0.20, 'Abierta', 'A', 'N'), "
            "(1, 'O''Hara', 3, 2, 1, 2, 4, 0, 'Abierta', 'I', 'N'), "
            "(2, '9', 1, 4, 1, 1, 1, 40, 'Abierta', 'A', 'M'), "
            "(2, '9', 2, 4, 1, 2, 2, 30, 'Abierta', 'A', 'T');"));
        v = Forms::get<sales::fKUZ>();
        // No test here expects a dialog; one that appears fails the test and is rejected, so the
        // run doesn't hang on it.
        Modal::script([](QDialog &d) {
            ADD_FAILURE() << "diálogo inesperado: " << d.objectName().toStdString();
            d.reject();
        });
    }

    // The screen on department `dpto`, showing `previa` first when given, then `mesa`.
    void muestra(const QString &dpto, const QString &mesa, const QString &panta,
        const QString &comensales, const std::optional<QString> &previa = {})
    {
        // The flag is up while the fields are filled one by one and comes down before the last
        // reload, the one the tests check.
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(dpto);
        // Cleared before the earlier table loads, so keyed digits can't be taken as meant for that
        // one.
        v->cPanta->setText(QString());
        if (previa) {
            v->cMesa->setCaption(*previa);
            v->RefrescaLineas();
        }
        v->cMesa->setCaption(mesa);
        // Keyed text and covers go in after the earlier table's reload, because a reload can
        // overwrite the covers.
        v->cPanta->setText(panta);
        v->cComensales->setCaption(comensales);
        v->lPosicionandoMesa = false;
        v->RefrescaLineas();
    }

    sales::fKUZ *v = nullptr;
};

TEST_P(LineasVentas, ReloadShowsTheTableItsTotalsAndCovers)
{
    struct Caso
    {
        const char *nombre;
        // The covers shown beforehand tell a value left alone (7 stays 7) from one the reload
        // wrote (blank becomes 3).
        const char *dpto, *mesa, *panta, *comensalesAntes;
        std::optional<QString> previa;
        // With "1" the total with tax loses its decimals: table 9 shows 110 instead of 110,00.
        const char *hestrava;
        // Expected
        const char *total, *conIva, *comensales;
        // Kept apart because a new table shows the grid but has no lines for the buttons to work
        // on.
        bool rejilla, botones;
        int ultima; // Secuencia of Data1's current row, 0 when none, -1 no matter
    };
    // Covers of a table without lines come from the keyed text when there is some: "4*" turns 7
    // into 4, and with nothing keyed the 7 stays. With no table chosen, the result depends on the
    // one shown before: after table 3 the covers are blanked, after the empty table 44 the 3
    // stays.
    const Caso casos[] = {
        { "sin departamento", "", "3", "", "7", {}, "0", "0,00", "0,00", "7", false, false, 0 },
        { "devuelta una unidad", "1", "3", "", "", {}, "0", "1,50", "1,50", "3", true, true, 2 },
        { "0,10 + 0,20 e invitada", "1", "O'Hara", "", "", {}, "0", "0,30", "0,30", "2", true, true,
            3 },
        { "IVA añadido", "2", "9", "", "", {}, "0", "100,00", "110,00", "4", true, true, 2 },
        { "IVA añadido en enteros", "2", "9", "", "", {}, "1", "100,00", "110", "4", true, true,
            2 },
        { "mesa nueva con pax tecleados", "1", "44", "4*", "7", {}, "0", "0,00", "0,00", "4", true,
            false, 0 },
        { "mesa nueva sin teclado", "1", "44", "", "7", {}, "0", "0,00", "0,00", "7", true, false,
            0 },
        { "sin mesa tras una con líneas", "1", "", "", "3", QStringLiteral("3"), "0", "0,00",
            "0,00", "", false, false, -1 },
        { "sin mesa tras una vacía", "1", "", "", "3", QStringLiteral("44"), "0", "0,00", "0,00",
            "3", false, false, 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lFormatoImpHestrava = QString::fromLatin1(c.hestrava);
        // Starts from the opposite of what is expected, so a reload that forgets to set the grid
        // or the buttons fails.
        v->dxDBGrid1->setVisible(!c.rejilla);
        for (auto *b : { v->bBorrar, v->bArriba, v->bAbajo })
            b->setEnabled(!c.botones);
        // The exception to the inverted start: this reload is expected to leave the widgets alone,
        // so they begin in the state they should keep.
        if (QByteArray(c.dpto).isEmpty()) {
            // Nothing else changes without a department.
            v->dxDBGrid1->setVisible(false);
            for (auto *b : { v->bBorrar, v->bArriba, v->bAbajo })
                b->setEnabled(false);
        }
        muestra(QString::fromLatin1(c.dpto), QString::fromUtf8(c.mesa),
            QString::fromLatin1(c.panta), QString::fromLatin1(c.comensalesAntes), c.previa);
        EXPECT_EQ(v->lTotal->text().toStdString(), c.total);
        EXPECT_EQ(v->lTotalIva->text().toStdString(), c.conIva);
        EXPECT_EQ(v->cComensales->caption().toStdString(), c.comensales);
        // The form is never shown in these tests, so isVisible() would be false throughout;
        // isVisibleTo() tells whether the grid would show along with its form.
        EXPECT_EQ(v->dxDBGrid1->isVisibleTo(v), c.rejilla);
        EXPECT_EQ(v->bBorrar->isEnabled(), c.botones);
        EXPECT_EQ(v->bArriba->isEnabled(), c.botones);
        EXPECT_EQ(v->bAbajo->isEnabled(), c.botones);
        // A negative row means there is no current line, and reading a value is skipped then.
        // Where there are lines, the expected number is the last one, such as 3 for O'Hara.
        const int ultima
            = v->Data1->currentRow() < 0 ? 0 : v->Data1->value(QStringLiteral("Secuencia")).toInt();
        if (c.ultima >= 0) {
            EXPECT_EQ(ultima, c.ultima);
        }
    }
}

// The grid lists the table's lines in booking order under its captions.
TEST_P(LineasVentas, TheGridShowsTheLinesInOrder)
{
    muestra(QStringLiteral("1"), QStringLiteral("3"), QString(), QString());
    const struct
    {
        const char *caption;
        Qt::Alignment alineacion;
    } columnas[] = { { "Comensal", Qt::AlignLeft }, { "Ord.", Qt::AlignLeft },
        { "Sec.", Qt::AlignRight }, { "Desc.", Qt::AlignLeft }, { "Uni.", Qt::AlignRight },
        { "Importe", Qt::AlignRight } };
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(v->dxDBGrid1->column(c).caption.toStdString(), columnas[c].caption);
        // Only the horizontal part is compared, as a column's alignment may carry vertical flags
        // too.
        EXPECT_EQ(
            v->dxDBGrid1->column(c).alignment & Qt::AlignHorizontal_Mask, columnas[c].alineacion)
            << c;
    }
    // Fatal on a mismatch, since the checks below read rows 0 and 1 by index.
    ASSERT_EQ(v->Data1->rowCount(), 2);
    EXPECT_EQ(v->Data1->value(0, QStringLiteral("Secuencia")).toInt(), 1);
    EXPECT_EQ(v->Data1->value(0, QStringLiteral("Desc2")).toString(), QStringLiteral("Caña"));
    EXPECT_EQ(v->Data1->value(1, QStringLiteral("Desc2")).toString(), QStringLiteral("Tapa"));
    // Data3 must hold the same two lines in the same order as Data1.
    EXPECT_EQ(v->Data3->rowCount(), 2);
    EXPECT_EQ(v->Data3->value(1, QStringLiteral("Secuencia")).toInt(), 2);
}

// A dropped connection ends the reload with zero totals. Outside a transaction the connection is
// opened again at once; under a transaction another routine owns it is left alone until that
// transaction ends, so the owner's commit fails instead of half-committing.
TEST_P(LineasVentas, ALostConnectionIsReopenedOnlyOutsideATransaction)
{
    muestra(QStringLiteral("1"), QStringLiteral("3"), QString(), QString());
    // A known starting total, so the 0,00 seen later can only come from the cut.
    ASSERT_EQ(v->lTotal->text(), QStringLiteral("1,50"));

    // A session the server ended is opened again before the read goes; a connection closed here
    // (SQLite's cut) reads nothing once, and the screen reopens it.
    cutConnection();
    v->RefrescaLineas();
    EXPECT_EQ(v->lTotal->text(), isPostgres() ? QStringLiteral("1,50") : QStringLiteral("0,00"));
    // Holds on both databases: however the read went, the reload must leave an open connection
    // behind.
    EXPECT_TRUE(db().isOpen());
    v->RefrescaLineas();
    EXPECT_EQ(v->lTotal->text(), QStringLiteral("1,50"));

    if (!isPostgres())
        return; // an SQLite file cannot be cut from under an open transaction
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        // An uncommitted change that serves as a marker: if covers of 9 showed up at the end, part
        // of the lost transaction would have survived.
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE TiraAbierta SET Comensales = 9 WHERE "
                                             "Departamento = 1 AND Mesa = '3'"))
                        .ok());
        cutConnection();
        v->RefrescaLineas();
        EXPECT_EQ(v->lTotal->text(), QStringLiteral("0,00"));
        // The reload must not end or replace a transaction it didn't start; its owner still sees
        // it as running and learns of the loss from the commit.
        EXPECT_TRUE(db().inTransaction());
        EXPECT_FALSE(t.commit().ok());
    }
    // The block has closed and its Transaction is gone, so this reload may reconnect and reads the
    // lines again.
    v->RefrescaLineas();
    EXPECT_EQ(v->lTotal->text(), QStringLiteral("1,50"));
    // Covers are back at 3, not 9, so the update went down with the cut connection.
    EXPECT_EQ(v->cComensales->caption(), QStringLiteral("3"));
}

// TEST_P bodies run only through an instantiation; this one supplies the database parameter that
// isPostgres() depends on.
KUZ_INSTANTIATE_DB_TEST(LineasVentas);

} // namespace
