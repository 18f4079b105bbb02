/*
 * Takes the QR text a closed document stored, in the way its fiscal system keeps it, and for
 * TicketBAI paints it on the page. An empty optional means there is no block to print and is no
 * error, so DibujaBloqueTicketBai returns success without touching the device. A failed lookup, a
 * text too long for a symbol or a device error becomes a failure instead.
 */
#include "printing/ticket/QrDocumento.h"

#include "fiscal/EnviosVerifactu.h"
#include "fiscal/Qr.h"
#include "printing/page/ImpresionPagina.h"

#include <QImage>

#include <QSqlRecord>

namespace kuz::printing::ticket {

using R = platform::Result<std::optional<BloqueQr>>;

R bloqueQr(const DocumentoCerrado &documento, int departamento, SistemaFiscal sistema)
{
    if (sistema == SistemaFiscal::Ninguno || documento.vacio())
        return std::optional<BloqueQr>();
    const QSqlRecord &primera = documento.filas.at(0);
    // A delivery note is reported to no one.
    const int nTiquet = primera.value(QStringLiteral("N_Tiquet")).toInt();
    // Only the first row is asked, and a Null number reads as 0 too.
    if (nTiquet == 0)
        return std::optional<BloqueQr>();
    BloqueQr bloque;
    if (sistema == SistemaFiscal::Verifactu) {
        auto url = fiscal::GetUrlValidate(
            primera.value(QStringLiteral("SerieTicket")).toString() + QString::number(nTiquet),
            departamento);
        if (!url.ok())
            return R::failureOf(url);
        bloque.texto = *url;
    } else {
        bloque.texto = primera.value(QStringLiteral("URL_QR_TBAI")).toString();
        bloque.huella = primera.value(QStringLiteral("Huella_TBAI")).toString();
    }
    if (bloque.texto.isEmpty())
        return std::optional<BloqueQr>();
    return std::optional(bloque);
}

platform::Status DibujaBloqueTicketBai(
    DispositivoPagina &d, const DocumentoCerrado &documento, int departamento)
{
    using platform::Status;
    auto bloque = bloqueQr(documento, departamento, SistemaFiscal::TicketBai);
    if (!bloque.ok())
        return Status::failureOf(bloque);
    if (!bloque->has_value())
        return {};
    const QImage qr = fiscal::GeneraQR((*bloque)->texto);
    // Checked before the first line is painted, so a symbol that cannot be made leaves the page as
    // it was.
    if (qr.isNull())
        return Status::failure(QStringLiteral("El código QR de TicketBAI no cabe en un símbolo"));
    const auto linea = [&](const QString &t) { ImprimeTexto(d, t, QString(), 0, true); };
    linea(QString());
    linea((*bloque)->huella);
    linea(QString());
    d.paintPicture(qr, 2, d.currentY(), 2, 2);
    for (int i = 0; i < 4; ++i)
        linea(QString());
    // The painting calls are not checked one by one; the device's error is read once at the end.
    if (!d.error().isEmpty())
        return Status::failure(d.error());
    return {};
}

} // namespace kuz::printing::ticket
