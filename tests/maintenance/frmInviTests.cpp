// The menu's invitation window offscreen: its list read from the database or the front office's
// dBase file, its keys pressed, a card's keys typed into it with and without a charge open.
#include "maintenance/frmInvi.h"

#include "app/main/MenuAreas.h"
#include "app/startup/EnlacesApp.h"
#include "charging/frmCob2.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Paths.h"
#include "platform/files/DbfAppender.h"
#include "platform/forms/Modal.h"
#include "support/CreaDbf.h"
#include "support/DbFixture.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::terminal;
using namespace kuz::platform;
using kuz::charging::frmCob2;
using kuz::maintenance::frmInvi;
using kuz::test::t;

namespace {

class InviMenuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        parametros = Param;
        lActivaConexionFrontSQL = false;
        lCodigoHotel = QStringLiteral("1");
        Param.lActivaconexionLobhabitBBDD = 1;
        Param.lTarjetaInvi = QStringLiteral("1");
        Param.lTextoInvita = QStringLiteral("1");
        // What a charge of the sales screen shows without devices, cards or offers.
        for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
                 &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab, &Param.lTarjetaSalto,
                 &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2, &Param.lFenko,
                 &Param.lLimiteCredito, &Param.lPideOpcionesDto })
            *p = QStringLiteral("0");
        Param.lActivadoOfertasPromocion = 0;
        Param.lActivadaConexionPMSCloud = 0;
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA) VALUES "
            "(1, 'Restaurante', 10, 1);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 4, 'Invitación', 3);"
            "INSERT INTO TiraAbierta (Departamento, Mesa, Secuencia, Categoria, Codigo, Unidades, "
            "Importe, NoAplicaDto, Dto, DtoClub) VALUES (1, '10', 1, 1, 1, 1, 20, 0, 0, 0);"
            "INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES (21, 'SIN HOTEL', NULL), "
            "(14, 'SALA-VIP', ' 1 '), (20, 'OTRO', '2'), (12, 'DIRECCION', '1');"
            "INSERT INTO Configuracion (CaracInvi) VALUES (37);"));
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<frmInvi *>(&d)) {
                abiertos << v->objectName();
                if (cuerpo)
                    cuerpo(*v);
            } else if (auto *c = qobject_cast<frmCob2 *>(&d)) {
                if (enCobro)
                    enCobro(*c);
            } else if (d.objectName() == u"MsgBox") {
                auto &m = static_cast<QMessageBox &>(d);
                avisos << m.windowTitle() + QStringLiteral(": ") + m.text();
                iconos << m.icon();
                d.done(QMessageBox::Ok);
                return;
            } else if (auto *k = qobject_cast<dialogs::frmTeclado *>(&d)) {
                teclados << k->cPanta->toPlainText();
                if (texto) {
                    k->setText(*texto, -1);
                    QTest::mousePress(k->bAceptar, Qt::LeftButton);
                    return;
                }
            } else {
                avisos << d.objectName();
            }
            if (d.isVisible())
                d.reject();
        });
    }
    void TearDown() override
    {
        Modal::script({});
        cFrontInput.clear();
        Paths::clearDriveRoots();
        Param = parametros;
        lActivaConexionFrontSQL = false;
        DbTest::TearDown();
    }

    // The window as the menu opens it, `c` run on it while it shows; whether it showed.
    bool abre(std::function<void(frmInvi &)> c)
    {
        cuerpo = std::move(c);
        const qsizetype antes = abiertos.size();
        frmInvi::muestraModal(nullptr);
        return abiertos.size() > antes;
    }

    // `c` run while a charge of table 10 is open, its first row's room `habitacion`; the first
    // row's room and name afterwards.
    QString enUnCobro(const QString &habitacion, std::function<void(frmCob2 &)> c)
    {
        QString fila;
        enCobro = [&](frmCob2 &v) {
            charging::FilaCobro &f = v.desglose.filas[0];
            f.habitacion = habitacion;
            f.nombre = QStringLiteral("n0");
            v.txtHab(0)->setText(habitacion);
            v.txtNom(0)->setText(f.nombre);
            c(v);
            // The row as the charge keeps it, and as its boxes show it once back.
            fila = f.habitacion + u'|' + f.nombre;
            EXPECT_EQ(t(fila), t(v.txtHab(0)->text() + u'|' + v.txtNom(0)->text()));
            v.reject();
        };
        frmCob2 v;
        v.contexto.departamento = 1;
        v.contexto.mesa = QStringLiteral("10");
        v.contexto.camarero = 1;
        v.contexto.comensales = 2;
        v.contexto.turno = QStringLiteral("1");
        QLineEdit teclado;
        v.tecladoVentas = &teclado;
        Modal::run(v);
        enCobro = {};
        return fila;
    }

    // CODINVIT.DBF in C:\HOTEL\, the room file's folder, with a character code field.
    void fichero(const std::vector<std::pair<QString, QString>> &fichas, bool listaDeFichero = true)
    {
        ASSERT_TRUE(carpeta.isValid());
        QDir().mkpath(carpeta.path() + QStringLiteral("/HOTEL"));
        Paths::setDriveRoot(u'C', carpeta.path() + u'/');
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        if (listaDeFichero)
            Param.lActivaconexionLobhabitBBDD = 0;
        const QString ruta = carpeta.path() + QStringLiteral("/HOTEL/codinvit.dbf");
        QFile::remove(ruta);
        ASSERT_TRUE(test::creaDbf(
            ruta, { { QStringLiteral("CODIGO"), 'C', 6 }, { QStringLiteral("NOMBRE"), 'C', 30 } }));
        auto tabla = DbfAppender::open(ruta);
        ASSERT_TRUE(tabla.ok()) << t(tabla.error());
        for (const auto &[codigo, nombre] : fichas) {
            RegistroDbf r;
            r.texto(QStringLiteral("CODIGO"), codigo);
            r.texto(QStringLiteral("NOMBRE"), nombre);
            ASSERT_TRUE(tabla.value().append(r).ok());
        }
    }

    // Keys as a card reader types them, "\r" for Enter: to the window, which hands each to the
    // control that has the focus.
    static void teclea(frmInvi &v, const QString &teclas)
    {
        for (QChar c : teclas) {
            if (!v.isVisible())
                return;
            if (c == u'\r')
                QTest::keyClick(v.windowHandle(), Qt::Key_Return);
            else
                QTest::keyClick(v.windowHandle(), c.toLatin1());
        }
    }

    static QString entradas(const frmInvi &v)
    {
        QStringList r;
        for (int i = 0; i < v.cmbAuto->count(); ++i)
            r << v.cmbAuto->itemText(i);
        return r.join(u' ');
    }
    static void pulsa(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    TerminalParams parametros;
    QTemporaryDir carpeta;
    std::function<void(frmInvi &)> cuerpo;
    std::function<void(frmCob2 &)> enCobro;
    std::optional<QString> texto; // typed on the keyboard, then OK; none: the keyboard cancelled
    QStringList abiertos;
    QStringList avisos;
    QStringList teclados; // the text each keyboard opened with
    QList<QMessageBox::Icon> iconos;
};

const std::vector<std::pair<QString, QString>> kFichas = {
    { QStringLiteral("40817"), QStringLiteral("CARMEN RUIZ") },
    { QStringLiteral("4081"), QStringLiteral("BLANCOS") },
    { QStringLiteral("40"), QStringLiteral("CORTA") },
    { QStringLiteral("12"), QStringLiteral("DIRECCION") },
};

// A card is the keys before its third Enter; its code the five characters after its first start
// character (CaracInvi), blanks trimmed and nothing else. A code of the file goes into the
// charge's first row as the file holds it; any processed card closes the window.
TEST_P(InviMenuTest, ACardPutsItsPersonIntoTheChargesFirstRow)
{
    struct Caso
    {
        const char *nombre;
        const char *tarjetaInvi;
        const char *teclas;
        const char *fila; // the first row's room and name afterwards
        bool abierta; // the window still open after the keys
    };
    const Caso casos[] = {
        { "the card of the manual", "1", "%408179\rX\r\r", "40817|CARMEN RUIZ", false },
        { "keys before the start character", "1", "B%40817\r\r\r", "40817|CARMEN RUIZ", false },
        { "blanks around the code", "1", "% 4081\r\r\r", "4081|BLANCOS", false },
        { "short: the Enters belong to it", "1", "%40\r\r\r", "12|n0", false },
        { "a code the file lacks", "1", "%99999\r\r\r", "12|n0", false },
        { "no start character", "1", "40817\r\r\r", "12|n0", true },
        { "no start character, then a card", "1", "12\r\r\r%40817\r\r\r", "40817|CARMEN RUIZ",
            false },
        { "no card reader", "0", "%40817\r\r\r", "12|n0", true },
    };
    fichero(kFichas, false);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Param.lTarjetaInvi = QString::fromLatin1(c.tarjetaInvi);
        bool abierta = false;
        const QString fila = enUnCobro(QStringLiteral("12"), [&](frmCob2 &) {
            EXPECT_TRUE(abre([&](frmInvi &v) {
                // The card writes no kind letter, whatever kind was chosen.
                pulsa(v.bBono);
                teclea(v, QString::fromLatin1(c.teclas));
                abierta = v.isVisible();
                if (abierta)
                    v.reject();
            }));
        });
        EXPECT_EQ(t(fila), c.fila);
        EXPECT_EQ(abierta, c.abierta);
    }
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

// Keys reach whichever control has the focus and climb to the window while none takes them:
// each is counted once. Giving the list the focus opens its drop-down part, and keys typed
// there are collected too.
TEST_P(InviMenuTest, KeysCountOnceWhereverTheyLand)
{
    fichero(kFichas, false);
    for (const bool enLista : { false, true }) {
        SCOPED_TRACE(enLista ? "in the list" : "in Text1");
        bool abierta = true;
        bool desplegada = false;
        const QString fila = enUnCobro(QStringLiteral("12"), [&](frmCob2 &) {
            abre([&](frmInvi &v) {
                QApplication::setActiveWindow(&v);
                if (enLista) {
                    v.cmbAuto->setFocus(Qt::TabFocusReason);
                    desplegada = v.cmbAuto->view()->isVisible();
                } else {
                    v.Text1->setFocus(Qt::OtherFocusReason);
                }
                ASSERT_TRUE(QApplication::focusWidget());
                // Two Enters: counted twice each, the card would end here, wrongly.
                teclea(v, QStringLiteral("%40817\r\r"));
                abierta = v.isVisible();
                teclea(v, QStringLiteral("\r"));
                EXPECT_FALSE(v.isVisible());
            });
        });
        EXPECT_TRUE(abierta);
        EXPECT_EQ(desplegada, enLista);
        EXPECT_EQ(t(fila), "40817|CARMEN RUIZ");
    }
}

// The card's lookup is the front office's file whatever the list came from: a file that cannot
// be read or holds nobody is told, and the window closes; with no charge open a card writes
// nothing and the window closes too.
TEST_P(InviMenuTest, ACardsLookupFailuresAndNoChargeOpen)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        bool enCobro;
        const char *aviso;
        const char *fila;
    };
    const Caso casos[] = {
        { "no file", [&] { cFrontInput = QStringLiteral("C:\\NOHAY\\LOBHABIT.DBF"); }, true,
            "Error: No se ha logrado consultar la tabla de Autorizados...", "12|n0" },
        { "an empty file", [&] { fichero({}, false); }, true,
            "Error: No existen registro en la tabla de Autorizados...", "12|n0" },
        { "no charge open", [&] { fichero(kFichas, false); }, false, "", "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.clear();
        iconos.clear();
        c.prepara();
        bool abierta = true;
        const auto tarjeta = [&] {
            EXPECT_TRUE(abre([&](frmInvi &v) {
                teclea(v, QStringLiteral("%40817\r\r\r"));
                abierta = v.isVisible();
                if (abierta)
                    v.reject();
            }));
        };
        QString fila;
        if (c.enCobro)
            fila = enUnCobro(QStringLiteral("12"), [&](frmCob2 &) { tarjeta(); });
        else
            tarjeta();
        EXPECT_FALSE(abierta);
        EXPECT_EQ(t(fila), c.fila);
        EXPECT_EQ(t(avisos.join(u'/')), c.aviso);
        if (*c.aviso) {
            EXPECT_EQ(iconos, QList { QMessageBox::Critical });
        }
    }
}

// The list comes from the store the settings choose: the hotel's rows through the SQL link, the
// front office's file for any setting of the room table but "1" (its card and free-text settings
// then govern the list and the free-text key), every row of the database with "1".
TEST_P(InviMenuTest, TheSettingsChooseTheListsStore)
{
    fichero({ { QStringLiteral("3"), QStringLiteral("RECEPCIÓN") },
        { QStringLiteral("5"), QStringLiteral("BAR") } });
    struct Caso
    {
        bool sql;
        int lobhabit;
        const char *tarjetaInvi;
        const char *textoInvita;
        const char *lista;
        bool listaActiva;
        bool textoActivo;
    };
    const Caso casos[] = {
        { true, 0, "1", "0", "12-DIRECCION 14-SALA-VIP", true, true },
        { false, 1, "1", "0", "12-DIRECCION 14-SALA-VIP 20-OTRO 21-SIN HOTEL", true, true },
        { false, 0, "1", "1", "3-RECEPCIÓN 5-BAR", false, true },
        { false, 0, "0", "0", "3-RECEPCIÓN 5-BAR", true, false },
        { false, 2, "0", "1", "3-RECEPCIÓN 5-BAR", true, true },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.sql) + " " + std::to_string(c.lobhabit) + " " + c.tarjetaInvi
            + c.textoInvita);
        lActivaConexionFrontSQL = c.sql;
        Param.lActivaconexionLobhabitBBDD = c.lobhabit;
        Param.lTarjetaInvi = QString::fromLatin1(c.tarjetaInvi);
        Param.lTextoInvita = QString::fromLatin1(c.textoInvita);
        EXPECT_TRUE(abre([&](frmInvi &v) {
            EXPECT_EQ(t(entradas(v)), c.lista);
            EXPECT_EQ(v.cmbAuto->isEnabled(), c.listaActiva);
            EXPECT_EQ(v.ctextoInvi->isEnabled(), c.textoActivo);
            // No charge open: nothing is chosen.
            EXPECT_EQ(t(v.cmbAuto->currentText()), "");
            v.bCancelar->press();
        }));
    }
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

// Within a charge the entry of its first row's room is chosen, the first entry when no code is
// that room.
TEST_P(InviMenuTest, TheChargesFirstRoomChoosesTheEntry)
{
    for (const auto &[habitacion, elegida] : { std::pair { "14", "14-SALA-VIP" },
             std::pair { "1", "12-DIRECCION" }, std::pair { "", "12-DIRECCION" } }) {
        SCOPED_TRACE(habitacion);
        QString vista;
        enUnCobro(QString::fromLatin1(habitacion), [&](frmCob2 &) {
            abre([&](frmInvi &v) {
                vista = v.cmbAuto->currentText();
                v.bAceptar->press();
            });
        });
        EXPECT_EQ(t(vista), elegida);
    }
}

// An empty store or one that cannot be read: the box, and no window.
TEST_P(InviMenuTest, AListThatCannotLoadKeepsTheWindowShut)
{
    sql(QStringLiteral("DELETE FROM CODINVIT"));
    EXPECT_FALSE(abre([](frmInvi &v) { v.reject(); }));
    EXPECT_EQ(t(avisos), "Error: No existen registro en la tabla de Autorizados...");
    fichero(kFichas);
    cFrontInput = QStringLiteral("C:\\NOHAY\\LOBHABIT.DBF");
    avisos.clear();
    EXPECT_FALSE(abre([](frmInvi &v) { v.reject(); }));
    EXPECT_EQ(t(avisos),
        "Unidad de Red desconectada: No se puede acceder a la carpeta del hotel "
        "C:\\NOHAY\\");
    EXPECT_EQ(iconos, (QList { QMessageBox::Critical, QMessageBox::Critical }));
    EXPECT_TRUE(abiertos.isEmpty());
}

// The kind keys set the kind; the free-text key opens the keyboard on the list's text each time
// it is pressed, and what is typed replaces it. Aceptar and Cancelar write nothing.
TEST_P(InviMenuTest, KindsFreeTextAndTheClosingKeys)
{
    const QString fila = enUnCobro(QStringLiteral("14"), [&](frmCob2 &) {
        abre([&](frmInvi &v) {
            EXPECT_EQ(t(v.cSel->caption()), "Invitación");
            pulsa(v.bBono);
            EXPECT_EQ(t(v.cSel->caption()), "Bono personal");
            pulsa(v.bPrueba);
            EXPECT_EQ(t(v.cSel->caption()), "Prueba menú");
            texto = QStringLiteral("Boda Gil");
            pulsa(v.ctextoInvi);
            EXPECT_EQ(t(v.cmbAuto->currentText()), "Boda Gil");
            EXPECT_FALSE(v.ctextoInvi->value());
            texto.reset();
            pulsa(v.ctextoInvi);
            EXPECT_EQ(t(v.cmbAuto->currentText()), "Boda Gil");
            EXPECT_EQ(t(v.cSel->caption()), "Prueba menú");
            pulsa(v.bAceptar);
            EXPECT_FALSE(v.isVisible());
        });
        abre([&](frmInvi &v) { pulsa(v.bCancelar); });
    });
    EXPECT_EQ(t(teclados.join(u'/')), "14-SALA-VIP/Boda Gil");
    EXPECT_EQ(t(fila), "14|n0");
    EXPECT_EQ(abiertos.size(), 2);
}

// The payment key of a method in the charge in progress, scanning up to the first blank key.
TEST_P(InviMenuTest, ThePaymentKeyOfAMethod)
{
    std::vector<int> vistos;
    enUnCobro(QString(), [&](frmCob2 &c) {
        c.bPago(0)->setText(QStringLiteral("1 - EFECTIVO"));
        c.bPago(1)->setText(QStringLiteral("3 - INVITACION"));
        c.bPago(2)->setText(QString());
        c.bPago(3)->setText(QStringLiteral("7 - TARDE"));
        abre([&](frmInvi &v) {
            vistos = { v.NumBotonPago(3), v.NumBotonPago(1), v.NumBotonPago(7) };
            v.reject();
        });
    });
    EXPECT_EQ(vistos, (std::vector { 1, 0, -1 }));
    abre([&](frmInvi &v) {
        EXPECT_EQ(v.NumBotonPago(1), -1);
        v.reject();
    });
}

// The main menu's "Invitaciones" opens the window once the start-up has registered it; as the
// terminal shows it.
TEST_P(InviMenuTest, TheMenuOpensItAndScreenshot)
{
    registraVentanasMenu();
    sql(QStringLiteral("UPDATE CODINVIT SET NOMBRE = 'DIRECCION GENERAL DE ALIMENTOS Y BEBIDAS' "
                       "WHERE Id_User = 12"));
    EXPECT_TRUE(app::abreVentanaArea(QStringLiteral("frmInvi"), {}));
    ASSERT_EQ(t(abiertos), "frmInvi");
    enUnCobro(QStringLiteral("12"), [&](frmCob2 &) {
        abre([&](frmInvi &v) {
            pulsa(v.bBono);
            EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmInvi")));
            v.reject();
        });
    });
}

INSTANTIATE_TEST_SUITE_P(
    Engines, InviMenuTest, ::testing::ValuesIn(test::engines()), test::engineName);

} // namespace
