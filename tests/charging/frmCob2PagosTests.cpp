// The charging window's rooms, card reader, tips and discounts, offscreen: its keys pressed, its
// keypads, keyboards, notices and questions answered.
#include "charging/frmCob2.h"

#include "charging/CobroFixture.h"
#include "charging/frmInvi2.h"
#include "dialogs/Avisos.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmNumNew.h"
#include "dialogs/frmTeclado.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "platform/serial/LectorTramas.h"
#include "platform/serial/PseudoTerminal.h"
#include "support/FicheroHabitaciones.h"
#include "support/Pantallazo.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QMessageBox>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// A cloud front office: numbers are rooms, anything else folios; room 113 has no credit left.
class HotelNube : public hotel::EnlaceHotel
{
public:
    // The three plain look-ups answer an empty text, so a name seen in the window comes from one
    // of the cloud queries below.
    QString AllIncHabitacion(const QVariant &, int) override { return {}; }
    QString NombreHuespedHabitacion(const QVariant &, int) override { return {}; }
    QString IdiomaHabitacion(const QVariant &, int) override { return {}; }
    Result<QString> ConsultaHabitacion(const QString &h, int) override
    {
        return QStringLiteral("Huésped ") + h;
    }
    Result<QString> ConsultaHabitacionPMSCloud(const QString &h, int) override
    {
        // Each cloud query leaves its kind and its number here, in call order, so a test can tell
        // a room look-up from a folio look-up.
        consultas << QStringLiteral("hab:") + h;
        return QStringLiteral("Hab. ") + h;
    }
    Result<QString> ConsultaFolioPMSCloud(const QString &f, int) override
    {
        consultas << QStringLiteral("folio:") + f;
        return QStringLiteral("Folio ") + f;
    }
    Result<bool> CompruebaCreditoHabitacion(const QString &h, int, Importe) override
    {
        // The refusal is a successful result carrying false, not an error: room 113 exists and has
        // a name, but may not be charged.
        return h != u"113";
    }
    QStringList consultas;
};

// The discount dialog standing for the real one: food 10 %, drink 5 %, no percentage.
class OpcionesDto : public Form
{
public:
    OpcionesDto()
        : Form(QStringLiteral("frmDescuentos"))
    { }

protected:
    // The dialog fills in its answers and accepts itself as soon as it is activated, so the
    // fixture's script needs no branch for it.
    void onActivate() override
    {
        setControlValue(oControl1, QStringLiteral("0"));
        // The cast is unchecked: this form may be opened from a frmCob2 and from no other form.
        auto *cobro = static_cast<frmCob2 *>(frm.data());
        cobro->lComida->setCaption(QStringLiteral("10"));
        cobro->lBebida->setCaption(QStringLiteral("5"));
        accept();
    }
};

// Opens the charging window modally and runs the test's body inside it. A test sets cuerpo, calls
// abre(), and afterwards reads what the script gathered in avisos and teclados.
class TenderesCobro : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        // Waiter 1 may take tips and waiter 2 may not; abre(2) opens the window for the latter.
        sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre, NoPuedePropinas) VALUES "
                           "(1, 'Ana', 0), (2, 'Luis', 1);"));
        // Param is shared by the whole program, so it is copied before anything is changed and
        // TearDown puts the copy back.
        parametros = Param;
        // These options start switched off, so that a test turns on what it needs and the rest
        // cannot add boxes, questions or notices of their own.
        for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
                 &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab, &Param.lTarjetaSalto,
                 &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2, &Param.lFenko,
                 &Param.lLimiteCredito, &Param.lPideOpcionesDto })
            *p = QStringLiteral("0");
        Param.lActivadoOfertasPromocion = 0;
        Param.lActivadaConexionPMSCloud = 0;
        // Answers each dialog by its object name. A branch that closes its dialog itself returns
        // early; the others fall through to the reject at the end, which is also how the charging
        // window closes once the body has run.
        Modal::script([this](QDialog &d) {
            const QString n = d.objectName();
            if (n == u"frmCob2") {
                if (cuerpo)
                    cuerpo(static_cast<frmCob2 &>(d));
            } else if (n == u"frmAviso") {
                // Notices and message boxes are both kept as "title: text", so a test compares
                // them in the same way.
                avisos << d.windowTitle() + QStringLiteral(": ")
                        + static_cast<dialogs::frmAviso &>(d).cMsg->caption();
            } else if (n == u"MsgBox") {
                auto &m = static_cast<QMessageBox &>(d);
                avisos << m.windowTitle() + QStringLiteral(": ") + m.text();
                // The answer is read when the box appears, so a body can change respuestaMsgBox
                // between two presses.
                d.done(respuestaMsgBox);
                return;
            } else if (n == u"frmNum" && !teclas.empty()) {
                // A keypad is answered while typed text is waiting. With the queue empty it drops
                // to the last branch, where its name lands in avisos and gives away a keypad the
                // test did not expect.
                auto &k = static_cast<dialogs::frmNum &>(d);
                teclados << d.windowTitle();
                // Key 12 is the decimal comma and a digit is its own key number: "2,50" presses 2,
                // 12, 5, 0.
                for (QChar c : teclas.front())
                    k.pressKey(c == u',' ? 12 : c.digitValue());
                teclas.pop_front();
                k.bAceptar->press();
                return;
            } else if (n == u"frmNumNew" && !teclas.empty()) {
                auto &k = static_cast<dialogs::frmNumNew &>(d);
                // This keypad has no case for the comma, so texts queued for it must be digits
                // alone.
                for (QChar c : teclas.front())
                    k.pressKey(c.digitValue());
                teclas.pop_front();
                k.bAceptar->press();
                return;
            } else if (n == u"frmTeclado" && !teclas.empty()) {
                auto &k = static_cast<dialogs::frmTeclado &>(d);
                // The keyboard receives its text in one go, which lets a test enter letters, as in
                // "A12" or "REG-77".
                k.setText(teclas.front(), -1);
                teclas.pop_front();
                QTest::mousePress(k.bAceptar, Qt::LeftButton);
                return;
            } else {
                // Any other dialog is noted by name and rejected, which is enough to prove that a
                // key asked for it.
                avisos << n;
            }
            d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        frmCob2::registraDialogo(QStringLiteral("frmDescuentos"), {});
        hotel::ReiniciaEnlaceHotel();
        Param = parametros;
        CobroTest::TearDown();
    }

    // Builds a new window for each call and returns once it has closed. Nothing typed or chosen in
    // one call carries over to the next, except what reached the database or the fixture's
    // members.
    void abre(int camarero = 1, int comensales = 2, int dpto = 1)
    {
        frmCob2 v;
        v.contexto = contexto(dpto);
        v.contexto.camarero = camarero;
        v.contexto.comensales = comensales;
        v.contexto.totalVenta = totalVenta;
        // The window gets a pointer to the fixture's own line edit, which outlives it.
        v.tecladoVentas = &teclado;
        Modal::run(v);
    }
    // Takes the payment code and looks up its button, so the tests do not depend on where the keys
    // stand.
    void pulsa(frmCob2 &v, int codigo) { v.bPago_Click(v.NumBotonPago(codigo)); }
    // Queues the answer for the next keypad or keyboard, first in, first out. It must come before
    // the click, because the click opens the dialog and the script answers it at once.
    void teclea(const char *texto) { teclas.emplace_back(QString::fromUtf8(texto)); }

    TerminalParams parametros;
    // Stays at its default amount unless a fixture sets it; abre() hands it to the window's
    // context.
    Importe totalVenta;
    QLineEdit teclado;
    // Runs inside the open window; when it is empty the window is just rejected.
    std::function<void(frmCob2 &)> cuerpo;
    QStringList avisos;
    QStringList teclados;
    std::deque<QString> teclas;
    int respuestaMsgBox = QMessageBox::Ok;
};

// The cloud front office: "112" is a room, "A12" a folio; each change asks the credit, and a
// refusal empties the boxes.
TEST_P(TenderesCobro, RoomsOfTheCloudFrontOfficeAndTheirCredit)
{
    linea(1, 1, "30,00");
    // The test keeps its own share of the link, so that the queries can be read after the window
    // has closed.
    auto hotel = std::make_shared<HotelNube>();
    hotel::InstalaEnlaceHotel(hotel);
    Param.lActivadaConexionPMSCloud = 1;
    Param.lLimiteCredito = QStringLiteral("1");
    cuerpo = [&](frmCob2 &v) {
        pulsa(v, 3);
        teclea("112");
        QTest::mouseClick(v.txtHab(0), Qt::LeftButton);
        EXPECT_EQ(t(v.txtHab(0)->text()), "112");
        EXPECT_EQ(t(v.txtNom(0)->text()), "Hab. 112");
        teclea("A12");
        // The name box asks the same question as the room box, and the answer replaces the guest
        // shown.
        QTest::mouseClick(v.txtNom(0), Qt::LeftButton);
        EXPECT_EQ(t(v.txtNom(0)->text()), "Folio A12");
        teclea("113");
        QTest::mouseClick(v.txtHab(0), Qt::LeftButton);
        // The refusal clears room and name, yet the row keeps its 30,00, ready for another method.
        EXPECT_EQ(t(v.txtHab(0)->text()), "");
        EXPECT_EQ(t(v.txtNom(0)->text()), "");
        EXPECT_EQ(t(v.txtImp(0)->text()), "30,00");
    };
    abre();
    // Room 113 is in the list as well: it was looked up even though its credit was refused.
    EXPECT_EQ(t(hotel->consultas.join(u' ')), "hab:112 folio:A12 hab:113");
    EXPECT_EQ(t(avisos.join(u'\n')),
        "Credito Habitación: Limite de Credito Excedido !!! Elija otra Forma de Pago");
}

// The front office's room file: a typed room shows its guest, and the detail box its stay.
TEST_P(TenderesCobro, ARoomOfTheRoomFileShowsItsGuestAndItsStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir().mkpath(dir.path() + QStringLiteral("/HOTEL"));
    // Drive C: now stands for the temporary folder, so the Windows path below leads to the file
    // written here.
    platform::Paths::setDriveRoot(u'C', dir.path() + u'/');
    cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
    test::RegistroLobHabit r;
    r.habitacion = QStringLiteral("807");
    r.nombre1 = QStringLiteral("Luis Gil");
    r.reserva = 807;
    r.servicios1 = QStringLiteral("MP");
    r.servicios2 = QStringLiteral("AD");
    // The two counts are added in the detail box: 2 + 1 gives "Nº Personas = 3".
    r.pax1 = 2;
    r.pax2 = 1;
    r.entrada = QDate(2026, 12, 18);
    r.salida = QDate(2026, 12, 23);
    test::EscribeLobHabit(dir.path() + QStringLiteral("/HOTEL/LOBHABIT.DBF"), { r });
    hotel::ReiniciaEnlaceHotel();
    Param.lAdvantage = QStringLiteral("1");
    // With the cache and the cloud both off, the room has to come from the file.
    Param.lActivaconexionLobhabitBBDD = 0;
    Param.lActivadaConexionPMSCloud = 0;
    linea(1, 1, "30,00");
    QStringList zoom;
    cuerpo = [&](frmCob2 &v) {
        pulsa(v, 3);
        teclea("807");
        QTest::mouseClick(v.txtHab(0), Qt::LeftButton);
        EXPECT_EQ(t(v.txtNom(0)->text()), "Luis Gil (807)");
        // Copied out because the window is gone when abre() returns. The caption begins with a
        // line break, so the first piece is empty and the expected text starts with a bar.
        zoom = v.txtZoom->caption().split(QStringLiteral("\r\n"));
    };
    abre();
    // These two are not part of Param, so TearDown does not put them back and the test does it
    // here.
    cFrontInput.clear();
    platform::Paths::clearDriveRoots();
    EXPECT_EQ(t(zoom.join(u'|')),
        "|Pensión Contratada: MP / AD    Nº Personas = 3|Entrada:18/12/2026  Salida:23/12/2026");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));
}

// An invitation row: the authorising dialog is asked for by name (here it finds nobody to show);
// without tips it clears the other rows' tips marks.
TEST_P(TenderesCobro, AnInvitationRowAsksItsDialog)
{
    registraInvitacion();
    Param.lActivaconexionLobhabitBBDD = 1;
    linea(1, 1, "10,00");
    cuerpo = [&](frmCob2 &v) {
        pulsa(v, 4);
        // The mark is set by hand on row 2 while the click goes to row 0, which shows that the
        // clearing reaches rows other than the clicked one.
        v.desglose.filas[2].tips = true;
        QTest::mouseClick(v.txtHab(0), Qt::LeftButton);
        EXPECT_FALSE(v.desglose.filas[2].tips);
    };
    abre();
    EXPECT_EQ(t(avisos.join(u'\n')), "Error: No existen registro en la tabla de Autorizados...");
}

// Follows one sale of 20,00 through three changes of the tips. The row that carries them takes
// what the other row leaves of the total.
TEST_P(TenderesCobro, TipsAreTypedAndCarriedByOneRow)
{
    linea(1, 1, "20,00");
    cuerpo = [&](frmCob2 &v) {
        // Two rows: 12,00 cash and the rest by card.
        teclea("12");
        QTest::mouseClick(v.txtImp(0), Qt::LeftButton);
        // A payment key works on the current row, so the second row is made current before the key
        // is pressed.
        v.desglose.actual = 1;
        pulsa(v, 2);
        ASSERT_EQ(t(v.txtImp(1)->text()), "8,00");
        teclea("2");
        QTest::mouseClick(v.cTips, Qt::LeftButton);
        EXPECT_EQ(t(v.cTips->caption()), "2");
        QTest::mouseClick(v.lTips(1), Qt::LeftButton);
        EXPECT_TRUE(v.lTips(1)->isChecked());
        // 2 becomes 3: the carrying row is proposed again.
        teclea("3");
        QTest::mouseClick(v.cTips, Qt::LeftButton);
        EXPECT_EQ(t(v.lTotal->caption()), "23,00");
        // The total is 20,00 + 3,00 = 23,00; row 0 keeps its 12,00, so the carrying row gets
        // 11,00.
        EXPECT_EQ(t(v.txtImp(1)->text()), "11,00");
        // 5 on a row of 4,00.
        teclea("4");
        QTest::mouseClick(v.txtImp(1), Qt::LeftButton);
        teclea("5");
        QTest::mouseClick(v.cTips, Qt::LeftButton);
        // Typing the tips may move amounts between rows, so the state wanted is set directly
        // afterwards: row 1 unmarked and holding 4,00. The click then has to refuse 5,00 of tips.
        v.desglose.filas[1].tips = false;
        // fromUnits takes the amount already scaled, hence the factor.
        v.desglose.filas[1].importe = Importe::fromUnits(4 * Importe::kEscala);
        QTest::mouseClick(v.lTips(1), Qt::LeftButton);
        EXPECT_FALSE(v.lTips(1)->isChecked());
    };
    abre();
    EXPECT_TRUE(avisos.contains(QStringLiteral("Error: No puede carga los Tips porque el importe "
                                               "de los mismos es mayor a esta forma de pago...")))
        << t(avisos.join(u'\n'));
    // Five keypad entries were queued, but three of them were for the tips; the filter leaves out
    // the titles of the amount entries.
    EXPECT_EQ(t(teclados.filter(QStringLiteral("Tips")).join(u' ')), "Tips Tips Tips");
}

TEST_P(TenderesCobro, TipsRefusedOnAnInvitationAndToAWaiterWithoutTheRight)
{
    linea(1, 1, "20,00");
    cuerpo = [&](frmCob2 &v) {
        // Code 4 makes the row an invitation, which may not carry tips.
        pulsa(v, 4);
        teclea("2");
        QTest::mouseClick(v.cTips, Qt::LeftButton);
        QTest::mouseClick(v.lTips(0), Qt::LeftButton);
        EXPECT_FALSE(v.lTips(0)->isChecked());
        // Leaving the tips at what they were, 0, empties every row's method: the invitation
        // goes, and the total comes back under the first method.
        v.desglose.tips = Importe();
        teclea("0");
        QTest::mouseClick(v.cTips, Qt::LeftButton);
        // The label's tag holds the code of the row's method; 1 is the first.
        EXPECT_EQ(t(v.lTipo(0)->property("tag").toString()), "1");
    };
    abre();
    EXPECT_EQ(t(avisos.join(u'\n')), "Error: No puede carga los Tips a una Invitación...");
    avisos.clear();
    // Nothing is queued here. Had the tips keypad opened, its name would appear in avisos next to
    // the refusal, so the exact comparison also proves that it stayed closed.
    cuerpo = [&](frmCob2 &v) {
        QTest::mouseClick(v.cTips, Qt::LeftButton);
        EXPECT_EQ(t(v.cTips->caption()), "0");
    };
    abre(2);
    EXPECT_EQ(t(avisos.join(u'\n')), "Seguridad: No tienes permisos");
}

TEST_P(TenderesCobro, DonationStaysAsTypedAndChangesNoTotal)
{
    linea(1, 1, "20,00");
    cuerpo = [&](frmCob2 &v) {
        teclea("2,50");
        QTest::mouseClick(v.cDonativo, Qt::LeftButton);
        // The comma and both decimals survive, and the total below stays at the 20,00 of the sale.
        EXPECT_EQ(t(v.cDonativo->caption()), "2,50");
        EXPECT_EQ(t(v.lTotal->caption()), "20,00");
    };
    abre();
}

// Food 80,00 and drink 20,00 net of VAT (department 1, prices with 10 % VAT).
class DescuentosVentanaCobro : public TenderesCobro
{
protected:
    // The window is told the total apart from the lines, so totalVenta must equal their sum: 88,00
    // + 22,00 = 110,00.
    void SetUp() override
    {
        TenderesCobro::SetUp();
        producto(1, 0);
        producto(2, 1);
        linea(1, 1, "88,00", false, 1, 1);
        linea(1, 1, "22,00", false, 1, 2);
        totalVenta = eur("110,00");
    }
};

TEST_P(DescuentosVentanaCobro, TheOptionsDialogLeadsToTheMemberDiscount)
{
    Param.lPideOpcionesDto = QStringLiteral("1");
    // Registered as a factory, so each opening gets a new dialog; TearDown removes it.
    frmCob2::registraDialogo(
        QStringLiteral("frmDescuentos"), [] { return std::make_unique<OpcionesDto>(); });
    cuerpo = [&](frmCob2 &v) {
        QTest::mouseClick(v.cDto, Qt::LeftButton);
        // The percentages apply to the net shares: 10 % of 80,00 and 5 % of 20,00.
        EXPECT_EQ(t(v.cDtoClub->caption()), "9"); // 8,00 + 1,00
    };
    abre();
}

TEST_P(DescuentosVentanaCobro, TheClubDiscountIsWrittenOnEveryLineAndTakenOff)
{
    Param.lTavon = QStringLiteral("1");
    // Reads the open ticket's lines as "discount/method/amount" while the window is still open, so
    // it shows what the key itself wrote and not what closing might write.
    auto lineas = [&] {
        QStringList r;
        auto q = db().query(
            QStringLiteral("SELECT DtoClub, FP0, Imp0 FROM TiraAbierta ORDER BY Secuencia"));
        EXPECT_TRUE(q.ok());
        for (const auto &f : *q)
            r << QStringLiteral("%1/%2/%3")
                     .arg(Importe::fromVariant(f.value(0)).valueOr(Importe()).toString())
                     .arg(f.value(1).toInt())
                     .arg(Importe::fromVariant(f.value(2)).valueOr(Importe()).toString());
        return r.join(u' ');
    };
    cuerpo = [&](frmCob2 &v) {
        v.bClubDto->press();
        // The 20 matches the net food of 80,00 shared among the 4 covers given to abre().
        EXPECT_EQ(t(v.cDtoClub->caption()), "20");
        EXPECT_TRUE(v.lTavon->isChecked());
        // (110 - 20) / 1,1 = 81,8181..., whole units.
        EXPECT_EQ(t(lineas()), "20,00/0/82,00 20,00/0/82,00");
        // A second press asks before taking the discount off. Cancel must leave it as it was, and
        // Ok must remove it.
        respuestaMsgBox = QMessageBox::Cancel;
        v.bClubDto->press();
        EXPECT_EQ(t(v.cDtoClub->caption()), "20");
        respuestaMsgBox = QMessageBox::Ok;
        v.bClubDto->press();
        EXPECT_EQ(t(v.cDtoClub->caption()), "0");
        EXPECT_FALSE(v.lTavon->isChecked());
        // Without the discount each line is back to the full net amount, 110 / 1,1 = 100,00.
        EXPECT_EQ(t(lineas()), "0,00/0/100,00 0,00/0/100,00");
    };
    abre(1, 4);
    // Two questions for three presses: applying the discount asks nothing.
    EXPECT_EQ(t(avisos.join(u'|')),
        "Pantalla de Cobro                    MESA A COBRAR: 10: Desea eliminar el Dto Aplicado?|"
        "Pantalla de Cobro                    MESA A COBRAR: 10: Desea eliminar el Dto Aplicado?");
    // No covers: one cover's share is no amount, and nothing is written.
    avisos.clear();
    cuerpo = [&](frmCob2 &v) {
        v.bClubDto->press();
        EXPECT_EQ(t(v.cDtoClub->caption()), "0");
    };
    abre(1, 0);
    EXPECT_EQ(t(avisos.join(u'|')),
        "Dto Club: La mesa no tiene comensales: no se puede aplicar el Dto Club");
}

TEST_P(DescuentosVentanaCobro, TheBoardPlanIsCappedAtTheFoodShare)
{
    Param.lFenko = QStringLiteral("1");
    // With no price configured, the notice appears and the discount comes out as the whole net
    // food, 80.
    cuerpo = [&](frmCob2 &v) {
        v.bDtoMP->press();
        EXPECT_EQ(t(v.cDtoClub->caption()), "80");
    };
    abre();
    EXPECT_EQ(t(avisos.join(u'|')),
        "Error de Configuración: No esta configurado el Importe del Dto del Menu");
    sql(QStringLiteral("INSERT INTO Configuracion (PreDtoMP) VALUES (15);"));
    // At 15 a head, with a child at half: 2 adults and 1 child give 30 + 7,5 = 37,5; 5 and 2 give
    // 75 + 15 = 90, cut to the 80 of the food; empty boxes count as zero.
    const std::tuple<const char *, const char *, const char *> casos[]
        = { { "2", "1", "37,5" }, { "5", "2", "80" }, { "", "", "0" } };
    for (const auto &[adultos, ninos, dto] : casos) {
        // The body is replaced on each turn and run by the abre() of that same turn, while the
        // case it refers to still exists.
        cuerpo = [&](frmCob2 &v) {
            v.cPaxDto->setText(QString::fromLatin1(adultos));
            v.cNinoDto->setText(QString::fromLatin1(ninos));
            v.bDtoMP->press();
            EXPECT_EQ(t(v.cDtoClub->caption()), dto) << adultos << "+" << ninos;
        };
        abre();
    }
}

// The whole food share as the club discount (department 2, prices without VAT): the window's
// own variant of the totals, which no key calls.
TEST_P(TenderesCobro, TheWholeFoodShareVariantOfTheTotals)
{
    producto(1, 0);
    producto(2, 1);
    linea(2, 1, "1000,00", false, 1, 1);
    linea(2, 1, "1500,40", false, 1, 2);
    cuerpo = [&](frmCob2 &v) {
        // The prices carry no VAT here, so it is added: (1000,00 + 1500,40) x 1,10 = 2750,44.
        EXPECT_EQ(t(v.lTotal->caption()), "2750,44");
        // The share is a fraction, not a percentage: 1 takes all of the 1000,00 of food.
        v.desglose.pctComida = eur("1");
        // With its amount emptied, the first row can receive the new total.
        v.desglose.filas[0].importe.reset();
        v.ActualizaDesgloseDto();
        EXPECT_EQ(t(v.lComida->caption()), "1");
        EXPECT_EQ(t(v.cDtoClub->caption()), "1000");
        // (2500,40 - 1000,00) x 1,10
        EXPECT_EQ(t(v.lTotal->caption()), "1650,44");
        EXPECT_EQ(t(v.txtImp(0)->text()), "1650,44");
        EXPECT_EQ(t(v.lTipo(0)->caption()), "Efectivo");
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("cobro_dto_comida")));
        // In pesetas, with the five rows used, the rest goes into the fifth in whole units.
        v.contexto.moneda = QStringLiteral("PTA");
        for (FilaCobro &f : v.desglose.filas) {
            f = test::fila("1", "10,00");
            f.descripcion = QStringLiteral("Efectivo");
        }
        // Both the share and the discount it produced go back to zero, so the total returns to
        // 2750,44.
        v.desglose.pctComida = eur("0");
        v.desglose.dtoClub = eur("0");
        v.ActualizaDesgloseDto();
        EXPECT_EQ(t(v.lTotal->caption()), "2750,44");
        // The first four rows hold 40,00; 2750,44 - 40,00 = 2710,44, shown without decimals as
        // "2.710".
        EXPECT_EQ(t(v.txtImp(4)->text()), "2.710");
        EXPECT_EQ(t(v.txtImp(3)->text()), "10,00");
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("cobro_dto_pesetas")));
    };
    abre(1, 2, 2);
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'|'));
}

// A card read while row 3 is current fills row 0; "2" opens the port but takes no room.
TEST_P(TenderesCobro, ARoomCardFillsTheFirstRow)
{
    test::PseudoTerminal pty;
    ASSERT_TRUE(pty.valido());
    QStringList salas;
    // Port 5 is mapped to the far end of the pseudo terminal, and lPuertoSalto below chooses that
    // port, so what the test writes arrives as if from the reader.
    test::writeIni("[PuertosSerie]\r\n5=" + pty.esclavo().toUtf8() + "\r\n");
    // Room numbers are four characters long, so "0815" is taken from the frame and the letters
    // after it are left out.
    sql(QStringLiteral("INSERT INTO Configuracion (LongHab) VALUES (4);"));
    linea(1, 1, "10,00");
    Param.lActivaconexionLobhabitBBDD = 1; // the card's room is looked up in the cache
    Param.lTarjetaHab = QStringLiteral("1");
    Param.lPuertoSalto = QStringLiteral("5");
    Param.lTarjetaSaltoTrama = QStringLiteral("SALTO");
    for (const char *salto : { "1", "2" }) {
        Param.lTarjetaSalto = QString::fromLatin1(salto);
        cuerpo = [&](frmCob2 &v) {
            v.MSComm1->esperaMs = 50;
            pulsa(v, 3);
            ASSERT_TRUE(v.MSComm1->isOpen());
            EXPECT_EQ(t(v.txtZoom->caption()), "PASE LA TARJETA DE HABITACION");
            // A marker goes into both the row and its box, because the second mode ends with an
            // empty box: without 999 there first, that could not be told from nothing having
            // happened.
            v.desglose.filas[0].habitacion = QStringLiteral("999");
            v.txtHab(0)->setText(QStringLiteral("999"));
            v.desglose.actual = 3;
            // The literal is split because a hexadecimal escape takes in every hex digit that
            // follows it; joined, it would swallow the room number.
            ASSERT_TRUE(pty.escribe(QByteArray("\x02"
                                               "0815ABCDEFG")));
            // Keeps the event loop running until the card has been handled, for up to three
            // seconds.
            QTRY_VERIFY_WITH_TIMEOUT(v.txtHab(0)->text() != u"999", 3000);
            salas << v.txtHab(0)->text() + u'/' + v.txtHab(3)->text();
        };
        abre();
    }
    // Each turn adds "row 0/row 3": the first gives "0815/", the second "/", and row 3 stays empty
    // in both although it was current.
    EXPECT_EQ(t(salas.join(u' ')), "0815/ /");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));
}

// With subscriber cards the card is typed on the keypad and the subscriber dialog opens by name;
// the cheque frame's key hides it with the code kept for the close.
TEST_P(TenderesCobro, TheSubscriberCardAndTheChequeCode)
{
    linea(1, 1, "10,00");
    Param.lTarjetaAbonado = QStringLiteral("1");
    cuerpo = [&](frmCob2 &v) {
        EXPECT_TRUE(v.TarjAbonado->isVisible());
        EXPECT_FALSE(v.cDonativo->isVisible());
        EXPECT_EQ(t(v.TarjAbonado->text()), "0");
        teclea("555");
        QTest::mouseClick(v.TarjAbonado, Qt::LeftButton);
        EXPECT_EQ(t(v.desglose.tarjetaAbonado), "555");
        // No such dialog is registered here; the request ends in the script's last branch, which
        // notes the name.
        v.bAbonados->press();
        // The test shows the frame itself, since no payment that would call for it is made.
        v.frCheque->show();
        teclea("REG-77");
        QTest::mouseClick(v.txtCodCheque, Qt::LeftButton);
        v.Command1->press();
        EXPECT_FALSE(v.frCheque->isVisible());
        EXPECT_EQ(t(v.desglose.codigoCheque), "REG-77");
    };
    abre();
    // Titles are noted for frmNum alone, so the cheque code, typed on the keyboard, adds none.
    EXPECT_EQ(t(teclados.join(u'|')), "Introduce Tarj. Abonado");
    EXPECT_EQ(t(avisos.join(u'|')), "frmAbonados");
}

// The machine's panel stands over the payment keys; its cancel with no sale in hand hides it.
TEST_P(TenderesCobro, TheCashMachinePanelAndItsCancel)
{
    linea(1, 1, "24,50");
    Param.lActivaCajonCashlogy = 1;
    cuerpo = [&](frmCob2 &v) {
        EXPECT_FALSE(v.lEstadoCashDro->isVisible());
        // Shown by hand: no charge is under way, so the cancel below has nothing to stop and
        // simply hides the panel.
        v.lEstadoCashDro->show();
        v.txtEstado->setCaption(QStringLiteral("Esperando el cobro..."));
        v.ProgressBar1->setMaximum(100);
        v.ProgressBar1->setValue(40);
        EXPECT_EQ(t(v.lEstadoCashDro->title()), "Pantalla estado Cobro CashDro");
        EXPECT_EQ(t(v.btnCancel->text()), "Cancelar Operación");
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("cobro_cajon")));
        v.btnCancel->press();
        EXPECT_FALSE(v.lEstadoCashDro->isVisible());
        // While the close waits for the machine, the window neither accepts again nor closes.
        data::GanchosCierre g;
        v.ponGanchosCobro(g);
        ASSERT_TRUE(bool(g.cajonCashlogy));
        QTemporaryDir peticiones;
        // Both paths point to the temporary folder, so the exchange with the machine stays inside
        // the test.
        cRutaPeticionCashlogy = cRutaGuardadoCashlogy = peticiones.path();
        data::CierreEnCurso c { .db = db(), .ctx = v.contexto, .desglose = v.desglose };
        // Must be armed before the hook is called, because the hook does not return until the
        // operation has ended. The checks then run from the event loop, in the middle of the wait.
        QTimer::singleShot(100, &v, [&] {
            EXPECT_FALSE(v.bAceptar->isEnabled());
            EXPECT_FALSE(v.frPagos->isEnabled());
            EXPECT_TRUE(v.lEstadoCashDro->isVisible());
            // Closing is refused during the wait, so the window is still visible; the cancel key
            // after it is what ends the operation.
            v.reject();
            EXPECT_TRUE(v.isVisible());
            v.btnCancel->press();
        });
        // Comes back with Cancelado because of the key pressed in the timer, and the window can be
        // used again.
        const auto fin = g.cajonCashlogy(c);
        EXPECT_EQ(fin.tipo, data::RespuestaGancho::Cancelado) << t(fin.aviso.mensaje);
        EXPECT_TRUE(v.bAceptar->isEnabled());
        EXPECT_FALSE(v.lEstadoCashDro->isVisible());
    };
    abre();
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos.join(u'\n'));
}

// Each fixture needs its own instantiation: the derived one does not inherit that of its base.
KUZ_INSTANTIATE_DB_TEST(TenderesCobro);
KUZ_INSTANTIATE_DB_TEST(DescuentosVentanaCobro);

} // namespace
