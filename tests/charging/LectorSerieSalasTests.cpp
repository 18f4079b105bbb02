// The board-service window's room card reader on the serial port: each notification by its
// event and frame, and the window reading cards from a pty pair.
#include "charging/LectorSerieSalas.h"
#include "charging/VentanaSalas.h"
#include "charging/frmDesa.h"

#include "platform/forms/Modal.h"
#include "platform/serial/EventoPuerto.h"
#include "platform/serial/LectorTramas.h"
#include "platform/serial/PseudoTerminal.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/TerminalParams.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace lector_serie_salas_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

const char *const kTitulo = "Pulse Cancelar para salir, Aceptar para ignorar.";

// The configuration row says a SALTO room has 4 characters and a DRAVIK room starts at 5.
class ReaderBase : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        sql(QStringLiteral("INSERT INTO Configuracion (LongHab, ChrInicioTarjCamarero) VALUES "
                           "(4, 5);"));
        Param.lTarjetaSalto = QStringLiteral("1");
        Param.lTarjetaSaltoTrama = QStringLiteral("SALTO");
    }
    void TearDown() override
    {
        Modal::script({});
        Param = m_param;
        DbTest::TearDown();
    }

private:
    TerminalParams m_param;
};

class TramaSala : public ReaderBase
{
};

TEST_P(TramaSala, EachNotificationByItsEventAndFrame)
{
    using namespace EventoPuerto;
    struct Caso
    {
        const char *nombre;
        const char *tipo;
        const char *salto; // lTarjetaSalto
        int largo; // LongHab
        int evento;
        QByteArray trama;
        std::optional<QString> habitacion;
        const char *aviso;
        const char *error;
    };
    const auto hab = [](const char *h) { return std::optional<QString>(QString::fromLatin1(h)); };
    const char *corta = "La tarjeta leída no trae una habitación completa: se esperaban 4 "
                        "caracteres y llegó «02».";
    const Caso casos[] = {
        { "SALTO with its line end", "SALTO", "1", 4, Recepcion,
            "\x02"
            "0215\r\n",
            hab("0215"), "", "" },
        { "SALTO: what follows the room is ignored", "SALTO", "1", 4, Recepcion, ";02159999",
            hab("0215"), "", "" },
        { "the kind in other letters", "salto", "1", 4, Recepcion, ";0215", hab("0215"), "", "" },
        { "DRAVIK from position 5", "DRAVIK", "1", 3, Recepcion, "ABCD101XYZ", hab("101"), "", "" },
        { "cards not decoded empty the room", "SALTO", "0", 4, Recepcion, ";0215", hab(""), "",
            "" },
        { "a kind the reader does not know", "VELMORA", "1", 4, Recepcion, ";0215", hab(""), "",
            "" },
        { "a frame shorter than the room", "SALTO", "1", 4, Recepcion, ";02", std::nullopt, corta,
            "" },
        { "a room cut by the line end", "SALTO", "1", 4, Recepcion, ";02\r\n", std::nullopt, corta,
            "" },
        { "DRAVIK frame ending before the room", "DRAVIK", "1", 3, Recepcion, "ABCD1", std::nullopt,
            "La tarjeta leída no trae una habitación completa: se esperaban 3 caracteres y llegó "
            "«1».",
            "" },
        { "a DSR change says nothing", "SALTO", "1", 4, CambioDSR, "", std::nullopt, "", "" },
        { "sent characters", "SALTO", "1", 4, Envio, "", std::nullopt, "", "" },
        { "parity error", "SALTO", "1", 4, Paridad, "", std::nullopt, "", "" },
        { "receive buffer full", "SALTO", "1", 4, RecepcionLlena, "", std::nullopt, "",
            "Buffer de recepción lleno" },
        { "an error with characters read is dropped", "SALTO", "1", 4, RecepcionLlena, ";0215",
            std::nullopt, "", "" },
        { "CD time-out", "SALTO", "1", 4, TiempoCD, "", std::nullopt, "",
            "Tiempo para DCD sobrepasado" },
        { "a port error Linux reports", "SALTO", "1", 4, Desconocido, "", std::nullopt, "",
            "Error o suceso desconocido" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("UPDATE Configuracion SET LongHab = %1;").arg(c.largo));
        Param.lTarjetaSaltoTrama = QString::fromLatin1(c.tipo);
        Param.lTarjetaSalto = QString::fromLatin1(c.salto);
        hotel::ConfigLectorTarjetas config;
        const LecturaSerieSala l = AtiendeTramaSala(c.evento, c.trama, config);
        EXPECT_EQ(l.habitacion, c.habitacion);
        EXPECT_EQ(t(l.aviso), c.aviso);
        EXPECT_EQ(t(l.error), c.error);
    }
}

// Every card reads the settings again; a setting the row leaves empty keeps the last one.
TEST_P(TramaSala, EachCardReloadsTheSettings)
{
    hotel::ConfigLectorTarjetas config;
    EXPECT_EQ(AtiendeTramaSala(EventoPuerto::Recepcion, ";0215", config).habitacion,
        std::optional<QString>(QStringLiteral("0215")));
    sql(QStringLiteral("UPDATE Configuracion SET LongHab = 3;"));
    EXPECT_EQ(AtiendeTramaSala(EventoPuerto::Recepcion, ";0215", config).habitacion,
        std::optional<QString>(QStringLiteral("021")));
    sql(QStringLiteral("UPDATE Configuracion SET LongHab = NULL;"));
    EXPECT_EQ(AtiendeTramaSala(EventoPuerto::Recepcion, ";0215", config).habitacion,
        std::optional<QString>(QStringLiteral("021")));
    EXPECT_EQ(config.longHab, 3);
}

KUZ_INSTANTIATE_DB_TEST(TramaSala);

// The window with the card reader on port 7 of a pty pair. Room "0215" is a guest's; notices
// and message boxes are kept as "title: text"; a port error's box is answered from
// `cancelar` (OK when none is left).
class LectorSalas : public ReaderBase
{
protected:
    void SetUp() override
    {
        ReaderBase::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(pty.valido());
        test::writeIni("[PuertosSerie]\r\n7=" + pty.esclavo().toUtf8() + "\r\n");
        Param.lLectorTarjetaSerie = QStringLiteral("1");
        Param.lPuertoSalto = QStringLiteral("7");
        Param.lConfigPuertoSalto = QStringLiteral("9600,n,8,1");
        PonConsultaPensionHabitacion(
            [](const QString &hab, const std::array<QString, 10> &) -> std::optional<PensionSala> {
                if (hab.trimmed() != u"0215")
                    return std::nullopt;
                return PensionSala { QStringLiteral("Lucía Ortega Prats"), QStringLiteral("R-88"),
                    QStringLiteral("MP"), QStringLiteral("Doble"), 2 };
            });
        Modal::script([this](QDialog &d) {
            avisos << test::textoDialogo(d);
            if (d.objectName() == QLatin1String("MsgBox")) {
                auto &m = static_cast<QMessageBox &>(d);
                if (m.standardButtons() == (QMessageBox::Ok | QMessageBox::Cancel)) {
                    const bool cancela = !cancelar.isEmpty() && cancelar.takeFirst();
                    m.button(cancela ? QMessageBox::Cancel : QMessageBox::Ok)->click();
                    return;
                }
            }
            d.accept();
        });
    }
    void TearDown() override
    {
        ventana.reset();
        PonConsultaPensionHabitacion(
            [](const QString &, const std::array<QString, 10> &) { return std::nullopt; });
        ReaderBase::TearDown();
    }

    // The window opened from the sales screen; frames the reader hands over are counted.
    frmDesa *abre(int esperaMs = 50)
    {
        ventana = test::creaVentanaSalas();
        ventana->MSComm1->esperaMs = esperaMs;
        auto entrega = ventana->MSComm1->alRecibir;
        ventana->MSComm1->alRecibir = [this, entrega](const QByteArray &trama) {
            ++tramas;
            entrega(trama);
        };
        ventana->load();
        return ventana.get();
    }

    // Sends `trama` as the reader does and waits until the window has handled it.
    void pasa(const QByteArray &trama)
    {
        const int antes = tramas;
        ASSERT_TRUE(pty.escribe(trama));
        QTRY_VERIFY_WITH_TIMEOUT(tramas > antes, 5000);
    }

    std::string habitacion() const { return t(ventana->cHabitación->text()); }

    test::PseudoTerminal pty;
    std::unique_ptr<frmDesa> ventana;
    int tramas = 0;
    QStringList avisos;
    QList<bool> cancelar;
};

// A card's room lands in the room field and runs the room entry; the frame is read once the
// reader went quiet, while the window goes on answering.
TEST_P(LectorSalas, ACardsRoomLandsInTheRoomField)
{
    auto *f = abre(600);
    ASSERT_TRUE(f->MSComm1->isOpen());
    ASSERT_TRUE(pty.escribe("\x02"
                            "0215\r\n"));
    QTest::qWait(150);
    EXPECT_EQ(tramas, 0);
    EXPECT_EQ(habitacion(), "");
    QTRY_COMPARE_WITH_TIMEOUT(tramas, 1, 5000);
    EXPECT_EQ(habitacion(), "0215");
    EXPECT_EQ(t(f->cNombre->caption()), "Lucía Ortega Prats");
    EXPECT_EQ(t(f->txtPendientes->caption()), "2");
    EXPECT_TRUE(f->txtZoom->text().isEmpty());

    // A DRAVIK reader, its room 3 characters from the fifth.
    sql(QStringLiteral("UPDATE Configuracion SET LongHab = 3;"));
    Param.lTarjetaSaltoTrama = QStringLiteral("DRAVIK");
    f->MSComm1->esperaMs = 50;
    pasa("ABCD101XYZ");
    EXPECT_EQ(habitacion(), "101");

    // A frame too short for the room is told and leaves the field.
    avisos.clear();
    pasa("ABCD10");
    EXPECT_EQ(t(avisos),
        "Lector de Tarjetas: La tarjeta leída no trae una habitación completa: se esperaban 3 "
        "caracteres y llegó «10».");
    EXPECT_EQ(habitacion(), "101");

    // Cards not decoded empty the field.
    avisos.clear();
    Param.lTarjetaSalto = QStringLiteral("0");
    pasa("ABCD215XYZ");
    EXPECT_EQ(habitacion(), "");
    EXPECT_EQ(t(avisos), "");
    EXPECT_TRUE(f->MSComm1->isOpen());
}

// The room length the serial settings give is the one the typing reader cuts too.
TEST_P(LectorSalas, TheTypingReaderTakesTheCardsRoomLength)
{
    sql(QStringLiteral("UPDATE Configuracion SET ChrInicioCadena = '37', ChrFinCadena = '63';"));
    Param.lLectorHabDravik = QStringLiteral("1");
    Param.lLectorHabDravikxDpto = QStringLiteral("0");
    Param.lPosicionInicioHab = 1;
    auto *f = abre();
    pasa(";0215\r\n");
    EXPECT_EQ(habitacion(), "0215");
    sql(QStringLiteral("UPDATE Configuracion SET LongHab = 3;"));
    pasa(";101\r\n");
    EXPECT_EQ(habitacion(), "101");
    f->cHabitación->clear();
    QTest::keyClicks(f->cHabitación, QStringLiteral("%0215?"));
    EXPECT_EQ(habitacion(), "021");
}

// A port error with nothing read beeps and asks: OK keeps reading, Cancel closes the port and
// later cards are no longer read. QtSerialPort raises no buffer overflow on a pty: the event is
// handed over as the port would number it.
TEST_P(LectorSalas, APortErrorAsksWhetherToLeaveTheReader)
{
    using namespace EventoPuerto;
    auto *f = abre();
    ASSERT_TRUE(f->MSComm1->isOpen());
    f->MSComm1_OnComm(CambioDSR);
    f->MSComm1_OnComm(RecepcionLlena, ";0215");
    EXPECT_EQ(t(avisos), "");

    cancelar = { false };
    f->MSComm1_OnComm(RecepcionLlena);
    EXPECT_EQ(t(avisos), std::string(kTitulo) + ": Buffer de recepción lleno");
    ASSERT_TRUE(f->MSComm1->isOpen());
    pasa(";0215");
    EXPECT_EQ(habitacion(), "0215");

    avisos.clear();
    cancelar = { true };
    f->MSComm1_OnComm(RecepcionLlena);
    EXPECT_EQ(t(avisos), std::string(kTitulo) + ": Buffer de recepción lleno");
    EXPECT_FALSE(f->MSComm1->isOpen());
    f->cHabitación->clear();
    ASSERT_TRUE(pty.escribe(";0215"));
    QTest::qWait(300);
    EXPECT_EQ(habitacion(), "");
}

// The line going away is an error the port reports itself: the unknown one.
TEST_P(LectorSalas, TheLineGoingAwayIsAnUnknownError)
{
    auto otra = std::make_unique<test::PseudoTerminal>();
    ASSERT_TRUE(otra->valido());
    test::writeIni("[PuertosSerie]\r\n7=" + otra->esclavo().toUtf8() + "\r\n");
    auto *f = abre();
    ASSERT_TRUE(f->MSComm1->isOpen());
    cancelar = { true };
    otra.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!avisos.isEmpty(), 5000);
    EXPECT_EQ(t(avisos.first()), std::string(kTitulo) + ": Error o suceso desconocido");
    EXPECT_FALSE(f->MSComm1->isOpen());
}

// A port that does not open is told and the window opens all the same; the port closes with
// the window. The test mode says when it opened.
TEST_P(LectorSalas, APortThatDoesNotOpenIsToldAndTheWindowOpens)
{
    for (const char *puerto : { "9", "0", "x" }) {
        SCOPED_TRACE(puerto);
        avisos.clear();
        Param.lPuertoSalto = QString::fromLatin1(puerto);
        auto *f = abre();
        EXPECT_EQ(t(avisos),
            std::string("Lector de Tarjetas: No se puede abrir el puerto del lector de tarjetas ")
                + puerto);
        EXPECT_FALSE(f->MSComm1->isOpen());
        EXPECT_EQ(t(f->txtConcepto->caption()), "Desayunos");
        f->cHabitación->setText(QStringLiteral("0215"));
        EXPECT_EQ(t(f->cNombre->caption()), "Lucía Ortega Prats");
    }

    avisos.clear();
    Param.lPuertoSalto = QStringLiteral("7");
    Param.lConfigPuertoSalto = QStringLiteral("0");
    Param.lTest = QStringLiteral("1");
    auto *f = abre();
    Param.lTest = QStringLiteral("0");
    EXPECT_EQ(t(avisos), "KUZ: abierto");
    ASSERT_TRUE(f->MSComm1->isOpen());
    f->done(QDialog::Rejected);
    EXPECT_FALSE(f->MSComm1->isOpen());

    // No reader, no port.
    avisos.clear();
    Param.lLectorTarjetaSerie = QStringLiteral("0");
    EXPECT_FALSE(abre()->MSComm1->isOpen());
    EXPECT_EQ(t(avisos), "");
}

KUZ_INSTANTIATE_DB_TEST(LectorSalas);

} // namespace lector_serie_salas_tests
