#include "maintenance/frmVeriDet.h"

#include "common/Avisos.h"
#include "fiscal/verifactu/DocumentosVerifactu.h"
#include "platform/forms/Forms.h"
#include "platform/forms/Modal.h"
#include "platform/text/Json.h"
#include "platform/text/Xml.h"
#include "terminal/Globals.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QSqlRecord>

namespace kuz::maintenance {

using namespace platform;

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The text of a JSON string as it was written between its quotes: every escape undone (the
// middleware writes "/" as "\/" too), line breaks as CR LF. Text that does not read as a
// string is taken as it stands.
QString textoDeCadena(const QString &escrita)
{
    const ValorJSON v = LeeJSON(QStringLiteral("[\"") + escrita + QStringLiteral("\"]"));
    if (!v.isArray() || v.Count() != 1 || !v.item(1).isText())
        return escrita;
    QString texto = v.item(1).toString();
    texto.replace(kCrLf, QStringLiteral("\n"));
    texto.replace(u'\n', kCrLf);
    return texto;
}

} // namespace

QString RespuestaMiddlewareLegible(const QString &respuesta)
{
    const QString abre = QStringLiteral("\"response\":\"");
    const QString cierra = QStringLiteral("\",\"success\":");
    // A character the JSON layout copies as it stands and no reply holds: it keeps the XML's
    // place while the JSON around it is laid out, so the XML keeps its own lines.
    const QChar marca(0xE000);
    QString xml;
    if (const qsizetype a = respuesta.indexOf(abre); a >= 0) {
        const qsizetype inicio = a + abre.size();
        if (const qsizetype c = respuesta.indexOf(cierra, inicio); c >= 0)
            xml = respuesta.mid(inicio, c - inicio);
    }
    if (xml.isEmpty() || respuesta.contains(marca))
        return FormateaJSON(respuesta);
    const QString bloque = FormateaXML(textoDeCadena(xml));
    QString texto = respuesta;
    texto.replace(
        abre + xml + QStringLiteral("\","), QStringLiteral("\"response\":") + marca + u',');
    texto = FormateaJSON(texto);
    // Each place gets the XML on the lines below its member, one level deeper than the member.
    for (qsizetype p = texto.indexOf(marca); p >= 0; p = texto.indexOf(marca, p)) {
        const qsizetype salto = texto.lastIndexOf(kCrLf, p);
        qsizetype linea = salto < 0 ? 0 : salto + 2;
        qsizetype sangria = 0;
        while (linea + sangria < p && texto.at(linea + sangria) == u' ')
            ++sangria;
        const QString margen = kCrLf + QString(sangria + 4, QLatin1Char(' '));
        QString lineas = bloque;
        lineas.replace(kCrLf, margen);
        texto.replace(p, 1, margen + lineas);
        p += margen.size() + lineas.size();
    }
    return texto;
}

frmVeriDet::frmVeriDet()
    : Form(QStringLiteral("frmVeriDet"))
{
    setWindowTitle(QStringLiteral("Detalle Respuesta"));
    setWindowFlags(
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("Tahoma"), 9));
    setSizeTwips(12900, 9930);
    setFixedSize(size());

    auto marco = [this](const QString &name, const QString &titulo, int left, int top, int width,
                     int height) {
        auto *g = new QGroupBox(titulo, this);
        g->setObjectName(name);
        placeTwips(g, left, top, width, height);
        return g;
    };
    auto caja = [this](QGroupBox *marco, const QString &name, int width, int height, bool barras) {
        auto *t = new QPlainTextEdit(marco);
        t->setObjectName(name);
        t->setReadOnly(true);
        if (barras) {
            t->setLineWrapMode(QPlainTextEdit::NoWrap);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        }
        placeTwips(t, 120, 300, width - 240, height - 420);
        return t;
    };
    Frame1 = marco(
        QStringLiteral("Frame1"), QStringLiteral("Enviado al Middleware"), 0, 0, 5535, 9855);
    txtEnviado = caja(Frame1, QStringLiteral("txtEnviado"), 5535, 9855, true);
    Frame2 = marco(QStringLiteral("Frame2"), QStringLiteral("Respuesta del Middleware"), 5640, 120,
        7215, 4935);
    txtRespuesta = caja(Frame2, QStringLiteral("txtRespuesta"), 7215, 4935, true);
    Frame3 = marco(
        QStringLiteral("Frame3"), QStringLiteral("Respuesta de la AEAT"), 5640, 5160, 7215, 4695);
    txtRespuestaAEAT = caja(Frame3, QStringLiteral("txtRespuestaAEAT"), 7215, 4695, false);
}

void frmVeriDet::onActivate()
{
    centreOnScreen();
}

void frmVeriDet::muestraRegistro()
{
    txtEnviado->clear();
    txtRespuesta->clear();
    txtRespuestaAEAT->clear();
    auto fila = terminal::ConexionBD().first(
        QStringLiteral("SELECT jsonSend, jsonResponse FROM VERIFACTU_ENVIOS WHERE Factura = ? "
                       "AND departamento = ?"),
        { oFactura, oDpto });
    if (!fila.ok()) {
        common::MuestraFallo(
            QStringLiteral("No se ha podido leer el envío:"), fila.error(), windowTitle());
        return;
    }
    if (!*fila)
        return;
    const QSqlRecord &r = **fila;
    if (!r.isNull(0))
        txtEnviado->setPlainText(FormateaJSON(r.value(0).toString()));
    if (!r.isNull(1)) {
        const QString respuesta = r.value(1).toString();
        txtRespuesta->setPlainText(RespuestaMiddlewareLegible(respuesta));
        txtRespuestaAEAT->setPlainText(fiscal::verifactu::NormalizeAeatResponse(respuesta, true));
    }
}

void frmVeriDet::muestraModal(Form *frm, const QString &factura, qint32 departamento)
{
    auto *ventana = Forms::get<frmVeriDet>();
    ventana->frm = frm;
    ventana->oFactura = factura;
    ventana->oDpto = departamento;
    // The default instance loads before its opener has named the record: it is filled now.
    ventana->muestraRegistro();
    Modal::run(*ventana);
    Forms::unload<frmVeriDet>();
}

} // namespace kuz::maintenance
