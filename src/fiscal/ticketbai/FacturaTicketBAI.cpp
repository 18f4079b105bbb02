#include "fiscal/ticketbai/FacturaTicketBAI.h"

#include "common/Numeros.h"
#include "data/cobro/RepartoImporte.h"
#include "data/tira/Totales.h"
#include "fiscal/ticketbai/DocumentoRutas.h"

#include <QHash>
#include <QRegularExpression>

#include <cmath>

namespace kuz::fiscal::ticketbai {

namespace {

const QString kDetalle = QStringLiteral("Factura|DatosFactura|DetallesFactura|IDDetalleFactura");

// The schema's lengths: a longer text would make the document fail at the authority. Counted
// in characters as the schema counts them, so that a pair of surrogates is never split.
QString corta(const QString &texto, int largo)
{
    QString t = sinControles(texto).trimmed();
    qsizetype fin = 0;
    for (int n = 0; fin < t.size() && n < largo; ++n)
        fin += t.at(fin).isHighSurrogate() ? 2 : 1;
    t.truncate(fin);
    return t;
}

bool esNif(const QString &nif)
{
    static const QRegularExpression patron(
        QStringLiteral("^(([A-Za-z]\\d{7}[A-Za-z])|(\\d{8}[A-Za-z])|([A-Za-z]\\d{8}))$"));
    return patron.match(nif).hasMatch();
}

bool esCodigoPais(const QString &pais)
{
    return pais.size() == 2 && pais.at(0).isUpper() && pais.at(1).isUpper()
        && pais.at(0).unicode() < 0x80 && pais.at(1).unicode() < 0x80;
}

Importe cantidad(double unidades)
{
    return Importe::fromDouble(unidades).valueOr(Importe()).redondea(2);
}

// (f - 1) x 100 for a factor above 1, f x 100 for a rate: two digits when whole ("04").
QString tipoImpositivo(double factorIva)
{
    const double tipo = factorIva > 1 ? (factorIva - 1) * 100 : factorIva * 100;
    const double r = common::RedondeaAlejado(tipo, 2);
    if (r == std::floor(r))
        return QStringLiteral("%1").arg(qint64(r), 2, 10, QLatin1Char('0'));
    return common::PuntoDecimal(common::ImporteLlano(Importe::fromDouble(r).valueOr(Importe())));
}

} // namespace

bool esAbono(CasoTBAI caso)
{
    return caso == CasoTBAI::AbonoModificacion || caso == CasoTBAI::Anulacion;
}

QString serieTBAI(int departamento, const QDate &fecha, bool conAnio, bool abono)
{
    QString s = QStringLiteral("%1").arg(departamento, 2, 10, QLatin1Char('0'));
    if (conAnio)
        s += fecha.toString(QStringLiteral("yy"));
    if (abono)
        s += u'R';
    return s;
}

QString importeTBAI(Importe importe)
{
    return common::PuntoDecimal(common::ImporteLlano(importe.redondea(2)));
}

namespace {

// One detail line's amounts, before a credit note's signs.
struct ImportesDetalle
{
    QString descripcion;
    Importe cantidad, unitario, descuento, total;
    Importe descuentoUnidad {}; // what reads lines alike
};

ImportesDetalle importesDetalle(const LineaTBAI &l, Importe dtoTicket, double f)
{
    const Importe dto = l.dto.value_or(dtoTicket);
    const Importe u = cantidad(l.unidades);
    const double uds = u.toDouble();
    // The unit price before the discount and the line's discount, so that the quantity times the
    // price less the discount is what the line's total holds.
    Importe unitario, descuentoUnidad, total;
    if (l.cobrado && uds != 0) {
        // The charged amount is the line's total (with VAT where prices hold it), its net what
        // the discount leaves of the quantity times the unit price.
        unitario = f > 1 ? l.precio.divide(f, 2) : l.precio.redondea(2);
        const Importe neto = f > 1 ? l.cobrado->divide(f, 2) : l.cobrado->redondea(2);
        total = f > 1 ? l.cobrado->redondea(2) : neto.multiplica(1 + f, 2);
        const Importe descuento = unitario.multiplica(uds, 2) - neto;
        return { corta(l.descripcion, 250), u, unitario, descuento, total,
            descuento.divide(uds, Importe::kDecimales) };
    }
    if (f > 1 && dto > Importe()) {
        const Importe neto = l.precio.divide(f, 2);
        const Importe rebajado = neto.porcentaje(100 - dto.toDouble(), 2);
        unitario = neto;
        descuentoUnidad = neto - rebajado;
        total = rebajado.multiplica(f, 2).multiplica(uds, 2);
    } else if (f > 1) {
        unitario = l.precio.divide(f, 2);
        total = l.precio.redondea(2).multiplica(uds, 2);
    } else {
        // Prices net of VAT: the discount off the price.
        const Importe precio = l.precio.redondea(2);
        Importe q = precio;
        if (!l.noAplicaDto && !dto.isZero())
            q = q.porcentaje(100 - dto.toDouble(), 2);
        unitario = precio;
        descuentoUnidad = precio - q;
        // The line's total holds its VAT, as with prices that include it.
        total = q.multiplica(uds, 2).multiplica(1 + f, 2);
    }
    return { corta(l.descripcion, 250), u, unitario, descuentoUnidad.multiplica(uds, 2), total,
        descuentoUnidad };
}

// The lines as detail lines, at most `cabe` of them; with prices net of VAT, their totals are
// `gravado` (the document's total less its tips) shared in their proportions, so that what each
// line's VAT rounds alone adds up to the document's. Over that, the lines that read the same
// (description, unit amount, discount of a unit) become one with their quantities, discounts and
// totals summed; what
// still does not fit goes into one "Varios" of quantity 1 whose amounts are the sums of theirs.
std::vector<ImportesDetalle> detalles(
    const std::vector<LineaTBAI> &lineas, Importe dto, double f, size_t cabe, Importe gravado)
{
    std::vector<ImportesDetalle> out;
    out.reserve(lineas.size());
    for (const LineaTBAI &l : lineas)
        out.push_back(importesDetalle(l, dto, f));
    if (f <= 1 && !gravado.isZero()) {
        std::vector<Importe> totales;
        totales.reserve(out.size());
        for (const ImportesDetalle &d : out)
            totales.push_back(d.total);
        const std::vector<Importe> repartidos = data::RepartoImporte(gravado, totales);
        for (size_t i = 0; i < out.size(); ++i)
            out[i].total = repartidos[i];
    }
    if (out.size() <= cabe || cabe == 0)
        return out;
    std::vector<ImportesDetalle> unidas;
    QHash<QString, size_t> vistas;
    for (const ImportesDetalle &d : out) {
        const QString clave = d.descripcion + u'\t' + QString::number(d.unitario.units()) + u'\t'
            + QString::number(d.descuentoUnidad.units());
        const auto i = vistas.constFind(clave);
        if (i == vistas.cend()) {
            vistas.insert(clave, unidas.size());
            unidas.push_back(d);
        } else {
            unidas[*i].cantidad += d.cantidad;
            unidas[*i].descuento += d.descuento;
            unidas[*i].total += d.total;
        }
    }
    if (unidas.size() <= cabe)
        return unidas;
    ImportesDetalle varios { QStringLiteral("Varios"), Importe::fromUnits(10000), {}, {}, {} };
    for (size_t i = cabe - 1; i < unidas.size(); ++i) {
        const double uds = unidas[i].cantidad.toDouble();
        varios.unitario += unidas[i].unitario.multiplica(uds, Importe::kDecimales);
        varios.descuento += unidas[i].descuento;
        varios.total += unidas[i].total;
    }
    unidas.resize(cabe - 1);
    unidas.push_back(std::move(varios));
    return unidas;
}

// The unit amount takes eight decimals: a "Varios" line's is exact.
QString unitarioTBAI(Importe importe)
{
    return common::PuntoDecimal(common::ImporteLlano(importe));
}

// The texts of a detail line; a credit note's quantity, discount and total are negative, so
// that its quantity times its unit price less its discount, with VAT, is still its total.
DetalleTBAI textosDetalle(const ImportesDetalle &d, bool abono)
{
    return { importeTBAI(abono ? -d.cantidad : d.cantidad), unitarioTBAI(d.unitario),
        importeTBAI(abono ? -d.descuento : d.descuento), importeTBAI(abono ? -d.total : d.total) };
}

} // namespace

DetalleTBAI detalleTBAI(const LineaTBAI &l, Importe dto, double f, bool abono)
{
    return textosDetalle(importesDetalle(l, dto, f), abono);
}

const QString kTextoSinDocumento = QStringLiteral("No se ha podido generar el documento TicketBAI");

QString firmaEnlaceTBAI(const QString &signatureValue)
{
    QString t;
    t.reserve(100);
    for (const QChar c : signatureValue) {
        if (c.isSpace())
            continue;
        t += c;
        if (t.size() == 100)
            break;
    }
    return t;
}

platform::Result<QByteArray> DocumentoTicketBAI(const PeticionTBAI &p)
{
    const bool abono = esAbono(p.caso);
    const double f = p.factorIva;
    const double factor = f > 1 ? f : 1 + f;
    DocumentoRutas d(QStringLiteral("T:TicketBai"));
    d.atributo(QStringLiteral("xmlns:T"), QStringLiteral("urn:ticketbai:emision"));
    d.pon(QStringLiteral("Cabecera|IDVersionTBAI"), QStringLiteral("1.2"));
    d.pon(QStringLiteral("Sujetos|Emisor|NIF"), corta(p.emisor.nif, 9).toUpper());
    d.pon(QStringLiteral("Sujetos|Emisor|ApellidosNombreRazonSocial"), corta(p.emisor.razon, 120));

    bool extranjero = false;
    if (p.destinatario) {
        const DestinatarioTBAI &c = *p.destinatario;
        const QString pais = c.pais.trimmed().toUpper();
        const QString id = QStringLiteral("Sujetos|Destinatarios|IDDestinatario|");
        extranjero = pais != u"ES";
        const QString nif = corta(c.nif, 20).toUpper();
        if (extranjero || !esNif(nif)) {
            if (esCodigoPais(pais))
                d.pon(id + QStringLiteral("IDOtro|CodigoPais"), pais);
            // "Other document": the schema knows no one-digit type.
            d.pon(id + QStringLiteral("IDOtro|IDType"), QStringLiteral("06"));
            d.pon(id + QStringLiteral("IDOtro|ID"),
                extranjero ? corta(pais + QStringLiteral("**"), 20) : nif);
        } else {
            d.pon(id + QStringLiteral("NIF"), nif);
        }
        d.pon(id + QStringLiteral("ApellidosNombreRazonSocial"), corta(c.nombre, 120));
        if (!extranjero) {
            if (!corta(c.codigoPostal, 20).isEmpty())
                d.pon(id + QStringLiteral("CodigoPostal"), corta(c.codigoPostal, 20));
            if (!corta(c.direccion, 250).isEmpty())
                d.pon(id + QStringLiteral("Direccion"), corta(c.direccion, 250));
        }
    }

    d.pon(QStringLiteral("Factura|CabeceraFactura|SerieFactura"), p.serie);
    d.pon(QStringLiteral("Factura|CabeceraFactura|NumFactura"), QString::number(p.numero));
    d.pon(QStringLiteral("Factura|CabeceraFactura|FechaExpedicionFactura"),
        p.expedicion.date().toString(QStringLiteral("dd-MM-yyyy")));
    d.pon(QStringLiteral("Factura|CabeceraFactura|HoraExpedicionFactura"),
        p.expedicion.time().toString(QStringLiteral("HH:mm:ss")));
    d.pon(QStringLiteral("Factura|CabeceraFactura|FacturaSimplificada"), QStringLiteral("S"));
    d.pon(QStringLiteral("Factura|DatosFactura|DescripcionFactura"),
        QStringLiteral("Contados/Tarjeta KUZ"));

    int i = 0;
    const auto detalle = [&](const QString &desc, const DetalleTBAI &v) {
        const QString base = kDetalle + u'[' + QString::number(i) + QStringLiteral("]|");
        d.pon(base + QStringLiteral("DescripcionDetalle"), desc);
        d.pon(base + QStringLiteral("Cantidad"), v.cantidad);
        d.pon(base + QStringLiteral("ImporteUnitario"), v.importeUnitario);
        d.pon(base + QStringLiteral("Descuento"), v.descuento);
        d.pon(base + QStringLiteral("ImporteTotal"), v.importeTotal);
        ++i;
    };
    // The tips carry no VAT, whatever the document: a credit note takes them back exempt too.
    const bool conTips = !p.tips.isZero();
    const Importe gravado = conTips ? p.total - p.tips : p.total;
    for (const ImportesDetalle &v :
        detalles(p.lineas, p.dto, f, size_t(kMaxDetallesTBAI - (conTips ? 1 : 0)), gravado))
        detalle(v.descripcion, textosDetalle(v, abono));
    const Importe tips = abono ? -p.tips : p.tips;
    if (conTips)
        detalle(QStringLiteral("Propinas"),
            { abono ? QStringLiteral("-1") : QStringLiteral("1"), importeTBAI(p.tips),
                QStringLiteral("0"), importeTBAI(tips) });

    const data::BaseCuota desglose = data::DesglosaIvaDocumento(gravado, factor, p.parte);
    Importe base = desglose.base;
    Importe cuota = desglose.cuota;
    Importe total = p.total;
    if (abono) {
        base = -base;
        cuota = -cuota;
        total = -total;
    }
    d.pon(QStringLiteral("Factura|DatosFactura|ImporteTotalFactura"), importeTBAI(total));
    d.pon(QStringLiteral("Factura|DatosFactura|Claves|IDClave|ClaveRegimenIvaOpTrascendencia"),
        QStringLiteral("01"));
    const QString P = extranjero
        ? QStringLiteral("Factura|TipoDesglose|DesgloseTipoOperacion|PrestacionServicios|Sujeta|")
        : QStringLiteral("Factura|TipoDesglose|DesgloseFactura|Sujeta|");
    if (conTips) {
        d.pon(P + QStringLiteral("Exenta|DetalleExenta|CausaExencion"), QStringLiteral("E1"));
        d.pon(P + QStringLiteral("Exenta|DetalleExenta|BaseImponible"), importeTBAI(tips));
    }
    const QString iva = P + QStringLiteral("NoExenta|DetalleNoExenta|");
    d.pon(iva + QStringLiteral("TipoNoExenta"), QStringLiteral("S1"));
    d.pon(iva + QStringLiteral("DesgloseIVA|DetalleIVA|BaseImponible"), importeTBAI(base));
    d.pon(iva + QStringLiteral("DesgloseIVA|DetalleIVA|TipoImpositivo"), tipoImpositivo(f));
    d.pon(iva + QStringLiteral("DesgloseIVA|DetalleIVA|CuotaImpuesto"), importeTBAI(cuota));

    const QString enc = QStringLiteral("HuellaTBAI|EncadenamientoFacturaAnterior|");
    d.pon(enc + QStringLiteral("SerieFacturaAnterior"), p.anterior.serie);
    d.pon(enc + QStringLiteral("NumFacturaAnterior"), QString::number(p.anterior.numero));
    d.pon(enc + QStringLiteral("FechaExpedicionFacturaAnterior"),
        p.anterior.fecha.toString(QStringLiteral("dd-MM-yyyy")));
    const QString enlace = firmaEnlaceTBAI(p.anterior.firma);
    d.pon(enc + QStringLiteral("SignatureValueFirmaFacturaAnterior"),
        enlace.isEmpty() ? QStringLiteral("0") : enlace);
    d.pon(QStringLiteral("HuellaTBAI|Software|LicenciaTBAI"), corta(p.emisor.licencia, 20));
    d.pon(QStringLiteral("HuellaTBAI|Software|EntidadDesarrolladora|NIF"),
        corta(p.emisor.nifSoftware, 9).toUpper());
    d.pon(QStringLiteral("HuellaTBAI|Software|Nombre"), corta(p.emisor.nombreSoftware, 120));
    d.pon(QStringLiteral("HuellaTBAI|Software|Version"), corta(p.emisor.versionSoftware, 20));
    d.pon(QStringLiteral("HuellaTBAI|NumSerieDispositivo"), corta(p.emisor.numeroSerie, 30));
    auto xml = d.xml();
    if (!xml)
        return platform::Result<QByteArray>::failure(kTextoSinDocumento);
    return *xml;
}

} // namespace kuz::fiscal::ticketbai
