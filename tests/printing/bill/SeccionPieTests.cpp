// The end of the bill: the lines of a table with nothing paid, the closing blocks, the foot and
// the send with its copies, byte for byte.
#include "printing/bill/SeccionPie.h"

#include "dialogs/Avisos.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Modal.h"
#include "platform/printing/RawPrinter.h"
#include "printing/EnvioImpresora.h"
#include "printing/PerfilImpresora.h"
#include "printing/bill/TrabajoFixture.h"
#include "support/DbFixture.h"
#include "support/Impresion.h"
#include "support/ProgramaAnota.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::printing;
using namespace kuz::printing::bill;
using kuz::test::sp;
using kuz::test::operator""_b;

namespace {

using test::lineas;

// The profile's size codes: ESC ! 1 normal, ESC ! 33 enlarged.
const QByteArray S1 = "\x1b!\x01"_b;
const QByteArray S33 = "\x1b!!"_b;
const QByteArray RAYA(53, '\xc4');
const QByteArray CAJA_ARRIBA = "      \xda"_b + QByteArray(25, '\xc4') + "\xbf"_b;
const QByteArray CAJA_ABAJO = "      \xc0"_b + QByteArray(25, '\xc4') + "\xd9"_b;

// A donation of `importe` typed in the charge, on a payment of `pago`, in a close or not.
std::function<void(Preticket &)> donativo(bool staging, const char *importe, const char *pago)
{
    return [=](Preticket &p) {
        p.staging = staging;
        Param.lDonativo = QStringLiteral("1");
        cTextoDonativo = QStringLiteral("Donativo");
        p.cobro.donativo = QString::fromLatin1(importe);
        p.nImportePago = *Importe::fromText(QString::fromLatin1(pago));
    };
}
// The donation block: its line and the total between two rules.
QByteArray bloqueDonativo(const QByteArray &importe, const QByteArray &total)
{
    return lineas({ {}, S1 + "  Donativo: "_b + importe, S1 + RAYA,
        S1 + QByteArray(25, ' ') + total, S1 + RAYA });
}

// A table's first row with the slot and discount values of a case, read as the bill reads it;
// a "Tickets" printer spooled into a folder; dialogs answered from a list and recorded.
class SeccionPieTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(carpeta.isValid());
        // Print files of this test only, so that what is left behind can be seen.
        tmpAnterior = qgetenv("TMPDIR");
        QDir().mkpath(carpeta.filePath(QStringLiteral("tmp")));
        qputenv("TMPDIR", carpeta.filePath(QStringLiteral("tmp")).toUtf8());
        limpia();
        // Method 1 prints no footer, 2 does; 3 sends three copies.
        sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, "
                           "Descripcion, Tipo, CopiasImp, ImprimePieTicket) VALUES "
                           "(1, 1, 'Efectivo', 0, 1, 0), (1, 2, 'Visa', 1, 1, 1), "
                           "(1, 3, 'Habitación', 2, 3, 0);"));
        RawPrinter::shared().configure(
            { { QStringLiteral("Tickets"), QStringLiteral("spool:") + carpeta.filePath("t") } });
        Modal::script([this](QDialog &d) {
            auto *msg = d.findChild<Label *>(QStringLiteral("cMsg"));
            auto *caja = qobject_cast<QMessageBox *>(&d);
            dialogos << d.windowTitle() + QStringLiteral(": ")
                    + (msg         ? msg->caption()
                            : caja ? caja->text()
                                   : d.objectName());
            // Questions take the next answer; notices are only read.
            const bool pregunta = d.findChild<TouchButton *>(QStringLiteral("bCancelar"));
            const bool si = !pregunta || (!respuestas.isEmpty() && respuestas.takeFirst());
            if (pregunta && si && alAceptar)
                alAceptar();
            auto *boton = d.findChild<TouchButton *>(
                si ? QStringLiteral("bAceptar") : QStringLiteral("bCancelar"));
            if (boton)
                boton->press();
            else
                d.reject();
        });
    }
    void TearDown() override
    {
        RawPrinter::shared().configure({});
        qputenv("TMPDIR", tmpAnterior);
        DbTest::TearDown();
    }

    // Every setting a case may change back to its default, the profile to a small one.
    static void limpia()
    {
        // The texts as a load leaves them: "0" and the other defaults.
        Param = TerminalParams();
        for (const ParamDef &d : terminalParamCatalogue())
            if (d.kind == ParamKind::Text && d.member)
                *static_cast<QString *>(d.member(Param)) = QString::fromUtf8(d.defaultText);
        Perfil = PerfilImpresora();
        Perfil.cImpTamano = QStringLiteral("CHR(27) & CHR(33) & CHR(~)");
        Perfil.cImpCorte = QStringLiteral("\x1bi");
        Perfil.cImpNegrillaON = QStringLiteral("\x1b"
                                               "E");
        Perfil.nImpLineas = 66; // paged: no feed and cut unless asked
        Perfil.nImpCopias = 1;
        lIdiomaActual = 1;
        cHabitacionAllInc.clear();
        lDtoAbonadoAplicado = false;
        cTextoDonativo.clear();
        cIdioma1.clear();
        cMonedaDpto.clear();
    }

    // A bill of department 1 whose table's first row holds `columnas` ("Dto = 10, Tips = 0.3").
    Preticket preticket(const QString &columnas = {})
    {
        Preticket p;
        p.nDpto = 1;
        p.cCodMesa = QStringLiteral("5");
        p.venta.codDpto = 1;
        p.nFormaPago = 1;
        sql(QStringLiteral("DELETE FROM TiraAbierta; INSERT INTO TiraAbierta (Departamento, Mesa, "
                           "Secuencia, Categoria, Codigo, Unidades, Importe, Edo) VALUES "
                           "(1, '5', 1, 1, 10, 1, 2.5, 'Pendiente');"));
        if (!columnas.isEmpty())
            sql(QStringLiteral("UPDATE TiraAbierta SET %1;").arg(columnas));
        OrigenPreticket o;
        o.departamento = 1;
        o.mesa = QStringLiteral("5");
        auto l = LeeLineasPreticket(db(), o);
        EXPECT_TRUE(l.ok()) << l.error().toStdString();
        if (l.ok())
            p.lineas = *l;
        p.dto = p.lineas.filas.empty() ? 0 : p.primera().value(QStringLiteral("Dto")).toDouble();
        return p;
    }

    // The foot of the plain table (its first row holding `columnas`) once `prepara` has set
    // the case up, on settings back to their defaults.
    Preticket escribePie(
        const std::function<void(Preticket &)> &prepara, const QString &columnas = {})
    {
        limpia();
        Preticket p = preticket(columnas);
        prepara(p);
        const Status st = EscribePiePreticket(p);
        EXPECT_TRUE(st.ok()) << st.error().toStdString();
        return p;
    }

    // The jobs spooled for "Tickets", in order.
    QList<QByteArray> trabajos()
    {
        QList<QByteArray> out;
        QDir d(carpeta.filePath(QStringLiteral("t")));
        for (const QString &n : d.entryList({ QStringLiteral("*.prn") }, QDir::Files, QDir::Name)) {
            QFile f(d.filePath(n));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            out << f.readAll();
        }
        return out;
    }
    static QSet<QString> ficherosImpresion()
    {
        const QStringList l = QDir::temp().entryList({ QStringLiteral("KUZ*.tmp") }, QDir::Files);
        return QSet<QString>(l.begin(), l.end());
    }

    QTemporaryDir carpeta;
    QByteArray tmpAnterior;
    QStringList dialogos;
    QList<bool> respuestas; // Aceptar / Cancelar, in order; Cancelar when none is left
    std::function<void()> alAceptar;
};

// Each closing block alone, as it stands between the totals and the foot.
TEST_P(SeccionPieTest, ClosingBlocks)
{
    struct Caso
    {
        const char *nombre;
        const char *columnas;
        std::function<void(Preticket &)> prepara;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { "nothing to close", "", [](Preticket &) {}, "\r\n"_b },
        { "all inclusive of the room", "",
            [](Preticket &p) {
                cHabitacionAllInc = QStringLiteral("S");
                p.nImportePago = *Importe::fromText(QStringLiteral("12.5"));
            },
            lineas({ "     Forma de Pago: All Inclusive"_b + sp(14) + "12,50"_b, {} }) },
        { "all inclusive by the tariff key", "",
            [](Preticket &p) {
                Param.lTIncluido = QStringLiteral("1");
                p.venta.bTarifa = { false, false, true };
            },
            lineas({ "     Forma de Pago: All Inclusive"_b + sp(15) + "0,00"_b, {} }) },
        { "food and drink discount both chosen: food", "Dto = 10",
            [](Preticket &p) {
                p.cobro.captionComida = QStringLiteral("1");
                p.cobro.captionBebida = QStringLiteral("1");
            },
            lineas({ {}, S1 + sp(11) + "Descuento Comida :"_b + sp(16) + "10,00%"_b, {}, {} }) },
        { "drink discount", "Dto = 7.5",
            [](Preticket &p) { p.cobro.captionBebida = QStringLiteral("1"); },
            lineas({ {}, S1 + sp(11) + "Descuento Bebida :"_b + sp(17) + "7,50%"_b, {}, {} }) },
        { "plain discount", "Dto = 5", [](Preticket &) {},
            lineas({ {}, S1 + sp(20) + "Descuento :"_b + sp(17) + "5,00%"_b, {}, {} }) },
        { "other services of 0.10 + 0.20", "Tips = 0.3", [](Preticket &) {},
            lineas({ {}, S1 + sp(11) + "Otros Servicios   : "_b + sp(17) + "0,30"_b, {}, {} }) },
        { "received and change in a close", "",
            [](Preticket &p) {
                p.staging = true;
                Param.lTextoDevolucion = QStringLiteral("1");
                p.cobro.recibido = QStringLiteral("20,00");
                p.cobro.cambio = QStringLiteral("7,50");
            },
            lineas({ {}, S1 + "     Recibido: 20,00   Devoluci\xa2n: 7,50"_b, {} }) },
        { "received outside a close: nothing", "",
            [](Preticket &p) {
                Param.lTextoDevolucion = QStringLiteral("1");
                p.cobro.recibido = QStringLiteral("20,00");
            },
            "\r\n"_b },
        { "free menu", "", [](Preticket &) { lDtoAbonadoAplicado = true; },
            lineas({ {}, S1 + "      * Men\xa3 Gratis * "_b, {} }) },
        { "donation outside a close shows 1", "", donativo(false, "2,00", "9.99"),
            bloqueDonativo("1,00"_b, "Importe TOTAL:  "_b + S33 + "10,99"_b) },
        { "donation in a close: its size codes take columns", "",
            donativo(true, "123,45", "9999.99"),
            bloqueDonativo("123,45"_b, "Importe TOTAL: "_b + S33 + "10123,"_b) },
        { "guest form", "", [](Preticket &) { Param.lFenko = QStringLiteral("1"); },
            lineas({ {}, {}, S1 + "   Nombre/Name:___________________________________"_b,
                CAJA_ARRIBA, {}, QByteArray(40, ' ') + "Hab:_____"_b, {}, {}, S1 + CAJA_ABAJO }) },
        { "German thanks", "", [](Preticket &) { Param.lAlemán = QStringLiteral("1"); },
            lineas({ {}, S33 + "    DANKE F\x9aR IHREN BESUCH"_b + '\0' }) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Preticket p = escribePie(c.prepara, QString::fromLatin1(c.columnas));
        EXPECT_EQ(p.trabajo.bytes(), c.esperado);
        EXPECT_FALSE(p.sinEnvio);
    }
}

// The signature block and the thanks line under each setting.
TEST_P(SeccionPieTest, SignatureAndThanks)
{
    const QByteArray firma = S1 + "      Firma/Signature:"_b;
    const QByteArray propina = S1 + QByteArray(30, ' ') + "Propina/Tips:_____"_b;
    struct Caso
    {
        const char *nombre;
        std::function<void(Preticket &)> prepara;
        QByteArray esperado; // after the empty line that always ends the closing blocks
    };
    const Caso casos[] = {
        { "signature, no name lines",
            [](Preticket &) { Param.lFirmaPreticket = QStringLiteral("1"); },
            lineas({ S1, firma, S1 + CAJA_ARRIBA, {}, {}, {}, {}, S1 + CAJA_ABAJO, {} }) },
        { "signature with name lines and tips",
            [](Preticket &) {
                Param.lFirmaPreticket = QStringLiteral("1");
                Param.lFirma = QStringLiteral("1");
                Param.lTicketconTips = QStringLiteral("1");
            },
            lineas({ S1, firma, S1 + CAJA_ARRIBA, {}, {}, {}, S1 + CAJA_ABAJO, propina, {}, {}, {},
                S1 + "   Nombre/Name :___________________________________"_b, {},
                S1 + "   Hab/Room    :_____"_b, {} }) },
        { "signature on a guest form: no box",
            [](Preticket &p) {
                Param.lFirmaPreticket = QStringLiteral("1");
                Param.lFenko = QStringLiteral("1");
                p.staging = true;
            },
            lineas({ S1, {} }) },
        { "no signature: tips in a close and the room guest signs",
            [](Preticket &p) {
                Param.lTicketconTips = QStringLiteral("1");
                Param.lYevro = QStringLiteral("1");
                p.staging = true;
                p.cNombreHuesped = QStringLiteral("Müller");
            },
            lineas({ propina, {}, {}, firma, {}, S1 + CAJA_ARRIBA, {},
                QByteArray(40, ' ') + "Hab:_____"_b, {}, {}, S1 + CAJA_ABAJO }) },
        { "thanks of language 1",
            [](Preticket &) {
                Param.lGracias = QStringLiteral("1");
                cIdioma1 = QStringLiteral("THANK YOU");
            },
            lineas({ S33 + "THANK YOU"_b, {} }) },
        { "default thanks", [](Preticket &) { Param.lGracias = QStringLiteral("3"); },
            lineas({ S33 + "    GRACIAS POR SU VISITA"_b, {} }) },
        { "default thanks, guest with a language: none",
            [](Preticket &p) {
                Param.lGracias = QStringLiteral("3");
                p.cIdiomaHuesped = QStringLiteral("EN");
            },
            {} },
        { "page printer thanks from the profile",
            [](Preticket &) {
                Param.lGracias = QStringLiteral("3");
                Param.lLaser = QStringLiteral("1");
                Perfil.cImpTextoGracias = QStringLiteral("Vielen Dank");
            },
            lineas({ S33 + "Vielen Dank"_b, {} }) },
        { "thanks left out",
            [](Preticket &) {
                Param.lGracias = QStringLiteral("1");
                Param.lWostrin = QStringLiteral("1");
            },
            {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(escribePie(c.prepara).trabajo.bytes(), "\r\n"_b + c.esperado);
    }
}

// Logo, footer file, feed and cut, and the extra lines, in that order.
TEST_P(SeccionPieTest, FootLogoFileCutAndExtraLines)
{
    QTemporaryDir dir;
    const QString pie = dir.filePath(QStringLiteral("pie.txt"));
    {
        QFile f(pie);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Gracias, \xe9sta es su casa\r\n\x1b"
                "a1www.kuz.es\r\nfin"_b);
    }
    struct Caso
    {
        const char *nombre;
        std::function<void(Preticket &)> prepara;
        QByteArray esperado; // after the closing blocks' empty line
    };
    const Caso casos[] = {
        { "roll: feed and cut", [](Preticket &) { Perfil.nImpLineas = 0; },
            lineas({ {}, {}, {}, {}, "\x1bi"_b }) },
        { "paged slip printer: feed, no cut",
            [](Preticket &) { Param.l5000 = QStringLiteral("1"); }, lineas({ {}, {}, {}, {} }) },
        { "roll slip printer in a close: feed and cut",
            [](Preticket &p) {
                Param.l5000 = QStringLiteral("1");
                Perfil.nImpLineas = 0;
                p.staging = true;
            },
            lineas({ {}, {}, {}, {}, "\x1bi"_b }) },
        { "paged slip printer in a close: nothing",
            [](Preticket &p) {
                Param.l5000 = QStringLiteral("1");
                p.staging = true;
            },
            {} },
        { "three extra lines: four",
            [](Preticket &) { Param.lLineasPieTicket = QStringLiteral("3"); },
            lineas({ {}, {}, {}, {} }) },
        { "negative extra lines: none",
            [](Preticket &) { Param.lLineasPieTicket = QStringLiteral("-2"); }, {} },
        { "logo as codes",
            [](Preticket &) {
                Param.lImprimeLogoPieTicket = QStringLiteral("1");
                Perfil.cImpLogoPieTicket = QStringLiteral("28 112 1 0");
            },
            lineas({ "\x1cp\x01\x00"_b }) },
        { "logo as an image: no line",
            [](Preticket &) {
                Param.lImprimeLogoPieTicket = QStringLiteral("1");
                Param.lImprimeLogoPiecomoImagen = QStringLiteral("1");
            },
            {} },
        { "footer file of the method, unchanged, then the cut",
            [&pie](Preticket &p) {
                p.nFormaPago = 2;
                Param.lRutaFicheroPie = pie;
                Perfil.nImpLineas = 0;
            },
            lineas({ S1 + "Gracias, \xe9sta es su casa"_b,
                S1
                    + "\x1b"
                      "a1www.kuz.es"_b,
                S1 + "fin"_b, {}, {}, {}, {}, "\x1bi"_b }) },
        { "no method counts as method 1: no footer",
            [&pie](Preticket &p) {
                p.nFormaPago = 0;
                Param.lRutaFicheroPie = pie;
            },
            {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const Preticket p = escribePie(c.prepara);
        EXPECT_EQ(p.trabajo.bytes(), "\r\n"_b + c.esperado);
        EXPECT_FALSE(p.sinEnvio);
    }
}

// A method that prints the footer on a terminal without the file: the notice, the bill stops
// there and nothing is sent or left behind.
TEST_P(SeccionPieTest, AMissingFooterFileStopsTheBill)
{
    for (const char *ruta : { "0", "/no/existe/pie.txt" }) {
        dialogos.clear();
        Perfil.nImpLineas = 0;
        Param.lLineasPieTicket = QStringLiteral("3");
        Preticket p = preticket();
        p.nFormaPago = 2;
        p.cDispositivoPreticket = QStringLiteral("Tickets");
        Param.lRutaFicheroPie = QString::fromLatin1(ruta);
        const QSet<QString> antes = ficherosImpresion();

        ASSERT_TRUE(EscribePiePreticket(p).ok()) << ruta;
        EXPECT_TRUE(p.sinEnvio) << ruta;
        EXPECT_EQ(dialogos,
            QStringList({ QStringLiteral("No se encuentra archivo: Debes configurar el "
                                         "parámetro de la ruta del fichero pie.txt") }));
        EXPECT_EQ(p.trabajo.bytes(), "\r\n"_b) << ruta; // no cut, no extra lines
        ASSERT_TRUE(EnviaPreticket(p).ok());
        EXPECT_TRUE(trabajos().isEmpty()) << ruta;
        EXPECT_EQ(ficherosImpresion(), antes) << ruta;
    }
}

// The lines in place of the payments when nothing was paid.
TEST_P(SeccionPieTest, NoPaymentRecorded)
{
    struct Caso
    {
        const char *nombre;
        const char *columnas;
        const char *moneda;
        double factor;
        int tipoPago;
        QByteArray esperado;
    };
    const Caso casos[] = {
        { "invitation, personal voucher", "Hab0 = '101', Nom0 = 'JxBIGarcía'", "EUR", 0.1, 3,
            lineas({ S1
                    + "     Aut 101JBI Garc\xa1"
                      "a"_b
                    + '\0',
                S1 + "     Bono Personal"_b }) },
        { "invitation, tasting menu", "Hab0 = '7', Nom0 = 'AxPxAna'", "EUI", 0.1, 3,
            lineas({ S1 + "     Aut 7APx Ana"_b + '\0', S1 + "     Pruebas Men\xa3"_b }) },
        { "invitation of another kind: only the authorisation", "Hab0 = '7', Nom0 = 'AxZxAna'",
            "EUR", 0.1, 3, lineas({ S1 + "     Aut 7AZx Ana"_b + '\0' }) },
        { "not an invitation", "Nom0 = 'AxBx Ana'", "EUR", 0.1, 0, {} },
        { "prices with VAT: nothing", "Nom0 = 'AxBx Ana'", "EUR", 1.1, 3, {} },
        { "a payment recorded: nothing", "Imp0 = 5, Nom0 = 'AxBx Ana'", "EUR", 0.1, 3, {} },
        { "pesetas", "", "PTA", 0.07, 0,
            lineas({ sp(11) + "Sub   Total        :"_b + sp(16) + "1.235"_b,
                sp(11) + "I.V.A./T ( 7,00%)  :"_b + sp(19) + "86"_b,
                sp(11)
                    + "\x1b"
                      "E Pts  I.V.A Incl.  :"_b
                    + sp(16) + "1.321"_b }) },
        { "another currency: nothing", "", "USD", 0.1, 3, {} },
    };
    for (const Caso &c : casos) {
        limpia();
        Param.lInviCoste = QStringLiteral("1");
        cMonedaDpto = QString::fromLatin1(c.moneda);
        Preticket p = preticket(QString::fromUtf8(c.columnas));
        p.nFactorIva = c.factor;
        p.nTipoPago = c.tipoPago;
        // The screen's total less the club discount: 1234.75 - 0.10 rounds to 1.235 pesetas.
        p.venta.total = *Importe::fromText(QStringLiteral("1234.85"));
        p.dtoClub = *Importe::fromText(QStringLiteral("0.10"));
        ASSERT_TRUE(EscribeSinPagoPreticket(p).ok()) << c.nombre;
        EXPECT_EQ(p.trabajo.bytes(), c.esperado) << c.nombre;
    }
}

// The copies of one try, as a table.
TEST(CopiasPreticket, MethodProfileAndDiscount)
{
    struct Caso
    {
        int formaPago, perfil, previas;
        bool copiaDto;
        int copias;
    };
    const Caso casos[] = {
        { 1, 1, 0, false, 1 }, // the same: the profile's
        { 3, 3, 0, false, 3 }, { 0, 0, 0, false, 1 }, // the same, profile 0: one
        { 2, 2, -1, false, 1 }, // the same, a negative count left before: one
        { 3, 1, 0, false, 3 }, // the method's
        { -1, 2, 0, false, 2 }, // no method row: the profile's
        { -1, 0, 0, false, 1 }, { 0, 3, 0, false, 3 }, // ... and one on a profile of none
        { -5, 0, 4, false, 1 }, { 0, 2, 0, false, 2 },
        { 3, 4, 0, true, 2 }, // a discounted table: always two
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CopiasPreticket(c.formaPago, c.perfil, c.previas, c.copiaDto), c.copias)
            << c.formaPago << "/" << c.perfil << "/" << c.previas << "/" << c.copiaDto;
}

// The bill reaches a spooled printer byte for byte, as many times as its copies say.
TEST_P(SeccionPieTest, SendsTheCopiesToTheSpool)
{
    struct Caso
    {
        const char *nombre;
        const char *columnas;
        bool staging;
        const char *copiaDto;
        int copias;
    };
    const Caso casos[] = {
        { "sales screen: the profile's", "Fp0 = 3", false, "0", 1 },
        { "close paid by a method of three copies", "Fp0 = 3", true, "0", 3 },
        { "close paid by an unknown method: the profile's", "Fp0 = 9", true, "0", 1 },
        { "discounted table: two whatever the method", "Fp0 = 3, Dto = 10", true, "1", 2 },
    };
    for (const Caso &c : casos) {
        Param.lImpCopiaDto = QString::fromLatin1(c.copiaDto);
        Perfil.nImpLineas = 0;
        Preticket p = preticket(QString::fromLatin1(c.columnas));
        p.staging = c.staging;
        p.cDispositivoPreticket = QStringLiteral("Tickets");
        p.trabajo.linea("Mesa 5 \x80 2,50"_b);
        const QByteArray bytes = p.trabajo.bytes();
        const int antes = int(trabajos().size());

        ASSERT_TRUE(EnviaPreticket(p).ok()) << c.nombre;
        EXPECT_EQ(p.nCopiasPreticket, c.copias) << c.nombre;
        const QList<QByteArray> t = trabajos().mid(antes);
        EXPECT_EQ(t, QList<QByteArray>(c.copias, bytes)) << c.nombre;
    }

    // A method without a row on a profile of no copies: one copy prints, never none.
    Preticket p = preticket(QStringLiteral("Fp0 = 9"));
    Perfil.nImpLineas = 0;
    Perfil.nImpCopias = 0;
    p.staging = true;
    p.cDispositivoPreticket = QStringLiteral("Tickets");
    p.trabajo.linea("Mesa 5 \x80 2,50"_b);
    const int antes = int(trabajos().size());
    ASSERT_TRUE(EnviaPreticket(p).ok());
    EXPECT_EQ(p.nCopiasPreticket, 1);
    EXPECT_EQ(trabajos().mid(antes), QList<QByteArray>({ p.trabajo.bytes() }));
    EXPECT_TRUE(dialogos.isEmpty()) << dialogos.join(u'\n').toStdString();
}

// Nothing is sent without a device or with the no-print toggle: the file stays for later.
TEST_P(SeccionPieTest, NothingSentWithoutDeviceOrWithTheNoPrintToggle)
{
    for (bool toggle : { false, true }) {
        Preticket p = preticket();
        p.trabajo.linea("tique"_b);
        p.cDispositivoPreticket = toggle ? QStringLiteral("Tickets") : QString();
        p.venta.noImpresion = toggle;
        const QSet<QString> antes = ficherosImpresion();
        ASSERT_TRUE(EnviaPreticket(p).ok());
        EXPECT_TRUE(trabajos().isEmpty());
        const QSet<QString> nuevos = ficherosImpresion() - antes;
        ASSERT_EQ(nuevos.size(), 1) << toggle;
        QFile f(QDir::temp().filePath(*nuevos.begin()));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "tique\r\n"_b);
        f.remove();
    }
}

// A printer that is not ready: the question, Aceptar tries again with the same copies (it
// works once the printer is back), Cancelar gives up and keeps the file.
TEST_P(SeccionPieTest, APrinterNotReadyAsksToRetry)
{
    Perfil.nImpLineas = 0;
    Preticket p = preticket();
    p.cDispositivoPreticket = QStringLiteral("Barra");
    p.trabajo.linea("tique"_b);
    respuestas = { true };
    alAceptar = [this] {
        RawPrinter::shared().configure(
            { { QStringLiteral("Barra"), QStringLiteral("spool:") + carpeta.filePath("t") } });
    };
    ASSERT_TRUE(EnviaPreticket(p).ok());
    EXPECT_EQ(dialogos,
        QStringList({ QStringLiteral("Error: Impresora no disponible..."),
            QStringLiteral("Error de impresión: Impresora no preparada desea reintentar...") }));
    EXPECT_EQ(trabajos(), QList<QByteArray>({ "tique\r\n"_b }));

    dialogos.clear();
    RawPrinter::shared().configure({});
    p.trabajo = TrabajoTexto();
    p.trabajo.linea("otra"_b);
    const QSet<QString> antes = ficherosImpresion();
    ASSERT_TRUE(EnviaPreticket(p).ok());
    EXPECT_EQ(dialogos.size(), 2);
    EXPECT_EQ(trabajos().size(), 1);
    const QSet<QString> nuevos = ficherosImpresion() - antes;
    ASSERT_EQ(nuevos.size(), 1);
    QFile::remove(QDir::temp().filePath(*nuevos.begin()));
}

// Test mode shows a copy of the bill in the editor; the send still deletes the print file.
TEST_P(SeccionPieTest, TestModePreviewsACopy)
{
    QTemporaryDir dir;
    const QString salida = dir.filePath(QStringLiteral("editor.out"));
    test::writeIni(QStringLiteral("[Programas]\r\nEditor=%1\r\n")
                       .arg(test::programaQueAnota(salida))
                       .toUtf8());
    Param.lTest = QStringLiteral("1");
    Perfil.nImpLineas = 0;
    Preticket p = preticket();
    p.cDispositivoPreticket = QStringLiteral("Tickets");
    p.trabajo.linea("Mesa 5"_b);
    const QSet<QString> antes = ficherosImpresion();

    ASSERT_TRUE(EnviaPreticket(p).ok());
    EXPECT_EQ(trabajos(), QList<QByteArray>({ "Mesa 5\r\n"_b }));
    const QString copia = test::anotado(salida).value(0);
    ASSERT_FALSE(copia.isEmpty());
    // Only the copy is left: the print file went with the send.
    EXPECT_EQ(ficherosImpresion() - antes, QSet<QString>({ QFileInfo(copia).fileName() }));
    QFile f(copia);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Mesa 5\r\n"_b);
    f.remove();
}

// The foot logo's program reads a copy of the bill, which outlives the send's print file; the
// editor of test mode reads the same copy.
TEST_P(SeccionPieTest, TheLogoProgramGetsACopyOfTheBill)
{
    QTemporaryDir dir;
    const QString logo = dir.filePath(QStringLiteral("logo.out"));
    const QString editor = dir.filePath(QStringLiteral("editor.out"));
    test::writeIni(QStringLiteral("[Programas]\r\nLogo=%1\r\nEditor=%2\r\n")
                       .arg(test::programaQueAnota(logo), test::programaQueAnota(editor))
                       .toUtf8());
    Param.lTest = QStringLiteral("1");
    Perfil.nImpLineas = 0;
    Preticket p = preticket();
    p.cDispositivoPreticket = QStringLiteral("Tickets");
    p.logoPieImagen = true;
    p.trabajo.linea("Mesa 5"_b);
    const QSet<QString> antes = ficherosImpresion();

    ASSERT_TRUE(EnviaPreticket(p).ok());
    EXPECT_EQ(trabajos(), QList<QByteArray>({ "Mesa 5\r\n"_b }));
    const QStringList leido = test::anotado(logo);
    ASSERT_EQ(leido.size(), 2) << leido.join(u'|').toStdString();
    EXPECT_EQ(leido.at(1), QStringLiteral("Mesa 5")); // read after the send deleted its file
    EXPECT_EQ(test::anotado(editor).value(0), leido.at(0));
    EXPECT_EQ(ficherosImpresion() - antes, QSet<QString>({ QFileInfo(leido.at(0)).fileName() }));
}

// Each bill's copy replaces the copy of the bill before it; the newest stays for its program.
TEST_P(SeccionPieTest, CopiesOfEarlierBillsDoNotPileUp)
{
    const QSet<QString> antes = ficherosImpresion();
    const QString primera = CopiaPreticketParaProgramas("primera\r\n"_b);
    ASSERT_FALSE(primera.isEmpty());
    EXPECT_EQ(ficherosImpresion() - antes, QSet<QString>({ QFileInfo(primera).fileName() }));
    const QString segunda = CopiaPreticketParaProgramas("segunda\r\n"_b);
    ASSERT_FALSE(segunda.isEmpty());
    EXPECT_NE(segunda, primera);
    EXPECT_FALSE(QFile::exists(primera));
    EXPECT_EQ(ficherosImpresion() - antes, QSet<QString>({ QFileInfo(segunda).fileName() }));
    QFile f(segunda);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "segunda\r\n"_b);

    // Another terminal's copy in the same folder is its own.
    QFile ajena(QDir::temp().filePath(QStringLiteral("KUZCuenta1-ajena.tmp")));
    ASSERT_TRUE(ajena.open(QIODevice::WriteOnly));
    ajena.close();
    const QString tercera = CopiaPreticketParaProgramas("tercera\r\n"_b);
    EXPECT_FALSE(QFile::exists(segunda));
    EXPECT_TRUE(QFile::exists(tercera));
    EXPECT_TRUE(ajena.exists());
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(SeccionPieTest);
