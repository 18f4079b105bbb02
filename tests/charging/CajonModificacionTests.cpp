// A modified document's cash collected by the terminal's machines, last inside the
// modification's transaction: the amount over the panel's rows, the Cashlogy request, each
// machine's end, the panel's cancel, CashDro, both machines in turn, and the money a machine
// took in a modification that was undone.
#include "charging/CajonCashDro.h"
#include "charging/CobroFixture.h"
#include "charging/ModificacionFixture.h"
#include "charging/PanelCajon.h"
#include "charging/anulacion/AnulaSinFiscal.h"
#include "charging/anulacion/CajonModificacion.h"
#include "platform/forms/Form.h"
#include "support/CashlogyFicherosFalso.h"
#include "support/HttpTestServer.h"
#include "support/Importes.h"
#include "support/TestEnvironment.h"
#include "support/Textos.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace cajon_modificacion_tests {

using namespace kuz;
using namespace kuz::terminal;
using test::lista;
using test::texto;
using namespace kuz::charging;
using test::eur;
using Respuesta = test::HttpTestServer::Reply;

data::FilaCobro fila(const char *codigo, const char *importe)
{
    data::FilaCobro f;
    f.codigo = QString::fromLatin1(codigo);
    f.importe = eur(importe);
    f.abierta = true;
    return f;
}

QByteArray venta(const char *mensaje, int importe = 930, int pagado = 930)
{
    return test::respuestaCashlogy("VentaResponse", mensaje, importe, pagado);
}

Respuesta cashDroOk(const QByteArray &data)
{
    return test::HttpTestServer::answer(200, "{\"code\":1,\"data\":" + data + "}");
}

// The CashDro's replies to a sale it takes and finishes.
void cashDroPaga(test::HttpTestServer &web)
{
    web.enqueue(cashDroOk("\"\""));
    web.enqueue(cashDroOk("77"));
    web.enqueue(cashDroOk("\"\""));
    web.enqueue(cashDroOk("\"{\\\"operation\\\":{\\\"state\\\":\\\"F\\\"}}\""));
    web.enqueue(cashDroOk("\"\""));
}

// ... and to one it refuses at the start.
void cashDroRehusa(test::HttpTestServer &web)
{
    web.enqueue(cashDroOk("\"\""));
    web.enqueue(test::HttpTestServer::answer(200, "{\"code\":0,\"data\":\"Sin saldo\"}"));
}

QStringList operaciones(const test::HttpTestServer &web)
{
    QStringList r;
    for (const auto &q : web.requests()) {
        const QString t = QString::fromLatin1(q.target);
        const qsizetype i = t.indexOf(QStringLiteral("operation=")) + 10;
        r << t.mid(i, t.indexOf(u'&', i) - i);
    }
    return r;
}

// ---- The amount the machines are asked for ----

// A machine that pays at once, or refuses, keeping what it was asked.
class CajonGrabador : public kuz::charging::CajonCobro
{
public:
    CajonGrabador(QString nombre, std::vector<PeticionCajon> &pedidas, bool paga = true)
        : m_nombre(std::move(nombre))
        , m_pedidas(pedidas)
        , m_paga(paga)
    { }
    QString nombre() const override { return m_nombre; }
    void inicia(const PeticionCajon &p) override
    {
        m_pedidas.push_back(p);
        FinCajon f;
        f.tipo = m_paga ? FinCajon::Pagado : FinCajon::Rehusado;
        termina(f);
    }
    void cancela() override { }

private:
    QString m_nombre;
    std::vector<PeticionCajon> &m_pedidas;
    bool m_paga;
};

// Department 2's methods as the charge fixture has them (1 cash, 2 card, 3 room, 4
// invitation); the till's department 4 calls 1 a card and 2 cash.
class CajonModificacionImporte : public test::CobroTest
{
protected:
    void SetUp() override
    {
        test::CobroTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 1 WHERE IdDepartamento = 4 AND "
                           "IdCodFormaPago = 1; UPDATE Formas_Pago SET Tipo = 0 WHERE "
                           "IdDepartamento = 4 AND IdCodFormaPago = 2"));
    }
    std::vector<PeticionCajon> pedidas;
    std::vector<FabricaCajon> dos(bool primeroPaga = true)
    {
        return { [this, primeroPaga] {
                    return std::make_unique<CajonGrabador>(
                        QStringLiteral("Primero"), pedidas, primeroPaga);
                },
            [this] {
                return std::make_unique<CajonGrabador>(QStringLiteral("Segundo"), pedidas);
            } };
    }
    static PeticionCajon venta()
    {
        PeticionCajon p;
        p.ticket = 21;
        p.departamento = 2;
        p.caja = 4;
        p.camarero = 40;
        return p;
    }
};

// The cash rows' sum, their methods looked up in the document's department whatever the till
// says, asked whole of each machine in turn; no cash row asks nothing.
TEST_P(CajonModificacionImporte, EachMachineIsAskedForTheCashRowsOfTheDocumentsDepartment)
{
    struct Caso
    {
        const char *nombre;
        std::vector<std::pair<const char *, const char *>> filas;
        const char *pedido; // nullptr: no machine asked
    };
    const Caso casos[] = {
        { "cash and card", { { "1", "7,30" }, { "2", "5,00" } }, "7,30" },
        { "two cash rows", { { "1", "0,10" }, { "1", "0,20" } }, "0,30" },
        { "cash after a room, before an invitation",
            { { "3", "4,00" }, { "1", "2,00" }, { "4", "1,00" } }, "2,00" },
        // The till's department would call the card cash and the cash a card.
        { "a card that the till calls cash", { { "2", "5,00" }, { "1", "1,00" } }, "1,00" },
        { "no cash row", { { "2", "5,00" }, { "3", "1,00" } }, nullptr },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        pedidas.clear();
        data::DesgloseCobro panel;
        for (size_t i = 0; i < c.filas.size(); ++i)
            panel.filas[i] = fila(c.filas[i].first, c.filas[i].second);
        const CobroModificacion r = CobraModificacion(db(), dos(), panel, venta(), nullptr);
        EXPECT_TRUE(r.pagado) << texto(r.aviso.mensaje);
        if (!c.pedido) {
            EXPECT_TRUE(pedidas.empty());
            continue;
        }
        ASSERT_EQ(pedidas.size(), 2u);
        for (const PeticionCajon &p : pedidas) {
            EXPECT_EQ(texto(p.efectivo.toString()), c.pedido);
            EXPECT_EQ(p.tipo, PeticionCajon::Venta);
            EXPECT_EQ(p.ticket, 21);
            EXPECT_EQ(p.codigoCaja(), 4);
        }
    }
}

// The first machine that does not pay ends the collection: the next one is not asked.
TEST_P(CajonModificacionImporte, AMachineThatDoesNotPayEndsIt)
{
    data::DesgloseCobro panel;
    panel.filas[0] = fila("1", "9,30");
    const CobroModificacion r = CobraModificacion(db(), dos(false), panel, venta(), nullptr);
    EXPECT_FALSE(r.pagado);
    EXPECT_EQ(texto(r.aviso.mensaje),
        "El cajón Primero no ha hecho el cobro: el tique no se ha modificado.");
    ASSERT_EQ(r.cobros.size(), 1u);
    EXPECT_EQ(pedidas.size(), 1u);
}

KUZ_INSTANTIATE_DB_TEST(CajonModificacionImporte);

// ---- The modification with its machines ----

// Ticket 3 of department 2 (11,00 with its VAT) modified from till 4 (where method 1 is a
// card) by waiter 40 to 7,30 and 2,00 in cash and 1,70 by card: the new ticket is 21. The Cashlogy
// files machine is on, its folders of their own; the wait's bound is 5 seconds.
class CajonModificacion : public test::ModificacionTest
{
protected:
    void SetUp() override
    {
        test::ModificacionTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_rutas = { cRutaPeticionCashlogy, cRutaGuardadoCashlogy };
        ASSERT_TRUE(m_peticion.isValid() && m_copia.isValid());
        cRutaPeticionCashlogy = m_peticion.path();
        cRutaGuardadoCashlogy = m_copia.path();
        Param.lActivaCajonCashlogy = 1;
        Param.lActivaCajonCashDro = 0;
        Param.lTest = QStringLiteral("0");
        Param.lUserCashDro = QStringLiteral("caja");
        Param.lUserPasswordCashDro = QStringLiteral("clave");
        ini(5, m_web.caFile());
        // The till's department calls cash a card: the document's says what its rows are.
        sql(QStringLiteral("UPDATE Formas_Pago SET Tipo = 1 WHERE IdDepartamento = 4 AND "
                           "IdCodFormaPago = 1"));
        documento("1");
    }
    void TearDown() override
    {
        cRutaPeticionCashlogy = m_rutas.first;
        cRutaGuardadoCashlogy = m_rutas.second;
        test::ModificacionTest::TearDown();
    }
    // The terminal's Orbanza.INI, in the program folder the fixture gives it: the wait's bound
    // and the CashDro's certificate.
    void ini(int segundos, const QString &certificado)
    {
        QFile f(QDir(cRutaPrograma).filePath(QStringLiteral("Orbanza.INI")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Orbanza]\r\nEsperaCajonSegundos=%1\r\nCertificadosCashDro=%2\r\n")
                    .arg(segundos)
                    .arg(certificado)
                    .toUtf8());
    }
    void conCashDro(bool cashlogy)
    {
        Param.lActivaCajonCashlogy = cashlogy ? 1 : 0;
        Param.lActivaCajonCashDro = 1;
        Param.lServidorWEBCashDro = m_web.url() + QStringLiteral("/Cashdro3WS/index.php");
    }
    PeticionAnulacion pide()
    {
        PeticionAnulacion p = peticion();
        p.dptoTerminal = 4;
        p.panel.filas[0] = fila("1", "7,30");
        p.panel.filas[1] = fila("1", "2,00");
        p.panel.filas[2] = fila("2", "1,70");
        return p;
    }
    // The connector program answering the new ticket's request; it keeps the request it read.
    std::unique_ptr<test::CashlogyFicherosFalso> conector()
    {
        auto c = std::make_unique<test::CashlogyFicherosFalso>(
            m_peticion.path(), QStringLiteral("C21.azk"));
        c->artefacto = QStringLiteral("modificacion-%1-")
                           .arg(isPostgres() ? QStringLiteral("pg") : QStringLiteral("sqlite"));
        return c;
    }
    QString enPeticion(const QString &f) const { return QDir(m_peticion.path()).filePath(f); }
    QStringList errores()
    {
        return filas({ "SELECT CodigoError, Descripcion, Ticket FROM OperacionesErrores ORDER BY "
                       "ID" });
    }
    // What the modification may have changed, the error log aside.
    QStringList documentos()
    {
        return estado() + filas({ "SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 21" });
    }

    QTemporaryDir m_peticion, m_copia;
    std::pair<QString, QString> m_rutas;
    test::HttpTestServer m_web { test::HttpTestServer::Tls {} };
};

// The request names the new ticket, asks the cash rows in cents in the one-line form and tells
// the till and its operator; only this ticket's earlier files go first, and the copy is kept.
TEST_P(CajonModificacion, TheCashlogyRequestAsksTheCashRowsOfTheNewTicket)
{
    ASSERT_TRUE(
        test::escribeFicheroCajon(enPeticion(QStringLiteral("C21.NOK")), venta("RESP:CANCEL")));
    ASSERT_TRUE(test::escribeFicheroCajon(enPeticion(QStringLiteral("C99.azk")), "otra"));
    auto c = conector();
    c->contesta(QStringLiteral("C21.OK"), venta("RESP:OK"));
    const ResultadoModificacion r = ModificaSinFiscal(db(), pide());
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_EQ(r.nuevo.numero, 21);
    const QByteArray pedida
        = "{ \"VentaRequest\": [ {\"NumeroTicket\": \"21\",\"ImporteTransaccion\": 930,"
          "\"CodigoCaja\": \"4\",\"CodigoUsuario\": \"40\",\"ModoWork\": 1}]}\r\n";
    EXPECT_EQ(c->leida, pedida);
    EXPECT_EQ(
        test::leeFicheroCajon(QDir(m_copia.path()).filePath(QStringLiteral("C21.azk"))), pedida);
    EXPECT_EQ(test::leeFicheroCajon(enPeticion(QStringLiteral("C99.azk"))), "otra");
    EXPECT_FALSE(QFile::exists(enPeticion(QStringLiteral("C21.OK"))));
    EXPECT_EQ(lista(filas({ "SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 21" })), "1");
    EXPECT_TRUE(errores().isEmpty()) << lista(errores());
}

// A new delivery note is asked by its own number in the request, its files under ticket 0.
TEST_P(CajonModificacion, ANewDeliveryNoteIsAskedByItsNumber)
{
    Param.PreFactura = QStringLiteral("1");
    sql(QStringLiteral("UPDATE Departamentos SET Albaran = 50 WHERE IdDepartamento = 2"));
    lEsAlbaran = true;
    auto c = std::make_unique<test::CashlogyFicherosFalso>(
        m_peticion.path(), QStringLiteral("C0.azk"));
    c->contesta(QStringLiteral("C0.OK"), venta("RESP:OK"));
    const ResultadoModificacion r = ModificaSinFiscal(db(), pide());
    lEsAlbaran = false;
    ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
    EXPECT_TRUE(r.nuevo.esAlbaran);
    EXPECT_EQ(r.nuevo.numero, 50);
    EXPECT_TRUE(c->leida.startsWith("{ \"VentaRequest\": [ {\"NumeroTicket\": \"50\","
                                    "\"ImporteTransaccion\": 930,"))
        << c->leida.toStdString();
}

// Each end of the machine: paid goes through (paid short with its message and log row, which
// the commit keeps); refused or cancelled at the machine undo the whole modification with the
// machine's notice and log nothing; an answer it does not know or silence to the bound undo it
// too, and since the machine had the request the amount may be in it: the notice says so and a
// log row keeps it for the reconciliation.
TEST_P(CajonModificacion, TheMachinesEndDecidesTheModification)
{
    const char *kSinConfirmar = "Cashlogy|Cashlogy: cobrado 0,00, devuelto 0,00, tique 21 o "
                                "desconocido, modificación del tique 3 deshecha|3";
    struct Caso
    {
        const char *nombre;
        const char *fichero; // nullptr: no answer
        QByteArray respuesta;
        bool hecha;
        const char *aviso;
        const char *mensajes;
        const char *errores;
    };
    const Caso casos[] = {
        { "paid", "C21.OK", venta("RESP:OK"), true, "", "", "" },
        { "paid short", "C21.NOK", venta("RESP:ERROR", 930, 900), true, "",
            "IMPORTE PAGADO INCOMPLETO",
            "Cashlogy|Cashlogy: cobrado 9,00, devuelto 0,00, tique 21, IMPORTE PAGADO "
            "INCOMPLETO|21" },
        { "an error answer with all paid", "C21.NOK", venta("RESP:ERROR"), true, "", "", "" },
        { "refused", "C21.OK", venta("RESP:NOK"), false,
            "El cajón Cashlogy no ha hecho el cobro: el tique no se ha modificado.", "", "" },
        { "cancelled at the machine", "C21.NOK", venta("RESP:CANCEL"), false, "OPERACION CANCELADA",
            "", "" },
        { "an answer it does not know", "C21.OK", venta("RESP:QUIZA"), false,
            "El cajón Cashlogy no ha terminado el cobro en 1 segundos: el tique no se ha "
            "cerrado y el importe puede estar en el cajón. Compruebe el cajón antes de cobrar de "
            "nuevo.",
            "", kSinConfirmar },
        { "silent", nullptr, {}, false,
            "El cajón Cashlogy no ha terminado el cobro en 1 segundos: el tique no se ha "
            "cerrado y el importe puede estar en el cajón. Compruebe el cajón antes de cobrar de "
            "nuevo.",
            "", kSinConfirmar },
    };
    ini(1, m_web.caFile());
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; DELETE FROM "
                           "OperacionesErrores; DELETE FROM Operaciones_Usuarios; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        for (const QString &f : QDir(m_peticion.path()).entryList(QDir::Files))
            QFile::remove(enPeticion(f));
        documento("1");
        const QStringList antes = documentos();
        platform::Form form(QStringLiteral("frmFacts"));
        auto *panel = new PanelCajon(form);
        QStringList mensajes;
        panel->mensaje = [&](const QString &t, const QString &, QMessageBox::Icon,
                             QMessageBox::StandardButtons) {
            mensajes << t;
            return int(QMessageBox::Ok);
        };
        auto con = conector();
        if (c.fichero)
            con->contesta(QString::fromLatin1(c.fichero), c.respuesta);
        PeticionAnulacion p = pide();
        p.panelCajon = panel;
        const ResultadoModificacion r = ModificaSinFiscal(db(), p);
        EXPECT_EQ(r.hecha(), c.hecha) << texto(r.aviso.mensaje);
        EXPECT_EQ(texto(r.aviso.mensaje), c.aviso);
        EXPECT_EQ(lista(mensajes), c.mensajes);
        EXPECT_EQ(lista(errores()), c.errores);
        EXPECT_FALSE(panel->isVisible());
        if (c.hecha)
            EXPECT_EQ(lista(filas({ "SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 21" })), "1");
        else
            EXPECT_EQ(lista(documentos()), lista(antes));
    }
}

// The panel shows the wait with the window's other keys off; its cancel ends the wait and the
// modification is undone; afterwards the window is as before.
TEST_P(CajonModificacion, ThePanelsCancelUndoesTheModification)
{
    platform::Form form(QStringLiteral("frmFacts"));
    form.setSizeTwips(15360, 11520);
    auto *tecla = new QPushButton(QStringLiteral("Aceptar"), &form);
    auto *panel = new PanelCajon(form);
    form.show();
    const QStringList antes = documentos();
    bool visible = false, teclaDurante = true;
    QString estadoPanel;
    auto c = conector();
    c->alLeer = [&] {
        visible = panel->isVisible();
        teclaDurante = tecla->isEnabled();
        estadoPanel = panel->txtEstado->caption();
        panel->btnCancel->press();
    };
    PeticionAnulacion p = pide();
    p.panelCajon = panel;
    const ResultadoModificacion r = ModificaSinFiscal(db(), p);
    EXPECT_FALSE(r.hecha());
    EXPECT_EQ(texto(r.aviso.mensaje),
        "El cajón Cashlogy no ha hecho el cobro: el tique no se ha modificado.");
    EXPECT_TRUE(visible);
    EXPECT_FALSE(teclaDurante);
    EXPECT_EQ(texto(estadoPanel), "Conectando con Cajón...");
    EXPECT_TRUE(tecla->isEnabled());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(lista(documentos()), lista(antes));
    EXPECT_TRUE(errores().isEmpty()) << lista(errores());
}

// CashDro alone, over HTTPS: the sale of the cash rows' cents, percent-encoded, goes through;
// refused at its start, the modification is undone with its notice.
TEST_P(CajonModificacion, CashDroPaysOrRefuses)
{
    conCashDro(false);
    {
        SCOPED_TRACE("paid");
        cashDroPaga(m_web);
        const ResultadoModificacion r = ModificaSinFiscal(db(), pide());
        ASSERT_TRUE(r.hecha()) << texto(r.aviso.mensaje);
        EXPECT_EQ(lista(operaciones(m_web)),
            "doTest / startOperation / acknowledgeOperationId / askOperation / "
            "setoperationImported");
        const QString inicio = QString::fromLatin1(m_web.requests().value(1).target);
        EXPECT_TRUE(inicio.contains(QStringLiteral(
            "&type=4&posid=Terminal1&parameters=%7B%22amount%22%3A%22930%22%7D&posuser=Zorvik")))
            << texto(inicio);
    }
    sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE Departamentos "
                       "SET Tiquet = 20 WHERE IdDepartamento = 2"));
    documento("1");
    {
        SCOPED_TRACE("refused");
        test::HttpTestServer web { test::HttpTestServer::Tls {} };
        Param.lServidorWEBCashDro = web.url() + QStringLiteral("/Cashdro3WS/index.php");
        ini(5, web.caFile());
        cashDroRehusa(web);
        const QStringList antes = documentos();
        const ResultadoModificacion r = ModificaSinFiscal(db(), pide());
        EXPECT_FALSE(r.hecha());
        EXPECT_EQ(texto(r.aviso.mensaje), "Fallo en la venta:Sin saldo");
        EXPECT_EQ(lista(operaciones(web)), "doTest / startOperation");
        EXPECT_EQ(lista(documentos()), lista(antes));
        EXPECT_TRUE(errores().isEmpty()) << lista(errores());
    }
}

// Both machines on: Cashlogy is asked first, then CashDro, each for the whole cash; when
// CashDro refuses after Cashlogy took the money, the modification is undone and the money
// Cashlogy took is logged under the old ticket.
TEST_P(CajonModificacion, BothMachinesGoCashlogyFirst)
{
    conCashDro(true);
    struct Caso
    {
        const char *nombre;
        bool cashDroPaga;
        const char *errores;
    };
    const Caso casos[] = {
        { "both pay", true, "" },
        { "CashDro refuses", false,
            "Cashlogy|Cashlogy: cobrado 9,30, devuelto 0,00, tique 21, modificación del tique 3 "
            "deshecha|3" },
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        sql(QStringLiteral("DELETE FROM Tira; DELETE FROM DocumentosAnulados; UPDATE "
                           "Departamentos SET Tiquet = 20 WHERE IdDepartamento = 2"));
        documento("1");
        const QStringList antes = documentos();
        test::HttpTestServer web { test::HttpTestServer::Tls {} };
        Param.lServidorWEBCashDro = web.url() + QStringLiteral("/Cashdro3WS/index.php");
        ini(5, web.caFile());
        if (k.cashDroPaga)
            cashDroPaga(web);
        else
            cashDroRehusa(web);
        auto c = conector();
        c->contesta(QStringLiteral("C21.OK"), venta("RESP:OK"));
        qsizetype antesDeCashlogy = -1;
        c->alLeer = [&] { antesDeCashlogy = web.requests().size(); };
        const ResultadoModificacion r = ModificaSinFiscal(db(), pide());
        EXPECT_EQ(r.hecha(), k.cashDroPaga) << texto(r.aviso.mensaje);
        EXPECT_EQ(antesDeCashlogy, 0);
        EXPECT_TRUE(c->leida.contains("\"ImporteTransaccion\": 930,"));
        ASSERT_GE(web.requests().size(), 2);
        EXPECT_TRUE(web.requests()[1].target.contains("%22amount%22%3A%22930%22"));
        EXPECT_EQ(lista(errores()), k.errores);
        if (!k.cashDroPaga) {
            EXPECT_EQ(lista(documentos()), lista(antes));
        }
        sql(QStringLiteral("DELETE FROM OperacionesErrores"));
    }
}

KUZ_INSTANTIATE_DB_TEST(CajonModificacion);

} // namespace cajon_modificacion_tests
