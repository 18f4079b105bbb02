// The cash a cancelled document took, paid back by the Cashlogy machine through its connector's
// files: the request, each answer, the bound, the panel's cancel, and the log row of money paid
// out in a cancellation that was rolled back.
#include "charging/CajonCashDro.h"
#include "charging/CajonCashlogy.h"
#include "charging/PanelCajon.h"
#include "platform/forms/Form.h"
#include "support/CashlogyFicherosFalso.h"
#include "support/DbFixture.h"
#include "support/Importes.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace reembolso_cajon_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using kuz::test::eur;
using kuz::test::t;
using platform::Importe;

using ConectorFalso = test::CashlogyFicherosFalso;
using test::escribeFicheroCajon;
using test::leeFicheroCajon;

// Both amounts are in cents and default to the same 12,30, so a case that gives just the message
// describes a refund paid in full. Part payments pass their own pair, such as 1230 asked and 1000
// paid.
QByteArray respuesta(const char *mensaje, int importe = 1230, int pagado = 1230)
{
    return test::respuestaCashlogy("AbonoResponse", mensaje, importe, pagado);
}

// Department 1: cash (1), another cash (3) and card (2). The cancellation of ticket 64 is
// ticket 57, waiter 3.
class ReembolsoCajon : public test::DbTest
{
protected:
    void SetUp() override
    {
        test::DbTest::SetUp();
        // A skip or fatal failure raised in the base SetUp ends that function alone, so it has to
        // be asked about here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Tipo tells cash (0) from card (1), and the refund sums the cash rows whatever their
        // code. Tiquet starts at 100, the value the roll-back test expects to find again.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, Tiquet, "
            "Albaran) VALUES (1, 'Restaurante', 10, 1, 100, 30);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 2, 'Tarjeta', 1), (1, 3, 'Efectivo caja 2', 0);"));
        // The silent cases wait out this whole second, and the notice they expect quotes the
        // figure, so changing it means changing that text too.
        test::writeIni("[Orbanza]\r\nEsperaCajonSegundos=1\r\n");
        ASSERT_TRUE(m_peticion.isValid() && m_copia.isValid());
        nuevoCajon();
    }
    void nuevoCajon()
    {
        // Built anew for each case so nothing a finished refund left in the object reaches the
        // next one. The two folders are shared by the cases of a test, so files do carry over.
        cajon = std::make_unique<CajonCashlogy>(m_peticion.path(), m_copia.path());
        // Short against the one-second bound, so an answer file is noticed well before the time
        // runs out.
        cajon->intervaloMs = 20;
    }
    QString enPeticion(const QString &f) const { return QDir(m_peticion.path()).filePath(f); }
    // The defaults give the usual case: ticket 57 names the file A57.azk and goes out as
    // NumeroAbono, 64 goes out as NumeroTicketRelacionado. The cash amount is left unset, because
    // ReembolsaCajon works it out from the payment rows.
    PeticionCajon anulacion(int ticket = 57, int albaran = 0, int anulado = 64) const
    {
        PeticionCajon p;
        p.ticket = ticket;
        p.albaran = albaran;
        p.anulado = anulado;
        p.departamento = 1;
        p.camarero = 3;
        return p;
    }
    // Rows as "code=amount".
    static data::DesgloseCobro desglose(
        std::initializer_list<std::pair<const char *, const char *>> filas)
    {
        // Rows are filled from index 0 without a gap. The list is not measured against the size of
        // filas, so it must fit; the longest one here has three rows.
        data::DesgloseCobro d;
        int k = 0;
        for (const auto &[codigo, importe] : filas) {
            d.filas[k].codigo = QString::fromLatin1(codigo);
            d.filas[k].importe = eur(importe);
            ++k;
        }
        return d;
    }
    // One text per row, "code|description|ticket|delivery note", in the order the rows were
    // written. A failed query also gives an empty list, but it marks the test as failed first, so
    // it cannot pass for an empty log.
    QStringList errores()
    {
        QStringList r;
        auto filas = db().query(QStringLiteral("SELECT CodigoError, Descripcion, Ticket, Albaran "
                                               "FROM OperacionesErrores ORDER BY ID"));
        EXPECT_TRUE(filas.ok()) << filas.error().toStdString();
        if (filas.ok())
            for (const auto &f : *filas)
                r << QStringLiteral("%1|%2|%3|%4")
                         .arg(f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                             f.value(3).toString());
        return r;
    }

    // Declared before the machine, so they are destroyed after it and their folders outlive the
    // object that works in them.
    QTemporaryDir m_peticion, m_copia;
    std::unique_ptr<CajonCashlogy> cajon;
};

// The request line and its copy, whatever the cash rows hold: cents without sign, a "0" before a
// text of one or two characters, a delivery note under ticket 0 with its own number.
TEST_P(ReembolsoCajon, TheRequestBytes)
{
    // fichero is the request's file name, from which the answer's name is derived. linea is not
    // the whole line but the digits expected after ImporteTransaccion.
    struct Caso
    {
        const char *nombre;
        data::DesgloseCobro desglose;
        int ticket, albaran, anulado;
        const char *fichero;
        const char *linea;
    };
    // The amount stands without quotes and may start with a zero, which JSON does not allow in a
    // number. The test therefore compares bytes instead of parsing the request.
    const auto linea = [](const char *abono, const char *relacionado, const char *centimos) {
        return QStringLiteral(
            "{ \"AbonoRequest\": [ {\"NumeroAbono\": \"%1\","
            "\"NumeroTicketRelacionado\": \"%2\",\"ImporteTransaccion\": %3,"
            "\"CodigoCaja\": \"1\",\"CodigoUsuario\": \"3\",\"ModoWork\": 1}]}\r\n")
            .arg(QString::fromLatin1(abono), QString::fromLatin1(relacionado),
                QString::fromLatin1(centimos))
            .toLatin1();
    };
    // Traced: 0,05 is 5 cents, one character, so "05"; 0,50 is "50", two characters, so "050";
    // 100,00 is "10000" and gets nothing. With rows of 10,00 cash, 7,00 card and 5,50 cash the
    // card is left out, giving 1550. The delivery note has ticket 0, hence A0.azk, though its
    // number is 31.
    const Caso casos[] = {
        { "12.30", desglose({ { "1", "12,30" } }), 57, 0, 64, "A57.azk", "1230" },
        { "0.05", desglose({ { "1", "0,05" } }), 57, 0, 64, "A57.azk", "05" },
        { "0.50", desglose({ { "1", "0,50" } }), 57, 0, 64, "A57.azk", "050" },
        { "100.00", desglose({ { "1", "100,00" } }), 57, 0, 64, "A57.azk", "10000" },
        { "two cash rows and a card",
            desglose({ { "1", "10,00" }, { "2", "7,00" }, { "3", "5,50" } }), 57, 0, 64, "A57.azk",
            "1550" },
        { "negative cash", desglose({ { "1", "-12,00" } }), 57, 0, 64, "A57.azk", "1200" },
        { "0.10 + 0.20", desglose({ { "1", "0,10" }, { "3", "0,20" } }), 57, 0, 64, "A57.azk",
            "030" },
        { "delivery note", desglose({ { "1", "8,00" } }), 0, 31, 0, "A0.azk", "800" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevoCajon();
        ConectorFalso conector(m_peticion.path(), QString::fromLatin1(c.fichero));
        // The answer is arranged before the refund starts, because ReembolsaCajon does not return
        // until the refund has ended. A57.azk is answered in A57.OK.
        conector.contesta(
            QString::fromLatin1(c.fichero).replace(QStringLiteral(".azk"), QStringLiteral(".OK")),
            respuesta("RESP:OK"));
        // A named variable and not a temporary: the refund writes its type and cash amount into
        // it, and both are checked below.
        PeticionCajon p = anulacion(c.ticket, c.albaran, c.anulado);
        const FinCajon fin = ReembolsaCajon(*cajon, c.desglose, p, nullptr);
        EXPECT_EQ(fin.tipo, FinCajon::Pagado) << t(fin.aviso.previoMensaje);
        // A delivery note sends its own number as NumeroAbono and "0" as the related ticket; a
        // ticket sends 57 and 64.
        const QByteArray esperada
            = c.albaran ? linea("31", "0", c.linea) : linea("57", "64", c.linea);
        EXPECT_EQ(conector.leida, esperada);
        // The copies folder is not emptied between cases and seven of them use A57.azk, so a match
        // also shows that the new copy replaced the earlier one.
        EXPECT_EQ(leeFicheroCajon(QDir(m_copia.path()).filePath(QString::fromLatin1(c.fichero))),
            esperada);
        EXPECT_EQ(p.tipo, PeticionCajon::Reembolso);
        // The row of -12,00 must lose its sign in the request object as well, not just in the text
        // sent.
        EXPECT_FALSE(p.efectivo < Importe());
    }
}

// No cash row, no request; a machine that cannot pay back, or a request that cannot be written,
// refuses with nothing paid.
TEST_P(ReembolsoCajon, NoCashRowAsksNothing)
{
    PeticionCajon p = anulacion();
    // The only row is a card, so there is no cash to give back. The result is still Pagado, which
    // lets the cancellation go on, but with no money marked as moved.
    const FinCajon fin = ReembolsaCajon(*cajon, desglose({ { "2", "20,00" } }), p, nullptr);
    EXPECT_EQ(fin.tipo, FinCajon::Pagado);
    EXPECT_FALSE(fin.dineroMovido || fin.dudoso);
    // An empty folder shows that no request was written at all, not merely that nobody answered
    // it.
    EXPECT_TRUE(QDir(m_peticion.path()).isEmpty());

    CajonCashDro cashDro(ServicioWebCashDro {});
    const FinCajon otro = ReembolsaCajon(cashDro, desglose({ { "1", "20,00" } }), p, nullptr);
    EXPECT_EQ(otro.tipo, FinCajon::Rehusado);
    EXPECT_EQ(t(otro.aviso.mensaje),
        "El cajón CashDro no devuelve el efectivo de una anulación: devuélvalo a mano o anule sin "
        "cobro en efectivo.");
    EXPECT_FALSE(otro.dineroMovido || otro.dudoso);

    // A request folder that is not there: refused before the machine could pay anything.
    CajonCashlogy sinCarpeta(
        QDir(m_peticion.path()).filePath(QStringLiteral("no/existe")), m_copia.path());
    const FinCajon sinPedir
        = ReembolsaCajon(sinCarpeta, desglose({ { "1", "20,00" } }), p, nullptr);
    // Rehusado without dudoso: the request never reached the machine, so the user is not told to
    // check whether it paid. Silence after a written request does leave that doubt.
    EXPECT_EQ(sinPedir.tipo, FinCajon::Rehusado);
    EXPECT_TRUE(sinPedir.aviso.mensaje.startsWith(
        QStringLiteral("No se ha podido pedir el abono al cajón Cashlogy: ")))
        << t(sinPedir.aviso.mensaje);
    EXPECT_FALSE(sinPedir.dineroMovido || sinPedir.dudoso);
}

// The terminal's machine for refunds: the Cashlogy files machine on the configuration's folders,
// and none with it off.
TEST_P(ReembolsoCajon, TheTerminalsMachineIsTheCashlogyFilesOne)
{
    // These are globals shared with the rest of the program, so the test has to put back whatever
    // it changes.
    const TerminalParams guardados = Param;
    const QString peticion = cRutaPeticionCashlogy, copia = cRutaGuardadoCashlogy;
    Param.lActivaCajonCashlogy = 0;
    // CashDro is switched on while no machine is expected, which shows that it does not count as
    // one that can refund.
    Param.lActivaCajonCashDro = 1;
    EXPECT_EQ(CajonReembolsoTerminal(), nullptr);
    Param.lActivaCajonCashlogy = 1;
    cRutaPeticionCashlogy = m_peticion.path();
    cRutaGuardadoCashlogy = m_copia.path();
    std::unique_ptr<CajonCobro> terminal = CajonReembolsoTerminal();
    // Restored before the ASSERT below, since a failing ASSERT returns at once and would leave the
    // changed globals to later tests. The refund then runs with the old paths back in place, so it
    // also shows that the machine took its folders when it was created.
    Param = guardados;
    cRutaPeticionCashlogy = peticion;
    cRutaGuardadoCashlogy = copia;
    ASSERT_NE(terminal, nullptr);
    ConectorFalso conector(m_peticion.path(), QStringLiteral("A57.azk"));
    conector.contesta(QStringLiteral("A57.OK"), respuesta("RESP:OK", 2000, 2000));
    PeticionCajon p = anulacion();
    EXPECT_EQ(ReembolsaCajon(*terminal, desglose({ { "1", "20,00" } }), p, nullptr).tipo,
        FinCajon::Pagado);
    // The comma closes the number, so a longer amount beginning with 2000 would not match.
    EXPECT_TRUE(conector.leida.contains("\"ImporteTransaccion\": 2000,"));
    EXPECT_TRUE(QFile::exists(QDir(m_copia.path()).filePath(QStringLiteral("A57.azk"))));
}

// An empty fichero stands for a machine that leaves no answer. The file's ending is part of the
// answer: .OK is read for its message, while .NOK is a refusal whatever its content.
struct CasoRespuesta
{
    const char *nombre;
    const char *fichero;
    QByteArray json;
    // How the answer reaches the disk: whole, in two writes, or cut short and never completed.
    ConectorFalso::Partido partido;
    FinCajon::Tipo tipo;
    const char *previo; // the notice before "Se ha producido un error en el Cobro"
    const char *pagado; // what the log row would say was paid; "" nothing moved
    bool okQueda; // the ".OK" answer file is still there
};

// Each answer, and each way of not answering, ends the refund as it says; only a paid one goes
// on. The bound is the terminal's one second.
TEST_P(ReembolsoCajon, EachAnswerEndsTheRefund)
{
    // An answer of OK or CANCEL is removed once read, while one that reports an error or cannot be
    // understood stays in the folder. In the .NOK and silent cases okQueda is false because no .OK
    // was written. An error paying 1000 of 1230 reports 10,00; one paying all 1230 has no notice
    // of its own but still counts 12,30 as moved.
    const CasoRespuesta casos[] = {
        { "ok", "A57.OK", respuesta("RESP:OK"), ConectorFalso::Entero, FinCajon::Pagado, "",
            "12,30", false },
        { "ok, written in two halves", "A57.OK", respuesta("RESP:OK"), ConectorFalso::EnDosVeces,
            FinCajon::Pagado, "", "12,30", false },
        { "cancelled at the machine", "A57.OK", respuesta("RESP:CANCEL", 1230, 0),
            ConectorFalso::Entero, FinCajon::Cancelado, "OPERACION CANCELADA", "", false },
        { "error, part paid", "A57.OK", respuesta("RESP:ERROR", 1230, 1000), ConectorFalso::Entero,
            FinCajon::Rehusado, "IMPORTE PAGADO INCOMPLETO", "10,00", true },
        { "error, nothing paid", "A57.OK", respuesta("RESP:ERROR", 1230, 0), ConectorFalso::Entero,
            FinCajon::Rehusado, "IMPORTE PAGADO INCOMPLETO", "", true },
        { "error, all paid", "A57.OK", respuesta("RESP:ERROR"), ConectorFalso::Entero,
            FinCajon::Rehusado, "", "12,30", true },
        { "unknown message", "A57.OK", respuesta("RESP:QUIZA"), ConectorFalso::Entero,
            FinCajon::Rehusado,
            "El cajón Cashlogy ha dejado en A57.OK una respuesta al abono que no se conoce: "
            "compruebe si ha devuelto el dinero.",
            "desconocido", true },
        { "a sale's answer", "A57.OK", "{\"VentaResponse\": [{\"MensajeError\": \"RESP:OK\"}]}",
            ConectorFalso::Entero, FinCajon::Rehusado,
            "El cajón Cashlogy ha dejado en A57.OK una respuesta al abono que no se conoce: "
            "compruebe si ha devuelto el dinero.",
            "desconocido", true },
        { "no element", "A57.OK", "{\"AbonoResponse\": []}", ConectorFalso::Entero,
            FinCajon::Rehusado,
            "El cajón Cashlogy ha dejado en A57.OK una respuesta al abono que no se conoce: "
            "compruebe si ha devuelto el dinero.",
            "desconocido", true },
        { "refused in .NOK", "A57.NOK", respuesta("RESP:ERROR"), ConectorFalso::Entero,
            FinCajon::Rehusado,
            "El cajón Cashlogy ha rechazado el abono (A57.NOK): compruebe si ha devuelto el "
            "dinero.",
            "desconocido", false },
        { "half written for good", "A57.OK", respuesta("RESP:OK"), ConectorFalso::Cortado,
            FinCajon::Rehusado,
            "La respuesta del cajón Cashlogy al abono no se puede leer (\"{\"AbonoResponse\": "
            "[{\"MensajeError\": \"RESP:OK\"\"): compruebe si ha devuelto el dinero.",
            "desconocido", true },
        { "not JSON", "A57.OK", "pagado", ConectorFalso::Entero, FinCajon::Rehusado,
            "La respuesta del cajón Cashlogy al abono no se puede leer (\"pagado\"): compruebe si "
            "ha devuelto el dinero.",
            "desconocido", true },
        { "silent until the bound", "", "", ConectorFalso::Entero, FinCajon::Rehusado,
            "El cajón Cashlogy no ha respondido al abono en 1 segundos: compruebe si ha devuelto "
            "el dinero.",
            "desconocido", false },
    };
    for (const CasoRespuesta &c : casos) {
        SCOPED_TRACE(c.nombre);
        nuevoCajon();
        // Several cases leave their A57.OK behind, which would spoil the check on okQueda. The
        // folder is made again under the same path, because the fake and the machine both work
        // from it.
        QDir(m_peticion.path()).removeRecursively();
        QDir().mkpath(m_peticion.path());
        ConectorFalso conector(m_peticion.path(), QStringLiteral("A57.azk"));
        conector.contesta(QString::fromLatin1(c.fichero), c.json, c.partido);
        PeticionCajon p = anulacion();
        const FinCajon fin = ReembolsaCajon(*cajon, desglose({ { "1", "12,30" } }), p, nullptr);
        EXPECT_EQ(fin.tipo, c.tipo);
        EXPECT_EQ(t(fin.aviso.previoMensaje), c.previo);
        EXPECT_EQ(t(fin.aviso.mensaje),
            c.tipo == FinCajon::Pagado ? "" : "Se ha producido un error en el Cobro");
        // Doubt comes first: when the outcome is unknown no amount is trusted, whatever
        // dineroMovido says. After that comes the amount moved, and an empty text means the
        // machine paid nothing.
        const std::string pagado = fin.dudoso ? "desconocido"
            : fin.dineroMovido                ? t(fin.pagado.toString())
                                              : "";
        EXPECT_EQ(pagado, c.pagado);
        EXPECT_EQ(QFile::exists(enPeticion(QStringLiteral("A57.OK"))), c.okQueda);
        EXPECT_FALSE(cajon->visible);
    }
}

// Only this refund's files are cleared before it asks: a sale's files of the same number and
// other refunds' stay.
TEST_P(ReembolsoCajon, OnlyItsOwnFilesAreClearedFirst)
{
    // Near misses of A57: another prefix, a longer number, a shorter number and a longer name
    // ending the same way. Clearing by a loose pattern such as "A57*" would take A570.azk with it.
    const QStringList quedan = { QStringLiteral("C57.azk"), QStringLiteral("C57.OK"),
        QStringLiteral("A570.azk"), QStringLiteral("A5.OK"), QStringLiteral("XA57.OK") };
    for (const QString &f : quedan)
        ASSERT_TRUE(escribeFicheroCajon(enPeticion(f), respuesta("RESP:OK")));
    // An earlier attempt's answers would end this one before the machine says anything.
    ASSERT_TRUE(
        escribeFicheroCajon(enPeticion(QStringLiteral("A57.OK")), respuesta("RESP:CANCEL")));
    ASSERT_TRUE(
        escribeFicheroCajon(enPeticion(QStringLiteral("A57.NOK")), respuesta("RESP:ERROR")));
    ConectorFalso conector(m_peticion.path(), QStringLiteral("A57.azk"));
    conector.contesta(QStringLiteral("A57.OK"), respuesta("RESP:OK"));
    PeticionCajon p = anulacion();
    const FinCajon fin = ReembolsaCajon(*cajon, desglose({ { "1", "12,30" } }), p, nullptr);
    EXPECT_EQ(fin.tipo, FinCajon::Pagado) << t(fin.aviso.previoMensaje);
    // The content is compared, not just the presence, so a file deleted and written again with
    // something else would also be noticed.
    for (const QString &f : quedan)
        EXPECT_EQ(leeFicheroCajon(enPeticion(f)), respuesta("RESP:OK")) << t(f);
    // This run is answered in .OK alone, so the .NOK can only have gone through the clearing at
    // the start.
    EXPECT_FALSE(QFile::exists(enPeticion(QStringLiteral("A57.NOK"))));
}

// A window waiting on the refund: the panel shows it with every other key off; its cancel key
// fails the refund at once, which may still pay out; afterwards the window is as before.
TEST_P(ReembolsoCajon, ThePanelShowsTheWaitAndItsCancelFailsTheRefund)
{
    platform::Form form(QStringLiteral("frmFacts"));
    form.setSizeTwips(15360, 11520);
    // An ordinary button beside the panel, there to show that the rest of the window is disabled
    // during the wait and enabled after it.
    auto *tecla = new QPushButton(QStringLiteral("Baja"), &form);
    auto *panel = new PanelCajon(form);
    bool alCancelarPropio = false;
    // The window's own cancel action. The refund has to take the key over while it waits and give
    // this action back when it ends.
    panel->alCancelar = [&] { alCancelarPropio = true; };
    form.show();
    QString estado;
    int maximo = 0;
    bool teclaDurante = true;
    // The refund keeps events running while it waits, so this fires inside the call below. At 150
    // ms it comes after the start and well before the one-second bound. No connector is set up, so
    // the cancel key is what ends the wait.
    QTimer::singleShot(150, panel, [&] {
        // Copied out here because the panel is hidden again by the time the call returns.
        estado = panel->txtEstado->caption();
        maximo = panel->ProgressBar1->maximum();
        teclaDurante = tecla->isEnabled();
        EXPECT_TRUE(panel->isVisible());
        panel->btnCancel->press();
    });
    PeticionCajon p = anulacion();
    const FinCajon fin = ReembolsaCajon(*cajon, desglose({ { "1", "12,30" } }), p, panel);
    EXPECT_EQ(fin.tipo, FinCajon::Cancelado);
    // The request was already with the machine when the key was pressed, so cancelling does not
    // prove that no money came out.
    EXPECT_TRUE(fin.dudoso);
    EXPECT_EQ(t(fin.aviso.mensaje), "Se ha producido un error en el Cobro");
    EXPECT_EQ(t(fin.aviso.previoMensaje),
        "Abono cancelado sin respuesta del cajón Cashlogy: compruebe si ha devuelto el dinero.");
    EXPECT_EQ(t(estado), "Conectando con Cajón...");
    EXPECT_EQ(maximo, 8000);
    EXPECT_FALSE(teclaDurante);
    EXPECT_TRUE(tecla->isEnabled());
    EXPECT_FALSE(panel->isVisible());
    // The press during the wait must not have reached the window's own action; the press after it
    // must.
    EXPECT_FALSE(alCancelarPropio);
    panel->btnCancel->press();
    EXPECT_TRUE(alCancelarPropio);
}

// fila is the expected log row in the form errores() gives it. The last two fields are the ticket,
// 57, and the delivery note, 0.
struct CasoRegistro
{
    const char *nombre;
    const char *fichero;
    QByteArray json;
    const char *fila; // "" no row
};

// A cancellation rolled back after its refund ran: what the machine paid out, or may have, is
// logged once the transaction is gone; the roll-back itself takes nothing of it away.
TEST_P(ReembolsoCajon, MoneyPaidOutInARolledBackCancellationIsLogged)
{
    // The requested 12,30 appears in each logged row, next to what was paid: the full sum, 10,00,
    // or "desconocido" when there was no answer. A cancel that paid 0 leaves nothing to account
    // for, so it gives no row.
    const CasoRegistro casos[] = {
        { "paid, and a later step failed", "A57.OK", respuesta("RESP:OK"),
            "Cashlogy|Cashlogy: abono 57 del tique 64 deshecho, pedido 12,30, pagado 12,30|57|0" },
        { "part paid", "A57.OK", respuesta("RESP:ERROR", 1230, 1000),
            "Cashlogy|Cashlogy: abono 57 del tique 64 deshecho, pedido 12,30, pagado 10,00|57|0" },
        { "no answer", "", "",
            "Cashlogy|Cashlogy: abono 57 del tique 64 deshecho, pedido 12,30, pagado "
            "desconocido|57|0" },
        { "cancelled at the machine", "A57.OK", respuesta("RESP:CANCEL", 1230, 0), "" },
    };
    for (const CasoRegistro &c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_TRUE(db().exec(QStringLiteral("DELETE FROM OperacionesErrores")).ok());
        // The request folder is not emptied here. The part-paid case leaves its A57.OK, and the
        // next case counts as unanswered only because the refund clears its own files before
        // asking.
        nuevoCajon();
        ConectorFalso conector(m_peticion.path(), QStringLiteral("A57.azk"));
        conector.contesta(QString::fromLatin1(c.fichero), c.json);
        PeticionCajon p = anulacion();
        // Declared outside the block because the log is written from it after the transaction has
        // ended.
        FinCajon fin;
        {
            platform::Transaction tr(db());
            ASSERT_TRUE(tr.active());
            // Gives the roll-back something visible to undo: the counter goes from 100 to 58 and
            // must read 100 at the end.
            ASSERT_TRUE(db().exec(QStringLiteral("UPDATE Departamentos SET Tiquet = 58 WHERE "
                                                 "IdDepartamento = 1"))
                            .ok());
            fin = ReembolsaCajon(*cajon, desglose({ { "1", "12,30" } }), p, nullptr);
            // Nothing may be logged yet, since a row written inside the transaction would vanish
            // with it.
            EXPECT_TRUE(errores().isEmpty());
            tr.rollback();
        }
        // Called once the transaction object is gone, so the row is stored on its own and
        // survives.
        ASSERT_TRUE(RegistraReembolsoDeshecho(db(), *cajon, p, fin).ok());
        // Joined by line breaks, so a second row would fail the comparison just as a wrong one
        // would.
        EXPECT_EQ(t(errores().join(u'\n')), c.fila);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos"))->toInt(), 100);
    }
}

// Tests written with TEST_P run only when their suite is instantiated, so this line must stay for
// any of the above to run.
KUZ_INSTANTIATE_DB_TEST(ReembolsoCajon);

} // namespace reembolso_cajon_tests
