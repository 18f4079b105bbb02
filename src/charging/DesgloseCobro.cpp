#include "charging/DesgloseCobro.h"

#include "data/cobro/BasesCobro.h"
#include "data/cobro/DescuentoTicket.h"
#include "data/cobro/RepartoImporte.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/lookups/Productos.h"
#include "data/mesas/ConsultasMesa.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"
#include "hotel/DesvioPMS.h"
#include "platform/core/Fraccion.h"
#include "platform/db/Db.h"
#include "terminal/Globals.h"
#include "terminal/Interruptores.h"
#include "terminal/RutasHotel.h"
#include "terminal/TerminalParams.h"

#include <numeric>

namespace kuz::charging {

namespace {

// Every chain of the totals is computed exactly and rounded once where the amount is shown
// with two decimals.
using Q = platform::Fraccion;

Q q(Importe i)
{
    return Q(i);
}
Q q(qint64 n)
{
    return Q(n);
}
Q q(double v)
{
    return Q::deReal(v);
}

// Rounded to `decimales` places, halves away from zero: what "0.00" and a read back gave.
Importe redondea(Q a, int decimales = 2)
{
    return a.redondea(decimales);
}

// The plain text the original wrote for a number (decimal point here): up to 15 digits.
QString llano(Q a)
{
    return QString::number(a.toDouble(), 'g', 15);
}

// The department's VAT figure: above 1 the prices include VAT.
struct Iva
{
    double f = 0;
    bool incluido() const { return f > 1; }
};

Result<Iva> leeIva(int departamento)
{
    auto f = data::DevuelveIva(departamento, false);
    if (!f.ok())
        return Result<Iva>::failureOf(f);
    return Iva { *f };
}

// The sums of a walk over the lines: G, N (to cents after each line when VAT is included) and
// U (the lines that refuse discounts, VAT excluded only).
struct Sumas
{
    Importe g, n, u;
};

// How N is formed: the running sum rounded to cents (the charge), or each line's net amount
// rounded to cents on its own whatever the VAT mode, with no line kept apart (a closed document).
enum class Redondeo { Acumulado, PorLinea };

Sumas suma(const std::vector<LineaCobro> &lineas, Iva iva, Redondeo redondeo = Redondeo::Acumulado)
{
    Sumas s;
    for (const LineaCobro &l : lineas) {
        const Importe a = l.importeLinea();
        if (redondeo == Redondeo::PorLinea) {
            s.g += a;
            s.n += redondea(iva.incluido() ? q(a) / q(iva.f) : q(a));
            continue;
        }
        if (iva.incluido()) {
            s.g += a;
            s.n = redondea(q(s.n) + q(a) / q(iva.f));
        } else if (l.noAplicaDto) {
            s.u += a;
        } else {
            s.g += a;
        }
    }
    if (!iva.incluido() && redondeo == Redondeo::Acumulado)
        s.n = s.g;
    return s;
}

// The gross-up factor: the figure itself when prices include VAT, 1 + the figure otherwise.
Q factorIva(Iva iva)
{
    return iva.incluido() ? q(iva.f) : q(qint64(1)) + q(iva.f);
}

Result<int> tipoFila(const FilaCobro &fila, int departamento)
{
    if (!fila.tieneMetodo())
        return -1;
    bool ok = false;
    const int codigo = fila.codigo.toInt(&ok);
    if (!ok)
        return -1;
    return data::TipoFormaPago(codigo, departamento);
}

void cierra(FilaCobro &f)
{
    f.importe.reset();
    f.enteros = false;
    f.descripcion.clear();
    f.abierta = false;
}

void cierraConHuesped(FilaCobro &f)
{
    cierra(f);
    f.habitacion.clear();
    f.nombre.clear();
}

void limpia(FilaCobro &f)
{
    cierraConHuesped(f);
    f.codigo.clear();
}

Status poneDefecto(FilaCobro &f, int departamento)
{
    auto def = data::FormaPagoPorDefecto(departamento);
    if (!def.ok())
        return Status::failureOf(def);
    f.codigo = QString::number(def->idCodFormaPago);
    f.descripcion = def->descripcion;
    f.abierta = true;
    return {};
}

const Q kCien = q(qint64(100));

Q netoDescontado(Q neto, Importe pct, Importe club)
{
    return data::NetoDescontadoExacto(neto, pct, club);
}

} // namespace

LineasMesa::LineasMesa(platform::Db &db, int departamento, QString mesa)
    : m_db(db)
    , m_departamento(departamento)
    , m_mesa(std::move(mesa))
{ }

const QString kColumnasLineaCobro = QStringLiteral(
    "t.Categoria, t.Codigo, t.Unidades, t.Importe, t.NoAplicaDto, t.Dto, t.DtoClub, p.Tipo, "
    "p.Por_Comida, p.Por_Bebida, p.Por_Otros, p.PrecioCoste, p.PrecioLibre, p.IdProducto");

Result<LineaCobro> LineaCobroDe(const platform::RowView &r, int desde, const QString &mesa)
{
    const auto v = [&](int i) { return r.value(desde + i); };
    LineaCobro l;
    l.categoria = v(0).toInt();
    l.codigo = v(1).toInt();
    l.unidades = v(2).toDouble();
    auto importe = Importe::fromVariant(v(3), Importe());
    auto dto = Importe::fromVariant(v(5), Importe());
    auto club = Importe::fromVariant(v(6), Importe());
    auto coste = Importe::fromVariant(v(11), Importe());
    if (!importe.ok() || !dto.ok() || !club.ok() || !coste.ok())
        return Result<LineaCobro>::failure(
            QStringLiteral("Importe no válido en una línea de la mesa %1").arg(mesa));
    l.importe = *importe;
    l.noAplicaDto = v(4).toInt() != 0;
    l.dto = *dto;
    l.dtoClub = *club;
    if (!v(13).isNull()) {
        l.tipo = v(7).isNull() ? QVariant() : QVariant(v(7).toInt());
        l.porComida = v(8);
        l.porBebida = v(9);
        l.porOtros = v(10);
        l.precioCoste = *coste;
        l.precioLibre = v(12).toInt() != 0;
    }
    return l;
}

Result<std::vector<LineaCobro>> LineasMesa::lineas()
{
    using R = Result<std::vector<LineaCobro>>;
    static const QString lectura = QStringLiteral("SELECT ") + kColumnasLineaCobro
        + QStringLiteral(" FROM TiraAbierta t LEFT JOIN Productos p ON "
                         "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo "
                         "WHERE t.Departamento = ? AND t.Mesa = ? ORDER BY t.Secuencia, t.ID");
    std::vector<LineaCobro> lineas;
    std::optional<R> malo;
    // Read by position: every accept and every change of the charging window reads them.
    const Status st
        = m_db.visit(lectura, { m_departamento, m_mesa }, [&](const platform::RowView &r) {
              auto l = LineaCobroDe(r, 0, m_mesa);
              if (!l.ok()) {
                  malo = R::failureOf(l);
                  return false;
              }
              lineas.push_back(std::move(*l));
              return true;
          });
    if (!st.ok())
        return R::failureOf(st);
    if (malo)
        return *malo;
    m_leidas = lineas;
    return lineas;
}

std::vector<Importe> LineasDescontadas(const std::vector<LineaCobro> &lineas, Importe pct)
{
    std::vector<Importe> importes;
    std::vector<bool> aplica;
    for (const LineaCobro &l : lineas) {
        importes.push_back(l.importeLinea().redondea(2));
        aplica.push_back(!l.noAplicaDto);
    }
    return data::LineasConDescuento(importes, aplica, pct);
}

Importe TotalConDescuento(const std::vector<LineaCobro> &lineas, Importe pct)
{
    const std::vector<Importe> v = LineasDescontadas(lineas, pct);
    return std::accumulate(v.begin(), v.end(), Importe());
}

namespace {

// The lines as their discounts are shared over them; `todas` counts as taking discounts the
// lines marked NoAplicaDto too.
Result<std::vector<data::LineaDescuento>> LineasDescuento(
    const std::vector<LineaCobro> &lineas, bool todas)
{
    using R = Result<std::vector<data::LineaDescuento>>;
    std::vector<data::LineaDescuento> out;
    out.reserve(lineas.size());
    for (const LineaCobro &l : lineas) {
        auto c = data::FraccionDeParte(data::ParteProducto::Comida, l.tipo, l.porComida);
        if (!c.ok())
            return R::failureOf(c);
        auto b = data::FraccionDeParte(data::ParteProducto::Bebida, l.tipo, l.porBebida);
        if (!b.ok())
            return R::failureOf(b);
        out.push_back({ l.importeLinea(), todas || !l.noAplicaDto, *c, *b });
    }
    return out;
}

} // namespace

Result<std::vector<Importe>> LineasDescontadas(
    const std::vector<LineaCobro> &lineas, Importe pct, const ImportesSocio &club, int departamento)
{
    using R = Result<std::vector<Importe>>;
    if ((club.comida + club.bebida).isZero() || lineas.empty())
        return LineasDescontadas(lineas, pct);
    auto iva = leeIva(departamento);
    if (!iva.ok())
        return R::failureOf(iva);
    // A line that takes no discount takes none of the club amount either.
    auto descuento = LineasDescuento(lineas, false);
    if (!descuento.ok())
        return R::failureOf(descuento);
    return data::CuentaConDescuentos(*descuento, pct, { club.comida, club.bebida }, iva->f).lineas;
}

Result<ImportesSocio> ImportesDtoSocio(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &lineas)
{
    using R = Result<ImportesSocio>;
    // Each share is read only when its percentage asks for it.
    ImportesSocio socio;
    if (d.pctComida > Importe()) {
        auto base = BaseComidaMesa(d, ctx, lineas);
        if (!base.ok())
            return R::failureOf(base);
        socio.comida = base->porcentaje(d.pctComida.toDouble(), 2);
    }
    if (d.pctBebida > Importe()) {
        auto base = BaseBebidaMesa(d, ctx, lineas);
        if (!base.ok())
            return R::failureOf(base);
        socio.bebida = base->porcentaje(d.pctBebida.toDouble(), 2);
    }
    return socio;
}

Result<ImportesSocio> PartesDtoClub(
    const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &fuente)
{
    using R = Result<ImportesSocio>;
    // The lines are read only where the member's food base is wanted.
    std::vector<data::LineaDescuento> lineas;
    double factor = 0;
    if (!d.dtoClub.isZero() && d.pctBebida > Importe() && d.pctComida > Importe()) {
        auto iva = leeIva(ctx.departamento);
        if (!iva.ok())
            return R::failureOf(iva);
        factor = iva->f;
        auto leidas = fuente.lineas();
        if (!leidas.ok())
            return R::failureOf(leidas);
        // The food base counts the lines the charge's parts count (BaseComidaMesa).
        auto descuento = LineasDescuento(*leidas, d.partesTodasLasLineas);
        if (!descuento.ok())
            return R::failureOf(descuento);
        lineas = std::move(*descuento);
    }
    const data::PartesClub p
        = data::PartesClubLineas(lineas, d.dto, d.dtoClub, d.pctComida, d.pctBebida, factor);
    return ImportesSocio { p.comida, p.bebida };
}

Status TotalesDesglose(
    DesgloseCobro &d, const ContextoVenta &ctx, const std::vector<LineaCobro> &lineas)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Status::failureOf(iva);
    d.dtoPromo = Importe();
    if (lineas.empty())
        return {};
    const LineaCobro &primera = lineas.front();
    if (d.primeraPasada)
        d.dtoClub = primera.dtoClub;
    const Sumas s = suma(lineas, *iva);
    const Iva f = *iva;
    d.base = s.g;
    Importe tips = d.tips;

    if (primera.dto > Importe()) {
        d.dto = primera.dto;
    } else {
        d.dtoPromo = s.u;
    }
    const Importe dto = d.dto;
    const Importe c = d.dtoClub;
    const Q factorDto = (kCien - q(dto)) / kCien;
    const bool sinDescuento = dto <= Importe() && c.isZero();

    Q a;
    bool servicio = false;
    if (sinDescuento && !ctx.servicioHestrava) {
        a = q(s.g) * factorDto + q(s.u);
    } else if (sinDescuento) {
        d.base = redondea(q(f.incluido() ? s.n : d.base));
        a = q(redondea(q(redondea(q(d.base) * factorDto)) + q(s.u)));
        servicio = true;
    } else {
        if (dto > Importe())
            d.base = redondea(q(f.incluido() ? s.n : d.base));
        // The percentage to the cent, then the club amount, a share of what it left.
        a = netoDescontado(q(s.n), dto, c) + q(s.u);
        if (dto > Importe())
            a = q(redondea(a));
        servicio = dto > Importe() && ctx.servicioHestrava;
    }

    if (servicio) {
        // The service keeps as many characters of v as w has before its decimal mark: with
        // integer parts of one length, v without its decimals.
        const Q v = a * q(0.1);
        const Q w = (q(qint64(1)) + q(f.f)) * a * q(0.1);
        const QString textoV = llano(v);
        const QString textoW = llano(w);
        const qsizetype p = textoW.indexOf(u'.');
        Importe servicioImp = redondea(v, 4);
        if (p >= 0) {
            QString corte = textoV.left(p + 1);
            if (corte.endsWith(u'.'))
                corte.chop(1);
            auto leido = Importe::fromText(corte);
            servicioImp = leido.ok() ? *leido : Importe();
        }
        tips = servicioImp;
        d.tips = servicioImp;
        for (FilaCobro &fila : d.filas)
            if (fila.tips)
                fila.importe = servicioImp;
    }

    Q t;
    if (!f.incluido())
        t = f.f == 0 ? a : q(redondea(a * (q(qint64(1)) + q(f.f))));
    else
        t = sinDescuento && !ctx.servicioHestrava ? a : q(redondea(a * q(f.f)));
    // With prices holding VAT a percentage comes off the total the customer sees, once, so that
    // the lines sharing it add up to the total (the net base rounded first lost a cent); the
    // service ticket's terminals too, whose ticket prints that total.
    if (dto > Importe() && f.incluido() && c.isZero())
        t = q(TotalConDescuento(lineas, dto));
    if (!ctx.servicioHestrava)
        t = t + q(tips);
    d.total = redondea(t) - d.saldoAbonado;
    return {};
}

namespace {

// A closed document's figures: the base from the lines, net of VAT and to cents line by line,
// and the total from base, discounts and tips, as the charge reckoned them.
Status totalesDocumento(
    DesgloseCobro &d, const ContextoVenta &ctx, const std::vector<LineaCobro> &lineas)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Status::failureOf(iva);
    d.base = suma(lineas, *iva, Redondeo::PorLinea).n;
    const Q neto = netoDescontado(q(d.base), d.dto, d.dtoClub);
    d.total = redondea(q(d.tips) + q(redondea(factorIva(*iva) * neto)));
    return {};
}

} // namespace

Status ActualizaDesglose(
    DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &fuente, ModoDesglose modo)
{
    const bool documento = modo == ModoDesglose::Documento;
    if (documento)
        d.base = Importe();
    auto lineas = fuente.lineas();
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (documento && lineas->empty())
        return {};
    if (documento)
        terminal::cMonedaDpto = QStringLiteral("EUR");
    const Status st
        = documento ? totalesDocumento(d, ctx, *lineas) : TotalesDesglose(d, ctx, *lineas);
    if (!st.ok() || lineas->empty())
        return st;
    FilaCobro &cero = d.filas[0];
    if (cero.valor().isZero()) {
        cero.importe = d.total;
        cero.enteros = false;
        // The document's row 0 says how the whole total is paid; the charge's gets its method
        // at the activation.
        return documento ? poneDefecto(cero, ctx.departamento) : Status();
    }
    return documento ? CalculaDesglose(d, ctx) : CalculaTotal(d, ctx, fuente);
}

namespace {

// How the rows are proposed: the plain totals, the food-and-drink variant, or the correction of
// a closed document.
enum class Variante { Normal, Dto, Documento };

// The base less the invitation rows, walked up to the first row without an amount (whose box
// is emptied, and closed past row 0; a document's row 0 too).
Result<Q> sinInvitaciones(DesgloseCobro &d, int departamento, Iva f, Q b, Variante variante)
{
    const bool documento = variante == Variante::Documento;
    for (int i = 0; i < kFilasCobro; ++i) {
        FilaCobro &fila = d.filas[size_t(i)];
        if (fila.valor().isZero()) {
            fila.importe.reset();
            if (i > 0 || documento)
                cierraConHuesped(fila);
            break;
        }
        auto tipo = tipoFila(fila, departamento);
        if (!tipo.ok())
            return Result<Q>::failureOf(tipo);
        if (*tipo == data::Invitacion) {
            if (documento)
                b = q(redondea(b - q(fila.valor()) / factorIva(f)));
            else if (f.incluido())
                b = b - q(fila.valor()) / q(f.f);
            else
                b = b - q(redondea(q(fila.valor()) / (q(qint64(1)) + q(f.f))));
        }
    }
    return b;
}

// The rows proposed again so that they cover the total; r0 is the row being edited before.
Status proponeFilas(DesgloseCobro &d, const ContextoVenta &ctx, Variante variante, int r0)
{
    const bool dtoVar = variante == Variante::Dto;
    const bool documento = variante == Variante::Documento;
    const Importe tips = d.tips;
    const Importe dto = d.dto;
    const Importe c = d.dtoClub;
    Importe resto = d.total;
    FilaCobro &cero = d.filas[0];
    if (cero.valor().isZero() || cero.valor() == kTodoElTotal) {
        cero.importe = d.total;
        cero.enteros = false;
        if (Status st = poneDefecto(cero, ctx.departamento); !st.ok())
            return st;
        for (int i = 1; i < kFilasCobro; ++i)
            cierra(d.filas[size_t(i)]);
        return {};
    }

    int ultima = kFilasCobro - 1;
    int exceso = -1;
    for (int i = 0; i < kFilasCobro; ++i) {
        FilaCobro &fila = d.filas[size_t(i)];
        if (fila.valor().isZero()) {
            cierra(fila);
            ultima = i - 1;
            break;
        }
        if (!fila.tieneMetodo())
            if (Status st = poneDefecto(fila, ctx.departamento); !st.ok())
                return st;
        auto tipo = tipoFila(fila, ctx.departamento);
        if (!tipo.ok())
            return Status::failureOf(tipo);
        // A document's invitation and discount rows pay nothing: what they carry is still due.
        switch (*tipo) {
        case data::Efectivo:
        case data::Tarjeta:
        case data::Habitacion:
            resto -= fila.valor();
            break;
        case data::Descuentos:
            if (!documento)
                resto -= fila.valor();
            break;
        case data::Invitacion:
            if (!documento && !resto.isZero())
                resto -= fila.valor();
            break;
        default:
            break;
        }
        if (resto < Importe()) {
            exceso = i;
            break;
        }
    }

    const auto anade = [](FilaCobro &fila, Importe mas, int decimales = 2) {
        fila.importe = redondea(q(fila.valor()) + q(mas), decimales);
        fila.enteros = decimales == 0;
    };
    if (exceso < 0 && !resto.isZero()) {
        if ((resto > Importe() || documento) && ultima < kFilasCobro - 1) {
            // A document's reopened row keeps the method it had, shown without its caption.
            FilaCobro &nueva = d.filas[size_t(ultima + 1)];
            const FilaCobro &previa = d.filas[size_t(ultima)];
            nueva.abierta = true;
            anade(nueva, resto);
            if (variante == Variante::Normal) {
                nueva.descripcion = previa.descripcion;
                nueva.codigo = previa.codigo;
                if (resto.redondea() == tips.redondea())
                    nueva.tips = true;
            }
        } else if (dtoVar && resto > Importe()) {
            // Every row holds an amount: the rest goes into the fifth in the currency's units.
            FilaCobro &quinta = d.filas[size_t(kFilasCobro - 1)];
            if (ctx.moneda == QLatin1String("PTA"))
                anade(quinta, resto, 0);
            else if (ctx.moneda == QLatin1String("EUR"))
                anade(quinta, resto);
        } else if (ultima >= 0) {
            anade(d.filas[size_t(ultima)], resto);
        }
    } else if (exceso >= 0) {
        int i = exceso;
        FilaCobro &fila = d.filas[size_t(i)];
        if (documento) {
            // A document's row never pays more than was still due before it.
            anade(fila, resto);
        } else if (dto <= Importe() && (dtoVar || c <= Importe())) {
            // The excess shows as a negative amount in the next row; past the fifth row it is
            // written nowhere and the tender check refuses the charge.
            if (i + 1 < kFilasCobro) {
                d.filas[size_t(i + 1)].importe = redondea(q(resto));
                d.filas[size_t(i + 1)].enteros = false;
            }
        } else if (dtoVar || !fila.tips) {
            anade(fila, resto);
        }
        if (dtoVar || documento ? fila.valor() <= Importe() : fila.valor().isZero())
            d.actual = 0;
        else
            ++i;
        if (i < kFilasCobro) {
            if (documento || (i != 0 && d.filas[size_t(i)].valor().isZero())) {
                for (int j = i; j < kFilasCobro; ++j)
                    limpia(d.filas[size_t(j)]);
            } else {
                d.filas[size_t(i)].abierta = true;
            }
        }
    }

    if (!d.filas[size_t(r0)].importe.has_value())
        d.actual = 0;
    return {};
}

} // namespace

Status CalculaTotal(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &fuente)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Status::failureOf(iva);
    const Iva f = *iva;
    Q b = q(d.base);
    const Importe tips = d.tips;
    const Importe dto = d.dto;
    Importe u;
    auto lineas = fuente.lineas();
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (!lineas->empty()) {
        const Sumas s = suma(*lineas, f);
        d.base = s.g;
        b = q(s.n);
        u = s.u;
    }
    const int r0 = d.actual;
    auto sinInv = sinInvitaciones(d, ctx.departamento, f, b, Variante::Normal);
    if (!sinInv.ok())
        return Status::failureOf(sinInv);
    b = *sinInv;

    const Importe c = d.dtoClub;
    const Q uno = q(qint64(1));
    if (!f.incluido()) {
        // A percentage comes off the lines that take it as the charge shows them.
        const Q neto
            = dto > Importe() ? netoDescontado(q(d.base), dto, c) : netoDescontado(b, dto, c);
        d.total = redondea((uno + q(f.f)) * (neto + q(u)) + q(tips));
    } else if (!c.isZero() && (d.pctComida > Importe() || d.pctBebida > Importe())) {
        d.total = redondea(netoDescontado(b, dto, c) * q(f.f) + q(tips));
    }
    return proponeFilas(d, ctx, Variante::Normal, r0);
}

namespace {

const Importe kParteEntera = Importe::fromUnits(Importe::kEscala);

// lComida or lBebida at exactly 1: the club discount is the whole share.
bool parteEntera(const DesgloseCobro &d)
{
    return d.pctComida == kParteEntera || d.pctBebida == kParteEntera;
}

} // namespace

Status ActualizaDesgloseDto(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &fuente)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Status::failureOf(iva);
    const Iva f = *iva;
    auto lineas = fuente.lineas();
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (lineas->empty())
        return {};
    if (d.primeraPasada) {
        d.dtoClub = lineas->front().dtoClub;
        // As booked, from what the base shows, whatever the VAT mode or NoAplicaDto.
        for (const LineaCobro &l : *lineas)
            d.base += l.importeLinea();
    }
    const Importe tips = d.tips;
    const Importe dto = d.dto;

    if (parteEntera(d)) {
        auto parte = d.pctComida == kParteEntera ? BaseComidaMesa(d, ctx, fuente)
                                                 : BaseBebidaMesa(d, ctx, fuente);
        if (!parte.ok())
            return Status::failureOf(parte);
        d.dtoClub = *parte;
    }
    const Importe c = d.dtoClub;

    Q a;
    if (dto <= Importe()) {
        a = netoDescontado(q(d.base), dto, c);
    } else {
        d.base = redondea(f.incluido() ? q(d.base) / q(f.f) : q(d.base));
        // The whole share stands for the percentage; any other club amount follows it.
        a = parteEntera(d) ? q(redondea(q(d.base) - q(c))) : netoDescontado(q(d.base), dto, c);
    }

    Q t;
    if (!f.incluido())
        t = f.f == 0 ? a : q(redondea(a * (q(qint64(1)) + q(f.f))));
    else
        t = dto > Importe() ? q(redondea(a * q(f.f))) : a;
    d.total = redondea(t + q(tips));

    FilaCobro &cero = d.filas[0];
    if (!cero.valor().isZero())
        return CalculaTotalDto(d, ctx);
    cero.importe = d.total;
    cero.enteros = false;
    if (Status st = poneDefecto(cero, ctx.departamento); !st.ok())
        return st;
    bool ok = false;
    const int codigo = cero.codigo.toInt(&ok);
    // The charging window's routes; a total reckoned outside any charge diverts nothing.
    if (terminal::RutasHotel *rutas = terminal::RutasHotelDeLaAccion())
        hotel::TomaDesvioFormaPago(*rutas, ctx.departamento, ok ? codigo : 0);
    return {};
}

namespace {

// The total again from the base as it stands, less the invitation rows and the club discount,
// and the rows proposed so they cover it.
Status totalSobreBase(DesgloseCobro &d, const ContextoVenta &ctx, Variante variante)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Status::failureOf(iva);
    const Iva f = *iva;
    const int r0 = d.actual;
    auto b = sinInvitaciones(d, ctx.departamento, f, q(d.base), variante);
    if (!b.ok())
        return Status::failureOf(b);
    const bool documento = variante == Variante::Documento;
    // The whole food or drink share as the club amount stands for the percentage.
    const Q neto
        = !documento && parteEntera(d) ? *b - q(d.dtoClub) : netoDescontado(*b, d.dto, d.dtoClub);
    d.total = redondea(factorIva(f) * neto + q(d.tips));
    return proponeFilas(d, ctx, variante, r0);
}

} // namespace

Status CalculaTotalDto(DesgloseCobro &d, const ContextoVenta &ctx)
{
    return totalSobreBase(d, ctx, Variante::Dto);
}

Status CalculaDesglose(DesgloseCobro &d, const ContextoVenta &ctx)
{
    return totalSobreBase(d, ctx, Variante::Documento);
}

Status RecalculaTotalesCobro(DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &fuente)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Status::failureOf(iva);
    const Iva f = *iva;
    d.base = Importe();
    auto lineas = fuente.lineas();
    if (!lineas.ok())
        return Status::failureOf(lineas);
    if (lineas->empty())
        return {};
    Q base;
    for (const LineaCobro &l : *lineas)
        base = base + (f.incluido() ? q(l.importeLinea()) / q(f.f) : q(l.importeLinea()));
    d.base = redondea(base, Importe::kDecimales);
    Q t = base * (kCien - q(d.dto)) / kCien;
    t = t * (f.incluido() ? q(f.f) : q(qint64(1)) + q(f.f));
    t = t + q(d.tips);
    d.filas[0].importe = redondea(t);
    d.total = redondea(t);
    return {};
}

Result<Importe> EfectivoACobrar(const DesgloseCobro &d, int departamento)
{
    Importe efectivo;
    for (const FilaCobro &f : d.filas) {
        if (f.valor() <= Importe() || !f.tieneMetodo())
            continue;
        auto tipo = tipoFila(f, departamento);
        if (!tipo.ok())
            return Result<Importe>::failureOf(tipo);
        if (*tipo == data::Efectivo)
            efectivo += f.valor();
    }
    return efectivo;
}

Status CalculaCambio(DesgloseCobro &d, int departamento)
{
    if (d.recibido <= Importe())
        return {};
    auto efectivo = EfectivoACobrar(d, departamento);
    if (!efectivo.ok())
        return Status::failureOf(efectivo);
    d.cambio = (d.recibido - *efectivo).redondea();
    return {};
}

Result<bool> RecibidoCubreEfectivo(const DesgloseCobro &d, int departamento)
{
    if (d.recibido <= Importe())
        return true;
    auto efectivo = EfectivoACobrar(d, departamento);
    if (!efectivo.ok())
        return Result<bool>::failureOf(efectivo);
    return d.recibido >= *efectivo;
}

Result<Importe> ParteMesa(const DesgloseCobro &d, const ContextoVenta &ctx, FuenteLineas &fuente,
    Parte parte, Valoracion valoracion, ModoDesglose modo)
{
    const bool documento = modo == ModoDesglose::Documento;
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Result<Importe>::failureOf(iva);
    const Iva f = *iva;
    auto lineas = fuente.lineas();
    if (!lineas.ok())
        return Result<Importe>::failureOf(lineas);
    const Q k = (kCien - q(d.dto)) / kCien;
    const auto pp = data::ParteProducto(int(parte));
    const auto fraccion = [&](const LineaCobro &l) {
        const QVariant &por = parte == Parte::Comida
            ? l.porComida
            : (parte == Parte::Bebida ? l.porBebida : l.porOtros);
        return data::FraccionDeParte(pp, l.tipo, por);
    };
    // A charge's base of a kind is the one the bills take the member discount of.
    if (valoracion == Valoracion::Base && !documento) {
        std::vector<Importe> importes;
        std::vector<double> fracciones;
        for (const LineaCobro &l : *lineas) {
            if (parte != Parte::Otros && l.noAplicaDto && !d.partesTodasLasLineas)
                continue;
            auto fr = fraccion(l);
            if (!fr.ok())
                return Result<Importe>::failureOf(fr);
            importes.push_back(l.importeLinea());
            fracciones.push_back(*fr);
        }
        return data::BaseDeParte(importes, fracciones, d.dto, f.f);
    }
    Q suma;
    for (const LineaCobro &l : *lineas) {
        auto fr = fraccion(l);
        if (!fr.ok())
            return Result<Importe>::failureOf(fr);
        // A closed line its ticket stored as charged weighs that, its discounts already off.
        const bool cobrado = documento && l.cobrado;
        const Importe a
            = cobrado && valoracion != Valoracion::Coste ? *l.cobrado : l.importeLinea();
        Q importe;
        bool redondeaParte = true;
        switch (valoracion) {
        case Valoracion::Base:
            // A closed document's: the charge's went above. A line stored as charged has its
            // discounts off already.
            importe = q(a);
            if (f.incluido())
                importe = parte == Parte::Otros ? importe / q(f.f) : q(redondea(importe / q(f.f)));
            if (!cobrado)
                importe = importe * k;
            redondeaParte = false;
            break;
        case Valoracion::Total:
            importe = f.incluido() ? q(a) : q(redondea((q(qint64(1)) + q(f.f)) * q(a)));
            break;
        case Valoracion::Coste:
            importe = (l.precioLibre ? q(a) : q(l.precioCoste) * q(l.unidades)) * k;
            break;
        }
        const Q p = importe * q(*fr);
        suma = suma + (redondeaParte ? q(redondea(p)) : p);
    }
    return redondea(suma, Importe::kDecimales);
}

#define KUZ_PARTE(nombre, parte, valoracion)                                                       \
    Result<Importe> nombre(const DesgloseCobro &d, const ContextoVenta &c, FuenteLineas &l)        \
    {                                                                                              \
        return ParteMesa(d, c, l, Parte::parte, Valoracion::valoracion);                           \
    }
KUZ_PARTE(BaseComidaMesa, Comida, Base)
KUZ_PARTE(BaseBebidaMesa, Bebida, Base)
KUZ_PARTE(BaseOtrosMesa, Otros, Base)
KUZ_PARTE(TotalComidaMesa, Comida, Total)
KUZ_PARTE(TotalBebidaMesa, Bebida, Total)
KUZ_PARTE(TotalOtrosMesa, Otros, Total)
KUZ_PARTE(CosteComidaMesa, Comida, Coste)
KUZ_PARTE(CosteBebidaMesa, Bebida, Coste)
KUZ_PARTE(CosteOtrosMesa, Otros, Coste)
#undef KUZ_PARTE

namespace {

QString sinBlancosIniciales(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s.at(i).isSpace())
        ++i;
    return s.mid(i);
}

} // namespace

std::vector<Importe> BasesFilas(const DesgloseCobro &d, double factor)
{
    std::vector<Importe> conIva;
    int filaTips = -1;
    for (int i = 0; i < kFilasCobro; ++i) {
        conIva.push_back(d.filas[size_t(i)].valor());
        if (d.filas[size_t(i)].tips && filaTips < 0)
            filaTips = i;
    }
    return data::BasesDeSlots(conIva, filaTips, d.tips, factor, d.parte);
}

Result<PagosTiquet> CalculaPagosTiquet(const DesgloseCobro &d, const ContextoVenta &ctx)
{
    auto iva = leeIva(ctx.departamento);
    if (!iva.ok())
        return Result<PagosTiquet>::failureOf(iva);
    const Iva f = *iva;
    PagosTiquet p;
    p.turno = ctx.turno;
    p.comensales = ctx.mesa == QLatin1String("ABON") ? -ctx.comensales : ctx.comensales;
    p.dto = d.dto;
    p.tips = d.tips;
    p.dtoClub = d.dtoClub;
    p.dtoPersonal = d.TipoDtoPersonal;
    p.donativo = d.donativo;
    p.origenVenta = d.origen;
    p.segmentoVenta = d.segmento;
    const std::vector<Importe> bases = BasesFilas(d, f.incluido() ? f.f : 1 + f.f);
    for (int i = 0; i < kFilasCobro; ++i) {
        const FilaCobro &fila = d.filas[size_t(i)];
        const size_t s = size_t(i);
        const Importe a = fila.valor();
        // Net of VAT, the slots adding up to the ticket's base and its tips untaxed: the
        // closings sum and post these.
        p.imp[s] = bases[s] + (fila.tips ? d.tips.redondea() : Importe());
        p.impIva[s] = a.redondea();
        bool ok = false;
        p.fp[s] = fila.tieneMetodo() ? fila.codigo.toInt(&ok) : 0;
        if (fila.tips)
            p.fpTips = i;
        QString hab = fila.habitacion;
        QString nom = fila.nombre;
        auto tipo = tipoFila(fila, ctx.departamento);
        if (!tipo.ok())
            return Result<PagosTiquet>::failureOf(tipo);
        if (*tipo == data::Habitacion) {
            if (i == 0) {
                nom = nom.trimmed();
                QString texto = nom;
                auto reserva = data::ExtraeReserva(texto);
                if (!reserva.ok())
                    return Result<PagosTiquet>::failureOf(reserva);
                p.reserva = *reserva;
                const qsizetype parentesis = nom.indexOf(u'(');
                p.nombre = parentesis < 0 ? nom : nom.left(parentesis);
                p.habitacionFila0 = true;
            }
            p.habitacion = sinBlancosIniciales(hab);
            p.conHabitacion = true;
        }
        if (*tipo == data::Invitacion) {
            const QChar marca = hab.size() > 4 ? hab.at(4) : QChar(u' ');
            nom = QString(marca) + u'~' + nom;
        } else {
            hab = sinBlancosIniciales(hab);
        }
        p.hab[s] = hab;
        p.nom[s] = nom;
    }
    return p;
}

namespace {

// The payment columns in the order ColumnasCobroTemporal gives their values.
const QStringList &columnasCobro()
{
    static const QStringList lista = [] {
        QStringList c = { QStringLiteral("Turno"), QStringLiteral("Comensales"),
            QStringLiteral("Dto"), QStringLiteral("Tips"), QStringLiteral("DtoClub") };
        for (int i = 0; i < kFilasCobro; ++i)
            c << QStringLiteral("Fp%1").arg(i);
        c << QStringLiteral("Reserva") << QStringLiteral("Nombre") << QStringLiteral("Habitacion");
        for (int i = 0; i < kFilasCobro; ++i)
            c << QStringLiteral("Imp%1").arg(i) << QStringLiteral("Hab%1").arg(i)
              << QStringLiteral("Nom%1").arg(i);
        c << QStringLiteral("FpTips") << QStringLiteral("DtoPersonal") << QStringLiteral("Donativo")
          << QStringLiteral("Fk_IdCliente");
        for (int i = 0; i < kFilasCobro; ++i)
            c << QStringLiteral("Imp%1Iva").arg(i);
        c << QStringLiteral("ID_OrigenVenta") << QStringLiteral("ID_SegmentoVenta");
        return c;
    }();
    return lista;
}

} // namespace

Result<ColumnasCobro> ColumnasCobroTemporal(const DesgloseCobro &d, const ContextoVenta &ctx)
{
    auto pagos = CalculaPagosTiquet(d, ctx);
    if (!pagos.ok())
        return Result<ColumnasCobro>::failureOf(pagos);
    return ColumnasPagosTiquet(*pagos);
}

ColumnasCobro ColumnasPagosTiquet(const PagosTiquet &p)
{
    QVariantList valores;
    valores.reserve(columnasCobro().size());
    valores << p.turno << p.comensales << p.dto.toDouble() << p.tips.toVariant()
            << p.dtoClub.toVariant();
    for (int i = 0; i < kFilasCobro; ++i)
        valores << p.fp[size_t(i)];
    valores << QString::number(p.reserva) << p.nombre << p.habitacion;
    for (int i = 0; i < kFilasCobro; ++i)
        valores << p.imp[size_t(i)].toVariant() << p.hab[size_t(i)] << p.nom[size_t(i)];
    valores << p.fpTips << p.dtoPersonal << p.donativo.toVariant() << p.idCliente;
    for (int i = 0; i < kFilasCobro; ++i)
        valores << p.impIva[size_t(i)].toVariant();
    valores << p.origenVenta << p.segmentoVenta;
    Q_ASSERT(valores.size() == columnasCobro().size());
    return ColumnasCobro { columnasCobro(), valores };
}

Status GrabaCobroTemporal(platform::Db &db, const DesgloseCobro &d, const ContextoVenta &ctx)
{
    auto cobro = ColumnasCobroTemporal(d, ctx);
    if (!cobro.ok())
        return Status::failureOf(cobro);
    return data::EstampaStaged(
        db, ctx.departamento, ctx.mesa, data::SelloStaged { cobro->columnas, cobro->valores });
}

} // namespace kuz::charging
