// The listing viewer offscreen: a long listing in its code page, shown decoded and scrolling,
// a screenshot at 1024 x 768, and its print key sending the very bytes the printer
// destination sends.
#include "dialogs/VisorListado.h"
#include "dialogs/frmPrint.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/TrabajoTexto.h"
#include "support/Dialogos.h"
#include "support/Impresion.h"
#include "support/Pantallazo.h"

#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace kuz;
using kuz::dialogs::VisorListado;
using kuz::platform::Modal;
using kuz::platform::RawPrinter;

namespace visor_listado_tests {

// A paged listing of `lineas` detail lines in CP1252, as the text listings write it: a rule of
// "-", "Pág." with its 0xE1, amounts with "€" (0x80), the form feed of page 2.
QByteArray listadoLargo(int lineas)
{
    QByteArray b = "                                   ESTADISTICA\r\n"
                   "     "
        + QByteArray(70, '-') + "\r\n";
    for (int i = 1; i <= lineas; ++i) {
        if (i == 55)
            b += "\x0C\r\n" + QByteArray(74, ' ') + "P\xE1g. 2\r\n";
        b += QStringLiteral("     Línea %1").arg(i, 3).toLatin1() + QByteArray(40, ' ')
            + QByteArray::number(i) + ",10 \x80\r\n";
    }
    return b;
}

class VisorListadoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(carpeta.isValid());
        RawPrinter::shared().configure({
            { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.filePath("caja") },
            { QStringLiteral("Destino"), QStringLiteral("spool:") + carpeta.filePath("destino") },
        });
    }
    void TearDown() override { RawPrinter::shared().configure({}); }

    // Answers the printer picker with the entry that starts with `elegida` (none: Cancelar),
    // and every other box with its first key, after noting what it says.
    void respondePicker(const QString &elegida, QList<bool> respuestas = {})
    {
        m_respuestas = respuestas;
        Modal::script([this, elegida](QDialog &d) {
            if (auto *p = qobject_cast<dialogs::frmPrint *>(&d)) {
                if (elegida.isEmpty()) {
                    p->bCancelar->press();
                    return;
                }
                for (int i = 0; i < p->lstPrinters->count(); ++i)
                    if (p->lstPrinters->item(i)->text().startsWith(elegida))
                        p->lstPrinters->setListIndex(i);
                p->bAceptar->press();
                return;
            }
            dialogos << test::textoDialogo(d);
            const bool pregunta = d.findChild<platform::TouchButton *>(QStringLiteral("bCancelar"));
            const bool si = !pregunta || (!m_respuestas.isEmpty() && m_respuestas.takeFirst());
            if (auto *b = d.findChild<platform::TouchButton *>(
                    si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar")))
                b->press();
            else
                d.reject();
        });
    }

    QTemporaryDir carpeta;
    QStringList dialogos;
    QList<bool> m_respuestas;
};

// 120 lines in CP1252 show decoded, in a fixed-pitch font, unwrapped, from the first line;
// the view scrolls down to the last one.
TEST_F(VisorListadoTest, ALongListingShowsDecodedAndScrolls)
{
    VisorListado v;
    v.carga(listadoLargo(120), QStringLiteral("CP1252"));
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    EXPECT_EQ(v.size(), QSize(1024, 768));
    const QStringList lineas = v.cTexto->toPlainText().split(u'\n');
    EXPECT_EQ(lineas.size(), 2 + 120 + 2 + 1); // the last CR LF leaves an empty line
    EXPECT_TRUE(lineas.contains(QString(74, u' ') + QStringLiteral("Pág. 2")));
    EXPECT_TRUE(lineas.at(2).endsWith(QStringLiteral("1,10 €"))) << lineas.at(2).toStdString();
    EXPECT_TRUE(v.cTexto->font().fixedPitch());
    EXPECT_EQ(v.cTexto->lineWrapMode(), QPlainTextEdit::NoWrap);

    QScrollBar *barra = v.cTexto->verticalScrollBar();
    const int alto = v.cTexto->viewport()->height();
    EXPECT_EQ(barra->value(), 0);
    EXPECT_EQ(v.cTexto->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
    EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("VisorListado")));
    ASSERT_GT(barra->maximum(), 60);
    barra->setValue(barra->maximum());
    EXPECT_GT(v.cTexto->cursorForPosition(QPoint(4, 4)).blockNumber(), 60);
    // At the bottom the last lines show: "Línea 120" and the empty line after its CR LF.
    QTextBlock ultima = v.cTexto->cursorForPosition(QPoint(4, alto - 8)).block();
    if (ultima.text().isEmpty())
        ultima = ultima.previous();
    EXPECT_TRUE(ultima.text().startsWith(QStringLiteral("     Línea 120")))
        << ultima.text().toStdString();
}

// The same character in each code page a listing may come in.
TEST_F(VisorListadoTest, TheBytesAreReadInTheirCodePage)
{
    struct Caso
    {
        const char *pagina;
        QByteArray bytes;
        QString texto;
    };
    const Caso casos[] = {
        { "CP1252", "P\xE1g. \x80\r\n", QStringLiteral("Pág. €\n") },
        { "CP850", "P\xA0g. \xC4\xC4\r\n", QStringLiteral("Pág. ──\n") },
        { "UTF-8", "P\xC3\xA1g. \xE2\x82\xAC\r\n", QStringLiteral("Pág. €\n") },
        // A receipt's texts as the printer takes them: the NUL after each is not shown.
        { "CP850", QByteArray("Visa\0 :  2,00\0\r\n", 16), QStringLiteral("Visa :  2,00\n") },
    };
    for (const Caso &c : casos) {
        VisorListado v;
        v.carga(c.bytes, QString::fromLatin1(c.pagina));
        EXPECT_EQ(v.cTexto->toPlainText(), c.texto) << c.pagina;
        EXPECT_EQ(v.bytes(), c.bytes);
    }
}

// "Imprimir": the picker, then the listing as one job in the chosen printer's code page: a CP850
// printer gets "Pág." and "Línea" in its own bytes and "EUR" for the "€" it has no byte for; a
// CP1252 printer the listing's own bytes.
TEST_F(VisorListadoTest, PrintSendsTheListingInThePrintersCodePage)
{
    const QByteArray listado = listadoLargo(120);
    QByteArray cp850 = listado;
    cp850.replace("P\xE1g.", "P\xA0g.").replace("L\xEDnea", "L\xA1nea");
    // "EUR" takes two of the blanks before its amount: the line keeps its width.
    for (int i = 1; i <= 120; ++i) {
        const QByteArray importe = QByteArray::number(i) + ",10 ";
        cp850.replace(
            QByteArray(40, ' ') + importe + "\x80\r\n", QByteArray(38, ' ') + importe + "EUR\r\n");
    }
    RawPrinter::shared().configure({
        { QStringLiteral("Caja"), QStringLiteral("spool:") + carpeta.filePath("caja") },
        { QStringLiteral("Ventana"),
            QStringLiteral("spool:") + carpeta.filePath("ventana") + QStringLiteral(" CP1252") },
    });
    struct Caso
    {
        const char *impresora;
        const char *carpeta;
        QByteArray job;
    };
    const Caso casos[] = { { "Caja;", "caja", cp850 }, { "Ventana;", "ventana", listado } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.impresora);
        VisorListado v;
        v.carga(listado, QStringLiteral("CP1252"));
        v.show();
        respondePicker(QString::fromLatin1(c.impresora));
        v.bImprimir->press();
        EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
        const auto enviado = test::trabajosEnCola(carpeta.filePath(c.carpeta));
        ASSERT_EQ(enviado.size(), 1);
        EXPECT_EQ(enviado[0], c.job);
        EXPECT_TRUE(v.isVisible()); // the view stays for another copy or "Cerrar"
        v.bCerrar->press();
        EXPECT_FALSE(v.isVisible());
    }
}

// Cancelling the picker sends nothing; a pseudo-destination chosen there is refused at once by
// its name, with no retry question, and no printer route ever sees it.
TEST_F(VisorListadoTest, NoJobWithoutARealPrinter)
{
    VisorListado v;
    v.carga("     Totales:\r\n", QStringLiteral("CP1252"));
    respondePicker(QString());
    v.bImprimir->press();
    EXPECT_TRUE(dialogos.isEmpty());
    for (const QString &pseudo :
        { QStringLiteral("<< Excel >>"), QStringLiteral("<< Por Pantalla >>") }) {
        dialogos.clear();
        respondePicker(pseudo, { true, false });
        v.bImprimir->press();
        EXPECT_EQ(dialogos,
            QStringList { QStringLiteral("Error de impresión: El listado no se puede imprimir en ")
                + pseudo + QStringLiteral(": elija una impresora") });
    }
    EXPECT_TRUE(test::trabajosEnCola(carpeta.filePath("caja")).isEmpty());
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }).isEmpty());
}

// A closing report made for a receipt printer shows its text without the printer's commands:
// the size codes after "Departamento: Restaurante" and "Total", and the cut at the end.
TEST_F(VisorListadoTest, TheScreenShowsAReportWithoutItsPrinterCommands)
{
    static const char bytes[] = "\x1b@Departamento: Restaurante\x1b!\x00\r\n"
                                "\x1b!\x21Total\x1b!\x00      2,70\r\n\r\n\x1dVB\x03";
    const QByteArray informe(bytes, sizeof bytes - 1);
    VisorListado v;
    v.carga(informe, QStringLiteral("CP850"));
    EXPECT_EQ(
        v.cTexto->toPlainText(), QStringLiteral("Departamento: Restaurante\nTotal      2,70\n\n"));
    EXPECT_EQ(v.bytes(), informe); // printed, the commands go with it
}

// A printer that refuses the job: asked again, and after Cancelar nothing is sent and the
// print file stays for a later try.
TEST_F(VisorListadoTest, ARefusedPrinterIsAskedAgainAndKeepsTheFile)
{
    RawPrinter::shared().configure(
        { { QStringLiteral("Caja"), QStringLiteral("tcp://127.0.0.1:1") } });
    VisorListado v;
    v.carga("     Totales:\r\n", QStringLiteral("CP1252"));
    respondePicker(QStringLiteral("Caja;"), { true, false });
    v.bImprimir->press();
    EXPECT_EQ(dialogos.count(test::kReintentar), 2) << dialogos.join(u'\n').toStdString();
    const QStringList ficheros = QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") });
    ASSERT_EQ(ficheros.size(), 1);
    QFile f(QDir::temp().filePath(ficheros.front()));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), v.bytes());
}

} // namespace visor_listado_tests
