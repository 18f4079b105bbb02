// The closed-documents window's reprint key on the demo site, offscreen, pressed as a person
// does: the copy bar, the print language asked and given back, the second printer's question
// and the job on the restaurant's spooled receipt printer.
#include "charging/ImprimeTicket.h"
#include "charging/frmFacts.h"
#include "dialogs/frmIdioma.h"
#include "dialogs/frmPrintOption.h"
#include "platform/core/Clock.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "support/Dialogos.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Impresion.h"
#include "support/SitioDemoImpresion.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QDirIterator>

#include <functional>
#include <memory>
#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;
using kuz::test::operator""_b;

namespace {

// The demo's restaurant lists ticket 3 (table 5, cash) first, then ticket 2 and delivery note 1
// (its ticket 4, of a bar waiter, is left out). Waiter 41 may print no copies; the administrator
// (1) may.
class ReimpresionVentanaTest : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        if (IsSkipped())
            return;
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, NoImpCopiaTicket) VALUES "
                           "(41, 'Barrado', 1); DELETE FROM Tira WHERE Departamento = 1 AND "
                           "N_Tiquet = 4"));
        Clock::set(QDateTime(QDate(2027, 3, 31), QTime(0, 5)));
        // After the process state the set-up resets.
        ventas = std::make_unique<test::EstadoVentasPrueba>();
        ventas->camarero = QStringLiteral("1");
        lIdiomaActual = 1;
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<frmFacts *>(&d)) {
                if (cuerpo)
                    cuerpo(*v);
                if (v->isVisible())
                    v->bCerrar->press();
                return;
            }
            if (auto *i = qobject_cast<dialogs::frmIdioma *>(&d)) {
                dialogos << QStringLiteral("idioma ") + i->oControl->property("text").toString();
                if (teclaIdioma)
                    i->Selidioma(*teclaIdioma)->press();
            } else if (auto *o = qobject_cast<dialogs::frmPrintOption *>(&d)) {
                dialogos << QStringLiteral("impresora");
                o->btnImpresora->press();
            } else {
                dialogos << test::textoDialogo(d);
            }
            if (d.isVisible())
                d.reject();
        });
    }
    void TearDown() override
    {
        ReiniciaMaquetas();
        Clock::reset();
        ventas.reset();
        SitioDemoImpresion::TearDown();
    }

    void abre(std::function<void(frmFacts &)> c, int dpto = 1)
    {
        Param.nCodDpto = qint16(dpto);
        ventas->departamento = QString::number(dpto);
        cuerpo = std::move(c);
        frmFacts v;
        Modal::run(v);
    }

    // The paid ticket records the language and printer it printed with, and prints nothing.
    void grabaTicket()
    {
        InstalaMaqueta(Maqueta::TicketFinal, [this](const LlamadaMaqueta &l) {
            impresos << QStringLiteral("%1 idioma %2 en %3")
                            .arg(l.ctx->numTicket)
                            .arg(lIdiomaActual)
                            .arg(l.impresora);
            return Status();
        });
    }

    // Every job spooled anywhere.
    QStringList ficheros() const
    {
        QStringList r;
        QDirIterator it(carpeta.path(), { QStringLiteral("*.prn"), QStringLiteral("*.pdf") },
            QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            r << QDir(carpeta.path()).relativeFilePath(it.next());
        return r;
    }

    std::unique_ptr<test::EstadoVentasPrueba> ventas;
    std::function<void(frmFacts &)> cuerpo;
    QStringList dialogos;
    QStringList impresos;
    std::optional<int> teclaIdioma; // the language key touched; none: the picker is closed
};

// A waiter barred from copies gets the rights notice and no job, with the list full or empty;
// the language a copy asked for goes back to the one the window started with, though the key
// never reached the question. A waiter who may copy gets the job.
TEST_P(ReimpresionVentanaTest, ReprintKeyHonoursTheCopyBar)
{
    Param.lPideCopiaTicketIdiomas = 1;
    // The demo's bar tickets of the day taken away: an empty list.
    sql(QStringLiteral("DELETE FROM Tira WHERE Departamento = 2"));
    struct Caso
    {
        const char *camarero;
        int dpto; // the bar has no documents
        const char *dialogos;
        bool trabajo;
    };
    const Caso casos[] = {
        { "41", 1, "Derechos de Usuario: Opción No Disponible", false },
        { "41", 2, "Derechos de Usuario: Opción No Disponible", false },
        { "1", 2, "", false },
        { "1", 1, "idioma 3", true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.camarero) + " in " + std::to_string(c.dpto));
        ventas->camarero = QString::fromLatin1(c.camarero);
        dialogos.clear();
        int idioma = -1;
        abre(
            [&](frmFacts &v) {
                lIdiomaActual = 3; // as a previous run would have left it
                v.bImp->press();
                idioma = lIdiomaActual;
            },
            c.dpto);
        EXPECT_EQ(t(dialogos), c.dialogos);
        EXPECT_EQ(idioma, c.trabajo ? 3 : 1) << "the language before the run, else the window's";
        EXPECT_EQ(ficheros().isEmpty(), !c.trabajo) << t(ficheros());
        for (const QString &f : ficheros())
            QFile::remove(QDir(carpeta.path()).filePath(f));
    }
}

// The print language asked for is the one the copy prints in, and the one before comes back
// after it; a picker closed without a choice prints in the language there was.
TEST_P(ReimpresionVentanaTest, TheCopyPrintsInTheLanguageAskedAndTheOneBeforeComesBack)
{
    Param.lPideCopiaTicketIdiomas = 1;
    grabaTicket();
    struct Caso
    {
        std::optional<int> tecla;
        const char *impreso;
    };
    const Caso casos[] = {
        { 1, "3 idioma 2 en Impresora Tickets" }, // the second key: Inglés, code 2
        { std::nullopt, "3 idioma 1 en Impresora Tickets" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impreso);
        teclaIdioma = c.tecla;
        impresos.clear();
        dialogos.clear();
        int despues = -1;
        abre([&](frmFacts &v) {
            v.bImp->press();
            despues = lIdiomaActual;
        });
        EXPECT_EQ(t(impresos), c.impreso);
        EXPECT_EQ(t(dialogos), "idioma 1") << "the picker starts on the current language";
        EXPECT_EQ(despues, 1);
    }
    // Without the switch no question is asked and the language is left alone.
    Param.lPideCopiaTicketIdiomas = 0;
    teclaIdioma = 1;
    impresos.clear();
    dialogos.clear();
    abre([&](frmFacts &v) {
        lIdiomaActual = 4;
        v.bImp->press();
        EXPECT_EQ(lIdiomaActual, 4);
    });
    EXPECT_EQ(t(impresos), "3 idioma 4 en Impresora Tickets");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
}

// A department with two printers asks which one; the page printer's choice makes the
// department's second printer the terminal's default and the copy's printer.
TEST_P(ReimpresionVentanaTest, TwoPrintersAskWhichAndTheChoiceTakesTheCopy)
{
    QTemporaryDir cola;
    RawPrinter::shared().configure(
        { { QStringLiteral("Impresora Tickets"), QStringLiteral("spool:") + cola.path() },
            { QStringLiteral("Impresora Sala"), QStringLiteral("spool:") + cola.path() } });
    sql(QStringLiteral("UPDATE Departamentos SET DobleImpresora = 1 WHERE IdDepartamento = 1"));
    grabaTicket();
    abre([&](frmFacts &v) { v.bImp->press(); });
    EXPECT_EQ(t(dialogos), "impresora");
    ASSERT_EQ(impresos.size(), 1);
    EXPECT_TRUE(impresos[0].startsWith(QStringLiteral("3 idioma 1 en Impresora Sala")))
        << impresos[0].toStdString();
    EXPECT_EQ(RawPrinter::shared().defaultPrinter().section(u';', 0, 0),
        QStringLiteral("Impresora Sala"));
}

// The administrator reprints the restaurant's first document, ticket 3, on its spooled receipt
// printer: the paid ticket, byte for byte, under the number it was closed with; nothing else
// is spooled, no question is asked and no row is written.
TEST_P(ReimpresionVentanaTest, TheCopyReachesTheDepartmentsPrinterByteForByte)
{
    auto r = db().exec(
        QStringLiteral("UPDATE Tira SET Fecha = ? WHERE Departamento = 1"), { QDate(2026, 3, 31) });
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    const auto filas
        = [this] { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"))->toInt(); };
    const int antes = filas();
    abre([&](frmFacts &v) { v.bImp->press(); });
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos);
    EXPECT_EQ(t(ficheros()), "Impresora Tickets/000001-Orbanza.prn");
    const QList<QByteArray> trabajos
        = test::trabajosEnCola(QDir(carpeta.path()).filePath(QStringLiteral("Impresora Tickets")));
    ASSERT_EQ(trabajos.size(), 1);
    const QByteArray raya(52, '\xc4');
    const QByteArray esperado = QList<QByteArray> {
        "\x1b@",
        "Restaurante Demo KUZ\0"_b,
        "Calle Mayor 1, 28013 Madrid",
        "NIF B00000000",
        "Factura   :         3   ",
        "Mesa      :    5         31-03-2026 / 21:38",
        "Camarero  :    2      Pax:    2",
        raya,
        "Uni Descripci\xa2n                          P/U    Sub.\0"_b,
        raya,
        "  1                                     5,90    5,90\0"_b,
        "  1                                     8,50    8,50\0"_b,
        "  2                                    16,00   32,00\0"_b,
        "  1                                     2,20    2,20\0"_b,
        "  2                                     3,90    7,80\0"_b,
        raya,
        "        Base Imp. :                           51,27",
        "        I.V.A.10% :                            5,13",
        raya,
        "        Total Euros I.V.A.10,0 Inc:             56,40",
        "     \x1b!\x01" "Forma de Pago: Efectivo  :         \x1b!!56,40",
        "",
        "",
        "\x1b!!    GRACIAS POR SU VISITA",
        "\x1b!\x01" "Gracias por su visita",
        "",
        "",
        "",
        "",
        "\x1dVB\0"_b,
        "",
    }.join("\r\n");
    EXPECT_EQ(trabajos[0], esperado);
    EXPECT_EQ(filas(), antes);
    EXPECT_FALSE(lLeeDeTemporal);
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(ReimpresionVentanaTest);
