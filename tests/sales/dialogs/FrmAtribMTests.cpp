// The options of an option on the shared page, over a sales screen on a table: what the presses
// hand to the line being built, or, with the options shown as lines of the grid, the lines they
// book; the first key marked; the last choice taken back on a question.
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAtribM.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_atribm_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmAtribM;
using kuz::terminal::Param;

// The sauce (family 3, product 40) has the options "X" on key 0 (0,50 more), "Y" on key 1 and
// "Z" on key 5 (1,20 more); key 2 is empty. The soup (41) has only rows without a caption.
class FrmAtribM : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        // Each option names an article of its own (50, 51, 52), and grid mode books that article.
        // The option's supplement and the article's price differ, as 0.50 and 2 for X. The table
        // starts with sequences 1 and 2, so booked lines begin at 3.
        sql(test::comedorMenus()
            + QStringLiteral(
                "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
                "(3, 'Salsas', 0);"
                "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio) VALUES "
                "(3, 30, 'Carne', 12), (3, 40, 'Salsa', 1), (3, 41, 'Sopa', 3), "
                "(3, 50, 'Pimienta', 2), (3, 51, 'Roquefort', 2.5), (3, 52, 'Setas', 3);"
                "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
                "Codigo, Descripcion, CTexto, CFondo, Precio) VALUES "
                "(3, 40, 0, 3, 50, 'X', 0, 15, 0.50), (3, 40, 1, 3, 51, 'Y', 0, 14, 0), "
                "(3, 40, 5, 3, 52, 'Z', 0, 11, 1.20), (3, 41, 3, 3, 50, '', 0, 15, 0);"
                "INSERT INTO TiraAbierta (Departamento, Secuencia, Mesa, Comensales, Categoria, "
                "Codigo, N_Tiquet, Camarero, Unidades, Importe, Edo) VALUES "
                "(1, 1, '12', 2, 3, 30, 0, 2, 1, 12, 'Abierta'), "
                "(1, 2, '12', 2, 3, 30, 0, 2, 1, 12, 'Abierta');"));
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.lCargaSolo1Atributo = 0;
        Param.lAjustarPantalla = QStringLiteral("0");
        Param.lNoCargaPrecioVentaAtributos = 1;
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        test::enMesaVentas(*v, QStringLiteral("12"), 1);
        v->Data1->moveLast();
        // Answers the dialogs according to si. A message box without the button wanted is accepted
        // so that it closes. Another window is closed through its own button, so its handler runs,
        // and by accept or reject if it is still showing; otherwise the modal loop would not end.
        Modal::script([this](QDialog &d) {
            vistos << test::textoDialogo(d);
            if (auto *m = qobject_cast<QMessageBox *>(&d)) {
                if (QAbstractButton *b = m->button(si ? QMessageBox::Yes : QMessageBox::No))
                    b->click();
                else
                    d.accept();
                return;
            }
            if (auto *b = d.findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->press();
            if (d.isVisible())
                si ? d.accept() : d.reject();
        });
    }

    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<frmAtribM>())
            Forms::unload<frmAtribM>();
        Forms::unload<sales::fKUZ>();
        Param = m_param;
        DbTest::TearDown();
    }

    // As the options dialog opens it: the article, the option's caption, the course chosen.
    frmAtribM *abre(int producto = 40, int orden = 0)
    {
        if (Forms::loaded<frmAtribM>())
            Forms::unload<frmAtribM>();
        auto *w = Forms::get<frmAtribM>();
        w->frm = v;
        w->cCódigo->setCaption(QString::number(producto));
        w->cDesc->setCaption(QStringLiteral("Salsa"));
        w->lMuestra->setText(QStringLiteral("Salsa"));
        // orden is a course counted from 1, with 0 for none, while the ribbons count from 0:
        // course 3 puts down bOrden(2).
        if (orden >= 1)
            w->bOrden(orden - 1)->setValue(true);
        w->cCategoría = 3;
        w->lModi = false;
        w->activate();
        return w;
    }

    // "Secuencia|Codigo|Orden|Unidades|ID_Origen" of the lines after the table's two.
    QStringList lineas()
    {
        QStringList out;
        // Starting after sequence 2 leaves out the fixture's own lines. A query that fails reads
        // as no lines.
        auto r = db().query(QStringLiteral("SELECT Secuencia, Codigo, Orden, Unidades, ID_Origen "
                                           "FROM TiraAbierta WHERE Mesa = '12' AND Secuencia > 2 "
                                           "ORDER BY Secuencia"));
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(f.value(0).toInt())
                       .arg(f.value(1).toInt())
                       .arg(f.value(2).toInt())
                       .arg(f.value(3).toDouble())
                       .arg(f.value(4).toLongLong());
        return out;
    }

    sales::fKUZ *v = nullptr;
    QStringList vistos;
    // The answer the handler gives: true for Yes or accept, false for No or cancel. A test may
    // switch it between two clicks.
    bool si = true;

private:
    terminal::TerminalParams m_param;
};

struct Caso
{
    const char *nombre;
    const char *rejilla;
    int soloUno;
    const char *toques; // "L0" the caption of key 0, "B2" the tile of key 2, "A" accept
    const char *atributo; // what the sales screen holds after ("\n" for CR LF)
    const char *suplemento;
    int lineas; // lines booked
};

TEST_P(FrmAtribM, PressesHandTheChoiceToTheLineOrBookLinesInGridMode)
{
    // The supplement is that of the last press, not a sum: L1 L0 gives 0,5 and L5 twice gives 1,2.
    // With the grid on and soloUno off the screen keeps "previo" and 9, even after accept. With
    // both on, each press is handed over at once; L5 then L1 leaves Y with 1,2, because a
    // supplement of 0 does not overwrite.
    const Caso casos[] = {
        { "accept untouched", "0", 0, "A", "", "0", 0 },
        { "two presses", "0", 0, "L0 L1 A", "X\nY\n", "0", 0 },
        { "only the last supplement", "0", 0, "L1 L0 A", "Y\nX\n", "0,5", 0 },
        { "pressed twice, listed twice", "0", 0, "L5 L5 A", "Z\nZ\n", "1,2", 0 },
        { "an empty caption still presses", "0", 0, "L0 L2 A", "X\n\n", "0", 0 },
        { "closed without accept", "0", 0, "L0", "previo", "9", 0 },
        { "grid: a line each, accept writes nothing", "1", 0, "L0 B1 A", "previo", "9", 2 },
        { "grid: an empty caption books nothing", "1", 0, "L2 A", "previo", "9", 0 },
        { "grid: the last choice handed over", "1", 1, "L5", "Z\n", "1,2", 1 },
        { "grid: a zero supplement keeps the screen's", "1", 1, "L5 L1", "Y\n", "1,2", 2 },
        { "grid: an empty caption still hands over", "1", 1, "L2", "", "9", 0 },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case starts from the two lines again. The screen has to read the table anew after
        // the delete, or its cursor could still stand on a line that is gone.
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia > 2"));
        v->LeeMesas();
        v->Data1->moveLast();
        Param.lMuestraAtributosGrid = QString::fromLatin1(c.rejilla);
        Param.lCargaSolo1Atributo = c.soloUno;
        // Marker values: where "previo" or 9 is still there at the end, the window has left that
        // field of the screen alone.
        v->cAtributo = QStringLiteral("previo");
        v->Suplemento = Importe::fromText(QStringLiteral("9")).value();
        v->nID_Menu = 0;
        frmAtribM *w = abre();
        // The first character picks the control and the rest is the key, so "L5" clicks the
        // caption of key 5 and "B1" the corner of tile 1.
        for (const QString &t : QString::fromLatin1(c.toques).split(u' ')) {
            const int n = t.mid(1).toInt();
            if (t == u"A")
                w->bAceptar2->press();
            else if (t.startsWith(u'L'))
                QTest::mouseClick(w->lBoton(n), Qt::LeftButton, {}, w->lBoton(n)->rect().center());
            else
                QTest::mouseClick(w->bBoton(n), Qt::LeftButton, {}, QPoint(1, 1));
        }
        EXPECT_EQ(v->cAtributo.toStdString(),
            QString::fromLatin1(c.atributo).replace(u'\n', QStringLiteral("\r\n")).toStdString());
        // Both sides are written with two decimals, so 0,5 and 0,50 compare equal.
        EXPECT_EQ(v->Suplemento.toString(2),
            Importe::fromText(QLatin1String(c.suplemento)).value().toString(2));
        EXPECT_EQ(lineas().size(), c.lineas);
    }
}

TEST_P(FrmAtribM, GridLinesTakeTheCourseUnitsAndTheMenuLineTheyHangFrom)
{
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    const qint64 actual = v->Data1->value(QStringLiteral("ID")).toLongLong();
    // 0 stands for no menu line held. The first booking then takes the current line, here the
    // second of the table, and keeps its ID in nID_Menu for the lines that follow.
    v->nID_Menu = 0;
    frmAtribM *w = abre(40, 3);
    w->cUnidadPlato->setText(QStringLiteral("2"));
    w->lBoton_Click(0);
    EXPECT_EQ(v->nID_Menu, actual);
    // Sequence 3 after the table's two lines, article 50 for X, course 3 from the ribbon, 2 units
    // from the box, hanging from the current line.
    EXPECT_EQ(lineas(), QStringList { QStringLiteral("3|50|3|2|%1").arg(actual) });

    // A menu line already held: the lines hang from it, whatever line is current.
    sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia > 2"));
    v->LeeMesas();
    // The cursor goes to the first line while nID_Menu gets an unrelated 4242. If the new line
    // hung from the current one, the expected 4242 would not appear.
    v->Data1->moveFirst();
    v->nID_Menu = 4242;
    w = abre(40, 0);
    w->lBoton_Click(1);
    EXPECT_EQ(lineas(), QStringList { QStringLiteral("3|51|0|1|4242") });

    // Units that are no number: the critical box, and no line.
    w->cUnidadPlato->setText(QStringLiteral("dos"));
    vistos.clear();
    w->lBoton_Click(5);
    EXPECT_EQ(vistos, QStringList { QStringLiteral(": Unidades no válidas: dos") });
    EXPECT_EQ(lineas().size(), 1);
}

TEST_P(FrmAtribM, TheFirstKeyWithACaptionIsMarkedAndNoneWhenAllAreEmpty)
{
    frmAtribM *w = abre(40);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Seleccione opciones"));
    EXPECT_EQ(w->fAcciones->title(), QStringLiteral("Su elección"));
    EXPECT_TRUE(w->cElección->isVisibleTo(w));
    // Key 0 is marked, with a level line from x 80 to 830. The soup's one key has an empty
    // caption, so no key gets a mark there and the line is null, with both ends on one point.
    EXPECT_EQ(w->marcaSup(), QLineF(80, 170, 830, 170));
    EXPECT_EQ(w->lBoton(5)->text(), QStringLiteral("Z"));
    w = abre(41);
    EXPECT_TRUE(w->marcaSup().isNull());
    EXPECT_FALSE(w->lSelSup->isVisibleTo(w));
}

TEST_P(FrmAtribM, AClickOnTheLastChoiceAsksBeforeEmptyingIt)
{
    frmAtribM *w = abre();
    w->lBoton_Click(0);
    w->lBoton_Click(1);
    // Two texts are kept: cElección has the last choice, Y, and cEleccion2 the whole list. A No
    // leaves Y in place; the Yes below empties cElección, while cEleccion2 still holds X and Y.
    si = false;
    QTest::mouseClick(w->cElección, Qt::LeftButton);
    EXPECT_EQ(w->cElección->caption(), QStringLiteral("Y\r\n"));
    si = true;
    QTest::mouseClick(w->cElección, Qt::LeftButton);
    EXPECT_EQ(vistos,
        QStringList(2, QStringLiteral("Eliminar la selección: ¿Desea eliminar la selección?")));
    EXPECT_TRUE(w->cElección->caption().isEmpty());
    EXPECT_EQ(w->cEleccion2->caption(), QStringLiteral("X\r\nY\r\n"));
}

TEST_P(FrmAtribM, Screenshot)
{
    frmAtribM *w = abre(40, 2);
    w->show();
    // One option is chosen and course 2 is down, so the pictures show the window with a choice in
    // progress.
    w->lBoton_Click(0);
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmAtribM")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmAtribM_1920"), QSize(1920, 1080)));
}

// Without this line the TEST_P cases above would not run.
KUZ_INSTANTIATE_DB_TEST(FrmAtribM);

} // namespace frm_atribm_tests
