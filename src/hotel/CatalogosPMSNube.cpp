/*
 * Fetches one of two catalogues from the cloud PMS and replaces the matching local table with the
 * reply. ConsultaCatalogoNube picks the address and sends the request, while LeeCatalogoNube turns
 * the body into entries without touching the database. A failed request, an unreadable reply or a
 * refused write shows a notice and returns false.
 */
#include "hotel/CatalogosPMSNube.h"

#include "common/Avisos.h"
#include "hotel/NubePMS_Comun.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QSet>

#include <limits>

namespace kuz::hotel::nube {

using data::CatalogoNube;
using data::EntradaCatalogoNube;
using platform::ValorJSON;

std::optional<std::vector<EntradaCatalogoNube>> LeeCatalogoNube(const QByteArray &cuerpo)
{
    const ValorJSON raiz = platform::LeeJSON(QString::fromUtf8(cuerpo));
    if (!raiz.isObject())
        return std::nullopt;
    bool ok = false;
    const qint64 n = raiz["count"].toLongLong(&ok);
    // The ceiling is 32767. A count that is missing, negative, above it or not a JSON number makes
    // the whole reply unreadable.
    if (!ok || !raiz["count"].isNumber() || n < 0 || n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    const ValorJSON lista = raiz["list"];
    // A count of 0 needs no list and gives an empty catalogue, which is a valid result and not a
    // failure. A longer list is accepted and its surplus ignored: count 2 with 3 items reads items
    // 1 and 2.
    if (n > 0 && (!lista.isArray() || lista.Count() < n))
        return std::nullopt;
    std::vector<EntradaCatalogoNube> entradas;
    QSet<qint32> vistos;
    for (int i = 1; i <= int(n); ++i) {
        const ValorJSON item = lista.item(i);
        const ValorJSON id = item["id"], nombre = item["name"];
        bool okId = false;
        const qint64 v = id.toLongLong(&okId);
        // The range is checked on the 64-bit value, before the casts below; a cast alone could
        // fold a large id onto another entry's id.
        if (!id.isNumber() || !okId || v < std::numeric_limits<qint32>::min()
            || v > std::numeric_limits<qint32>::max() || !nombre.isText())
            return std::nullopt;
        if (vistos.contains(qint32(v)))
            continue;
        vistos.insert(qint32(v));
        entradas.push_back({ qint32(v), nombre.toString() });
    }
    return entradas;
}

bool ConsultaCatalogoNube(CatalogoNube catalogo)
{
    using namespace detalle;
    const bool conceptos = catalogo == CatalogoNube::Conceptos;
    const QString que = conceptos ? QStringLiteral("Consulta de conceptos")
                                  : QStringLiteral("Consulta de tipos de pago");
    const QString url = direccionPMS(terminal::Param.lURLServidorPMS, terminal::lCodigoHotel,
        conceptos ? QStringLiteral("/service?limit=1000") : QStringLiteral("/payment"));
    const platform::HttpResponse r
        = enviaPMS(peticionPMS(url, "text/json", Autorizacion::Cabecera));
    if (!respondio(r)) {
        registraFallo(que, direccionVisible(url), r);
        avisaSinConexion();
        return false;
    }
    // The whole reply is read before anything is written: a spoilt one leaves the table.
    const auto entradas = LeeCatalogoNube(r.body);
    if (!entradas) {
        qWarning(
            "%s: respuesta ilegible de %s", qPrintable(que), qPrintable(direccionVisible(url)));
        avisaSinConexion();
        return false;
    }
    const platform::Status s
        = data::ReemplazaCatalogoNube(terminal::ConexionBD(), catalogo, *entradas);
    if (!s.ok()) {
        common::MuestraAviso(kAvisoSinConexionPMS + QStringLiteral("\n") + s.error(),
            kTituloErrorConexion, QStringLiteral("Falso"));
        return false;
    }
    return true;
}

} // namespace kuz::hotel::nube
