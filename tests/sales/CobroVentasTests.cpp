// The charge key of the sales screen on the demo site: the kitchen send and the shift check
// before anything else, the bar's percentage service on the table before the charging window
// opens, and the last charge on the customer display once the window has closed.
#include "charging/frmCob2.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/serial/PseudoTerminal.h"
#include "sales/fKUZ.h"
#include "support/DbFixture.h"
#include "support/Dialogos.h"
#include "support/PantallaVentas.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/ParametrosKuz.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::test::t;

namespace {

class CobroVentas : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        loadDemo();
        cIDKuz = QStringLiteral("1");
        CargaParametros(cIDKuz);
        test::parametrosPantallaVentas();
        Param.lEnviaCocinaAlCobrar = 0;
        Param.lKuz2Pantallas = 0;
        Param.lVisorPantalla = QStringLiteral("0");
        Modal::script([this](QDialog &d) {
            if (d.objectName() == u"frmCob2") {
                pasos << d.objectName();
                if (enCobro)
                    enCobro(static_cast<charging::frmCob2 &>(d));
            } else {
                pasos << test::textoDialogo(d);
            }
            d.reject();
        });
        v = Forms::get<sales::fKUZ>();
        v->enviaCocinaAlCobrar = [this] { pasos << QStringLiteral("cocina"); };
    }
    void TearDown() override
    {
        Modal::script({});
        Forms::unload<sales::fKUZ>();
        DbTest::TearDown();
    }

    // The table `mesa` of `dpto` in use by `camarero` in the shift `turno`, and the key pressed.
    void cobra(const char *dpto, const char *mesa, const char *camarero, const char *turno)
    {
        v->lPosicionandoMesa = true;
        v->cCodDpto->setCaption(QString::fromLatin1(dpto));
        v->cCamarero->setCaption(QString::fromLatin1(camarero));
        v->cPanta->setText(QString());
        v->cMesa->setCaption(QString::fromLatin1(mesa));
        v->lPosicionandoMesa = false;
        v->LeeMesas();
        v->cTurno->setCaption(QString::fromUtf8(turno));
        pasos.clear();
        v->bCobro->press();
    }
    // The Importe of the table's service line (number 99), "" when it has none.
    QString servicio(int dpto, const char *mesa)
    {
        auto r = db().first(QStringLiteral("SELECT Importe FROM TiraAbierta WHERE Departamento = ? "
                                           "AND Mesa = ? AND Secuencia = 99"),
            { dpto, QString::fromLatin1(mesa) });
        EXPECT_TRUE(r.ok());
        if (!r.ok() || !r->has_value())
            return {};
        return Importe::fromVariant((*r)->value(0))->toString();
    }

    sales::fKUZ *v = nullptr;
    std::function<void(charging::frmCob2 &)> enCobro;
    QStringList pasos;
};

// The kitchen send runs first when the terminal asks for it, whatever follows; without a shift
// the notice ends the press: no service line, no window.
TEST_P(CobroVentas, TheKitchenSendGoesBeforeTheShiftCheck)
{
    const char *sinTurno = "Error Turno no elegido: Compruebe el Turno del KUZ";
    struct Caso
    {
        int enviaCocina;
        const char *turno;
        std::string pasos;
    };
    const Caso casos[] = {
        { 1, "", std::string("cocina|") + sinTurno },
        { 0, "", sinTurno },
        { 1, "Mañana", "cocina|frmCob2" },
        { 0, "Noche", "frmCob2" },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("DELETE FROM TiraAbierta WHERE Secuencia = 99; "
                           "UPDATE TiraAbierta SET ServicioYaCargado = 0;"));
        Param.lEnviaCocinaAlCobrar = c.enviaCocina;
        cobra("2", "101", "3", c.turno);
        EXPECT_EQ(t(pasos), c.pasos) << c.enviaCocina << c.turno;
        EXPECT_EQ(servicio(2, "101").isEmpty(), QString::fromUtf8(c.turno).isEmpty()) << c.turno;
    }
}

// With no table in use the bill and charge keys say why they do nothing: no window, no bill, no
// service line. The charge key's other steps run as on any press (the kitchen send first, the
// shift check).
TEST_P(CobroVentas, KeysWithoutTableSayWhy)
{
    const QString aviso = QStringLiteral("KUZ: Seleccione una mesa.");
    Param.lEnviaCocinaAlCobrar = 1;
    for (const char *mesa : { "", " " }) {
        cobra("1", mesa, "2", "Mañana");
        EXPECT_EQ(pasos, QStringList({ QStringLiteral("cocina"), aviso })) << mesa;
        pasos.clear();
        v->bImprimir->press();
        EXPECT_EQ(pasos, QStringList { aviso }) << mesa;
    }
    EXPECT_EQ(servicio(1, ""), QString());
    cobra("1", "12", "2", "Mañana");
    EXPECT_EQ(pasos, QStringList({ QStringLiteral("cocina"), QStringLiteral("frmCob2") }));
}

// The bar charges 10 % of the table: its service line is on the table and in the window's total
// when the window opens. The restaurant's service is per cover and gets nothing from this key.
TEST_P(CobroVentas, ThePercentageServiceIsOnTheTableBeforeTheWindow)
{
    struct Caso
    {
        const char *dpto;
        const char *mesa;
        const char *camarero;
        const char *servicio;
        const char *totalVentana;
    };
    const Caso casos[] = {
        { "2", "101", "3", "0,88", "9,68" },
        { "1", "12", "1", "", "8,60" },
    };
    for (const Caso &c : casos) {
        QString visto, total;
        enCobro = [&](charging::frmCob2 &w) {
            visto = servicio(QString::fromLatin1(c.dpto).toInt(), c.mesa);
            total = w.lTotal->caption();
        };
        cobra(c.dpto, c.mesa, c.camarero, "Noche");
        EXPECT_EQ(t(pasos), "frmCob2") << c.mesa;
        EXPECT_EQ(visto.toStdString(), c.servicio) << c.mesa;
        EXPECT_EQ(total.toStdString(), c.totalVentana) << c.mesa;
    }
    // A second press finds the line there and adds no other.
    enCobro = nullptr;
    cobra("2", "101", "3", "Noche");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta WHERE Departamento = 2 "
                                         "AND Mesa = '101' AND Secuencia = 99"))
                  ->toInt(),
        1);
}

// Once the window has closed the display shows the last completed charge, even after a cancel
// or with no table to charge, and the floor plan opens then; an empty setting is told and the
// floor plan step is skipped; a display that does not answer leaves the rest of the press as it
// was.
TEST_P(CobroVentas, TheDisplayShowsTheLastChargeAfterTheWindow)
{
    // The window's own opening message goes to port 2, apart from what this looks at.
    test::PseudoTerminal pty, entrada;
    ASSERT_TRUE(pty.valido() && entrada.valido());
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n2=" + entrada.esclavo().toLocal8Bit()
        + "\r\n3=" + pty.esclavo().toLocal8Bit() + "\r\n");
    // The floor plan opens last (the demo bar has its plan).
    const std::string plano = "FrmPlaV";
    const std::string sinCadena
        = "Error de Inicialización: No se ha podido mandar la cadena de Inicialización ...";
    struct Caso
    {
        const char *visor;
        const char *puerto;
        const char *mesa;
        bool planoMesas;
        std::string pasos;
        QByteArray bytes;
    };
    const Caso casos[] = {
        { "1", "COM3", "101", false, "frmCob2", "\x0cTOTAL 5,00" },
        { "1", "COM3", "", true, "KUZ: Seleccione una mesa.|" + plano, "\x0cTOTAL 5,00" },
        { "1", "", "101", true, "frmCob2|" + sinCadena, "" },
        { "0", "", "101", true, "frmCob2|" + plano, "" },
        { "1", "COM4", "101", true,
            "frmCob2|Visor: No se puede abrir el puerto del visor 4|" + plano, "" },
    };
    for (const Caso &c : casos) {
        auto r = db().exec(QStringLiteral("UPDATE Configuracion SET PtoInput = 'COM2', "
                                          "SecInput = '\"A PAGAR @E\"', PtoOutput = ?, "
                                          "SecOutput = 'CHR(12) & \"TOTAL @E\"', "
                                          "CambioEuro = 166.386"),
            { QString::fromLatin1(c.puerto) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        Param.lVisorPantalla = QString::fromLatin1(c.visor);
        Param.lPlanoMesasActivo = c.planoMesas;
        nTotalCobroEfectivo = Importe::fromUnits(8320000);
        cobra("2", c.mesa, "3", "Noche");
        EXPECT_EQ(t(pasos), c.pasos) << c.visor << c.puerto << c.mesa;
        EXPECT_EQ(pty.lee(), c.bytes) << c.visor << c.puerto << c.mesa;
        entrada.lee();
    }
}

// The charging window's accept in pre-invoice mode, over the demo restaurant's table 12.
class CobroAlbaranTicketNumbers : public CobroVentas
{
protected:
    void TearDown() override
    {
        Param.PreFactura = Param.PreFacturaTexto = QStringLiteral("0");
        lEsAlbaran = false;
        CobroVentas::TearDown();
    }
};

// A cash charge closes a ticket with no delivery-note number and leaves lEsAlbaran as that
// ticket's kind, which its print follows; nothing is left raised for the next table.
TEST_P(CobroAlbaranTicketNumbers, ACashChargeLeavesNoDeliveryNoteBehind)
{
    Param.PreFactura = Param.PreFacturaTexto = QStringLiteral("1");
    lEsAlbaran = true;
    // The table was billed as a delivery note, as every bill was after a close.
    sql(QStringLiteral("DELETE FROM Tira; UPDATE TiraAbierta SET Albaran = 30 WHERE "
                       "Departamento = 1 AND Mesa = '12'"));
    enCobro = [](charging::frmCob2 &w) {
        w.desglose.filas[0].codigo = QStringLiteral("1");
        w.desglose.filas[0].importe = w.desglose.total;
        w.bAceptar->press();
    };
    v->btnNoImpresion->setValue(true); // no printer on this site
    cobra("1", "12", "1", "Mañana");
    auto r = db().query(QStringLiteral("SELECT DISTINCT N_Tiquet, Albaran FROM Tira WHERE "
                                       "Departamento = 1 AND Mesa = '12'"));
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_EQ(r->size(), 1) << t(pasos);
    EXPECT_NE(r->at(0).value(0).toInt(), 0);
    EXPECT_EQ(r->at(0).value(1).toInt(), 0);
    EXPECT_EQ(nAlbaranActual, 0);
    EXPECT_FALSE(lEsAlbaran);
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(CobroVentas);
KUZ_INSTANTIATE_DB_TEST(CobroAlbaranTicketNumbers);
