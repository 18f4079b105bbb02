// The four operations of a Verifactu send over fixture rows and a fake middleware: a ticket's
// preparation and send, the cancellation by a credit note, the resend of the queue, and the
// tickets no close sent.
#include "fiscal/verifactu/CierreVerifactu.h"
#include "fiscal/verifactu/EnvioVerifactu.h"
#include "platform/core/Clock.h"
#include "support/DbFixture.h"
#include "support/MiddlewareVerifactuFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlRecord>

#include <memory>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::platform;
using namespace kuz::fiscal::verifactu;
using S = kuz::test::HttpTestServer;
using M = kuz::test::MiddlewareVerifactuFalso;

namespace {

// The tests call the send's functions directly over rows they write themselves; no form or close
// runs. Those functions leave their trace in VERIFACTU_ENVIOS and in the EnviadoVerifactu mark of
// the lines, which registro() and marcadas() read back, while mw keeps what was asked.
class EnvioVerifactuTest : public test::DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        mw = std::make_unique<M>();
        // A fixed day, because a ticket being closed is declared under today's date: 2026-03-14 in
        // the documents and 14-03-2026 in the address.
        Clock::set(QDateTime(QDate(2026, 3, 14), QTime(21, 5)));
        test::parametrosVerifactu(mw->url());
        // InitDone 1 keeps the chain start out of these tests. Fp0 in a line is IdCodFormaPago,
        // not Tipo: a room charge is written with 4, whose Tipo is 2.
        sql(QStringLiteral(
            "INSERT INTO Departamentos (IdDepartamento, Descripcion, IVA, IdCodIVA, SerieFS, "
            "SerieFR) VALUES (1, 'Restaurante', 10, 1, 'FS', 'FR');"
            "INSERT INTO Formas_Pago (IdDepartamento, IdCodFormaPago, Descripcion, Tipo) VALUES "
            "(1, 1, 'Efectivo', 0), (1, 4, 'Habitación', 2), (1, 5, 'Invitación', 3);"
            "INSERT INTO VerifactuInit (InitDone) VALUES (1);"));
    }
    // A closed ticket's lines: `lineas` lines of 11,00 in `tabla`.
    void ticket(
        const char *tabla, const char *serie, int n, const char *fecha, int lineas = 2, int fp0 = 1)
    {
        // Imp0Iva repeats the ticket's whole total in each line: two lines of 11 carry 22 each,
        // three carry 33. It is not an amount to add up.
        for (int i = 0; i < lineas; ++i)
            sql(QStringLiteral(
                "INSERT INTO %1 (Departamento, SerieTicket, N_Tiquet, Fecha, Fp0, "
                "Imp0Iva, Tips, Unidades, Importe, Albaran) VALUES (1, '%2', %3, '%4', "
                "%5, %6, 0, 1, 11, 0)")
                    .arg(QLatin1String(tabla), QLatin1String(serie))
                    .arg(n)
                    .arg(QLatin1String(fecha))
                    .arg(fp0)
                    .arg(lineas * 11));
    }
    int marcadas(const char *tabla, const char *serie, int n)
    {
        // Series and number together pick the ticket, as a credit note can have the same number.
        // The table name cannot be bound, so it is put into the text.
        return db()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EnviadoVerifactu = 1 AND "
                                   "SerieTicket = ? AND N_Tiquet = ?")
                        .arg(QLatin1String(tabla)),
                { QLatin1String(serie), n })
            ->toInt();
    }
    std::optional<QSqlRecord> registro(const QString &factura)
    {
        // The outer star takes the query's result, and the optional is empty when nothing is
        // recorded under that invoice.
        return *db().first(
            QStringLiteral("SELECT * FROM VERIFACTU_ENVIOS WHERE Factura = ?"), { factura });
    }
    QJsonObject cuerpo(const S::Request &p) { return QJsonDocument::fromJson(p.body).object(); }

    std::unique_ptr<M> mw;
};

TEST_P(EnvioVerifactuTest, AnAcceptedTicketPostsItsDocumentAndMarksItsLinesOnly)
{
    // 1533 shares the series and FR 1532 the number; both must end without marks, which shows that
    // the update looks at both columns.
    ticket("Tira", "FS", 1532, "2026-03-14");
    ticket("Tira", "FS", 1533, "2026-03-14");
    ticket("Tira", "FR", 1532, "2026-03-14");
    auto d = PreparaEnvioVerifactu(db(), 1, QStringLiteral("FS"), 1532,
        *Importe::fromText(QStringLiteral("22.00")), *Importe::fromText(QStringLiteral("2.00")),
        1.10, false, false);
    ASSERT_TRUE(d.ok()) << d.error().toStdString();
    // Preparing already leaves the record Pending, so a ticket whose send never finishes stays in
    // the queue.
    EXPECT_EQ(registro(QStringLiteral("FS1532"))->value(QStringLiteral("EstadoEnvio")).toString(),
        QStringLiteral("Pending"));
    auto r = EnviaTrasCierre(db(), d.value());
    // Two answers: ok() says the operation ran, the value whether the ticket was accepted. A dead
    // middleware gives ok with false, as the next test shows.
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(*r);
    const auto altas = mw->peticiones("/invoices/invoice-entry");
    ASSERT_EQ(altas.size(), 1);
    EXPECT_EQ(altas[0].method, "POST");
    EXPECT_EQ(altas[0].header("Authorization"), QByteArray("Bearer ") + M::kToken);
    EXPECT_EQ(altas[0].body.toStdString(),
        R"({"ProjectHash":"ph","PropertyHash":"hh","InvoiceId":"FS1532","InvoiceDate":"2026-03-14",)"
        R"("InvoiceType":"F2","isTest": false,"Text":"HOSTELERIA Y RESTAURACION","TaxItems":)"
        R"([{"TaxRate":10,"TaxBase":18.18,"TaxAmount":1.82}]})");
    const auto f = registro(QStringLiteral("FS1532"));
    EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Correcto"));
    EXPECT_EQ(f->value(QStringLiteral("CSV")).toString(), QStringLiteral("A-CSV000001"));
    EXPECT_EQ(d->csv, QStringLiteral("A-CSV000001"));
    EXPECT_EQ(f->value(QStringLiteral("NumSerieFactura")).toString(), QStringLiteral("FS1532"))
        << "the agency's";
    EXPECT_EQ(marcadas("Tira", "FS", 1532), 2);
    EXPECT_EQ(marcadas("Tira", "FS", 1533), 0);
    EXPECT_EQ(marcadas("Tira", "FR", 1532), 0);
    EXPECT_TRUE(d->avisos.empty());
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
    ASSERT_EQ(mw->registros().size(), 1);
    // The amount declared is without the tips: 18.18 + 1.82 = 20.00, not the 22.00 charged.
    EXPECT_TRUE(mw->registros()[0].contains("<sf:ImporteTotal>20.00</sf:ImporteTotal>"));
}

TEST_P(EnvioVerifactuTest, WithTheMiddlewareDownTheTicketIsQueuedWithTheAgencysAddress)
{
    Param.lURL_Verifactu = QStringLiteral("http://127.0.0.1:%1").arg(S::closedPort());
    // No lines are written for this ticket: the record's figures come from the arguments, (120.00
    // - 10.00) / 1.10 = 100 and 10 of tax.
    auto d = PreparaEnvioVerifactu(db(), 1, QStringLiteral("FS"), 1532,
        *Importe::fromText(QStringLiteral("120.00")), *Importe::fromText(QStringLiteral("10.00")),
        1.10, true, false);
    // A dead middleware is no error for the preparation, which still leaves a record and an
    // address built locally over the 110.00 without tips.
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d->tokenOk);
    EXPECT_EQ(d->urlValidacion,
        QLatin1String(kBaseValidacionProduccion)
            + QStringLiteral("nif=B00000000&numserie=FS1532&fecha=14-03-2026&importe=110.00"));
    ASSERT_FALSE(EnviaTrasCierre(db(), d.value()).value());
    ASSERT_EQ(d->avisos.size(), 1u);
    EXPECT_EQ(d->avisos[0].mensaje, QStringLiteral("LA FACTURA NO SE HA PODIDO ENVIAR A LA AEAT."));
    EXPECT_EQ(d->avisos[0].titulo, QStringLiteral("ERROR COMUNICACIÓN"));
    const auto f = registro(QStringLiteral("FS1532"));
    EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Pending"));
    // The record and the prepared data must hold the same address, the one the QR is made from.
    EXPECT_EQ(f->value(QStringLiteral("UrlValidate")).toString(), d->urlValidacion);
    EXPECT_DOUBLE_EQ(f->value(QStringLiteral("TaxRate")).toDouble(), 10);
    EXPECT_DOUBLE_EQ(f->value(QStringLiteral("TaxBase")).toDouble(), 100);
    EXPECT_DOUBLE_EQ(f->value(QStringLiteral("TaxAmount")).toDouble(), 10);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM VeriFactu_LogErrores"))->toInt(), 1);
}

// After the commit a record that cannot be written is logged and told; the ticket stays closed.
TEST_P(EnvioVerifactuTest, AFailedWriteAfterTheCommitIsLoggedAndTold)
{
    ticket("Tira", "FS", 1532, "2026-03-14");
    auto d = PreparaEnvioVerifactu(db(), 1, QStringLiteral("FS"), 1532,
        *Importe::fromText(QStringLiteral("22.00")), Importe(), 1.10, false, false);
    ASSERT_TRUE(d.ok());
    // Dropped between the two steps, so the preparation's write succeeds and the one after the
    // send fails.
    sql(QStringLiteral("DROP TABLE VERIFACTU_ENVIOS"));
    // The result is not looked at: a failure here has to reach the user through avisos and the
    // log, since the sale is already closed.
    EnviaCierreVerifactu(db(), d.value());
    ASSERT_EQ(d->avisos.size(), 1u);
    EXPECT_TRUE(d->avisos[0].mensaje.startsWith(
        QStringLiteral("El tique está cerrado, pero no se ha podido anotar su envío a VERI*FACTU")))
        << d->avisos[0].mensaje.toStdString();
    auto f = db().first(QStringLiteral("SELECT Modulo FROM VeriFactu_LogErrores"));
    ASSERT_TRUE(f.ok() && f->has_value());
    EXPECT_EQ((*f)->value(0).toString(), QStringLiteral("VERIFACTU"));
    EXPECT_EQ(
        db().scalar(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 1532"))->toInt(), 2);
}

TEST_P(EnvioVerifactuTest, EligibilityOfADocument)
{
    // The first figure is 0 for a delivery note and the second is the Tipo of the payment: 0 and 1
    // are registered, 2 and 3 are not. With the connection off, the pair (5, 0) that passed here
    // fails.
    EXPECT_TRUE(EsElegibleVerifactu(5, 0));
    EXPECT_TRUE(EsElegibleVerifactu(5, 1));
    EXPECT_FALSE(EsElegibleVerifactu(0, 0)) << "a delivery note";
    EXPECT_FALSE(EsElegibleVerifactu(5, 2)) << "a room charge";
    EXPECT_FALSE(EsElegibleVerifactu(5, 3)) << "an invitation";
    Param.lActivadoConexionVeriFactu = 0;
    EXPECT_FALSE(EsElegibleVerifactu(5, 0));
}

// Resends from the queue: the duplicate answer in any case, lines in Tira of an earlier day and
// in TiraZ, series of any length, the first date kept.
TEST_P(EnvioVerifactuTest, ResendsOfTheQueue)
{
    ticket("Tira", "FS", 12, "2026-03-13");
    // The series ends in a dash, so FR-7 splits into FR- and 7; taking two letters as the series
    // would miss these lines, which are also in the other table.
    ticket("TiraZ", "FR-", 7, "2026-03-10");
    ticket("Tira", "FR", 12, "2026-03-14");
    // Each record gets the date of its ticket, earlier than the clock's, so the requests show
    // which of the two is sent.
    for (const auto &[factura, serie, n, fecha] :
        { std::tuple { "FS12", "FS", 12, QDate(2026, 3, 13) },
            std::tuple { "FR-7", "FR-", 7, QDate(2026, 3, 10) } })
        ASSERT_TRUE(GrabaEnvioVerifactu(db(), "ph", "hh", {}, 1, QLatin1String(factura), "u", 10,
            20, 2, true, "d", {}, {},
            { QLatin1String(serie), n, fecha, {},
                {} }).ok());
    // The refusal says the entry already exists, so the agency has it and the ticket counts as
    // sent. The mixed capitals show that the case of the message does not matter.
    mw->responde("/invoices/invoice-entry",
        S::answer(200, R"({"success":false,"errorMessage":"YA existe UNA ENTRADA con ese id"})"));
    std::vector<AvisoVerifactu> avisos;
    auto cola = ColaVerifactu(db());
    ASSERT_TRUE(cola.ok());
    ASSERT_EQ(cola->size(), 2u);
    for (const RegistroEnvio &r : *cola)
        EXPECT_TRUE(ReenviaFacturaVerifactu(db(), r, avisos).value()) << r.factura.toStdString();
    EXPECT_TRUE(avisos.empty());
    for (const char *factura : { "FS12", "FR-7" }) {
        const auto f = registro(QLatin1String(factura));
        EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Correcto"));
        // The duplicate answer carries no agency reply, so these fields are filled by the resend
        // itself.
        EXPECT_EQ(
            f->value(QStringLiteral("EstadoRegistro")).toString(), QStringLiteral("Correcto"));
        EXPECT_EQ(f->value(QStringLiteral("TipoOperacion")).toString(), QStringLiteral("Alta"));
    }
    EXPECT_EQ(marcadas("Tira", "FS", 12), 2);
    EXPECT_EQ(marcadas("TiraZ", "FR-", 7), 2);
    EXPECT_EQ(marcadas("Tira", "FR", 12), 0) << "credit note 12 is not ticket 12";
    const auto altas = mw->peticiones("/invoices/invoice-entry");
    ASSERT_EQ(altas.size(), 2);
    // In series order, each under the date it was first issued.
    EXPECT_EQ(cuerpo(altas[0])["InvoiceId"].toString(), QStringLiteral("FR-7"));
    EXPECT_EQ(cuerpo(altas[0])["InvoiceDate"].toString(), QStringLiteral("2026-03-10"));
    EXPECT_EQ(cuerpo(altas[1])["InvoiceId"].toString(), QStringLiteral("FS12"));
    EXPECT_EQ(cuerpo(altas[1])["InvoiceDate"].toString(), QStringLiteral("2026-03-13"));
    EXPECT_TRUE(ColaVerifactu(db())->empty());
}

// Yesterday's ticket 12 cancelled today by credit note 12: the agency gets the ticket's own
// date, only the credit note's lines are marked; a refusal leaves it queued, and the queue
// sends it again as a cancellation.
TEST_P(EnvioVerifactuTest, CancellationByACreditNote)
{
    ticket("Tira", "FS", 12, "2026-03-13");
    ticket("Tira", "FR", 12, "2026-03-14");
    // Ticket 12 is first put in the state of an accepted one: record, Correcto state and marked
    // lines.
    ASSERT_TRUE(GrabaEnvioVerifactu(db(), "ph", "hh", {}, 1, "FS12", "u", 10, 20, 2, true, "d", {},
        {},
        { QStringLiteral("FS"), 12, QDate(2026, 3, 13), {},
            {} }).ok());
    ASSERT_TRUE(MarcaEnvioCorrecto(db(), 1, "FS12", "u").ok());
    ASSERT_TRUE(MarcaLineasVerifactu(db(), 1, "FS", 12).ok());
    std::vector<AvisoVerifactu> avisos;
    mw->responde("/invoices/invoice-cancellation", S::answer(200, R"({"success":false})"));
    // The ticket to cancel comes first, then the credit note; both are number 12, so the series
    // alone tells them apart.
    auto r = AnulaFacturaVerifactu(
        db(), 1, QStringLiteral("FS12"), 12, QStringLiteral("FR"), 12, 1.10, false, avisos);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    EXPECT_FALSE(*r);
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].mensaje, QStringLiteral("Error al Cancelar la factura"));
    EXPECT_EQ(avisos[0].titulo, QStringLiteral("ERROR ENVIO"));
    EXPECT_EQ(marcadas("Tira", "FR", 12), 0);
    // The waiting record is filed under the credit note, FR12, and FacturaAnulada names the
    // ticket, so a cancellation can be told from an entry.
    auto f = registro(QStringLiteral("FR12"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Pending"));
    EXPECT_EQ(f->value(QStringLiteral("FacturaAnulada")).toString(), QStringLiteral("FS12"));
    EXPECT_DOUBLE_EQ(f->value(QStringLiteral("TaxRate")).toDouble(), 10);

    // The queue resends it, as a cancellation.
    mw = std::make_unique<M>();
    // The new fake answers without the prepared refusal and has its own address, which the setting
    // must follow.
    Param.lURL_Verifactu = mw->url();
    avisos.clear();
    auto enviados = ReenviaColaVerifactu(db(), avisos);
    ASSERT_TRUE(enviados.ok()) << enviados.error().toStdString();
    EXPECT_EQ(*enviados, 1);
    EXPECT_TRUE(mw->peticiones("/invoices/invoice-entry").isEmpty());
    const auto bajas = mw->peticiones("/invoices/invoice-cancellation");
    ASSERT_EQ(bajas.size(), 1);
    EXPECT_EQ(cuerpo(bajas[0])["InvoiceId"].toString(), QStringLiteral("FS12"));
    EXPECT_EQ(cuerpo(bajas[0])["InvoiceDate"].toString(), QStringLiteral("2026-03-13"));
    EXPECT_EQ(marcadas("Tira", "FR", 12), 2);
    // Once accepted, the credit note's lines carry the number of the cancelled ticket; two rows
    // match, and the query reads the first.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT TicketAbona FROM Tira WHERE SerieTicket = 'FR'"))
                  ->toInt(),
        12);
    f = registro(QStringLiteral("FR12"));
    EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Correcto"));
    EXPECT_TRUE(mw->fallosValidacion().isEmpty())
        << mw->fallosValidacion().join(u'\n').toStdString();
}

// A ticket that no close sent (a handheld's close runs no fiscal step) is found by the queue as
// charged with no record, sent once, and can then be cancelled.
TEST_P(EnvioVerifactuTest, ATicketNoCloseSentIsSentByTheQueue)
{
    ticket("Tira", "FS", 40, "2026-03-14", 3);
    ticket("Tira", "FS", 41, "2026-03-14", 1, 4); // a room charge: never registered
    ticket("Tira", "", 42, "2026-03-10"); // closed before Verifactu: no series
    ticket("Tira", "", 43, "2026-03-14"); // a handheld's: no series either
    // The start date separates the two tickets without a series: 42, of the 10th, is left alone
    // and 43, of the 14th, is sent.
    sql(QStringLiteral("UPDATE VerifactuInit SET InitDate = '2026-03-11'"));
    auto puede = PuedeAnularseVerifactu(db(), 1, QStringLiteral("FS"), 40);
    ASSERT_TRUE(puede.ok());
    EXPECT_TRUE(*puede) << "no record yet";
    std::vector<AvisoVerifactu> avisos;
    auto enviados = ReenviaColaVerifactu(db(), avisos);
    ASSERT_TRUE(enviados.ok()) << enviados.error().toStdString();
    // Tickets 40 and 43. The room charge and the one before the start date are not counted.
    EXPECT_EQ(*enviados, 2);
    const auto altas = mw->peticiones("/invoices/invoice-entry");
    ASSERT_EQ(altas.size(), 2);
    EXPECT_EQ(cuerpo(altas[0])["InvoiceId"].toString(), QStringLiteral("FS40"));
    EXPECT_EQ(cuerpo(altas[1])["InvoiceId"].toString(), QStringLiteral("FS43"));
    // The lines had an empty series; finding them under FS shows that the send wrote it with the
    // mark.
    EXPECT_EQ(marcadas("Tira", "FS", 43), 2) << "under the department's series";
    EXPECT_EQ(marcadas("Tira", "FS", 40), 3);
    EXPECT_EQ(registro(QStringLiteral("FS40"))->value(QStringLiteral("EstadoEnvio")).toString(),
        QStringLiteral("Correcto"));
    EXPECT_FALSE(registro(QStringLiteral("FS41")));
    // Once more: nothing is left to send.
    EXPECT_EQ(ReenviaColaVerifactu(db(), avisos).value(), 0);
    // Still the two of the first pass: the marks and records keep a ticket from being sent twice.
    EXPECT_EQ(mw->peticiones("/invoices/invoice-entry").size(), 2);
    EXPECT_TRUE(PuedeAnularseVerifactu(db(), 1, QStringLiteral("FS"), 40).value());
    // Unlike the test above, the numbers differ, which shows the marks follow the credit note's
    // number and not the ticket's.
    ticket("Tira", "FR", 3, "2026-03-14");
    EXPECT_TRUE(AnulaFacturaVerifactu(
        db(), 1, QStringLiteral("FS40"), 40, QStringLiteral("FR"), 3, 1.10, false, avisos)
                    .value());
    EXPECT_EQ(marcadas("Tira", "FR", 3), 2);
}

// A modified ticket's pending record declares what its lines kept: a divided table's part of
// 3,34 at 10 % its 3,03 share of the table's base, not the 3,04 its total gives; a ticket no
// split made, its total's split.
TEST_P(EnvioVerifactuTest, APendingRecordDeclaresTheBaseADividedTablesPartKept)
{
    const struct
    {
        // parte holds the values for BaseParte, ComidaParte, BebidaParte and OtrosParte; in a
        // divided part the last three add up to its total, 2.23 + 1.11 + 0 = 3.34.
        const char *nombre, *parte, *base, *cuota;
    } casos[] = {
        { "part", "3.03, 2.23, 1.11, 0", "3.03", "0.31" },
        { "whole ticket", "NULL, NULL, NULL, NULL", "3.04", "0.30" },
    };
    // A new number for each row, since the lines and record of the first stay in the tables.
    int n = 50;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        ++n;
        sql(QStringLiteral("INSERT INTO Tira (Departamento, SerieTicket, N_Tiquet, Fecha, Fp0, "
                           "Imp0Iva, Tips, Unidades, Importe, Albaran, BaseParte, ComidaParte, "
                           "BebidaParte, OtrosParte) VALUES (1, 'FS', %1, '2026-03-14', 1, 3.34, "
                           "0, 1, 3.34, 0, %2)")
                .arg(n)
                .arg(QLatin1String(c.parte)));
        const auto cifra = [](const char *x) { return *Importe::fromText(QString::fromLatin1(x)); };
        // The arguments are equal for both rows but for the number, so the difference can come
        // only from the lines. With BaseParte 3.03 the tax is 3.34 - 3.03 = 0.31; with NULL the
        // total is split, 3.34 / 1.10 = 3.04 and 0.30.
        auto r = GrabaRegistroPendienteVerifactu(
            db(), 1, QStringLiteral("FS"), n, cifra("3.34"), Importe(), 1.10);
        ASSERT_TRUE(r.ok()) << r.error().toStdString();
        const auto f = registro(QStringLiteral("FS%1").arg(n));
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->value(QStringLiteral("EstadoEnvio")).toString(), QStringLiteral("Pending"));
        EXPECT_EQ(*Importe::fromVariant(f->value(QStringLiteral("TaxBase"))), cifra(c.base));
        EXPECT_EQ(*Importe::fromVariant(f->value(QStringLiteral("TaxAmount"))), cifra(c.cuota));
    }
}

KUZ_INSTANTIATE_DB_TEST(EnvioVerifactuTest);

} // namespace
