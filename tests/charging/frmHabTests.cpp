// The room dialog offscreen: card readers typing into its room field, the hotel's answers in
// the charging window's first row, and the board of the room.
#include "charging/frmHab.h"

#include "charging/CobroFixture.h"
#include "charging/frmCob2.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Paths.h"
#include "platform/forms/Modal.h"
#include "support/CodificadorFalso.h"
#include "support/Dialogos.h"
#include "support/FicheroHabitaciones.h"
#include "support/Pantallazo.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using namespace kuz::platform;
using kuz::test::t;

namespace {

const char *const kTablero = "Pensión Contratada: MP    Nº Personas = 2\n"
                             "Entrada:28/02/2024  Salida:01/03/2024";

// The front office's room file on drive C: 215 and 04 occupied, 300 free; the first
// configuration row gives the card settings "%", "?", 3.
class VentanaHab : public test::CobroTest
{
protected:
    void SetUp() override
    {
        CobroTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        parametros = Param;
        for (QString *p : { &Param.lVisorPantalla, &Param.lTarjetaAbonado, &Param.lDonativo,
                 &Param.lImporteDonativo, &Param.lVornisk, &Param.lTarjeta, &Param.lTarjetaSalto,
                 &Param.lFormatoImpHestrava, &Param.lTavon, &Param.lImpDpto2, &Param.lFenko,
                 &Param.lLectorTarjetaVelmora, &Param.lLectorHabDravik,
                 &Param.lLectorHabDravikxDpto, &Param.lLimiteCredito })
            *p = QStringLiteral("0");
        Param.lActivadoOfertasPromocion = 0;
        Param.lTarjetaHab = QStringLiteral("1");
        Param.lAdvantage = QStringLiteral("1");
        Param.lActivaconexionLobhabitBBDD = 0;
        Param.lActivadaConexionPMSCloud = 0;
        Param.lLectorVingCardChip = 0;
        Param.lHostVingCard = QStringLiteral("0");
        Param.lTimeOutVingCard = 0;
        Param.lPosicionInicioHab = 1;
        Param.nCodDpto = 1;
        lActivaConexionFrontSQL = false;
        ASSERT_TRUE(m_dir.isValid());
        QDir().mkpath(m_dir.path() + QStringLiteral("/HOTEL"));
        Paths::setDriveRoot(u'C', m_dir.path() + u'/');
        cFrontInput = QStringLiteral("C:\\HOTEL\\LOBHABIT.DBF");
        test::RegistroLobHabit ana;
        ana.habitacion = QStringLiteral("215");
        ana.nombre1 = QStringLiteral("Ana Ruiz");
        ana.reserva = 4711;
        ana.servicios1 = QStringLiteral("MP");
        ana.pax1 = 2;
        ana.pax2 = QVariant();
        ana.pax3 = QVariant();
        ana.entrada = QDate(2024, 2, 28);
        ana.salida = QDate(2024, 3, 1);
        test::RegistroLobHabit luis = ana;
        luis.habitacion = QStringLiteral("04");
        luis.nombre1 = QStringLiteral("Luis Gil");
        luis.reserva = 12;
        test::RegistroLobHabit libre = ana;
        libre.habitacion = QStringLiteral("300");
        libre.estado = QStringLiteral("L");
        test::EscribeLobHabit(
            m_dir.path() + QStringLiteral("/HOTEL/LOBHABIT.DBF"), { ana, luis, libre });
        sql(QStringLiteral("INSERT INTO Configuracion (ChrInicioCadena, ChrFinCadena, LongHab) "
                           "VALUES ('%', '?', 3);"));
        hotel::ReiniciaEnlaceHotel();
        registraHab();
    }

    void TearDown() override
    {
        Modal::script({});
        registraHab(); // as the program installs it
        Param = parametros;
        cFrontInput.clear();
        Paths::clearDriveRoots();
        hotel::ReiniciaEnlaceHotel();
        CobroTest::TearDown();
    }

    void ajustes(const char *inicio, const char *fin, int largo)
    {
        auto r = db().exec(QStringLiteral("UPDATE Configuracion SET ChrInicioCadena = ?, "
                                          "ChrFinCadena = ?, LongHab = ?"),
            { QString::fromLatin1(inicio), QString::fromLatin1(fin), largo });
        ASSERT_TRUE(r.ok()) << t(r.error());
    }

    static void teclea(frmHab &d, const QString &teclas)
    {
        for (const QChar c : teclas) {
            if (c == u'\r')
                QTest::keyClick(d.txtHabCli, Qt::Key_Return);
            else
                QTest::keyClicks(d.txtHabCli, QString(c));
        }
    }

    // The room dialog as `abre` opens it; `enHab` acts on it, every other dialog is recorded
    // and accepted.
    void guion(const std::function<void(frmHab &)> &enHab,
        const std::function<void(frmCob2 &)> &enCobro = {})
    {
        Modal::script([this, enHab, enCobro](QDialog &d) {
            if (auto *cobro = qobject_cast<frmCob2 *>(&d)) {
                if (enCobro)
                    enCobro(*cobro);
                d.reject();
            } else if (auto *hab = qobject_cast<frmHab *>(&d)) {
                m_hab = hab;
                enHab(*hab);
                m_hab = nullptr;
                if (hab->isVisible())
                    hab->reject();
            } else {
                dialogos << test::textoDialogo(d);
                if (auto *caja = qobject_cast<QMessageBox *>(&d))
                    iconos << caja->icon();
                if (m_hab)
                    zoomAlAviso << m_hab->txtZoom->toPlainText();
                d.accept();
            }
        });
    }

    // The dialog alone, with no caller.
    void abreSolo()
    {
        frmHab d;
        Modal::run(d);
    }

    // The charging window over table 10 of department 1; its room key pressed on `filaActual`.
    void cobra(int filaActual, const std::function<void(frmCob2 &)> &despues)
    {
        frmCob2 v;
        v.contexto = contexto(1);
        QLineEdit teclado;
        v.tecladoVentas = &teclado;
        guion(m_enHab, [&](frmCob2 &c) {
            c.desglose.actual = filaActual;
            c.bPago(c.NumBotonPago(3))->press();
            despues(c);
        });
        Modal::run(v);
    }

    static QString fila(const frmCob2 &v, int i)
    {
        const FilaCobro &f = v.desglose.filas[size_t(i)];
        return f.codigo + u'|' + f.habitacion + u'|' + f.nombre;
    }

    TerminalParams parametros;
    QStringList dialogos;
    QList<QMessageBox::Icon> iconos; // of the message boxes among them
    QStringList zoomAlAviso; // the room dialog's board box when each of them opened
    std::function<void(frmHab &)> m_enHab;
    frmHab *m_hab = nullptr; // the room dialog while it is open

private:
    QTemporaryDir m_dir;
};

// A card typing its start character, 215 and "?" puts the room and the guest into the
// charging window's first row, whichever row is being edited; the "?" that lands in the
// emptied field goes at once.
TEST_P(VentanaHab, ACardReadFillsTheFirstPaymentRow)
{
    linea(1, 1, "10,00");
    QString campo, hab, nom, zoom, aaa;
    m_enHab = [&](frmHab &d) {
        aaa = d.aaa;
        teclea(d, QStringLiteral("%215?"));
        campo = d.txtHabCli->text();
        hab = d.nHab->caption();
        nom = d.txtNom->caption();
        zoom = d.txtZoom->toPlainText();
        EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmHab")));
        d.bAceptar->press();
    };
    QString fila0, fila2;
    cobra(2, [&](frmCob2 &v) {
        fila0 = fila(v, 0);
        fila2 = fila(v, 2);
    });
    EXPECT_EQ(t(campo), "");
    EXPECT_EQ(t(hab), "215");
    EXPECT_EQ(t(nom), "Ana Ruiz (4711)");
    EXPECT_EQ(t(zoom), kTablero);
    EXPECT_EQ(t(fila0.section(u'|', 1)), "215|Ana Ruiz (4711)");
    EXPECT_EQ(t(fila2), "3||");
    EXPECT_EQ(t(aaa), "");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'\n'));
}

// What a completed read leaves in the charging window's first row and in the dialog, by the
// room the hotel answers and by the terminal's hotel settings.
TEST_P(VentanaHab, TheRoomCheckWritesTheFirstRowAndTheBoard)
{
    linea(1, 1, "10,00");
    sql(QStringLiteral("INSERT INTO PMS_LOBHABIT (HABITACION, ESTADO, NOMBRE1, RESERVA) VALUES "
                       "('215', 'O', 'Ana Ruiz', 4711);"));
    const struct
    {
        const char *caso;
        const char *advantage;
        int lobhabitBBDD;
        const char *teclas;
        const char *fila0; // room | guest of the first row
        const char *hab, *nom, *zoom;
    } casos[] = {
        { "ocupada", "1", 0, "%215?", "215|Ana Ruiz (4711)", "215", "Ana Ruiz (4711)", kTablero },
        // Typed by hand: the first key is dropped as the card's start character.
        { "a mano", "1", 0, "104\r", "04|Luis Gil (12)", "04", "Luis Gil (12)", kTablero },
        // A free room: the row keeps the room and the answer, the dialog is cleared.
        { "libre", "1", 0, "%300?", "300|Habitación Libre...", "", "Habitación Libre...", "" },
        { "inexistente", "1", 0, "%999?", "999|Habitación Inexistente...", "",
            "Habitación Inexistente...", "" },
        // No hotel check: the room is only shown.
        { "sin hotel", "0", 0, "%215?", "|", "215", "", "" },
        // The room cache answers and no board is read.
        { "cache", "1", 1, "%215?", "215|Ana Ruiz (4711)", "215", "Ana Ruiz (4711)", "" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Param.lAdvantage = QString::fromLatin1(c.advantage);
        Param.lActivaconexionLobhabitBBDD = c.lobhabitBBDD;
        dialogos.clear();
        QString hab, nom, zoom, campo, aaa;
        m_enHab = [&](frmHab &d) {
            teclea(d, QString::fromUtf8(c.teclas));
            hab = d.nHab->caption();
            nom = d.txtNom->caption();
            zoom = d.txtZoom->toPlainText();
            campo = d.txtHabCli->text();
            aaa = d.aaa;
            d.bCancelar->press();
        };
        QString fila0;
        cobra(0, [&](frmCob2 &v) { fila0 = fila(v, 0).section(u'|', 1); });
        EXPECT_EQ(t(fila0), c.fila0);
        EXPECT_EQ(t(hab), c.hab);
        EXPECT_EQ(t(nom), c.nom);
        EXPECT_EQ(t(zoom), c.zoom);
        EXPECT_EQ(t(campo), "");
        EXPECT_EQ(t(aaa), "");
        EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'\n'));
    }
}

// The readings a terminal can choose, each typed into the room field of the dialog opened
// with no caller: the room taken, the guest label and the boxes shown.
TEST_P(VentanaHab, EachReadingTakesTheRoomFromTheKeys)
{
    const struct
    {
        const char *caso;
        const char *velmora, *dravik;
        const char *inicio, *fin;
        int largo, posicion;
        const char *teclas;
        bool acepta;
        const char *hab, *nom, *resu, *dialogos;
        const char *campo; // what stays in the room field
    } casos[] = {
        // The setting 63 is the character 6 in this reading.
        { "delimitada 63", "0", "0", "%", "63", 3, 1, "%2156", false, "215", "Ana Ruiz (4711)", "",
            "", "6" }, // the end key is not swallowed
        // Codes: the end key is swallowed after the "OK" box.
        { "codificada", "0", "1", "37", "63", 3, 1, ";%215?", false, "215", "Ana Ruiz (4711)", "",
            "KUZ: OK", "" },
        { "codificada sin inicio", "0", "1", "37", "63", 3, 2, "x215?", false, "215",
            "Ana Ruiz (4711)", "", "KUZ: OK", "" },
        // Velmora: Enter is ignored, the room is the keys 9 to 18 once accepted.
        { "velmora", "1", "0", "%", "?", 3, 1, "ABCD\rEFGH215", true, "", "Ana Ruiz (4711)", "215",
            "", "ABCDEFGH215" },
        { "velmora corta", "1", "0", "%", "?", 3, 1, "ABCDEFG", true, "",
            "Habitación Inexistente...", "", "", "ABCDEFG" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Param.lLectorTarjetaVelmora = QString::fromLatin1(c.velmora);
        Param.lLectorHabDravik = QString::fromLatin1(c.dravik);
        Param.lPosicionInicioHab = c.posicion;
        ajustes(c.inicio, c.fin, c.largo);
        dialogos.clear();
        QString hab, nom, resu, campo, resultado;
        guion([&](frmHab &d) {
            teclea(d, QString::fromUtf8(c.teclas));
            campo = d.txtHabCli->text();
            resultado = d.RESULTADO->caption();
            if (c.acepta)
                d.bAceptar->press();
            hab = d.nHab->caption();
            nom = d.txtNom->caption();
            resu = d.ResuCodigo->caption();
        });
        abreSolo();
        EXPECT_EQ(t(hab), c.hab);
        EXPECT_EQ(t(nom), c.nom);
        EXPECT_EQ(t(resu), c.resu);
        EXPECT_EQ(t(dialogos.join(u'\n')), c.dialogos);
        EXPECT_EQ(t(campo), c.campo);
        if (activo(Param.lLectorTarjetaVelmora)) {
            EXPECT_EQ(t(resultado), t(QString::fromUtf8(c.teclas).remove(u'\r')));
        }
    }
}

// The coded reading shows the start and the end character in the guest label until the check
// replaces them.
TEST_P(VentanaHab, TheCodedReadingShowsItsCharactersBeforeTheCheck)
{
    Param.lLectorHabDravik = QStringLiteral("1");
    Param.lAdvantage = QStringLiteral("0");
    ajustes("37", "63", 3);
    QString nom, hab;
    guion([&](frmHab &d) {
        teclea(d, QStringLiteral(";%215?"));
        nom = d.txtNom->caption();
        hab = d.nHab->caption();
    });
    abreSolo();
    EXPECT_EQ(t(nom), "%  -  ?");
    EXPECT_EQ(t(hab), "215");
}

// Keys that cannot make a room: settings that are not there, a room longer than a charge
// keeps, a card that never sends its end. A notice, and nothing reaches the charging window.
TEST_P(VentanaHab, KeysThatMakeNoRoomAreToldAndWriteNothing)
{
    linea(1, 1, "10,00");
    const QString sinLector = QStringLiteral("Introduce Tarjeta Habitación: El lector de tarjetas "
                                             "de habitación no está configurado: no se puede leer "
                                             "la habitación.");
    const struct
    {
        const char *caso;
        const char *inicio, *fin;
        int largo;
        int vingcard;
        const char *teclas;
        bool abierta; // the dialog stays open after bAceptar
        QString aviso;
    } casos[] = {
        { "sin ajustes", "%", "", 3, 0, "%215?\r", false, sinLector },
        // No encoder set up: its key fails as an encoder that does not answer.
        { "encoder", "%", "?", 3, 1, "%215?\r", false,
            QStringLiteral("KUZ: Error en la comunicación\n") + sinLector },
        { "larga", "%", "?", 30, 0, "%1234567890123456789012345?", false,
            QStringLiteral("Introduce Tarjeta Habitación: La habitación no puede tener más de 20 "
                           "caracteres.") },
        { "sin final", "%", "?", 3, 0, "%215", true,
            QStringLiteral("Introduce Tarjeta Habitación: La tarjeta no ha enviado su carácter "
                           "final: pase la tarjeta de nuevo.") },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ajustes(c.inicio, c.fin, c.largo);
        Param.lLectorVingCardChip = c.vingcard;
        dialogos.clear();
        bool abierta = false, encoder = false;
        QString hab, campo;
        m_enHab = [&](frmHab &d) {
            encoder = d.fVingcard->isVisible();
            if (encoder)
                d.btnLeeTarjeta->press();
            teclea(d, QString::fromUtf8(c.teclas));
            d.bAceptar->press();
            abierta = d.isVisible();
            hab = d.nHab->caption();
            campo = d.txtHabCli->text();
        };
        QString fila0;
        cobra(0, [&](frmCob2 &v) { fila0 = fila(v, 0).section(u'|', 1); });
        EXPECT_EQ(t(fila0), "|");
        EXPECT_EQ(t(hab), "");
        EXPECT_EQ(t(campo), "");
        EXPECT_EQ(abierta, c.abierta);
        EXPECT_EQ(encoder, c.vingcard != 0);
        EXPECT_EQ(t(dialogos.join(u'\n')), t(c.aviso));
    }
}

// Card settings of the department under lLectorHabDravikxDpto; the accepted room is kept in
// aaa. The charging window's own room stands in aaa at the opening.
TEST_P(VentanaHab, TheDepartmentsSettingsAndTheKeptRoom)
{
    linea(1, 1, "10,00");
    sql(QStringLiteral("UPDATE Configuracion SET ChrFinCadena = NULL;"
                       "UPDATE Departamentos SET ChrInicioCadena = '%', ChrFinCadena = '#', "
                       "LongHab = 2 WHERE IdDepartamento = 1;"
                       "UPDATE TiraAbierta SET Habitacion = '807';"));
    Param.lLectorHabDravikxDpto = QStringLiteral("1");
    QString antes, despues, hab;
    m_enHab = [&](frmHab &d) {
        antes = d.aaa;
        teclea(d, QStringLiteral("%04#"));
        hab = d.nHab->caption();
        d.bAceptar->press();
        despues = d.aaa;
    };
    QString fila0;
    cobra(0, [&](frmCob2 &v) { fila0 = fila(v, 0).section(u'|', 1); });
    EXPECT_EQ(t(antes), "807");
    EXPECT_EQ(t(hab), "04");
    EXPECT_EQ(t(despues), "04");
    EXPECT_EQ(t(fila0), "04|Luis Gil (12)");
}

// The key-card encoder, pressed from the charging window while row 2 is edited: one POST of
// the read request as the encoder takes it; a card read closes the dialog with its room in
// aaa and writes nothing into the charging window.
TEST_P(VentanaHab, TheEncoderGetsOneReadRequestAndItsRoomClosesTheDialog)
{
    linea(1, 1, "10,00");
    test::CodificadorFalso codificador;
    codificador.contesta(test::CodificadorFalso::xml(
        test::CodificadorFalso::lectura("0", "", "13", "215", "Tarjeta de huésped")));
    Param.lLectorVingCardChip = 1;
    Param.lHostVingCard = codificador.host();
    bool frame = false, abierta = true;
    QString aaa, zoom;
    m_enHab = [&](frmHab &d) {
        frame = d.fVingcard->isVisible();
        d.btnLeeTarjeta->press();
        abierta = d.isVisible();
        aaa = d.aaa;
        zoom = d.txtZoom->toPlainText();
    };
    QString fila0, fila2;
    cobra(2, [&](frmCob2 &v) {
        fila0 = fila(v, 0);
        fila2 = fila(v, 2);
    });
    EXPECT_TRUE(frame);
    EXPECT_FALSE(abierta);
    EXPECT_EQ(t(aaa), "215");
    EXPECT_EQ(t(zoom), "");
    EXPECT_EQ(t(fila0.section(u'|', 1)), "|");
    EXPECT_EQ(t(fila2), "3||");
    EXPECT_TRUE(dialogos.isEmpty()) << t(dialogos.join(u'\n'));
    const auto peticiones = codificador.peticiones();
    ASSERT_EQ(peticiones.size(), 1);
    const auto &p = peticiones.front();
    EXPECT_EQ(p.method, "POST");
    EXPECT_EQ(p.target, "/interfaces");
    int tipos = 0;
    for (const auto &h : p.headers)
        tipos += h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    EXPECT_EQ(tipos, 1);
    EXPECT_EQ(p.header("Content-Type"), "application/x-www-form-urlencoded");
    // Angle brackets, question marks, quotes and blanks as they stand.
    EXPECT_EQ(p.body,
        "xml=<?xml version='1.0' encoding='UTF-8'?> <ReadKeyRQ HotelID='001' UserID='KUZ' "
        "StationID='KUZ' Encoder='1' TimeOut='5' />");
}

// Each answer of the encoder, and each way of not getting one, in the dialog opened alone
// with a room in aaa and a board in its box: what the box and aaa hold after one press,
// whether the dialog stays open, and the message box shown before the box asks for the card
// again.
TEST_P(VentanaHab, EachEncoderAnswerReachesTheBoxOrTheCaller)
{
    using Reply = test::HttpTestServer::Reply;
    using test::CodificadorFalso;
    const QString fallo = QStringLiteral("Error en la comunicación, vuelva a pasar tarjeta");
    const QString aviso = QStringLiteral("KUZ: Error en la comunicación");
    enum Direccion { Falso, Cerrado, Ninguna };
    const struct
    {
        const char *caso;
        Reply respuesta;
        Direccion direccion;
        bool abierta;
        const char *aaa;
        QString zoom;
        QString aviso;
    } casos[] = {
        { "error",
            CodificadorFalso::xml(CodificadorFalso::lectura(
                "1", "Tarjeta no leída", "13", "215", "Tarjeta de huésped")),
            Falso, true, "", QStringLiteral("Tarjeta no leída"), {} },
        { "error en palabras",
            CodificadorFalso::xml(
                CodificadorFalso::lectura("true", "Codificador ocupado", "0", "", "")),
            Falso, true, "", QStringLiteral("Codificador ocupado"), {} },
        { "otra lectura",
            CodificadorFalso::xml(
                CodificadorFalso::lectura("false", "", "12", "215", "Tarjeta caducada")),
            Falso, true, "", QStringLiteral("Tarjeta caducada   Hab: 215"), {} },
        { "leída", CodificadorFalso::xml(CodificadorFalso::lectura("0", "", "13", "0107", "")),
            Falso, false, "0107", QStringLiteral("Pensión MP"), {} },
        { "500", test::HttpTestServer::answer(500, "<ReadKeyRS Error='0'/>", "text/xml"), Falso,
            true, "", fallo, aviso },
        { "silencio", test::HttpTestServer::silent(), Falso, true, "", fallo, aviso },
        { "cierra", test::HttpTestServer::closeWithoutAnswer(), Falso, true, "", fallo, aviso },
        { "no es XML", CodificadorFalso::xml("Servicio no disponible"), Falso, true, "", fallo,
            aviso },
        { "XML cortado", CodificadorFalso::xml("<ReadKeyRS Error='0'><Read RC='12' Room='215'"),
            Falso, true, "", fallo, aviso },
        { "sin RC", CodificadorFalso::xml("<ReadKeyRS Error='0'><Read Room='215'/></ReadKeyRS>"),
            Falso, true, "", fallo, aviso },
        { "sin Error", CodificadorFalso::xml("<ReadKeyRS><Read RC='13' Room='215'/></ReadKeyRS>"),
            Falso, true, "", fallo, aviso },
        { "sin conexión", {}, Cerrado, true, "", fallo, aviso },
        { "sin dirección", {}, Ninguna, true, "", fallo, aviso },
    };
    Param.lLectorVingCardChip = 1;
    Param.lTimeOutVingCard = 400;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        test::CodificadorFalso codificador;
        codificador.contesta(c.respuesta);
        Param.lHostVingCard = c.direccion == Falso ? codificador.host()
            : c.direccion == Cerrado
            ? QStringLiteral("127.0.0.1:%1").arg(test::HttpTestServer::closedPort())
            : QStringLiteral("0");
        dialogos.clear();
        iconos.clear();
        zoomAlAviso.clear();
        bool abierta = false;
        QString aaa, zoom;
        guion([&](frmHab &d) {
            d.aaa = QStringLiteral("807");
            d.txtZoom->setPlainText(QStringLiteral("Pensión MP"));
            d.btnLeeTarjeta->press();
            abierta = d.isVisible();
            aaa = d.aaa;
            zoom = d.txtZoom->toPlainText();
            if (QLatin1String(c.caso) == QLatin1String("otra lectura")) {
                EXPECT_TRUE(test::guardaEnPantalla(d, QStringLiteral("frmHab-codificador")));
            }
        });
        abreSolo();
        EXPECT_EQ(abierta, c.abierta);
        EXPECT_EQ(t(aaa), c.aaa);
        EXPECT_EQ(t(zoom), t(c.zoom));
        EXPECT_EQ(t(dialogos.join(u'\n')), t(c.aviso));
        if (!c.aviso.isEmpty()) {
            EXPECT_EQ(iconos, QList<QMessageBox::Icon> { QMessageBox::Critical });
            EXPECT_EQ(t(zoomAlAviso.join(u'\n')), "Pensión MP");
        }
        // One request a press, never repeated on a failure.
        EXPECT_EQ(codificador.peticiones().size(), c.direccion == Falso ? 1 : 0);
    }
}

// The window thread goes on while the encoder keeps silent (a timer of the window runs before
// the wait ends), and the wait ends with the encoder's time-out.
TEST_P(VentanaHab, TheWindowGoesOnWhileTheEncoderIsAwaited)
{
    test::CodificadorFalso codificador;
    codificador.contesta(test::HttpTestServer::silent());
    Param.lLectorVingCardChip = 1;
    Param.lHostVingCard = codificador.host();
    Param.lTimeOutVingCard = 600;
    QString zoom;
    guion([&](frmHab &d) {
        QTimer::singleShot(50, &d, [&d] { d.txtZoom->setPlainText(QStringLiteral("esperando")); });
        d.btnLeeTarjeta->press();
        zoom = d.txtZoom->toPlainText();
    });
    abreSolo();
    EXPECT_EQ(t(zoomAlAviso.join(u'\n')), "esperando");
    EXPECT_EQ(t(dialogos.join(u'\n')), "KUZ: Error en la comunicación");
    EXPECT_EQ(t(zoom), "Error en la comunicación, vuelva a pasar tarjeta");
}

KUZ_INSTANTIATE_DB_TEST(VentanaHab);

} // namespace
