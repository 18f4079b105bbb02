// The printer picker over a stand-in caller: what Accept, Cancel and Delete write back, the
// run's current printer a click sets, the remote-desktop default, and the department whose
// printer profile Edit opens.
#include "dialogs/frmPrint.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/DbFixture.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace frm_print_tests {

using namespace kuz;
using namespace kuz::platform;
using kuz::dialogs::frmPrint;
using kuz::terminal::Param;
using kuz::test::t;

// A caller with a printer label and a default box.
struct Llamador
{
    // Declared first because the label and the box take it as parent in their own initialisers; as
    // their parent it also deletes them.
    Form ventana { QStringLiteral("frmLlamador") };
    Label *cImp = new Label(QStringLiteral("cImp"), &ventana);
    QCheckBox *cPred = new QCheckBox(&ventana);
};

// `control` and `pred` are the caller's state after the picker closed, kept apart from what the
// picker itself showed.
struct Eleccion
{
    QString control;
    bool pred = true;
    QString seleccion, predeterminada; // what the picker showed when it closed
};

// Opens the picker over `ll` (with the default box when `conPred`), runs `acciones` and
// presses `boton`.
Eleccion elige(Llamador &ll, bool conPred, const std::function<void(frmPrint &)> &acciones,
    const char *boton = "bAceptar")
{
    Eleccion e;
    // Starts ticked, so an unticked box afterwards can only be the picker's doing.
    ll.cPred->setChecked(true);
    Modal::script([&](QDialog &d) {
        auto &p = static_cast<frmPrint &>(d);
        acciones(p);
        // Both captions are read before the button is pressed, while the picker is still open.
        e.seleccion = p.cImpresora->caption();
        e.predeterminada = p.cImpresoraPred->caption();
        p.findChild<TouchButton *>(QLatin1String(boton))->press();
    });
    // A null third argument stands for a caller without a default box.
    Forms::llamaModal<frmPrint>(&ll.ventana, ll.cImp, conPred ? ll.cPred : nullptr);
    // Unloaded so that the next call opens a new picker and takes nothing over from this one.
    Forms::unload<frmPrint>();
    // The script holds references to locals of this function, so it must not stay installed after
    // the return.
    Modal::script({});
    e.control = ll.cImp->caption();
    e.pred = ll.cPred->isChecked();
    return e;
}

// Clicks the entry `texto` of the list.
void pulsa(frmPrint &p, const QString &texto)
{
    // Entries have the form "name;port", so the prefix "Cocina;" matches the whole name and not a
    // longer one that begins the same way.
    const auto items = p.lstPrinters->findItems(texto, Qt::MatchStartsWith);
    // ASSERT returns from this helper only; the calling test goes on, but without the click.
    ASSERT_FALSE(items.isEmpty()) << t(texto);
    p.lstPrinters->setCurrentItem(items.front());
    // setCurrentItem moves the selection without emitting itemClicked, so the click is sent by
    // hand.
    emit p.lstPrinters->itemClicked(items.front());
}

class PrinterPicker : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // RawPrinter::shared() is one object for the whole run. Each test sets its two printers
        // here and TearDown leaves an empty configuration for whatever runs next.
        RawPrinter::shared().configure({
            { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.filePath("caja") },
            { QStringLiteral("Cocina"), QStringLiteral("spool:") + carpeta.filePath("cocina") },
        });
        RawPrinter::shared().setRunDefault(QStringLiteral("Caja"));
    }
    void TearDown() override { RawPrinter::shared().configure({}); }
    // Built before SetUp and destroyed after TearDown, so the spool paths stay valid for the whole
    // test.
    QTemporaryDir carpeta;
};

TEST_F(PrinterPicker, ListsTheDestinationsAndShowsTheCallersChoiceWithoutSelecting)
{
    Llamador ll;
    ll.cImp->setCaption(QStringLiteral("<< Excel >>"));
    QStringList lista;
    // Starts at 0, so the -1 expected below has to come from the list itself.
    int fila = 0;
    const Eleccion e = elige(ll, false, [&](frmPrint &p) {
        for (int i = 0; i < p.lstPrinters->count(); ++i)
            lista << p.lstPrinters->item(i)->text().section(u';', 0, 0);
        fila = p.lstPrinters->currentRow();
        EXPECT_EQ(t(p.windowTitle()), "Impresoras del Sistema");
    });
    // The two fixed entries come before the configured printers, which are compared by name only
    // because their ports contain the temporary path.
    EXPECT_EQ(t(lista), "<< Por Pantalla >>|<< Excel >>|Caja|Cocina");
    EXPECT_EQ(fila, -1);
    EXPECT_EQ(t(e.seleccion), "<< Excel >>");
    EXPECT_EQ(t(e.predeterminada), "Caja");
    EXPECT_EQ(t(e.control), "<< Excel >>");
}

// The click itself changes the run's printer, so cancelling after "Cocina;" leaves Cocina current
// while the caller's label and box keep their old values. The fixed entries are not printers, and
// choosing one leaves Caja in place.
TEST_F(PrinterPicker, WhatEachCloseWritesAndTheRunsPrinterAClickSets)
{
    // The full entry is looked up because its port includes the temporary folder, which differs on
    // every run.
    const QString cocina
        = RawPrinter::shared().printers().filter(QStringLiteral("Cocina;")).value(0);
    ASSERT_FALSE(cocina.isEmpty());
    struct Caso
    {
        const char *nombre;
        const char *pulsa; // list entry, "" none
        bool elimina;
        bool marcaPred;
        // Without a box to write to, the caller's tick survives although the picker's own box is
        // unticked.
        bool conPred;
        const char *boton;
        QString control; // the caller's label afterwards
        bool pred; // the caller's default box afterwards (it starts ticked)
        const char *actual; // the run's printer afterwards
    } casos[] = {
        { "screen", "<< Por Pantalla >>", false, false, true, "bAceptar",
            QStringLiteral("<< Por Pantalla >>"), false, "Caja" },
        { "printer", "Cocina;", false, true, true, "bAceptar", cocina, true, "Cocina" },
        { "cancel keeps the printer", "Cocina;", false, false, true, "bCancelar",
            QStringLiteral("Antes;lp9"), true, "Cocina" },
        { "delete", "", true, false, true, "bAceptar", QString(), false, "Caja" },
        { "no default box", "<< Excel >>", false, false, false, "bAceptar",
            QStringLiteral("<< Excel >>"), true, "Caja" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Reset for each case, or the Cocina set by one click would still be current in the next.
        RawPrinter::shared().setRunDefault(QStringLiteral("Caja"));
        Llamador ll;
        ll.cImp->setCaption(QStringLiteral("Antes;lp9"));
        const Eleccion e = elige(
            ll, c.conPred,
            [&](frmPrint &p) {
                if (*c.pulsa)
                    pulsa(p, QLatin1String(c.pulsa));
                if (c.elimina)
                    p.bEliminar->press();
                // Set in every case, so the result does not depend on how the box stood when the
                // picker opened.
                p.EsPredeterminada->setChecked(c.marcaPred);
            },
            c.boton);
        EXPECT_EQ(t(e.control), t(c.control));
        EXPECT_EQ(e.pred, c.pred);
        EXPECT_EQ(t(RawPrinter::shared().defaultPrinter().section(u';', 0, 0)), c.actual);
        // The caption was read before the closing button, so the default shown follows the click
        // at once, even when the picker is then cancelled.
        if (QLatin1String(c.pulsa) == u"Cocina;") {
            EXPECT_EQ(t(e.predeterminada), "Cocina");
        }
    }
}

// A stand-in department window with its code field, and the printers dialog it opens.
TEST_F(PrinterPicker, EditTakesTheDepartmentWindowsCodeElseTheTerminals)
{
    const int antes = Param.nCodDpto;
    Param.nCodDpto = 7;
    Form manD(QStringLiteral("frmManD"));
    auto *codigo = new Label(QStringLiteral("cCódigo"), &manD);
    Form imp(QStringLiteral("frmImp"));
    // This link lets the picker reach the department window from the printers dialog, one step
    // further back.
    imp.frm = &manD;
    Form otra(QStringLiteral("frmCateg"));
    // The code is found on the caller or on the caller's own caller, and the blank in " 12" does
    // no harm. An empty code gives the terminal's 7, and so does frmCateg, which has no way to the
    // label although it holds 3 at that moment.
    struct Caso
    {
        QWidget *llamador;
        QString codigo;
        int dpto;
    } casos[] = {
        { &manD, QStringLiteral("3"), 3 },
        { &imp, QStringLiteral(" 12"), 12 },
        { &imp, QString(), 7 },
        { &otra, QStringLiteral("3"), 7 },
    };
    for (const Caso &c : casos) {
        codigo->setCaption(c.codigo);
        // The picker is never shown here; `frm` is all that the question needs.
        frmPrint p;
        p.frm = c.llamador;
        EXPECT_EQ(p.departamentoPerfil(), c.dpto) << t(c.llamador->objectName()) << t(c.codigo);
    }
    Param.nCodDpto = antes;
}

TEST_F(PrinterPicker, Screenshot)
{
    Llamador ll;
    ll.cImp->setCaption(QStringLiteral("<< Excel >>"));
    frmPrint *p = Forms::get<frmPrint>();
    p->oControl = ll.cImp;
    // Shown without a modal run, so no script is needed and the test can click and take the
    // picture directly.
    p->show();
    pulsa(*p, QStringLiteral("Cocina;"));
    EXPECT_TRUE(test::guardaEnPantalla(*p, QStringLiteral("frmPrint")));
    EXPECT_TRUE(test::guardaEnPantalla(*p, QStringLiteral("frmPrint_1920"), QSize(1920, 1080)));
    Forms::unload<frmPrint>();
}

// "Predeterminada" on a remote desktop: the department's ticket printer stored with an earlier
// session's suffix becomes the installed one with this session's; nothing otherwise.
class PrinterPickerRemote : public test::DbTest
{
};

// The names are compared up to the "(". "Caja (de PC1)" and "Caja (de PC7)" both give "Caja " and
// match, while "Caja(de PC1)" gives "Caja" without the blank and does not. A name with no suffix
// at all finds nothing either, and the match also needs both settings, "2" and 1.
TEST_P(PrinterPickerRemote, DefaultBoxMatchesTheTicketPrinterByItsNameBeforeTheSuffix)
{
    // Copies of the three settings, written back in the same order through std::tie at the end.
    const auto guardado
        = std::make_tuple(Param.lImpresoraPred, Param.lImpresoraPred_MSTSC, Param.nCodDpto);
    QTemporaryDir carpeta;
    struct Caso
    {
        const char *impresora1;
        const char *pred;
        int mstsc;
        const char *actual;
    } casos[] = {
        { "Caja (de PC1);TS001", "2", 1, "Caja (de PC7)" },
        { "Caja (de PC1);TS001", "0", 1, "Otra" },
        { "Caja (de PC1);TS001", "2", 0, "Otra" },
        { "Caja;TS001", "2", 1, "Otra" },
        // The blank before "(" counts on both sides.
        { "Caja(de PC1);TS001", "2", 1, "Otra" },
    };
    sql(QStringLiteral(
        "INSERT INTO Departamentos (IdDepartamento, Descripcion) VALUES (1, 'Bar')"));
    Param.nCodDpto = 1;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impresora1);
        ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Impresora1 = ?"),
                            { QString::fromUtf8(c.impresora1) })
                        .ok());
        Param.lImpresoraPred = QLatin1String(c.pred);
        Param.lImpresoraPred_MSTSC = c.mstsc;
        RawPrinter::shared().configure({
            { QStringLiteral("Otra"), QStringLiteral("spool:") + carpeta.filePath("otra") },
            { QStringLiteral("Caja (de PC7)"),
                QStringLiteral("spool:") + carpeta.filePath("caja") },
        });
        // Otra is the run's printer beforehand, so finding it afterwards means no match was made.
        RawPrinter::shared().setRunDefault(QStringLiteral("Otra"));
        Llamador ll;
        // click() emits the clicked signal as a finger would, which setChecked does not.
        elige(ll, true, [](frmPrint &p) { p.EsPredeterminada->click(); });
        EXPECT_EQ(t(RawPrinter::shared().defaultPrinter().section(u';', 0, 0)), c.actual);
    }
    std::tie(Param.lImpresoraPred, Param.lImpresoraPred_MSTSC, Param.nCodDpto) = guardado;
    RawPrinter::shared().configure({});
}

KUZ_INSTANTIATE_DB_TEST(PrinterPickerRemote);

// The picker offers the printers this terminal prints to, read as it opens: the site's own
// printers that reach the spool through the catch-all line, and a line added to the
// configuration file while the terminal runs, with no restart.
class PrinterPickerSite : public test::DbTest
{
};

TEST_P(PrinterPickerSite, OffersTheSitesPrintersAndALineAddedSinceTheStart)
{
    // The configuration below names only Impresora Listados, so the other site printers expected
    // in the list must come from this data.
    loadDemo();
    QTemporaryDir carpeta;
    const QString ini = carpeta.filePath(QStringLiteral("Orbanza.INI"));
    // Rewrites the whole file each time. It is closed when `f` goes out of scope, so the text is
    // on disk before a picker opens.
    const auto escribe = [&](const QByteArray &impresoras) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[Conexion]\r\nProvider=SQLite\r\n[Impresoras]\r\n" + impresoras);
    };
    escribe("Impresora Listados=spool:\r\n*=spool:\r\n");
    // Called only once. The second round rewrites the file without calling it again, so the new
    // line can appear only if the file is read anew.
    RawPrinter::shared().configureFromIni(ini);
    const auto ofrecidas = [] {
        QStringList lista;
        Llamador ll;
        elige(ll, false, [&](frmPrint &p) {
            for (int i = 0; i < p.lstPrinters->count(); ++i)
                lista << p.lstPrinters->item(i)->text();
        });
        return lista;
    };
    QStringList primera = ofrecidas();
    // Only the start of the list has a fixed order: the two fixed entries and then the printer
    // named in the file. The site's printers are looked for anywhere.
    EXPECT_EQ(primera.mid(0, 3),
        QStringList({ QStringLiteral("<< Por Pantalla >>"), QStringLiteral("<< Excel >>"),
            QStringLiteral("Impresora Listados;spool:") }));
    for (const char *delSitio :
        { "Impresora Cocina;spool:", "Impresora Tickets;spool:", "Impresora Barra;spool:" })
        EXPECT_TRUE(primera.contains(QString::fromUtf8(delSitio))) << delSitio << t(primera);
    // `contains` would not notice a printer offered twice, so one of them is counted.
    EXPECT_EQ(primera.count(QStringLiteral("Impresora Cocina;spool:")), 1);

    escribe("Impresora Listados=spool:\r\nTerraza=tcp://127.0.0.1:9100\r\n*=spool:\r\n");
    // The call in the failure message is evaluated only if the check fails, and it then opens the
    // picker once more.
    EXPECT_TRUE(ofrecidas().contains(QStringLiteral("Terraza;tcp://127.0.0.1:9100")))
        << t(ofrecidas());
    RawPrinter::shared().configure({});
}

KUZ_INSTANTIATE_DB_TEST(PrinterPickerSite);

} // namespace frm_print_tests
