// The browser's modification of a closed ticket under Verifactu, against the fake middleware on
// both engines: the old ticket cancelled by a credit note of the department's series, both
// records pending inside the modification's transaction, then after the commit the cancellation
// and, only once it is accepted, the new ticket's registration; a refused cancellation leaves
// the registration queued behind it.
#include "charging/DesgloseDocumento.h"
#include "charging/ImprimeTicket.h"
#include "charging/anulacion/FiscalModificacion.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "fiscal/verifactu/RegistrosVerifactu.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/EnlaceHotelFalso.h"
#include "support/Importes.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <memory>

namespace modificacion_verifactu_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::charging;
using platform::Clock;
using test::eur;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

// Ticket FS 40 of the restaurant (10 % VAT included), issued and accepted on 14 March: 55,00 of
// food and 2,00 of tips, paid in cash. The credit notes count from 57, the tickets from 58.
class ModificacionVerifactuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_param = Param;
        mw = std::make_unique<M>();
        Clock::set(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 30)));
        test::parametrosVerifactu(mw->url());
        for (QString *s : { &Param.PreFactura, &Param.lAgrupaLinea, &Param.lAlmacen,
                 &Param.lCompruebaCargosFront, &Param.lQuensa, &Param.lTicketComp,
                 &Param.lImpresoraMicros, &Param.lFormatoImpHestrava })
            *s = QStringLiteral("0");
        Param.ListarTiquetNuevo = 0;
        Param.lCreaFicheroLog = 0;
        Param.lActivadoConexionTicketBAI = 0;
        enlace = std::make_shared<test::EnlaceHotelFalso>();
        hotel::InstalaEnlaceHotel(enlace);
        for (Maqueta m : { Maqueta::TicketFinal, Maqueta::TicketCerrado })
            InstalaMaqueta(m, [](const LlamadaMaqueta &) { return platform::Status(); });
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, SerieFS, "
            "SerieFR, Tiquet, TiquetAbono) VALUES (1, 'Restaurante', 10, 1, 'FS', 'FR', 58, 57);"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0);"
            "INSERT INTO VerifactuInit (InitDone) VALUES (1);"));
        auto r = db().exec(
            QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                           "SerieTicket, Edo, Camarero, Categoria, Codigo, Unidades, Importe, "
                           "Fp0, Imp0, Imp0Iva, Imp1, Imp2, Imp3, Imp4, Tips, FpTips, Fecha, "
                           "EnviadoVerifactu, Comensales) VALUES (1, '9', 1, 40, 0, 'FS', "
                           "'Cobrado', 3, 1, 1, 1, ?, 1, ?, ?, 0, 0, 0, 0, ?, 0, ?, 1, 2)"),
            { eur("55,00").toVariant(), eur("51,82").toVariant(), eur("57,00").toVariant(),
                eur("2,00").toVariant(), QDate(2026, 3, 14) });
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        ASSERT_TRUE(fiscal::verifactu::GrabaEnvioVerifactu(db(), "ph", "hh", {}, 1, "FS40", "u", 10,
            50, 5, true, "d", {}, {},
            { QStringLiteral("FS"), 40, QDate(2026, 3, 14), {},
                {} }).ok());
        ASSERT_TRUE(fiscal::verifactu::MarcaEnvioCorrecto(db(), 1, "FS40", "u").ok());
    }
    void TearDown() override
    {
        ReiniciaMaquetas();
        hotel::ReiniciaEnlaceHotel();
        Clock::reset();
        if (mw)
            Param = m_param;
        DbTest::TearDown();
    }

    // Ticket 40 re-paid in cash, the tips on its row.
    ResultadoModificacion modifica(FiscalModificacion &fiscal)
    {
        PeticionAnulacion p;
        p.clave = { 1, QStringLiteral("FS"), 40, 0 };
        p.camarero = 3;
        p.dptoTerminal = 1;
        p.desdeEdicion = true;
        const auto doc = CargaDocumento(db(), p.clave, eur("57,00"), p.panel);
        EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
        p.panel.filas[0].codigo = QStringLiteral("1");
        p.panel.filas[0].importe = eur("57,00");
        p.panel.filas[0].tips = true;
        p.panel.tips = eur("2,00");
        p.panel.total = eur("57,00");
        return ModificaSinFiscal(db(), p, PasosFiscales(p, fiscal));
    }

    // Lines of (serie, numero) as "EnviadoVerifactu/TicketAbona" each.
    std::string marcas(const char *serie, int numero)
    {
        auto filas = db().query(QStringLiteral("SELECT COALESCE(EnviadoVerifactu, 0), "
                                               "COALESCE(TicketAbona, 0) FROM Tira WHERE "
                                               "Departamento = 1 AND COALESCE(SerieTicket, '') = "
                                               "? AND N_Tiquet = ?"),
            { QLatin1String(serie), numero });
        QStringList r;
        for (const QSqlRecord &f : *filas)
            r << QStringLiteral("%1/%2").arg(f.value(0).toInt()).arg(f.value(1).toInt());
        return r.join(u' ').toStdString();
    }
    QString estado(const QString &factura)
    {
        auto r = db().scalar(QStringLiteral("SELECT EstadoEnvio FROM VERIFACTU_ENVIOS WHERE "
                                            "departamento = 1 AND Factura = ?"),
            { factura });
        return r.ok() ? r->toString() : r.error();
    }
    // The paths asked, in turn, the token's left out.
    QStringList rutas() const
    {
        QStringList r;
        for (const S::Request &q : mw->peticiones())
            if (q.target.startsWith("/invoices/invoice-"))
                r << QString::fromLatin1(q.target);
        return r;
    }

    // Each record sent, in turn: its kind and its invoice ("invoice-entry FS58,...").
    std::string enviadas() const
    {
        QStringList r;
        for (const S::Request &q : mw->peticiones())
            if (q.target.startsWith("/invoices/invoice-"))
                r << QString::fromLatin1(q.target.mid(10)) + u' '
                        + QJsonDocument::fromJson(q.body).object()["InvoiceId"].toString();
        return r.join(u',').toStdString();
    }

    // Ticket `numero` of `serie` (11,00 of food) prepared and sent after its close: what the send
    // left, and whether the agency took it.
    struct Enviado
    {
        fiscal::verifactu::DatosEnvioVerifactu datos;
        bool aceptado = false;
    };
    Enviado enviaTrasCierre(const char *serie, int numero)
    {
        Enviado e;
        auto d = fiscal::verifactu::PreparaEnvioVerifactu(
            db(), 1, QLatin1String(serie), numero, eur("11,00"), {}, 1.10, false, false);
        EXPECT_TRUE(d.ok()) << d.error().toStdString();
        if (!d.ok())
            return e;
        e.datos = d.value();
        auto r = fiscal::verifactu::EnviaTrasCierre(db(), e.datos);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        e.aceptado = r.ok() && *r;
        return e;
    }

    TerminalParams m_param;
    std::unique_ptr<M> mw;
    std::shared_ptr<test::EnlaceHotelFalso> enlace;
};

// Done: the credit note FR 57 cancels FS 40, accepted first; then FS 58 is registered with the
// tips outside its one tax item, and both documents' lines are marked with the old number.
TEST_P(ModificacionVerifactuTest, TheCancellationGoesFirstThenTheRegistration)
{
    FiscalModificacion fiscal;
    const ResultadoModificacion r = modifica(fiscal);
    ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
    EXPECT_EQ(r.anulacion.serie, u"FR");
    EXPECT_EQ(r.anulacion.numero, 57);
    EXPECT_EQ(r.nuevo.numero, 58);
    EXPECT_EQ(r.nuevo.serie, u"FS");
    EXPECT_TRUE(fiscal.avisosVerifactu.empty());
    EXPECT_EQ(rutas(),
        QStringList({ QStringLiteral("/invoices/invoice-cancellation"),
            QStringLiteral("/invoices/invoice-entry") }));
    const auto bajas = mw->peticiones("/invoices/invoice-cancellation");
    ASSERT_EQ(bajas.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(bajas[0].body).object()["InvoiceId"].toString(), u"FS40");
    const auto altas = mw->peticiones("/invoices/invoice-entry");
    ASSERT_EQ(altas.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(altas[0].body).object()["InvoiceId"].toString(), u"FS58");
    EXPECT_TRUE(altas[0].body.contains(R"("TaxItems":[{"TaxRate":10,"TaxBase":50,"TaxAmount":5}])"))
        << altas[0].body.toStdString();
    EXPECT_EQ(estado(QStringLiteral("FR-57")), u"Correcto");
    EXPECT_EQ(estado(QStringLiteral("FS58")), u"Correcto");
    EXPECT_EQ(marcas("FR", 57), "1/40");
    EXPECT_EQ(marcas("FS", 58), "1/40");
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
}

// A cancellation the middleware does not accept (success false, an empty reply, one that is not
// JSON, a server error) is told; the credit note stays unmarked, and the registration stays
// queued behind it, unsent; both documents stand.
TEST_P(ModificacionVerifactuTest, ARefusedCancellationLeavesTheRegistrationQueued)
{
    struct Caso
    {
        const char *nombre;
        int estado;
        const char *cuerpo;
    };
    const Caso casos[] = {
        { "success false", 200, R"({"success":false})" },
        { "an empty reply", 200, "" },
        { "a reply that is not JSON", 200, "<html>error</html>" },
        { "a server error", 500, "" },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM Tira WHERE N_Tiquet <> 40; DELETE FROM "
                           "DocumentosAnulados; DELETE FROM VERIFACTU_ENVIOS WHERE Factura <> "
                           "'FS40'; UPDATE Departamentos SET Tiquet = 58, TiquetAbono = 57"));
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = mw->url();
        mw->responde("/invoices/invoice-cancellation", S::answer(c.estado, c.cuerpo));
        FiscalModificacion fiscal;
        const ResultadoModificacion r = modifica(fiscal);
        ASSERT_TRUE(r.hecha()) << r.aviso.mensaje.toStdString();
        ASSERT_FALSE(fiscal.avisosVerifactu.empty());
        EXPECT_TRUE(fiscal.avisosVerifactu[0].mensaje.startsWith(u"Error al Cancelar la factura: "))
            << fiscal.avisosVerifactu[0].mensaje.toStdString();
        EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
        EXPECT_EQ(marcas("FR", 57), "0/0");
        EXPECT_EQ(marcas("FS", 58), "0/0");
        EXPECT_EQ(estado(QStringLiteral("FR-57")), u"Pending");
        EXPECT_EQ(estado(QStringLiteral("FS58")), u"Pending");
    }
}

// A later ticket of the series sent while the modification's cancellation is refused tries the
// cancellation first and goes no further: the new ticket never reaches the agency ahead of the
// cancellation of the one it replaces. Once the middleware accepts, the next ticket's send takes
// the cancellation, the new ticket and the ones after it, in that order.
TEST_P(ModificacionVerifactuTest, ALaterTicketWaitsBehindARefusedCancellation)
{
    mw->responde("/invoices/invoice-cancellation", S::answer(200, R"({"success":false})"));
    FiscalModificacion fiscal;
    ASSERT_TRUE(modifica(fiscal).hecha());
    const auto envia = [&](int numero) { return enviaTrasCierre("FS", numero).datos; };
    const auto d59 = envia(59);
    EXPECT_TRUE(d59.csv.isEmpty());
    ASSERT_FALSE(d59.avisos.empty());
    EXPECT_EQ(d59.avisos.back().mensaje.toStdString(),
        "FS59 queda en la cola de envíos detrás de FR-57, que no se ha podido enviar.");
    EXPECT_EQ(mw->peticiones("/invoices/invoice-cancellation").size(), 2);
    EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
    for (const char *f : { "FR-57", "FS58", "FS59" })
        EXPECT_EQ(estado(QLatin1String(f)), u"Pending") << f;

    mw = std::make_unique<M>();
    Param.lURL_Verifactu = mw->url();
    EXPECT_FALSE(envia(60).csv.isEmpty());
    EXPECT_EQ(enviadas(),
        "invoice-cancellation FS40,invoice-entry FS58,invoice-entry FS59,invoice-entry FS60");
    for (const char *f : { "FR-57", "FS58", "FS59", "FS60" })
        EXPECT_EQ(estado(QLatin1String(f)), u"Correcto") << f;
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
}

// The cancellation holds its own series only: a ticket of a series whose name starts that one's
// ("F" beside "FS") goes at once, without the cancellation tried again.
TEST_P(ModificacionVerifactuTest, ASeriesThatStartsAnothersNameIsNotHeldByItsCancellation)
{
    mw->responde("/invoices/invoice-cancellation", S::answer(200, R"({"success":false})"));
    FiscalModificacion fiscal;
    ASSERT_TRUE(modifica(fiscal).hecha());
    const Enviado f7 = enviaTrasCierre("F", 7);
    EXPECT_TRUE(f7.aceptado);
    EXPECT_TRUE(f7.datos.avisos.empty()) << f7.datos.avisos.front().mensaje.toStdString();
    EXPECT_EQ(enviadas(), "invoice-cancellation FS40,invoice-entry F7");
    EXPECT_EQ(estado(QStringLiteral("F7")), u"Correcto");
    for (const char *f : { "FR-57", "FS58" })
        EXPECT_EQ(estado(QLatin1String(f)), u"Pending") << f;
}

// The agency answers the modification's cancellation and refuses it, a verdict it keeps: the new
// ticket goes as after any answered cancellation, and a later ticket of the series goes at once,
// without the cancellation again, which stays in the queue.
TEST_P(ModificacionVerifactuTest, ALaterTicketGoesBehindACancellationTheAgencyRefused)
{
    mw->estadoEnvio(QStringLiteral("Incorrecto"), QStringLiteral("FS40"));
    FiscalModificacion fiscal;
    ASSERT_TRUE(modifica(fiscal).hecha());
    const Enviado fs59 = enviaTrasCierre("FS", 59);
    EXPECT_TRUE(fs59.aceptado);
    EXPECT_TRUE(fs59.datos.avisos.empty()) << fs59.datos.avisos.front().mensaje.toStdString();
    EXPECT_EQ(enviadas(), "invoice-cancellation FS40,invoice-entry FS58,invoice-entry FS59");
    EXPECT_EQ(estado(QStringLiteral("FR-57")), u"Incorrecto");
    for (const char *f : { "FS58", "FS59" })
        EXPECT_EQ(estado(QLatin1String(f)), u"Correcto") << f;
    const auto cola = fiscal::verifactu::ColaVerifactu(db());
    ASSERT_TRUE(cola.ok()) << cola.error().toStdString();
    ASSERT_EQ(cola->size(), 1u);
    EXPECT_EQ(cola->front().factura, u"FR-57");
}

// A modification that fails before its commit leaves neither record behind.
TEST_P(ModificacionVerifactuTest, AModificationUndoneLeavesNoRecord)
{
    enlace->respuestas[1] = hotel::EstadoApunte::Rechazado;
    FiscalModificacion fiscal;
    const ResultadoModificacion r = modifica(fiscal);
    EXPECT_EQ(r.estado, EstadoAnulacion::Fallida);
    EXPECT_TRUE(rutas().isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VERIFACTU_ENVIOS"))->toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira"))->toInt(), 1);
}

KUZ_INSTANTIATE_DB_TEST(ModificacionVerifactuTest);

} // namespace modificacion_verifactu_tests
