#include "charging/anulacion/ReversionFront.h"

#include "charging/LogTicket.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Lectura.h"
#include "data/lookups/Productos.h"
#include "data/tira/CargoAFront.h"
#include "data/tira/Operaciones.h"
#include "hotel/AlmacenFront.h"
#include "hotel/ApuntesEnVuelo.h"
#include "hotel/DesvioPMS.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <QSet>
#include <QSqlRecord>

#include <algorithm>

namespace kuz::charging {

using data::FilaCobro;
using hotel::CargoFront;
using hotel::RegistroAlmacen;
using hotel::ResultadoApunte;
using platform::Db;
using namespace data;

namespace {

const Importe kCentimo = Importe::fromUnits(Importe::kEscala / 100);

Importe r2(Importe x)
{
    return x.redondea(2);
}

Status divisionPorCero(int fila)
{
    return Status::failure(QStringLiteral("No se puede repartir el pago %1 del documento entre sus "
                                          "totales: el divisor es cero.")
                               .arg(fila + 1));
}

// r2(a / b); the caller has checked b.
Importe cociente(Importe a, Importe b)
{
    return a.divide(b.toDouble(), 2);
}

Importe importeDe(const QVariant &v)
{
    return Importe::fromVariant(v, Importe()).valueOr(Importe());
}

bool albaranPrefactura(const ReversionEnCurso &r)
{
    return r.ajustes.preFactura && r.valores.numero == 0;
}

// The number the hotel knows the cancelling document by.
int documentoAnulacion(const ReversionEnCurso &r)
{
    return albaranPrefactura(r) ? r.anulacion.albaran : r.anulacion.numero;
}

Status fallaApunte(ReversionEnCurso &r, const ResultadoApunte &res)
{
    r.aviso = { hotel::kAvisoApunteFront, hotel::kTituloApunteFront, res.avisoEnlace,
        res.tituloEnlace, res.motivo };
    return Status::failure(hotel::kAvisoApunteFront);
}

// Keeps what a posting's answer tells for the caller to record after a roll-back, with its
// note's key.
void anota(EntregasReversion &r, const CargoFront &cargo, int fila, const ResultadoApunte &res,
    const QString &clave)
{
    const hotel::EntregaApunte e = hotel::EntregaDe(res);
    if (e != hotel::EntregaApunte::Ninguna)
        r.entregados.push_back({ cargo, fila, e == hotel::EntregaApunte::SinConfirmar, clave });
    if (!res.codigoError.isEmpty())
        r.fallos.push_back({ res.codigoError, res.motivo });
}

// The whole document: two departments number alike, and a series may be long.
QString mesaDocumento(const QString &prefijo, const data::ClaveDocumento &clave)
{
    return prefijo + (clave.esAlbaran() ? u'A' : u'T') + QString::number(clave.departamento) + u'/'
        + clave.serie + u'-' + QString::number(clave.numero());
}

// The key earlier versions wrote: no department, cut to 20 characters.
QString mesaReversionAnterior(const data::ClaveDocumento &clave)
{
    return (QStringLiteral("#") + (clave.esAlbaran() ? u'A' : u'T') + clave.serie + u'-'
        + QString::number(clave.numero()))
        .left(20);
}

// The departments other than its own that document `clave`'s grouped lines post to, read on
// `db` (the caller's connection, on whatever thread).
Result<QSet<int>> destinosAgrupados(Db &db, const data::ClaveDocumento &clave)
{
    using R = Result<QSet<int>>;
    auto filas = db.query(QStringLiteral("SELECT DISTINCT p.Agrupar, p.DptoDest FROM Tira t JOIN "
                                         "Productos p ON p.IdCategoria = t.Categoria AND "
                                         "p.IdProducto = t.Codigo WHERE ")
            + clave.condicion(QStringLiteral("t")),
        clave.valores());
    if (!filas.ok())
        return R::failureOf(filas);
    QSet<int> destinos;
    for (const QSqlRecord &f : *filas) {
        const int d = f.value(1).toInt(); // Null reads as 0, no destination
        if (data::lectura::flag(f.value(0)) && d != 0 && d != clave.departamento)
            destinos.insert(d);
    }
    return destinos;
}

// The other documents that the earlier key of `clave` names too.
Result<std::vector<data::ClaveDocumento>> otrosDeClaveAnterior(
    Db &db, const data::ClaveDocumento &clave)
{
    using R = Result<std::vector<data::ClaveDocumento>>;
    const QString anterior = mesaReversionAnterior(clave);
    const bool cortada
        = anterior.size() < 2 + clave.serie.size() + 1 + QString::number(clave.numero()).size();
    // Cut, the key may name any number of the series, and a longer series too.
    QString donde
        = clave.esAlbaran() ? QStringLiteral("N_Tiquet = 0") : QStringLiteral("N_Tiquet <> 0");
    QVariantList valores;
    if (!cortada) {
        donde += QStringLiteral(" AND COALESCE(SerieTicket, '') = ? AND ")
            + (clave.esAlbaran() ? QStringLiteral("Albaran = ?") : QStringLiteral("N_Tiquet = ?"));
        valores << clave.serie << clave.numero();
    }
    auto filas = db.query(QStringLiteral("SELECT DISTINCT Departamento, SerieTicket, N_Tiquet, "
                                         "Albaran FROM Tira WHERE ")
            + donde,
        valores);
    if (!filas.ok())
        return R::failureOf(filas);
    std::vector<data::ClaveDocumento> otros;
    for (const QSqlRecord &f : *filas) {
        const data::ClaveDocumento otro = data::ClaveDocumento::de(f);
        if (otro != clave && mesaReversionAnterior(otro) == anterior)
            otros.push_back(otro);
    }
    return otros;
}

// What an earlier version left under its key of the document's grouped lines posted to another
// department is this document's when no other document that key names posts to that
// department (its own, or by its grouped lines); otherwise nobody can tell whose it is, and it
// stays.
Status trasladaAgrupadosAnteriores(Db &db, const data::ClaveDocumento &clave)
{
    auto destinos = destinosAgrupados(db, clave);
    if (!destinos.ok())
        return Status::failureOf(destinos);
    if (destinos->isEmpty())
        return {};
    auto otros = otrosDeClaveAnterior(db, clave);
    if (!otros.ok())
        return Status::failureOf(otros);
    QSet<int> ajenos;
    for (const data::ClaveDocumento &otro : *otros) {
        ajenos.insert(otro.departamento);
        auto suyos = destinosAgrupados(db, otro);
        if (!suyos.ok())
            return Status::failureOf(suyos);
        ajenos.unite(*suyos);
    }
    for (const int d : std::as_const(*destinos)) {
        if (ajenos.contains(d))
            continue;
        if (const Status st = hotel::TrasladaApuntesDeMesa(
                db, d, mesaReversionAnterior(clave), MesaReversion(clave));
            !st.ok())
            return st;
    }
    return {};
}

QStringList clavesDe(const EntregasReversion &e)
{
    QStringList claves;
    for (const EntregasReversion::Entregado &en : e.entregados)
        if (!en.clave.isEmpty())
            claves << en.clave;
    return claves;
}

} // namespace

Result<ResultadoApunte> ApunteConRegistro(Db &db, EntregasReversion &e, const CargoFront &comoCargo,
    const QString &mesa, int fila, const std::function<ResultadoApunte()> &envia)
{
    auto ya = hotel::AsumeApunteEntregado(db, comoCargo, mesa, fila);
    if (!ya.ok())
        return Result<ResultadoApunte>::failureOf(ya);
    if (*ya)
        return ResultadoApunte();
    // Noted before it goes: a kill before the commit leaves the note, which the terminal's
    // start or the next cancellation of the document settles.
    auto hecho = hotel::EnviaApunteAnotado(
        db, comoCargo, mesa, fila, clavesDe(e), hotel::OrigenApunte::Documento, envia);
    if (!hecho.ok())
        return Result<ResultadoApunte>::failureOf(hecho);
    anota(e, comoCargo, fila, hecho->resultado, hecho->clave);
    return hecho->resultado;
}

Status ConfirmaApuntesDocumento(Db &db, const data::ClaveDocumento &clave)
{
    // What an earlier version left under its key of the document is this document's where it
    // is of its department; another department's document of that number keeps its own.
    if (!db.inTransaction()) {
        if (const Status st = hotel::TrasladaApuntesDeMesa(
                db, clave.departamento, mesaReversionAnterior(clave), MesaReversion(clave));
            !st.ok())
            return st;
        if (const Status st = trasladaAgrupadosAnteriores(db, clave); !st.ok())
            return st;
    }
    if (const Status st = hotel::ConfirmaApuntesSinConfirmar(db, MesaReversion(clave)); !st.ok())
        return st;
    // A modification killed midway left its new document's postings too, whatever comes next:
    // the modification made again, or the document cancelled.
    return hotel::ConfirmaApuntesSinConfirmar(db, MesaModificacion(clave));
}

void LiquidaModificacionDeshecha(Db &db, const data::ClaveDocumento &clave, data::AvisoCobro &aviso)
{
    const QString mesa = MesaModificacion(clave);
    auto filas = db.query(QStringLiteral("SELECT ID, Hab, Precio, Ticket FROM "
                                         "OperacionesCargosFront WHERE Entregado = 1 AND Mesa = ? "
                                         "ORDER BY ID"),
        { mesa });
    if (!filas.ok()) {
        qWarning("Apuntes de la modificación %s sin revisar: %s", qPrintable(mesa),
            qPrintable(filas.error()));
        return;
    }
    if (filas->isEmpty())
        return;
    QStringList avisos;
    platform::Transaction t(db);
    bool escritas = t.active();
    for (const QSqlRecord &f : *filas) {
        if (!escritas)
            break;
        const QString habitacion = f.value("Hab").toString().trimmed();
        const QString importe = importeDe(f.value("Precio")).toString(2, true);
        // Another terminal may have settled it meanwhile: the state guards the change.
        auto quitada = db.exec(QStringLiteral("DELETE FROM OperacionesCargosFront WHERE ID = ? "
                                              "AND Entregado = 1"),
            { f.value("ID") });
        escritas = quitada.ok();
        if (!escritas || *quitada == 0)
            continue;
        escritas = data::registraErrorOperacion(db, QStringLiteral("FRONT OFFICE"),
            QStringLiteral("Cargo de %1 € a la habitación %2 del documento nuevo de una "
                           "modificación sin terminar; el documento %3 está anulado")
                .arg(importe, habitacion, QString::number(clave.numero())),
            clave.nTiquet, clave.albaran)
                       .ok();
        avisos << QStringLiteral("El Front Office tiene el cargo de %1 € a la habitación %2 del "
                                 "documento nuevo de una modificación de este documento que no "
                                 "llegó a hacerse: anúlelo en el Front Office. Queda anotado "
                                 "para el cuadre.")
                      .arg(importe, habitacion);
    }
    if (!escritas || !t.commit().ok()) {
        // Left as they were, in the posting log.
        qWarning("Apuntes de la modificación %s sin anotar: %s", qPrintable(mesa),
            qPrintable(db.lastError().text));
        return;
    }
    if (avisos.isEmpty())
        return;
    if (aviso.mensaje.isEmpty())
        aviso = { avisos.join(u'\n'), hotel::kTituloApunteFront };
    else
        aviso.mensaje += u'\n' + avisos.join(u'\n');
}

void TerminaEntregasReversion(Db &db, const EntregasReversion &e)
{
    hotel::TerminaApuntesEnVuelo(db, clavesDe(e));
}

Result<ResultadoApunte> ApunteAlmacenConRegistro(Db &db, EntregasReversion &e, const QString &mesa,
    ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), const RegistroAlmacen &registro,
    int fila)
{
    using hotel::FicheroAlmacen;
    const FicheroAlmacen fichero = escribe == hotel::CargaFrontBCF ? FicheroAlmacen::Resumen
        : escribe == hotel::CargaFrontBCF2                         ? FicheroAlmacen::Tips
                                                                   : FicheroAlmacen::Lineas;
    return ApunteConRegistro(db, e, hotel::ApunteDeAlmacen(registro, fichero), mesa,
        hotel::FilaEntregadoAlmacen(fichero, fila), [&] { return escribe(db, registro); });
}

Result<QString> TextoIvaDocumento(int dpto, RellenoIva relleno)
{
    auto t = DevuelveIvaTexto(dpto);
    if (!t.ok())
        return t;
    QString texto = *t;
    const qsizetype n = texto.size();
    if (n == 2 || (n == 1 && relleno == RellenoIva::Tiquet)
        || (n < 2 && relleno == RellenoIva::Tips))
        texto += QStringLiteral(".00");
    else if (n == 3 && relleno == RellenoIva::Tiquet)
        texto += u'0';
    return texto;
}

namespace {

// One posting of the reversal: any answer other than posted fails it.
Status apunta(ReversionEnCurso &r, const CargoFront &comoCargo, int fila,
    const std::function<ResultadoApunte()> &envia)
{
    auto res = ApunteConRegistro(r.db, r.entregas, comoCargo, MesaReversion(r.clave), fila, envia);
    if (!res.ok())
        return Status::failureOf(res);
    if (!res->ok())
        return fallaApunte(r, *res);
    return {};
}

Status escribeAlmacen(ReversionEnCurso &r,
    ResultadoApunte (*escribe)(Db &, const RegistroAlmacen &), const RegistroAlmacen &registro,
    int fila)
{
    auto res = ApunteAlmacenConRegistro(
        r.db, r.entregas, MesaReversion(r.clave), escribe, registro, fila);
    if (!res.ok())
        return Status::failureOf(res);
    return res->ok() ? Status() : fallaApunte(r, *res);
}

// The cancelling document's lines are marked as posted, by its whole key: a credit note numbers
// from its own counter, so its number alone is also a ticket's of the department.
Status marcaCargado(ReversionEnCurso &r)
{
    data::ClaveDocumento cancelador;
    cancelador.departamento = r.documento.primera.departamento;
    // A credit note has its series; the other cancelling documents are written without one.
    cancelador.serie = r.anulacion.serie;
    if (albaranPrefactura(r))
        cancelador.albaran = r.anulacion.albaran;
    else
        cancelador.nTiquet = r.anulacion.numero;
    auto marcado = data::MarcaCargoAFront(r.db, { cancelador }, data::MarcaCargo::Pon);
    return marcado.ok() ? Status() : Status::failureOf(marcado);
}

// The terminal department's VAT rate as the stock records carry it.
Result<QString> textoIva(const ReversionEnCurso &r)
{
    auto t = DevuelveIvaTexto(r.valores.dptoTerminal);
    if (!t.ok())
        return t;
    QString texto = *t;
    if (texto.size() <= 2)
        texto += QStringLiteral(".00");
    else if (QString::number(r.valores.factorIva).size() == 3)
        texto += u'0';
    return texto;
}

RegistroAlmacen registroDe(
    const ReversionEnCurso &r, const ValoresFila &f, int formaPago, const QString &iva)
{
    const PrimeraLineaReversion &p = r.documento.primera;
    RegistroAlmacen reg;
    reg.dpto = p.departamento;
    reg.turno = p.turno;
    reg.ticket = documentoAnulacion(r);
    reg.habitacion = f.habitacion;
    reg.nombre = f.nombre;
    reg.comensales = p.comensales;
    reg.importe = -f.neto;
    reg.tips = -f.tips;
    reg.comida = f.comida;
    reg.bebida = f.bebida;
    reg.otros = f.otros;
    reg.camarero = p.camarero;
    reg.formaPago = formaPago;
    reg.textoIva = iva;
    // The edit's records name the cancelling document by their number alone.
    reg.albaran = r.ajustes.edicion ? 0 : r.anulacion.albaran;
    reg.modo = QStringLiteral("Anular");
    return reg;
}

// The slot's ticket summary: the negative of the one its charge sent, where it kept it.
RegistroAlmacen resumenDe(
    const ReversionEnCurso &r, const ValoresFila &f, int formaPago, const QString &iva)
{
    RegistroAlmacen reg = registroDe(r, f, formaPago, iva);
    if (f.resumido) {
        reg.formaPago = f.resumido->formaPago;
        reg.importe = -f.resumido->importe;
        reg.importeIva.reset();
        if (f.resumido->importeIva)
            reg.importeIva = -*f.resumido->importeIva;
    }
    return reg;
}

// What every posting of a slot carries, turned; each path adds its own.
CargoFront cargoDe(const ReversionEnCurso &r, const ValoresFila &f)
{
    const PrimeraLineaReversion &p = r.documento.primera;
    CargoFront c;
    c.dpto = p.departamento;
    c.turno = p.turno;
    c.documento = documentoAnulacion(r);
    c.habitacion = f.habitacion;
    c.nombre = f.nombre;
    c.comensales = f.paxApuntado.value_or(p.comensales);
    c.tips = -f.tips;
    c.comida = f.comida;
    c.bebida = f.bebida;
    c.otros = f.otros;
    c.ivaIncluido = f.ivaApuntado.value_or(r.valores.ivaIncluido);
    return c;
}

// The row a method that does not post leaves for the cancelling ticket: its cash sale turned.
Status registraContado(ReversionEnCurso &r, const ValoresFila &f)
{
    CargoFront contado = cargoDe(r, f);
    contado.documento = r.anulacion.numero;
    contado.nombre.clear();
    contado.ivaIncluido = false;
    contado.importe = -f.bruto;
    contado.formaPago = f.formaPago;
    return hotel::RegistraCargoContado(
        r.db, contado, QString(), r.ajustes.moneda, r.ajustes.codigoHotel);
}

// The charges file is asked whether it holds the posting just made.
Status compruebaCargo(ReversionEnCurso &r, const ValoresFila &f)
{
    auto hay = hotel::CompruebaCargoDBF(r.db, f.habitacion,
        QString::number(r.documento.primera.departamento), QString::number(documentoAnulacion(r)));
    if (!hay.ok()) {
        // The charges file could not be read: its own message first, then the posting's.
        ResultadoApunte no = ResultadoApunte::fallido(hay.error());
        no.avisoEnlace = hay.error();
        return fallaApunte(r, no);
    }
    if (!*hay)
        return fallaApunte(r,
            ResultadoApunte::fallido(
                QStringLiteral("El Front Office no tiene el apunte de %1").arg(f.habitacion)));
    return {};
}

// The slot as its charge posted it: its amount, tips, shares (turned) and guest fields.
void tomaApunte(ValoresFila &f, const data::ApunteCobro &a)
{
    f.apuntado = a.importe;
    f.ivaApuntado = a.ivaIncluido;
    f.paxApuntado = a.comensales;
    f.tips = a.tips;
    f.comida = -a.comida;
    f.bebida = -a.bebida;
    f.otros = -a.otros;
    f.habitacion = a.habitacion;
    f.nombre = a.nombre;
    f.invitado = a.invitado;
}

bool hayResumenes(const ReversionEnCurso &r)
{
    return std::any_of(r.resumenes.begin(), r.resumenes.end(),
        [](const std::optional<data::ResumenCobro> &x) { return x.has_value(); });
}

// The lines the document's charge sent the stock files, sent back turned by the document's
// whole key, once for the document.
Status lineasAnulacion(ReversionEnCurso &r, const ValoresFila &f)
{
    if (r.devuelto.lineas)
        return {};
    RegistroAlmacen reg = registroDe(r, f, 0, {});
    reg.anulado = r.clave;
    if (const Status st = escribeAlmacen(r, hotel::CargaFrontBLI2, reg, f.fila); !st.ok())
        return st;
    r.devuelto.lineas = true;
    return {};
}

// Every ticket summary the document's charge kept sent back turned as it went (its method, base
// and VAT), once for the document, whatever slot comes first: false when the charge kept none,
// and the caller writes the slot's own as it always did.
Result<bool> resumenesAnulacion(ReversionEnCurso &r, const ValoresFila &f, const QString &iva)
{
    if (!hayResumenes(r))
        return false;
    if (r.devuelto.resumenes)
        return true;
    for (int s = 0; s < data::kFilasCobro; ++s) {
        const std::optional<data::ResumenCobro> &resumen = r.resumenes[size_t(s)];
        if (!resumen)
            continue;
        ValoresFila suyo = f;
        suyo.fila = s;
        if (r.apuntes && (*r.apuntes)[size_t(s)] && (*r.apuntes)[size_t(s)]->apuntado)
            tomaApunte(suyo, *(*r.apuntes)[size_t(s)]);
        suyo.resumido = resumen;
        if (const Status st = escribeAlmacen(
                r, hotel::CargaFrontBCF, resumenDe(r, suyo, resumen->formaPago, iva), s);
            !st.ok())
            return Result<bool>::failureOf(st);
    }
    r.devuelto.resumenes = true;
    return true;
}

// The edit's stock records of a ticket, once: the summary with the method of slot 0, and the
// lines; their answers stay for the slots after.
Status almacenTiquetEdicion(ReversionEnCurso &r, const ValoresFila &f)
{
    auto iva = TextoIvaDocumento(r.valores.dptoLista, RellenoIva::Tiquet);
    if (!iva.ok())
        return Status::failureOf(iva);
    r.almacen = {};
    auto guardados = resumenesAnulacion(r, f, *iva);
    if (!guardados.ok())
        return Status::failureOf(guardados);
    if (!*guardados)
        if (const Status st = escribeAlmacen(
                r, hotel::CargaFrontBCF, registroDe(r, f, r.documento.primera.fp[0], *iva), f.fila);
            !st.ok())
            return st;
    r.almacen.resumen = true;
    if (const Status st = lineasAnulacion(r, f); !st.ok())
        return st;
    r.almacen.lineas = true;
    return {};
}

Status haceDocumento(ReversionEnCurso &r, const PasosReversion &pasos, int tipo)
{
    if (r.anulacion.hecho())
        return {};
    if (!pasos.haceDocumento)
        return Status::failure(QStringLiteral("No se ha podido efectuar la anulación del Tiquet: ")
            + QString::number(r.clave.numero()));
    auto d = pasos.haceDocumento(tipo);
    if (!d.ok())
        return Status::failureOf(d);
    if (!d->hecho())
        return Status::failure(QStringLiteral("No se ha podido efectuar la anulación del Tiquet: ")
            + QString::number(r.clave.numero()));
    r.anulacion = *d;
    return {};
}

} // namespace

Result<PrimeraLineaReversion> PrimeraLineaReversion::de(const QSqlRecord &fila)
{
    PrimeraLineaReversion p;
    p.departamento = fila.value(QStringLiteral("Departamento")).toInt();
    p.turno = fila.value(QStringLiteral("Turno")).toString();
    p.comensales = fila.value(QStringLiteral("Comensales")).toInt();
    p.camarero = fila.value(QStringLiteral("Camarero")).toInt();
    p.donativo = importeDe(fila.value(QStringLiteral("Donativo")));
    p.origen = fila.value(QStringLiteral("ID_OrigenVenta")).toInt();
    p.segmento = fila.value(QStringLiteral("ID_SegmentoVenta")).toInt();
    for (int i = 0; i < data::kFilasCobro; ++i) {
        const QString n = QString::number(i);
        const QVariant imp = fila.value(QStringLiteral("Imp") + n);
        if (!imp.isNull()) {
            auto v = Importe::fromVariant(imp);
            if (!v.ok())
                return Result<PrimeraLineaReversion>::failureOf(v);
            p.imp[size_t(i)] = *v;
        }
        const QVariant impIva = fila.value(QStringLiteral("Imp") + n + QStringLiteral("Iva"));
        if (!impIva.isNull()) {
            auto v = Importe::fromVariant(impIva);
            if (!v.ok())
                return Result<PrimeraLineaReversion>::failureOf(v);
            p.impIva[size_t(i)] = *v;
        }
        p.fp[size_t(i)] = fila.value(QStringLiteral("Fp") + n).toInt();
        p.hab[size_t(i)] = fila.value(QStringLiteral("Hab") + n).toString();
        p.nom[size_t(i)] = fila.value(QStringLiteral("Nom") + n).toString();
    }
    const QVariant fpTips = fila.value(QStringLiteral("FpTips"));
    p.fpTips = fpTips.isNull() ? -1 : fpTips.toInt();
    return p;
}

Status TomaTiposFormaPago(PrimeraLineaReversion &p, int dpto)
{
    for (int i = 0; i < data::kFilasCobro; ++i) {
        auto k = TipoFormaPago(p.fp[size_t(i)], dpto);
        if (!k.ok())
            return Status::failureOf(k);
        p.tipo[size_t(i)] = *k;
    }
    return {};
}

Result<DocumentoReversion> LeeDocumentoReversion(
    Db &db, const data::ClaveDocumento &clave, int dptoLista)
{
    QString sql = QStringLiteral(
        "SELECT Departamento, Turno, Comensales, Camarero, Donativo, ID_OrigenVenta, "
        "ID_SegmentoVenta, Imp0, Imp1, Imp2, Imp3, Imp4, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, "
        "Imp4Iva, Fp0, Fp1, Fp2, Fp3, Fp4, Hab0, Hab1, Hab2, Hab3, Hab4, Nom0, Nom1, Nom2, Nom3, "
        "Nom4, FpTips, TipoCargo, Categoria, Codigo, Importe, Unidades FROM Tira WHERE ");
    sql += clave.condicion() + QStringLiteral(" ORDER BY Secuencia");
    auto filas = db.query(sql, clave.valores());
    if (!filas.ok())
        return Result<DocumentoReversion>::failureOf(filas);
    DocumentoReversion d;
    for (const QSqlRecord &f : *filas) {
        if (d.lineas.empty()) {
            auto p = PrimeraLineaReversion::de(f);
            if (!p.ok())
                return Result<DocumentoReversion>::failureOf(p);
            d.primera = *p;
        }
        LineaReversion l;
        l.tipoCargo = f.value(QStringLiteral("TipoCargo")).toString().trimmed();
        l.categoria = f.value(QStringLiteral("Categoria")).toInt();
        l.codigo = f.value(QStringLiteral("Codigo")).toInt();
        l.importe = importeDe(f.value(QStringLiteral("Importe")));
        l.unidades = f.value(QStringLiteral("Unidades")).toDouble();
        l.comensales = f.value(QStringLiteral("Comensales")).toInt();
        l.turno = f.value(QStringLiteral("Turno")).toString();
        d.lineas.push_back(l);
    }
    if (!d.lineas.empty())
        if (const Status st = TomaTiposFormaPago(d.primera, dptoLista); !st.ok())
            return Result<DocumentoReversion>::failureOf(st);
    return d;
}

AjustesReversion AjustesReversion::actuales()
{
    AjustesReversion a;
    a.agrupaLinea = terminal::activo(terminal::Param.lAgrupaLinea);
    a.traspasoFra = terminal::activo(terminal::Param.lTraspasoFra);
    a.cargaUnidadesPax = terminal::Param.lCargaUnidadesPax != 0;
    a.nube = terminal::Param.lActivadaConexionPMSCloud != 0;
    a.enlaceSQL = terminal::RutasHotelEnCurso().conexionFrontSQL;
    a.almacen = terminal::activo(terminal::Param.lAlmacen);
    a.hestrava = terminal::activo(terminal::Param.lFormatoImpHestrava);
    a.compruebaCargos = terminal::activo(terminal::Param.lCompruebaCargosFront);
    a.preFactura = terminal::activo(terminal::Param.PreFactura);
    a.moneda = terminal::cMonedaDpto;
    a.codigoHotel = terminal::lCodigoHotel;
    return a;
}

int FilasUsadas(const DesgloseCobro &panel)
{
    int n = 0;
    for (const FilaCobro &f : panel.filas)
        if (!f.valor().isZero())
            ++n;
    return n;
}

TotalPagos TotalPagosReversion(const ValoresAnulacion &v, const AjustesReversion &a,
    const PrimeraLineaReversion &p, const DesgloseCobro &panel, Importe sinAgrupar)
{
    const double f = v.factorIva;
    TotalPagos t;
    // The edit turns only what is positive: a document of credit lines keeps its sign.
    const auto vuelto = [&](Importe x) { return a.edicion ? -x.abs() : -x; };
    t.comida = vuelto(v.comida);
    t.bebida = vuelto(v.bebida);
    t.otros = vuelto(v.otros);
    // The panel's total label: what the grouped pass left unposted, with VAT.
    t.total = a.agrupaLinea ? sinAgrupar.multiplica(f > 1 ? f : 1 + f, 2) : Importe();
    for (int i = 0; i < data::kFilasCobro; ++i) {
        const auto &imp = p.imp[size_t(i)];
        if (!imp || imp->isZero())
            break;
        const Importe caja = panel.filas[size_t(i)].valor();
        if (a.agrupaLinea)
            t.total = caja.divide(f > 1 ? f : 1 + f, 2);
        const int k = p.tipo[size_t(i)];
        if (k >= data::Habitacion)
            t.total += a.agrupaLinea ? caja : *imp;
        else if (!a.agrupaLinea)
            // Cash and card count with VAT, to the cent.
            t.total += imp->multiplica(f > 1 ? f : 1 + f, 2);
    }
    return t;
}

namespace {

// A slot's shares of the document totals: the totals themselves (`enteros`), or the slot's net
// amount's part of the base.
void partesDeTotales(ValoresFila &s, const TotalPagos &t, bool enteros, Importe base)
{
    if (enteros) {
        s.comida = t.comida;
        s.bebida = t.bebida;
        s.otros = t.otros;
        return;
    }
    const auto parte = [&](Importe total) {
        return s.neto.multiplica(total.toDouble()).divide(base.toDouble());
    };
    s.comida = parte(t.comida);
    s.bebida = parte(t.bebida);
    s.otros = parte(t.otros);
}

// A slot of the cancellation without fiscal steps: the stored amounts where the grouped pass
// ran with prices holding VAT, the box otherwise; the tips slot takes the tips off both; the
// shares are the totals, or the slot's part of them measured against the net total.
ValoresFila valoresFilaSinFiscal(int fila, const ValoresAnulacion &v, const AjustesReversion &a,
    const PrimeraLineaReversion &p, const DesgloseCobro &panel, const TotalPagos &t)
{
    const double f = v.factorIva;
    const FilaCobro &caja = panel.filas[size_t(fila)];
    const bool vacia = !caja.importe;
    ValoresFila s;
    s.fila = fila;
    s.tipo = p.tipo[size_t(fila)];
    s.formaPago = p.fp[size_t(fila)];
    std::optional<Importe> bruto;
    if (a.agrupaLinea && f > 1) {
        if (vacia)
            bruto = Importe();
        else {
            bruto = p.impIva[size_t(fila)].value_or(Importe());
            s.neto = p.imp[size_t(fila)].value_or(Importe());
        }
    } else if (a.agrupaLinea) {
        if (!vacia)
            s.neto = caja.valor().divide(1 + f, 2);
    } else {
        s.neto = p.imp[size_t(fila)].value_or(Importe());
        if (!vacia)
            bruto = caja.valor();
    }
    // Where no gross amount was taken, it is worked out from the net one.
    s.bruto = bruto ? *bruto : s.neto.multiplica(f > 1 ? f : 1 + f, 2);
    if (p.fpTips == fila) {
        s.neto = s.bruto = caja.valor() - v.tips;
        s.tips = v.tips;
    }
    if (v.base.isZero())
        return s;
    partesDeTotales(s, t, v.ivaIncluido || v.factorDto != 0, v.base);
    return s;
}

// A slot of the edit's reversal: its stored amounts, the tips slot's less the tips (its net
// amount worked out with VAT first); the shares by the edited panel's rows in use: with more
// than one where prices hold VAT, the slot's gross amount times each part's ratio to the
// payment total (slot 0's pass takes the tips off it once), none where VAT is added; with one,
// the whole parts, save for the tips slot.
Result<ValoresFila> valoresFilaEdicion(int fila, const ValoresAnulacion &v,
    const PrimeraLineaReversion &p, const DesgloseCobro &panel, TotalPagos &t)
{
    const double f = v.factorIva;
    const Importe imp = p.imp[size_t(fila)].value_or(Importe());
    ValoresFila s;
    s.fila = fila;
    s.tipo = p.tipo[size_t(fila)];
    s.formaPago = p.fp[size_t(fila)];
    s.neto = imp;
    s.bruto = p.impIva[size_t(fila)].value_or(Importe());
    if (p.fpTips == fila) {
        s.neto = r2(imp.multiplica(f >= 1 ? f : f + 1) - v.tips);
        if (f >= 1)
            s.bruto = r2(s.bruto - v.tips);
        s.tips = v.tips;
    }
    if (FilasUsadas(panel) <= 1) {
        if (s.tips.isZero()) {
            s.comida = t.comida;
            s.bebida = t.bebida;
            s.otros = t.otros;
        }
        return s;
    }
    if (f <= 1 || s.bruto.isZero())
        return s;
    if (fila == 0 && !v.tips.isZero())
        t.total -= v.tips;
    if (t.total.isZero())
        return Result<ValoresFila>::failureOf(divisionPorCero(fila));
    s.comida = s.bruto.multiplica(cociente(t.comida, t.total).toDouble(), 2);
    s.bebida = s.bruto.multiplica(cociente(t.bebida, t.total).toDouble(), 2);
    s.otros = s.bruto.multiplica(cociente(t.otros, t.total).toDouble(), 2);
    return s;
}

} // namespace

Result<ValoresFila> ValoresFilaReversion(int fila, const ValoresAnulacion &v,
    const AjustesReversion &a, const PrimeraLineaReversion &p, const DesgloseCobro &panel,
    TotalPagos &t)
{
    if (a.edicion)
        return valoresFilaEdicion(fila, v, p, panel, t);
    if (a.sinFiscal)
        return valoresFilaSinFiscal(fila, v, a, p, panel, t);
    const double f = v.factorIva;
    const FilaCobro &caja = panel.filas[size_t(fila)];
    const Importe box = caja.valor();
    ValoresFila s;
    s.fila = fila;
    s.tipo = p.tipo[size_t(fila)];
    s.formaPago = p.fp[size_t(fila)];
    s.bruto = box;
    if (a.agrupaLinea)
        s.neto = f > 1 ? box.divide(f) : box.divide(1 + f, 2);
    else
        s.neto = p.imp[size_t(fila)].value_or(Importe());

    const bool filaTips = p.fpTips == fila;
    if (filaTips) {
        if (!v.ivaIncluido) {
            if (f == 0)
                return Result<ValoresFila>::failureOf(divisionPorCero(fila));
            s.neto = (box - v.tips).divide(f, 2);
        } else {
            s.neto -= v.tips;
        }
        s.bruto = box;
        if (r2(s.neto) == kCentimo)
            s.neto = s.bruto = Importe();
        s.bruto -= v.tips;
        if (r2(s.bruto) == kCentimo)
            s.neto = s.bruto = Importe();
        s.tips = v.tips;
        t.comida = Importe();
        t.bebida = Importe();
        t.otros = v.tips;
    }

    if (v.base.isZero())
        return s;
    if (FilasUsadas(panel) <= 1) {
        partesDeTotales(s, t, v.factorDto != 0, v.base);
        return s;
    }
    // Each share is the slot's amount with VAT times the total's part of the payments.
    std::array<Importe, 3> razon {};
    const std::array<Importe, 3> totales { t.comida, t.bebida, t.otros };
    if (f > 1 && filaTips) {
        if (v.tips.isZero())
            return Result<ValoresFila>::failureOf(divisionPorCero(fila));
        for (size_t j = 0; j < 3; ++j)
            razon[j] = cociente(totales[j].multiplica(f), v.tips);
    } else if (f > 1) {
        if (!s.neto.isZero()) {
            if (t.total.isZero())
                return Result<ValoresFila>::failureOf(divisionPorCero(fila));
            for (size_t j = 0; j < 3; ++j)
                razon[j] = cociente(totales[j], t.total);
        }
    } else {
        if (t.total.isZero())
            return Result<ValoresFila>::failureOf(divisionPorCero(fila));
        for (size_t j = 0; j < 3; ++j)
            razon[j] = cociente(totales[j].multiplica(1 + f), t.total);
    }
    s.comida = s.bruto.multiplica(razon[0].toDouble(), 2);
    s.bebida = s.bruto.multiplica(razon[1].toDouble(), 2);
    s.otros = s.bruto.multiplica(razon[2].toDouble(), 2);
    return s;
}

QString MesaReversion(const data::ClaveDocumento &clave)
{
    return mesaDocumento(QStringLiteral("#"), clave);
}

QString MesaModificacion(const data::ClaveDocumento &clave)
{
    return mesaDocumento(QStringLiteral("#M"), clave);
}

Status ReversionLineasAgrupadas(ReversionEnCurso &r, const PasosReversion &pasos)
{
    const AjustesReversion &a = r.ajustes;
    const std::vector<LineaReversion> &lineas = r.documento.lineas;
    if (!a.agrupaLinea || lineas.empty())
        return {};
    ValoresAnulacion &v = r.valores;
    const int dpto = v.dptoLista;
    const double f = v.factorIva;
    const int forma0 = r.panel.filas[0].codigo.toInt();
    auto k0 = TipoFormaPago(forma0, dpto);
    if (!k0.ok())
        return Status::failureOf(k0);
    if (const Status st = haceDocumento(r, pasos, *k0); !st.ok())
        return st;
    // Without fiscal steps a cancelled delivery note's lines go with its ticket number, 0.
    const int documento
        = a.sinFiscal || r.anulacion.numero != 0 ? r.anulacion.numero : r.anulacion.albaran;
    const int usadas = FilasUsadas(r.panel);

    int fila = 0;
    bool haySinAgrupar = false;
    QString habitacion, nombre;
    for (const LineaReversion &l : lineas) {
        if (l.tipoCargo == u"B")
            continue;
        auto agrupado = EsProductoAgrupado(l.categoria, l.codigo);
        if (!agrupado.ok())
            return Status::failureOf(agrupado);
        if (!*agrupado) {
            const Importe linea = l.importe.multiplica(l.unidades);
            r.sinAgrupar += f > 1 ? linea.divide(f, 2) : r2(linea);
            haySinAgrupar = true;
            continue;
        }
        const Importe neto = f > 1 ? l.importe.divide(f, 2) : l.importe;
        // Where prices carry no VAT the gross price is worked out, so that the hotel gets it.
        const Importe bruto = f > 1 ? l.importe : l.importe.multiplica(1 + f, 2);
        const Importe brutoLinea = bruto.multiplica(l.unidades);
        const Importe netoLinea = neto.multiplica(l.unidades);
        const int pax = a.cargaUnidadesPax ? int(l.unidades) : haySinAgrupar ? 0 : l.comensales;

        std::array<Importe, 3> partes {};
        const std::array<Result<double> (*)(int, int), 3> fracciones { FraccionComida,
            FraccionBebida, FraccionOtros };
        for (size_t j = 0; j < 3; ++j) {
            auto F = fracciones[j](l.categoria, l.codigo);
            if (!F.ok())
                return Status::failureOf(F);
            if (!v.ivaIncluido)
                partes[j] = neto.multiplica(*F, 2);
            else if (a.enlaceSQL)
                partes[j] = bruto.multiplica(*F, 2);
            else
                partes[j] = bruto.multiplica(*F * l.unidades, 2);
        }

        if (*k0 != data::Habitacion) {
            auto codigo = CodigoFrontFormaPago(dpto, forma0);
            if (!codigo.ok())
                return Status::failureOf(codigo);
            habitacion = *codigo;
            nombre.clear();
        } else if (fila < data::kFilasCobro) {
            habitacion = r.panel.filas[size_t(fila)].habitacion;
            nombre = r.panel.filas[size_t(fila)].nombre;
        }
        int dptoCargo = dpto;
        if (a.traspasoFra) {
            auto destino = DptoDestinoProducto(l.categoria, l.codigo);
            if (!destino.ok())
                return Status::failureOf(destino);
            const int d = destino->trimmed().toInt();
            if (d != 0 && d != r.documento.primera.departamento)
                dptoCargo = d;
        }

        if (fila < data::kFilasCobro) {
            auto noActu = NoActuFrontFormaPago(r.panel.filas[size_t(fila)].codigo.toInt(), dpto);
            if (!noActu.ok())
                return Status::failureOf(noActu);
            if (!*noActu) {
                const bool variasSQL = l.unidades > 1 && a.enlaceSQL;
                Importe precio;
                if (a.sinFiscal) {
                    precio = v.ivaIncluido ? bruto : neto;
                } else if (v.ivaIncluido) {
                    const bool positivo = r.anulacion.numero == 0 && (variasSQL || !a.nube);
                    precio = positivo ? bruto : -bruto;
                } else {
                    precio = variasSQL ? -netoLinea : -neto;
                }
                hotel::CargoLineaFront c;
                c.dptoCargo = dptoCargo;
                c.turno = l.turno;
                c.documento = documento;
                c.habitacion = habitacion;
                c.nombre = nombre;
                c.comensales = -pax;
                c.unidades = -l.unidades;
                c.precio = precio;
                c.comida = partes[0];
                c.bebida = partes[1];
                c.otros = partes[2];
                c.ivaIncluido = v.ivaIncluido;
                c.dpto = a.sinFiscal ? 0 : dpto;
                c.modo = a.sinFiscal ? QString() : QStringLiteral("Anular");
                if (const Status st = apunta(r, hotel::CargoDeLinea(c, c.nombre), -1,
                        [&] { return hotel::CargaFrontMesa(r.db, c); });
                    !st.ok())
                    return st;
            }
        }

        // The line comes off the slot that paid it, and off the totals.
        if (f > 1) {
            fila = 0;
            if (usadas != 1 && !a.sinFiscal)
                continue;
            Importe resto = r2(r.panel.filas[0].valor()) - brutoLinea;
            if (resto.abs() == kCentimo || resto.abs() == kCentimo * 2)
                resto = Importe();
            r.panel.filas[0].importe = resto;
        } else {
            fila = data::kFilasCobro;
            for (int i = 0; i < data::kFilasCobro; ++i) {
                FilaCobro &c = r.panel.filas[size_t(i)];
                if (c.importe && *c.importe > r2(netoLinea)) {
                    fila = i;
                    const Importe resto = c.importe->divide(1 + f, 2) - netoLinea;
                    c.importe = resto.multiplica(1 + f, 2);
                    break;
                }
            }
            if (fila == data::kFilasCobro)
                continue;
        }
        v.comida -= partes[0];
        v.bebida -= partes[1];
        v.otros -= partes[2];
    }
    return {};
}

Status ApunteFilaReversion(ReversionEnCurso &r, const ValoresFila &f)
{
    const AjustesReversion &a = r.ajustes;
    const PrimeraLineaReversion &p = r.documento.primera;
    const bool albaran = albaranPrefactura(r);
    const bool fila0 = !albaran && f.fila == 0;

    auto noActu = NoActuFrontFormaPago(f.formaPago, r.valores.dptoLista);
    if (!noActu.ok())
        return Status::failureOf(noActu);
    if (*noActu) {
        if (a.sinFiscal || albaran || r.panel.filas[size_t(f.fila)].valor().isZero())
            return {};
        return registraContado(r, f);
    }

    if (a.almacen) {
        const bool guardados = hayResumenes(r);
        const bool conIva
            = fila0 || f.resumido || guardados || (!albaran && a.hestrava && !f.tips.isZero());
        QString iva;
        if (conIva) {
            auto t = textoIva(r);
            if (!t.ok())
                return Status::failureOf(t);
            iva = *t;
        }
        Status st;
        if (guardados) {
            // What the charge wrote, once; the tips record stays the slot's.
            auto hecho = resumenesAnulacion(r, f, iva);
            st = hecho.ok() ? lineasAnulacion(r, f) : Status::failureOf(hecho);
            if (st.ok() && !albaran && !fila0 && a.hestrava && !f.tips.isZero())
                st = escribeAlmacen(
                    r, hotel::CargaFrontBCF2, registroDe(r, f, f.formaPago, iva), f.fila);
        } else if (fila0) {
            st = escribeAlmacen(r, hotel::CargaFrontBCF, resumenDe(r, f, f.formaPago, iva), f.fila);
            if (st.ok())
                st = lineasAnulacion(r, f);
        } else if (albaran || !a.hestrava) {
            st = escribeAlmacen(r, hotel::CargaFrontBCF, resumenDe(r, f, 0, iva), f.fila);
            if (st.ok())
                st = lineasAnulacion(r, f);
        } else if (!f.tips.isZero()) {
            st = escribeAlmacen(
                r, hotel::CargaFrontBCF2, registroDe(r, f, f.formaPago, iva), f.fila);
        }
        if (!st.ok())
            return st;
    }

    CargoFront cargo = cargoDe(r, f);
    cargo.comensales = f.paxApuntado.value_or(albaran || fila0 ? p.comensales : 0);
    cargo.importe = f.apuntado ? -*f.apuntado : -(r.valores.ivaIncluido ? f.bruto : f.neto);
    cargo.observaciones = r.valores.motivo;
    cargo.donativo = p.donativo;
    if (!a.sinFiscal) {
        cargo.camarero = p.camarero;
        cargo.albaran = r.anulacion.albaran;
        cargo.formaPago = f.formaPago;
        cargo.origen = p.origen;
        cargo.segmento = p.segmento;
    }
    if (const Status st = apunta(r, cargo, f.fila, [&] { return hotel::CargaFront(r.db, cargo); });
        !st.ok())
        return st;

    if (a.compruebaCargos)
        if (const Status st = compruebaCargo(r, f); !st.ok())
            return st;
    // Posted back here, with or without the fiscal steps: the Z does not post it again.
    return marcaCargado(r);
}

namespace {

// The edit's slot that is not an invitation: a method that does not post leaves a ticket its
// cash-sale row; a ticket's stock records go before its posting and gate it, a delivery note's
// after; the posting traced when it went without VAT or stock files, checked and marked.
Status apunteFilaEdicion(ReversionEnCurso &r, const ValoresFila &f)
{
    const AjustesReversion &a = r.ajustes;
    const bool albaran = albaranPrefactura(r);
    auto noActu = NoActuFrontFormaPago(f.formaPago, r.valores.dptoLista);
    if (!noActu.ok())
        return Status::failureOf(noActu);
    if (*noActu) {
        r.almacen = { true, true };
        if (albaran || r.panel.filas[size_t(f.fila)].valor().isZero())
            return {};
        return registraContado(r, f);
    }

    if (!albaran) {
        if (a.almacen && f.fila == 0) {
            if (const Status st = almacenTiquetEdicion(r, f); !st.ok())
                return st;
        } else if (a.hestrava && !f.tips.isZero()) {
            auto iva = TextoIvaDocumento(r.valores.dptoLista, RellenoIva::Tips);
            if (!iva.ok())
                return Status::failureOf(iva);
            auto res = ApunteAlmacenConRegistro(r.db, r.entregas, MesaReversion(r.clave),
                hotel::CargaFrontBCF2, registroDe(r, f, f.formaPago, *iva), f.fila);
            if (!res.ok())
                return Status::failureOf(res);
            // Its answer counts where the stock files do, as the summary's.
            r.almacen.resumen = res->ok();
            if (a.almacen && !res->ok())
                return fallaApunte(r, *res);
        }
        // A ticket whose records were never written (or failed) is not reversed by halves.
        if (a.almacen && !(r.almacen.resumen && r.almacen.lineas))
            return fallaApunte(r,
                ResultadoApunte::fallido(
                    QStringLiteral("No se han escrito los registros de almacén del documento")));
    }

    const PrimeraLineaReversion &p = r.documento.primera;
    CargoFront cargo = cargoDe(r, f);
    cargo.importe = f.apuntado ? -*f.apuntado : -(r.valores.ivaIncluido ? f.bruto : f.neto);
    cargo.donativo = p.donativo;
    cargo.camarero = p.camarero;
    cargo.albaran = albaran ? r.anulacion.albaran : 0;
    auto res = ApunteConRegistro(r.db, r.entregas, cargo, MesaReversion(r.clave), f.fila,
        [&] { return hotel::CargaFront(r.db, cargo); });
    if (!res.ok())
        return Status::failureOf(res);
    if (!albaran && !r.valores.ivaIncluido && !a.almacen
        && res->estado == hotel::EstadoApunte::Apuntado)
        EscribeLogTicket(QStringLiteral("Cargado al PMS OK"));
    if (!res->ok())
        return fallaApunte(r, *res);
    if (a.compruebaCargos)
        if (const Status st = compruebaCargo(r, f); !st.ok())
            return st;
    if (const Status st = marcaCargado(r); !st.ok())
        return st;
    if (!albaran || !a.almacen)
        return {};
    auto iva = TextoIvaDocumento(r.valores.dptoLista, RellenoIva::Albaran);
    if (!iva.ok())
        return Status::failureOf(iva);
    auto guardados = resumenesAnulacion(r, f, *iva);
    if (!guardados.ok())
        return Status::failureOf(guardados);
    if (!*guardados)
        if (const Status st
            = escribeAlmacen(r, hotel::CargaFrontBCF, registroDe(r, f, f.formaPago, *iva), f.fila);
            !st.ok())
            return st;
    return lineasAnulacion(r, f);
}

} // namespace

Status ApunteInvitacionReversion(ReversionEnCurso &r, const ValoresFila &f)
{
    const PrimeraLineaReversion &p = r.documento.primera;
    const bool edicion = r.ajustes.edicion;
    CargoFront cargo = cargoDe(r, f);
    cargo.importe = r.ajustes.sinFiscal || edicion ? -f.neto : -f.bruto;
    if (f.apuntado)
        cargo.importe = -*f.apuntado;
    // The invited person as the charge posted it, from the edit too: its authoriser.
    cargo.invitado = f.invitado;
    if (edicion) {
        cargo.formaPago = f.formaPago;
    } else {
        cargo.formaPago = r.panel.filas[size_t(f.fila)].codigo.toInt();
        cargo.camarero = p.camarero;
        cargo.albaran = r.anulacion.albaran;
    }
    if (const Status st
        = apunta(r, cargo, f.fila, [&] { return hotel::CargaInvitacionFront(r.db, cargo); });
        !st.ok())
        return st;
    if (const Status st = marcaCargado(r); !st.ok())
        return st;
    if (!r.ajustes.almacen)
        return {};
    // The edit writes a ticket's records once, in slot 0's pass whatever its kind, as its close
    // wrote them; a delivery note's invitations write none.
    if (edicion)
        return albaranPrefactura(r) || f.fila != 0 ? Status() : almacenTiquetEdicion(r, f);
    if (hayResumenes(r)) {
        auto iva = textoIva(r);
        if (!iva.ok())
            return Status::failureOf(iva);
        auto hecho = resumenesAnulacion(r, f, *iva);
        if (!hecho.ok())
            return Status::failureOf(hecho);
    } else if (const Status st
               = escribeAlmacen(r, hotel::CargaFrontBCF, registroDe(r, f, 0, {}), f.fila);
               !st.ok()) {
        return st;
    }
    return lineasAnulacion(r, f);
}

Status ReversionFront(ReversionEnCurso &r, const PasosReversion &pasos)
{
    // The slots' methods divert this reversal's postings only.
    terminal::RutasHotelDelCierre rutas;
    const bool edicion = r.ajustes.edicion;
    if (!r.apuntes) {
        auto apuntes = data::LeeApuntesCobro(r.db, r.clave);
        if (!apuntes.ok())
            return Status::failureOf(apuntes);
        r.apuntes = *apuntes;
    }
    const bool registrados = r.apuntes.has_value();
    if (registrados) {
        auto leidos = data::LeeResumenesCobro(r.db, r.clave);
        if (!leidos.ok())
            return Status::failureOf(leidos);
        r.resumenes = *leidos;
    }
    if (const Status st = ReversionLineasAgrupadas(r, pasos); !st.ok())
        return st;
    const PrimeraLineaReversion &p = r.documento.primera;
    TotalPagos t = TotalPagosReversion(r.valores, r.ajustes, p, r.panel, r.sinAgrupar);
    for (int i = 0; i < data::kFilasCobro; ++i) {
        if (!p.imp[size_t(i)] || (edicion && p.imp[size_t(i)]->isZero()))
            continue;
        auto valores = ValoresFilaReversion(i, r.valores, r.ajustes, p, r.panel, t);
        if (!valores.ok())
            return Status::failureOf(valores);
        ValoresFila f = *valores;
        const data::ApunteCobro *apunte = nullptr;
        if (registrados && (*r.apuntes)[size_t(i)] && (*r.apuntes)[size_t(i)]->apuntado)
            apunte = &*(*r.apuntes)[size_t(i)];
        if (f.tipo == data::Invitacion) {
            if (const Status st = haceDocumento(r, pasos, p.tipo[0]); !st.ok())
                return st;
            if (registrados) {
                // Nothing to take back where the charge posted nothing.
                if (!apunte)
                    continue;
                tomaApunte(f, *apunte);
            } else if (edicion) {
                // The edit posts the old invitation's own code, under no guest.
                auto codigo = CodigoFrontFormaPago(r.valores.dptoLista, f.formaPago);
                if (!codigo.ok())
                    return Status::failureOf(codigo);
                f.habitacion = *codigo;
                f.nombre = QStringLiteral("0");
            } else if (r.ajustes.sinFiscal) {
                const FilaCobro &caja = r.panel.filas[size_t(i)];
                f.habitacion = caja.habitacion;
                f.nombre = caja.nombre.left(1);
                f.invitado = p.nom[0].mid(4);
            } else {
                // As the charge posted it: the entry, the kind in its fifth character, the
                // invited person whole. A method that does not post posted nothing.
                auto noActu = NoActuFrontFormaPago(f.formaPago, r.valores.dptoLista);
                if (!noActu.ok())
                    return Status::failureOf(noActu);
                if (*noActu)
                    continue;
                f.habitacion = p.hab[size_t(i)];
                f.nombre
                    = f.habitacion.size() > 4 ? QString(f.habitacion.at(4)) : QStringLiteral(" ");
                f.invitado = p.nom[size_t(i)];
            }
            const Status st = ApunteInvitacionReversion(r, f);
            if (pasos.trasElApunte)
                pasos.trasElApunte(f, st.ok());
            if (!st.ok())
                return st;
            continue;
        }
        if (apunte) {
            tomaApunte(f, *apunte);
            f.resumido = r.resumenes[size_t(i)];
        } else if (f.tipo == data::Habitacion) {
            f.habitacion = p.hab[size_t(i)];
            f.nombre = p.nom[size_t(i)];
        } else {
            auto codigo = CodigoFrontFormaPago(r.valores.dptoLista, f.formaPago);
            if (!codigo.ok())
                return Status::failureOf(codigo);
            f.habitacion = *codigo;
        }
        if (edicion && !r.anulacion.hecho())
            EscribeLogTicket(r.clave.nTiquet == 0
                    ? QStringLiteral("Anular Albaran :") + QString::number(r.clave.albaran)
                    : QStringLiteral("Anular Tiquet :") + QString::number(r.clave.nTiquet));
        if (const Status st = haceDocumento(r, pasos, p.tipo[0]); !st.ok())
            return st;
        hotel::TomaDesvioFormaPago(rutas.rutas(), r.valores.dptoLista, f.formaPago);
        if (pasos.antesDelApunte)
            if (const Status st = pasos.antesDelApunte(f); !st.ok())
                return st;
        if (registrados && !apunte) {
            // The charge posted nothing: a method that does not post leaves its cash-sale row
            // all the same, any other nothing.
            auto noActu = NoActuFrontFormaPago(f.formaPago, r.valores.dptoLista);
            if (!noActu.ok())
                return Status::failureOf(noActu);
            if (!*noActu)
                continue;
        }
        const Status st = edicion ? apunteFilaEdicion(r, f) : ApunteFilaReversion(r, f);
        if (pasos.trasElApunte)
            pasos.trasElApunte(f, st.ok());
        if (!st.ok())
            return st;
    }
    // No slot to visit: the document is still cancelled.
    const Status st = haceDocumento(r, pasos, p.tipo[0]);
    // The payment total as the slots left it: the cancelling document's total for its fiscal
    // record.
    r.anulacion.total = t.total;
    return st;
}

Status RegistraEntregasReversion(
    Db &db, const QString &mesa, const EntregasReversion &e, int ticket, int albaran)
{
    Status primero;
    for (const EntregasReversion::Entregado &en : e.entregados) {
        const Status st = hotel::RegistraApunteEnVuelo(db, en.clave, en.cargo, mesa, en.fila,
            en.sinConfirmar ? hotel::EntregaApunte::SinConfirmar : hotel::EntregaApunte::Hecha);
        if (!st.ok() && primero.ok())
            primero = st;
    }
    for (const EntregasReversion::Fallo &f : e.fallos)
        (void)registraErrorOperacion(db, f.codigo, f.descripcion, ticket, albaran);
    return primero;
}

} // namespace kuz::charging
