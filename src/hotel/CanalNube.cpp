/*
 * Turns a ticket's payment or a charged table's line into HTTP postings on a folio: the charge
 * and, as a posting of its own, the tips. Both entry functions fill an ApunteNube and hand it to
 * apunta, which reads concepts, folio and product lines before sending, so a failed read sends
 * nothing. Each posting then goes through envia, which builds the body, sends it, sorts the
 * outcome and writes its record row once the hotel has accepted. Outcomes keep what surely did not
 * arrive apart from what may have, because repeating the second could charge the guest twice.
 */
#include "hotel/CanalNube.h"

#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "hotel/CobrosDia.h"
#include "hotel/NubePMS_Comun.h"
#include "platform/core/Clock.h"
#include "terminal/AvisoPrueba.h"
#include "terminal/Globals.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QDateTime>
#include <QSqlRecord>

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace kuz::hotel {

using nlohmann::ordered_json;
using platform::Db;
using platform::HttpRequest;
using platform::HttpResponse;
using platform::LeeJSON;
using platform::ValorJSON;

namespace nube::detalle {

// Tells whether the request may have reached the hotel when no answer came back. The listed codes
// are failures from before a request goes out, so nothing can be posted. Whatever is not listed,
// such as a connection lost while waiting, counts as unconfirmed, because the hotel may already
// hold the posting. Add a code here only if it cannot occur once the request has left.
Salida salidaDe(const HttpResponse &r)
{
    if (r.transportOk)
        return Salida::Respondida;
    switch (r.errorCode) {
    case 1: // unsupported protocol
    case 3: // malformed address
    case 5: // proxy not found
    case 6: // host not found
    case 7: // nobody listening
    case 35: // TLS handshake
    case 51: // peer's certificate
    case 58: // own certificate
    case 60: // peer's certificate authority
    case 77: // authorities' file
        return Salida::NoSalio;
    default:
        return Salida::SinConfirmar;
    }
}

// Reads the lines from Tira by Albaran or N_Tiquet, or from TiraTemp when mesa is given, and then
// numero and porAlbaran are ignored. Lines of one product at one price are added up, in the order
// of their first line: 2 and 1 units at 1.50 make one row of 3, while a unit at 1.20 keeps a row
// of its own. The left join keeps a line whose product is not in Productos, with an empty
// description.
platform::Result<std::vector<ArticuloDocumento>> articulosDocumento(
    Db &db, int departamento, int numero, bool porAlbaran, const QString &mesa)
{
    using R = platform::Result<std::vector<ArticuloDocumento>>;
    // The column is picked, never built: one text per kind of document.
    static const QString kSelect = QStringLiteral(
        "SELECT t.Departamento, t.Codigo, SUM(t.Unidades), t.Importe, MIN(p.Descripcion) "
        "FROM %2 t LEFT JOIN Productos p ON p.IdProducto = t.Codigo "
        "AND p.IdCategoria = t.Categoria WHERE t.Departamento = ? AND t.%1 = ? "
        "GROUP BY t.Departamento, t.Importe, t.%1, t.Codigo, t.Categoria "
        "ORDER BY MIN(t.Secuencia)");
    static const QString kPorAlbaran = kSelect.arg(QStringLiteral("Albaran"), u"Tira");
    static const QString kPorTiquet = kSelect.arg(QStringLiteral("N_Tiquet"), u"Tira");
    static const QString kEnCierre = kSelect.arg(QStringLiteral("Mesa"), u"TiraTemp");
    auto filas = !mesa.isEmpty()
        ? db.query(kEnCierre, { departamento, mesa })
        : db.query(porAlbaran ? kPorAlbaran : kPorTiquet, { departamento, numero });
    if (!filas.ok())
        return R::failureOf(filas);
    std::vector<ArticuloDocumento> out;
    for (const QSqlRecord &f : *filas) {
        auto precio = platform::Importe::fromVariant(f.value(3), platform::Importe());
        // One unreadable price fails the whole list, so a partial list is never returned.
        if (!precio.ok())
            return R::failureOf(precio);
        out.push_back({ f.value(0).toInt(), f.value(1).toInt(), f.value(2).toDouble(), *precio,
            f.value(4).toString() });
    }
    return out;
}

// A whole amount goes as an integer, so 12 is written 12 and not 12.0, while 12.50 goes as 12.5.
ordered_json numeroJSON(platform::Importe importe)
{
    if (importe.units() % platform::Importe::kEscala == 0)
        return importe.units() / platform::Importe::kEscala;
    // Four decimals at most: the shortest text of the double is the amount's own.
    return importe.toDouble();
}

ordered_json numeroJSON(double valor)
{
    double entero = 0;
    // 2.0 goes as 2 and 0.5 as it is. The bound keeps the cast within what qint64 holds and leaves
    // infinity, whose fraction is also 0, as a double.
    if (std::modf(valor, &entero) == 0.0 && std::abs(entero) < 1e15)
        return static_cast<qint64>(entero);
    return valor;
}

// Writes an amount with two fixed decimals, which a JSON double would not keep: 12.5 has to read
// 12.50. The member must be null in the body beforehand; its first null in the dumped text is
// replaced by the number, and a body without that null comes back unchanged.
QByteArray conDosDecimales(const ordered_json &cuerpo, const char *clave, platform::Importe importe)
{
    // A member name is never found inside a text of the body: there its quotes are escaped.
    const QByteArray texto = QByteArray::fromStdString(cuerpo.dump());
    const QByteArray hueco = '"' + QByteArray(clave) + "\":null";
    const qsizetype en = texto.indexOf(hueco);
    if (en < 0)
        return texto;
    // After rounding, the last two of the four decimals written are zeros, so cutting them loses
    // nothing: 12.5000 becomes 12.50.
    const QByteArray numero = importe.redondea(2).toSqlText().chopped(2).toLatin1();
    return texto.left(en) + '"' + QByteArray(clave) + "\":" + numero + texto.mid(en + hueco.size());
}

// Writes the record row of one accepted posting. CodFolio, Id_Folio_Item and EsContado are fixed
// at 0 in the statement, so the bound values end at Codigohot; keep columns, marks and values in
// step when one is added.
platform::Status registraApuntePMS(Db &db, const CargoFront &c, const FilaApuntePMS &f)
{
    // One reading of the clock gives both date and time, so a posting at midnight cannot pair one
    // day's date with the other day's time.
    const QDateTime ahora = platform::Clock::now();
    auto r = db.exec(
        QStringLiteral("INSERT INTO OperacionesCargosFront (Dpto, Turno, Ticket, Hab, Pax, Fecha, "
                       "Hora, Precio, Comida, Bebida, Otros, FechaCargo, MotivoAnula, Moneda, "
                       "Tips, Codigohot, CodFolio, Id_Folio_Item, EsContado) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"),
        { c.dpto, c.turno, c.documento, c.habitacion, f.pax, ahora.date(), ahora.time(),
            f.precio.toVariant(), f.comida.toVariant(), f.bebida.toVariant(), f.otros.toVariant(),
            ahora.date(), QString(), terminal::cMonedaDpto, f.tips.toVariant(), f.codigoHotel });
    return r.ok() ? platform::Status() : platform::Status::failureOf(r);
}

// The count may be absent, so an empty object passes, but when present it must be a number. A
// count given as text, or an array in place of the object, does not pass, and envia then reports
// the posting as unconfirmed.
bool respuestaAceptadaValida(const ValorJSON &raiz)
{
    return raiz.isObject() && (!raiz.contains(QStringLiteral("count")) || raiz["count"].isNumber());
}

} // namespace nube::detalle

using namespace nube::detalle;

namespace {

const QString kFaltaCredencial = QStringLiteral(
    "No hay credencial para el PMS en la nube: el cargo no se ha enviado. Revise la "
    "configuración");
const QString kTituloNube = QStringLiteral("PMS en la nube");

// One posting as the cloud link sends it: the lines listed come from the document of
// `dptoLineas` and `numero` in Tira.
struct ApunteNube
{
    CargoFront cargo;
    // The lines are looked up under this department, the concepts under cargo.dpto.
    int dptoLineas = 0;
    // An Albaran or an N_Tiquet, as porAlbaran says; it is also sent as the ticket number.
    int numero = 0;
    bool porAlbaran = false;
    bool centroDepartamento = false; // every item names its department and product
};

// The concept text as the service takes it: a 16-bit whole number.
std::optional<int> productoDe(const QString &texto)
{
    // Blanks around the number are accepted. An empty text, 12A or 40000, which is over 32767,
    // gives none.
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    if (!ok || n < std::numeric_limits<qint16>::min() || n > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return n;
}

struct Conceptos
{
    int cargo = 0;
    int tips = 0;
};

// The concepts of the charge and of the tips, each only when it is posted; a text that is no
// number is a fault of the settings, told before anything is sent.
platform::Result<Conceptos> conceptos(const CargoFront &c)
{
    using R = platform::Result<Conceptos>;
    const auto falla = [](const QString &que, const QString &texto) {
        return R::failure(QStringLiteral("El concepto %1 \"%2\" no es un número: revise la "
                                         "configuración del Departamento")
                              .arg(que, texto));
    };
    auto porSegmento = data::CogeConceptoSegmentoDpto(c.dpto);
    if (!porSegmento.ok())
        return R::failureOf(porSegmento);
    // The sale's segment names its own concept; none falls back to the shift's.
    const auto segmento = [&](const QString &texto) -> platform::Result<QString> {
        // With segments off, the text already read is used as it is.
        if (!*porSegmento)
            return texto;
        auto s = data::ConceptoSegmentoTurno(c.dpto, c.turno, c.segmento);
        if (!s.ok())
            return platform::Result<QString>::failureOf(s);
        // A 0 means that the segment has no concept of its own.
        if (*s != 0)
            return QString::number(*s);
        return data::CodigoFrontTurno(c.dpto, c.turno);
    };
    Conceptos out;
    const terminal::RutasHotel rutas = terminal::RutasHotelEnCurso();
    // A zero amount is not posted, so its concept is not read and a bad one cannot stop a ticket
    // of tips alone.
    if (!c.importe.isZero()) {
        auto t = rutas.desvioPMS
            ? data::ConceptoHotelTurnoHotel(rutas.codHotelDesvio, c.turno, c.dpto, 1, 0, 0)
            : data::CodigoFrontTurno(c.dpto, c.turno);
        if (!t.ok())
            return R::failureOf(t);
        auto s = segmento(*t);
        if (!s.ok())
            return R::failureOf(s);
        const auto n = productoDe(*s);
        if (!n)
            return falla(QStringLiteral("del cargo"), *s);
        out.cargo = *n;
    }
    if (!c.tips.isZero()) {
        // The tips concept is read under dptoVista when it is set, otherwise under the charged
        // department.
        const int vista = c.dptoVista != 0 ? c.dptoVista : c.dpto;
        auto t = rutas.desvioPMS ? data::ConceptoTipsTurno(rutas.codHotelDesvio, c.turno, vista)
                                 : data::CodigoFrontTipsDpto(vista);
        if (!t.ok())
            return R::failureOf(t);
        auto s = segmento(*t);
        if (!s.ok())
            return R::failureOf(s);
        const auto n = productoDe(*s);
        if (!n)
            return falla(QStringLiteral("de propinas"), *s);
        out.tips = *n;
    }
    return out;
}

// A text that reads as a number goes as one.
ordered_json textoONumero(const QString &texto)
{
    // 120 goes as the integer 120 and 12.5 as a double, while A12 stays text, untrimmed. The whole
    // number is tried first so that it is not written as 120.0.
    ValorJSON::Decimal d;
    const QString t = texto.trimmed();
    if (!t.isEmpty() && ValorJSON::Decimal::parse(t, d)) {
        bool entero = false;
        const qint64 n = t.toLongLong(&entero);
        if (entero)
            return n;
        return d.toDouble();
    }
    return texto.toStdString();
}

// Builds the item list of a posting. A table posting names each line's own department and product;
// otherwise, with lTraspasoTrevenque set, every item carries the one cost centre kept for the
// charged department. With neither, an item holds just name, quantity and price.
platform::Result<ordered_json> articulos(Db &db, const ApunteNube &a)
{
    using R = platform::Result<ordered_json>;
    ordered_json lista = ordered_json::array();
    auto filas = articulosDocumento(db, a.dptoLineas, a.numero, a.porAlbaran, a.cargo.mesa);
    if (!filas.ok())
        return R::failureOf(filas);
    std::optional<ordered_json> centro;
    if (!a.centroDepartamento && terminal::Param.lTraspasoTrevenque != 0) {
        auto t = data::ConceptoTrevenqueDpto(a.cargo.dpto);
        if (!t.ok())
            return R::failureOf(t);
        centro = textoONumero(*t);
    }
    for (const ArticuloDocumento &f : *filas) {
        ordered_json item;
        item["name"]
            = f.descripcion.isEmpty() ? std::string("no existe") : f.descripcion.toStdString();
        item["quantity"] = numeroJSON(f.unidades);
        item["price"] = numeroJSON(f.precio);
        if (a.centroDepartamento) {
            item["costCenter"] = f.departamento;
            item["itemCode"] = f.codigo;
        } else if (centro) {
            item["costCenter"] = *centro;
            item["itemCode"] = f.codigo;
        }
        lista.push_back(std::move(item));
    }
    return lista;
}

// One request of the posting: the charge or the tips.
struct Envio
{
    // apunta fills this struct by position, so the order of the fields must not change on its own.
    Importe importe; // signed
    Importe comida, bebida, otros; // signed
    int producto = 0;
    int pax = 0;
    bool tips = false;
};

// Builds the JSON of one posting. A charge of 12.50 goes as 12.50 with quantity 1, a charge of
// -12.50 as 12.5 with quantity -1 and its shares turned round, and tips of -2 as -2 with quantity
// 1. With prueba the text stops where the items would begin.
QByteArray cuerpo(const ApunteNube &a, const Envio &e, const ordered_json &items, bool prueba)
{
    // A charge that is not positive travels as its size, its shares turned round, quantity -1;
    // tips keep their sign.
    const bool positivo = e.importe > Importe();
    const int signo = positivo || e.tips ? 1 : -1;
    ordered_json j;
    j["currency"]
        = { { "id", 1 }, { "code", terminal::cMonedaDpto.toStdString() }, { "name", "Euro" } };
    // The null is the gap that conDosDecimales fills below, so a positive amount gets its two
    // fixed decimals.
    j["amountAfterTax"] = positivo ? ordered_json(nullptr) : numeroJSON(e.importe * signo);
    j["foodAmountAfterTax"] = numeroJSON(e.comida * signo);
    j["beverageAmountAfterTax"] = numeroJSON(e.bebida * signo);
    j["othersAmountAfterTax"] = numeroJSON(e.otros * signo);
    j["productId"] = e.producto;
    j["quantity"] = signo;
    ordered_json ticket;
    ticket["pax"] = e.pax;
    ticket["remark"] = "";
    ticket["ticketItems"] = prueba ? ordered_json::array() : items;
    ticket["ticketNumber"] = std::to_string(a.numero);
    j["ticket"] = std::move(ticket);
    QByteArray texto = positivo ? conDosDecimales(j, "amountAfterTax", e.importe)
                                : QByteArray::fromStdString(j.dump());
    // 15 is the length of the searched text, so the cut falls just after the opening bracket.
    if (prueba) // up to the opening of the item list
        texto = texto.left(texto.indexOf("\"ticketItems\":[") + 15);
    return texto;
}

QString queEs(const ApunteNube &a, const Envio &e)
{
    return QStringLiteral("%1 de %2 € a la habitación %3")
        .arg(e.tips ? QStringLiteral("las propinas") : QStringLiteral("el cargo"),
            e.importe.toString(2, true), a.cargo.habitacion.trimmed());
}

// SinConfirmar stands for each case in which the hotel may hold the posting, so it must not be
// reported as a plain failure.
enum class Fin { Hecho, Rechazado, NoSalio, SinConfirmar };

struct Intento
{
    Fin fin = Fin::Hecho;
    QString motivo;
};

// Sends one posting and sorts its outcome. The record row comes last, so a posting that was
// refused or never left has none.
Intento envia(Db &db, const ApunteNube &a, const Envio &e, const ordered_json &items, int folio,
    const QString &url)
{
    const QByteArray body = cuerpo(a, e, items, false);
    terminal::AvisoPrueba(QString::fromUtf8(cuerpo(a, e, items, true)));
    terminal::AvisoPrueba(QString::fromUtf8(body));
    terminal::AvisoPrueba(QStringLiteral("id Folio: ") + QString::number(folio)
        + QStringLiteral(" - ") + direccionVisible(url));
    HttpRequest peticion = peticionPMS(url, "application/json", Autorizacion::Ninguna);
    peticion.method = HttpRequest::Method::Post;
    peticion.body = body;
    // A configured token takes the place of user and password. It is put after Basic as it stands,
    // without being encoded here.
    if (!terminal::Param.lTokenAuthPMSCloud.trimmed().isEmpty())
        peticion.headers.prepend({ "Authorization",
            "Basic " + terminal::Param.lTokenAuthPMSCloud.trimmed().toLatin1() });
    else {
        peticion.user = terminal::Param.lUserNameAuth;
        peticion.password = terminal::Param.lpasswordAuth;
    }
    const HttpResponse r = enviaPMS(peticion);
    terminal::AvisoPrueba(estadoVisible(r));
    const QString que = queEs(a, e);
    switch (salidaDe(r)) {
    case Salida::NoSalio:
        registraFallo(QStringLiteral("Cargo al PMS en la nube"), direccionVisible(url), r);
        return { Fin::NoSalio, QStringLiteral("No se ha podido enviar %1: %2").arg(que, r.error) };
    case Salida::SinConfirmar:
        registraFallo(QStringLiteral("Cargo al PMS en la nube"), direccionVisible(url), r);
        return { Fin::SinConfirmar,
            QStringLiteral("Sin respuesta del PMS a %1: %2").arg(que, r.error) };
    case Salida::Respondida:
        break;
    }
    // Only 200 counts as accepted; another status ends as Rechazado, with no record row and
    // without reading the body.
    if (r.status != 200)
        return { Fin::Rechazado,
            QStringLiteral("El PMS ha rechazado %1 (HTTP %2)").arg(que).arg(r.status) };
    // Accepted, but in words nobody can read: whether it is posted is not known.
    if (!respuestaAceptadaValida(LeeJSON(QString::fromUtf8(r.body))))
        return { Fin::SinConfirmar, QStringLiteral("Respuesta no válida del PMS a %1").arg(que) };
    const FilaApuntePMS fila { e.pax, e.importe, e.comida, e.bebida, e.otros,
        e.tips ? e.importe : Importe(), hotelDelCobro() };
    // The hotel already holds the posting here, so a failed insert counts as unconfirmed and not
    // as failed: sending it again would post it twice.
    if (const platform::Status st = registraApuntePMS(db, a.cargo, fila); !st.ok())
        return { Fin::SinConfirmar,
            QStringLiteral("El PMS tiene %1 pero el registro no: %2").arg(que, st.error()) };
    return {};
}

// Checks, reads, evens out the shares and then sends the charge before the tips. The request comes
// by value because the shares are corrected in this copy.
ResultadoApunte apunta(Db &db, ApunteNube a)
{
    CargoFront &c = a.cargo;
    if (c.importe.isZero() && c.tips.isZero()) {
        ResultadoApunte r;
        r.estado = EstadoApunte::NadaQueApuntar;
        return r;
    }
    const bool conToken = !terminal::Param.lTokenAuthPMSCloud.trimmed().isEmpty();
    const QString usuario = terminal::Param.lUserNameAuth.trimmed();
    // A user name of 0 counts as none, just as an empty one does.
    if (!conToken && (usuario.isEmpty() || usuario == u"0")) {
        ResultadoApunte r = ResultadoApunte::fallido(kFaltaCredencial);
        r.avisoEnlace = kFaltaCredencial;
        r.tituloEnlace = kTituloNube;
        return r;
    }

    // Everything is read before the first request: a failure then sends nothing.
    const auto falloLectura = [](const auto &r) { return ResultadoApunte::fallido(r.error()); };
    auto producto = conceptos(c);
    if (!producto.ok()) {
        ResultadoApunte r = ResultadoApunte::fallido(producto.error());
        r.avisoEnlace = producto.error();
        r.tituloEnlace = kTituloNube;
        return r;
    }
    auto folio = IdFolioHabitacionPMS(db, c.habitacion);
    if (!folio.ok())
        return falloLectura(folio);
    int idFolio = *folio;
    // When no folio is found for the room, the one fixed for the payment method and department is
    // used.
    if (idFolio == 0) {
        auto fijo = data::IdFolioPMSCloudFormaPago(c.formaPago, c.dpto);
        if (!fijo.ok())
            return falloLectura(fijo);
        idFolio = *fijo;
    }
    auto items = articulos(db, a);
    if (!items.ok())
        return falloLectura(items);
    const QString url = direccionPMS(terminal::Param.lURLServidorPMS, hotelDelCobro(),
        QStringLiteral("/folio/") + QString::number(idFolio) + QStringLiteral("/posting"));

    // The shares add up to the amount: a cent or two over or short comes off or goes to the
    // drink share, else the food share.
    const Importe d = (c.comida + c.bebida - c.importe).redondea(2);
    // Food 6.00 and drink 4.01 against 10.00 are 0.01 over, so the drink becomes 4.00. In a
    // reversal the drink is not positive and the food takes it: -6.00 and -3.99 against -10.00
    // make the food -6.01. A difference of three cents or more is left as it is.
    if (d.abs() == Importe::fromUnits(100) || d.abs() == Importe::fromUnits(200)) {
        if (c.bebida > Importe())
            c.bebida -= d;
        else
            c.comida -= d;
    }

    // The charge, then the tips: each a posting of its own, with its own record row.
    std::vector<Envio> envios;
    if (!c.importe.isZero())
        envios.push_back(
            { c.importe, c.comida, c.bebida, c.otros, producto->cargo, c.comensales, false });
    // Tips travel whole in the others share, with 0 as pax.
    if (!c.tips.isZero())
        envios.push_back({ c.tips, Importe(), Importe(), c.tips, producto->tips, 0, true });
    const ordered_json sinItems = ordered_json::array();
    ResultadoApunte out;
    // An HTTP posting is outside the database transaction, so rolling that back does not take it
    // off the folio.
    out.deshaceRollback = false;
    // Tells a failure before anything was posted from one after the charge is in, when a full
    // repeat would charge twice.
    bool alguno = false;
    // The first posting that is not done ends the loop, so no tips follow a charge that failed.
    for (const Envio &e : envios) {
        // The products go with the charge; tips after it are a posting of the service alone.
        const bool conItems = !e.tips || c.importe.isZero();
        const Intento i = envia(db, a, e, conItems ? *items : sinItems, idFolio, url);
        if (i.fin == Fin::Hecho) {
            alguno = true;
            continue;
        }
        // Part of it, or perhaps all of it, is at the hotel: never sent again by itself.
        if (i.fin == Fin::SinConfirmar)
            out = ResultadoApunte::sinConfirmacion(i.motivo);
        else if (alguno)
            out = ResultadoApunte::sinConfirmacion(
                QStringLiteral("El cargo está en el PMS, las propinas no: ") + i.motivo);
        else
            out = ResultadoApunte::enviado(
                i.fin == Fin::Rechazado ? EstadoApunte::Rechazado : EstadoApunte::Fallido,
                i.motivo);
        terminal::AvisoPrueba(QStringLiteral("False"));
        return out;
    }
    terminal::AvisoPrueba(QStringLiteral("True"));
    return out;
}

} // namespace

// A non-zero albaran wins over the ticket number: with albaran 55 and documento 900 the number is
// 55, with albaran 0 it is 900. With neither, the number is 0.
ResultadoApunte CargaFrontNube(Db &db, const CargoFront &cargo)
{
    ApunteNube a;
    a.cargo = cargo;
    a.dptoLineas = cargo.dpto;
    a.porAlbaran = cargo.albaran != 0 || cargo.documento == 0;
    a.numero = a.porAlbaran ? cargo.albaran : cargo.documento;
    return apunta(db, a);
}

// The lines come from linea.dpto, out of TiraTemp when the line names its table. A line without
// document takes the terminal's nAlbaran, which must still belong to this charge when this runs.
ResultadoApunte CargaFrontMesaNube(Db &db, const CargoLineaFront &linea)
{
    ApunteNube a;
    // The amount posted is the line's: its units times its price.
    a.cargo = CargoDeLinea(linea, linea.nombre);
    a.cargo.dptoVista = linea.dptoVista;
    a.cargo.mesa = linea.mesa;
    a.dptoLineas = linea.dpto;
    a.porAlbaran = linea.documento == 0;
    a.numero = a.porAlbaran ? terminal::nAlbaran : linea.documento;
    a.centroDepartamento = true;
    return apunta(db, a);
}

} // namespace kuz::hotel
