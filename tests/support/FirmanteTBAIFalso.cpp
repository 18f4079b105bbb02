/*
 * Plays a TicketBAI signing service for tests. A local TCP server gathers the bytes of each
 * connection until a request is whole, records it, shows it to `alRecibir`, builds the reply and
 * sends it at once, late or in pieces. A SIGN gets back an identifier, a QR address and the
 * document with a made-up signature block inside. The modes and other settings are read as each
 * request is handled, so a test can change them between requests. Free functions check documents,
 * identifiers and addresses of this kind, and FirmanteEnHilo runs the server on a thread of its
 * own.
 */
#include "support/FirmanteTBAIFalso.h"

#include "fiscal/ticketbai/Crc8.h"
#include "support/EsquemasFiscales.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <vector>

namespace kuz::test {

using fiscal::ticketbai::crc8Texto;

namespace {

// The text of each element as it stands in the document; a member stays empty when its element is
// missing.
struct Campos
{
    QString nif, fecha, serie, numero, importe;
};

// The values the identifier and the address take, read as an XML parser reads them; nothing
// for a document that is not well-formed UTF-8 XML.
std::optional<Campos> leeDocumento(const QByteArray &doc)
{
    // The elements on the way to the values, so that the path down to each element is a short
    // list of these and not a text: the fake answers at once, as the benchmark's signer must.
    enum Paso : char { Otro, Raiz, Sujetos, Emisor, Factura, Cabecera, Datos };
    static const std::pair<QLatin1StringView, Paso> pasos[] = {
        { QLatin1StringView("TicketBai"), Raiz },
        { QLatin1StringView("Sujetos"), Sujetos },
        { QLatin1StringView("Emisor"), Emisor },
        { QLatin1StringView("Factura"), Factura },
        { QLatin1StringView("CabeceraFactura"), Cabecera },
        { QLatin1StringView("DatosFactura"), Datos },
    };
    QXmlStreamReader r(doc);
    std::vector<Paso> camino;
    Campos c;
    // The path ends with `ruta`.
    const auto bajo = [&](std::initializer_list<Paso> ruta) {
        // With the path Raiz, Factura, Cabecera, `bajo({ Cabecera })` holds and `bajo({ Datos })`
        // does not. The size test comes first, as the iterator would otherwise step back past the
        // start of a short path.
        return camino.size() >= ruta.size()
            && std::equal(ruta.begin(), ruta.end(), camino.end() - qsizetype(ruta.size()));
    };
    while (!r.atEnd()) {
        const auto t = r.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QStringView nombre = r.name();
            QString *destino = nullptr;
            if (nombre == u"NIF" && bajo({ Raiz, Sujetos, Emisor }))
                destino = &c.nif;
            else if (nombre == u"FechaExpedicionFactura" && bajo({ Cabecera }))
                destino = &c.fecha;
            else if (nombre == u"SerieFactura" && bajo({ Cabecera }))
                destino = &c.serie;
            else if (nombre == u"NumFactura" && bajo({ Cabecera }))
                destino = &c.numero;
            else if (nombre == u"ImporteTotalFactura" && bajo({ Datos }))
                destino = &c.importe;
            // The first value that is not empty wins. readElementText also consumes the end tag,
            // so this element must not be pushed: nothing would come later to pop it.
            if (destino && destino->isEmpty()) {
                *destino = r.readElementText();
                continue;
            }
            // An unknown element is pushed too, as Otro, so that each end tag pops its own start
            // tag and a value under an unexpected parent is not taken.
            Paso paso = Otro;
            for (const auto &[n, p] : pasos)
                if (nombre == n)
                    paso = p;
            camino.push_back(paso);
        } else if (t == QXmlStreamReader::EndElement && !camino.empty()) {
            camino.pop_back();
        }
    }
    // An error ends the loop just as the end of the document does, so it is looked for here. A
    // child element inside one of the wanted values counts as an error too, since readElementText
    // refuses it by default.
    if (r.hasError())
        return std::nullopt;
    return c;
}

// The document is hashed once: the fake answers at once, as the benchmark's signer must.
QString firmaDe(const QByteArray &doc, int n)
{
    const QByteArray resumen = QCryptographicHash::hash(doc, QCryptographicHash::Sha256);
    QByteArray bytes;
    // Each hash adds 32 bytes, so eight rounds give the 256 bytes, which are 344 characters in
    // base64. As `n` enters the hash, the same document signed twice gets two different values.
    for (int i = 0; bytes.size() < 256; ++i)
        bytes += QCryptographicHash::hash(
            resumen + QByteArray::number(n * 131 + i), QCryptographicHash::Sha256);
    return QString::fromLatin1(bytes.left(256).toBase64());
}

// Builds a block with the shape of a XAdES signature, its digests a constant and not worked out
// from the document. The Id made from `n` must be the same in all its places, because the second
// Reference and the Target point to it. QualifyingProperties declares the ds prefix again, which
// lets validaTicketBAI cut that element out and validate it alone.
QString bloqueFirma(const QString &valor, int n)
{
    const QString id = QStringLiteral("Signature-%1").arg(n);
    const QString dig = QStringLiteral("3q2+7w3q2+7w3q2+7w3q2+7w3q2+7w3q2+7w3q2+7w8=");
    // The arg() with three values replaces them in one pass, so a percent sign and digit inside
    // `valor` would not be taken for a place marker.
    return QStringLiteral(
        "<ds:Signature xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Id=\"%1\">"
        "<ds:SignedInfo>"
        "<ds:CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
        "<ds:SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256\"/>"
        "<ds:Reference URI=\"\"><ds:Transforms><ds:Transform "
        "Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/></ds:Transforms>"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<ds:DigestValue>%2</ds:DigestValue></ds:Reference>"
        "<ds:Reference URI=\"#%1-SignedProperties\" "
        "Type=\"http://uri.etsi.org/01903#SignedProperties\">"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<ds:DigestValue>%2</ds:DigestValue></ds:Reference>"
        "</ds:SignedInfo>"
        "<ds:SignatureValue>%3</ds:SignatureValue>"
        "<ds:KeyInfo><ds:X509Data><ds:X509Certificate>MIIBszCCAVmgAwIBAgIUAA==</ds:X509Certificate>"
        "</ds:X509Data></ds:KeyInfo>"
        "<ds:Object>"
        "<xades:QualifyingProperties xmlns:xades=\"http://uri.etsi.org/01903/v1.3.2#\" "
        "xmlns:ds=\"http://www.w3.org/2000/09/xmldsig#\" Target=\"#%1\">"
        "<xades:SignedProperties Id=\"%1-SignedProperties\">"
        "<xades:SignedSignatureProperties>"
        "<xades:SigningTime>2026-01-01T00:00:00+01:00</xades:SigningTime>"
        "<xades:SigningCertificate><xades:Cert><xades:CertDigest>"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<ds:DigestValue>%2</ds:DigestValue></xades:CertDigest>"
        "<xades:IssuerSerial><ds:X509IssuerName>CN=Pruebas</ds:X509IssuerName>"
        "<ds:X509SerialNumber>1</ds:X509SerialNumber></xades:IssuerSerial>"
        "</xades:Cert></xades:SigningCertificate>"
        "<xades:SignaturePolicyIdentifier><xades:SignaturePolicyId><xades:SigPolicyId>"
        "<xades:Identifier>https://www.gipuzkoa.eus/TicketBAI/signature</xades:Identifier>"
        "</xades:SigPolicyId><xades:SigPolicyHash>"
        "<ds:DigestMethod Algorithm=\"http://www.w3.org/2001/04/xmlenc#sha256\"/>"
        "<ds:DigestValue>%2</ds:DigestValue></xades:SigPolicyHash>"
        "</xades:SignaturePolicyId></xades:SignaturePolicyIdentifier>"
        "</xades:SignedSignatureProperties>"
        "</xades:SignedProperties>"
        "</xades:QualifyingProperties>"
        "</ds:Object>"
        "</ds:Signature>")
        .arg(id, dig, valor);
}

// Puts `salto` between pieces of `columnas` characters and none after the last: seven characters
// in columns of 3 give pieces of 3, 3 and 1. Zero or less leaves the value in one piece.
QString envuelve(const QString &valor, int columnas, const QString &salto)
{
    if (columnas <= 0)
        return valor;
    QString out;
    for (qsizetype i = 0; i < valor.size(); i += columnas)
        out += (i > 0 ? salto : QString()) + valor.mid(i, columnas);
    return out;
}

} // namespace

FirmanteTBAIFalso::FirmanteTBAIFalso(const QString &base)
    : baseQr(base)
{
    connect(&m_servidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *s = m_servidor.nextPendingConnection()) {
            s->setParent(this);
            // What has arrived so far is kept on the socket itself, so that requests on different
            // connections do not mix.
            s->setProperty("buffer", QByteArray());
            connect(s, &QTcpSocket::readyRead, this, [this, s] { lee(s); });
            connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        }
    });
    // Port 0 lets the system choose a free one, so several signers can run side by side. The call
    // stays outside the assertion, which a release build drops together with its argument.
    const bool ok = m_servidor.listen(QHostAddress::LocalHost, 0);
    Q_ASSERT(ok);
    Q_UNUSED(ok);
}

// Requests are recorded before the mode is applied, so those left without a reply are counted too.
int FirmanteTBAIFalso::cuenta(const QString &comando) const
{
    int n = 0;
    for (const Peticion &p : peticiones)
        n += p.comando == comando;
    return n;
}

// Runs whenever data arrives, which may be a part of a request. A command with a document ends in
// <EOF>; LIST comes bare, so it is recognised when the buffer holds exactly those four bytes.
void FirmanteTBAIFalso::lee(QTcpSocket *s)
{
    QByteArray b = s->property("buffer").toByteArray() + s->readAll();
    s->setProperty("buffer", b);
    Peticion p;
    if (b == "LIST") {
        p.comando = QStringLiteral("LIST");
    } else {
        const qsizetype fin = b.indexOf("<EOF>");
        if (fin < 0)
            return;
        const QByteArray cuerpo = b.left(fin);
        // Only the first two tabs separate; later ones belong to the document. In a request of
        // SIGN, tab, 1, tab and the document, t1 is 4 and t2 is 6, which leaves the single
        // character between them as `segundo`.
        const qsizetype t1 = cuerpo.indexOf('\t');
        const qsizetype t2 = t1 < 0 ? -1 : cuerpo.indexOf('\t', t1 + 1);
        if (t2 < 0) {
            // With fewer than two tabs there is nothing to answer: the connection is dropped and
            // the request is not recorded.
            s->abort();
            return;
        }
        p.comando = QString::fromLatin1(cuerpo.left(t1));
        p.segundo = QString::fromUtf8(cuerpo.mid(t1 + 1, t2 - t1 - 1));
        // The document stays as raw bytes, since the hash and the signed copy must start from
        // exactly what the client sent.
        p.documento = cuerpo.mid(t2 + 1);
    }
    // Emptied before the reply, so that a further request on this connection starts afresh.
    s->setProperty("buffer", QByteArray());
    peticiones.push_back(p);
    // The hook runs before the modes are read, so it can still decide how this very request is
    // answered.
    if (alRecibir)
        alRecibir(p);
    // Anything that is not a SEND goes by `modoFirma`, LIST included.
    const Modo modo = p.comando == u"SEND" ? modoEnvio : modoFirma;
    if (modo == Modo::Silencio)
        return;
    if (modo == Modo::Cierra) {
        s->disconnectFromHost();
        return;
    }
    const QByteArray respuesta = responde(p);
    // An empty reply means that the document to sign could not be read as XML; the client sees the
    // connection close.
    if (respuesta.isEmpty()) {
        s->disconnectFromHost();
        return;
    }
    // The client may hang up during the delay and its socket is then deleted; the QPointer turns
    // null, where a plain pointer would dangle.
    QPointer<QTcpSocket> destino(s);
    if (retrasoMs > 0)
        QTimer::singleShot(retrasoMs, this, [this, destino, respuesta] {
            if (destino)
                envia(destino, respuesta);
        });
    else
        envia(s, respuesta);
}

void FirmanteTBAIFalso::envia(QTcpSocket *s, const QByteArray &respuesta)
{
    if (trozos.empty()) {
        s->write(respuesta);
        return;
    }
    // Each chunk in an event pass of its own, so that the client sees it arrive alone.
    QPointer<QTcpSocket> destino(s);
    qsizetype desde = 0;
    int paso = 0;
    // `trozos` holds end positions in the reply, not lengths, and must not go down; the extra pass
    // sends what is left. With 4 and 10 and a reply of 25 bytes, the pieces are bytes 0 to 3, 4 to
    // 9 and 10 to 24, sent after 0, 30 and 60 ms. A position past the end is brought back to the
    // reply's size.
    for (size_t i = 0; i <= trozos.size(); ++i) {
        const qsizetype hasta
            = i < trozos.size() ? qMin<qsizetype>(trozos[i], respuesta.size()) : respuesta.size();
        const QByteArray trozo = respuesta.mid(desde, hasta - desde);
        desde = hasta;
        QTimer::singleShot(30 * paso++, this, [destino, trozo] {
            if (destino) {
                destino->write(trozo);
                destino->flush();
            }
        });
    }
}

QByteArray FirmanteTBAIFalso::responde(const Peticion &p)
{
    const QByteArray fin = terminadorMinusculas ? "<eof>" : "<EOF>";
    // The list goes out without an end mark, whatever `terminadorMinusculas` says.
    if (p.comando == u"LIST")
        return "YEP\tLISTA\tCertificado 1: PRUEBAS";
    // Only the state "00" is described as received; any other text in `estadoEnvio` is a rejection
    // and adds a validation result with its code.
    if (p.comando == u"SEND") {
        QString respuesta;
        if (modoEnvio == Modo::NoXml)
            respuesta = QStringLiteral("esto no es XML");
        else
            respuesta
                = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ns2:TicketBaiResponse "
                    "xmlns:ns2=\"urn:ticketbai:emision\"><Salida><IdentificadorTBAI>x</"
                    "IdentificadorTBAI>"
                    "<FechaRecepcion>18-12-2026 21:30:05</FechaRecepcion><Estado>%1</Estado>"
                    "<Descripcion>%2</Descripcion><Azalpena>%2</Azalpena>%3</Salida>"
                    "</ns2:TicketBaiResponse>")
                      .arg(estadoEnvio,
                          estadoEnvio == u"00" ? QStringLiteral("Recibido")
                                               : QStringLiteral("Rechazado"),
                          estadoEnvio == u"00"
                              ? QString()
                              : QStringLiteral("<ResultadosValidacion><Codigo>005</Codigo>"
                                               "<Descripcion>Firma inválida</Descripcion>"
                                               "<Azalpena>x</Azalpena></ResultadosValidacion>"));
        return "YEP\t" + respuesta.toUtf8() + fin;
    }
    // SIGN
    const auto campos = leeDocumento(p.documento);
    if (!campos)
        return {};
    // Counted once the document has been read, so a refused one does not use up a number.
    const int n = ++m_firmas;
    QString valor = firmaDe(p.documento, n);
    // Overwrites the start of the value and does not lengthen it, so chosen characters fall among
    // the first 13, the ones that enter the identifier.
    valor.replace(0, inicioFirma.size(), inicioFirma);
    // The date changes form on its way to the identifier: 18-12-2026 becomes 181226.
    const QDate fecha = QDate::fromString(campos->fecha, QStringLiteral("dd-MM-yyyy"));
    const QString prefijo
        = QStringLiteral("TBAI-%1-%2-%3-")
              .arg(campos->nif, fecha.toString(QStringLiteral("ddMMyy")), valor.left(13));
    // The CRC covers the prefix with its closing dash, the same text that compruebaHuellaTBAI sums
    // again.
    const QString huella = prefijo + crc8Texto(prefijo);
    const double importe = campos->importe.toDouble();
    QString id = QString::fromLatin1(QUrl::toPercentEncoding(huella));
    // Percent encoding turns '+' into %2B and '/' into %2F; the other forms leave the identifier
    // unescaped or write those two codes in lower case. The choice comes before the address's CRC,
    // which therefore matches the form in use.
    if (formaId == FormaId::Cruda)
        id = huella;
    else if (formaId == FormaId::Minusculas)
        id.replace(QStringLiteral("%2B"), QStringLiteral("%2b"))
            .replace(QStringLiteral("%2F"), QStringLiteral("%2f"));
    // The second CRC covers all that precedes `&cr=`, so the order and escaping of the parts
    // count. An amount of 12.5 goes in as 12.50.
    const QString antes = baseQr + QStringLiteral("?id=") + id + QStringLiteral("&s=")
        + QString::fromLatin1(QUrl::toPercentEncoding(campos->serie)) + QStringLiteral("&nf=")
        + QString::fromLatin1(QUrl::toPercentEncoding(campos->numero)) + QStringLiteral("&i=")
        + QString::number(importe, 'f', 2);
    const QString url = antes + QStringLiteral("&cr=") + crc8Texto(antes);
    QByteArray firmado = p.documento;
    if (modoFirma == Modo::NoXml) {
        firmado = "<<esto no es un documento";
    } else {
        // The last closing tag is the root's, so the block becomes the root's last child and the
        // bytes around it stay as they came.
        const qsizetype cierre = firmado.lastIndexOf("</");
        // The line breaks go into the document alone; the identifier was made from the unbroken
        // value.
        QString bloque = bloqueFirma(envuelve(valor, columnasFirma, saltoFirma), n);
        if (modoFirma == Modo::SinFirma)
            bloque.remove(
                QRegularExpression(QStringLiteral("<ds:SignatureValue>.*</ds:SignatureValue>")));
        firmado.insert(cierre, bloque.toUtf8());
    }
    QByteArray respuesta = "YEP\t" + huella.toLatin1() + '\t' + url.toLatin1() + '\t' + firmado;
    // Neither byte can occur in UTF-8, so the reply as a whole does not decode. They go after the
    // document, and the copy kept in `firmados` is without them.
    if (modoFirma == Modo::NoUtf8)
        respuesta += "\xff\xfe";
    respuesta += fin;
    // The three lists grow together, so one index gives the document, identifier and address of
    // the same signature.
    firmados << QString::fromUtf8(firmado);
    huellas << huella;
    urls << url;
    const QString nombre = campos->serie + u'-' + campos->numero;
    // The link is checked only when artefacts are being kept. A bad one fails the running test,
    // but the client still gets its reply.
    if (!carpetaArtefactos().isEmpty())
        if (const std::string e = compruebaEnlaceTBAI(p.documento); !e.empty())
            ADD_FAILURE() << "the signer kept " << nombre.toStdString() << ": " << e;
    guardaArtefacto(nombre + QStringLiteral(".xml"), firmado);
    guardaArtefacto(nombre + QStringLiteral(".id"), huella.toUtf8());
    guardaArtefacto(nombre + QStringLiteral(".qr"), url.toUtf8());
    return respuesta;
}

// Validates twice: the whole document against the TicketBAI schema, then its XAdES properties as a
// document of their own. The start of the message tells which of the two failed; an empty one
// means that both passed.
std::string validaTicketBAI(const QString &firmado)
{
    const QByteArray doc = firmado.toUtf8();
    std::string e = validaXml(doc, QStringLiteral("ticketbai/ticketBai V1-2.xsd")).toStdString();
    if (!e.empty())
        return "TicketBAI: " + e;
    // A search on the text, so the element must carry the prefix `xades` and declare its own
    // namespaces, as bloqueFirma writes it.
    const qsizetype desde = doc.indexOf("<xades:QualifyingProperties");
    const QByteArray finTag = "</xades:QualifyingProperties>";
    const qsizetype hasta = doc.indexOf(finTag);
    if (desde < 0 || hasta < desde)
        return "no QualifyingProperties";
    const QByteArray xades = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        + doc.mid(desde, hasta + finTag.size() - desde);
    e = validaXml(xades, QStringLiteral("ticketbai/XAdES01903v132-201601.xsd")).toStdString();
    return e.empty() ? e : "XAdES: " + e;
}

// Takes the first element with that local name, at whatever depth and with any prefix, and joins
// its children's text. An absent element and an empty one both give an empty text.
QString elementoTBAI(const QByteArray &documento, const QString &nombre)
{
    QXmlStreamReader r(documento);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == nombre)
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
    return {};
}

std::string compruebaEnlaceTBAI(const QByteArray &documento)
{
    static const QRegularExpression base64(QStringLiteral("^[A-Za-z0-9+/=]{100}$"));
    const QString enlace
        = elementoTBAI(documento, QStringLiteral("SignatureValueFirmaFacturaAnterior"));
    // A document without the element gives an empty text, which is neither "0" nor 100 characters
    // long and is reported as well.
    if (enlace == u"0" || base64.match(enlace).hasMatch())
        return {};
    return "a link that is not 100 base64 characters: \"" + enlace.toStdString() + "\"";
}

std::string compruebaHuellaTBAI(const QString &huella)
{
    static const QRegularExpression forma(
        QStringLiteral("^TBAI-[0-9A-Z]{9}-\\d{6}-[A-Za-z0-9+/=]{13}-(\\d{3})$"));
    const auto m = forma.match(huella);
    if (!m.hasMatch())
        return "identifier of the wrong form: " + huella.toStdString();
    // The form, checked first, guarantees that the last three characters are the CRC's digits;
    // what is left ends in the dash, as when it was made.
    if (crc8Texto(huella.left(huella.size() - 3)) != m.captured(1))
        return "identifier with a wrong CRC: " + huella.toStdString();
    return {};
}

std::string compruebaUrlQrTBAI(const QString &url, const QString &base)
{
    if (!url.startsWith(base + QStringLiteral("?id=")))
        return "address not on " + base.toStdString() + ": " + url.toStdString();
    static const QRegularExpression forma(
        QStringLiteral("\\?id=([^&]+)&s=[^&]*&nf=[^&]+&i=-?\\d+\\.\\d{2}&cr=(\\d{3})$"));
    const auto m = forma.match(url);
    if (!m.hasMatch())
        return "address of the wrong form: " + url.toStdString();
    // The seven characters taken off are `&cr=` and the three digits.
    if (crc8Texto(url.left(url.size() - 7)) != m.captured(2))
        return "address with a wrong CRC: " + url.toStdString();
    // The identifier is decoded before its check, so upper and lower case escapes are judged
    // alike.
    return compruebaHuellaTBAI(idDeUrlQrTBAI(url));
}

QString idDeUrlQrTBAI(const QString &url)
{
    static const QRegularExpression id(QStringLiteral("[?&]id=([^&]*)"));
    QByteArray valor = id.match(url).captured(1).toLatin1();
    // A bare '+' in a query reads as a space, so an identifier sent unescaped with one comes out
    // changed and fails its check. This has to precede the decoding, after which a '+' that came
    // from %2B would look the same.
    valor.replace('+', "%20");
    return QUrl::fromPercentEncoding(valor);
}

} // namespace kuz::test

namespace kuz::test {

// The context object is moved to the new thread so that calls made through it run there. The
// signer is thus created on the thread whose event loop will serve its sockets, and the blocking
// call makes sure that the port is known when the constructor returns.
FirmanteEnHilo::FirmanteEnHilo(const QString &baseQr)
{
    m_hilo.start();
    m_contexto = new QObject;
    m_contexto->moveToThread(&m_hilo);
    QMetaObject::invokeMethod(
        m_contexto,
        [this, baseQr] {
            m_firmante = new FirmanteTBAIFalso(baseQr);
            m_puerto = m_firmante->puerto();
        },
        Qt::BlockingQueuedConnection);
}

FirmanteEnHilo::~FirmanteEnHilo()
{
    // Both objects are deleted on the thread they live on, while its event loop still runs; after
    // quit() nobody would take the call and it would wait for ever.
    QMetaObject::invokeMethod(
        m_contexto,
        [this] {
            delete m_firmante;
            delete m_contexto;
        },
        Qt::BlockingQueuedConnection);
    m_hilo.quit();
    m_hilo.wait();
}

// Runs `f` on the signer's thread and waits for it, so settings and lists are not touched while a
// request is being handled. The wait also keeps the reference to `f` valid. Called from
// `alRecibir`, which already runs on that thread, it would deadlock.
void FirmanteEnHilo::con(const std::function<void(FirmanteTBAIFalso &)> &f)
{
    QMetaObject::invokeMethod(
        m_contexto, [this, &f] { f(*m_firmante); }, Qt::BlockingQueuedConnection);
}

// Empties the table first, so that the one row left points to a signer on this machine at
// `puerto`. The text holds two statements, so whatever runs it must accept several at once.
QString SqlTicketBaiDemo(quint16 puerto)
{
    return QStringLiteral(
        "DELETE FROM TicketBai; INSERT INTO TicketBai (SERVIDOR, PUERTO, RAZON, NIF, "
        "NOMBRE_SOFTWARE, VERSION_SOFTWARE, LICENCIA_TBAI, NUMERO_SERIE, GRABA_XML, "
        "NIF_SOFTWARE, INDEX_CERTIFICADO, MODO_TEST, ENVIA_SERIE_FACTURA, ACTIVADO, "
        "ENVIA_HACIENDA, URL_QR, URL_QR_TEST) VALUES ('127.0.0.1', '%1', 'Restaurante "
        "Demo S.L.', 'B00000000', 'KUZ TPV', '3.0', 'TBAIGI0000000000', 'KUZ0001', 0, "
        "'B11111111', '1', 0, 1, 1, 1, 'https://tbai.egoitza.gipuzkoa.eus/qr/', "
        "'https://tbai.prep.gipuzkoa.eus/qr/')")
        .arg(puerto);
}

} // namespace kuz::test
