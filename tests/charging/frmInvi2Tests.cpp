// The invitation authorisation offscreen: its keys pressed, its keyboard and boxes answered, the
// persons read from the database or from the front office's dBase file.
#include "charging/frmInvi2.h"

#include "app/startup/EnlacesApp.h"
#include "charging/CobroFixture.h"
#include "charging/FactsFixture.h"
#include "charging/frmCob2.h"
#include "dialogs/DialogosNombre.h"
#include "dialogs/frmNum.h"
#include "dialogs/frmTeclado.h"
#include "platform/core/Paths.h"
#include "platform/files/DbfAppender.h"
#include "platform/forms/Modal.h"
#include "support/CreaDbf.h"
#include "support/EstadoVentasPrueba.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Enlaces.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <deque>
#include <functional>
#include <optional>

using namespace kuz;
using namespace kuz::app;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

// One person of the front office's file; a code as text when the field is a character one.
struct Ficha
{
    QVariant codigo;
    QString nombre;
    bool borrada = false;
};

class InvitacionTest : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        parametros = Param;
        lActivaConexionFrontSQL = false;
        lCodigoHotel = QStringLiteral("1");
        Param.lActivaconexionLobhabitBBDD = 1;
        registraInvitacion();
        Modal::script([this](QDialog &d) {
            if (auto *v = qobject_cast<frmInvi2 *>(&d)) {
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
                if (texto) {
                    k->setText(*texto, -1);
                    QTest::mousePress(k->bAceptar, Qt::LeftButton);
                    return;
                }
            } else if (auto *n = qobject_cast<dialogs::frmNum *>(&d); n && !teclas.empty()) {
                for (QChar c : teclas.front())
                    n->pressKey(c == u',' ? 12 : c.digitValue());
                teclas.pop_front();
                n->bAceptar->press();
                return;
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
        CobroTest::TearDown();
    }

    // Persons 1 to n, named "Persona 01" on, inserted last first so that only the order of the
    // read puts them in place.
    void personas(int n)
    {
        sql(QStringLiteral("DELETE FROM CODINVIT"));
        for (int i = n; i >= 1; --i)
            sql(QStringLiteral("INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES "
                               "(%1, 'Persona %2', '1')")
                    .arg(i)
                    .arg(i, 2, 10, QLatin1Char('0')));
    }

    // The dialog over `llamador`, `c` run on it while it shows.
    int abre(QWidget *llamador, std::function<void(frmInvi2 &)> c)
    {
        cuerpo = std::move(c);
        frmInvi2 v;
        v.frm = llamador;
        return Modal::run(v);
    }

    // A charging window never shown whose current row is `fila`: the target of a choice.
    struct Cobro
    {
        explicit Cobro(int fila)
        {
            v.desglose.actual = fila;
            for (int i = 0; i < kFilasCobro; ++i) {
                v.txtHab(i)->setText(QStringLiteral("h%1").arg(i));
                v.txtNom(i)->setText(QStringLiteral("n%1").arg(i));
            }
        }
        QString filas() const
        {
            QStringList r;
            for (int i = 0; i < kFilasCobro; ++i)
                r << v.txtHab(i)->text() + u'|' + v.txtNom(i)->text();
            return r.join(u' ');
        }
        frmCob2 v;
    };

    // The front office's CODINVIT.DBF in C:\HOTEL\, the room file's folder; `campos` as made.
    void fichero(const std::vector<test::CampoPrueba> &campos, const std::vector<Ficha> &fichas)
    {
        ASSERT_TRUE(carpeta.isValid());
        QDir().mkpath(carpeta.path() + QStringLiteral("/HOTEL"));
        Paths::setDriveRoot(u'C', carpeta.path() + u'/');
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        Param.lActivaconexionLobhabitBBDD = 0;
        const QString ruta = carpeta.path() + QStringLiteral("/HOTEL/codinvit.dbf");
        ASSERT_TRUE(test::creaDbf(ruta, campos));
        auto tabla = DbfAppender::open(ruta);
        ASSERT_TRUE(tabla.ok()) << t(tabla.error());
        for (const Ficha &f : fichas) {
            RegistroDbf r;
            if (f.codigo.typeId() == QMetaType::QString)
                r.texto(QStringLiteral("CODIGO"), f.codigo.toString());
            else
                r.numero(QStringLiteral("CODIGO"), qint64(f.codigo.toInt()));
            if (!f.nombre.isEmpty())
                r.texto(QStringLiteral("NOMBRE"), f.nombre);
            auto n = tabla.value().append(r);
            ASSERT_TRUE(n.ok()) << t(n.error());
            if (f.borrada) {
                ASSERT_TRUE(tabla.value().marcaBorrado(*n).ok());
            }
        }
    }

    // The keys 1 to 18 that carry a person, as "key:entry", joined by "/".
    static QString teclas18(const frmInvi2 &v)
    {
        QStringList r;
        for (int i = 1; i <= frmInvi2::kPorPagina; ++i)
            if (!v.caption(i).isEmpty())
                r << QString::number(i) + u':' + v.caption(i);
        return r.join(u'/');
    }
    static QString entradas(const frmInvi2 &v)
    {
        QStringList r;
        for (int i = 1; i <= frmInvi2::kPorPagina; ++i)
            if (!v.caption(i).isEmpty())
                r << v.caption(i);
        return r.join(u' ');
    }
    static void pulsa(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }

    TerminalParams parametros;
    QTemporaryDir carpeta;
    std::function<void(frmInvi2 &)> cuerpo;
    std::function<void(frmCob2 &)> enCobro;
    std::optional<QString> texto; // typed on the keyboard, then OK; none: the keyboard cancelled
    std::deque<QString> teclas; // typed on the numeric keypad, then OK
    QStringList abiertos;
    QStringList avisos;
    QList<QMessageBox::Icon> iconos;
};

// 18 a page: the paging keys live exactly while a page lies before or after the one shown, and
// a press on a dead one does nothing.
TEST_P(InvitacionTest, PagesOfEighteenPersons)
{
    struct Caso
    {
        int personas;
        const char *pasos; // '>' the forward key, '<' the back key, pressed by a finger
        int inicio;
        bool atras;
        bool adelante;
        const char *primera; // key 1
        const char *ultima; // the last key that carries a person, "key:entry"
    };
    const Caso casos[] = {
        { 18, "", 0, false, false, "1-Persona 01", "18:18-Persona 18" },
        { 18, ">", 0, false, false, "1-Persona 01", "18:18-Persona 18" },
        { 19, "", 0, false, true, "1-Persona 01", "18:18-Persona 18" },
        { 19, ">", 18, true, false, "19-Persona 19", "1:19-Persona 19" },
        { 40, "", 0, false, true, "1-Persona 01", "18:18-Persona 18" },
        { 40, ">", 18, true, true, "19-Persona 19", "18:36-Persona 36" },
        { 40, ">>", 36, true, false, "37-Persona 37", "4:40-Persona 40" },
        { 40, ">>>", 36, true, false, "37-Persona 37", "4:40-Persona 40" },
        { 40, ">><", 18, true, true, "19-Persona 19", "18:36-Persona 36" },
        { 40, "<", 0, false, true, "1-Persona 01", "18:18-Persona 18" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.personas) + " " + c.pasos);
        personas(c.personas);
        abre(nullptr, [&](frmInvi2 &v) {
            for (const char *p = c.pasos; *p; ++p)
                pulsa(v.bCamarero(*p == '>' ? frmInvi2::kTeclas - 1 : 0));
            EXPECT_EQ(v.paginaInicio(), c.inicio);
            EXPECT_EQ(v.bCamarero(0)->isEnabled(), c.atras);
            EXPECT_EQ(v.bCamarero(frmInvi2::kTeclas - 1)->isEnabled(), c.adelante);
            EXPECT_EQ(t(v.caption(1)), c.primera);
            EXPECT_EQ(t(teclas18(v).split(u'/').last()), c.ultima);
            // The paging keys carry a picture, never a person.
            EXPECT_EQ(t(v.caption(0) + v.caption(frmInvi2::kTeclas - 1)), "");
            EXPECT_FALSE(v.bCamarero(0)->icon().isNull());
            v.bCancelar->press();
        });
        EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
    }
    EXPECT_EQ(abiertos.size(), qsizetype(std::size(casos)));
}

// The last page of 40 with most keys empty, a long name and a kind chosen, as the terminal
// shows them.
TEST_P(InvitacionTest, Screenshot)
{
    personas(40);
    sql(QStringLiteral("UPDATE CODINVIT SET NOMBRE = 'DIRECCION GENERAL DE ALIMENTOS Y BEBIDAS' "
                       "WHERE Id_User = 38"));
    abre(nullptr, [&](frmInvi2 &v) {
        pulsa(v.bCamarero(19));
        pulsa(v.bCamarero(19));
        pulsa(v.bBono);
        EXPECT_TRUE(test::guardaEnPantalla(v, QStringLiteral("frmInvi2")));
        v.bCancelar->press();
    });
}

// A person's key writes the code into the current row's room and the kind letter, ":" and the
// name into its name; the free text writes "INVT" and "I:" and the text whatever the kind.
// Aceptar, Cancelar and a blank key write nothing.
TEST_P(InvitacionTest, WhatEachChoiceWritesIntoTheCurrentRow)
{
    sql(QStringLiteral("INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES "
                       "(14, 'SALA-VIP', '1'), (12, 'DIRECCION', '1')"));
    // The key pressed after the kind: a person's 1 to 18, or one of these.
    enum { kTexto = -1, kAceptar = -2, kCancelar = -3 };
    struct Caso
    {
        const char *nombre;
        std::vector<TouchButton * frmInvi2::*> tipos; // kind keys pressed first, in turn
        int tecla;
        std::optional<QString> tecleado; // on the keyboard; none: the keyboard cancelled
        const char *fila1; // row 1's room and name afterwards
        const char *sel; // cSel afterwards
        bool abierto; // the dialog still open after the presses
    };
    const Caso casos[] = {
        { "no kind pressed", {}, 1, {}, "12|I:DIRECCION", "Invitación", false },
        { "Bono personal", { &frmInvi2::bBono }, 1, {}, "12|B:DIRECCION", "Bono personal", false },
        { "Prueba menú", { &frmInvi2::bPrueba }, 1, {}, "12|P:DIRECCION", "Prueba menú", false },
        { "back to Invitación", { &frmInvi2::bBono, &frmInvi2::bInvi }, 1, {}, "12|I:DIRECCION",
            "Invitación", false },
        { "a name with a dash", { &frmInvi2::bBono }, 2, {}, "14|B:SALA-VIP", "Bono personal",
            false },
        { "free text after Bono personal", { &frmInvi2::bBono }, kTexto, QStringLiteral("Boda Gil"),
            "INVT|I:Boda Gil", "Bono personal", false },
        { "free text, nothing typed", {}, kTexto, QString(), "INVT|I:", "Invitación", false },
        { "free text, keyboard cancelled", {}, kTexto, std::nullopt, "INVT|I:", "Invitación",
            false },
        { "blank key", { &frmInvi2::bBono }, 3, {}, "h1|n1", "Bono personal", true },
        { "Aceptar", { &frmInvi2::bBono }, kAceptar, {}, "h1|n1", "Bono personal", false },
        { "Cancelar", {}, kCancelar, {}, "h1|n1", "Invitación", false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        texto = c.tecleado;
        Cobro cobro(1);
        bool abierto = false;
        abre(&cobro.v, [&](frmInvi2 &v) {
            EXPECT_EQ(t(v.cSel->caption()), "Invitación");
            for (TouchButton *frmInvi2::*b : c.tipos)
                pulsa(v.*b);
            switch (c.tecla) {
            case kTexto:
                pulsa(v.bTexto);
                break;
            case kAceptar:
                pulsa(v.bAceptar);
                break;
            case kCancelar:
                pulsa(v.bCancelar);
                break;
            default:
                pulsa(v.bCamarero(c.tecla));
            }
            abierto = v.isVisible();
            EXPECT_EQ(t(v.cSel->caption()), c.sel);
            if (abierto)
                v.reject();
        });
        EXPECT_EQ(abierto, c.abierto);
        EXPECT_EQ(t(cobro.filas()), "h0|n0 " + std::string(c.fila1) + " h2|n2 h3|n3 h4|n4");
    }
}

// Which store a read uses comes from the settings at every read: the hotel's rows of the
// database (its code compared trimmed) through the SQL link, the front office's file with the
// room table off the database, every row of the database otherwise.
TEST_P(InvitacionTest, TheSettingsChooseTheStore)
{
    sql(QStringLiteral("INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES "
                       "(21, 'SIN HOTEL', NULL), (14, 'SALA-VIP', ' 1 '), (20, 'OTRO', '2'), "
                       "(12, 'DIRECCION', '1')"));
    QString leido;
    const auto lee = [&] {
        leido.clear();
        abre(nullptr, [&](frmInvi2 &v) {
            leido = entradas(v);
            v.bCancelar->press();
        });
        return t(leido);
    };
    lActivaConexionFrontSQL = true;
    Param.lActivaconexionLobhabitBBDD = 0;
    EXPECT_EQ(lee(), "12-DIRECCION 14-SALA-VIP");
    lCodigoHotel = QStringLiteral("2 ");
    EXPECT_EQ(lee(), "20-OTRO");
    lActivaConexionFrontSQL = false;
    Param.lActivaconexionLobhabitBBDD = 1;
    EXPECT_EQ(lee(), "12-DIRECCION 14-SALA-VIP 20-OTRO 21-SIN HOTEL");

    // The file, by its number order, deleted records left out; a card reader for invitations
    // changes nothing.
    fichero({ { QStringLiteral("CODIGO"), 'N', 5 }, { QStringLiteral("NOMBRE"), 'C', 30 } },
        { { 14, QStringLiteral("SALA-VIP") }, { 3, QStringLiteral("RECEPCIÓN") },
            { 5, QStringLiteral("BORRADO"), true }, { 100, QStringLiteral("BAR") },
            { 12, QStringLiteral("DIRECCION") } });
    Param.lTarjetaInvi = QStringLiteral("1");
    EXPECT_EQ(lee(), "3-RECEPCIÓN 12-DIRECCION 14-SALA-VIP 100-BAR");
    EXPECT_TRUE(avisos.isEmpty()) << t(avisos);
}

// A code of the file that holds a "-" comes back cut at it: the entry splits at its first one.
TEST_P(InvitacionTest, AFileCodeWithADashIsCutAtIt)
{
    fichero({ { QStringLiteral("CODIGO"), 'C', 6 }, { QStringLiteral("NOMBRE"), 'C', 30 } },
        { { QStringLiteral("B2"), QStringLiteral("BAR") },
            { QStringLiteral("A-1"), QStringLiteral("SALA-VIP") } });
    Cobro cobro(0);
    abre(&cobro.v, [&](frmInvi2 &v) {
        EXPECT_EQ(t(entradas(v)), "A-1-SALA-VIP B2-BAR");
        pulsa(v.bCamarero(1));
    });
    EXPECT_EQ(t(cobro.filas()).substr(0, 16), "A|I:1-SALA-VIP h");
}

// A file out of reach or lacking a field: the box names what failed, no key carries a person,
// and a free text still goes through.
TEST_P(InvitacionTest, AFileThatCannotBeReadIsToldAndTheFreeTextStillWorks)
{
    struct Caso
    {
        const char *nombre;
        std::function<void()> prepara;
        const char *aviso;
    };
    const std::vector<test::CampoPrueba> campos
        = { { QStringLiteral("CODIGO"), 'N', 5 }, { QStringLiteral("NOMBRE"), 'C', 30 } };
    const Caso casos[] = {
        { "no folder",
            [&] {
                fichero(campos, { { 12, QStringLiteral("DIRECCION") } });
                cFrontInput = QStringLiteral("C:\\NOHAY\\LOBHABIT.DBF");
            },
            "Unidad de Red desconectada: No se puede acceder a la carpeta del hotel C:\\NOHAY\\" },
        { "no room file configured",
            [&] {
                fichero(campos, { { 12, QStringLiteral("DIRECCION") } });
                cFrontInput.clear();
            },
            "Unidad de Red desconectada: No hay carpeta del hotel configurada" },
        { "no file",
            [&] {
                fichero(campos, { { 12, QStringLiteral("DIRECCION") } });
                QFile::remove(carpeta.path() + QStringLiteral("/HOTEL/codinvit.dbf"));
            },
            "Unidad de Red desconectada: No se encuentra el fichero CODINVIT.DBF en C:\\HOTEL\\" },
        { "no name field",
            [&] {
                fichero({ { QStringLiteral("CODIGO"), 'N', 5 } }, { { 12, QString() } });
            },
            "Unidad de Red desconectada: Falta el campo NOMBRE en el fichero CODINVIT.DBF de "
            "C:\\HOTEL\\" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        avisos.clear();
        iconos.clear();
        texto = QStringLiteral("Prensa");
        Cobro cobro(0);
        QString leido = QStringLiteral("?");
        abre(&cobro.v, [&](frmInvi2 &v) {
            leido = teclas18(v);
            EXPECT_FALSE(v.bCamarero(frmInvi2::kTeclas - 1)->isEnabled());
            v.bTexto->press();
        });
        EXPECT_EQ(t(avisos), c.aviso);
        EXPECT_EQ(iconos, QList { QMessageBox::Critical });
        EXPECT_EQ(t(leido), "");
        EXPECT_EQ(t(cobro.filas()).substr(0, 15), "INVT|I:Prensa h");
    }
}

// An empty store: the box, and no dialog. Every page is read anew: persons added meanwhile show
// on the next page, a store emptied meanwhile closes the dialog, and a read that fails leaves the
// page shown where it was.
TEST_P(InvitacionTest, EachPageIsReadAgain)
{
    Cobro cobro(0);
    EXPECT_EQ(abre(&cobro.v, [](frmInvi2 &v) { v.bAceptar->press(); }), QDialog::Rejected);
    EXPECT_TRUE(abiertos.isEmpty());
    EXPECT_EQ(t(avisos), "Error: No existen registro en la tabla de Autorizados...");
    EXPECT_EQ(iconos, QList { QMessageBox::Critical });

    personas(19);
    avisos.clear();
    abre(&cobro.v, [&](frmInvi2 &v) {
        for (int i = 20; i <= 40; ++i)
            sql(QStringLiteral("INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES (%1, "
                               "'Nueva %1', '1')")
                    .arg(i));
        pulsa(v.bCamarero(19));
        EXPECT_EQ(t(v.caption(1) + u' ' + v.caption(18)), "19-Persona 19 36-Nueva 36");
        EXPECT_TRUE(v.bCamarero(19)->isEnabled());
        sql(QStringLiteral("DROP TABLE CODINVIT"));
        pulsa(v.bCamarero(19));
        EXPECT_EQ(v.paginaInicio(), 18);
        EXPECT_EQ(t(v.caption(1)), "19-Persona 19");
        EXPECT_TRUE(v.bCamarero(0)->isEnabled());
        EXPECT_TRUE(v.bCamarero(19)->isEnabled());
        ASSERT_EQ(avisos.size(), 1);
        EXPECT_TRUE(avisos[0].startsWith(QStringLiteral("Unidad de Red desconectada: ")))
            << t(avisos);
        EXPECT_GT(avisos[0].size(), 30) << "the driver's reason";
        sql(QStringLiteral("CREATE TABLE CODINVIT (Id_User INTEGER, NOMBRE VARCHAR(60), "
                           "CODIGOHOT VARCHAR(10))"));
        pulsa(v.bCamarero(0));
        EXPECT_FALSE(v.isVisible());
    });
    EXPECT_EQ(t(avisos.last()), "Error: No existen registro en la tabla de Autorizados...");
    EXPECT_EQ(t(cobro.filas()), "h0|n0 h1|n1 h2|n2 h3|n3 h4|n4");
}

// The charging window's invitation row opens the dialog once the start-up has installed it:
// the result lands in the current row 1, the person and the free text alike.
TEST_P(InvitacionTest, TheChargingWindowsCurrentRowTakesTheResult)
{
    const EnlacesTerminal guardado = enlacesTerminal();
    dialogs::RegistraDialogo(QStringLiteral("frmInvi2"), {});
    instalaEnlacesTerminal();
    enlacesTerminal() = guardado;
    sql(QStringLiteral("INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES "
                       "(12, 'DIRECCION', '1')"));
    for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
             &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaHab, &Param.lTarjetaSalto,
             &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2, &Param.lFenko,
             &Param.lLimiteCredito, &Param.lPideOpcionesDto })
        *p = QStringLiteral("0");
    Param.lActivadoOfertasPromocion = 0;
    Param.lActivadaConexionPMSCloud = 0;
    linea(1, 1, "20,00");
    QStringList filas;
    enCobro = [&](frmCob2 &v) {
        teclas.emplace_back(QStringLiteral("12"));
        pulsa(v.txtImp(0));
        v.desglose.actual = 1;
        v.bPago_Click(v.NumBotonPago(4));
        cuerpo = [](frmInvi2 &d) {
            d.bBono->press();
            pulsa(d.bCamarero(1));
        };
        pulsa(v.txtHab(1));
        const auto fila = [&](int i) {
            const FilaCobro &f = v.desglose.filas[size_t(i)];
            return f.codigo + u'|' + f.habitacion + u'|' + f.nombre;
        };
        filas << fila(0) + u' ' + fila(1);
        cuerpo = [](frmInvi2 &d) { d.bTexto->press(); };
        texto = QStringLiteral("Prensa");
        pulsa(v.txtHab(1));
        filas << fila(0) + u' ' + fila(1);
        EXPECT_EQ(t(v.txtNom(1)->text()), "I:Prensa");
    };
    frmCob2 v;
    v.contexto = contexto(1);
    v.contexto.camarero = 1;
    QLineEdit teclado;
    v.tecladoVentas = &teclado;
    Modal::run(v);
    EXPECT_EQ(t(abiertos), "frmInvi2|frmInvi2");
    EXPECT_EQ(t(filas.join(u'/')), "1|| 4|12|B:DIRECCION/1|| 4|INVT|I:Prensa");
    EXPECT_FALSE(avisos.contains(QStringLiteral("frmInvi2: Opción no disponible"))) << t(avisos);
}

INSTANTIATE_TEST_SUITE_P(
    Engines, InvitacionTest, ::testing::ValuesIn(test::engines()), test::engineName);

// The closed-documents window: an invitation key on its third payment row makes that row the
// current one, and the dialog's choice lands there.
class InvitacionFactsTest : public test::FactsTest
{
protected:
    InvitacionFactsTest()
    {
        ventas.departamento = QStringLiteral("2");
        ventas.mesa = QStringLiteral("10");
        ventas.camarero = QStringLiteral("40");
    }
    static void pulsa(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton); }
    test::EstadoVentasPrueba ventas;
};

TEST_P(InvitacionFactsTest, TheThirdRowOfADocumentTakesTheResult)
{
    const EnlacesTerminal guardado = enlacesTerminal();
    dialogs::RegistraDialogo(QStringLiteral("frmInvi2"), {});
    instalaEnlacesTerminal();
    enlacesTerminal() = guardado;
    const TerminalParams antes = Param;
    Param.lActivadoConexionVeriFactu = 0;
    Param.lVornisk = QStringLiteral("0");
    Param.lLimiteCredito = QStringLiteral("0");
    Param.lCreaFicheroLog = 0;
    Param.lFenko = QStringLiteral("0");
    Param.lActivaconexionLobhabitBBDD = 1;
    lActivaConexionFrontSQL = false;
    sql(QStringLiteral("INSERT INTO Personal (IdCodPersonal, Nombre) VALUES (40, 'Ana')"));
    sql(QStringLiteral("INSERT INTO CODINVIT (Id_User, NOMBRE, CODIGOHOT) VALUES "
                       "(14, 'SALA-VIP', '1'), (12, 'DIRECCION', '1')"));
    emitido(2, { 3, 0, "", "1", "30,00" });
    // The other four slots hold 0, as a charge writes them.
    sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0, Imp1Iva = 0, "
                       "Imp2Iva = 0, Imp3Iva = 0, Imp4Iva = 0"));
    QStringList vistos;
    std::deque<int> elegidas { 2, 1 };
    dialogo = [&](QDialog &d) {
        auto *v = qobject_cast<frmInvi2 *>(&d);
        if (!v)
            return false;
        vistos << v->callerName() + u':' + QString::number(elegidas.front());
        pulsa(v->bCamarero(elegidas.front()));
        elegidas.pop_front();
        return true;
    };
    QStringList filas;
    abre(2, [&](frmFacts &v) {
        v.bEdit->press();
        // 10,00 cash, 10,00 more in row 1, the rest in row 2, which the invitation key takes.
        teclas = QStringLiteral("10");
        pulsa(v.txtImp[0]);
        teclas = QStringLiteral("10");
        pulsa(v.txtImp[1]);
        pulsa(v.lTipo[2]);
        v.bPago[3]->press();
        const auto fila = [&](int i) { return v.txtHab[i]->text() + u'|' + v.txtNom[i]->text(); };
        filas << fila(0) + u' ' + fila(1) + u' ' + fila(2);
        // A click on the row's room field makes it the current row again first.
        pulsa(v.lTipo[0]);
        pulsa(v.txtHab[2]);
        EXPECT_EQ(v.nDesglose, 2);
        filas << fila(0) + u' ' + fila(1) + u' ' + fila(2);
    });
    Param = antes;
    EXPECT_EQ(t(vistos), "frmFacts:2|frmFacts:1");
    EXPECT_EQ(t(filas.join(u'/')), "| | 14|I:SALA-VIP/| | 12|I:DIRECCION");
}

INSTANTIATE_TEST_SUITE_P(
    Engines, InvitacionFactsTest, ::testing::ValuesIn(test::engines()), test::engineName);

} // namespace

// The list read again for the page shown keeps the page, also past the end of a list that
// shrank meanwhile.
TEST(PagedKeys, ANewCountKeepsThePageShown)
{
    dialogs::BotonesPaginados p(18);
    p.setTotal(40);
    p.avanza();
    p.recuenta(60);
    EXPECT_EQ(p.offset(), 18);
    EXPECT_TRUE(p.siguiente());
    p.recuenta(10);
    EXPECT_EQ(p.offset(), 18);
    EXPECT_TRUE(p.anterior());
    EXPECT_FALSE(p.siguiente());
    EXPECT_EQ(p.indice(0), -1);
    p.retrocede();
    EXPECT_EQ(p.indice(9), 9);
}
