// The charging window offscreen: its keys pressed, its keypads and notices answered.
#include "charging/frmCob2.h"
#include "charging/frmHab.h"

#include "charging/CobroFixture.h"
#include "charging/frmHab.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "fiscal/Qr.h"
#include "hotel/EnlaceHotel.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/forms/ScreenFit.h"
#include "platform/serial/PseudoTerminal.h"
#include "sales/fKUZ.h"
#include "support/PantallaVentas.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include <deque>
#include <functional>
#include <string>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// A discount dialog standing for the customer-card one: it writes 10 % into its target.
class DtoDiez : public Form
{
public:
    DtoDiez()
        : Form(QStringLiteral("frmDto"))
    { }

protected:
    void onActivate() override
    {
        setControlValue(oControl, QStringLiteral("10"));
        accept();
    }
};

class VentanaCobro : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        // A terminal's display, whatever the test machine's.
        setScreenAreaForTests(QRect(0, 0, 1920, 1080));
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, ADMIN, BloqueoCobro, "
                           "CobroBloquea) VALUES (1, 'Ana', 1, 0, NULL), "
                           "(3, 'Jorge Martín', 0, 1, '3,4');"));
        parametros = Param;
        for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
                 &Param.lImporteDonativo, &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab,
                 &Param.lTarjetaSalto, &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2,
                 &Param.lFenko })
            *p = QStringLiteral("0");
        Param.lActivadoOfertasPromocion = 0;
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == QLatin1String("frmCob2")) {
                auto &v = static_cast<frmCob2 &>(d);
                abierta = true;
                titulo = v.windowTitle();
                if (cuerpo)
                    cuerpo(v);
            } else if (n == QLatin1String("frmAviso")) {
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            } else if (n == QLatin1String("frmMsgBox")) {
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmMsgBox &>(d).cMsg->caption();
            } else if (n == QLatin1String("frmNum") && !teclas.empty()) {
                auto &t = static_cast<dialogs::frmNum &>(d);
                teclados << d.windowTitle();
                for (QChar c : teclas.front())
                    t.pressKey(c == u',' ? 12 : c.digitValue());
                teclas.pop_front();
                t.bAceptar->press();
                return;
            } else {
                avisos << n;
            }
            d.reject();
        });
    }

    void TearDown() override
    {
        setScreenAreaForTests({});
        Modal::script({});
        frmCob2::registraDialogo(QStringLiteral("frmDto"), {});
        Param = parametros;
        CobroTest::TearDown();
    }

    // Opens the window over table 10 of `dpto` as the sales screen would; `cuerpo` acts on it
    // while it is open.
    void abre(int dpto, const char *panta = "", int camarero = 1, const char *mesa = "10")
    {
        frmCob2 v;
        v.contexto = contexto(dpto, mesa);
        v.contexto.camarero = camarero;
        v.contexto.totalVenta = contextoTotal;
        v.tecladoVentas = &teclado;
        teclado.setText(QString::fromUtf8(panta));
        Modal::run(v);
    }

    // The amount typed into row `i` on its keypad.
    void tecleaFila(frmCob2 &v, int i, const char *importe)
    {
        teclas.push_back(QString::fromUtf8(importe));
        QTest::mouseClick(v.txtImp(i), Qt::LeftButton);
    }

    // Rows in use as "tag/description/amount", a free row as "-".
    static QString filaVista(const frmCob2 &v, int i)
    {
        if (!v.txtImp(i)->isEnabled())
            return QStringLiteral("-");
        return v.lTipo(i)->property("tag").toString() + u'/' + v.lTipo(i)->caption() + u'/'
            + v.txtImp(i)->text();
    }
    static QString filas(const frmCob2 &v)
    {
        QStringList r;
        for (int i = 0; i < kFilasCobro; ++i)
            r << filaVista(v, i);
        return r.join(u' ');
    }

    TerminalParams parametros;
    Importe contextoTotal; // the sales screen's total
    QLineEdit teclado; // the sales screen's keypad display
    std::function<void(frmCob2 &)> cuerpo;
    bool abierta = false;
    QString titulo;
    QStringList avisos;
    QStringList teclados;
    std::deque<QString> teclas;
};

// The terminal's screen settings: with two screens the window stands where the charge key left
// it, its captions come in the terminal's language, it is stretched by the sales screen's
// proportions with the numbers in their own size, and with TicketBAI its state timer runs.
TEST_P(VentanaCobro, TheWindowFollowsTheTerminalsScreenSettings)
{
    linea(1, 1, "3,00");
    sql(QStringLiteral("INSERT INTO Idiomas (Texto, Idioma1, Idioma2) VALUES "
                       "('Forma Pago', 'Forma Pago', 'Payment')"));
    Param.lKuz2Pantallas = 1;
    Param.lMultiIdioma = QStringLiteral("1");
    Param.lAjustarPantalla = QStringLiteral("1");
    Param.lTamañoNumeros = QStringLiteral("20");
    Param.lActivadoConexionTicketBAI = 1;
    const int idioma = lIdiomaActual;
    lIdiomaActual = 2;
    ProporcionAncho = 1.5;
    ProporcionAlto = 1.25;
    frmCob2::nCobroLeft = 37;
    frmCob2::nCobroTop = 11;
    QStringList rotulos;
    cuerpo = [&](frmCob2 &v) {
        EXPECT_EQ(v.pos(), QPoint(37, 11));
        // Stretched as far as the screen allows.
        const QRect pantalla = screenArea(v);
        EXPECT_EQ(
            v.size(), QSize(std::min(1356, pantalla.width()), std::min(680, pantalla.height())));
        for (const QLabel *l : v.findChildren<QLabel *>())
            rotulos << l->text();
        EXPECT_EQ(v.lTotal->font().pointSize(), 20);
        EXPECT_TRUE(v.lTotal->font().bold());
        EXPECT_EQ(v.bAceptar->font().pointSize(), 11);
        // The signing service's state display runs while the window is open.
        EXPECT_TRUE(v.Timer1->enabled());
        EXPECT_FALSE(v.TimeOut->enabled());
        EXPECT_EQ(t(v.lTotal->caption()), "3,00");
    };
    abre(1);
    lIdiomaActual = idioma;
    ProporcionAncho.reset();
    ProporcionAlto.reset();
    ASSERT_TRUE(abierta);
    EXPECT_TRUE(rotulos.contains(QStringLiteral("Payment")));
    EXPECT_FALSE(rotulos.contains(QStringLiteral("Forma Pago")));
}

// The ticket's QR keeps at least two pixels a module on the window: the tax agency's production
// address makes a symbol too big for the designed box, which grows about its centre for it.
TEST_P(VentanaCobro, TheTicketsQrKeepsTwoPixelsAModule)
{
    linea(1, 1, "3,00");
    const struct
    {
        const char *url;
        bool crece;
    } casos[] = {
        { "https://prewww2.aeat.es/wlpl/TIKE-CONT/ValidarQR?nif=B00000000&numserie=FS14&fecha="
          "20-12-2026&importe=8.60",
            false },
        { "https://www2.agenciatributaria.gob.es/wlpl/TIKE-CONT/ValidarQR?nif=B00000000&numserie="
          "FS14&fecha=20-12-2026&importe=8.60",
            true },
    };
    cuerpo = [&](frmCob2 &v) {
        const QRect caja = v.QrCode->geometry();
        for (const auto &c : casos) {
            SCOPED_TRACE(c.url);
            const QImage qr = fiscal::GeneraQR(QLatin1String(c.url), fiscal::NivelQr::M);
            const int modulos = fiscal::QrEnPantalla(qr, 0).width();
            v.muestraQr(qr);
            const QPixmap dibujo = v.QrCode->pixmap();
            EXPECT_GE(dibujo.width(), 2 * modulos);
            EXPECT_LE(dibujo.width(), std::min(v.QrCode->width(), v.QrCode->height()));
            const QPointF centro = QRectF(v.QrCode->geometry()).center();
            EXPECT_NEAR(centro.x(), QRectF(caja).center().x(), 0.5);
            EXPECT_NEAR(centro.y(), QRectF(caja).center().y(), 0.5);
            EXPECT_EQ(v.QrCode->geometry() != caja, c.crece);
        }
    };
    abre(1);
    ASSERT_TRUE(abierta);
}

// 2 x 5,50 + 3,00 with VAT included: the caption names the table, the buttons carry the
// department's methods and row 0 holds the whole total under the first one.
TEST_P(VentanaCobro, OpensWithTheTotalUnderTheFirstMethod)
{
    linea(1, 2, "5,50");
    linea(1, 1, "3,00");
    QStringList botones;
    cuerpo = [&](frmCob2 &v) {
        for (int k = 0; k < 12; ++k)
            botones << v.bPago(k)->text();
        EXPECT_EQ(t(v.lTotal->caption()), "14,00");
        EXPECT_EQ(t(v.cBase->caption()), "14");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/14,00 - - - -");
        EXPECT_TRUE(v.txtImp(0)->isEnabled());
        EXPECT_FALSE(v.txtImp(1)->isEnabled());
        EXPECT_EQ(t(v.lblRecibido->caption()), "0");
        EXPECT_EQ(v.NumBotonPago(3), 2);
        EXPECT_EQ(v.NumBotonPago(7), -1);
    };
    abre(1);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(t(titulo), "Pantalla de Cobro                    MESA A COBRAR: 10");
    EXPECT_EQ(t(botones.join(u'|')),
        "1 - Efectivo|2 - Tarjeta|3 - Habitación|4 - Invitación|5 - Descuentos|||||||");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));
}

// A line that names a room starts the charge on the room method with the hotel's answer (the
// room cache's).
TEST_P(VentanaCobro, ARoomOnALineStartsOnTheRoomMethod)
{
    Param.lActivaconexionLobhabitBBDD = 1;
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, RESERVA) VALUES "
                       "('807', 'O', ' Luis Gil ', 807);"));
    linea(1, 1, "10,00");
    sql(QStringLiteral("UPDATE TiraAbierta SET Habitacion = '807';"));
    cuerpo = [&](frmCob2 &v) {
        EXPECT_EQ(t(filas(v)), "3/Habitación/10,00 - - - -");
        EXPECT_EQ(t(v.txtHab(0)->text()), "807");
        EXPECT_EQ(t(v.txtNom(0)->text()), "Luis Gil (807)");
        EXPECT_TRUE(v.txtHab(0)->isEnabled());
        EXPECT_TRUE(v.bConHab->isEnabled());
    };
    abre(1);
    ASSERT_TRUE(abierta);
}

// A hotel that knows room 807 and diverts the charges of method 2 to the external server.
class HotelCobro : public hotel::EnlaceHotel
{
public:
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    Result<QString> ConsultaHabitacion(const QString &habitacion, int) override
    {
        return QStringLiteral("Luis Gil (") + habitacion + u')';
    }
    Result<bool> CompruebaDesvioPMS(int, int codigo) override { return codigo == 2; }
    Result<int> CompruebaDesvioServerPMS(int, int codigo) override { return codigo == 2 ? 3 : 0; }
};

// The room's guest comes from the hotel link, and each payment key says whether its charges
// are diverted to another hotel: in the window's own routes, never in the terminal's.
TEST_P(VentanaCobro, TheHotelLinkNamesTheGuestAndDivertsMethods)
{
    hotel::InstalaEnlaceHotel(std::make_shared<HotelCobro>());
    linea(1, 1, "10,00");
    sql(QStringLiteral("UPDATE TiraAbierta SET Habitacion = '807';"));
    QStringList desvios;
    cuerpo = [&](frmCob2 &v) {
        EXPECT_EQ(t(v.txtNom(0)->text()), "Luis Gil (807)");
        for (int boton : { 1, 0 }) {
            v.bPago(boton)->press();
            const terminal::RutasHotel r = terminal::RutasHotelEnCurso();
            desvios << QStringLiteral("%1:%2/%3").arg(boton).arg(r.desvioPMS).arg(r.desvioServer);
            EXPECT_FALSE(DesvioPMS || terminal::DesvioServerPMS);
        }
    };
    abre(1);
    hotel::InstalaEnlaceHotel(nullptr);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(t(desvios.join(u' ')), "1:1/1 0:0/0");
}

// The room dialog writes the room and guest it found into the caller's first row; the customer
// dialog, closed, clears the customer box again.
class HabPrueba : public Form
{
public:
    HabPrueba()
        : Form(QStringLiteral("frmHab"))
    { }

protected:
    void onActivate() override
    {
        auto *cobro = static_cast<frmCob2 *>(frm.data());
        cobro->txtHab(0)->setText(QStringLiteral("807"));
        cobro->txtNom(0)->setText(QStringLiteral("Luis Gil (807)"));
        accept();
    }
};

class CliPrueba : public Form
{
public:
    CliPrueba()
        : Form(QStringLiteral("frmCli"))
    { }

protected:
    void onActivate() override
    {
        static_cast<QCheckBox *>(oControl.data())->setChecked(false);
        reject();
    }
};

// What the room and customer dialogs write comes back into the charge.
TEST_P(VentanaCobro, TheRoomAndCustomerDialogsWriteIntoTheCharge)
{
    linea(1, 1, "10,00");
    Param.lTarjetaHab = QStringLiteral("1");
    frmCob2::registraDialogo(
        QStringLiteral("frmHab"), [] { return std::make_unique<HabPrueba>(); });
    frmCob2::registraDialogo(
        QStringLiteral("frmCli"), [] { return std::make_unique<CliPrueba>(); });
    QString fila0;
    bool cliente = true;
    cuerpo = [&](frmCob2 &v) {
        v.bPago(2)->press();
        fila0 = v.desglose.filas[0].codigo + u'/' + v.desglose.filas[0].habitacion + u'/'
            + v.desglose.filas[0].nombre;
        QTest::mouseClick(v.Check1, Qt::LeftButton);
        cliente = v.desglose.datosCliente || v.Check1->isChecked();
    };
    abre(1);
    registraHab(); // the installed room dialog again, for the tests after this one
    frmCob2::registraDialogo(QStringLiteral("frmCli"), {});
    EXPECT_EQ(t(fila0), "3/807/Luis Gil (807)");
    EXPECT_FALSE(cliente);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// The room key asks for the room as the terminal reads it: the card on the reader, the room
// dialog, or nothing more.
TEST_P(VentanaCobro, TheRoomKeyAsksForTheRoomAsTheTerminalReadsIt)
{
    linea(1, 1, "10,00");
    struct Caso
    {
        const char *tarjetaHab, *salto;
        const char *zoom, *dialogos;
    };
    const Caso casos[] = {
        { "1", "1", "PASE LA TARJETA DE HABITACION", "" },
        { "1", "0", "", "frmHab" },
        { "0", "0", "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tarjetaHab + std::string("/") + c.salto);
        Param.lTarjetaHab = QString::fromLatin1(c.tarjetaHab);
        Param.lTarjetaSalto = QString::fromLatin1(c.salto);
        QString zoom;
        cuerpo = [&](frmCob2 &v) {
            avisos.clear();
            v.bPago(2)->press();
            zoom = v.txtZoom->caption();
        };
        abre(1);
        EXPECT_EQ(t(zoom), c.zoom);
        EXPECT_EQ(t(avisos.join(u'|')), c.dialogos);
    }
}

// The sales keypad: a method's code picks that method, any other number is the amount received
// in whole units.
TEST_P(VentanaCobro, TheSalesKeypadGivesTheReceivedAmountOrTheMethod)
{
    linea(1, 1, "30,00");
    struct Caso
    {
        const char *panta;
        const char *recibido;
        const char *fila0;
    };
    const Caso casos[] = {
        { "", "0", "1/Efectivo/30,00" },
        { "20,75", "21", "1/Efectivo/30,00" },
        { "2", "0", "2/Tarjeta/30,00" },
        { "50", "50", "1/Efectivo/30,00" },
    };
    for (const Caso &c : casos) {
        QString recibido, fila0;
        cuerpo = [&](frmCob2 &v) {
            recibido = v.lblRecibido->caption();
            fila0 = filaVista(v, 0);
        };
        abre(1, c.panta);
        EXPECT_EQ(t(recibido), c.recibido) << c.panta;
        EXPECT_EQ(t(fila0), c.fila0) << c.panta;
        EXPECT_TRUE(teclado.text().isEmpty()) << c.panta;
    }
}

// A department without methods: the error, and the window closes before anything is shown.
TEST_P(VentanaCobro, ADepartmentWithoutMethodsClosesTheWindow)
{
    linea(5, 1, "10,00");
    abre(5);
    EXPECT_FALSE(abierta);
    EXPECT_EQ(t(avisos.join(u'|')), "Error: Debe crear primero las formas de Pago...");
}

// Amounts typed into the rows: what is left of the total goes to a new row with the method of
// the one before; 0 gives the whole total back to row 0; an excess shows as a negative row.
TEST_P(VentanaCobro, TypedAmountsProposeTheOtherRows)
{
    linea(3, 1, "50,00");
    cuerpo = [&](frmCob2 &v) {
        tecleaFila(v, 0, "30");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/30,00 1/Efectivo/20,00 - - -");
        EXPECT_TRUE(v.txtImp(1)->isEnabled());
        tecleaFila(v, 1, "10");
        tecleaFila(v, 2, "5");
        EXPECT_EQ(
            t(filas(v)), "1/Efectivo/30,00 1/Efectivo/10,00 1/Efectivo/5,00 1/Efectivo/5,00 -");
        tecleaFila(v, 3, "0");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/50,00 - - - -");
    };
    abre(3);
    ASSERT_TRUE(abierta);
    cuerpo = [&](frmCob2 &v) {
        tecleaFila(v, 0, "60");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/60,00 //-10,00 - - -");
        tecleaFila(v, 0, "9999999");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/50,00 - - - -");
    };
    abre(3);
    ASSERT_TRUE(abierta);
    EXPECT_EQ(t(teclados.join(u'|')),
        "Importe (1)|Importe (2)|Importe (3)|Importe (4)|Importe (1)|Importe (1)");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));
}

// With a discount an excess in row 0 is taken back to the total; tips carried by the line go
// with the row that is left over.
TEST_P(VentanaCobro, DiscountsAndTipsShapeTheProposal)
{
    linea(3, 1, "52,63", false, 1, 1, "5");
    cuerpo = [&](frmCob2 &v) {
        EXPECT_EQ(t(v.lTotal->caption()), "50,00");
        tecleaFila(v, 0, "60");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/50,00 - - - -");
    };
    abre(3);
    ASSERT_TRUE(abierta);

    sql(QStringLiteral("DELETE FROM TiraAbierta;"));
    linea(3, 1, "30,00");
    sql(QStringLiteral("UPDATE TiraAbierta SET Tips = 20;"));
    cuerpo = [&](frmCob2 &v) {
        EXPECT_EQ(t(v.cTips->caption()), "20");
        tecleaFila(v, 0, "30");
        EXPECT_EQ(t(filas(v)), "1/Efectivo/30,00 1/Efectivo/20,00 - - -");
        EXPECT_TRUE(v.lTips(1)->isChecked());
        EXPECT_FALSE(v.lTips(0)->isChecked());
    };
    abre(3);
}

// Received 50 over 30 in cash and 20 by card gives 20 back; nothing received leaves it.
TEST_P(VentanaCobro, ReceivedAmountGivesTheChange)
{
    linea(3, 1, "50,00");
    cuerpo = [&](frmCob2 &v) {
        teclas.push_back(QStringLiteral("0"));
        QTest::mouseClick(v.lblRecibido, Qt::LeftButton);
        EXPECT_EQ(t(v.lblCambio->caption()), "0,00");
        tecleaFila(v, 0, "30");
        QTest::mouseClick(v.lTipo(1), Qt::LeftButton);
        v.bPago(1)->press();
        EXPECT_EQ(t(filas(v)), "1/Efectivo/30,00 2/Tarjeta/20,00 - - -");
        teclas.push_back(QStringLiteral("50"));
        QTest::mouseClick(v.lblRecibido, Qt::LeftButton);
        EXPECT_EQ(t(v.lblRecibido->caption()), "50,00");
        EXPECT_EQ(t(v.lblCambio->caption()), "20,00");
        teclas.push_back(QStringLiteral("100"));
        QTest::mouseClick(v.lblRecibido, Qt::LeftButton);
        EXPECT_EQ(t(v.lblCambio->caption()), "70,00");
    };
    abre(3);
    ASSERT_TRUE(abierta);
}

// Methods blocked per waiter: the press is refused and the row keeps its method.
TEST_P(VentanaCobro, BlockedMethodsAreRefusedPerWaiter)
{
    linea(1, 1, "10,00");
    Param.lVornisk = QStringLiteral("1");
    struct Caso
    {
        const char *lista;
        int boton;
        bool rechazado;
    };
    const Caso casos[] = {
        { "2,15", 0, false },
        { "2,15", 1, true },
        { "2,15", 4, false }, // code 5
        { "3", 2, true },
        { "3", 1, false },
    };
    for (const Caso &c : casos) {
        sql(QStringLiteral("UPDATE Personal SET CobroBloquea = '%1' WHERE IdCodPersonal = 3;")
                .arg(QLatin1String(c.lista)));
        avisos.clear();
        QString tag;
        cuerpo = [&](frmCob2 &v) {
            v.bPago(c.boton)->press();
            tag = v.lTipo(0)->property("tag").toString();
        };
        abre(1, "", 3);
        const std::string caso = std::string(c.lista) + " botón " + std::to_string(c.boton);
        const bool denegado
            = avisos.contains(QStringLiteral("Derechos de Usuario: Acceso Denegado"));
        EXPECT_EQ(denegado, c.rechazado) << caso << t(avisos.join(u'|'));
        if (c.rechazado) {
            EXPECT_EQ(t(tag), "1") << caso;
        }
    }
}

// Only the twelve lowest codes get a button.
TEST_P(VentanaCobro, OnlyTwelveMethodsGetAButton)
{
    linea(1, 1, "10,00");
    for (int c = 6; c <= 15; ++c)
        sql(QStringLiteral("INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, "
                           "Tipo) VALUES (1, %1, 'Otra %1', 1);")
                .arg(c));
    cuerpo = [&](frmCob2 &v) {
        EXPECT_EQ(t(v.bPago(11)->text()), "12 - Otra 12");
        EXPECT_EQ(v.NumBotonPago(12), 11);
        EXPECT_EQ(v.NumBotonPago(13), -1);
    };
    abre(1);
    ASSERT_TRUE(abierta);
}

// Card mode: a waiter without the administrator right cannot set a method, not even the first
// one at the opening.
TEST_P(VentanaCobro, CardModeNeedsTheAdministrator)
{
    linea(1, 1, "10,00");
    Param.lTarjeta = QStringLiteral("1");
    QString fila0;
    cuerpo = [&](frmCob2 &v) { fila0 = filaVista(v, 0); };
    abre(1, "", 3);
    EXPECT_EQ(t(avisos.join(u'|')), "Comprobación Tarjeta: Usuario no autorizado");
    EXPECT_EQ(t(fila0), "//10,00");
    avisos.clear();
    abre(1, "", 1);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    EXPECT_EQ(t(fila0), "1/Efectivo/10,00");
}

// A voucher method asks for its code; a discount method leaves the row and opens the discount
// dialog by name, which says it is not available until it is installed.
TEST_P(VentanaCobro, VoucherAndDiscountMethods)
{
    // The start-up installs the real card dialog: taken away, as on a terminal without it.
    frmCob2::registraDialogo(QStringLiteral("frmDto"), {});
    linea(1, 1, "20,00");
    sql(QStringLiteral(
        "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo, "
        "PideCodigoCheque) VALUES (1, 9, 'Cheque Regalo', 1, 1);"));
    cuerpo = [&](frmCob2 &v) {
        EXPECT_FALSE(v.frCheque->isVisible());
        v.bPago(5)->press();
        EXPECT_EQ(t(v.bPago(5)->text()), "9 - Cheque Regalo");
        EXPECT_TRUE(v.frCheque->isVisible());
        EXPECT_EQ(t(filaVista(v, 0)), "9/Cheque Regalo/20,00");
        v.bPago(4)->press();
        EXPECT_EQ(t(filaVista(v, 0)), "9/Cheque Regalo/20,00");
        EXPECT_EQ(t(v.lTotal->caption()), "20,00");
    };
    abre(1);
    EXPECT_EQ(t(avisos.join(u'|')), "frmDto: Opción no disponible");

    avisos.clear();
    frmCob2::registraDialogo(QStringLiteral("frmDto"), [] { return std::make_unique<DtoDiez>(); });
    cuerpo = [&](frmCob2 &v) {
        v.bPago(4)->press();
        EXPECT_EQ(t(v.cDto->caption()), "10");
        EXPECT_EQ(t(v.lTotal->caption()), "18,00");
        EXPECT_EQ(t(filaVista(v, 0)), "1/Efectivo/18,00");
    };
    abre(1);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// The opening sends the total to the customer display; a display that is not configured is
// told and the donation of the terminal is then not set.
TEST_P(VentanaCobro, OpeningShowsTheTotalOnTheCustomerDisplay)
{
    linea(1, 2, "5,50");
    Param.lVisorPantalla = QStringLiteral("1");
    Param.lDonativo = QStringLiteral("1");
    Param.lImporteDonativo = QStringLiteral("2");
    QString donativo;
    cuerpo = [&](frmCob2 &v) { donativo = v.cDonativo->caption(); };
    abre(1);
    EXPECT_EQ(t(avisos.join(u'|')),
        "Error de Inicialización: No se ha podido mandar la cadena "
        "de Inicialización ...");
    EXPECT_EQ(t(donativo), "0");

    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    test::writeIni("[Orbanza]\r\n[PuertosSerie]\r\n2=" + pty.esclavo().toLocal8Bit() + "\r\n");
    sql(QStringLiteral("DELETE FROM Configuracion; INSERT INTO Configuracion (PtoInput, SecInput, "
                       "CambioEuro) VALUES "
                       "('COM2', 'CHR(12) & \"TOTAL @E', 1);"));
    avisos.clear();
    contextoTotal = eur("11,00");
    abre(1);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
    EXPECT_EQ(pty.lee(), QByteArray("\x0cTOTAL 11,00"));
    EXPECT_EQ(t(donativo), "2");
}

// The sales screen's charge key opens the window over its table when the table has lines.
TEST_P(VentanaCobro, TheSalesChargeKeyOpensTheWindowOverATableWithLines)
{
    test::parametrosPantallaVentas();
    linea(1, 2, "5,50");
    auto *s = Forms::get<sales::fKUZ>();
    s->frm = s;
    auto mesa = [&](const char *m) {
        s->lPosicionandoMesa = true;
        s->cCodDpto->setCaption(QStringLiteral("1"));
        s->cCamarero->setCaption(QStringLiteral("1"));
        s->cMesa->setCaption(QString::fromUtf8(m));
        s->RefrescaLineas();
        s->lPosicionandoMesa = false;
        s->cTurno->setCaption(QStringLiteral("Noche"));
    };
    QString total;
    int lineasVistas = 0;
    bool relojes = true;
    cuerpo = [&](frmCob2 &v) {
        total = v.lTotal->caption() + u'/' + filaVista(v, 0);
        // A line booked meanwhile shows on the sales screen when the window comes back.
        linea(1, 1, "1,00");
        v.activate();
        lineasVistas = s->Data3->rowCount();
        relojes = s->Timer2->enabled() || s->TimerTurno->enabled();
    };
    s->Timer2->setEnabled(true);
    s->TimerTurno->setEnabled(true);
    mesa("10");
    s->cPanta->setText(QStringLiteral("20"));
    avisos.clear();
    s->bCobro->press();
    EXPECT_TRUE(abierta);
    EXPECT_EQ(t(titulo), "Pantalla de Cobro                    MESA A COBRAR: 10");
    EXPECT_EQ(t(total), "11,00/1/Efectivo/11,00");
    EXPECT_TRUE(s->cPanta->text().isEmpty());
    EXPECT_EQ(lineasVistas, 2);
    EXPECT_FALSE(relojes);

    abierta = false;
    mesa("11");
    s->bCobro->press();
    EXPECT_FALSE(abierta);
    Forms::unload<sales::fKUZ>();
}

// The accept key runs the checks first: a charge that passes goes to the installed close with
// what its ticket shows, or says the close is not there yet; tenders that do not pay the total
// the window shows are refused and reach no close. The checks weigh the rows against the lines
// the window read: a line booked meanwhile is the close's to refuse, as it stages the lines.
TEST_P(VentanaCobro, AcceptRunsTheChecksBeforeTheClose)
{
    linea(1, 1, "10,00");
    QStringList cierres;
    cuerpo = [&](frmCob2 &v) {
        v.cierre = [&](frmCob2 &w, const ValoresCierre &valores) {
            cierres << filas(w) + u' ' + valores.recibido.toString();
        };
        v.entrada.sinImpresion = true;
        v.bAceptar->press();
        v.desglose.filas[0].importe = eur("9,00");
        v.bAceptar->press();
        EXPECT_EQ(t(filas(v)), "1/Efectivo/9,00 - - - -");
        v.desglose.filas[0].importe = eur("10,00");
        linea(1, 1, "2,00");
        v.bAceptar->press();
    };
    abre(1);
    EXPECT_EQ(t(cierres.join(u'|')), "1/Efectivo/10,00 - - - - 0,00|1/Efectivo/10,00 - - - - 0,00");
    EXPECT_EQ(t(avisos.join(u'|')), "Descuadre de Cobro: Compruebe las formas de pago...");

    avisos.clear();
    cuerpo = [&](frmCob2 &v) {
        v.entrada.sinImpresion = true;
        v.bAceptar->press();
    };
    abre(1);
    EXPECT_EQ(cierres.size(), 2);
    EXPECT_EQ(t(avisos.join(u'|')), "Cierre del tique: Opción no disponible");
}

TEST(PropinaSugerida, TenPercentCutAtTheVatTotalsComma)
{
    struct Caso
    {
        double total, figura, dto;
        qint64 propina;
    };
    const Caso casos[] = {
        { 50, 1.1, 0, 5 }, // 10,5: the cut of 5
        { 55.5, 1.1, 0, 6 }, // "5,5" read as a whole number, half to even
        { 0, 1.1, 0, 0 },
        { 45, 1.0, 0, 4 }, // 9 has no comma: 4,5 half to even
        { 100, 1.0, 10, 0 }, // the discounted 18 has no comma: an empty cut is 0
        { 100, 1.1, 10, 9 },
    };
    for (const Caso &c : casos)
        EXPECT_EQ(PropinaSugerida(c.total, c.figura, c.dto), c.propina)
            << c.total << " " << c.figura << " " << c.dto;
}

} // namespace

KUZ_INSTANTIATE_DB_TEST(VentanaCobro);
