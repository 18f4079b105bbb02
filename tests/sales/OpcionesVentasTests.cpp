// A product with options pressed on the sales screen: mixed drinks, serving units, attributes
// before and after the insert, article groups; the option loaders; the delete key.
#include "sales/fKUZ.h"

#include "dialogs/Avisos.h"
#include "platform/core/Clock.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/PerfilImpresora.h"
#include "sales/dialogs/frmAMenus.h"
#include "sales/dialogs/frmAtrib.h"
#include "sales/dialogs/frmBorra.h"
#include "sales/dialogs/frmCalen.h"
#include "sales/dialogs/frmCompras.h"
#include "sales/dialogs/frmMotivo.h"
#include "sales/dialogs/frmOrden.h"
#include "sales/panel/ArraysBotones.h"
#include "sales/panel/OpcionesPanel.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/ImprimeTexto.h"
#include "support/MesaVentas.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/ProgramaAnota.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QMessageBox>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Runs the sales screen's own handlers against a test database and compares what they book. SetUp
// seeds a small catalogue, takes the screen and hands its modal dialogs to responde. A test opens
// a table with enMesa, loads toques and respuestas with the answers it wants, and calls a handler.
// While the handler runs, responde uses those answers up in order and notes what was shown in
// vistos, titulos and atributos. The booked rows are then read back from TiraAbierta as text. The
// answers have to be loaded before the press, because a dialog opens and is answered inside the
// handler.
class OpcionesVentas : public test::DbTest
{
public:
    void SetUp() override
    {
        DbTest::SetUp();
        // The time is frozen because two results depend on it: the service calendar has to open on
        // 10 May 2024, and the signature note prints that date and 21:30:00 as part of an exact
        // byte comparison.
        Clock::set(QDateTime(QDate(2024, 5, 10), QTime(21, 30, 0)));
        test::parametrosReserva();
        // This value decides what becomes of a product's options. With "0" they go into the
        // Atributo column of the product's own line, with "1" they are booked as lines of their
        // own with the text between asterisks, and with "2" the options dialog does not open. It
        // is global, so it is set again for each test.
        Param.lMuestraAtributosGrid = QStringLiteral("0");
        Param.lCompruebaSiLimitePlatos = 0;
        lPreguntaPosicionPlato = false;
        cMonedaDpto = QStringLiteral("EUR");
        cIDKuz = QStringLiteral("B");
        // Department 1 sells at the product's own price and department 2 takes its prices from
        // Tarifas_Escandallo. Ron with Cola is therefore 6 + 1.50 = 7.50 in the first and 8 in the
        // second. Ginebra has a fixed combination price of 9, but its tariff row is all zeros,
        // which is how department 2 comes to refuse it. The UPDATE statements follow the insert of
        // the products they change.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IdCodIVA, IVA, "
            "AñadeServicio, CargaServicioPorcentaje, ValorPorcentajeServicio, NoAñadeServicioPax, "
            "FamiliaServicio, ArticuloServicio, PreguntaSelecTarifa, CogePreciosEscandallo) VALUES "
            "(1, 'Barra', 1, 10, 0, 0, 0, 0, 9, 1, 0, 0), "
            "(2, 'Coctelería', 1, 10, 0, 0, 0, 0, 9, 1, 0, 1);"
            "INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN) VALUES (2, 'Ana', 0), "
            "(3, 'Luis', 1);"
            "INSERT INTO Categorias (IdCategoria, Descripcion, OrdenPlatoCocina) VALUES "
            "(1, 'Bebidas', 0), (2, 'Cocina', 0);"
            "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
            "ImporteCombinado, Unidad_Compra, EsGrupoArticulos, LimitePlatos) VALUES "
            "(1, 10, 'Ron', 6, 0, 0, 0, 0), (1, 11, 'Ginebra', 7, 9, 0, 0, 0), "
            "(1, 12, 'Whisky', 5, 0, 1, 0, 0), (1, 14, 'Surtido', 0, 0, 0, 1, 0), "
            "(1, 20, 'Cola', 1.50, 0, 0, 0, 0), (1, 21, 'Tónica', 2.40, 0, 0, 0, 0), "
            "(2, 13, 'Entrecot', 12, 0, 0, 0, 1), (2, 18, 'Foie', 3, 0, 0, 0, 0);"
            "UPDATE Productos SET SuplementoMenu = 0.50 WHERE IdProducto = 18;"
            "UPDATE Productos SET TarifaFija = 1, ImporteCombinadoFijo = 9 WHERE IdProducto = 11;"
            "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden, "
            "CTexto, CFondo) VALUES (1, 10, 1, 20, 'Cola', 0, 0, 14), "
            "(1, 10, 1, 21, 'Tónica', 1, 0, 11), (1, 11, 1, 21, 'Tónica', 0, 0, 11);"
            "INSERT INTO Tarifas_Escandallo (Categoria, Producto, FK_IDDepartamento, "
            "Precio_Chupito, Precio_Copa, Precio_Botella, Precio_Combinado, "
            "SumaPrecioRefrescoCombinado) VALUES (1, 10, 2, 0, 0, 0, 8, 0), "
            "(1, 11, 2, 0, 0, 0, 0, 0), (1, 12, 2, 3, 5, 0, 0, 0);"
            "INSERT INTO Unidad_compra (CODUNIDAD, Descripcion, Orden, EsChupito, EsCopa) "
            "VALUES ('CH', 'Chupito', 0, 1, 0), ('CP', 'Copa', 2, 0, 1);"
            "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
            "Descripcion, CTexto, CFondo, Precio) VALUES "
            "(2, 13, 0, 0, 0, 'Al punto', 0, 15, 0), (2, 13, 1, 2, 18, 'Con foie', 0, 15, 0.50);"
            "INSERT INTO Grupos_Articulos (IdCategoria, IdProducto, Orden, Categoria, Codigo, "
            "CTexto, CFondo) VALUES (1, 14, 0, 1, 20, 0, 14), (1, 14, 1, 1, 21, 0, 11);"));
        // The position in this list is the key number that bBoton_Click receives: 0 Ron, 1
        // Ginebra, 2 Whisky, 3 Entrecot and 4 Surtido, given as category and product, with the
        // price at the same position in the second list. Adding a product in the middle would
        // shift the keys used throughout the tests.
        test::ponTeclasProducto({ { 1, 10 }, { 1, 11 }, { 1, 12 }, { 2, 13 }, { 1, 14 } },
            { "6", "7", "5", "12", "0" });
        v = Forms::get<sales::fKUZ>();
        v->frm = v;
        // The script is set last, so it answers for the tests and not for the setup. A test that
        // needs to look at a dialog while it is open sets a script of its own.
        Modal::script([this](QDialog &d) { responde(d); });
    }

    void TearDown() override
    {
        // The screen's data controls read the test database, so the form is unloaded before the
        // base fixture takes its own teardown steps. Param is not restored here: a test that
        // switches on a parameter SetUp does not set puts it back itself.
        Clock::reset();
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // Option dialogs touch the ranuras listed in `toques` (in order; "x" cancels) and accept.
    void responde(QDialog &d)
    {
        const QString n = d.objectName();
        // Noted before any answer is given, so vistos keeps the order of opening and includes
        // dialogs that are then cancelled. A form appears under its object name and a message box
        // with its title and text.
        vistos << test::textoDialogo(d);
        if (n == u"frmMsgBox") {
            // Each message box uses up one answer, a plain notice included. With none left the
            // answer is No; isEmpty has to be tested first because takeFirst needs a non-empty
            // list.
            const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
            static_cast<dialogs::frmMsgBox &>(d)
                .findChild<TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"))
                ->press();
            return;
        }
        if (n == u"MsgBox") {
            auto &m = static_cast<QMessageBox &>(d);
            const bool si = !respuestas.isEmpty() && respuestas.takeFirst();
            // A box without the wanted button gives a null pointer and is closed with reject. Its
            // answer has been taken from respuestas by then, so a test must count such boxes too
            // when it lists its answers.
            if (QAbstractButton *b = m.button(si ? QMessageBox::Yes : QMessageBox::No)) {
                b->click();
                return;
            }
            d.reject();
            return;
        }
        // Message boxes have returned by now, so toques is used by forms alone, one entry for each
        // form opened. An entry may name several slots, such as "0,1". When the list runs out the
        // entry is empty, which most branches below take as accepting with nothing touched.
        const QString r = toques.isEmpty() ? QString() : toques.takeFirst();
        if (n == u"frmMotivo") {
            auto &m = static_cast<sales::frmMotivo &>(d);
            if (r == u"x") {
                d.reject();
                return;
            }
            // The limit has to be raised before the text is set, since QLineEdit cuts a longer
            // text to its maximum length. At 1000 the 120-character reason of the invitation test
            // goes in whole, and the cut to 100 characters is then the work of the code under
            // test.
            m.txtMotivo->setMaxLength(1000);
            m.txtMotivo->setText(r);
            m.Command2->press();
            return;
        }
        if (n == u"frmCalen") {
            auto &c = static_cast<sales::frmCalen &>(d);
            // The calendar has to open on the frozen day. The day and time chosen below, 12 May at
            // 10:30, are the ones the service test expects to find on the booked line.
            EXPECT_EQ(c.Calendar1->selectedDate(), QDate(2024, 5, 10));
            EXPECT_TRUE(test::guardaEnPantalla(d, n));
            if (r == u"x") {
                c.bCancelar->press();
                return;
            }
            c.Calendar1->setSelectedDate(QDate(2024, 5, 12));
            c.nHora->setText(QStringLiteral("10"));
            c.nMinutos->setText(QStringLiteral("30"));
            c.bAceptar->press();
            return;
        }
        if (n == u"frmAMenus") {
            auto &m = static_cast<sales::frmAMenus &>(d);
            EXPECT_TRUE(test::guardaEnPantalla(d, n));
            // Entries here are slot numbers only, and the dialog is accepted even when none was
            // touched. The accept comes after the touches so that all the dishes chosen belong to
            // one visit.
            for (const QString &t : r.split(u',', Qt::SkipEmptyParts))
                m.lBoton_Click(t.toInt());
            m.bAceptar->press();
            return;
        }
        if (n == u"frmOrden") {
            auto &o = static_cast<sales::frmOrden &>(d);
            if (r == u"x" || r.isEmpty())
                d.reject();
            else
                o.bOrden[size_t(r.toInt() - 1)]->press();
            return;
        }
        if (n == u"frmAtrib") {
            auto &a = static_cast<sales::frmAtrib &>(d);
            // Recorded before the touches, since a touch may close the dialog. In master mode the
            // line comes from the dialog's own nIdLinea; otherwise it is asked of the form that
            // opened it, which is how a test can tell which line the options belong to.
            atributos << QStringLiteral("%1|%2|%3")
                             .arg(a.cCódigo->caption(),
                                 QString::number(
                                     a.EsMaestro ? a.nIdLinea : sales::idMenuLlamador(a.frm)),
                                 a.EsMaestro ? QStringLiteral("M") : QString());
            if (r == u"x") {
                d.reject();
                return;
            }
            // An article group closes at its first touch. Visibility is therefore tested before
            // each slot: with "0,1" on the group, slot 0 books Cola and slot 1 is skipped. The
            // accept key below is guarded for the same reason.
            for (const QString &t : r.split(u',', Qt::SkipEmptyParts))
                if (a.isVisible())
                    a.lBoton_Click(t.toInt());
            if (a.isVisible())
                a.bAceptar2->press();
            return;
        }
        if (n == u"frmCompras" || n == u"frmBorra") {
            EXPECT_TRUE(test::guardaEnPantalla(d, n));
        }
        // Without a unit to press, this form falls through to the reject at the end. The number
        // given is the slot, so "2" picks Copa, whose Orden is 2, and not the second unit in the
        // table.
        if (n == u"frmCompras" && !r.isEmpty()) {
            static_cast<sales::frmCompras &>(d).bBoton_Click(r.toInt());
            return;
        }
        if (n == u"frmBorra") {
            // The title is kept because it is the one visible sign of whether the delete dialog
            // was opened for a printed table. The dialog is then cancelled, so the delete key
            // tests remove no rows.
            titulos << d.windowTitle();
            static_cast<sales::frmBorra &>(d).bCancelar->press();
            return;
        }
        // Any form without a branch of its own is closed here. Its name is already in vistos, so
        // an unexpected dialog shows up as a failed comparison there.
        d.reject();
    }

    // Puts the screen at a table as if just opened, and can be called repeatedly within one test.
    // The flag is up while the captions and the lines are loaded and down again before the keypad,
    // tariff and course keys are reset. It leaves toques, respuestas, titulos and atributos alone,
    // so a test that reuses those has to set or clear them itself.
    void enMesa(const QString &mesa, int dpto, const QString &camarero = QStringLiteral("2"))
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QString::number(dpto));
        v->cCamarero->setCaption(camarero);
        v->cTurno->setCaption(QStringLiteral("Noche"));
        // Emptied first so that the second assignment is a real change of caption even when the
        // same table is opened twice in a row, as the signature note test does with table 40.
        v->cMesa->setCaption(QString());
        v->cMesa->setCaption(mesa);
        v->LeeMesas();
        v->lPosicionandoMesa = false;
        v->cComensales->setCaption(QStringLiteral("2"));
        v->cPanta->clear();
        v->nPosPlato->setCaption(QString());
        // A tariff or course key left pressed, like a free text or a position left over, could
        // alter the next line booked. Clearing them all lets a loop run its cases on one screen
        // without one leaking into the next.
        for (int i = 0; i < 3; ++i)
            v->bTarifa(i)->setValue(false);
        for (int i = 0; i < 5; ++i)
            v->bOrden(i)->setValue(false);
        v->cDescLibre = QString();
        // Cleared last, so anything shown while the table was being opened does not count as an
        // effect of the press being tested.
        vistos.clear();
    }

    // Gives each line of the table as one string, in the order the lines were inserted. A NULL
    // becomes "-" and an empty text stays empty, so "10|6,00|-||0|0|0,00||" says that Desc is NULL
    // while Atributo is an empty text.
    QStringList lineas(const QString &mesa)
    {
        auto r = db().query(
            QStringLiteral(
                "SELECT Codigo, Importe, \"Desc\", Atributo, CodCombinado, CatCombinado, "
                "ImporteCombinado, DescCombinado, FK_CODUNIDAD FROM TiraAbierta WHERE Mesa = ? "
                "ORDER BY ID"),
            { mesa });
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        // The failure has been reported by now; returning the empty list avoids reading the value
        // of a failed result.
        if (!r.ok())
            return out;
        for (const QSqlRecord &f : r.value()) {
            QStringList c;
            for (int i = 0; i < f.count(); ++i) {
                const QVariant x = f.value(i);
                if (x.isNull())
                    c << QStringLiteral("-");
                else if (i == 1 || i == 6)
                    c << Importe::fromVariant(x).value().toString(2);
                else
                    c << x.toString().trimmed();
            }
            out << c.join(u'|');
        }
        return out;
    }

    sales::fKUZ *v = nullptr;
    QStringList toques;
    QList<bool> respuestas; // message boxes: Yes when true
    QStringList vistos;
    QStringList titulos;
    QStringList atributos; // the options dialogs shown: code|line|"M" for the master mode
};

// One press of a product with options: the rows it books (code|price|desc|attribute|combined
// code|family|price|text|unit) and the dialogs it shows.
TEST_P(OpcionesVentas, APressWithOptionsBooksItsLine)
{
    // Each case says what is pressed, what is answered and what must be left behind. An empty
    // filas means that the press books nothing, and an empty vistos that no dialog appears. The
    // last member has a default, so just the cases about another way of showing options name it.
    struct Caso
    {
        const char *nombre;
        int dpto;
        int boton;
        QStringList toques;
        QStringList filas;
        QStringList vistos;
        QString atributosGrid = QStringLiteral("0");
    };
    const QString atrib = QStringLiteral("frmAtrib");
    // In department 1 the mixer's price is added and also kept apart: 6 + 2.40 gives 8,40 with
    // 2,40 as the combined amount. With a fixed or tariff price both amounts are the same, 9,00 or
    // 8,00. Foie adds its supplement of 0.50 to the Entrecot, 12 + 0.50 = 12,50, when it is an
    // attribute, but as a line it is booked at its own price of 3 and the Entrecot stays at 12,00.
    const Caso casos[] = {
        { "a mixer adds its price", 1, 0, { QStringLiteral("0") },
            { QStringLiteral("10|7,50|Ron-Cola||20|1|1,50|Cola|CB") }, { atrib } },
        { "another mixer", 1, 0, { QStringLiteral("1") },
            { QStringLiteral("10|8,40|Ron-Tónica||21|1|2,40|Tónica|CB") }, { atrib } },
        { "a fixed combination price stands alone", 1, 1, { QStringLiteral("0") },
            { QStringLiteral("11|9,00|Ginebra-Tónica||21|1|9,00|Tónica|CB") }, { atrib } },
        { "a cancelled mixer books the plain drink", 1, 0, { QStringLiteral("x") },
            { QStringLiteral("10|6,00|-||0|0|0,00||") }, { atrib } },
        { "the tariff's combination price alone", 2, 0, { QStringLiteral("0") },
            { QStringLiteral("10|8,00|Ron-Cola||20|1|8,00|Cola|CB") }, { atrib } },
        { "a combination the tariff does not price is not sold", 2, 1, { QStringLiteral("0") }, {},
            { atrib } },
        { "a serving unit at its tariff price", 2, 2, { QStringLiteral("2") },
            { QStringLiteral("12|5,00|Whisky-Copa||0|0|0,00|Copa|CP") },
            { QStringLiteral("frmCompras") } },
        { "sold by unit outside a tariff: no dialog", 1, 2, {},
            { QStringLiteral("12|5,00|-||0|0|0,00||") }, {} },
        { "an option's set-menu supplement adds to the price", 1, 3, { QStringLiteral("1") },
            { QStringLiteral("13|12,50|-|Con foie|0|0|0,00||") }, { atrib } },
        { "two attributes", 1, 3, { QStringLiteral("0,1") },
            { QStringLiteral("13|12,50|-|Al punto\r\nCon foie|0|0|0,00||") }, { atrib } },
        { "options as lines hang from the product's line", 1, 3, { QStringLiteral("1") },
            { QStringLiteral("13|12,00|-||0|0|0,00||"),
                QStringLiteral("18|3,00|*Foie*||0|0|0,00||") },
            { atrib }, QStringLiteral("1") },
        { "attributes switched off", 1, 3, {}, { QStringLiteral("13|12,00|-||0|0|0,00||") }, {},
            QStringLiteral("2") },
        { "an article group books the article pressed and closes", 1, 4, { QStringLiteral("0,1") },
            { QStringLiteral("20|1,50|-||0|0|0,00||") }, { atrib } },
        { "an article group with nothing chosen books nothing", 1, 4, { QString() }, {},
            { atrib } },
    };
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // A table for each case, numbered from 10 upwards, so lineas finds just the rows of that
        // case without any deletion in between.
        const QString mesa = QString::number(10 + n++);
        Param.lMuestraAtributosGrid = c.atributosGrid;
        enMesa(mesa, c.dpto);
        v->cPanta->setText(QStringLiteral("1"));
        toques = c.toques;
        v->bBoton_Click(c.boton);
        EXPECT_EQ(lineas(mesa), c.filas);
        EXPECT_EQ(vistos, c.vistos);
        if (c.boton == 4) {
            // Key 4 is the article group. The keypad has to be empty after it in both cases, also
            // when nothing was chosen, or the number typed would carry over to the next press.
            EXPECT_TRUE(v->cPanta->text().isEmpty());
        }
    }
}

// The dish limit of a product whose options are booked as lines: its LimitePlatos (1) times
// the units (3). Three dishes hang from the line; the fourth is refused and books nothing; a
// dish not marked as a set-menu dish is booked and not counted.
TEST_P(OpcionesVentas, TheDishLimitRefusesAChoicePastIt)
{
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    Param.lCompruebaSiLimitePlatos = 1;
    // Foie is marked as a set-menu dish and Patatas, added here, is not, so the two can show which
    // touches the limit counts. Patatas gets attribute number 2 and with it slot 2 of the dialog.
    sql(QStringLiteral("UPDATE Productos SET EsPlatoMenu = 1 WHERE IdProducto = 18;"
                       "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, "
                       "EsPlatoMenu) VALUES (2, 19, 'Patatas', 2, 0);"
                       "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, "
                       "Codigo, Descripcion, Precio) VALUES (2, 13, 2, 2, 19, 'Patatas', 0)"));
    enMesa(QStringLiteral("30"), 1);
    v->cPanta->setText(QStringLiteral("3"));
    // Slot 1 is Foie and slot 2 Patatas. The touches give dish one, a Patatas that is not counted,
    // dish two, dish three, and a fourth Foie that goes past 1 x 3. The rows expected below are in
    // that same order, with the last touch missing.
    toques = { QStringLiteral("1,2,1,1,1") };
    v->bBoton_Click(3);
    const QString foie = QStringLiteral("18|3,00|*Foie*||0|0|0,00||");
    EXPECT_EQ(lineas(QStringLiteral("30")),
        (QStringList { QStringLiteral("13|12,00|-||0|0|0,00||"), foie,
            QStringLiteral("19|2,00|*Patatas*||0|0|0,00||"), foie, foie }));
    EXPECT_EQ(vistos,
        (QStringList { QStringLiteral("frmAtrib"),
            QStringLiteral("NO SE PUEDE CARGAR MAS PLATOS: CANTIDAD DE PLATOS EXCEDIDA!") }));
}

// The loaders paint exactly the ranuras their rows name; a later row at one slot replaces the
// earlier; rows outside the panel are left off; master templates in code order.
TEST_P(OpcionesVentas, LoadersPaintTheirSlots)
{
    // The first slot outside the panel is 56, as the slots run from 0 to 55. Product 20 is renamed
    // to 'Cola Zero' so that the texts tell where a loader takes its caption from: a Nexo row
    // shows its own description, an article group the product's.
    sql(QStringLiteral(
        "INSERT INTO Nexo (IdCategoria, IdProducto, Categoria, Codigo, Descripcion, Orden) "
        "VALUES (1, 12, 1, 20, 'Cola', 3), (1, 12, 1, 21, 'Tónica', 7), "
        "(1, 12, 1, 20, 'Cola light', 7), (1, 12, 1, 21, 'Fuera', 56), (1, 12, 1, 21, 'Nula', "
        "NULL);"
        "INSERT INTO PlantillaAtributos (IdCodPlantilla, Maestra, Codigo, IdCategoria, "
        "IdProducto, Descripcion, Precio) VALUES (2, 1, 5, 1, 21, 'Segunda', 1), "
        "(1, 1, 5, 1, 20, 'Primera', 0), (3, 0, 6, 1, 20, 'No maestra', 0);"
        "UPDATE Productos SET Descripcion = 'Cola Zero' WHERE IdCategoria = 1 AND IdProducto = "
        "20"));
    auto *d = Forms::get<sales::frmAtrib>();
    const auto p = d->controles();
    // The loaders write into the same buttons and the same global arrays and touch just the slots
    // their rows name. Without this cleaning before each load, captions of the previous one would
    // stay visible and the checks for empty slots would fail.
    sales::panel::LimpiaBotones(p, true);
    ASSERT_TRUE(sales::panel::CargaBotonesNexo(p, 1, 12).ok());
    // The whole panel is walked, not just slots 3 and 7, so a row painted at a wrong place is
    // caught as well.
    for (int i = 0; i < 56; ++i) {
        SCOPED_TRACE(i);
        const QString esperado = i == 3 ? QStringLiteral("Cola")
            : i == 7                    ? QStringLiteral("Cola light")
                                        : QString();
        EXPECT_EQ(d->lBoton(i)->text(), esperado);
    }
    d->cCódigo->setCaption(QStringLiteral("12"));
    d->cDesc->setCaption(QStringLiteral("Whisky"));
    d->lMuestra->setText(QStringLiteral("Whisky"));
    d->resize(d->size());
    EXPECT_TRUE(test::guardaEnPantalla(*d, QStringLiteral("frmAtrib_cargadores")));
    // The arrays are what a later press reads, so they must follow the caption: after 'Cola light'
    // replaces 'Tónica' at slot 7, the product there has to be 20 and no longer 21.
    EXPECT_EQ(sales::OpcionIdProducto[7], 20);
    EXPECT_EQ(sales::OpcionDescripcion[7], QStringLiteral("Cola light"));

    sales::panel::LimpiaBotones(p, true);
    // Two master templates share slot 5. The one with the lower IdCodPlantilla is read first
    // although it was inserted second, so 'Primera' is painted and then covered by 'Segunda',
    // together with its product 21 and its price of 1. Slot 6 stays empty because its row has
    // Maestra 0.
    ASSERT_TRUE(sales::panel::CargaBotonesAtributos(p, 0, 0, true).ok());
    EXPECT_EQ(d->lBoton(5)->text(), QStringLiteral("Segunda"));
    EXPECT_EQ(sales::OpcionSelIdProducto[5], 21);
    EXPECT_EQ(sales::OpcionSuplemento[5].toString(2), QStringLiteral("1,00"));
    EXPECT_TRUE(d->lBoton(6)->text().isEmpty());

    sales::panel::LimpiaBotones(p, true);
    ASSERT_TRUE(sales::panel::CargaBotonesGrupoArticulos(p, 1, 14).ok());
    EXPECT_EQ(d->lBoton(0)->text(), QStringLiteral("Cola Zero"));
    EXPECT_EQ(d->lBoton(1)->text(), QStringLiteral("Tónica"));
    // The button's tag carries the CFondo of its row, 11 for Tónica in the seeded group.
    EXPECT_EQ(sales::panel::tag(d->bBoton(1)), 11);
    Forms::unload<sales::frmAtrib>();
}

// A saved template by its kind, a combination template's text key matched whole (an
// apostrophe too), and a combo's dishes of every group or, with dish groups on, of one.
TEST_P(OpcionesVentas, TemplateAndComboLoadersPaintTheirRows)
{
    // The keys 'Ron''s' and 'Ron' share their beginning, so a match on part of the key would paint
    // slot 4 as well as slot 1. The two combo dishes are in different groups, which is what the
    // last two cases tell apart.
    sql(QStringLiteral(
        "INSERT INTO PlantillaAtributos (IdCodPlantilla, Maestra, Codigo, IdCategoria, "
        "IdProducto, Descripcion, Precio) VALUES (4, 0, 2, 1, 20, 'Poco hecho', 0), "
        "(4, 0, 9, 1, 21, 'Muy hecho', 0), (5, 0, 3, 1, 20, 'Otra', 0);"
        "INSERT INTO ProductosPlantillaCombinados (ID, Orden, Categoria, Codigo, Descripcion) "
        "VALUES ('Ron''s', 1, 1, 20, 'Cola'), ('Ron', 4, 1, 21, 'Tónica');"
        "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, "
        "Descripcion, Orden, Unidades, FK_GRUPO) VALUES (2, 15, 0, 1, 20, 'Sopa', 0, 1, 1), "
        "(2, 15, 0, 2, 13, 'Entrecot', 12, 0.5, 2)"));
    struct Caso
    {
        const char *nombre;
        // Each loader sets the global it depends on right before the call, so the cases do not
        // rely on their order. The function for the arrays may be left empty, and an empty
        // std::function must not be called, hence the test before its use.
        std::function<Status(const sales::panel::ControlesPanel &)> carga;
        QStringList pintados; // slot:caption
        std::function<void()> arrays {}; // what the slots stand for
    };
    using namespace sales::panel;
    const Caso casos[] = {
        { "attribute template",
            [](const ControlesPanel &p) {
                // The global cTipoPlantilla selects the table that is read, and with it the
                // meaning of the key: a number for attribute templates, a text for combination
                // templates.
                cTipoPlantilla = QStringLiteral("Atributos");
                return CargaBotonesPlantilla(p, QStringLiteral("4"));
            },
            { QStringLiteral("2:Poco hecho"), QStringLiteral("9:Muy hecho") },
            [] {
                EXPECT_EQ(sales::OpcionDescripcion[9], QStringLiteral("Muy hecho"));
                EXPECT_EQ(sales::OpcionSelIdProducto[9], 21);
                EXPECT_EQ(sales::OpcionIdProducto[9], 21);
            } },
        { "combination template, the key whole",
            [](const ControlesPanel &p) {
                cTipoPlantilla = QStringLiteral("Combinados");
                return CargaBotonesPlantilla(p, QStringLiteral("Ron's"));
            },
            { QStringLiteral("1:Cola") }, [] { EXPECT_EQ(sales::OpcionIdProducto[1], 20); } },
        { "every dish group",
            [](const ControlesPanel &p) {
                // The same arguments are used in this case and the next: category 2, product 15
                // and dish group 2. With the parameter at 0 the group is ignored and both dishes
                // are painted; at 1 just the Entrecot of group 2 is left.
                Param.lMenusAvanzado = 0;
                return CargaBotonesCombo(p, 2, 15, 2);
            },
            { QStringLiteral("0:Sopa"), QStringLiteral("12:Entrecot") } },
        { "one dish group",
            [](const ControlesPanel &p) {
                Param.lMenusAvanzado = 1;
                return CargaBotonesCombo(p, 2, 15, 2);
            },
            { QStringLiteral("12:Entrecot") },
            [] {
                EXPECT_EQ(sales::CombinadoCodigo[12], 13);
                EXPECT_EQ(sales::CombinadoUnidades[12], 0.5);
            } },
    };
    auto *d = Forms::get<sales::frmAtrib>();
    const auto p = d->controles();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        LimpiaBotones(p, true);
        ASSERT_TRUE(c.carga(p).ok());
        QStringList pintados;
        // Painted slots are collected with their position, such as "12:Entrecot". One comparison
        // then covers wrong captions, wrong places and slots that should have stayed empty.
        for (int i = 0; i < 56; ++i)
            if (!d->lBoton(i)->text().isEmpty())
                pintados << QStringLiteral("%1:%2").arg(i).arg(d->lBoton(i)->text());
        EXPECT_EQ(pintados, c.pintados);
        if (c.arrays)
            c.arrays();
    }
    cTipoPlantilla = QStringLiteral("Combinados");
    // Apostrophes in a key are part of the text to match, so the load must return ok even though
    // no template has this name. With the type cleared, a key that is not a number must come back
    // as a failed status.
    EXPECT_TRUE(CargaBotonesPlantilla(p, QStringLiteral("Ron' OR '1'='1")).ok());
    cTipoPlantilla.clear();
    EXPECT_FALSE(CargaBotonesPlantilla(p, QStringLiteral("cuatro")).ok());
    Param.lMenusAvanzado = 0;
    Forms::unload<sales::frmAtrib>();
}

// With services managed, a booking asks the service's date and time and writes them onto the
// line just booked; closed, the line keeps none.
TEST_P(OpcionesVentas, AServiceBookingTakesItsDateAndTime)
{
    Param.lActivaGestionSpa = 1;
    // Three results are kept apart: an empty string when there is no line or the query failed, "-"
    // for a line without a service date, and otherwise the date and time. This is what lets the
    // second half prove that the line was booked although the calendar was closed.
    auto servicio = [this](const QString &mesa) {
        auto r = db().first(QStringLiteral("SELECT FechaServicio, HoraServicio FROM TiraAbierta "
                                           "WHERE Mesa = ?"),
            { mesa });
        if (!r.ok() || !r->has_value())
            return QString();
        const QSqlRecord &f = r->value();
        return f.value(0).isNull() ? QStringLiteral("-")
                                   : f.value(0).toDate().toString(Qt::ISODate) + u' '
                + f.value(1).toTime().toString(QStringLiteral("HH:mm"));
    };
    enMesa(QStringLiteral("70"), 1);
    v->cPanta->setText(QStringLiteral("1"));
    // Whisky in department 1 opens no serving unit dialog, so the calendar is the one dialog
    // expected. It gets an empty entry from toques and accepts the day and time that responde
    // fills in.
    v->bBoton_Click(2);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmCalen") });
    EXPECT_EQ(servicio(QStringLiteral("70")), QStringLiteral("2024-05-12 10:30"));

    enMesa(QStringLiteral("71"), 1);
    v->cPanta->setText(QStringLiteral("1"));
    toques = { QStringLiteral("x") };
    v->bBoton_Click(2);
    EXPECT_EQ(servicio(QStringLiteral("71")), QStringLiteral("-"));
    Param.lActivaGestionSpa = 0;
}

// A product with an automatic combo books its line at its price and then its components at 0,
// "N", by course; one whose dishes all load books its attributes as lines; with the combo's
// first row not automatic, no component is booked.
TEST_P(OpcionesVentas, AComboOrADishWithAllItsAttributesBooksTheirLines)
{
    // Three ways for a product to bring others along: 15 has an automatic combo, 16 loads all its
    // attributes because CargaPlatosMenu is 1, and 17 has a combo whose first row is not
    // automatic. In the first, Tónica alone has CogerUnidadAuto set.
    sql(QStringLiteral(
        "INSERT INTO Productos (IdCategoria, IdProducto, Descripcion, Precio, CargaPlatosMenu) "
        "VALUES (2, 15, 'Menú del día', 14, 0), (2, 16, 'Parrillada', 20, 1), "
        "(2, 17, 'Menú niños', 9, 0);"
        "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, Codigo, Orden, "
        "Unidades, CogerUnidadAuto) VALUES (2, 15, 1, 1, 20, 3, 1, 0), "
        "(2, 15, 1, 2, 13, 14, 1, 0), (2, 15, 1, 1, 21, 33, 1, 1), (2, 17, 0, 1, 20, 0, 1, 0);"
        "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, Categoria, Codigo, "
        "Descripcion) VALUES (2, 16, 0, 2, 13, 'Entrecot'), (2, 16, 1, 1, 20, 'Cola')"));
    const std::pair<int, int> ranuras[] = { { 2, 15 }, { 2, 16 }, { 2, 17 } };
    // The base fixture has filled keys 0 to 4. The new products are put directly into the screen's
    // arrays at keys 5 to 7, and their prices have to be set as well, since the key's price is
    // held in an array of its own.
    for (int i = 0; i < 3; ++i) {
        sales::BotonIdCategoria[5 + i] = ranuras[i].first;
        sales::BotonIdProducto[5 + i] = ranuras[i].second;
    }
    sales::BotonPrecio1[5] = Importe::fromText(QStringLiteral("14")).value();
    sales::BotonPrecio1[6] = Importe::fromText(QStringLiteral("20")).value();
    sales::BotonPrecio1[7] = Importe::fromText(QStringLiteral("9")).value();
    Param.lMuestraAtributosGrid = QStringLiteral("1");
    // One string for each line: number, product, units, price, tariff, course and text. A failed
    // query gives an empty list, which then fails the comparison.
    auto filas = [this](const QString &mesa) {
        auto r = db().query(QStringLiteral("SELECT Secuencia, Codigo, Unidades, Importe, "
                                           "Tarifa, Orden, \"Desc\" FROM TiraAbierta WHERE "
                                           "Mesa = ? ORDER BY Secuencia"),
            { mesa });
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                           Importe::fromVariant(f.value(3)).value().toString(2),
                           f.value(4).toString().trimmed(), f.value(5).toString(),
                           f.value(6).isNull() ? QStringLiteral("-") : f.value(6).toString());
        return out;
    };
    enMesa(QStringLiteral("50"), 1);
    v->cPanta->setText(QStringLiteral("2"));
    // Two menus at 14 are booked, then their components at 0,00. Cola and Entrecot follow the two
    // units sold, while Tónica, with CogerUnidadAuto, is booked once. The slots 3, 14 and 33
    // become the courses 1, 2 and 4.
    v->bBoton_Click(5);
    EXPECT_EQ(filas(QStringLiteral("50")),
        (QStringList { QStringLiteral("1|15|2|14,00|N|0|-"), QStringLiteral("2|20|2|0,00|N|1|-"),
            QStringLiteral("3|13|2|0,00|N|2|-"), QStringLiteral("4|21|1|0,00|N|4|-") }));
    EXPECT_EQ(v->Data1->rowCount(), 4);
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'|').toStdString();

    enMesa(QStringLiteral("51"), 1);
    v->cPanta->setText(QStringLiteral("1"));
    // The attributes become lines with their text between asterisks and cost nothing here,
    // although Entrecot is 12 and Cola 1.50 in the catalogue, because the 20 of the main line
    // covers them.
    v->bBoton_Click(6);
    EXPECT_EQ(filas(QStringLiteral("51")),
        (QStringList { QStringLiteral("1|16|1|20,00|N|0|-"),
            QStringLiteral("2|13|1|0,00|N|1|*Entrecot*"),
            QStringLiteral("3|20|1|0,00|N|1|*Cola*") }));

    // Not automatic: the dishes are chosen one touch each, every one a line of the table of its
    // own at its set-menu supplement, whatever the terminal says of option prices; the row
    // without a description shows no dish, and its key books nothing.
    sql(QStringLiteral("UPDATE Productos SET SuplementoMenu = 0.5 WHERE IdProducto = 21;"
                       "UPDATE Productos SET Descripcion = 'Tónica d''agua' WHERE IdProducto = 21;"
                       "INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Descripcion, Orden, Unidades) VALUES "
                       "(2, 17, 0, 1, 21, 'Tónica', 12, 1)"));
    enMesa(QStringLiteral("52"), 1);
    v->cPanta->setText(QStringLiteral("1"));
    // Slot 0 belongs to the row without a description and books nothing. Slot 12 is Tónica, booked
    // at its supplement of 0.50 instead of its price of 2.40, and with an empty tariff where an
    // automatic component has "N".
    toques = { QStringLiteral("0,12") };
    v->bBoton_Click(7);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmAMenus") });
    EXPECT_EQ(filas(QStringLiteral("52")),
        (QStringList { QStringLiteral("1|17|1|9,00|N|0|-"), QStringLiteral("2|21|1|0,50||0|-") }));
    // A chosen dish has to be an ordinary line: it is printed, it is no message, and it does not
    // hang from the menu's line. A NULL in these columns also reads as 0.
    auto marcas = db().query(QStringLiteral(
        "SELECT NoImprimir, EsMensaje, ID_Origen FROM TiraAbierta WHERE Mesa = '52' AND "
        "Secuencia > 1"));
    ASSERT_TRUE(marcas.ok());
    for (const QSqlRecord &f : *marcas)
        EXPECT_EQ(QStringLiteral("%1|%2|%3")
                      .arg(f.value(0).toInt())
                      .arg(f.value(1).toInt())
                      .arg(f.value(2).toLongLong()),
            QStringLiteral("0|0|0"));

    // This parameter concerns the sale price of attributes and must leave a menu dish at 0,50. It
    // is global, so it goes back to 0 at the end.
    Param.lNoCargaPrecioVentaAtributos = 1;
    enMesa(QStringLiteral("53"), 1);
    v->cPanta->setText(QStringLiteral("1"));
    toques = { QStringLiteral("12") };
    v->bBoton_Click(7);
    EXPECT_EQ(filas(QStringLiteral("53")).value(1), QStringLiteral("2|21|1|0,50||0|-"));
    Param.lNoCargaPrecioVentaAtributos = 0;
}

// The lines grid of a table: Cola, Entrecot (with attributes and a kitchen printer), -1 Cola
// with an option text, a printed Tónica.
class RejillaVentas : public OpcionesVentas
{
public:
    void SetUp() override
    {
        OpcionesVentas::SetUp();
        // The first Cola is booked at 1.75 while the catalogue says 1.50, so a line charged again
        // shows which of the two prices was taken. Entrecot is the one product here with a
        // printer. The line marked 'Pendiente' is the printed one, and everybody may invite, with
        // Luis, number 3, as administrator.
        sql(QStringLiteral(
            "UPDATE Productos SET Impresora1 = 'Cocina' WHERE IdProducto = 13;"
            "UPDATE Personal SET PuedeInvitar = 1;"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, "
            "Codigo, Unidades, Importe, Edo, Camarero, TipoCargo, Tarifa, Orden, \"Desc\") VALUES "
            "(1, '60', 1, 2, 1, 20, 1, 1.75, 'Abierta', 3, 'A', 'N', 1, NULL), "
            "(1, '60', 2, 2, 2, 13, 1, 12, 'Abierta', 3, 'A', 'N', 1, NULL), "
            "(1, '60', 3, 2, 1, 20, -1, 1.50, 'Abierta', 3, 'A', 'N', 1, '-*Sin hielo*'), "
            "(1, '60', 4, 2, 1, 21, 1, 2.40, 'Pendiente', 3, 'A', 'N', 1, '*Rodaja*')"));
        enMesa(QStringLiteral("60"), 1, QStringLiteral("3"));
        // The mouse helpers need real cell positions, so the window gets a fixed size, is shown,
        // and its pending events are processed before a test asks where a row is.
        v->resize(1024, 768);
        v->show();
        QCoreApplication::processEvents();
    }

    void TearDown() override
    {
        // Reset here and not at the end of the tests that set it, so it is also restored when an
        // ASSERT leaves one of them early.
        Param.lPideOrdenPlatosPulsarGrid = 0;
        OpcionesVentas::TearDown();
    }

    QPoint celda(int fila)
    {
        // The centre of the cell in column 3, the line's text. Any cell of the row would select
        // the line, but a fixed column keeps the point within the visible grid.
        return v->dxDBGrid1->visualRect(v->dxDBGrid1->model()->index(fila, 3)).center();
    }
    void toca(int fila, Qt::MouseButton boton = Qt::LeftButton)
    {
        // The click goes to the viewport, because that is the widget inside a Qt item view that
        // receives mouse events, and visualRect gives its coordinates relative to it.
        QTest::mouseClick(v->dxDBGrid1->viewport(), boton, {}, celda(fila));
    }
    void dobleToque(int fila)
    {
        // The single tap makes the line the current one, and the handler is then called directly.
        // With an empty keypad that tap changes no units; with a number typed it would alter the
        // line before the double tap is handled.
        toca(fila);
        v->dxDBGrid1_DblClick();
    }
    // Secuencia|Unidades|Importe|TipoCargo|Orden of the table's lines.
    QStringList filas()
    {
        auto r
            = db().query(QStringLiteral("SELECT Secuencia, Unidades, Importe, TipoCargo, Orden "
                                        "FROM TiraAbierta WHERE Mesa = '60' ORDER BY Secuencia"));
        QStringList out;
        for (const QSqlRecord &f : r.valueOr({}))
            out << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(f.value(0).toString(), QString::number(f.value(1).toDouble()),
                           Importe::fromVariant(f.value(2)).value().toString(2),
                           f.value(3).toString().trimmed(), f.value(4).toString());
        return out;
    }
};

// A negative cell is orange, a text between asterisks light orange and centred, one that is
// both orange and centred; any other cell keeps the grid's colours and its column's alignment.
TEST_P(RejillaVentas, CellsShowNegativeAndOptionTexts)
{
    struct Caso
    {
        int fila;
        int columna;
        std::optional<QColor> fondo;
        bool centrada;
    };
    const QColor naranja(255, 128, 0);
    const QColor naranjaClaro(255, 192, 128);
    // Row 2 is the line of -1 Cola. Its units are orange but its price is not, as the price per
    // unit stays positive. Its text begins with a minus sign and also has asterisks: orange wins
    // over light orange, and the centring is kept.
    const Caso casos[] = {
        { 0, 3, std::nullopt, false }, // Cola
        { 0, 4, std::nullopt, false }, // 1
        { 2, 4, naranja, false }, // -1
        { 2, 5, std::nullopt, false }, // 1,50 a unit
        { 2, 3, naranja, true }, // -*Sin hielo*
        { 3, 3, naranjaClaro, true }, // *Rodaja*
    };
    QAbstractItemModel *m = v->dxDBGrid1->model();
    ASSERT_EQ(m->rowCount(), 4);
    for (const Caso &c : casos) {
        const QModelIndex i = m->index(c.fila, c.columna);
        SCOPED_TRACE(i.data().toString().toStdString());
        const QVariant fondo = i.data(Qt::BackgroundRole);
        // A cell that keeps the grid's colours returns no background at all. This has to hold
        // before the colour is read, so a mismatch stops the test here.
        ASSERT_EQ(fondo.isValid(), c.fondo.has_value());
        if (c.fondo) {
            EXPECT_EQ(fondo.value<QBrush>().color(), *c.fondo);
        }
        const auto alineacion = i.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(alineacion == Qt::AlignCenter, c.centrada);
    }
    // A minus sign alone is enough for orange, even though it is not a number.
    EXPECT_EQ(sales::ColorCeldaLinea(QStringLiteral("-")).fondo, naranja);
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ_lineas")));
}

// A left release on a line makes the keypad's number its units; an empty keypad, a 0, a printed
// line or a text that is no number change nothing.
TEST_P(RejillaVentas, TheKeypadsNumberBecomesTheLinesUnits)
{
    struct Caso
    {
        const char *teclado;
        int fila;
        const char *unidades; // the line's units afterwards
        bool limpia; // the keypad cleared
    };
    // The cases run on the same lines and build on each other: after "-1" the line stays at -1 for
    // those that change nothing. The asterisk rounds to a whole number with halves going to the
    // even one, so "2,5*" gives 2 and "3,5*" gives 4.
    const Caso casos[] = {
        { "3", 0, "3", true },
        { "2,5", 0, "2.5", true },
        { "3*", 0, "3", true },
        { "2,5*", 0, "2", true },
        { "3,5*", 0, "4", true },
        { "-1", 0, "-1", true },
        { "0", 0, "-1", false },
        { "", 0, "-1", false },
        { "5", 3, "1", false }, // printed
        { "dos", 0, "-1", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.teclado);
        v->cPanta->setText(QString::fromLatin1(c.teclado));
        toca(c.fila);
        EXPECT_EQ(filas().value(c.fila).section(u'|', 1, 1), QString::fromLatin1(c.unidades));
        // The number typed is used up when it is applied and stays on the keypad when it is not.
        // The empty keypad is empty in either case, which is why it is let through separately.
        EXPECT_EQ(v->cPanta->text().isEmpty(), c.limpia || !*c.teclado);
    }
    // An invalid text is reported in the status bar, without a dialog that would hold up the
    // waiter. It is still there because "dos" is the last case.
    EXPECT_EQ(v->StatusBar1->panel(1)->text(), QStringLiteral("Unidades no válidas: dos"));
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join(u'|').toStdString();
    // The totals follow: 1,75 x -1 + 12 - 1,50 + 2,40.
    EXPECT_EQ(v->lTotal->text(), QStringLiteral("11,15"));
}

// Any other button opens the master options of a line whose product goes to a printer.
TEST_P(RejillaVentas, AnotherButtonOpensTheMasterOptions)
{
    // Cola has no printer, so its master options stay closed. Entrecot goes to 'Cocina', and its
    // dialog is recorded with the "M" of the master mode.
    toca(0, Qt::RightButton);
    EXPECT_TRUE(atributos.isEmpty());
    toca(1, Qt::RightButton);
    ASSERT_EQ(atributos.size(), 1);
    EXPECT_TRUE(atributos[0].startsWith(QStringLiteral("13|"))) << atributos[0].toStdString();
    EXPECT_TRUE(atributos[0].endsWith(u"|M"));
}

// A double tap invites a line and charges it again at the catalogue price, for an administrator
// who may invite; a waiter who may invite but is no administrator is refused; one who may not
// invite gets no question and the options still open.
TEST_P(RejillaVentas, ADoubleTapInvitesForAnAdministrator)
{
    respuestas = { true };
    dobleToque(0);
    EXPECT_EQ(filas().value(0), QStringLiteral("1|1|0,00|I|1"));
    EXPECT_EQ(vistos.value(0),
        QStringLiteral("Invitación de Cargo: ¿Desea aplicar la Invitación a este producto?"));
    respuestas = { true };
    // The second tap takes the invitation back. The price becomes the catalogue's 1,50 and not the
    // 1,75 at which the line was first booked, and an answer of No on the third tap leaves it
    // there.
    dobleToque(0);
    EXPECT_EQ(filas().value(0), QStringLiteral("1|1|1,50|A|1"));
    respuestas = { false };
    dobleToque(0);
    EXPECT_EQ(filas().value(0), QStringLiteral("1|1|1,50|A|1"));
    EXPECT_TRUE(atributos.isEmpty());

    vistos.clear();
    sql(QStringLiteral("UPDATE Personal SET PuedeInvitar = 1 WHERE IdCodPersonal = 2"));
    v->cCamarero->setCaption(QStringLiteral("2"));
    dobleToque(1);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Error: Usuario no autorizado...") });
    EXPECT_EQ(filas().value(1), QStringLiteral("2|1|12,00|A|1"));
    EXPECT_TRUE(atributos.isEmpty());

    vistos.clear();
    // The right is changed while Ana is already on the screen, and the next double tap follows it,
    // so it is read from the database at that moment and not when the waiter is set.
    sql(QStringLiteral("UPDATE Personal SET PuedeInvitar = 0 WHERE IdCodPersonal = 2"));
    toques = { QStringLiteral("x") };
    dobleToque(1);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmAtrib") });
    EXPECT_EQ(filas().value(1), QStringLiteral("2|1|12,00|A|1"));
}

// With the course asked at a double tap: the course chosen is written; a dialog closed without
// a choice writes nothing, not the course chosen before; the options open for the line tapped,
// not for the table's last; a line another terminal deleted is told and the grid reloaded.
TEST_P(RejillaVentas, ADoubleTapAsksTheCourseOfTheLineTapped)
{
    Param.lPideOrdenPlatosPulsarGrid = 1;
    // Tónica is the product of the table's last line. It gets a printer and an attribute so that
    // options opened for the last line by mistake would be recorded with code 21 instead of
    // passing unnoticed.
    sql(QStringLiteral("UPDATE Productos SET Impresora1 = 'Cocina' WHERE IdProducto = 21;"
                       "INSERT INTO Atributos (IdCategoria, IdProducto, IdCodAtributo, "
                       "Descripcion) VALUES (1, 21, 0, 'Limón')"));
    // The first entry answers the course dialog and the second closes the options that follow it.
    // The order matters, as both are taken from the same list.
    toques = { QStringLiteral("2"), QStringLiteral("x") };
    dobleToque(1);
    const qint64 entrecot = db().scalar(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Mesa = "
                                                       "'60' AND Secuencia = 2"))
                                .value()
                                .toLongLong();
    EXPECT_EQ(filas().value(1), QStringLiteral("2|1|12,00|A|2"));
    EXPECT_EQ(atributos, QStringList { QStringLiteral("13|%1|").arg(entrecot) });
    EXPECT_EQ(v->nID_Menu, entrecot);

    atributos.clear();
    // The course was set to 2 on the line before. Closing the dialog now must leave Cola at its
    // course 1, which shows that the earlier choice is not remembered.
    toques = { QStringLiteral("x"), QStringLiteral("x") };
    dobleToque(0);
    EXPECT_EQ(filas().value(0), QStringLiteral("1|1|1,75|A|1"));
    EXPECT_TRUE(atributos.isEmpty());

    vistos.clear();
    // The line is tapped while it still exists and is deleted from another connection before the
    // double tap. dobleToque would not do here, because it makes both calls with nothing in
    // between.
    toca(0);
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(otra->exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia = 1")).ok());
    toques = { QStringLiteral("3") };
    v->dxDBGrid1_DblClick();
    EXPECT_TRUE(vistos.contains(QStringLiteral("Cambio Orden Plato Cocina: La línea ya no existe")))
        << vistos.join(u'|').toStdString();
    // The reloaded grid has the three lines that are left. They keep their numbers, so the first
    // one is now number 2.
    EXPECT_EQ(v->Data1->rowCount(), 3);
    EXPECT_EQ(filas().value(0), QStringLiteral("2|1|12,00|A|2"));
}

// The course dialog: numbered keys 1 to 8 for the sales screen only; with named courses
// "Centro" to "Bebidas" (0 to 5) cover the keys 1 to 6 and 7 and 8 stay; closed, nothing.
TEST_P(RejillaVentas, TheCourseDialogHandsBackItsCourses)
{
    struct Caso
    {
        int nombrados;
        char tecla; // 'n' a number key, 's' a named course, 'x' the close box
        int indice;
        bool desdeVentas;
        const char *escrito;
    };
    // A number key writes its index plus one, so index 7 gives "8", while a named course writes
    // its index as it is, 0 to 5. A dialog opened from another form ignores the number keys, and
    // the target keeps "antes", but still takes a named course.
    const Caso casos[] = {
        { 0, 'n', 0, true, "1" },
        { 0, 'n', 7, true, "8" },
        { 0, 'n', 2, false, "antes" },
        { 0, 'x', 0, true, "antes" },
        { 1, 's', 0, true, "0" },
        { 1, 's', 1, false, "1" },
        { 1, 's', 5, true, "5" },
        { 1, 'n', 6, true, "7" },
        { 1, 'n', 7, true, "8" },
    };
    QWidget otra;
    QLineEdit destino;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(1, c.tecla) + std::to_string(c.indice));
        Param.lOrdenPlatoTexto = c.nombrados;
        destino.setText(QStringLiteral("antes"));
        // The form is discarded so that each case gets a new one, loaded with the course names
        // already switched on or off.
        Forms::unload<sales::frmOrden>();
        auto *d = Forms::get<sales::frmOrden>();
        d->frm = c.desdeVentas ? static_cast<QWidget *>(v) : &otra;
        d->oControl = &destino;
        // The checks are made inside the script because the visibility of a key means something
        // only while the dialog is up, that is, during the call to run further down. bOrden[6] is
        // tested in both modes since the named keys cover just the first six.
        Modal::script([&](QDialog &) {
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(d->SSOrden[size_t(i)]->isVisible(), c.nombrados != 0);
            EXPECT_TRUE(d->bOrden[6]->isVisible());
            if (c.nombrados == 0)
                EXPECT_TRUE(test::guardaEnPantalla(*d, QStringLiteral("frmOrden")));
            else
                EXPECT_TRUE(test::guardaEnPantalla(*d, QStringLiteral("frmOrden_nombres")));
            if (c.tecla == 'n')
                d->bOrden[size_t(c.indice)]->press();
            else if (c.tecla == 's')
                d->SSOrden[size_t(c.indice)]->press();
            else
                d->reject();
        });
        Modal::run(*d);
        EXPECT_EQ(destino.text(), QString::fromLatin1(c.escrito));
        EXPECT_FALSE(d->isVisible());
    }
    Forms::unload<sales::frmOrden>();
    Param.lOrdenPlatoTexto = 0;
}

// Terminal B deletes a line and renumbers while A's grid still shows the old numbers: A's
// course edit of its fourth line, then (B again) its units edit, change that line and no other.
TEST_P(RejillaVentas, EntryRaceAStaleGridEditChangesItsOwnLineOnly)
{
    // The printed line is opened again so that it can be edited, and a fifth line is added after
    // it. Without a neighbour behind the fourth line, an edit that went by the old number would
    // have no wrong line to hit.
    sql(QStringLiteral("UPDATE TiraAbierta SET Edo = 'Abierta' WHERE Mesa = '60';"
                       "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, "
                       "Categoria, Codigo, Unidades, Importe, Edo, Camarero, TipoCargo, Orden) "
                       "VALUES (1, '60', 5, 2, 1, 21, 1, 2.40, 'Abierta', 3, 'A', 1)"));
    v->LeeMesas();
    ASSERT_EQ(v->Data1->rowCount(), 5);
    const qint64 cuarta = v->Data1->value(3, QStringLiteral("ID")).toLongLong();
    // Keyed by ID, the one value that stays the same when lines are renumbered. Each entry has
    // units and course, so the final comparison also shows whether any other line was changed.
    auto lineas = [this] {
        auto r = db().query(QStringLiteral("SELECT ID, Unidades, Orden FROM TiraAbierta WHERE "
                                           "Mesa = '60' ORDER BY ID"));
        std::map<qint64, QString> m;
        for (const QSqlRecord &f : r.valueOr({}))
            m[f.value(0).toLongLong()]
                = QString::number(f.value(1).toDouble()) + u'|' + f.value(2).toString();
        return m;
    };
    auto antes = lineas();
    auto b = secondConnection();
    ASSERT_TRUE(b);
    // The lambda returns nothing, which the ASSERT macros require. A failed one leaves the lambda,
    // not the test.
    auto borraYRenumera = [&](int secuencia) {
        ASSERT_TRUE(b->exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '60' AND "
                                           "Secuencia = ?"),
                         { secuencia })
                        .ok());
        // One line at a time, upwards: the table's numbers stay unique at every step.
        auto siguientes = b->query(QStringLiteral("SELECT ID FROM TiraAbierta WHERE Mesa = '60' "
                                                  "AND Secuencia > ? ORDER BY Secuencia"),
            { secuencia });
        ASSERT_TRUE(siguientes.ok());
        for (const QSqlRecord &f : *siguientes)
            ASSERT_TRUE(b->exec(QStringLiteral("UPDATE TiraAbierta SET Secuencia = Secuencia - 1 "
                                               "WHERE ID = ?"),
                             { f.value(0) })
                            .ok());
    };

    // After this the fourth line is number 3 in the database, and number 4 belongs to the former
    // fifth, while A's grid still says 4. An edit by number would therefore change the wrong line.
    // The deleted line is taken out of the expected map by the ID that the old grid still holds.
    borraYRenumera(2);
    antes.erase(v->Data1->value(1, QStringLiteral("ID")).toLongLong());
    Param.lPideOrdenPlatosPulsarGrid = 1;
    toques = { QStringLiteral("3") };
    dobleToque(3);

    // A's grid was read again after the course: the line is its third row now.
    borraYRenumera(1);
    antes.erase(v->Data1->value(0, QStringLiteral("ID")).toLongLong());
    // The grid now has four rows and is again one deletion behind. It shows the line as number 3,
    // which in the database is already the line after it, so the units edit meets the same trap as
    // the course edit.
    ASSERT_EQ(v->Data1->value(2, QStringLiteral("ID")).toLongLong(), cuarta);
    v->cPanta->setText(QStringLiteral("7"));
    toca(2);

    antes[cuarta] = QStringLiteral("7|3");
    EXPECT_EQ(lineas(), antes);
}

// A double tap on a set-menu line opens its dishes; a dish chosen is a line of the table after
// the table's last one.
TEST_P(RejillaVentas, ADoubleTapOnAMenuLineChoosesItsDishes)
{
    sql(QStringLiteral("INSERT INTO Combos (IdCategoria, IdProducto, Automatico, Categoria, "
                       "Codigo, Descripcion, Orden, Unidades) VALUES "
                       "(1, 20, 0, 1, 21, 'Tónica', 0, 1)"));
    // Luis may invite and is an administrator, yet no invitation question appears: for a line with
    // a combo the dishes come first. The dish is then number 5, after the four lines of the table,
    // with no text and no link to the menu's line.
    toques = { QStringLiteral("0") };
    dobleToque(0);
    EXPECT_EQ(vistos, QStringList { QStringLiteral("frmAMenus") });
    auto r = db().first(QStringLiteral("SELECT Codigo, \"Desc\", ID_Origen, EsMensaje FROM "
                                       "TiraAbierta WHERE Mesa = '60' AND Secuencia = 5"));
    ASSERT_TRUE(r.ok() && r->has_value());
    EXPECT_EQ(r->value().value(0).toInt(), 21);
    EXPECT_TRUE(r->value().value(1).isNull());
    EXPECT_EQ(r->value().value(2).toLongLong(), 0);
    EXPECT_EQ(r->value().value(3).toInt(), 0);
}

// A TEST_P suite runs only when it is instantiated under its own name, so the derived fixture
// needs this besides the one at the end. The tests of the base class are not run again by it.
KUZ_INSTANTIATE_DB_TEST(RejillaVentas);

// The delete key: no table, an open table, a printed one refused to a waiter and opened to an
// administrator with its title, and the title back to "Eliminar" at the next opening.
TEST_P(OpcionesVentas, TheDeleteKeyGuardsAPrintedTable)
{
    sql(QStringLiteral(
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
        "Importe, Edo, Camarero) VALUES (1, '5', 1, 1, 10, 1, 6, 'Abierta', 2), "
        "(1, '6', 1, 1, 10, 1, 6, 'Pendiente', 2)"));
    enMesa(QString(), 1);
    // One past the last row leaves the table list without a current row, which together with the
    // empty caption means that no table is chosen.
    v->Data2->moveTo(v->Data2->rowCount());
    v->bBorrar_Click();
    EXPECT_FALSE(v->bBorrar->isEnabled());
    EXPECT_FALSE(v->bArribaM->isEnabled());
    EXPECT_TRUE(vistos.isEmpty());

    // Brings the caption and the current row of the table list to the same table, so that the
    // delete key finds both in agreement. If the table is not in the list, the row stays where it
    // was.
    auto selecciona = [this](const QString &mesa) {
        v->cMesa->setCaption(mesa);
        for (int f = 0; f < v->Data2->rowCount(); ++f)
            if (v->Data2->value(f, QStringLiteral("Mesa")).toString() == mesa)
                v->Data2->moveTo(f);
    };
    v->cPass->setCaption(QStringLiteral("1234"));
    selecciona(QStringLiteral("5"));
    v->bBorrar_Click();
    EXPECT_EQ(titulos, QStringList { QStringLiteral("Eliminar") });
    // What was typed as password is kept when the dialog opens for an open table. Further down,
    // the refusal at a printed table has to empty it.
    EXPECT_EQ(v->cPass->caption(), QStringLiteral("1234"));
    EXPECT_EQ(v->Data2->value(QStringLiteral("Mesa")).toString(), QStringLiteral("5"));

    titulos.clear();
    vistos.clear();
    selecciona(QStringLiteral("6"));
    v->bBorrar_Click();
    EXPECT_TRUE(titulos.isEmpty());
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Error: Usuario no autorizado...") });
    EXPECT_TRUE(v->cPass->caption().isEmpty());

    vistos.clear();
    v->cCamarero->setCaption(QStringLiteral("3"));
    // Both openings use the same screen, the printed table first. The plain title expected for the
    // second shows that it is set at each opening and does not stay as the printed table left it.
    selecciona(QStringLiteral("6"));
    v->bBorrar_Click();
    selecciona(QStringLiteral("5"));
    v->bBorrar_Click();
    EXPECT_EQ(titulos,
        (QStringList { QStringLiteral("Eliminar (Mesa Pendiente)"), QStringLiteral("Eliminar") }));
}

// The invitation key: refused without the right; applied with its reason cut to 100
// characters; taken back at the catalogue price with an empty reason when the reason dialog is
// closed; a No changes nothing; a line another terminal deleted says so.
TEST_P(OpcionesVentas, TheInvitationKeyInvitesAndChargesAgain)
{
    // The rights are set explicitly because they are what the first step tests. The line costs
    // 1.75 against a catalogue price of 1.50, so the price after taking the invitation back shows
    // its source.
    sql(QStringLiteral(
        "UPDATE Personal SET PuedeInvitar = 0 WHERE IdCodPersonal = 2;"
        "UPDATE Personal SET PuedeInvitar = 1 WHERE IdCodPersonal = 3;"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, Edo, Camarero, TipoCargo, Tarifa) VALUES "
        "(1, '40', 1, 2, 1, 20, 2, 1.75, 'Abierta', 3, 'A', 'N')"));
    auto linea = [this] {
        auto r = db().first(QStringLiteral(
            "SELECT Importe, TipoCargo, MotivoInvitacion FROM TiraAbierta WHERE Mesa = '40'"));
        if (!r.ok() || !r->has_value())
            return QString();
        return QStringLiteral("%1|%2|%3")
            .arg(Importe::fromVariant(r.value()->value(0)).value().toString(2),
                r.value()->value(1).toString().trimmed(), r.value()->value(2).toString());
    };
    enMesa(QStringLiteral("40"), 1);
    v->bInvi_Click();
    EXPECT_EQ(vistos, QStringList { QStringLiteral("Error: Usuario no autorizado...") });
    EXPECT_EQ(linea(), QStringLiteral("1,75|A|"));

    // Two different halves show which end is cut: of the 120 characters, the first 100 are 60
    // times a and 40 times b.
    const QString largo = QString(60, u'a') + QString(60, u'b');
    enMesa(QStringLiteral("40"), 1, QStringLiteral("3"));
    v->Data1->moveFirst();
    respuestas = { true };
    toques = { largo };
    v->bInvi_Click();
    EXPECT_EQ(vistos.value(0),
        QStringLiteral("Invitación de Cargo: ¿Desea aplicar la Invitación a este producto?"));
    EXPECT_EQ(linea(), QStringLiteral("0,00|I|") + largo.left(100));

    vistos.clear();
    // The key works on the current row of Data1, so the row is chosen again before each press.
    v->Data1->moveFirst();
    respuestas = { false };
    v->bInvi_Click();
    EXPECT_EQ(vistos.value(0),
        QStringLiteral("Invitación de Cargo: ¿Desea volver a añadir el producto a la cuenta?"));
    EXPECT_EQ(linea(), QStringLiteral("0,00|I|") + largo.left(100));

    v->Data1->moveFirst();
    // Yes to the question and then closing the reason dialog still charges the line again. The old
    // reason must not remain on it, so the last field is empty.
    respuestas = { true };
    toques = { QStringLiteral("x") };
    v->bInvi_Click();
    EXPECT_EQ(linea(), QStringLiteral("1,50|A|"));

    vistos.clear();
    v->Data1->moveFirst();
    auto otra = secondConnection();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(otra->exec(QStringLiteral("DELETE FROM TiraAbierta WHERE Mesa = '40'")).ok());
    respuestas = { true };
    toques = { QStringLiteral("motivo") };
    v->bInvi_Click();
    // The third entry: first the question, then the reason dialog, then the notice. The loss of
    // the line is found out only when the change is written, and the grid is then read again and
    // is empty.
    EXPECT_EQ(vistos.value(2), QStringLiteral("Invitación de Cargo: La línea ya no existe"));
    EXPECT_TRUE(v->Data1->isEmpty());
}

// With the note switched on, an invitation prints the signature note on the department's ticket
// printer, whole; taking it back prints nothing; a printer that refuses it asks to retry, once
// more on yes, and not again on no.
TEST_P(OpcionesVentas, AnInvitationPrintsItsSignatureNote)
{
    QTemporaryDir carpeta;
    // The printer is a folder, so each print job can be read back and counted.
    RawPrinter::shared().configure(
        { { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.path() } });
    printing::Perfil.cImpTamano = QStringLiteral("Chr(27) + \"!\" + Chr(~)");
    Param.lImprimeInvitaProducto = 1;
    Param.lCorteManual = QStringLiteral("0");
    // The test mode's preview: the editor is handed a copy of the note, never the print file.
    Param.lTest = QStringLiteral("1");
    const QString anota = carpeta.filePath(QStringLiteral("editor.txt"));
    // The editor is a small program that writes down what it is given, so the test can compare the
    // copy handed to the preview with the bytes sent to the printer.
    test::writeIni(
        QStringLiteral("[Programas]\r\nEditor=%1\r\n").arg(test::programaQueAnota(anota)).toUtf8());
    sql(QStringLiteral(
        "UPDATE Personal SET PuedeInvitar = 1 WHERE IdCodPersonal = 3;"
        "UPDATE Departamentos SET Impresora1 = 'Caja;Ticket' WHERE IdDepartamento = 1;"
        "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Comensales, Categoria, Codigo, "
        "Unidades, Importe, Edo, Camarero, TipoCargo, Tarifa) VALUES "
        "(1, '40', 1, 2, 1, 20, 2, 1.75, 'Abierta', 3, 'A', 'N'), "
        "(1, '41', 1, 2, 1, 20, 1, 1.50, 'Abierta', 3, 'A', 'N')"));
    const QByteArray esc("\x1b");
    const QByteArray caja = esc + "!\x01" + "      ";
    // The note is compared byte by byte. Zero bytes are added as single characters because a
    // string literal would end at them, and the size bytes are kept apart from the digits that
    // follow, as in "!\x3b" + "40": written together, the digits would be read as part of the
    // hexadecimal escape.
    const QByteArray esperado = QByteArray(33, '=') + "\r\n" + esc + "r\x01" + esc + "!\x28"
        + "  Dpto: Barra" + esc + "!" + '\0' + esc + "r" + '\0' + "\r\n" + esc + "r" + '\0'
        + " Fecha: 10/05/2024  Hora:21:30:00\r\n" + esc + "r" + '\0' + "Camarero: Luis\r\n" + esc
        + "r" + '\0' + "Mesa: " + esc + "!\x3b" + "40" + esc + "!" + '\0' + "   Paxs: " + esc
        + "!\x3b" + "2" + esc + "!" + '\0' + "\r\n" + QByteArray(33, '-') + "\r\n \r\n"
        + "      * Invitaci\xa2n L\xa1nea *\r\n \r\n" + esc + "!\x18" + "  2 Cola"
        + QByteArray(24, ' ') + '\0' + esc + "!" + '\0' + "\r\n" + " \r\n" + QByteArray(33, '-')
        + "\r\n \r\n" + esc + "!\x01" + "Autoriza :___________________________________\r\n\r\n"
        + caja + "\xda" + QByteArray(25, '\xc4') + "\xbf\r\n\r\n\r\n\r\n\r\n" + caja + "\xc0"
        + QByteArray(25, '\xc4') + "\xd9\r\n\r\n\r\n" + "\x1dV\x42" + '\0' + "\r\n";

    // enMesa sets the department's code but not its name, and the name is printed at the top of
    // the note, so it is set here after the table is opened.
    auto invita = [this](const QString &mesa, QList<bool> r) {
        enMesa(mesa, 1, QStringLiteral("3"));
        v->cDpto->setCaption(QStringLiteral("Barra"));
        v->Data1->moveFirst();
        respuestas = r;
        toques = { QStringLiteral("cumpleaños") };
        v->bInvi_Click();
    };
    invita(QStringLiteral("40"), { true });
    auto trabajos = test::trabajosEnCola(carpeta.path());
    ASSERT_EQ(trabajos.size(), 1);
    EXPECT_EQ(trabajos[0], esperado);
    EXPECT_EQ(v->nCopias, 1);
    ASSERT_FALSE(test::anotado(anota).isEmpty());
    QFile editor(anota);
    ASSERT_TRUE(editor.open(QIODevice::ReadOnly));
    const QByteArray visto = editor.readAll();
    // The program's first line is its own record, so the comparison starts after the first line
    // break.
    EXPECT_EQ(visto.mid(visto.indexOf('\n') + 1), esperado);
    Param.lTest = QStringLiteral("0");

    invita(QStringLiteral("40"), { true });
    // The second press takes the invitation back, so the folder still has the one job from before.
    EXPECT_EQ(test::trabajosEnCola(carpeta.path()).size(), 1);

    // With no printers configured, 'Caja' is no longer known and each attempt to print is refused.
    RawPrinter::shared().configure({});
    // Yes to the question, then each refusal's notice and the retry question: yes, then no.
    invita(QStringLiteral("41"), { true, true, true, true, false });
    EXPECT_EQ(vistos.filter(QStringLiteral("Impresora no preparada desea reintentar...")).size(), 2)
        << vistos.join(u'\n').toStdString();
    EXPECT_EQ(vistos.filter(QStringLiteral("Impresora no disponible...")).size(), 2);
    auto r = db().scalar(QStringLiteral("SELECT TipoCargo FROM TiraAbierta WHERE Mesa = '41'"));
    ASSERT_TRUE(r.ok());
    // The line is an invitation even though its note was never printed: giving up on the printer
    // does not undo the booking.
    EXPECT_EQ(r->toString().trimmed(), QStringLiteral("I"));
    Param.lImprimeInvitaProducto = 0;
}

// The reason dialog writes its text into a label's caption or a box's text on accept, and
// nothing when closed.
TEST_P(OpcionesVentas, TheReasonDialogWritesItsTarget)
{
    Label etiqueta(QStringLiteral("txtMotivo"));
    QLineEdit caja;
    caja.setText(QStringLiteral("antes"));
    auto *d = Forms::get<sales::frmMotivo>();
    // The target decides how the text is written, as a caption for a label and as text for a box.
    d->oControl = &etiqueta;
    d->txtMotivo->setText(QStringLiteral("Cliente habitual"));
    EXPECT_TRUE(test::guardaEnPantalla(*d, QStringLiteral("frmMotivo")));
    d->Command2->press();
    EXPECT_EQ(etiqueta.caption(), QStringLiteral("Cliente habitual"));
    d->oControl = &caja;
    // An empty reason is written too and replaces "antes". This is what makes accepting an empty
    // box different from closing the dialog, where the old text stays.
    d->txtMotivo->clear();
    d->Command2->press();
    EXPECT_EQ(caja.text(), QString());
    caja.setText(QStringLiteral("antes"));
    d->txtMotivo->setText(QStringLiteral("otro"));
    d->reject();
    EXPECT_EQ(caja.text(), QStringLiteral("antes"));
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Motivo de la Anulación"));
    // The form still points to the box declared in this test, so it is unloaded before that box
    // goes out of scope.
    Forms::unload<sales::frmMotivo>();
}

KUZ_INSTANTIATE_DB_TEST(OpcionesVentas);

} // namespace
