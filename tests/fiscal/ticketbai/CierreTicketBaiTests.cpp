// TicketBAI at the close of a charged table, on both engines, against the fake signer: the
// document chained to the department's head, the stamps on the closed lines, the detail row,
// the SEND after the commit, and every way the signer can fail.
#include "SitioTicketBai.h"
#include "charging/cierre/CierreMesa.h"
#include "charging/cierre/CierreMesaCobro.h"
#include "fiscal/ticketbai/CierreTicketBAI.h"
#include "fiscal/ticketbai/Crc8.h"
#include "hotel/EnlaceHotel.h"
#include "platform/core/Clock.h"
#include "support/EnlaceHotelFalso.h"
#include "support/FirmanteTBAIFalso.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QDir>
#include <QFile>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kuz;
using namespace kuz::terminal;
using namespace kuz::data;
using namespace kuz::charging;
using namespace kuz::fiscal::ticketbai;
using platform::Clock;
using platform::Importe;
using test::FirmanteTBAIFalso;

namespace {

using CierreTicketBaiTest = test::SitioTicketBai;
using test::eur;
using test::kBase;
using test::kBasePrueba;

// Every round signs normally and changes only what the SEND gets back, so the signature stamps are
// checked the same way four times while ESTADO and the reception fields vary. The rounds share one
// database: the tickets are 120 to 123 and each one moves the head for the next.
TEST_P(CierreTicketBaiTest, ASignedTicketCarriesTheSignersValuesAndItsReply)
{
    // The status the signer is told to answer and the status stored are kept apart, because a
    // reply that never arrives or cannot be read stores an empty ESTADO although the fake was set
    // to "00".
    struct Caso
    {
        const char *nombre;
        FirmanteTBAIFalso::Modo envio;
        const char *estado;
        const char *esperado; // ESTADO stored
        bool recibido; // a reception date
    };
    const Caso casos[] = {
        { "accepted", FirmanteTBAIFalso::Modo::Responde, "00", "00", true },
        { "rejected", FirmanteTBAIFalso::Modo::Responde, "01", "01", true },
        { "no answer to the SEND", FirmanteTBAIFalso::Modo::Silencio, "00", "", false },
        { "a SEND reply that is not XML", FirmanteTBAIFalso::Modo::NoXml, "00", "", false },
    };
    int numero = 120;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_firmante->modoEnvio = c.envio;
        m_firmante->estadoEnvio = QString::fromLatin1(c.estado);
        // Only the requests are cleared, so index 0 is this round's first request and the SEND
        // count is this round's alone. The fake's lists of identifiers, addresses and signed
        // documents keep growing, which is why they are read with last().
        m_firmante->peticiones.clear();
        const QString mesa = QStringLiteral("M%1").arg(numero);
        // Two lines, so that the stamp count of 2 further down fails if only the first line of the
        // ticket is updated.
        linea(mesa, 1, 2, "3,30");
        linea(mesa, 2, 1, "1,10");
        const int firmas = m_firmante->huellas.size();
        const ResultadoCierre r = cierra(mesa);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        ASSERT_EQ(r.estado.nTiquetActual, numero);
        // Exactly one signature more than before the close; without this check last() could hand
        // back the previous round's values.
        ASSERT_EQ(m_firmante->huellas.size(), firmas + 1);
        const QString huella = m_firmante->huellas.last();
        const QString url = m_firmante->urls.last();
        const QString firmado = m_firmante->firmados.last();
        EXPECT_EQ(test::validaTicketBAI(firmado), "");
        EXPECT_EQ(test::compruebaHuellaTBAI(huella), "");
        EXPECT_EQ(test::compruebaUrlQrTBAI(url, kBase), "");
        // The series is the department on two digits followed by the year on two: department 7 in
        // 2026 gives "0726".
        EXPECT_EQ(enlaceDe(0, "SerieFactura"), u"0726");
        EXPECT_EQ(enlaceDe(0, "NumFactura"), QString::number(numero));
        EXPECT_EQ(enlaceDe(0, "DescripcionDetalle"), u"Caña");
        // The document goes out as UTF-8 with the markup characters escaped: the bytes C3 A9 are
        // one accented letter, and the ampersand and angle brackets of the text become entities.
        EXPECT_TRUE(m_firmante->peticiones[0].documento.contains(
            "Caf\xc3\xa9 &amp; Txakoli &lt;\xc3\xb1&gt;"));

        // Every closed line carries the stamps; the detail row the same, with the reply.
        const QVariantList clave = { numero };
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = ? AND "
                                        "Huella_TBAI = ?"),
                      { numero, huella }),
            2);
        // Two lines match but five values come back, one row's columns, so the order by Secuencia
        // makes it the first line that is compared.
        const QStringList t = fila(QStringLiteral("SELECT Huella_TBAI, URL_QR_TBAI, "
                                                  "XML_FIRMADO_TBAI, Signature_TBAI, "
                                                  "COALESCE(RESPUESTA_TBAI, '') FROM Tira WHERE "
                                                  "N_Tiquet = ? ORDER BY Secuencia"),
            clave);
        ASSERT_EQ(t.size(), 5);
        EXPECT_EQ(t[1], url);
        EXPECT_EQ(t[2], firmado);
        // The length is checked apart from the value, since comparing with ExtraeSignatureTBAI
        // alone would still pass if that function began to return a longer or shorter piece.
        EXPECT_EQ(t[3].size(), 100);
        EXPECT_EQ(t[3], ExtraeSignatureTBAI(firmado));
        const QStringList d = fila(
            QStringLiteral("SELECT SerieFactura, Huella_TBAI, URL_QR_TBAI, Signature_TBAI, ESTADO, "
                           "Fecha_recepcion, Hora, FECHA_ENVIO, CODIGO_VALIDACION, "
                           "XML_FIRMADO_TBAI, COALESCE(RESPUESTA_TBAI, '') FROM TICKETBAI_DETALLE "
                           "WHERE DEPARTAMENTO = 7 AND Factura = ?"),
            clave);
        ASSERT_EQ(d.size(), 11);
        EXPECT_EQ(d[0], u"0726");
        EXPECT_EQ(d[1], huella);
        EXPECT_EQ(d[2], url);
        EXPECT_EQ(d[3], t[3]);
        EXPECT_EQ(d[4], QString::fromLatin1(c.esperado));
        // Both sides are booleans, so the check works in both directions: today's date with a
        // readable reply, and no such date without one.
        EXPECT_EQ(d[5].startsWith(QStringLiteral("2026-12-18")), c.recibido) << d[5].toStdString();
        // Hora follows the reception date and stays NULL, which fila shows as "<null>", when no
        // usable reply came.
        EXPECT_EQ(d[6] == u"<null>", !c.recibido);
        // FECHA_ENVIO is today's date in all four rounds, answered or not, so it cannot be used to
        // tell whether a reply arrived.
        EXPECT_TRUE(d[7].startsWith(QStringLiteral("2026-12-18")));
        // A validation code is stored only for the rejected document. The string_view makes this a
        // comparison of text; two plain char pointers would be compared by address.
        EXPECT_EQ(d[8],
            QString::fromLatin1(std::string_view(c.estado) == "01" && c.recibido ? "005" : ""));
        EXPECT_EQ(d[9], firmado);
        // The SEND carried the signed document; the lines got the reply too.
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 1);
        EXPECT_EQ(t[4], d[10]);
        // The raw reply is kept even when it is not XML: that round stores a non-empty
        // RESPUESTA_TBAI beside an empty ESTADO. Only silence leaves it empty.
        EXPECT_EQ(t[4].isEmpty(), c.envio == FirmanteTBAIFalso::Modo::Silencio);
        // The head moved to this ticket.
        EXPECT_EQ(cabeza(),
            QStringList({ QStringLiteral("0726"), QString::number(numero),
                QStringLiteral("2026-12-18"), t[3] }));
        // The message text is untouched even when the SEND fails, because the notices are put in
        // front of it for tickets left unsigned.
        EXPECT_EQ(m_zoom, u"texto");
        ++numero;
    }
    // Each document linked to the one before.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 4);
}

// One story told in order, where each step relies on the number and head left by the one before:
// 120 and 121 are signed, 122 finds the signer down, 123 is an invitation and 124 has to wait.
TEST_P(CierreTicketBaiTest, TheChainLinksEachSignedTicketToTheLastSignedOne)
{
    // The first document links to number - 1, signature "0" and today.
    linea(QStringLiteral("A"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("A")).tipo, ResultadoCierre::Cerrado);
    EXPECT_EQ(enlaceDe(0, "NumFacturaAnterior"), u"119");
    EXPECT_EQ(enlaceDe(0, "SignatureValueFirmaFacturaAnterior"), u"0");
    // The document writes dates as day-month-year, while the stored head has year-month-day, so
    // the date is converted when the link is written.
    EXPECT_EQ(enlaceDe(0, "FechaExpedicionFacturaAnterior"), u"18-12-2026");
    // The head is kept as four values in the order series, number, date and signature; indexes 0
    // and 3 are compared with the next document's link.
    const QStringList tras120 = cabeza();

    // A new year's first ticket names the new series and links to last year's.
    Clock::set(QDateTime(QDate(2027, 1, 1), QTime(0, 10)));
    m_firmante->peticiones.clear();
    linea(QStringLiteral("E"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("E")).tipo, ResultadoCierre::Cerrado);
    // Only the series changes with the year. The counter does not start again, so this ticket is
    // number 121 in series 0727 and links to 120 in series 0726.
    EXPECT_EQ(enlaceDe(0, "SerieFactura"), u"0727");
    EXPECT_EQ(enlaceDe(0, "SerieFacturaAnterior"), tras120[0]);
    EXPECT_EQ(enlaceDe(0, "NumFacturaAnterior"), u"120");
    EXPECT_EQ(enlaceDe(0, "SignatureValueFirmaFacturaAnterior"), tras120[3]);
    EXPECT_EQ(enlaceDe(0, "FechaExpedicionFacturaAnterior"), u"18-12-2026");
    const QStringList tras121 = cabeza();

    // Signer down: 122 closes unsigned, its detail row queued, the head where it was.
    m_firmante.reset();
    // With the fake destroyed nothing listens on its port any more, and m_firmante is null until a
    // new one is made, so none of its lists may be read in this step.
    linea(QStringLiteral("B"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("B")).tipo, ResultadoCierre::Cerrado);
    // The notice goes in front of the text already there, which is kept.
    EXPECT_EQ(m_zoom, kTextoSinConexion + QStringLiteral("texto"));
    // The unsigned row is written with empty strings in the stamp columns and ESTADO, but with a
    // NULL reception date. This row is what later holds back ticket 124.
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, URL_QR_TBAI, ESTADO, "
                                  "Fecha_recepcion FROM TICKETBAI_DETALLE WHERE Factura = 122")),
        QStringList({ "", "", "", "", "<null>" }));
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = 122 AND "
                                    "COALESCE(Huella_TBAI, '') = ''")),
        1);
    EXPECT_EQ(cabeza(), tras121);

    // An invitation takes 123 but is not reported.
    m_firmante = std::make_unique<FirmanteTBAIFalso>(kBase);
    // The new fake has its own port, so the row must point to it and the running settings must be
    // read again, or the next closes would still call the old port.
    sql(QStringLiteral("UPDATE TicketBai SET PUERTO = '%1'").arg(m_firmante->puerto()));
    // As the parameters dialog leaves the running settings when it saves the row.
    ASSERT_TRUE(RecargaAjustesTBAI().ok());
    linea(QStringLiteral("C"), 1, 1, "3,30");
    // The extra argument "4" is what makes this close an invitation. It uses up a number but adds
    // no detail row, so it does not join the queue.
    ASSERT_EQ(cierra(QStringLiteral("C"), "4").tipo, ResultadoCierre::Cerrado);
    EXPECT_TRUE(m_firmante->peticiones.empty());
    EXPECT_EQ(
        entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE WHERE Factura = 123")), 0);

    // 124 never links past the unsigned 122: it waits behind it in the queue, unsigned.
    m_zoom = QStringLiteral("texto");
    // The message text was put back just before, because the close of 122 had left its notice in
    // front of it and the exact comparison below would fail.
    linea(QStringLiteral("D"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("D")).tipo, ResultadoCierre::Cerrado);
    // The signer is up and reachable here, yet it is not even asked: the queued 122 alone decides
    // that 124 stays unsigned. That is also why the notice is the queue text and not the
    // no-connection one.
    EXPECT_TRUE(m_firmante->peticiones.empty());
    EXPECT_EQ(m_zoom, kTextoEnCola + QStringLiteral("texto"));
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, ESTADO FROM "
                                  "TICKETBAI_DETALLE WHERE Factura = 124")),
        QStringList({ "", "", "" }));
    EXPECT_EQ(cabeza(), tras121);
}

// Here the signer can be reached but its answer is missing or unusable. Each case must end as if
// it were down: the ticket closes, no stamp is stored, not even in part, and the head does not
// move.
TEST_P(CierreTicketBaiTest, TheSignersFailuresCloseTheTicketUnsigned)
{
    struct Caso
    {
        const char *nombre;
        FirmanteTBAIFalso::Modo modo;
    };
    // The first two cases give no answer at all. In the other three an answer arrives and has to
    // be refused as a whole, since a ticket with some stamps and no usable signature could not be
    // linked to.
    const Caso casos[] = {
        { "accepting but silent", FirmanteTBAIFalso::Modo::Silencio },
        { "closing the connection", FirmanteTBAIFalso::Modo::Cierra },
        { "a signed document without SignatureValue", FirmanteTBAIFalso::Modo::SinFirma },
        { "a signed document that is not XML", FirmanteTBAIFalso::Modo::NoXml },
        { "bytes that are not UTF-8", FirmanteTBAIFalso::Modo::NoUtf8 },
    };
    int numero = 120;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // modoFirma governs the answer to the signing request and modoEnvio the answer to the
        // SEND, so each can fail without the other.
        m_firmante->modoFirma = c.modo;
        m_zoom = QStringLiteral("texto");
        const QString mesa = QStringLiteral("M%1").arg(numero);
        linea(mesa, 1, 1, "3,30");
        const ResultadoCierre r = cierra(mesa);
        ASSERT_EQ(r.tipo, ResultadoCierre::Cerrado) << r.error.toStdString();
        EXPECT_EQ(m_zoom, kTextoSinConexion + QStringLiteral("texto"));
        EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, Signature_TBAI, URL_QR_TBAI, "
                                      "XML_FIRMADO_TBAI, ESTADO FROM TICKETBAI_DETALLE WHERE "
                                      "Factura = ?"),
                      { numero }),
            QStringList({ "", "", "", "", "" }));
        EXPECT_EQ(
            entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = ?"), { numero }), 1);
        // The requests are not cleared between rounds, so this zero covers all the rounds so far:
        // an unsigned document is never sent.
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
        // Four nulls mean that there is no head yet. No ticket is signed in this test, so it stays
        // that way through all five rounds.
        EXPECT_EQ(cabeza(), QStringList({ "<null>", "<null>", "<null>", "<null>" }));
        // Out of the queue, as once signed again: the next case's ticket does not wait behind it.
        sql(QStringLiteral("DELETE FROM TICKETBAI_DETALLE"));
        // The number is used up even though the ticket closed unsigned, so the rounds run from 120
        // to 124.
        ++numero;
    }
}

TEST_P(CierreTicketBaiTest, TestModeSendOffAndACustomer)
{
    // The row is changed before the test's first close and takes effect without a reload. After a
    // close it would not, as TheCloseUsesTheRunningSettings shows.
    sql(QStringLiteral("UPDATE TicketBai SET MODO_TEST = 1, ENVIA_HACIENDA = 0"));
    linea(QStringLiteral("A"), 1, 1, "3,30");
    EntradaCierre e = entrada(QStringLiteral("A"));
    e.desglose.datosCliente = true;
    // The step is held by the test instead of being left to the helper, so that the signing result
    // it brings back can be read after the close.
    PasoTicketBAI paso;
    paso.idCliente = 5;
    ASSERT_EQ(cierra(e, paso).tipo, ResultadoCierre::Cerrado);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
    const QString url
        = fila(QStringLiteral("SELECT URL_QR_TBAI FROM Tira WHERE N_Tiquet = 120")).value(0);
    EXPECT_EQ(test::compruebaUrlQrTBAI(url, kBasePrueba), "");
    // The signer answers with an address on the normal base; what is stored is the same address
    // moved to the test base, in the ticket lines and in the detail row alike.
    EXPECT_EQ(url, testModeQrUrl(m_firmante->urls.last(), kBase, kBasePrueba));
    EXPECT_EQ(fila(QStringLiteral("SELECT URL_QR_TBAI, ESTADO FROM TICKETBAI_DETALLE")),
        QStringList({ url, "" }));
    // The customer's country, in lower case in its row, is French.
    EXPECT_EQ(enlaceDe(0, "CodigoPais"), u"FR");
    EXPECT_EQ(test::validaTicketBAI(m_firmante->firmados.last()), "");
    EXPECT_TRUE(paso.firmado);
    EXPECT_EQ(paso.firma.huella, m_firmante->huellas.last());
}

// The signer may return the identifier percent-encoded, raw or with lower-case hex. The stored
// address must come out the same for all three, because a bare "+" in a query is commonly read
// back as a space and would change the identifier.
TEST_P(CierreTicketBaiTest, TheQrAddressCarriesTheIdentifierEncodedWhateverFormTheSignerUsed)
{
    using F = FirmanteTBAIFalso::FormaId;
    struct Caso
    {
        const char *nombre;
        F forma;
        bool modoTest;
    };
    const Caso casos[] = {
        { "encoded", F::Codificada, false },
        { "raw", F::Cruda, false },
        { "lower-case hex", F::Minusculas, false },
        { "raw, in test mode", F::Cruda, true },
    };
    // A "+" and a "/" in the identifier's third part, as about one signature in five has.
    m_firmante->inicioFirma = QStringLiteral("MWF/sdk+uSGRf");
    int numero = 120;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        m_firmante->formaId = c.forma;
        sql(QStringLiteral("UPDATE TicketBai SET MODO_TEST = %1").arg(c.modoTest ? 1 : 0));
        // From the second round on the settings are already running, so without this reload the
        // last case would still close in normal mode.
        ASSERT_TRUE(RecargaAjustesTBAI().ok());
        const QString mesa = QStringLiteral("M%1").arg(numero);
        linea(mesa, 1, 1, "3,30");
        ASSERT_EQ(cierra(mesa).tipo, ResultadoCierre::Cerrado);
        const QString huella = m_firmante->huellas.last();
        // A guard on the test itself: without both characters the three forms would be identical
        // and the rounds would prove nothing.
        ASSERT_TRUE(huella.contains(u'+') && huella.contains(u'/')) << huella.toStdString();
        const QString base = c.modoTest ? kBasePrueba : kBase;
        // The expected address is built by hand with upper-case hex, so "a+b/c" becomes
        // "a%2Bb%2Fc". The identifier is copied first because replace changes the string it is
        // called on.
        const QString url = base + QStringLiteral("?id=")
            + QString(huella)
                  .replace(u'+', QStringLiteral("%2B"))
                  .replace(u'/', QStringLiteral("%2F"));
        const QVariantList clave = { numero };
        for (const QString &guardada :
            { fila(QStringLiteral("SELECT URL_QR_TBAI FROM Tira WHERE N_Tiquet = ?"), clave)
                    .value(0),
                fila(QStringLiteral("SELECT URL_QR_TBAI FROM TICKETBAI_DETALLE WHERE Factura = ?"),
                    clave)
                    .value(0) }) {
            // The "&" after the identifier fixes where it ends; without it a longer identifier
            // with the same beginning would pass.
            EXPECT_TRUE(guardada.startsWith(url + u'&')) << guardada.toStdString();
            EXPECT_EQ(test::idDeUrlQrTBAI(guardada).toStdString(), huella.toStdString());
            EXPECT_EQ(test::compruebaUrlQrTBAI(guardada, base), "");
        }
        ++numero;
    }
}

// A cancel is not one more signer failure: a silent signer closes the ticket unsigned once the
// wait runs out, whereas a cancel during that wait undoes the whole close.
TEST_P(CierreTicketBaiTest, CancelDuringTheSigningWaitRollsTheCloseBackOnce)
{
    m_firmante->modoFirma = FirmanteTBAIFalso::Modo::Silencio;
    // The reply wait is made long so that the cancel ends it. If the wait ran out first, the
    // ticket would close unsigned and the result would be Cerrado.
    Param.lTimeOutRespuestaTBAI = 20000;
    // The request reaches the signer during the reply wait.
    m_firmante->alRecibir = [this](const FirmanteTBAIFalso::Peticion &) { m_servicio.cancela(); };
    linea(QStringLiteral("A"), 1, 1, "3,30");
    const ResultadoCierre r = cierra(QStringLiteral("A"));
    EXPECT_EQ(r.tipo, ResultadoCierre::Cancelado);
    EXPECT_EQ(r.aviso.mensaje, u"OPERACION CANCELADA");
    // The line is back among the open ones and the counter still says 120, the number a first
    // close takes, so the cancelled attempt leaves no gap in the numbering.
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TiraAbierta")), 1);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 0);
    EXPECT_EQ(
        entero(QStringLiteral("SELECT Tiquet FROM Departamentos WHERE IdDepartamento = 7")), 120);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TicketBai_Cadena")), 0);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 0);
}

// The credit note is signed by calling FirmaDocumentoCerrado directly, with no close around it, so
// the test writes the cancelled lines itself and fills in the document by hand.
TEST_P(CierreTicketBaiTest, ACreditNoteChainsUnderItsOwnSeries)
{
    linea(QStringLiteral("A"), 1, 1, "25,30");
    ASSERT_EQ(cierra(QStringLiteral("A")).tipo, ResultadoCierre::Cerrado);
    const QStringList tras120 = cabeza();
    // Its lines as a cancellation writes them, under the credit number 9.
    sql(QStringLiteral("INSERT INTO Tira (Departamento, Mesa, Secuencia, N_Tiquet, Albaran, "
                       "SerieTicket, Edo, Camarero, IDKuz, Categoria, Codigo, Unidades, Importe) "
                       "VALUES (7, 'A', 1, 9, 0, 'AB', 'Cobrado', 0, '', 1, 1, -1, 25.30)"));
    m_firmante->peticiones.clear();
    // The document names two things: nTiquet and serieTicket give the original ticket, 120, while
    // numero is the credit note's own number. serieSello and numeroSello choose the lines to
    // stamp, here series AB and number 9, so the two tickets must not be mixed up.
    DocumentoCerradoTBAI doc;
    doc.caso = CasoTBAI::Anulacion;
    doc.departamento = 7;
    doc.serieTicket
        = fila(QStringLiteral("SELECT COALESCE(SerieTicket, '') FROM Tira WHERE N_Tiquet = 120"))
              .value(0);
    doc.nTiquet = 120;
    doc.numero = 9;
    doc.serieSello = QStringLiteral("AB");
    doc.numeroSello = 9;
    PasoTicketBAI paso;
    paso.servicio = &m_servicio;
    const auto r = FirmaDocumentoCerrado(db(), doc, paso);
    ASSERT_TRUE(r.ok()) << r.error().toStdString();
    ASSERT_TRUE(*r);
    ASSERT_TRUE(paso.firmado);
    // The credit note takes the department's series with an "R" added and counts in its own
    // numbers.
    EXPECT_EQ(enlaceDe(0, "SerieFactura"), u"0726R");
    EXPECT_EQ(enlaceDe(0, "NumFactura"), u"9");
    // One unit of -1 at 25.30 gives a negative total, written without the trailing zero.
    EXPECT_EQ(enlaceDe(0, "ImporteTotalFactura"), u"-25.3");
    // There is one chain for the department, not one for each series: 9 in 0726R links to 120 in
    // 0726, although the numbers do not follow on.
    EXPECT_EQ(enlaceDe(0, "NumFacturaAnterior"), u"120");
    EXPECT_EQ(enlaceDe(0, "SignatureValueFirmaFacturaAnterior"), tras120[3]);
    EXPECT_EQ(test::validaTicketBAI(m_firmante->firmados.last()), "");
    // The credit note's lines got the stamps; ticket 120 kept its own.
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI FROM Tira WHERE N_Tiquet = 9")).value(0),
        paso.firma.huella);
    EXPECT_NE(fila(QStringLiteral("SELECT Huella_TBAI FROM Tira WHERE N_Tiquet = 120")).value(0),
        paso.firma.huella);
    EXPECT_EQ(fila(QStringLiteral("SELECT ESTADO FROM TICKETBAI_DETALLE WHERE SerieFactura = "
                                  "'0726R' AND Factura = 9")),
        QStringList({ "00" }));
    // The head is now the credit note, so the department's next document would link to 0726R.
    EXPECT_EQ(cabeza().value(0), u"0726R");
}

// A handheld's close is signed and chained inside its close, each ticket to the one before, and
// its lines carry the stamps and the ticket's series that its shorter copy into Tira leaves out:
// with pre-invoices too, whose tickets have a series.
TEST_P(CierreTicketBaiTest, AHandheldCloseIsSignedAndChainedInsideItsClose)
{
    linea(QStringLiteral("A"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("A")).tipo, ResultadoCierre::Cerrado);
    // With pre-invoices off the lines have no ticket series; with them on they have "A7". The
    // numbers follow the ordinary close above, which took 120, so both kinds of close share one
    // counter and one chain.
    const struct
    {
        const char *mesa;
        const char *preFactura;
        int numero;
        const char *serie; // the lines' ticket series
    } casos[] = {
        { "H", "0", 121, "" },
        { "P", "1", 122, "A7" },
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mesa);
        // The head is read before the close, as it is what this ticket must link to: 121 to 120,
        // then 122 to 121.
        const QStringList antes = cabeza();
        m_firmante->peticiones.clear();
        Param.PreFactura = QString::fromLatin1(c.preFactura);
        const QString mesa = QString::fromLatin1(c.mesa);
        linea(mesa, 1, 2, "3,30");
        PagosHandheld pagos;
        // All five payment slots are filled with zeros before the first is set to 6.60, the whole
        // of two units at 3.30. The payment texts use a decimal point, while eur takes a comma.
        for (int i = 0; i < 5; ++i)
            pagos[size_t(i)] = { QStringLiteral("0"), QStringLiteral("0"), QString(), QString() };
        pagos[0] = { QStringLiteral("1"), QStringLiteral("6.60"), QString(), QString() };
        int comensales = 1;
        Importe total = eur("6,60"), dto;
        hotel::InstalaEnlaceHotel(std::make_shared<test::EnlaceHotelFalso>());
        const bool cerrada = CierraMesaHandheld(7, 3, mesa, comensales, total, dto, pagos);
        hotel::ReiniciaEnlaceHotel();
        Param.PreFactura = QStringLiteral("0");
        // The result is checked only after the hotel link and PreFactura are restored: a failed
        // ASSERT leaves the test at once and would pass both on to the tests that follow.
        ASSERT_TRUE(cerrada);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 1);
        EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 1);
        EXPECT_EQ(enlaceDe(0, "NumFactura"), QString::number(c.numero));
        EXPECT_EQ(enlaceDe(0, "NumFacturaAnterior"), antes.value(1));
        EXPECT_EQ(enlaceDe(0, "SignatureValueFirmaFacturaAnterior"), antes.value(3));
        // COALESCE lets the case without a series match whether the column holds NULL or an empty
        // string.
        EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira WHERE N_Tiquet = ? AND "
                                        "Huella_TBAI = ? AND COALESCE(SerieTicket, '') = ?"),
                      { c.numero, m_firmante->huellas.last(), QString::fromLatin1(c.serie) }),
            1);
        EXPECT_EQ(fila(QStringLiteral("SELECT ESTADO FROM TICKETBAI_DETALLE WHERE Factura = ?"),
                      { c.numero }),
            QStringList({ "00" }));
        EXPECT_EQ(cabeza().value(1), QString::number(c.numero));
        EXPECT_EQ(test::validaTicketBAI(m_firmante->firmados.last()), "");
    }
}

// The close reads the running settings, not the row: a change of the row waits for the
// settings to be read again, as the parameters dialog does when it saves it. The staged rows
// take the stamps when a print reads them.
TEST_P(CierreTicketBaiTest, TheCloseUsesTheRunningSettings)
{
    linea(QStringLiteral("A"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("A")).tipo, ResultadoCierre::Cerrado);
    // The requests are never cleared in this test, so the counts add up over A, B and C.
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 1);
    // The staged rows are stamped by this separate call, made before the next close so that they
    // are compared with A's values.
    ASSERT_TRUE(AplicaSellosStaged(db()).ok());
    EXPECT_EQ(fila(QStringLiteral("SELECT Huella_TBAI, URL_QR_TBAI, XML_FIRMADO_TBAI FROM "
                                  "TiraTemp")),
        QStringList(
            { m_firmante->huellas.last(), m_firmante->urls.last(), m_firmante->firmados.last() }));

    sql(QStringLiteral("UPDATE TicketBai SET ENVIA_HACIENDA = 0"));
    linea(QStringLiteral("B"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("B")).tipo, ResultadoCierre::Cerrado);
    // B is still sent although the row already says not to, which takes the count from 1 to 2.
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 2);

    ASSERT_TRUE(RecargaAjustesTBAI().ok());
    linea(QStringLiteral("C"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("C")).tipo, ResultadoCierre::Cerrado);
    // C is signed but not sent: the third SIGN arrives while the SEND count stays at 2, so turning
    // the sending off does not turn the signing off.
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SIGN")), 3);
    EXPECT_EQ(m_firmante->cuenta(QStringLiteral("SEND")), 2);
}

// A missing row is not an error for the close: the ticket closes with its line as usual, and the
// signer is not contacted.
TEST_P(CierreTicketBaiTest, NoSettingsRowLeavesTicketBaiOff)
{
    sql(QStringLiteral("DELETE FROM TicketBai"));
    linea(QStringLiteral("A"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("A")).tipo, ResultadoCierre::Cerrado);
    EXPECT_TRUE(m_firmante->peticiones.empty());
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM TICKETBAI_DETALLE")), 0);
    EXPECT_EQ(entero(QStringLiteral("SELECT COUNT(*) FROM Tira")), 1);
}

TEST_P(CierreTicketBaiTest, TheRecipientsCountryComesFromItsName)
{
    // The three new customers cover a known name with spaces around it, a name that is no country
    // and a NULL.
    sql(QStringLiteral("INSERT INTO Clientes (Idcliente, NIF, Nombre, Pais) VALUES "
                       "(6, 'B12345678', 'Txoko', ' España '), (7, 'B1', 'Narnia S.A.', 'Narnia'), "
                       "(8, 'B2', 'Sin país', NULL)"));
    struct Caso
    {
        int cliente;
        const char *pais;
    };
    // The name in any case; an unknown name and a missing customer are Spanish.
    const Caso casos[] = { { 5, "FR" }, { 6, "ES" }, { 7, "ES" }, { 8, "ES" }, { 99, "ES" } };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cliente);
        // A customer that does not exist is not an error either: 99 gives a valid recipient with
        // country ES and an empty name.
        const auto d = DestinatarioCliente(db(), c.cliente);
        ASSERT_TRUE(d.ok()) << d.error().toStdString();
        EXPECT_EQ(d->pais.toStdString(), c.pais);
    }
    EXPECT_EQ(DestinatarioCliente(db(), 5)->nombre, u"Jean Dupont");
    EXPECT_TRUE(DestinatarioCliente(db(), 99)->nombre.isEmpty());
}

TEST_P(CierreTicketBaiTest, TheCopyOfEachDocumentAndTheConnectionTest)
{
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    // The program path is global and the copies are written under it, so it is kept here and put
    // back once the files have been checked.
    const QString programa = cRutaPrograma;
    cRutaPrograma = carpeta.path() + u'/';
    // Off: no copy.
    linea(QStringLiteral("A"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("A")).tipo, ResultadoCierre::Cerrado);
    EXPECT_FALSE(QDir(carpeta.filePath(QStringLiteral("qa_output"))).exists());
    // On: the unsigned document, named by its series and number: another department's copy of
    // the same number stays, and nothing is left beside the copies.
    sql(QStringLiteral("UPDATE TicketBai SET GRABA_XML = 1"));
    // As the parameters dialog leaves the running settings when it saves the row.
    ASSERT_TRUE(RecargaAjustesTBAI().ok());
    ASSERT_TRUE(QDir().mkpath(carpeta.filePath(QStringLiteral("qa_output"))));
    {
        // The inner block closes the file, and so writes it to disk, before the next close works
        // in the same folder.
        QFile otra(carpeta.filePath(QStringLiteral("qa_output/0826-121.xml")));
        ASSERT_TRUE(otra.open(QIODevice::WriteOnly));
        otra.write("<otro/>");
    }
    m_firmante->peticiones.clear();
    linea(QStringLiteral("B"), 1, 1, "3,30");
    ASSERT_EQ(cierra(QStringLiteral("B")).tipo, ResultadoCierre::Cerrado);
    QFile f(carpeta.filePath(QStringLiteral("qa_output/0726-121.xml")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A took 120, so B's copy is 0726-121. It must match byte for byte the document in B's first
    // request, the one sent to be signed.
    EXPECT_EQ(f.readAll(), m_firmante->peticiones.front().documento);
    QFile otra(carpeta.filePath(QStringLiteral("qa_output/0826-121.xml")));
    ASSERT_TRUE(otra.open(QIODevice::ReadOnly));
    EXPECT_EQ(otra.readAll(), "<otro/>");
    // Hidden and system files are listed too, so that a temporary file left over from the writing
    // would show up.
    EXPECT_EQ(QDir(carpeta.filePath(QStringLiteral("qa_output")))
                  .entryList(QDir::Files | QDir::Hidden | QDir::System),
        QStringList({ QStringLiteral("0726-121.xml"), QStringLiteral("0826-121.xml") }));
    cRutaPrograma = programa;

    // LIST: the third field of the service's answer.
    // LIST: the third field of the service's answer; no answer is told apart from any reply,
    // and so is a site without the row.
    auto prueba = PruebaServicioTBAI(m_servicio);
    ASSERT_TRUE(prueba.ok()) << prueba.error().toStdString();
    // The result has two layers: an error, or an optional text that is empty when nobody answered.
    // The value_or text only makes a failure here readable.
    EXPECT_EQ(prueba->value_or(QStringLiteral("(sin respuesta)")), u"Certificado 1: PRUEBAS");
    m_firmante.reset();
    prueba = PruebaServicioTBAI(m_servicio);
    ASSERT_TRUE(prueba.ok());
    EXPECT_FALSE(prueba->has_value());
    sql(QStringLiteral("DELETE FROM TicketBai"));
    // Only the missing row is reported as an error, and it is noticed with no call to
    // RecargaAjustesTBAI.
    EXPECT_EQ(PruebaServicioTBAI(m_servicio).error(), u"No hay configuración de TicketBAI");
}

// GoogleTest runs a TEST_P body only for a suite that is instantiated, so without this line none
// of the tests above would run on either engine.
KUZ_INSTANTIATE_DB_TEST(CierreTicketBaiTest);

} // namespace
