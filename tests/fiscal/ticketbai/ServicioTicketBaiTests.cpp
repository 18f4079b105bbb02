/*
 * Exercises the signing service over loopback sockets: what goes on the wire, how replies are
 * framed and parsed, how each kind of wait ends, and that one exchange does not mix with another.
 * Small helpers build a request document and pair one socket with one service aimed at a local
 * port. The far end is either the fake signer, which records requests and can delay or withhold
 * its answer, or a raw server that replays chosen bytes. Some checks skip the network and feed the
 * frame buffer or the XML readers directly. Tests that act in the middle of a wait do it through
 * the service's callbacks and timers, which run because the wait keeps processing events.
 */
#include "ApoyoTicketBai.h"
#include "fiscal/ticketbai/FacturaTicketBAI.h"
#include "fiscal/ticketbai/ServicioTicketBAI.h"
#include "support/FirmanteTBAIFalso.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace kuz;
using namespace kuz::fiscal::ticketbai;

namespace {

// One line of one unit whose amount equals the total, so the document adds up whatever the number.
// Only the number and the description vary between tests.
PeticionTBAI peticion(int numero, const QString &desc = QStringLiteral("Café"))
{
    PeticionTBAI p;
    p.emisor = test::emisorDemo();
    p.serie = QStringLiteral("0726");
    p.numero = numero;
    p.expedicion = QDateTime(QDate(2026, 12, 18), QTime(10, 0));
    p.lineas = { { desc, 1, platform::Importe::fromUnits(11000), false } };
    p.total = platform::Importe::fromUnits(11000);
    p.factorIva = 1.10;
    // Links to the number just before, in the same series and on the same day: 120 names 119 as
    // its predecessor.
    p.anterior = { p.serie, numero - 1, p.expedicion.date(), QStringLiteral("0") };
    return p;
}

// A request that cannot be built gives an empty document instead of stopping here, so the failure
// shows up in the caller's own checks.
QByteArray documento(int numero, const QString &desc = QStringLiteral("Café"))
{
    return DocumentoTicketBAI(peticion(numero, desc)).valueOr({});
}

// A server that answers every request with fixed chunks, and keeps the bytes it read.
class ServidorCrudo : public QObject
{
public:
    // The bytes read pile up in one buffer that is not cleared between requests, so each instance
    // is meant to serve a single exchange.
    explicit ServidorCrudo(QList<QByteArray> trozos)
        : m_trozos(std::move(trozos))
    {
        // Port 0 lets the system pick a free one; puerto() then tells the client which it was.
        m_servidor.listen(QHostAddress::LocalHost, 0);
        connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *s = m_servidor.nextPendingConnection();
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] {
                leido += s->readAll();
                // A request may arrive in several reads, so nothing is answered until it is whole.
                // LIST carries no terminator and has to be matched by its full text.
                if (!leido.endsWith("<EOF>") && leido != "LIST")
                    return;
                // Chunks leave 30 ms apart, at 0, 30, 60 and so on, so the client can see them as
                // separate reads. The socket is the timer's context: if it is destroyed first, the
                // pending chunks are dropped.
                for (int i = 0; i < m_trozos.size(); ++i)
                    QTimer::singleShot(30 * i, s, [s, t = m_trozos[i]] {
                        s->write(t);
                        // Pushes the chunk out now instead of leaving it buffered to join the next
                        // one.
                        s->flush();
                    });
            });
        });
    }
    quint16 puerto() const { return m_servidor.serverPort(); }
    QByteArray leido;

private:
    QTcpServer m_servidor;
    QList<QByteArray> m_trozos;
};

// The service works on a socket it is handed, so the socket is declared first: it exists before
// the service and is destroyed after it.
struct Cliente
{
    QTcpSocket socket;
    ServicioTicketBAI servicio { &socket, true };
    // The limits are milliseconds: first the bound for connecting, then the one for the reply.
    // Tests shorten the second to reach a time-out quickly, or lengthen it to prove that something
    // else ended the wait.
    Cliente(quint16 puerto, LimitesTBAI l = { 2000, 1500 })
    {
        // The third setting is padded with blanks on purpose; the signer is expected to receive it
        // as "3".
        servicio.configura(
            QStringLiteral("127.0.0.1"), QString::number(puerto), QStringLiteral(" 3 "), l);
    }
};

TEST(TicketBaiServicio, RequestsGoOnTheWireAsUtf8WithTheirFields)
{
    test::FirmanteTBAIFalso firmante;
    Cliente c(firmante.puerto());
    const QByteArray doc = documento(120);
    // The signed text returned here is what the SEND below carries, so one client runs both
    // exchanges in turn.
    const RespuestaFirma f = c.servicio.FirmaTicketBAI(doc);
    ASSERT_TRUE(f.respondido());
    EXPECT_EQ(c.servicio.comando(), u"SIGN");
    const RespuestaEnvio e = c.servicio.EnviaTicketBAI(f.xmlFirmado);
    ASSERT_EQ(e.fin, FinEspera::Respondido);
    EXPECT_EQ(c.servicio.comando(), u"SEND");
    ASSERT_EQ(firmante.peticiones.size(), 2u);
    EXPECT_EQ(firmante.peticiones[0].comando, u"SIGN");
    EXPECT_EQ(firmante.peticiones[0].segundo, u"3");
    // "Café" as UTF-8: the signer parses what was built.
    EXPECT_EQ(firmante.peticiones[0].documento, doc);
    EXPECT_TRUE(doc.contains("Caf\xc3\xa9"));
    EXPECT_EQ(firmante.peticiones[1].comando, u"SEND");
    // SEND puts "1" in its second field, not the configured "3" that SIGN uses.
    EXPECT_EQ(firmante.peticiones[1].segundo, u"1");
    EXPECT_EQ(QString::fromUtf8(firmante.peticiones[1].documento), f.xmlFirmado);
    // The terminator belongs to the framing: it must not stay in the document that is stored and
    // sent on.
    EXPECT_FALSE(f.xmlFirmado.contains(QStringLiteral("<EOF>")));

    // This reply has no terminator and must still be accepted: the list request is not held to the
    // framing rule of SIGN and SEND. The text wanted is the third field.
    ServidorCrudo crudo({ "YEP\tx\tLISTA DE CERTIFICADOS" });
    Cliente l(crudo.puerto());
    EXPECT_EQ(l.servicio.prueba().value_or(QStringLiteral("?")), u"LISTA DE CERTIFICADOS");
    EXPECT_EQ(crudo.leido, "LIST");
}

TEST(TicketBaiServicio, RepliesSplitAnywhereCompleteOnlyWithTheirTerminator)
{
    const QByteArray respuesta = "YEP\tTBAI-1\thttps://q/?id=1\t<a>Caf\xc3\xa9\tcon tab</a><EOF>";
    struct Caso
    {
        const char *nombre;
        QList<QByteArray> trozos;
        FinEspera fin;
    };
    // The offsets are bytes. The first 33 end just after "Caf", so cutting at 34 leaves the first
    // byte of the two-byte "é" in one chunk and the second in the next; decoding each chunk by
    // itself would spoil it.
    const Caso casos[] = {
        { "whole", { respuesta }, FinEspera::Respondido },
        { "three chunks", { respuesta.left(10), respuesta.mid(10, 23), respuesta.mid(33) },
            FinEspera::Respondido },
        { "split inside the terminator",
            { respuesta.left(respuesta.size() - 3), respuesta.right(3) }, FinEspera::Respondido },
        { "split inside a UTF-8 character", { respuesta.left(34), respuesta.mid(34) },
            FinEspera::Respondido },
        { "lower-case terminator", { respuesta.left(respuesta.size() - 5) + "<eof>" },
            FinEspera::Respondido },
        { "no YEP", { respuesta.mid(3) }, FinEspera::SinRespuesta },
        { "no terminator", { respuesta.left(respuesta.size() - 5) }, FinEspera::SinRespuesta },
        { "bytes that are not UTF-8", { "YEP\tTBAI-1\turl\t<a>\xff</a><EOF>" },
            FinEspera::SinRespuesta },
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nombre);
        ServidorCrudo s(caso.trozos);
        // 600 ms is well beyond the last chunk, due at 60 ms, and keeps the cases that end without
        // a valid reply short.
        Cliente c(s.puerto(), { 2000, 600 });
        const RespuestaFirma r = c.servicio.FirmaTicketBAI(documento(5));
        EXPECT_EQ(r.fin, caso.fin);
        if (caso.fin != FinEspera::Respondido)
            continue;
        EXPECT_EQ(r.huella, u"TBAI-1");
        EXPECT_EQ(r.urlQr, u"https://q/?id=1");
        // The last field takes the rest: a TAB inside the document does not cut it.
        EXPECT_EQ(r.xmlFirmado, QStringLiteral("<a>Café\tcon tab</a>"));
    }
}

// A reply that never ends grows to no more than the largest signed document: past it, what came
// is dropped, and the next reply reads whole.
TEST(TicketBaiServicio, AnEndlessReplyIsDroppedPastTheLargestDocument)
{
    TramaTBAI trama;
    const QByteArray mega(1 << 20, 'x');
    EXPECT_TRUE(trama.anade("YEP\tTBAI-1\turl\t<a>"));
    bool descartada = false;
    // Up to 64 MiB are offered, so the limit has to lie below that for the drop to be seen. The
    // buffer is measured after each addition, including the one that is refused.
    for (int i = 0; i < 64 && !descartada; ++i) {
        descartada = !trama.anade(mega);
        EXPECT_LE(trama.bytes().size(), TramaTBAI::kMaxBytes);
    }
    EXPECT_TRUE(descartada);
    EXPECT_TRUE(trama.bytes().isEmpty());
    // The start of the dropped reply must leave nothing behind: had "YEP" and its fields stayed,
    // field 1 would read TBAI-1.
    EXPECT_TRUE(trama.anade("YEP\tTBAI-2\turl\t<a/><EOF>"));
    ASSERT_TRUE(trama.completa());
    EXPECT_EQ(trama.campos(4)->value(1), u"TBAI-2");
}

TEST(TicketBaiServicio, EveryWaitEndsAtItsBound)
{
    // Listening and closing again yields a port that was free a moment ago, so connecting to it is
    // refused.
    QTcpServer nadie;
    ASSERT_TRUE(nadie.listen(QHostAddress::LocalHost, 0));
    const quint16 libre = nadie.serverPort();
    nadie.close();
    {
        SCOPED_TRACE("nothing listening");
        Cliente c(libre, { 3000, 3000 });
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(c.servicio.FirmaTicketBAI(documento(1)).fin, FinEspera::SinConexion);
        EXPECT_LT(t.elapsed(), 3000); // refused at once, not at the bound
    }
    {
        SCOPED_TRACE("no service configured");
        // Port 0 stands for a service that was not set up; it ends as no connection, like a
        // refused one.
        Cliente c(0);
        EXPECT_EQ(c.servicio.FirmaTicketBAI(documento(1)).fin, FinEspera::SinConexion);
    }
    {
        SCOPED_TRACE("accepting but silent");
        test::FirmanteTBAIFalso firmante;
        firmante.modoFirma = test::FirmanteTBAIFalso::Modo::Silencio;
        Cliente c(firmante.puerto(), { 2000, 300 });
        QElapsedTimer t;
        t.start();
        const RespuestaFirma r = c.servicio.FirmaTicketBAI(documento(1));
        EXPECT_EQ(r.fin, FinEspera::SinRespuesta);
        // 50 ms under the 300 ms bound, to allow for timer granularity. The wait must really last,
        // not give up early.
        EXPECT_GE(t.elapsed(), 250);
        EXPECT_TRUE(r.huella.isEmpty() && r.urlQr.isEmpty() && r.xmlFirmado.isEmpty());
    }
    {
        SCOPED_TRACE("a malformed document is refused and the connection closed");
        test::FirmanteTBAIFalso firmante;
        // The reply bound of 5000 ms lies above the 4000 ms checked below, so passing means the
        // closed connection ended the wait, not the time-out.
        Cliente c(firmante.puerto(), { 2000, 5000 });
        QElapsedTimer t;
        t.start();
        EXPECT_EQ(c.servicio.FirmaTicketBAI("<T:TicketBai><roto></T:TicketBai>").fin,
            FinEspera::SinRespuesta);
        EXPECT_LT(t.elapsed(), 4000);
    }
}

TEST(TicketBaiServicio, ALateReplyNeverReachesTheNextExchange)
{
    test::FirmanteTBAIFalso firmante;
    // The reply is due at 500 ms but the client gives up at 200, so it comes out after its
    // exchange has ended.
    firmante.retrasoMs = 500;
    Cliente c(firmante.puerto(), { 2000, 200 });
    EXPECT_EQ(c.servicio.FirmaTicketBAI(documento(1)).fin, FinEspera::SinRespuesta);
    firmante.retrasoMs = 0;
    // The first reply comes out meanwhile, on the connection the time-out closed.
    QElapsedTimer t;
    t.start();
    // Keeps events running past the 500 ms delay, so the late reply has its chance to arrive
    // before the second request is made.
    while (t.elapsed() < 600)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const RespuestaFirma r = c.servicio.FirmaTicketBAI(documento(2));
    ASSERT_TRUE(r.respondido());
    EXPECT_TRUE(r.urlQr.contains(QStringLiteral("&nf=2&"))) << r.urlQr.toStdString();
    // Two URLs show the signer did produce the first answer; the client must hold the second one,
    // for number 2.
    ASSERT_EQ(firmante.urls.size(), 2);
    EXPECT_EQ(r.urlQr, firmante.urls[1]);
}

TEST(TicketBaiServicio, CancelEndsTheWaitAtOnce)
{
    test::FirmanteTBAIFalso firmante;
    firmante.modoFirma = test::FirmanteTBAIFalso::Modo::Silencio;
    Cliente c(firmante.puerto(), { 2000, 10000 });
    QStringList estados;
    c.servicio.alEstado = [&](const QString &e) { estados << e; };
    c.servicio.alEsperar = [&] {
        // Two states seen means connecting is over and the wait for the signature has begun. The
        // cancel is put off 50 ms so that it lands inside that wait.
        if (c.servicio.esperando() && estados.size() == 2)
            QTimer::singleShot(50, &c.servicio, [&] { c.servicio.cancela(); });
    };
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(c.servicio.FirmaTicketBAI(documento(1)).fin, FinEspera::Cancelado);
    // Half the 10000 ms reply bound, so a time-out cannot pass for a cancel.
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(estados,
        QStringList({ ServicioTicketBAI::kConectando, ServicioTicketBAI::kEsperandoFirma }));
}

// One service, one exchange: a SIGN asked for while a SEND waits for the authority (another
// close run from inside that wait) is refused at once and the SEND keeps its socket and reply.
TEST(TicketBaiServicio, TbaiExchangeRaceASignStartedDuringASendIsRefusedAndTheSendKeepsItsReply)
{
    test::FirmanteTBAIFalso firmante;
    firmante.retrasoMs = 400;
    Cliente c(firmante.puerto(), { 2000, 10000 });
    const RespuestaFirma f = c.servicio.FirmaTicketBAI(documento(120));
    ASSERT_TRUE(f.respondido());

    bool esperandoHacienda = false, programada = false, enCursoDurante = false;
    // Stays empty if the nested call never ran, which is different from a call that was refused.
    std::optional<RespuestaFirma> segunda;
    QString comandoDurante;
    c.servicio.alEstado
        = [&](const QString &e) { esperandoHacienda = e == ServicioTicketBAI::kEsperandoHacienda; };
    c.servicio.alEsperar = [&] {
        // Acts once, and only while the SEND waits for the authority.
        if (!esperandoHacienda || programada)
            return;
        programada = true;
        // Fires about 50 ms into a wait whose answer takes 400, so the nested SIGN runs from the
        // event loop while the SEND is still open.
        QTimer::singleShot(50, &c.servicio, [&] {
            segunda = c.servicio.FirmaTicketBAI(documento(121));
            // Read right after the refusal: the refused call must not have replaced the command in
            // progress.
            comandoDurante = c.servicio.comando();
            enCursoDurante = ServicioTicketBAI::algunoEnCurso();
        });
    };
    const RespuestaEnvio e = c.servicio.EnviaTicketBAI(f.xmlFirmado);
    c.servicio.alEsperar = nullptr;
    c.servicio.alEstado = nullptr;

    ASSERT_TRUE(segunda.has_value());
    EXPECT_EQ(segunda->fin, FinEspera::Ocupado);
    EXPECT_TRUE(segunda->huella.isEmpty());
    EXPECT_EQ(comandoDurante, u"SEND");
    EXPECT_TRUE(enCursoDurante);
    ASSERT_EQ(e.fin, FinEspera::Respondido);
    EXPECT_EQ(LeeRespuestaTBAI(e.respuesta)[0], u"00");
    // Only the first SIGN reached the signer; the refused one was turned away before anything was
    // sent.
    EXPECT_EQ(firmante.cuenta(QStringLiteral("SIGN")), 1);
    EXPECT_EQ(firmante.cuenta(QStringLiteral("SEND")), 1);

    // Once the SEND is done the service is free, and whatever waited for it runs.
    EXPECT_FALSE(ServicioTicketBAI::algunoEnCurso());
    bool libre = false;
    // With nothing in progress the callback runs inside this call, so the flag can be checked on
    // the next line.
    ServicioTicketBAI::cuandoLibres([&] { libre = true; });
    EXPECT_TRUE(libre);
    EXPECT_TRUE(c.servicio.FirmaTicketBAI(documento(121)).respondido());
}

TEST(TicketBaiServicio, TheAuthoritysReplyAndTheSignatureAreReadByNamespace)
{
    struct Caso
    {
        const char *nombre;
        QString respuesta;
        // In order: state, reception date, description, validation code and validation
        // description. A reply that cannot be read gives five empty strings.
        std::array<QString, 5> campos;
    };
    // Two elements are called Descripcion, so they must be told apart by their parent. The text
    // also ends in the terminator, which is not XML and must not spoil the reading.
    const QString conValidacion = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><T:TicketBaiResponse "
        "xmlns:T=\"urn:ticketbai:emision\">"
        "<Salida><FechaRecepcion>18-12-2026 21:30:05</FechaRecepcion><Estado>01</Estado>"
        "<Descripcion>Rechazado</Descripcion><ResultadosValidacion><Codigo>005</Codigo>"
        "<Descripcion>Firma inválida</Descripcion></ResultadosValidacion></Salida>"
        "</T:TicketBaiResponse><EOF>");
    const Caso casos[] = {
        { "rejected with a validation result, prefix T:", conValidacion,
            { QStringLiteral("01"), QStringLiteral("18-12-2026 21:30:05"),
                QStringLiteral("Rechazado"), QStringLiteral("005"),
                QStringLiteral("Firma inválida") } },
        { "accepted, no validation result",
            QStringLiteral("<ns2:TicketBaiResponse xmlns:ns2=\"urn:ticketbai:emision\"><Salida>"
                           "<FechaRecepcion>x</FechaRecepcion><Estado>00</Estado><Descripcion>Ok"
                           "</Descripcion></Salida></ns2:TicketBaiResponse>"),
            { QStringLiteral("00"), QStringLiteral("x"), QStringLiteral("Ok"), QString(),
                QString() } },
        { "not XML", QStringLiteral("Error interno"), {} },
        { "another namespace",
            QStringLiteral("<ns2:TicketBaiResponse xmlns:ns2=\"urn:otro\"><Salida><Estado>00"
                           "</Estado></Salida></ns2:TicketBaiResponse>"),
            {} },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_EQ(LeeRespuestaTBAI(c.respuesta), c.campos);
    }

    // Longer than the 100 characters the link keeps, so the cut is visible.
    const QString largo(180, u'A');
    const QString firmado
        = QStringLiteral("<T:TicketBai xmlns:T=\"urn:ticketbai:emision\"><x:Signature "
                         "xmlns:x=\"http://www.w3.org/2000/09/xmldsig#\"><x:SignatureValue>")
        + largo + QStringLiteral("</x:SignatureValue></x:Signature></T:TicketBai><EOF>");
    EXPECT_EQ(ExtraeSignatureTBAI(firmado), QString(100, u'A'));
    // The right element name outside the XML signature namespace does not count.
    EXPECT_EQ(ExtraeSignatureTBAI(QStringLiteral("<a><SignatureValue>x</SignatureValue></a>")), "");
    EXPECT_EQ(ExtraeSignatureTBAI(QStringLiteral("no es XML")), "");
}

// Signing libraries wrap SignatureValue at 64 or 76 columns, with LF, CR LF or a CR reference,
// and may indent it: the link is its first 100 base64 characters all the same, and a link kept
// with a line break by an earlier version is written without it.
TEST(TicketBaiServicio, TbaiWrappedSignatureIsReadWithoutItsLineBreaks)
{
    QString base64;
    // Steps of 7 through 64 characters visit every one before repeating, so a lost or displaced
    // character near a line break changes the result. A run of one letter would hide it.
    for (int i = 0; base64.size() < 344; ++i)
        base64 += QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
                      .at((i * 7) % 64);
    // The value also starts and ends with a break, as when the tags stand on lines of their own.
    const auto envuelto = [&](int columnas, const QString &salto, const QString &sangria) {
        QString t = salto + sangria;
        for (qsizetype i = 0; i < base64.size(); i += columnas)
            t += base64.mid(i, columnas) + salto + sangria;
        return t;
    };
    struct Caso
    {
        const char *nombre;
        QString valor;
    };
    // The first 100 characters cross a break at either width: 76 + 24 or 64 + 36. An XML parser
    // turns a literal CR LF into LF, but a CR written as a reference reaches the reader as a real
    // CR.
    const Caso casos[] = {
        { "76 columns, LF", envuelto(76, QStringLiteral("\n"), QString()) },
        { "64 columns, LF", envuelto(64, QStringLiteral("\n"), QString()) },
        { "76 columns, CR LF", envuelto(76, QStringLiteral("\r\n"), QString()) },
        { "76 columns, a CR reference", envuelto(76, QStringLiteral("&#13;\n"), QString()) },
        { "64 columns, indented", envuelto(64, QStringLiteral("\n"), QStringLiteral("\t  ")) },
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString firmado
            = QStringLiteral("<T:TicketBai xmlns:T=\"urn:ticketbai:emision\"><ds:Signature "
                             "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\"><ds:SignatureValue>")
            + c.valor + QStringLiteral("</ds:SignatureValue></ds:Signature></T:TicketBai><EOF>");
        EXPECT_EQ(ExtraeSignatureTBAI(firmado).toStdString(), base64.left(100).toStdString());
    }

    PeticionTBAI p = peticion(120);
    // The other direction: 64 + 36 characters with a CR LF between them, held as the previous
    // signature, must come out as the plain 100 in the new document.
    p.anterior = { p.serie, 119, p.expedicion.date(),
        base64.left(64) + QStringLiteral("\r\n") + base64.mid(64, 36) };
    const auto e = test::elementos(DocumentoTicketBAI(p).valueOr({}));
    EXPECT_EQ(
        e.value(QStringLiteral(
                    "HuellaTBAI/EncadenamientoFacturaAnterior/SignatureValueFirmaFacturaAnterior"))
            .toStdString(),
        base64.left(100).toStdString());
}

} // namespace
