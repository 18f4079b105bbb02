// The whole cancellation of a closed document, without its window: one transaction from the
// claim to the log row, and nothing left of it when any step fails.
#include "charging/AnulacionFixture.h"
#include "charging/CajonEnVuelo.h"
#include "charging/DesgloseDocumento.h"
#include "charging/ImprimeTicket.h"
#include "charging/anulacion/AnulaDocumento.h"
#include "charging/anulacion/DocumentosAnulados.h"
#include "charging/cierre/CierreMesa.h"
#include "hotel/EnlaceHotel.h"
#include "support/EnlaceEnFichero.h"
#include "support/EnlaceHotelFalso.h"
#include "support/TestEnvironment.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTimer>

#include <thread>

namespace anula_documento_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using data::ClaveDocumento;
using platform::Db;

// Ticket FS1 3 of department 2 (VAT added at 10 %), one line of 10,00 paid in one slot; the
// counters at ticket 20, credit note 7 and delivery note 40.
class AnulaDocumentoTest : public test::AnulacionTest
{
public:
    using AnulacionTest::sql;
    void SetUp() override
    {
        AnulacionTest::SetUp();
        m_param = Param;
        Param.PreFactura = QStringLiteral("0");
        Param.lAgrupaLinea = QStringLiteral("0");
        Param.lActivadoConexionVeriFactu = 0;
        Param.lActivadoConexionTicketBAI = 0;
        Param.lActivaCajonCashlogy = 0;
        Param.lAlmacen = QStringLiteral("0");
        Param.lCreaFicheroLog = 0;
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        // As a loaded terminal has its print switches ("0"), on a site with no printer.
        for (QString *s : { &Param.lQuensa, &Param.lTicketComp, &Param.lImpresoraMicros,
                 &Param.lFormatoImpHestrava })
            *s = QStringLiteral("0");
        // The paid ticket only records the document it was handed.
        InstalaMaqueta(Maqueta::TicketFinal, [this](const LlamadaMaqueta &l) {
            impresos << l.ctx->numTicket;
            return platform::Status();
        });
        sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 20, TiquetAbono = 7, Albaran = 40, "
                           "SerieFR = 'FR1' WHERE IdDepartamento = 2"));
    }
    void TearDown() override
    {
        hotel::ReiniciaEnlaceHotel();
        Param = m_param;
        AnulacionTest::TearDown();
    }

    PeticionAnulacion peticion()
    {
        return AnulacionTest::peticion(QStringLiteral("Cliente 'se equivocó'"));
    }

    // What a cancellation may have changed: the lines, the counters, the claims and the log.
    QStringList estado()
    {
        return filas(
            { "SELECT N_Tiquet, SerieTicket, Unidades, Imp0, MotivoAnulacion FROM Tira ORDER BY ID",
                "SELECT Tiquet, TiquetAbono, Albaran FROM Departamentos WHERE IdDepartamento = 2",
                "SELECT TipoDocumento, Numero, NumeroAnulacion FROM DocumentosAnulados",
                "SELECT Operacion, Mesa FROM Operaciones_Usuarios" });
    }

public:
    // The site of a committed cancellation, kept for a person to look at.
    static void guardaSitio()
    {
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        test::guardaSitioArtefacto(
            QStringLiteral("cancel-") + QString::fromLatin1(info->name()).section(u'/', 0, 0));
    }

    // The cash machines' notes left in the notes' store.
    int notasCajon()
    {
        if (!m_notas)
            m_notas = test::abreNotasEnVuelo(db(), [&] { return secondConnection(); });
        // A store no note was ever written to has no table yet.
        if (m_notas->engine() == platform::Engine::SQLite
            && m_notas
                    ->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                            "'CobrosCajonEnVuelo'"))
                    .valueOr({})
                    .toInt()
                == 0)
            return 0;
        auto n = m_notas->scalar(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonEnVuelo"));
        EXPECT_TRUE(n.ok()) << n.error().toStdString();
        return n.valueOr({}).toInt();
    }

    std::shared_ptr<test::EnlaceHotelFalso> enlace;
    std::unique_ptr<Db> m_notas;
    TerminalParams m_param;
    QList<int> impresos;
};

// One cancelling ticket with the reason, one claim and one log row; a second cancellation is
// refused and writes nothing.
TEST_P(AnulaDocumentoTest, ATicketIsCancelledOnce)
{
    documento();
    const ResultadoAnulacion r = AnulaDocumento(db(), peticion());
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    guardaSitio();
    EXPECT_GT(r.documento.numero, 0);
    const QString n = QString::number(r.documento.numero);
    EXPECT_EQ(estado(),
        (QStringList { QStringLiteral("3|FS1|1|10|Null"),
            QStringLiteral("%1|Null|-1|-10|Cliente 'se equivocó'").arg(n),
            // The counter holds the next number.
            QStringLiteral("%1|7|40").arg(r.documento.numero + 1), QStringLiteral("T|3|%1").arg(n),
            QStringLiteral("ANULACION TICKET|0") }));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Ticket FROM Operaciones_Usuarios"))->toInt(), 3);
    EXPECT_EQ(impresos, QList<int> { r.documento.numero });
    const QStringList despues = estado();
    const ResultadoAnulacion otra = AnulaDocumento(db(), peticion());
    EXPECT_EQ(otra.estado, EstadoAnulacion::Rehusada);
    EXPECT_EQ(otra.aviso.mensaje, kDocumentoYaAnulado);
    EXPECT_EQ(estado(), despues);
}

// Each way a cancellation can end early leaves lines, counters, claims and log as they were.
TEST_P(AnulaDocumentoTest, AnEarlyEndChangesNothing)
{
    struct Caso
    {
        const char *nombre;
        const char *fp;
        const char *hab0;
        std::function<void(AnulaDocumentoTest &)> prepara;
        EstadoAnulacion estado;
        const char *aviso;
    };
    const Caso casos[] = {
        { "the hotel refuses the room charge's reversal", "3", "807",
            [](AnulaDocumentoTest &t) { t.enlace->respuestas[0] = hotel::EstadoApunte::Rechazado; },
            EstadoAnulacion::Fallida, "No se ha podido efectuar el apunte en Front Office..." },
        { "the lines went with a Z", "1", "",
            [](AnulaDocumentoTest &t) { t.sql(QStringLiteral("DELETE FROM Tira")); },
            EstadoAnulacion::Rehusada, "No se ha podido efectuar la anulación del Tiquet: 3" },
        { "the department's Z took its lines; another department has the same ticket", "1", "",
            [](AnulaDocumentoTest &t) {
                t.emitido(1, test::Emitido { 3, 0, "", "9", "10,00" });
                t.sql(QStringLiteral("DELETE FROM Tira WHERE Departamento = 2"));
            },
            EstadoAnulacion::Rehusada, "No se ha podido efectuar la anulación del Tiquet: 3" },
        { "the log row cannot be written", "1", "",
            [](AnulaDocumentoTest &t) {
                t.sql(QStringLiteral("ALTER TABLE Operaciones_Usuarios DROP COLUMN Ticket"));
            },
            EstadoAnulacion::Fallida, nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; "
                           "DELETE FROM Operaciones_Usuarios"));
        enlace->respuestas.clear();
        documento(c.fp, c.hab0);
        const PeticionAnulacion p = peticion();
        c.prepara(*this);
        const QStringList antes = estado();
        impresos.clear();
        const ResultadoAnulacion r = AnulaDocumento(db(), p);
        EXPECT_EQ(r.estado, c.estado);
        if (c.aviso)
            EXPECT_EQ(r.aviso.mensaje.toStdString(), c.aviso);
        else
            EXPECT_FALSE(r.aviso.mensaje.isEmpty());
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(impresos.isEmpty()) << "nothing is printed of a cancellation rolled back";
    }
}

// Two terminals cancelling one room-charge ticket at once: the second starts while the first
// holds the document, between its claim and its commit; one cancelling document, one reversal,
// and the loser told the document is cancelled already.
TEST_P(AnulaDocumentoTest, CancelRace)
{
    documento("3", "807");
    const PeticionAnulacion p = peticion();
    ResultadoAnulacion otro;
    std::thread otra;
    enlace->antes = [&] {
        if (!otra.joinable())
            otra = otroTerminal([&](Db &segunda) { otro = AnulaDocumento(segunda, p); });
    };
    const ResultadoAnulacion uno = AnulaDocumento(db(), p);
    ASSERT_TRUE(otra.joinable());
    otra.join();
    EXPECT_TRUE(uno.hecha()) << uno.aviso.mensaje.toStdString();
    guardaSitio();
    EXPECT_EQ(otro.estado, EstadoAnulacion::Rehusada) << otro.aviso.mensaje.toStdString();
    EXPECT_EQ(otro.aviso.mensaje, kDocumentoYaAnulado);
    EXPECT_EQ(enlace->apuntes.size(), 1) << enlace->apuntes.join(u' ').toStdString();
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Unidades < 0"))->toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados"))->toInt(), 1);
}

// Ticket 5 of department 1 and ticket 5 of department 2, same series, cancelled on two
// connections, the second while the first holds its transaction: each is done with its own
// department's next number and claim. A writer waits for the other on SQLite, so there the second
// is told the data is busy, changes nothing, and goes through once the first has committed.
TEST_P(AnulaDocumentoTest, TheSameNumberOfTwoDepartmentsIsCancelledAtOnce)
{
    sql(QStringLiteral("UPDATE Departamentos SET Tiquet = 50 WHERE IdDepartamento = 1"));
    test::Emitido e { 5, 0, "", "9", "10,00" };
    e.fp = "3";
    emitido(1, e);
    emitido(2, e);
    sql(QStringLiteral("UPDATE Tira SET Imp1 = 0, Imp2 = 0, Imp3 = 0, Imp4 = 0, Hab0 = '807'"));
    clave = ClaveDocumento { 1, QStringLiteral("FS1"), 5, 0 };
    const PeticionAnulacion p1 = peticion();
    clave = ClaveDocumento { 2, QStringLiteral("FS1"), 5, 0 };
    PeticionAnulacion p2 = peticion();
    p2.dptoTerminal = 2;

    // The other terminal waits a short while for this one's lock, then gives up.
    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db segunda;
    ASSERT_TRUE(segunda.open(corta).ok());
    ResultadoAnulacion dos;
    QStringList antesDeDos;
    bool dentro = false;
    enlace->antes = [&] {
        if (dentro)
            return;
        dentro = true;
        antesDeDos = estado();
        dos = AnulaDocumento(segunda, p2);
    };
    const ResultadoAnulacion uno = AnulaDocumento(db(), p1);
    enlace->antes = nullptr;
    ASSERT_TRUE(uno.hecha()) << uno.aviso.mensaje.toStdString();
    ASSERT_TRUE(dentro);
    if (!isPostgres()) {
        EXPECT_EQ(dos.estado, EstadoAnulacion::Fallida);
        EXPECT_EQ(dos.aviso.mensaje, charging::avisoOcupado().mensaje);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM DocumentosAnulados "
                                             "WHERE Departamento = 2"))
                      ->toInt(),
            0);
        dos = AnulaDocumento(segunda, p2);
    }
    ASSERT_TRUE(dos.hecha()) << dos.aviso.mensaje.toStdString();
    guardaSitio();
    EXPECT_EQ(uno.documento.numero, 50);
    EXPECT_EQ(dos.documento.numero, 20);
    auto filas = [&](const char *consulta) {
        QStringList r;
        for (const QSqlRecord &f : db().query(QString::fromLatin1(consulta)).valueOr({})) {
            QStringList v;
            for (int i = 0; i < f.count(); ++i)
                v << f.value(i).toString().trimmed();
            r << v.join(u'|');
        }
        return r;
    };
    EXPECT_EQ(filas("SELECT IdDepartamento, Tiquet FROM Departamentos "
                    "WHERE IdDepartamento IN (1, 2) ORDER BY IdDepartamento"),
        (QStringList { QStringLiteral("1|51"), QStringLiteral("2|21") }));
    EXPECT_EQ(filas("SELECT Departamento, TipoDocumento, Numero, NumeroAnulacion "
                    "FROM DocumentosAnulados ORDER BY Departamento"),
        (QStringList { QStringLiteral("1|T|5|50"), QStringLiteral("2|T|5|20") }));
    EXPECT_EQ(filas("SELECT Departamento, N_Tiquet FROM Tira WHERE Unidades < 0 "
                    "ORDER BY Departamento"),
        (QStringList { QStringLiteral("1|50"), QStringLiteral("2|20") }));
    EXPECT_EQ(enlace->apuntes.size(), 2) << enlace->apuntes.join(u' ').toStdString();
}

// A table of the same department closed on another terminal while a room charge's cancellation
// holds the department's number: the close waits its short while and is told the department is
// busy, its table stays open; once the cancellation has committed it closes with the next number.
TEST_P(AnulaDocumentoTest, ACloseBesideACancellationTakesTheNextNumber)
{
    documento("3", "807");
    const PeticionAnulacion p = peticion();
    producto(1, 1);
    linea(2, 1, "0,10");
    data::EntradaCierre e;
    e.ctx.departamento = 2;
    e.ctx.mesa = QStringLiteral("10");
    e.ctx.camarero = 7;
    e.ctx.comensales = 2;
    e.ctx.turno = QStringLiteral("1");
    e.desglose.filas[0].codigo = QStringLiteral("1");
    e.desglose.filas[0].abierta = true;
    LineasMesa lineas(db(), 2, e.ctx.mesa);
    ASSERT_TRUE(ActualizaDesglose(e.desglose, e.ctx, lineas).ok());
    e.desglose.filas[0].importe = e.desglose.total;
    e.idKuz = QStringLiteral("T1");

    platform::ConnectionSettings corta = database().settings();
    corta.lockTimeoutMs = 200;
    Db otro;
    ASSERT_TRUE(otro.open(corta).ok());
    data::ResultadoCierre mientras;
    bool cerrando = false;
    enlace->antes = [&] {
        if (cerrando)
            return;
        cerrando = true;
        mientras = charging::CierraMesa(otro, e);
    };
    const ResultadoAnulacion r = AnulaDocumento(db(), p);
    enlace->antes = nullptr;
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    ASSERT_TRUE(cerrando);
    EXPECT_EQ(mientras.tipo, data::ResultadoCierre::Rehusado) << mientras.error.toStdString();
    EXPECT_EQ(mientras.aviso.mensaje, charging::avisoOcupado().mensaje);
    EXPECT_EQ(r.documento.numero, 20);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta"))->toInt(), 1);

    const data::ResultadoCierre despues = charging::CierraMesa(otro, e);
    ASSERT_EQ(despues.tipo, data::ResultadoCierre::Cerrado) << despues.error.toStdString();
    EXPECT_EQ(despues.estado.nTiquetActual, 21);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Tiquet FROM Departamentos "
                                         "WHERE IdDepartamento = 2"))
                  ->toInt(),
        22);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE Departamento = 2 "
                                         "AND N_Tiquet = 21 AND Mesa = '10'"))
                  ->toInt(),
        1);
    data::EstadoCierre().aplica();
}

// The cash machine's connector: it waits for a request file in `carpeta` and answers beside it
// in the file of the same name ending `extension`.
class AnulaDocumentoConector : public QObject
{
public:
    AnulaDocumentoConector(const QString &carpeta, const char *extension, const QByteArray &json)
        : m_carpeta(carpeta)
        , m_extension(QString::fromLatin1(extension))
        , m_json(json)
    {
        connect(&m_mira, &QTimer::timeout, this, [this] { mira(); });
        m_mira.start(10);
    }
    QString peticion; // the request's file name, once read

private:
    void mira()
    {
        const QStringList f = QDir(m_carpeta).entryList({ QStringLiteral("*.azk") }, QDir::Files);
        if (f.isEmpty())
            return;
        m_mira.stop();
        peticion = f.first();
        QFile r(QDir(m_carpeta).filePath(QFileInfo(peticion).completeBaseName() + m_extension));
        if (r.open(QIODevice::WriteOnly))
            r.write(m_json);
    }
    QString m_carpeta, m_extension;
    QByteArray m_json;
    QTimer m_mira;
};

QByteArray respuestaCajon(const char *mensaje, int importe, int pagado)
{
    return QStringLiteral("{\"AbonoResponse\": [{\"MensajeError\": \"%1\", "
                          "\"ImporteTransaccion\": %2, \"ImportePagado\": %3}]}")
        .arg(QString::fromLatin1(mensaje))
        .arg(importe)
        .arg(pagado)
        .toUtf8();
}

// The cash machine's refund failing through the whole command: the cancellation fails with the
// machine's notice and leaves lines, counters, claims and log as they were, prints nothing, and
// money that left the machine gets its one reconciliation row.
TEST_P(AnulaDocumentoTest, ARefundThatFailsUndoesTheCancellation)
{
    struct Caso
    {
        const char *nombre;
        const char *extension;
        QByteArray json;
        const char *previo;
        int errores; // rows for the reconciliation
    };
    const Caso casos[] = {
        { "error, part paid", ".OK", respuestaCajon("RESP:ERROR", 1100, 500),
            "IMPORTE PAGADO INCOMPLETO", 1 },
        { "error, nothing paid", ".OK", respuestaCajon("RESP:ERROR", 1100, 0),
            "IMPORTE PAGADO INCOMPLETO", 0 },
        { "cancelled at the machine", ".OK", respuestaCajon("RESP:CANCEL", 1100, 0),
            "OPERACION CANCELADA", 0 },
        { "refused", ".NOK", respuestaCajon("RESP:ERROR", 1100, 1100),
            "El cajón Cashlogy ha rechazado el abono (A20.NOK): compruebe si ha devuelto el "
            "dinero.",
            1 },
    };
    QTemporaryDir carpeta, copia;
    ASSERT_TRUE(carpeta.isValid() && copia.isValid());
    const QString rutaPeticion = cRutaPeticionCashlogy, rutaCopia = cRutaGuardadoCashlogy;
    test::writeIni("[Orbanza]\r\nEsperaCajonSegundos=1\r\n");
    Param.lActivaCajonCashlogy = 1;
    cRutaPeticionCashlogy = carpeta.path();
    cRutaGuardadoCashlogy = copia.path();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; "
                           "DELETE FROM Operaciones_Usuarios; DELETE FROM OperacionesErrores"));
        for (const QString &f : QDir(carpeta.path()).entryList(QDir::Files))
            QFile::remove(QDir(carpeta.path()).filePath(f));
        documento();
        const PeticionAnulacion p = peticion();
        const QStringList antes = estado();
        impresos.clear();
        AnulaDocumentoConector conector(carpeta.path(), c.extension, c.json);
        const ResultadoAnulacion r = AnulaDocumento(db(), p);
        EXPECT_EQ(conector.peticion, QStringLiteral("A20.azk"));
        EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
        EXPECT_EQ(r.aviso.mensaje.toStdString(), "Se ha producido un error en el Cobro");
        EXPECT_EQ(r.aviso.previoMensaje.toStdString(), c.previo);
        EXPECT_EQ(estado(), antes);
        EXPECT_TRUE(impresos.isEmpty());
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt(),
            c.errores);
        // The refund's note went with the roll-back's log rows.
        EXPECT_EQ(notasCajon(), 0);
    }
    cRutaPeticionCashlogy = rutaPeticion;
    cRutaGuardadoCashlogy = rutaCopia;
}

// A refund's note this terminal left unsettled: the next cancellation first tells that the
// machine may have paid that credit note's cash out, and logs it once; the one after it refunds.
TEST_P(AnulaDocumentoTest, ARefundsUnsettledNoteIsToldBeforeTheMachineIsAskedAgain)
{
    QTemporaryDir carpeta, copia;
    ASSERT_TRUE(carpeta.isValid() && copia.isValid());
    const QString rutaPeticion = cRutaPeticionCashlogy, rutaCopia = cRutaGuardadoCashlogy;
    const auto vuelve = qScopeGuard([&] {
        cRutaPeticionCashlogy = rutaPeticion;
        cRutaGuardadoCashlogy = rutaCopia;
    });
    test::writeIni("[Orbanza]\r\nEsperaCajonSegundos=1\r\n");
    Param.lActivaCajonCashlogy = 1;
    cRutaPeticionCashlogy = carpeta.path();
    cRutaGuardadoCashlogy = copia.path();
    sql(QStringLiteral("DELETE FROM OperacionesErrores"));
    documento();
    PeticionCajon dejada;
    dejada.tipo = PeticionCajon::Reembolso;
    dejada.efectivo = platform::Importe::fromUnits(110000);
    dejada.ticket = 7;
    dejada.anulado = 3;
    dejada.departamento = 2;
    ASSERT_TRUE(AnotaCobroCajon(db(), QStringLiteral("Cashlogy"), dejada).ok());
    const QStringList antes = estado();

    const ResultadoAnulacion r = AnulaDocumento(db(), peticion());
    EXPECT_EQ(r.estado, EstadoAnulacion::Rehusada);
    EXPECT_EQ(r.aviso.titulo, kTituloCobroCajon);
    EXPECT_EQ(r.aviso.mensaje.toStdString(),
        "El cajón Cashlogy puede haber devuelto ya el efectivo del abono 7 (11,00 €) del tique 3: "
        "el terminal se detuvo mientras lo devolvía. Queda anotado para el cuadre del cajón; "
        "compruébelo antes de anular el tique de nuevo.");
    EXPECT_EQ(estado(), antes);
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty()) << "the machine was asked";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descripcion FROM OperacionesErrores"))
                  ->toString()
                  .toStdString(),
        "Cashlogy: abono sin confirmar, pedido 11,00, abono 7 del tique 3: el terminal se detuvo "
        "antes de cerrar");

    AnulaDocumentoConector conector(carpeta.path(), ".OK", respuestaCajon("RESP:OK", 1100, 1100));
    const ResultadoAnulacion hecha = AnulaDocumento(db(), peticion());
    EXPECT_EQ(hecha.estado, EstadoAnulacion::Hecha) << hecha.aviso.mensaje.toStdString();
    EXPECT_EQ(conector.peticion, QStringLiteral("A20.azk"));
    EXPECT_EQ(notasCajon(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM OperacionesErrores"))->toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM CobrosCajonCerrados"))->toInt(), 0);
}

KUZ_INSTANTIATE_DB_TEST(AnulaDocumentoTest);

} // namespace anula_documento_tests
