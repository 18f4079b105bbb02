// The drawer key of the charging window: the configuration's drawer or the department's, on a
// pseudo-terminal pair, and the log of the opening.
#include "charging/frmCob2.h"

#include "charging/CobroFixture.h"
#include "platform/forms/Modal.h"
#include "platform/serial/PseudoTerminal.h"
#include "support/Dialogos.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QLineEdit>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;

namespace {

// The length is given because the third byte is zero: built from the bare literal, the array would
// end after two bytes. In decimal the bytes are 27 112 0 25 250, the sequence the tests store as
// text in the database.
const QByteArray kPulso("\x1b\x70\x00\x19\xfa", 5);

// Runs the real window without a user: a modal script presses the drawer key and closes whatever
// dialog appears, while the pulse is read back from the pseudo-terminal and the log from the
// database.
class CajonCobro : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        // Checked first because the path of its slave end goes into the ini file below.
        ASSERT_TRUE(pty.valido());
        // Port 12 leads to the pseudo-terminal and port 5 to a device that does not exist. Port 4
        // is left out, which gives the tests an unmapped port.
        test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n12=" + pty.esclavo().toLocal8Bit()
            + "\r\n5=/dev/kuz-no-existe\r\n");
        // The tests change this row with UPDATEs that have no WHERE, so it has to exist
        // beforehand.
        sql(QStringLiteral("INSERT INTO Configuracion (cFrontInput, cFrontOutput, Cajon, "
                           "PtoCajon) VALUES ('', '', NULL, NULL);"));
        linea(1, 1, "3,00");
        // Param is global. It is copied after the base SetUp and before the changes below, so
        // TearDown puts back the values the base left.
        parametros = Param;
        for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
                 &Param.lImporteDonativo, &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab,
                 &Param.lTarjetaSalto, &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2,
                 &Param.lFenko, &Param.lImpresoraPred })
            *p = QStringLiteral("0");
        Param.lActivadoOfertasPromocion = 0;
        // Selects the configuration's drawer; the department's test sets it back to "0".
        Param.lTelgavore = QStringLiteral("1");
        // The same handler serves the window and any message the key raises, so it tells them
        // apart by object name; the cast to frmCob2 relies on that name.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmCob2")) {
                abierta = true;
                static_cast<frmCob2 &>(d).bCajon->press();
            } else {
                avisos << test::textoDialogo(d);
            }
            // Both kinds of dialog are closed here, otherwise Modal::run would not return.
            d.reject();
        });
    }

    void TearDown() override
    {
        // The script captures this fixture, so it must not outlive it.
        Modal::script({});
        Param = parametros;
        CobroTest::TearDown();
    }

    // Opens the window over table 10 of department 1 for waiter 4 and presses the drawer key.
    void pulsaCajon()
    {
        frmCob2 v;
        v.contexto = contexto(1);
        v.contexto.camarero = 4;
        v.tecladoVentas = &teclado;
        Modal::run(v);
        // A failed ASSERT leaves only this helper, not the calling test. Callers that press again
        // reset abierta first, or an earlier opening would hide a window that never appeared.
        ASSERT_TRUE(abierta);
    }

    // The drawer openings logged, as "operation|department|waiter|table".
    QStringList aperturas()
    {
        auto r = db().query(QStringLiteral("SELECT Operacion, Departamento, Camarero, Mesa FROM "
                                           "Operaciones_Usuarios ORDER BY ID"));
        // A failed query marks the test as failed and yields an empty list, which alone would look
        // like "nothing logged".
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        QStringList out;
        if (r.ok())
            for (const QSqlRecord &f : r.value())
                out << QStringList { f.value(0).toString(), f.value(1).toString(),
                    f.value(2).toString(), f.value(3).toString() }
                           .join(u'|');
        return out;
    }

    test::PseudoTerminal pty;
    TerminalParams parametros;
    QLineEdit teclado;
    bool abierta = false;
    QStringList avisos;
};

// The configuration's drawer: its pulse on the port whose number ends PtoCajon, then the log.
// No pulse, or a port that is not mapped or does not open, is told and logs nothing.
TEST_P(CajonCobro, TheConfigurationsDrawerPulsesItsPortAndLogsTheOpening)
{
    const QString abierto = QStringLiteral("APERTURA CAJON|1|4|0");
    const QString puerto
        = QStringLiteral("Error en la apertura de cajón: No se puede abrir el puerto del cajón ");
    const QString sinCadena = QStringLiteral(
        "Error Configuración: No se ha podido mandar la cadena de Inicialización ...");
    struct Caso
    {
        const char *cajon; // nullptr: Null
        const char *pto; // nullptr: Null
        // Decides both the bytes expected on the port and whether a log row is expected.
        bool pulso;
        QString aviso;
    } casos[] = {
        { "27 112 0 25 250", "COM12", true, {} },
        { "27 112 0 25 250", " 12 ", true, {} },
        { nullptr, "COM12", false, sinCadena },
        { "", "COM12", false, sinCadena },
        { "27 112 0 25 250", "COM4", false, puerto + QStringLiteral("4") },
        { "27 112 0 25 250", "COM5", false, puerto + QStringLiteral("5") },
        { "27 112 0 25 250", "COM", false, puerto + QStringLiteral("0") },
        { "27 112 0 25 250", nullptr, false, puerto + QStringLiteral("0") },
        { "27 112 256", "COM12", false,
            QStringLiteral("Error Configuración: Código no válido en la secuencia «27 112 256»") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cajon ? c.cajon : "Null");
        SCOPED_TRACE(c.pto ? c.pto : "Null");
        // Each case must see only its own log row.
        sql(QStringLiteral("DELETE FROM Operaciones_Usuarios;"));
        // An invalid QVariant binds Null, which keeps the nullptr cases distinct from the empty
        // text.
        auto r = db().exec(QStringLiteral("UPDATE Configuracion SET Cajon = ?, PtoCajon = ?"),
            { c.cajon ? QVariant(QString::fromUtf8(c.cajon)) : QVariant(),
                c.pto ? QVariant(QString::fromUtf8(c.pto)) : QVariant() });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        avisos.clear();
        abierta = false;

        pulsaCajon();
        // The longer wait is used when a pulse is due; otherwise any byte read fails the
        // comparison with the empty array.
        EXPECT_EQ(pty.lee(c.pulso ? 300 : 100), c.pulso ? kPulso : QByteArray());
        EXPECT_EQ(avisos, c.aviso.isEmpty() ? QStringList() : QStringList { c.aviso });
        EXPECT_EQ(aperturas(), c.pulso ? QStringList { abierto } : QStringList());
    }
}

// Without that switch the department's drawer opens as the charge opens it, and the opening is
// logged even when the department's settings open nothing.
TEST_P(CajonCobro, TheDepartmentsDrawerIsLoggedWhateverItOpens)
{
    Param.lTelgavore = QStringLiteral("0");
    Param.lVisor = QStringLiteral("1");
    // Both drawers share port 12 but differ in their last three codes (48 55 121 against 0 25
    // 250), so reading kPulso proves that the department's sequence was sent.
    sql(QStringLiteral("UPDATE Configuracion SET Cajon = '27 112 48 55 121', PtoCajon = 'COM12';"
                       "UPDATE Departamentos SET SecuenciaCajon = '27 112 0 25 250', "
                       "PuertoCajon = 12 WHERE IdDepartamento = 1;"));
    pulsaCajon();
    EXPECT_EQ(pty.lee(), kPulso);
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    EXPECT_EQ(aperturas(), QStringList { QStringLiteral("APERTURA CAJON|1|4|0") });

    sql(QStringLiteral("UPDATE Departamentos SET SecuenciaCajon = NULL WHERE IdDepartamento = 1;"));
    abierta = false;
    pulsaCajon();
    EXPECT_TRUE(pty.lee(100).isEmpty());
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(u'\n').toStdString();
    // The log is not emptied between the two presses: one row from the first and one from the
    // second, which sent no pulse.
    EXPECT_EQ(aperturas().size(), 2);
}

KUZ_INSTANTIATE_DB_TEST(CajonCobro);

} // namespace
