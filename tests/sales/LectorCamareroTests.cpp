/*
 * Turns bytes from a serial card reader into a waiter signed on at the sales screen, and checks
 * that path at two levels. The table test hands an event number and raw bytes straight to the
 * decoder. The fixture drives the real screen: bytes written to a pseudo-terminal reach MSComm2,
 * whose alRecibir callback passes them to the screen, and the outcome is read from the waiter
 * caption and the new-table button. One Modal script answers dialogs and sorts them into two
 * lists, so a test sets its answers before provoking a dialog and entra() must run before anything
 * that uses the screen.
 */
#include "sales/TarjetaCamarero.h"
#include "sales/fKUZ.h"

#include "dialogs/Avisos.h"
#include "dialogs/FrmTarjCam.h"
#include "platform/core/Crypto.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/serial/LectorTramas.h"
#include "platform/serial/PseudoTerminal.h"
#include "support/DbFixture.h"
#include "support/PantallaVentas.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;

namespace lector_camarero_tests {

// Gives gtest a type it prints readably and compares with a char literal by content; the text is
// UTF-8, so accented messages match their literals.
std::string txt(const QString &s)
{
    return s.toStdString();
}

// Every kind of notification, with the frame read with it.
TEST(LectorCamareroTrama, EachNotificationByItsEventAndFrame)
{
    using namespace sales::EventoPuerto;
    struct Caso
    {
        const char *nombre;
        int evento;
        // A hex escape swallows every hex digit after it, so "\x02" and "0047" are separate
        // literals that the compiler joins after reading the escape.
        QByteArray trama;
        // An empty optional means the frame names no waiter, which differs from the code "0" that
        // a frame of zeros gives.
        std::optional<QString> camarero;
        const char *error;
    };
    const QString cts = QStringLiteral("Tiempo para CTS sobrepasado");
    const QString desconocido = QStringLiteral("Error o suceso desconocido");
    // The results fit one rule: drop the first character, take up to four more, trim blanks, and
    // accept digits only. "X 12 \r\n" gives " 12 " and so 12, and "X12345" gives 1234. "X12"
    // passes as a short code, but "X12\r\n" fails because the line end falls inside the four
    // characters.
    const Caso casos[] = {
        { "card with its end characters", Recepcion,
            "\x02"
            "0047\r\n",
            QStringLiteral("47"), "" },
        { "leading zeros dropped", Recepcion, ";0012?", QStringLiteral("12"), "" },
        { "any start character, a byte above 127", Recepcion,
            "\xA0"
            "0305",
            QStringLiteral("305"), "" },
        { "all zeros is the code 0", Recepcion, "X0000", QStringLiteral("0"), "" },
        { "blanks around the digits", Recepcion, "X 12 \r\n", QStringLiteral("12"), "" },
        { "three characters", Recepcion, "X12", QStringLiteral("12"), "" },
        { "two cards within the gather: the first counts", Recepcion, "X0012\r\nX0045\r\n",
            QStringLiteral("12"), "" },
        { "a fifth digit is not carried", Recepcion, "X12345", QStringLiteral("1234"), "" },
        { "one character", Recepcion, "X", std::nullopt, "" },
        { "nothing read", Recepcion, "", std::nullopt, "" },
        { "the reader's greeting", Recepcion, "PORTPOWER READER", std::nullopt, "" },
        { "the greeting and a line end", Recepcion, "PORTPOWER READER\r\n", std::nullopt, "" },
        { "letters", Recepcion, "XABCD", std::nullopt, "" },
        { "a blank between digits", Recepcion, "X1 23", std::nullopt, "" },
        { "a sign", Recepcion, "X-012", std::nullopt, "" },
        { "a decimal separator", Recepcion, "X1.50", std::nullopt, "" },
        { "an exponent", Recepcion, "X1E2\r", std::nullopt, "" },
        { "a line end inside the code", Recepcion, "X12\r\n", std::nullopt, "" },
        { "only blanks", Recepcion, "X    ", std::nullopt, "" },
        { "a card on a line change is dropped", CambioCTS, "X0047", std::nullopt, "" },
        { "send", Envio, "", std::nullopt, "" },
        { "DSR change", CambioDSR, "", std::nullopt, "" },
        { "CD change", CambioCD, "", std::nullopt, "" },
        { "ring", Llamada, "", std::nullopt, "" },
        { "end of file", FinFichero, "", std::nullopt, "" },
        { "break", Ruptura, "", std::nullopt, "" },
        { "framing error", ErrorTrama, "", std::nullopt, "" },
        { "parity error", Paridad, "", std::nullopt, "" },
        { "CTS time-out", TiempoCTS, "", std::nullopt, "Tiempo para CTS sobrepasado" },
        { "DSR time-out", TiempoDSR, "", std::nullopt, "Tiempo para DSR sobrepasado" },
        { "overrun", Sobrescritura, "", std::nullopt, "Error de sobrescritura" },
        { "CD time-out", TiempoCD, "", std::nullopt, "Tiempo para DCD sobrepasado" },
        { "receive buffer full", RecepcionLlena, "", std::nullopt, "Buffer de recepción lleno" },
        { "transmit buffer full", TransmisionLlena, "", std::nullopt,
            "Buffer de transmisión lleno" },
        { "a port error Linux reports", Desconocido, "", std::nullopt,
            "Error o suceso desconocido" },
        { "a number the table lacks", 1005, "", std::nullopt, "Error o suceso desconocido" },
        { "an error while characters wait: both dropped", TiempoCTS, "X0047", std::nullopt, "" },
    };
    for (const Caso &c : casos) {
        // Adds the case name to each failure in this pass, since the expectations themselves don't
        // say which row they belong to.
        SCOPED_TRACE(c.nombre);
        const sales::LecturaTarjetaCamarero l = sales::AtiendeTarjetaCamarero(c.evento, c.trama);
        EXPECT_EQ(l.camarero, c.camarero);
        EXPECT_EQ(txt(l.error), c.error);
    }
}

// The sales screen with a serial reader on port 5 of a pty pair, on the demo site, and waiter
// 47, who has a password, on card 12. Notices and message boxes are collected; the box of a
// port error is answered from `respuestas`, OK when none is left.
class LectorCamarero : public test::DbTest
{
protected:
    // Order matters here: the database comes first, then the ini file and the parameters, because
    // entra() opens the port from them later.
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // working pty.
        ASSERT_TRUE(pty.valido());
        // Ties port number 5 to the pty's slave end; lPuertoLector below names the same number,
        // and the two have to agree.
        test::writeIni("[PuertosSerie]\r\n5=" + pty.esclavo().toUtf8() + "\r\n");
        // Sets the common values first, so the reader parameters assigned after it win over
        // whatever it puts there.
        test::parametrosPantallaVentas();
        Param.lTarjeta = QStringLiteral("0");
        Param.lTarjetaCamarero = QStringLiteral("1");
        Param.lPuertoLector = QStringLiteral("5");
        Param.lConfigPuertoLector = QStringLiteral("9600,n,8,1");
        Param.lCambioTarifa = QStringLiteral("0");
        // Waiter 47 has a password, so a sign-on that asked for it would bring up a dialog that
        // ends in `otros`.
        db().exec(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, IdCodDpto, Clave) "
                                 "VALUES (47, 'Nerea Ibarra', 1, ?)"),
            { Crypto::hashPassword(QStringLiteral("4747")) });
        // Card number and staff code differ, which shows which lookup ran: a serial frame finds 47
        // by 0047, while the card prompt finds the same waiter by card 12.
        sql(QStringLiteral(
            "INSERT INTO Personal_Departamentos (IdCodPersonal, IdDepartamento) "
            "VALUES (47, 1);"
            "INSERT INTO TarjetasCamarero (IdTarjeta, IdCamarero) VALUES (12, 47);"));
        // Dispatches on the object name, and the casts below rely on it. A dialog no branch knows
        // is recorded and rejected, so the test goes on and fails on its list instead of waiting
        // for a user.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmAviso")) {
                // Text and window title are joined with a bar, so one string comparison covers
                // both.
                avisos << static_cast<dialogs::frmAviso &>(d).cMsg->caption() + u'|'
                        + d.windowTitle();
                d.accept();
            } else if (n == QLatin1String("MsgBox")) {
                auto &m = static_cast<QMessageBox &>(d);
                avisos << m.text() + u'|' + m.windowTitle();
                EXPECT_EQ(m.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
                // Each box uses up one answer. With `respuestas` = { true } the first box gets
                // Cancel and a second one gets OK.
                const bool cancela = !respuestas.isEmpty() && respuestas.takeFirst();
                // Clicking makes the box return the code of that button; accept() would return
                // QDialog::Accepted, which is not QMessageBox::Ok.
                m.button(cancela ? QMessageBox::Cancel : QMessageBox::Ok)->click();
            } else if (n == QLatin1String("FrmTarjCam") && alaTarjeta) {
                // The callback has to get the prompt closed itself, as nothing here accepts or
                // rejects it afterwards.
                alaTarjeta(static_cast<dialogs::FrmTarjCam &>(d));
            } else {
                otros << n;
                d.reject();
            }
        });
    }

    // The screen entered from the main menu, a waiter left from before; frames the reader
    // hands over are counted.
    sales::fKUZ *entra()
    {
        v = Forms::get<sales::fKUZ>();
        v->cCodDpto->setCaption(QStringLiteral("1"));
        v->cTurno->setCaption(QStringLiteral("Mañana"));
        // A waiter has to be in place beforehand, or the tests couldn't see the entry clear the
        // caption.
        v->cCamarero->setCaption(QStringLiteral("2"));
        v->MSComm2->esperaMs = 50;
        // Keeps the screen's own handler and wraps it, so frames take their normal path and are
        // counted as well. The wrapper holds `this`, so it must not be called once the fixture is
        // gone.
        auto entrega = v->MSComm2->alRecibir;
        v->MSComm2->alRecibir = [this, entrega](const QByteArray &trama) {
            ++tramas;
            entrega(trama);
        };
        // Marks what follows as a new entry and so goes before showForm(); the port error test
        // raises it again before activate() for the same effect.
        v->lCarga = true;
        v->showForm();
        return v;
    }

    // Sends `trama` as the reader does and waits until the screen has handled it.
    void pasa(const QByteArray &trama)
    {
        // The count is taken before the write, so the wait can't miss a frame that comes in
        // quickly.
        const int antes = tramas;
        // ASSERT leaves this helper only, not the calling test, whose next checks still run.
        ASSERT_TRUE(pty.escribe(trama));
        // The event loop runs while this polls, and the port needs it to deliver anything. The
        // count is looked at between turns of the loop, when the screen's handler has already
        // returned. Frames that sign nobody on count too, so the wait also ends for them.
        QTRY_VERIFY_WITH_TIMEOUT(tramas > antes, 5000);
    }

    // The new-table button stands for a waiter who may work: with "0" in the caption it stays
    // disabled.
    bool activa() const { return v->bNuevaMesa->isEnabled(); }

    test::PseudoTerminal pty;
    // Null until entra() runs; activa() uses it unchecked.
    sales::fKUZ *v = nullptr;
    int tramas = 0;
    // Entries read "text|title" and pile up, so a test clears the list before it expects an exact
    // one.
    QStringList avisos;
    // Names of dialogs that no branch expected; tests want it empty at the end.
    QStringList otros;
    QList<bool> respuestas; // true: Cancel
    // While this is empty, a card prompt counts as an unexpected dialog.
    std::function<void(dialogs::FrmTarjCam &)> alaTarjeta;
};

// Joined the way the Modal script joins a notice: caption first, then window title.
const QString kErroneo = QStringLiteral("Código de Camarero Erróneo|No se encontro Camarero");

// The entry opens the port and asks for the waiter again; each frame then signs on the staff
// code it carries, without a password, or changes nothing.
TEST_P(LectorCamarero, SerialFramesSignTheWaiterOnByTheirStaffCode)
{
    entra();
    // Without an open port each later frame would wait out its full time limit, so the test stops
    // here instead.
    ASSERT_TRUE(v->MSComm2->isOpen());
    EXPECT_EQ(txt(v->cCamarero->caption()), "");
    EXPECT_FALSE(activa());
    struct Caso
    {
        const char *nombre;
        QByteArray trama;
        const char *camarero;
        bool activa;
        QStringList avisos;
    };
    // The rows share one screen and build on each other, so their order counts. The frame without
    // digits expects 47 only because the row before signed 47 on, and 0099 then clears it. 0000
    // puts "0" in the caption without a notice but leaves the button off.
    const Caso casos[] = {
        { "the reader's greeting", "PORTPOWER READER", "", false, {} },
        { "no number",
            "\x02"
            "ABCD\r\n",
            "", false, {} },
        { "waiter 47, who has a password",
            "\x02"
            "0047\r\n",
            "47", true, {} },
        { "no number leaves the waiter in place",
            "\x02"
            "\r\n",
            "47", true, {} },
        { "no such staff code",
            "\x02"
            "0099\r\n",
            "", false, { kErroneo } },
        { "zeros are no waiter",
            "\x02"
            "0000\r\n",
            "0", false, {} },
        { "the demo's administrator",
            "\x02"
            "0001\r\n",
            "1", true, {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        pasa(c.trama);
        EXPECT_EQ(txt(v->cCamarero->caption()), c.camarero);
        EXPECT_EQ(activa(), c.activa);
        EXPECT_EQ(avisos, c.avisos);
    }
    EXPECT_EQ(otros, QStringList()); // no password keypad, no picker
    // Neither an unknown code nor an unreadable frame closes the port.
    EXPECT_TRUE(v->MSComm2->isOpen());
}

// A port error with nothing waiting beeps and asks; OK keeps reading, Cancel closes the port
// until the next entry. Errors that are no time-out or full buffer show nothing.
TEST_P(LectorCamarero, PortErrorsAskWhetherToLeaveTheReader)
{
    using namespace sales::EventoPuerto;
    // Starts with the bar so that it can be glued to each message in the form the script records.
    const QString titulo = QStringLiteral("|Pulse Cancelar para salir, Aceptar para ignorar.");
    entra();
    ASSERT_TRUE(v->MSComm2->isOpen());

    // These calls go straight to the screen's handler and bypass the port, so they don't change
    // the frame count.
    for (int evento : { Ruptura, ErrorTrama, Paridad, CambioCTS, Llamada })
        v->RecibeTarjetaCamarero(evento);
    // What was read with an error goes with it.
    v->RecibeTarjetaCamarero(TiempoCTS,
        "\x02"
        "0047\r\n");
    // Covers all six calls above at once: no box appeared, and the 0047 that came with the
    // time-out signed nobody on.
    EXPECT_EQ(avisos, QStringList());
    EXPECT_EQ(txt(v->cCamarero->caption()), "");

    respuestas = { false };
    v->RecibeTarjetaCamarero(TiempoCTS);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Tiempo para CTS sobrepasado") + titulo });
    ASSERT_TRUE(v->MSComm2->isOpen());
    // A frame that still signs on shows that reading goes on after OK, which isOpen() alone would
    // not.
    pasa("\x02"
         "0047\r\n");
    EXPECT_EQ(txt(v->cCamarero->caption()), "47");

    avisos.clear();
    respuestas = { true };
    v->RecibeTarjetaCamarero(TiempoDSR);
    EXPECT_EQ(avisos, QStringList { QStringLiteral("Tiempo para DSR sobrepasado") + titulo });
    EXPECT_FALSE(v->MSComm2->isOpen());

    // The next entry opens the port again and the waiter swipes again.
    v->lCarga = true;
    // With lCarga raised, activation repeats the entry: the port opens again and the 47 left in
    // the caption goes.
    v->activate();
    ASSERT_TRUE(v->MSComm2->isOpen());
    EXPECT_EQ(txt(v->cCamarero->caption()), "");
    // Relies on the counting wrapper from entra() still being in place after the port was closed
    // and reopened; otherwise the wait would time out.
    pasa("\x02"
         "0001\r\n");
    EXPECT_EQ(txt(v->cCamarero->caption()), "1");
    EXPECT_EQ(otros, QStringList());
}

// The line going away is an error the port reports itself: the unknown one.
TEST_P(LectorCamarero, TheLineGoingAwayIsAnUnknownError)
{
    // A pair of its own, held by pointer, can be destroyed in mid-test while the fixture's pty
    // stays alive. The ini has to name it before entra() opens the port.
    auto otra = std::make_unique<test::PseudoTerminal>();
    ASSERT_TRUE(otra->valido());
    test::writeIni("[PuertosSerie]\r\n5=" + otra->esclavo().toUtf8() + "\r\n");
    entra();
    ASSERT_TRUE(v->MSComm2->isOpen());
    // The answer must be ready before the line drops, because the box comes up during the wait
    // below.
    respuestas = { true };
    otra.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!avisos.isEmpty(), 5000);
    // Exactly one entry: the loss is reported once, not repeated while the line stays dead.
    EXPECT_EQ(avisos,
        QStringList { QStringLiteral(
            "Error o suceso desconocido|Pulse Cancelar para salir, Aceptar para ignorar.") });
    EXPECT_FALSE(v->MSComm2->isOpen());
}

// The card prompt maps the card number through the card table, with no regard to the
// department, and signs its waiter on without a password; it needs no serial reader.
TEST_P(LectorCamarero, TheCardPromptSignsOnTheCardsWaiter)
{
    // Port 0 names no port: the serial reader stays closed and says nothing.
    Param.lPuertoLector = QStringLiteral("0");
    entra();
    EXPECT_FALSE(v->MSComm2->isOpen());
    EXPECT_EQ(avisos, QStringList());
    struct Caso
    {
        const char *nombre;
        const char *lectura;
        const char *camarero;
        bool activa;
        QStringList avisos;
    };
    // The first character is skipped and four digits are used: ";1000?" is card 1000, and
    // "X00123?" is 0012, so card 12 and waiter 47, where reading the 3 as well would give 123.
    const Caso casos[] = {
        { "the demo's card of waiter 1", ";1000?", "1", true, {} },
        { "card 12 of waiter 47; the sixth character is not read", "X00123?", "47", true, {} },
        { "no such card", ";9999?", "", false, { kErroneo } },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Every row starts from waiter 2, so a prompt that changed nothing would fail, and the
        // unknown card has a waiter to clear.
        v->cCamarero->setCaption(QStringLiteral("2"));
        avisos.clear();
        // Captures the current row by reference, so it is set anew in each pass before the prompt
        // runs.
        alaTarjeta = [&](dialogs::FrmTarjCam &p) {
            QTest::keyClicks(p.txtLectura, QString::fromLatin1(c.lectura));
            // No Enter key is sent: the typed characters alone must have closed the prompt.
            EXPECT_FALSE(p.isVisible());
        };
        auto *p = Forms::get<dialogs::FrmTarjCam>();
        // The prompt needs its form and target control before it runs; the test then reads the
        // result from that same control.
        p->frm = v;
        p->oControl = v->cCamarero;
        Modal::run(*p);
        EXPECT_EQ(txt(v->cCamarero->caption()), c.camarero);
        EXPECT_EQ(activa(), c.activa);
        EXPECT_EQ(avisos, c.avisos);
    }
    EXPECT_EQ(otros, QStringList());
}

KUZ_INSTANTIATE_DB_TEST(LectorCamarero);

} // namespace lector_camarero_tests
