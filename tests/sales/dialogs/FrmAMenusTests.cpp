// The set-menu dish picker over a sales screen on a table whose last line is the menu: each
// touch on a dish's caption books a line of its own, with the course, person, units, sequence
// and supplement its rules give; the rest of a tile only builds the choice text.
#include "data/tira/LineaTira.h"
#include "dialogs/frmNum.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "sales/dialogs/frmAMenus.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSqlRecord>
#include <QTest>

#include <gtest/gtest.h>

namespace frm_amenus_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::sales::frmAMenus;
using kuz::terminal::Param;

// Keys of the menu (family 2, product 30): 0 "Filete" (3,50 of supplement), 9 "Flan", 10
// "Tarta" (with options of its own); 20 holds a row without a description.
class FrmAMenus : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A fatal failure or a skip in the base class only leaves the base's own SetUp, so it has
        // to be checked here before anything touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        m_pregunta = terminal::lPreguntaPosicionPlato;
        m_idKuz = terminal::cIDKuz;
        // The figures can be told apart in a booked line: Filete costs 12 but has a supplement of
        // 3.50, the menu costs 14, and Filete's row in Combos carries 3 units where a plain touch
        // must book 1. Tarta has a row in Atributos, and that gives it options.
        sql(test::comedorMenus()
            + QStringLiteral(
                "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
                "(2, 'Carnes', 0), (3, 'Postres', 0);"
                "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                "SuplementoMenu, OrdenPlatoCocina) VALUES (2, 30, 'Menú', 14, 0, 0), "
                "(2, 31, 'Filete', 12, 3.50, 0), (3, 32, 'Flan', 4, 0, 0), "
                "(3, 33, 'Tarta', 5, 0, 0), (3, 34, 'Natillas', 4, 0, 0);"
                "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, "
                "Descripcion, Orden, Unidades, FK_GRUPO, CTexto, CFondo, CogerUnidadAuto) VALUES "
                "(2, 30, 0, 2, 31, 'Filete', 0, 3, 0, 0, 10, 0), "
                "(2, 30, 0, 3, 32, 'Flan', 9, 1, 1, 0, 13, 0), "
                "(2, 30, 0, 3, 33, 'Tarta', 10, 1, 1, 0, 13, 0), "
                "(2, 30, 0, 3, 34, NULL, 20, 1, 1, 0, 13, 0);"
                "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
                "Codigo, Descripcion, CTexto, CFondo, Precio) VALUES "
                "(3, 33, 0, 0, 0, 'Con nata', 0, 15, 0);"));
        Param.lMenusAvanzado = 0;
        Param.lTrabajaBarra = QStringLiteral("0");
        Param.lAjustarPantalla = QStringLiteral("0");
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        // No person answers the dialogs, so this handler does it, noting each text first. The
        // order of the checks matters: frmAtrib is rejected and left at once, a keypad gets its
        // text from tecleos, and the rest are accepted.
        Modal::script([this](QDialog &d) {
            vistos << test::textoDialogo(d);
            if (d.objectName() == u"frmNum")
                titulos << d.windowTitle();
            if (d.objectName() == u"frmAtrib") {
                // Counting while the options dialog is still open shows whether the dish's line
                // was already written; a count taken after the touch could not tell.
                lineasAlAbrirOpciones = cuenta(QStringLiteral("12"));
                d.reject();
                return;
            }
            if (!test::tecleaSiEsTeclado(d, tecleos))
                d.accept();
        });
        mesa(QStringLiteral("12"), 5);
    }

    void TearDown() override
    {
        // The handler holds a pointer to this fixture, so it goes before anything else is taken
        // down.
        Modal::script({});
        // The picker points at the sales screen through frm, so it is unloaded before the screen.
        if (Forms::loaded<frmAMenus>())
            Forms::unload<frmAMenus>();
        Forms::unload<sales::fKUZ>();
        Param = m_param;
        terminal::lPreguntaPosicionPlato = m_pregunta;
        terminal::cIDKuz = m_idKuz;
        Clock::reset();
        DbTest::TearDown();
    }

    // Table `codigo` with `lineas` lines, the last one the menu, on the sales screen; its
    // picker opened as the screen opens it, at its first activation.
    void mesa(const QString &codigo, int lineas)
    {
        // A picker left from an earlier call is thrown away, so that activate() below is again a
        // first activation, on the new table.
        if (Forms::loaded<frmAMenus>())
            Forms::unload<frmAMenus>();
        // With lineas 5 this writes sequences 1 to 4 with code 31 and sequence 5 with code 30;
        // with 0 it writes nothing. Lines already on the table stay, so a second call for the same
        // table with lineas above 0 would repeat the sequences from 1.
        for (int s = 1; s <= lineas; ++s)
            sql(QStringLiteral("INSERT INTO TiraAbierta (Departamento, Secuencia, Mesa, "
                               "Comensales, Categoria, Codigo, N_Tiquet, Camarero, Unidades, "
                               "Importe, Edo) VALUES (1, %1, '%2', 4, 2, %3, 77, 2, 1, 14, "
                               "'Pendiente')")
                    .arg(s)
                    .arg(codigo)
                    .arg(s == lineas ? 30 : 31));
        test::enMesaVentas(*v, codigo, 1);
        v->Data1->moveLast();
        // These two values turn up in the booked line: 2 as Persona when the person is kept, and
        // the text below as Atributo.
        v->nPosPlato->setCaption(QStringLiteral("2"));
        v->cAtributo = QStringLiteral("sin sal");
        w = Forms::get<frmAMenus>();
        w->frm = v;
        w->cCódigo->setCaption(QStringLiteral("30"));
        w->cCategoría = 2;
        w->lCombo = true;
        w->activate();
        vistos.clear();
    }

    int cuenta(const QString &codigo)
    {
        // A failed query gives -1, a count no table can have, so it cannot pass for an empty
        // table.
        auto r = db().scalar(
            QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Mesa = ?"), { codigo });
        return r.ok() ? r->toInt() : -1;
    }

    // The newest line of the table: "Secuencia|Codigo|Orden|Unidades|Importe|Persona".
    QString ultima(const QString &codigo = QStringLiteral("12"))
    {
        // Newest goes by ID and not by Secuencia, because the number given to a line is itself
        // under test. Callers pick fields by position: 2 is the course, 3 the units, 5 the person.
        return fila(QStringLiteral("SELECT Secuencia, Codigo, Orden, Unidades, "
                                   "ROUND(Importe, 4), Persona FROM TiraAbierta WHERE Mesa = ? "
                                   "ORDER BY ID DESC LIMIT 1"),
            { codigo });
    }

    // The first row of `consulta` as "value|value" (trimmed; "Null" for Null).
    QString fila(const QString &consulta, const QVariantList &valores = {})
    {
        auto r = db().first(consulta, valores);
        if (!r.ok() || !r->has_value())
            return QString();
        QStringList out;
        for (int k = 0; k < (*r)->count(); ++k) {
            const QVariant x = (*r)->value(k);
            out << (x.isNull() ? QStringLiteral("Null") : x.toString().trimmed());
        }
        return out.join(u'|');
    }

    static QString numeros(QString fila)
    {
        // Rewrites each part that reads as a number in its shortest form, so "3.5000" becomes
        // "3.5"; "sin sal", "Null" or an empty part stay as they are. One expected row then serves
        // whatever number format the database returns. QString::number keeps six significant
        // digits, so longer figures would be rounded.
        QStringList p = fila.split(u'|');
        for (QString &t : p)
            if (bool ok = false; t.toDouble(&ok), ok)
                t = QString::number(t.toDouble());
        return p.join(u'|');
    }

    // Forms creates and destroys both windows; these are borrowed pointers. mesa() renews w, and a
    // test that unloads the picker must fetch it again.
    sales::fKUZ *v = nullptr;
    frmAMenus *w = nullptr;
    QStringList vistos;
    QStringList tecleos;
    QStringList titulos;
    // It stays -1 until the options dialog opens, so a dialog that never came is not mistaken for
    // an empty table.
    int lineasAlAbrirOpciones = -1;

private:
    terminal::TerminalParams m_param;
    bool m_pregunta = false;
    QString m_idKuz;
};

TEST_P(FrmAMenus, ATouchOnADishCaptionBooksTheRowOfTheTable)
{
    Clock::set(QDateTime(QDate(2024, 5, 10), QTime(23, 59, 30)));
    QTest::mouseClick(w->lBoton(0), Qt::LeftButton, {}, w->lBoton(0)->rect().center());
    ASSERT_EQ(cuenta(QStringLiteral("12")), 6);
    const QStringList fila = filas({ "SELECT Departamento, Secuencia, Mesa, Comensales, "
                                     "Categoria, Codigo, N_Tiquet, Camarero, Orden, Atributo, "
                                     "compuesto, \"Desc\", Unidades, "
                                     "ROUND(Importe, 4), Habitacion, FormadePago, Reserva, Edo, "
                                     "IDKuz, Moneda, Tarifa, nMesaOrden, CodCombinado, "
                                     "CatCombinado, ROUND(ImporteCombinado, 4), DescCombinado, "
                                     "TipoCargo, FK_CodUnidad, Persona, NoImprimir, EsMensaje, "
                                     "ID_Origen FROM TiraAbierta WHERE Mesa = '12' AND "
                                     "Secuencia = 6" });
    // Read against the fixture: ticket 77, waiter 2 and 4 diners are those of the menu's line, 3.5
    // is the supplement and not the price 12, and nMesaOrden is 12 because the table's code is a
    // number.
    EXPECT_EQ(numeros(fila.value(0)).toStdString(),
        std::string("1|6|12|4|2|31|77|2|0|sin sal|0|Null|1|3.5|Null|0|0|Pendiente|B|EUR||12|"
                    "0|0|0||A|CH|2|0|0|Null"));
    EXPECT_EQ(filas({ "SELECT Fecha, Hora FROM TiraAbierta WHERE Mesa = '12' AND Secuencia = 6" })
                  .value(0)
                  .section(u'|', 1)
                  .left(8),
        QStringLiteral("23:59:30"));
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'\n').toStdString();
    EXPECT_EQ(w->cUnidadPlato->text(), QStringLiteral("1"));
    EXPECT_TRUE(w->lSelSup->isVisibleTo(w));
    test::guardaSitioDeLaPrueba(QStringLiteral("frmAMenus"));

    // No supplement, a table whose code is no number, five touches of one dish.
    mesa(QStringLiteral("T5"), 1);
    for (int i = 0; i < 5; ++i)
        w->lBoton_Click(9);
    EXPECT_EQ(cuenta(QStringLiteral("T5")), 6);
    // DISTINCT folds equal lines into one row. With the amount cut off, "|0" means an empty unit
    // code, where Filete had CH, and nMesaOrden 0 for a code like T5.
    EXPECT_EQ(filas({ "SELECT DISTINCT ROUND(Importe, 4), FK_CodUnidad, nMesaOrden FROM "
                      "TiraAbierta WHERE Mesa = 'T5' AND Codigo = 32" })
                  .value(0)
                  .section(u'|', 1),
        QStringLiteral("|0"));
    // A key whose row has no description shows no dish and books nothing.
    w->lBoton_Click(20);
    w->lBoton_Click(30);
    EXPECT_EQ(cuenta(QStringLiteral("T5")), 6);
}

// One combination of the two terminal rules, the courses stored for family and product, and the
// ribbon pressed. cinta counts from 0 and courses from 1, so ribbon 3 stands for course 4. A
// stored course of 0 means none is set.
struct CasoOrden
{
    const char *nombre;
    const char *deFamilia;
    int porArticulo, ordenFamilia, ordenProducto, cinta; // cinta -1: none down
    int orden;
};

TEST_P(FrmAMenus, TheCourseFollowsTheTerminalsRulesTheFamilyTheProductAndTheRibbons)
{
    // With the family rule on, family course 2 beats ribbon 0. With the product rule, family 3
    // beats product 5, and 5 is used when the family has 0. Ribbon 5 gives course 6 under the
    // family rule but 0 when both rules are off.
    const CasoOrden casos[] = {
        { "family course whatever the ribbon", "1", 0, 2, 0, 0, 2 },
        { "family course 0: the ribbon", "1", 0, 0, 0, 3, 4 },
        { "family rule reads the sixth ribbon", "1", 0, 0, 0, 5, 6 },
        { "by product: the family first", "0", 1, 3, 5, 1, 3 },
        { "by product: the product's", "0", 1, 0, 5, 1, 5 },
        { "by product: then the ribbon", "0", 1, 0, 0, 2, 3 },
        { "neither: the ribbon, not the family", "0", 0, 2, 5, 4, 5 },
        { "neither: the sixth ribbon is not read", "0", 0, 0, 0, 5, 0 },
        { "the seventh ribbon is never read", "1", 1, 0, 0, 6, 0 },
        { "no ribbon down", "0", 0, 0, 0, -1, 0 },
    };
    for (const CasoOrden &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lPonOrdenPlatosdeFamilia = QString::fromLatin1(c.deFamilia);
        Param.lPonOrdenPlatosxArticulo = c.porArticulo;
        // Key 0 is Filete, product 31 of family 2, so these are the two stored courses that count.
        // The picker is not reopened between cases, so the touch has to take the new values into
        // account.
        sql(QStringLiteral("UPDATE Categorias SET OrdenPlatoCocina = %1 WHERE IdCategoria = 2;"
                           "UPDATE Productos SET OrdenPlatoCocina = %2 WHERE IdProducto = 31")
                .arg(c.ordenFamilia)
                .arg(c.ordenProducto));
        // Raised in each pass, or the ribbon of the case before could still decide the course,
        // above all in the case with none down.
        for (int i = 0; i < 7; ++i)
            w->bOrden(i)->setValue(false);
        if (c.cinta >= 0)
            QTest::mouseClick(w->bOrden(c.cinta), Qt::LeftButton);
        w->lBoton_Click(0);
        EXPECT_EQ(ultima().section(u'|', 2, 2), QString::number(c.orden));
    }
    // One ribbon down at a time.
    w->bOrden(1)->setValue(true);
    w->bOrden(4)->setValue(true);
    EXPECT_FALSE(w->bOrden(1)->value());
}

// persona is what must end up in the line. The screen starts each case on person 2 and the keypad
// answers 3, so 1, 2 and 3 each tell which path was taken. botonDesactiva says whether the
// terminal shows the switch.
struct CasoPersona
{
    const char *nombre;
    bool pregunta;
    int botonDesactiva;
    bool conmutadorPulsado;
    const char *persona;
    bool teclado;
};

TEST_P(FrmAMenus, ThePersonIsAskedSetToOneOrKeptByTheDepartmentAndTheSwitch)
{
    // With the question off the person stays 2. With it on, the switch gives person 1 without a
    // keypad if it is both shown and pressed in; in the last case it is pressed but not shown, and
    // the keypad opens.
    const CasoPersona casos[] = {
        { "not asked: kept", false, 1, true, "2", false },
        { "switch pressed in: one, no keypad", true, 1, true, "1", false },
        { "switch raised: asked", true, 1, false, "3", true },
        { "no switch shown: asked", true, 0, true, "3", true },
    };
    for (const CasoPersona &c : casos) {
        SCOPED_TRACE(c.nombre);
        terminal::lPreguntaPosicionPlato = c.pregunta;
        Param.lMuestraBotonDesactivaAsignaPersona = c.botonDesactiva;
        v->SSDesactivaPersona->setValue(c.conmutadorPulsado);
        v->nPosPlato->setCaption(QStringLiteral("2"));
        vistos.clear();
        // Given in every case, even where no keypad is expected, so one that opened by mistake
        // would book person 3 and show up.
        tecleos = { QStringLiteral("3") };
        w->lBoton_Click(9);
        EXPECT_EQ(ultima().section(u'|', 5, 5), QString::fromLatin1(c.persona));
        EXPECT_EQ(vistos, c.teclado ? QStringList { QStringLiteral("frmNum") } : QStringList {});
        if (c.teclado) {
            EXPECT_EQ(titulos.value(titulos.size() - 1), QStringLiteral("Asigna Plato a Persona"));
        }
    }
}

struct CasoUnidades
{
    const char *nombre;
    const char *pantalla, *caja;
    const char *unidades; // "" when nothing is booked
};

TEST_P(FrmAMenus, TheUnitsComeFromTheDisplayElseTheUnitsBoxNeverFromTheMenuRow)
{
    // The display comes first: "2.5" there beats 7 in the box. An empty display leaves the box, so
    // 3 gives 3. A display that is no number books nothing and does not fall back to the box,
    // though that holds a valid 1. The first case books 1 although Filete's row in Combos says 3.
    const CasoUnidades casos[] = {
        { "untouched", "", "1", "1" },
        { "decimal comma", "2,5", "1", "2.5" },
        { "decimal point", "2.5", "7", "2.5" },
        { "the units box", "", "3", "3" },
        { "letters in the display", "dos", "1", "" },
        { "two commas", "2,5,", "1", "" },
    };
    for (const CasoUnidades &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Taken anew in each pass, because the cases that book add to the same table.
        const int antes = cuenta(QStringLiteral("12"));
        w->cPanta->setText(QString::fromUtf8(c.pantalla));
        w->cUnidadPlato->setText(QString::fromUtf8(c.caja));
        w->lBoton_Click(0);
        if (*c.unidades) {
            EXPECT_EQ(cuenta(QStringLiteral("12")), antes + 1);
            EXPECT_EQ(numeros(ultima()).section(u'|', 3, 3), QString::fromLatin1(c.unidades));
            EXPECT_EQ(w->cUnidadPlato->text(), QStringLiteral("1"));
        } else {
            EXPECT_EQ(cuenta(QStringLiteral("12")), antes);
        }
        EXPECT_TRUE(w->cPanta->text().isEmpty());
    }
    // The keypad writes the display; a touch on the units box opens the numeric keypad on it.
    for (int k : { 2, 11, 5 })
        w->bNum(k)->press();
    // Keys 2, 11 and 5 give "2,5", so key 11 writes the decimal comma; key 10, pressed below,
    // empties the display.
    EXPECT_EQ(w->cPanta->text(), QStringLiteral("2,5"));
    w->bNum(12)->press(); // "B" does nothing while the terminal does not work as a bar
    w->bNum(10)->press();
    EXPECT_TRUE(w->cPanta->text().isEmpty());
    tecleos = { QStringLiteral("4") };
    QTest::mouseClick(w->cUnidadPlato, Qt::LeftButton);
    EXPECT_EQ(w->cUnidadPlato->text(), QStringLiteral("4"));
}

struct CasoSecuencia
{
    const char *nombre;
    int lineas; // lines of the table, the last the menu; 0: none at all
    int menus; // rows of the menu line in the set-menu view, numbered from 7
    const char *hueco; // a line number taken away before the touch
    int secuencia, tiquet;
    const char *edo;
};

TEST_P(FrmAMenus, TheSequenceFollowsTheMenusRowsElseTheTablesLineCount)
{
    // Five lines give 5 + 1 = 6. Menu rows 7 and 8 give 9, whatever the three lines of the table.
    // Four lines without number 2 leave three, and 3 + 1 = 4 is taken, so the dish gets 5. An
    // empty table has no menu line to follow: the dish gets sequence 2, ticket 0 and state
    // Abierta.
    const CasoSecuencia casos[] = {
        { "five lines", 5, 0, "", 6, 77, "Pendiente" },
        { "after the menu's rows", 3, 2, "", 9, 77, "Pendiente" },
        { "the count's number taken: the next free one", 4, 0, "2", 5, 77, "Pendiente" },
        { "no line on the table", 0, 0, "", 2, 0, "Abierta" },
    };
    int n = 0;
    for (const CasoSecuencia &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString codigo = QStringLiteral("S%1").arg(++n);
        mesa(codigo, c.lineas);
        if (c.menus) {
            for (int k = 0; k < c.menus; ++k)
                sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, "
                                   "Categoria, Codigo, ID) VALUES (1, %1, '%2', 3, 32, %3)")
                        .arg(7 + k)
                        .arg(codigo)
                        .arg(v->Data1->value(QStringLiteral("ID")).toLongLong()));
            // mesa() has already activated a picker, before these rows existed. A new one is
            // needed because the picker reads the menu's rows when it is activated.
            Forms::unload<frmAMenus>();
            w = Forms::get<frmAMenus>();
            w->frm = v;
            w->cCódigo->setCaption(QStringLiteral("30"));
            w->cCategoría = 2;
            w->activate();
        }
        if (*c.hueco)
            sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '%1' AND Secuencia = %2")
                    .arg(codigo, QLatin1String(c.hueco)));
        w->lBoton_Click(9);
        EXPECT_EQ(fila(QStringLiteral("SELECT Secuencia, N_Tiquet, Edo FROM TiraAbierta "
                                      "WHERE Mesa = ? ORDER BY ID DESC LIMIT 1"),
                      { codigo }),
            QStringLiteral("%1|%2|%3").arg(c.secuencia).arg(c.tiquet).arg(QLatin1String(c.edo)));
    }
}

TEST_P(FrmAMenus, TwoTerminalsBookingOnOneTableGetDistinctSequencesRace)
{
    // This picker numbers its next dish 6, after the menu's row 5; the other terminal books
    // line 6 on its own connection between that read and this one's insert.
    sql(QStringLiteral("INSERT INTO TiraAbiertaMenu (Departamento, Secuencia, Mesa, Categoria, "
                       "Codigo, ID) VALUES (1, 5, '12', 3, 32, %1)")
            .arg(v->Data1->value(QStringLiteral("ID")).toLongLong()));
    Forms::unload<frmAMenus>();
    w = Forms::get<frmAMenus>();
    w->frm = v;
    w->cCódigo->setCaption(QStringLiteral("30"));
    w->cCategoría = 2;
    w->activate();
    std::thread t = otroTerminal([](Db &segunda) {
        data::LineaTira linea;
        linea.departamento = 1;
        linea.mesa = QStringLiteral("12");
        linea.categoria = 3;
        linea.codigo = 34;
        linea.unidades = 1;
        linea.idKuz = QStringLiteral("A");
        auto r = data::insertOpenLine(segunda, linea, 6);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
    });
    // Joined before the touch, so the order is fixed: the other line is in place when this picker
    // tries its 6, and the test does not depend on timing.
    t.join();
    w->lBoton_Click(9);
    // The other line keeps 6 and this one moves to 7 instead of failing or repeating the number.
    // IDKuz tells which terminal wrote which.
    EXPECT_EQ(filas({ "SELECT Secuencia, Codigo, IDKuz FROM TiraAbierta WHERE Mesa = '12' AND "
                      "Secuencia > 5 ORDER BY Secuencia" }),
        QStringList({ "6|34|A", "7|32|B" }));
}

TEST_P(FrmAMenus, ADishWithOptionsOpensTheOptionsDialogAfterItsLineIsWritten)
{
    w->lBoton_Click(10);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmAtrib") });
    EXPECT_EQ(lineasAlAbrirOpciones, 6);
    EXPECT_FALSE(Forms::loaded<sales::frmAtrib>());
    EXPECT_TRUE(w->cPanta->text().isEmpty());
}

TEST_P(FrmAMenus, TileTouchesBuildTheChoiceThatAcceptHandsToTheScreen)
{
    // The point (2, 2) lies in the tile's corner, off the caption; a hit on the caption would book
    // a line instead, and the count of 5 below would fail.
    QTest::mouseClick(w->bBoton(0), Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseClick(w->bBoton(9), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(w->cElección->caption(), QStringLiteral("Filete, Flan"));
    EXPECT_EQ(cuenta(QStringLiteral("12")), 5);
    w->bAceptar->press();
    EXPECT_EQ(v->cAtributo, QStringLiteral("Filete, Flan"));
    EXPECT_EQ(w->result(), QDialog::Accepted);

    // No new lines, just a fresh picker with nothing chosen and cAtributo back at "sin sal".
    // Accept then writes an empty text rather than leaving the old one.
    mesa(QStringLiteral("12"), 0);
    w->bAceptar->press();
    EXPECT_EQ(v->cAtributo, QString());
}

// The demo's "Menú del día" as the sales screen shows it.
class FrmAMenusDemo : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        loadDemo();
        m_param = Param;
        Param.lMenusAvanzado = 0;
        Param.lAjustarPantalla = QStringLiteral("0");
    }
    void TearDown() override
    {
        Modal::script({});
        if (Forms::loaded<frmAMenus>())
            Forms::unload<frmAMenus>();
        Param = m_param;
        DbTest::TearDown();
    }
    terminal::TerminalParams m_param;
};

TEST_P(FrmAMenusDemo, Screenshot)
{
    // frm is left unset, with no sales screen behind the picker, so the test keeps to a tile and a
    // ribbon and touches no caption, which would book a line.
    auto *w = Forms::get<frmAMenus>();
    w->cCódigo->setCaption(QStringLiteral("206"));
    w->cDesc->setCaption(QStringLiteral("Menú del día"));
    w->lMuestra->setText(QStringLiteral("Menú del día"));
    w->cCategoría = 2;
    w->show();
    w->activate();
    w->bBoton_Click(1);
    w->bOrden(1)->setValue(true);
    EXPECT_FALSE(w->lBoton(1)->text().isEmpty());
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmAMenus")));
    EXPECT_TRUE(test::guardaEnPantalla(*w, QStringLiteral("frmAMenus_1920"), QSize(1920, 1080)));
}

// A TEST_P suite runs nothing until it is instantiated, so a new fixture in this file needs a line
// of its own here.
KUZ_INSTANTIATE_DB_TEST(FrmAMenus);
KUZ_INSTANTIATE_DB_TEST(FrmAMenusDemo);

} // namespace frm_amenus_tests
