#include "printing/ticket/QrDocumento.h"

#include "fiscal/EnviosVerifactu.h"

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

} // namespace kuz::printing::ticket
