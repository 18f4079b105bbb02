#include "customers/frmSelecDto.h"

#include "dialogs/DialogosNombre.h"
#include "platform/forms/Modal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"

#include <QCoreApplication>
#include <QTest>

#include <functional>

using namespace kuz;
using namespace kuz::platform;
using kuz::customers::frmSelecDto;
using kuz::customers::ModeloSinDto;
using kuz::test::t;

namespace {

// Table 10 of department 1: line 1 a steak (its own description empty: the product's shows),
// 2 half a wine kept out of discounts before, 3 a coffee with a description of its own, booked
// out of order. Table 11 and table 10 of department 2 hold one line each, never shown.
class SelecDto : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        sql(QStringLiteral(
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion) VALUES "
            "(1, 1, 'Entrecot'), (1, 2, 'Vino'), (1, 3, 'Café');"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, \"Desc\", "
            "Unidades, Importe, NoAplicaDto) VALUES "
            "(1, '10', 3, 1, 3, 'Café solo', 1, 1.2, 0), (1, '10', 1, 1, 1, '', 2, 0.3, 0), "
            "(1, '10', 2, 1, 2, NULL, 0.5, 11, 1), (1, '11', 1, 1, 1, '', 1, 22, 0), "
            "(2, '10', 1, 1, 1, '', 1, 22, 0);"));
        ventas.departamento = QStringLiteral("1");
        ventas.mesa = QStringLiteral("10");
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmSelecDto") {
                auto &s = static_cast<frmSelecDto &>(d);
                if (alAbrir)
                    alAbrir(s);
                if (s.isVisible())
                    s.reject();
                return;
            }
            avisos << test::textoDialogo(d);
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        DbTest::TearDown();
    }

    // Opens the dialog by name, as the discounts dialog does.
    void abre(std::function<void(frmSelecDto &)> accion)
    {
        alAbrir = std::move(accion);
        EXPECT_TRUE(dialogs::AbreDialogo(QStringLiteral("frmSelecDto"), nullptr, nullptr));
        alAbrir = {};
    }
    // Each row as the grid shows it, "mark|Sec.|Descripcion|Uni.|Importe" ("X" ticked).
    static std::string rejilla(const frmSelecDto &s)
    {
        QStringList filas;
        const ModeloSinDto &m = *s.lineas;
        for (int r = 0; r < m.rowCount(); ++r) {
            QStringList celdas;
            celdas << (m.data(m.index(r, 0), Qt::CheckStateRole).toInt() == Qt::Checked
                    ? QStringLiteral("X")
                    : QStringLiteral("-"));
            for (int c = 1; c < m.columnCount(); ++c)
                celdas << m.data(m.index(r, c)).toString();
            filas << celdas.join(u'|');
        }
        return t(filas.join(u' '));
    }
    // A tap on the mark of row `fila`, as a finger gives it.
    static void toca(frmSelecDto &s, int fila)
    {
        const QRect r = s.DataGrid1->visualRect(s.lineas->index(fila, ModeloSinDto::Marca));
        QTest::mouseClick(s.DataGrid1->viewport(), Qt::LeftButton, {}, r.center());
    }
    // The stored marks of the lines of table 10 of department 1, in line order, "Sec.|mark".
    std::string marcas()
    {
        return t(filas({ "SELECT Secuencia, NoAplicaDto FROM TiraAbierta WHERE Departamento = 1 "
                         "AND Mesa = '10' ORDER BY Secuencia" })
                     .join(u' '));
    }

    test::EstadoVentasPrueba ventas;
    std::function<void(frmSelecDto &)> alAbrir;
    QStringList avisos;
};

TEST_P(SelecDto, ShowsTheTablesLinesAndWritesAMarkWhenTheLineIsLeft)
{
    abre([&](frmSelecDto &s) {
        EXPECT_EQ(t(s.windowTitle()), "Seleccionar Artículos sin Descuento...");
        QStringList cabeceras;
        for (int c = 0; c < s.lineas->columnCount(); ++c)
            cabeceras << s.lineas->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(t(cabeceras), "No Aplicar Dto|Sec.|Descripcion|Uni.|Importe");
        EXPECT_EQ(rejilla(s), "-|1|Entrecot|2|0,30 X|2|Vino|0,5|11,00 -|3|Café solo|1|1,20");
        EXPECT_TRUE(s.bArriba->isEnabled());
        EXPECT_TRUE(s.bAbajo->isEnabled());
        EXPECT_EQ(t(s.bArriba->toolTip() + u'|' + s.bAbajo->toolTip()),
            "Apunte anterior|Apunte siguiente");
        EXPECT_EQ(s.filaActual(), 0);
        // The description is shown, never edited.
        const QModelIndex desc = s.lineas->index(0, ModeloSinDto::Descripcion);
        EXPECT_FALSE(s.lineas->flags(desc) & Qt::ItemIsEditable);
        QTest::mouseDClick(
            s.DataGrid1->viewport(), Qt::LeftButton, {}, s.DataGrid1->visualRect(desc).center());
        QTest::keyClicks(s.DataGrid1, QStringLiteral("xyz"));
        EXPECT_EQ(t(s.lineas->data(desc).toString()), "Entrecot");
        EXPECT_EQ(s.filaActual(), 0);

        // A tick stays on screen until the line is left.
        toca(s, 0);
        EXPECT_EQ(rejilla(s).substr(0, 2), "X|");
        EXPECT_EQ(marcas(), "1|0 2|1 3|0");
        EXPECT_TRUE(test::guardaEnPantalla(s, QStringLiteral("frmSelecDto")));
        s.bAbajo->press();
        EXPECT_EQ(s.filaActual(), 1);
        EXPECT_EQ(marcas(), "1|1 2|1 3|0");
        // Cleared with the space bar, written by Command1, which closes.
        QTest::keyClick(s.DataGrid1, Qt::Key_Space);
        s.Command1->press();
        EXPECT_FALSE(s.isVisible());
        EXPECT_EQ(s.result(), QDialog::Accepted);
    });
    EXPECT_EQ(marcas(), "1|1 2|0 3|0");
    // Other tables keep theirs.
    EXPECT_EQ(t(filas({ "SELECT Departamento, Mesa, NoAplicaDto FROM TiraAbierta WHERE "
                        "Departamento <> 1 OR Mesa <> '10' ORDER BY Departamento" })
                      .join(u' ')),
        "1|11|0 2|10|0");

    // The next opening shows what was stored; a line ticked and cleared again writes nothing;
    // the arrows stop at the ends.
    abre([&](frmSelecDto &s) {
        EXPECT_EQ(rejilla(s).substr(0, 2), "X|");
        s.bAbajo->press();
        s.bAbajo->press();
        s.bAbajo->press();
        EXPECT_EQ(s.filaActual(), 2);
        toca(s, 2);
        toca(s, 2);
        s.bArriba->press();
        EXPECT_EQ(s.filaActual(), 1);
        s.bArriba->press();
        s.bArriba->press();
        EXPECT_EQ(s.filaActual(), 0);
        s.Command1->press();
    });
    EXPECT_EQ(marcas(), "1|1 2|0 3|0");
    EXPECT_EQ(t(avisos), "");
}

TEST_P(SelecDto, TheCloseBoxKeepsOnlyTheLinesLeftBefore)
{
    abre([&](frmSelecDto &s) {
        toca(s, 0);
        toca(s, 2); // leaves line 1: written; ticks line 3
        toca(s, 1); // leaves line 3: written; clears line 2, still current
        s.reject();
    });
    EXPECT_EQ(marcas(), "1|1 2|1 3|1");
}

TEST_P(SelecDto, ATableWithoutLinesShowsAnEmptyGridAndCommand1JustCloses)
{
    ventas.mesa = QStringLiteral("20");
    bool cerrado = false;
    abre([&](frmSelecDto &s) {
        EXPECT_EQ(s.lineas->rowCount(), 0);
        EXPECT_EQ(s.filaActual(), -1);
        EXPECT_FALSE(s.bArriba->isEnabled());
        EXPECT_FALSE(s.bAbajo->isEnabled());
        QTest::keyClick(s.DataGrid1, Qt::Key_Space);
        s.Command1->press();
        cerrado = !s.isVisible() && s.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(cerrado);
    EXPECT_EQ(t(avisos), "");
}

// Another terminal renumbers the table between this one's reading and its tick: the mark
// lands on the line that was ticked, not on the one that took its number.
TEST_P(SelecDto, ARenumberingByAnotherTerminalLeavesTheMarkOnTheTickedLine)
{
    sql(QStringLiteral("UPDATE TiraAbierta SET NoAplicaDto = 0;"));
    auto otro = secondConnection();
    abre([&](frmSelecDto &s) {
        ASSERT_EQ(rejilla(s).substr(0, 12), "-|1|Entrecot");
        for (const char *q : { "UPDATE TiraAbierta SET Secuencia = 9 WHERE Codigo = 1 AND "
                               "Departamento = 1 AND Mesa = '10'",
                 "UPDATE TiraAbierta SET Secuencia = 1 WHERE Codigo = 2",
                 "UPDATE TiraAbierta SET Secuencia = 2 WHERE Secuencia = 9" }) {
            auto r = otro->exec(QString::fromLatin1(q));
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
        }
        toca(s, 0);
        s.Command1->press();
    });
    EXPECT_EQ(t(filas({ "SELECT Codigo, Secuencia, NoAplicaDto FROM TiraAbierta WHERE "
                        "Departamento = 1 AND Mesa = '10' ORDER BY Codigo" })
                      .join(u' ')),
        "1|2|1 2|1|0 3|3|0");
    EXPECT_EQ(t(avisos), "");
}

// A line that another terminal took off the table (moved, or charged) while it was ticked here:
// nothing is written anywhere, the notice says so and the grid shows the table as it is now.
TEST_P(SelecDto, ALineGoneFromTheTableWritesNothingAndTheGridIsReadAgain)
{
    const struct
    {
        const char *caso;
        const char *cambio; // by the other terminal
        bool conCommand1; // else by moving to the next line
    } casos[] = {
        { "moved, then the line is left", "UPDATE TiraAbierta SET Mesa = '12' WHERE Codigo = 1",
            false },
        { "charged, then Command1", "DELETE FROM TiraAbierta WHERE Codigo = 1", true },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        sql(QStringLiteral("DELETE FROM TiraAbierta;"
                           "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, "
                           "Codigo, \"Desc\", Unidades, Importe, NoAplicaDto) VALUES "
                           "(1, '10', 1, 1, 1, '', 2, 0.3, 0), (1, '10', 2, 1, 2, '', 0.5, 11, 1), "
                           "(1, '10', 3, 1, 3, 'Café solo', 1, 1.2, 0);"));
        avisos.clear();
        auto otro = secondConnection();
        abre([&](frmSelecDto &s) {
            toca(s, 0);
            auto r = otro->exec(QString::fromLatin1(c.cambio));
            ASSERT_TRUE(r.ok()) << r.error().toStdString();
            if (c.conCommand1)
                s.Command1->press();
            else
                s.bAbajo->press();
            QCoreApplication::processEvents();
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(rejilla(s), "X|2|Vino|0,5|11,00 -|3|Café solo|1|1,20");
            EXPECT_EQ(s.filaActual(), 0);
            EXPECT_TRUE(s.bAbajo->isEnabled());
            // What is left works as before.
            toca(s, 0);
            s.Command1->press();
            EXPECT_FALSE(s.isVisible());
        });
        EXPECT_EQ(t(avisos),
            "Seleccionar Artículos sin Descuento...: La línea 1 ya no está en la mesa; se "
            "vuelven a leer sus líneas.");
        EXPECT_EQ(marcas(), "2|0 3|0");
        EXPECT_EQ(
            t(filas({ "SELECT COUNT(*) FROM TiraAbierta WHERE NoAplicaDto <> 0" }).join(u' ')),
            "0");
    }
}

// A write that fails keeps the tick on screen and the dialog open; the line left is written
// once it can be, by Command1 from another line.
TEST_P(SelecDto, AFailedWriteIsToldAndKeptForTheNextTry)
{
    abre([&](frmSelecDto &s) {
        rehusa("UPDATE", QStringLiteral("TiraAbierta"));
        toca(s, 0);
        s.bAbajo->press();
        EXPECT_EQ(s.filaActual(), 1);
        s.Command1->press();
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(rejilla(s).substr(0, 2), "X|");
        ASSERT_EQ(avisos.size(), 2);
        // The rule's own message under the window's words: no driver text, no SQL.
        for (const QString &a : avisos)
            EXPECT_EQ(t(a),
                "Seleccionar Artículos sin Descuento...: No se ha podido guardar la marca de "
                "la línea:\nprueba de fallo");
        dejaDeRehusar();
        s.Command1->press();
        EXPECT_FALSE(s.isVisible());
    });
    EXPECT_EQ(marcas(), "1|1 2|1 3|0");
}

KUZ_INSTANTIATE_DB_TEST(SelecDto);

} // namespace
