#pragma once

#include "support/EsquemasFiscales.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <functional>
#include <string>
#include <vector>

class QTcpSocket;

// A TicketBAI signing service on 127.0.0.1 for tests. SIGN: the document is parsed as UTF-8
// XML (a malformed one is refused and the connection closed), a structurally complete
// ds:Signature with XAdES qualifying properties and dummy values is appended, and the
// identifier and QR address are formed as the authority does. SEND: a TicketBaiResponse with
// the chosen state. The reply can come whole, in chunks, late, never, or not at all.
// With KUZ_TEST_ARTIFACTS set, every signed document, identifier and address is written there,
// and a document to sign whose link to the previous one is not "0" or 100 base64 characters
// fails the running test.
namespace kuz::test {

class FirmanteTBAIFalso : public QObject
{
public:
    enum class Modo {
        Responde,
        Silencio, // accepts, reads, never answers
        Cierra, // closes the connection on the request
        SinFirma, // a signed document without SignatureValue
        NoXml, // a "signed document" that is not XML
        NoUtf8, // the reply carries bytes that are not UTF-8
    };
    struct Peticion
    {
        QString comando;
        QString segundo;
        QByteArray documento;
    };

    explicit FirmanteTBAIFalso(
        const QString &baseQr = QStringLiteral("https://tbai.egoitza.gipuzkoa.eus/qr/"));
    quint16 puerto() const { return m_servidor.serverPort(); }

    Modo modoFirma = Modo::Responde;
    Modo modoEnvio = Modo::Responde;
    QString estadoEnvio = QStringLiteral("00");
    std::vector<int> trozos; // reply split at these byte offsets (empty: whole)
    int retrasoMs = 0; // each reply waits this long
    bool terminadorMinusculas = false;
    // SignatureValue wrapped at this many columns, as signing libraries write it (0: one line),
    // with this line break ("&#13;\n" is how some write a CR and LF).
    int columnasFirma = 0;
    QString saltoFirma = QStringLiteral("\n");
    QString baseQr;
    // How the address carries the identifier: percent-encoded as the authority's examples
    // (%2B, %2F), raw as some signers hand it back, or encoded in lower-case hex.
    enum class FormaId { Codificada, Cruda, Minusculas };
    FormaId formaId = FormaId::Codificada;
    // The first characters of each signature value (the identifier's third part), when set.
    QString inicioFirma;

    std::vector<Peticion> peticiones;
    int cuenta(const QString &comando) const;
    // What it answered to each SIGN it signed.
    QStringList firmados, huellas, urls;
    // Called with each complete request, before the reply.
    std::function<void(const Peticion &)> alRecibir;

private:
    void lee(QTcpSocket *s);
    QByteArray responde(const Peticion &p);
    void envia(QTcpSocket *s, const QByteArray &respuesta);

    QTcpServer m_servidor;
    int m_firmas = 0;
};

// The signed document as the authority's schemas see it: the TicketBAI 1.2 schema over the
// whole document and XAdES 1.3.2 over its QualifyingProperties, with xmllint and the shared
// catalog. An empty text when it passes, else what failed (a missing schema fails too).
std::string validaTicketBAI(const QString &firmado);

// The link of a document to the previous one, SignatureValueFirmaFacturaAnterior: "" when it is
// "0" (none) or 100 base64 characters, else what is wrong with it.
std::string compruebaEnlaceTBAI(const QByteArray &documento);
// The text of the first element of that local name in a document ("" when it has none).
QString elementoTBAI(const QByteArray &documento, const QString &nombre);

// An identifier or QR address as stored or printed: its format and its CRC-8 ("" when sound).
std::string compruebaHuellaTBAI(const QString &huella);
std::string compruebaUrlQrTBAI(const QString &url, const QString &base);
// The identifier an address carries, as a URL reader decodes it (a raw "+" is a blank).
QString idDeUrlQrTBAI(const QString &url);

} // namespace kuz::test

#include <QThread>

namespace kuz::test {

// The demo restaurant's TicketBAI row, signing with the fake signer listening on `puerto`.
QString SqlTicketBaiDemo(quint16 puerto);

// The fake signer on a thread of its own, for closes of other processes while this one is
// blocked on a database lock. `con` runs a function on the signer's thread and waits for it.
class FirmanteEnHilo
{
public:
    explicit FirmanteEnHilo(
        const QString &baseQr = QStringLiteral("https://tbai.egoitza.gipuzkoa.eus/qr/"));
    ~FirmanteEnHilo();
    quint16 puerto() const { return m_puerto; }
    void con(const std::function<void(FirmanteTBAIFalso &)> &f);

private:
    QThread m_hilo;
    QObject *m_contexto = nullptr;
    FirmanteTBAIFalso *m_firmante = nullptr;
    quint16 m_puerto = 0;
};

} // namespace kuz::test
