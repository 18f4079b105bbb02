// A ticket's cancellation with Verifactu on: its record written in the cancellation's own
// transaction, then sent after the commit; a refusal or a silent middleware leaves it queued, and
// the queue sends it again as a cancellation.
#include "fiscal/verifactu/ApiVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <memory>

namespace anulacion_verifactu_tests {

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::fiscal::verifactu;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

// Ticket 64 of series FS, issued on 14 March and accepted then, cancelled just after midnight by
// credit note 9 of series FR. Number 9 is also ticket 9 of series FS, a negative ticket of no
// series, and credit note 9 of the next department.
class AnulacionVerifactuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        mw = std::make_unique<M>();
        Clock::set(QDateTime(QDate(2026, 3, 15), QTime(0, 0, 30)));
        test::parametrosVerifactu(mw->url());
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, SerieFS, "
            "SerieFR) VALUES (1, 'Restaurante', 10, 1, 'FS', 'FR'), (2, 'Bar', 10, 1, 'FS', "
            "'FR');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (2, 1, 'Efectivo', 0);"
            "INSERT INTO VerifactuInit (InitDone) VALUES (1);"));
        lineas(1, "FS", 64, 2, 1);
        lineas(1, "FR", 9, 2, 0);
        lineas(1, "FS", 9, 1, 1);
        lineas(1, "", 9, 1, 0);
        lineas(2, "FR", 9, 1, 0);
        ASSERT_TRUE(GrabaEnvioVerifactu(db(), "ph", "hh", {}, 1, "FS64", "u", 10, 20, 2, true, "d",
            {}, {},
            { QStringLiteral("FS"), 64, QDate(2026, 3, 14), {},
                {} }).ok());
        ASSERT_TRUE(MarcaEnvioCorrecto(db(), 1, "FS64", "u").ok());
    }
    // `n` lines of a document of 14 March; the credit note's lines carry the date they cancel.
    void lineas(int departamento, const char *serie, int numero, int n, int enviado)
    {
        for (int i = 0; i < n; ++i)
            ASSERT_TRUE(
                db().exec(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, "
                                         "N_Tiquet, Fecha, Fp0, Imp0Iva, Tips, Unidades, "
                                         "Importe, Albaran, EnviadoVerifactu) VALUES (?, "
                                         "?, ?, ?, 1, 22, 0, 1, 11, 0, ?)"),
                        { departamento, QLatin1String(serie), numero, QDate(2026, 3, 14), enviado })
                    .ok());
    }
    // Lines of (departamento, serie, numero) as "EnviadoVerifactu/TicketAbona" each.
    std::string marcas(int departamento, const char *serie, int numero)
    {
        auto filas = db().query(QStringLiteral("SELECT EnviadoVerifactu, COALESCE(TicketAbona, 0) "
                                               "FROM Tira WHERE Departamento = ? AND "
                                               "COALESCE(SerieTicket, '') = ? AND N_Tiquet = ?"),
            { departamento, QLatin1String(serie), numero });
        QStringList r;
        for (const QSqlRecord &f : *filas)
            r << QStringLiteral("%1/%2").arg(f.value(0).toInt()).arg(f.value(1).toInt());
        return r.join(u' ').toStdString();
    }
    std::optional<QSqlRecord> registro(const QString &factura)
    {
        return *db().first(QStringLiteral("SELECT * FROM VERIFACTU_ENVIOS WHERE departamento = 1 "
                                          "AND Factura = ?"),
            { factura });
    }
    // The pending record written and committed as the cancellation's transaction does.
    void anulacionConfirmada()
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        auto factura = GrabaAnulacionVerifactu(
            db(), 1, QStringLiteral("FS64"), QStringLiteral("FR"), 9, 1.10);
        ASSERT_TRUE(factura.ok()) << factura.error().toStdString();
        EXPECT_EQ(*factura, QStringLiteral("FR9"));
        ASSERT_TRUE(t.commit().ok());
    }
    bool anula(std::vector<AvisoVerifactu> &avisos)
    {
        auto r = AnulaFacturaVerifactu(
            db(), 1, QStringLiteral("FS64"), 64, QStringLiteral("FR"), 9, 1.10, false, avisos);
        EXPECT_TRUE(r.ok()) << r.error().toStdString();
        return r.ok() && *r;
    }
    // Everything sharing number 9 but the credit note, and the ticket it cancels, as they were.
    void restoIntacto()
    {
        EXPECT_EQ(marcas(1, "FS", 9), "1/0");
        EXPECT_EQ(marcas(1, "", 9), "0/0");
        EXPECT_EQ(marcas(2, "FR", 9), "0/0");
        EXPECT_EQ(marcas(1, "FS", 64), "1/0 1/0");
    }

    std::unique_ptr<M> mw;
};

TEST_P(AnulacionVerifactuTest, TheRecordWrittenInARolledBackTransactionLeavesNothing)
{
    {
        Transaction t(db());
        ASSERT_TRUE(t.active());
        ASSERT_TRUE(
            GrabaAnulacionVerifactu(db(), 1, QStringLiteral("FS64"), QStringLiteral("FR"), 9, 1.10)
                .ok());
        t.rollback();
    }
    EXPECT_FALSE(registro(QStringLiteral("FR9")));
    EXPECT_TRUE(ColaVerifactu(db())->empty());
    EXPECT_TRUE(mw->peticiones().isEmpty()) << "the transaction asks the middleware nothing";

    // Committed, and no send after it (the program ended there): it waits in the queue.
    anulacionConfirmada();
    EXPECT_TRUE(mw->peticiones().isEmpty());
    auto cola = ColaVerifactu(db());
    ASSERT_TRUE(cola.ok());
    ASSERT_EQ(cola->size(), 1u);
    const RegistroEnvio &r = cola->front();
    EXPECT_EQ(r.factura, QStringLiteral("FR9"));
    EXPECT_EQ(r.estadoEnvio, QStringLiteral("Pending"));
    EXPECT_EQ(r.documento.serie, QStringLiteral("FR"));
    EXPECT_EQ(r.documento.numero, 9);
    EXPECT_EQ(r.documento.facturaAnulada, QStringLiteral("FS64"));
    EXPECT_EQ(r.documento.fechaAnulada, QDate(2026, 3, 14)) << "the cancelled ticket's date";
    EXPECT_DOUBLE_EQ(r.taxRate, 10);

    // A resend asked for while the middleware is down tells so, and leaves it queued.
    Param.lURL_Verifactu = QStringLiteral("http://127.0.0.1:%1").arg(S::closedPort());
    std::vector<AvisoVerifactu> avisos;
    EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 0);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].mensaje, QString::fromUtf8(kAvisoSinToken));
    EXPECT_EQ(avisos[0].titulo, QString::fromUtf8(kTituloSinConexionAEAT));
    EXPECT_EQ(ColaVerifactu(db())->size(), 1u);
}

// Accepted: the request names the ticket under its own date; only the credit note's lines are
// marked, with the ticket they cancel and their series. A second call asks nothing more.
TEST_P(AnulacionVerifactuTest, AnAcceptedCancellationMarksTheCreditNotesLinesOnly)
{
    anulacionConfirmada();
    std::vector<AvisoVerifactu> avisos;
    EXPECT_TRUE(anula(avisos));
    EXPECT_TRUE(avisos.empty());
    const auto bajas = mw->peticiones("/invoices/invoice-cancellation");
    ASSERT_EQ(bajas.size(), 1);
    EXPECT_EQ(bajas[0].header("Authorization"), QByteArray("Bearer ") + M::kToken);
    EXPECT_EQ(bajas[0].body.toStdString(),
        R"({"ProjectHash":"ph","PropertyHash":"hh","InvoiceId":"FS64","InvoiceDate":"2026-03-14",)"
        R"("isTest": false})");
    EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
    EXPECT_EQ(marcas(1, "FR", 9), "1/64 1/64");
    restoIntacto();
    const auto f = registro(QStringLiteral("FR9"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Correcto"));
    EXPECT_EQ(f->value(QStringLiteral("FacturaAnulada")).toString(), QStringLiteral("FS64"));
    EXPECT_TRUE(ColaVerifactu(db())->empty());

    EXPECT_TRUE(anula(avisos));
    EXPECT_EQ(mw->peticiones("/invoices/invoice-cancellation").size(), 1)
        << "not cancelled twice at the agency";
    EXPECT_TRUE(avisos.empty());
}

// Whatever keeps the middleware from accepting, the cancellation stands, its record waits in the
// queue and its lines stay unmarked; the queue then sends it as a cancellation.
TEST_P(AnulacionVerifactuTest, ACancellationNotAcceptedIsQueuedAndResentAsOne)
{
    struct Caso
    {
        const char *nombre;
        QByteArray ruta; // empty: the middleware does not listen at all
        int estado;
        QByteArray cuerpo;
        bool avisa;
    };
    const Caso casos[] = {
        { "refused", "/invoices/invoice-cancellation", 200, R"({"success":false})", true },
        { "success as a text", "/invoices/invoice-cancellation", 200, R"({"success":"true"})",
            true },
        { "not JSON", "/invoices/invoice-cancellation", 200, "<html>ok</html>", true },
        { "unavailable", "/invoices/invoice-cancellation", 503, "{}", true },
        { "no token", "/authentication/get-token", 401, "{}", false },
        { "not listening", {}, 0, {}, false },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        sql(QStringLiteral("DELETE FROM VERIFACTU_ENVIOS WHERE Factura = 'FR9';"
                           "UPDATE Tira SET EnviadoVerifactu = 0, TicketAbona = 0 WHERE "
                           "Departamento = 1 AND SerieTicket = 'FR';"));
        mw = std::make_unique<M>();
        Param.lURL_Verifactu = c.ruta.isEmpty()
            ? QStringLiteral("http://127.0.0.1:%1").arg(S::closedPort())
            : mw->url();
        if (!c.ruta.isEmpty())
            mw->responde(c.ruta, S::answer(c.estado, c.cuerpo));
        anulacionConfirmada();
        std::vector<AvisoVerifactu> avisos;
        EXPECT_FALSE(anula(avisos));
        if (c.avisa) {
            ASSERT_EQ(avisos.size(), 1u);
            EXPECT_EQ(avisos[0].mensaje, QStringLiteral("Error al Cancelar la factura"));
            EXPECT_EQ(avisos[0].titulo, QStringLiteral("ERROR ENVIO"));
            EXPECT_TRUE(avisos[0].error);
        } else {
            EXPECT_TRUE(avisos.empty()) << "no token: nothing sent, nothing told";
            EXPECT_TRUE(mw->peticiones("/invoices/invoice-cancellation").isEmpty());
        }
        EXPECT_EQ(marcas(1, "FR", 9), "0/0 0/0") << "still cancelled";
        const auto f = registro(QStringLiteral("FR9"));
        ASSERT_TRUE(f);
        EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Pending"));

        mw = std::make_unique<M>();
        Param.lURL_Verifactu = mw->url();
        avisos.clear();
        auto enviados = ReenviaColaVerifactu(db(), avisos);
        ASSERT_TRUE(enviados.ok()) << enviados.error().toStdString();
        EXPECT_EQ(*enviados, 1);
        EXPECT_TRUE(avisos.empty());
        EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
        const auto bajas = mw->peticiones("/invoices/invoice-cancellation");
        ASSERT_EQ(bajas.size(), 1);
        const QJsonObject cuerpo = QJsonDocument::fromJson(bajas[0].body).object();
        EXPECT_EQ(cuerpo["InvoiceId"].toString(), QStringLiteral("FS64"));
        EXPECT_EQ(cuerpo["InvoiceDate"].toString(), QStringLiteral("2026-03-14"));
        EXPECT_TRUE(mw->fallosValidacion().isEmpty())
            << mw->fallosValidacion().join(u'\n').toStdString();
        EXPECT_EQ(marcas(1, "FR", 9), "1/64 1/64");
        restoIntacto();
        EXPECT_EQ(registro(QStringLiteral("FR9"))->value(QStringLiteral("EstadoEnvio")).toString(),
            QStringLiteral("Correcto"));
        EXPECT_TRUE(ColaVerifactu(db())->empty());
    }
}

// A department with negative tickets cancels today's ticket 65 by negative ticket 3, which has
// no series: its record is filed as "3", and while it waits the queue takes its lines for no
// ticket of its own to register: it sends the cancellation, and only that.
TEST_P(AnulacionVerifactuTest, ANegativeTicketWaitingInTheQueueIsSentAsTheCancellationOnly)
{
    const QDate hoy(2026, 3, 15);
    for (const char *serie : { "FS", "" })
        for (int i = 0; i < 2; ++i)
            ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, "
                                                 "N_Tiquet, Fecha, Fp0, Imp0Iva, Tips, Unidades, "
                                                 "Importe, Albaran, EnviadoVerifactu) VALUES (1, "
                                                 "?, ?, ?, 1, 22, 0, ?, 11, 0, ?)"),
                                { QLatin1String(serie), *serie ? 65 : 3, hoy, *serie ? 1 : -1,
                                    *serie ? 1 : 0 })
                            .ok());
    ASSERT_TRUE(GrabaEnvioVerifactu(db(), "ph", "hh", {}, 1, "FS65", "u", 10, 20, 2, true, "d", {},
        {},
        { QStringLiteral("FS"), 65, hoy, {},
            {} }).ok());
    ASSERT_TRUE(MarcaEnvioCorrecto(db(), 1, "FS65", "u").ok());
    {
        Transaction t(db());
        auto factura = GrabaAnulacionVerifactu(db(), 1, QStringLiteral("FS65"), QString(), 3, 1.10);
        ASSERT_TRUE(factura.ok()) << factura.error().toStdString();
        EXPECT_EQ(*factura, QStringLiteral("3"));
        ASSERT_TRUE(t.commit().ok());
    }
    mw->responde("/invoices/invoice-cancellation", S::answer(200, R"({"success":false})"));
    std::vector<AvisoVerifactu> avisos;
    auto r = AnulaFacturaVerifactu(
        db(), 1, QStringLiteral("FS65"), 65, QString(), 3, 1.10, false, avisos);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_FALSE(*r);

    mw = std::make_unique<M>();
    Param.lURL_Verifactu = mw->url();
    avisos.clear();
    auto enviados = ReenviaColaVerifactu(db(), avisos);
    ASSERT_TRUE(enviados.ok()) << enviados.error().toStdString();
    EXPECT_EQ(*enviados, 1);
    EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
    const auto bajas = mw->peticiones("/invoices/invoice-cancellation");
    ASSERT_EQ(bajas.size(), 1);
    EXPECT_EQ(bajas[0].body.toStdString(),
        R"({"ProjectHash":"ph","PropertyHash":"hh","InvoiceId":"FS65","InvoiceDate":"2026-03-15",)"
        R"("isTest": false})");
    EXPECT_EQ(marcas(1, "", 3), "1/65 1/65") << "with no series still";
    EXPECT_EQ(marcas(1, "FS", 3), "");
    EXPECT_TRUE(ColaVerifactu(db())->empty());
}

KUZ_INSTANTIATE_DB_TEST(AnulacionVerifactuTest);

} // namespace anulacion_verifactu_tests
