// The sales screen's pre-invoice key over the demo restaurant: shown only with the PreFactura
// parameter, live while a table with lines is in use, and the dialog it opens numbering and
// printing the table.
#include "sales/fKUZ.h"

#include "charging/FrmPreFac.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "printing/PerfilImpresora.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/JuegosFuentes.h"
#include "support/PantallaVentas.h"
#include "support/Pantallazo.h"
#include "support/SitioDemoImpresion.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace {

// Works on the demo site that the base fixture builds. The screen is fetched last, once its
// parameters are set, so v stays null when the base skips or fails.
class PreFacturaVentas : public test::SitioDemoImpresion
{
protected:
    void SetUp() override
    {
        SitioDemoImpresion::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested again here before going on.
        if (IsSkipped() || HasFatalFailure())
            return;
        test::parametrosPantallaVentas();
        Param.lTavon = QStringLiteral("0");
        Param.lCopiasPretickets = QStringLiteral("0");
        Param.lAjustarPantalla = QStringLiteral("0");
        v = Forms::get<sales::fKUZ>();
    }
    void TearDown() override
    {
        // lEsAlbaran is a global, so it is put back before the next test can read it. TearDown
        // also runs after a skipped SetUp, and nothing here touches v.
        lEsAlbaran = false;
        printing::ReiniciaPerfilImpresora();
        SitioDemoImpresion::TearDown();
    }
    // Puts a table of department 1 on the screen by writing the captions directly, without taps.
    // RefrescaLineas comes last because the captions say which table is in use; an empty `mesa`
    // means none.
    void muestra(const QString &mesa)
    {
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cCamarero->setCaption(QStringLiteral("1"));
        v->cMesa->setCaption(mesa);
        v->RefrescaLineas();
    }

    sales::fKUZ *v = nullptr;
};

// Off by default, so the screen stays as it was; on, it waits for a table with lines; pressed,
// the dialog numbers the table with the cash method and prints its bill.
TEST_P(PreFacturaVentas, TheKeyFollowsTheParameterAndTheTableAndOpensThePreInvoice)
{
    v->setWindowState(Qt::WindowNoState);
    // isVisible() is true only when the parent windows are shown too, so without show() the first
    // check below would pass whatever the parameter said.
    v->show();
    v->resize(1024, 768);
    muestra(QStringLiteral("3"));
    EXPECT_FALSE(v->bPreFactura->isVisible());

    // The screen already exists when the parameter changes; the next call to muestra is what
    // brings the key up to date.
    Param.PreFactura = QStringLiteral("1");
    muestra(QString());
    EXPECT_TRUE(v->bPreFactura->isVisible());
    EXPECT_FALSE(v->bPreFactura->isEnabled());
    muestra(QStringLiteral("3"));
    EXPECT_TRUE(v->bPreFactura->isEnabled());
    EXPECT_TRUE(test::guardaEnPantalla(*v, QStringLiteral("fKUZ-prefactura")));

    QStringList abiertos;
    // Installed before the key is pressed, since it has to answer the dialog during that press.
    // Any other dialog is rejected, and its text in `abiertos` makes the comparison below fail.
    Modal::script([&](QDialog &d) {
        abiertos << test::textoDialogo(d);
        auto *p = qobject_cast<charging::FrmPreFac *>(&d);
        if (!p) {
            d.reject();
            return;
        }
        p->bPago(0)->press();
        p->bAceptar->press();
    });
    // Read before the press, because numbering may move the counter on. With a counter of 12 the
    // table's lines must read "12|Pendiente|1".
    const int numero
        = db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 1"))
              ->toInt();
    v->bPreFactura->press();
    EXPECT_EQ(abiertos, QStringList { QStringLiteral("FrmPreFac") });
    // DISTINCT folds the table's lines into one row only if they all share ticket, state and Fp0;
    // a line left out would show as a second row.
    EXPECT_EQ(filas({ "SELECT DISTINCT N_Tiquet, Edo, Fp0 FROM TiraAbierta WHERE "
                      "Departamento = 1 AND Mesa = '3'" }),
        QStringList { QStringLiteral("%1|Pendiente|1").arg(numero) });
    EXPECT_EQ(
        test::trabajosEnCola(carpeta.filePath(QStringLiteral("Impresora Tickets"))).size(), 1);
    // The screen shows the table as the dialog left it.
    EXPECT_EQ(v->Data1->value(QStringLiteral("N_Tiquet")).toInt(), numero);
    test::guardaSitioDeLaPrueba(QStringLiteral("prefac"));
}

// On a page printer with a page length, the dialog prints the page pre-invoice under
// lPrefacturaLaser and the page bill without it: one PDF each, read back, the table numbered.
TEST_P(PreFacturaVentas, ThePagePreInvoiceFollowsItsParameter)
{
    // With another font set the test ends here and counts as passed, not as skipped.
    if (!test::enJuego(test::kDejaVu))
        return;
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "poppler-utils no está instalado";
    sql(QStringLiteral("UPDATE Departamentos SET TieneImpLaser = 1 WHERE IdDepartamento = 1; "
                       "UPDATE Impresoras SET Lineas = 60 WHERE IdCodigoImpresora = 1 AND "
                       "Impresora = 'Impresora Tickets'"));
    Param.PreFactura = QStringLiteral("1");
    Param.lTipoLetraLaser = QStringLiteral("DejaVu Sans");
    const QDir spool(carpeta.filePath(QStringLiteral("Impresora Tickets")));
    struct Caso
    {
        // `hay` lists texts the PDF must contain, `noHay` texts it must not. The search is
        // case-sensitive, so "TIQUET:" and "Tiquet:" tell the two layouts apart.
        const char *parametro;
        QStringList hay, noHay;
    };
    const Caso casos[] = {
        { "1", { "TIQUET:", "Taula:", "Cambrer:", "Concepte", "Quantitat", "Preu", "Import" },
            { "Camarero:" } },
        { "0", { "Tiquet:", "Camarero:", "Uni", "Descripción" }, { "Concepte", "TIQUET:" } },
    };
    // Nothing restores the table between cases: the second one presses the key on a table the
    // first has already numbered.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.parametro);
        Param.lPrefacturaLaser = QString::fromLatin1(c.parametro);
        muestra(QStringLiteral("3"));
        Modal::script([&](QDialog &d) {
            auto *p = qobject_cast<charging::FrmPreFac *>(&d);
            if (!p) {
                avisos << test::textoDialogo(d);
                d.reject();
                return;
            }
            p->bPago(0)->press();
            p->bAceptar->press();
        });
        // The first case's PDF is still in the folder during the second, so the new file is found
        // by difference: one name before, two after, one left.
        const QStringList antes = spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        v->bPreFactura->press();
        QStringList nuevos = spool.entryList({ QStringLiteral("*.pdf") }, QDir::Files);
        for (const QString &f : antes)
            nuevos.removeAll(f);
        // Has to stop the test on failure, since nuevos[0] is read below; the notices collected so
        // far are printed as the likely reason.
        ASSERT_EQ(nuevos.size(), 1) << avisos.join(u'|').toStdString();
        EXPECT_FALSE(avisos.join(u'|').contains(QStringLiteral("no disponible")))
            << avisos.join(u'|').toStdString();
        // The "-" makes pdftotext write to standard output, where the text is picked up without a
        // second file.
        const test::Salida s
            = test::ejecuta(pdftotext, { spool.filePath(nuevos[0]), QStringLiteral("-") });
        ASSERT_EQ(s.codigo, 0) << s.errores.toStdString();
        for (const QString &t : c.hay)
            EXPECT_TRUE(s.texto.contains(t)) << t.toStdString() << "\n" << s.texto.toStdString();
        for (const QString &t : c.noHay)
            EXPECT_FALSE(s.texto.contains(t)) << t.toStdString();
        EXPECT_EQ(filas({ "SELECT DISTINCT Edo FROM TiraAbierta WHERE Departamento = 1 AND "
                          "Mesa = '3'" }),
            QStringList { QStringLiteral("Pendiente") });
    }
}

KUZ_INSTANTIATE_DB_TEST(PreFacturaVentas);

} // namespace
