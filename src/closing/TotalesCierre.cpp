#include "closing/TotalesCierre.h"

#include "data/cobro/BasesCobro.h"
#include "data/cobro/BrutoCobro.h"
#include "data/cobro/RepartoImporte.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/Operaciones.h"
#include "platform/core/Fraccion.h"
#include "terminal/TerminalParams.h"

#include <QDebug>

#include <algorithm>

using kuz::platform::Db;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

int indiceTurno(const QString &turno, int anterior)
{
    static const QString nombres[]
        = { QStringLiteral("Mañana"), QStringLiteral("Tarde"), QStringLiteral("Noche") };
    const QString t = turno.trimmed();
    for (int i = 0; i < 3; ++i)
        if (t == nombres[i])
            return i;
    return anterior;
}

int TotalesCierre::slotsUsados() const
{
    int n = 0;
    while (n < kSlots && codigoFormaPago[size_t(n)] != -1)
        ++n;
    return n;
}

int DatosDpto::tipoFormaPago(int codigo) const
{
    for (const FormaCierre &f : formas)
        if (f.codigo == codigo)
            return f.tipo;
    return -1;
}

QString DatosDpto::descripcion(int codigo) const
{
    if (codigo == kFormaOtras)
        return QStringLiteral("Otras");
    for (const FormaCierre &f : formas)
        if (f.codigo == codigo)
            return f.descripcion;
    return {};
}

Result<DatosDpto> leeDatosDpto(Db &db, int departamento) // also CargaFormasPagoCierre
{
    DatosDpto d;
    d.departamento = departamento;
    auto iva = data::DevuelveIva(departamento, false);
    if (!iva.ok())
        return Result<DatosDpto>::failureOf(iva);
    d.factorIva = *iva;
    auto formas = db.query(QStringLiteral("SELECT IdCodFormaPago, Tipo, Descripcion FROM "
                                          "Formas_Pago WHERE IdDepartamento = ? ORDER BY "
                                          "IdDepartamento, IdCodFormaPago"),
        { departamento });
    if (!formas.ok())
        return data::falloLimpio<Result<DatosDpto>>(formas);
    for (const QSqlRecord &r : *formas)
        d.formas.push_back({ r.value(0).toInt(), r.value(1).isNull() ? 0 : r.value(1).toInt(),
            r.value(2).toString() });
    auto parte = db.first(
        QStringLiteral("SELECT FamiliaEscote, ArticuloEscote FROM Configuracion LIMIT 1"));
    if (!parte.ok())
        return data::falloLimpio<Result<DatosDpto>>(parte);
    if (*parte) {
        d.familiaParte = (*parte)->value(0).toInt();
        d.articuloParte = (*parte)->value(1).toInt();
    }
    return d;
}

void IniciaTotalesCierre(TotalesCierre &t, const DatosDpto &dpto)
{
    t = TotalesCierre();
    const size_t n = std::min(dpto.formas.size(), size_t(kFormasDpto));
    for (size_t s = 0; s < n; ++s)
        t.codigoFormaPago[s] = dpto.formas[s].codigo;
}

namespace {

// The lowest of two numbers of a range, 0 being none yet.
int menor(int a, int b)
{
    return a == 0 ? b : (b == 0 ? a : std::min(a, b));
}

QDate primera(const QDate &a, const QDate &b)
{
    return !a.isValid() ? b : (!b.isValid() ? a : std::min(a, b));
}

QDate ultima(const QDate &a, const QDate &b)
{
    return !a.isValid() ? b : (!b.isValid() ? a : std::max(a, b));
}

} // namespace

void SumaTotalesDpto(TotalesCierre &suma, const TotalesCierre &t, const DatosDpto &dpto)
{
    for (int s = 0; s < t.slotsUsados(); ++s) {
        const int codigo = t.codigoFormaPago[size_t(s)];
        const int tipo = dpto.tipoFormaPago(codigo);
        const QString descripcion = dpto.descripcion(codigo);
        const QString clave = descripcion.trimmed().toCaseFolded();
        size_t g = 0;
        while (g < suma.sumadas.size()
            && !(suma.sumadas[g].forma.tipo == tipo
                && suma.sumadas[g].forma.descripcion.trimmed().toCaseFolded() == clave))
            ++g;
        if (g == suma.sumadas.size()) {
            if (g == size_t(kSlots)) {
                qWarning().noquote()
                    << QStringLiteral("Cierre de todos los departamentos: la forma de pago %1 "
                                      "del Departamento %2 no cabe en el listado")
                           .arg(codigo)
                           .arg(dpto.departamento);
                continue;
            }
            suma.sumadas.push_back({ { int(g), tipo, descripcion }, {} });
            suma.codigoFormaPago[g] = int(g);
        }
        suma.sumadas[g].formas.push_back({ dpto.departamento, codigo });
        for (size_t k = 0; k < size_t(kTurnos); ++k)
            suma.totalFormaPago[k][g] += t.totalFormaPago[k][size_t(s)];
    }
    for (size_t k = 0; k < size_t(kTurnos); ++k) {
        suma.comida[k] += t.comida[k];
        suma.bebida[k] += t.bebida[k];
        suma.otros[k] += t.otros[k];
        suma.comensales[k] += t.comensales[k];
        suma.costeMateriaPrima[k] += t.costeMateriaPrima[k];
        suma.fechaDesde[k] = primera(suma.fechaDesde[k], t.fechaDesde[k]);
        suma.fechaHasta[k] = ultima(suma.fechaHasta[k], t.fechaHasta[k]);
        suma.tiquetDesde[k] = menor(suma.tiquetDesde[k], t.tiquetDesde[k]);
        suma.tiquetHasta[k] = std::max(suma.tiquetHasta[k], t.tiquetHasta[k]);
        suma.albaranDesde[k] = menor(suma.albaranDesde[k], t.albaranDesde[k]);
        suma.albaranHasta[k] = std::max(suma.albaranHasta[k], t.albaranHasta[k]);
    }
    for (size_t h = 0; h < size_t(kHoras); ++h)
        suma.tiquetsHora[h] += t.tiquetsHora[h];
    suma.totalInvitaciones += t.totalInvitaciones;
    suma.documentosOtras += t.documentosOtras;
    suma.cargosFront.insert(suma.cargosFront.end(), t.cargosFront.begin(), t.cargosFront.end());
    for (int forma : t.formasDesconocidas)
        if (std::find(suma.formasDesconocidas.begin(), suma.formasDesconocidas.end(), forma)
            == suma.formasDesconocidas.end())
            suma.formasDesconocidas.push_back(forma);
}

DatosDpto formasDeTotales(const DatosDpto &dpto, const TotalesCierre &t)
{
    if (t.sumadas.empty())
        return dpto;
    DatosDpto d = dpto;
    d.formas.clear();
    for (const TotalesCierre::FormaSumada &f : t.sumadas)
        d.formas.push_back(f.forma);
    return d;
}

Importe importeLinea(const LineaCierre &l, const DatosDpto &dpto, bool conDesglose, bool inviCoste)
{
    const int tipo = dpto.tipoFormaPago(l.formaDePago);
    const bool sinIva = tipo == 2 || tipo == 3 || dpto.factorIva > 1 || (conDesglose && inviCoste);
    // Units first, exact for whole units; then the VAT factor, rounded once to cents. A charged
    // line weighs what its ticket charged for it.
    const Importe bruto = conDesglose && l.cobrado ? *l.cobrado : l.importe.multiplica(l.unidades);
    return sinIva ? bruto.redondea(2) : bruto.multiplica(1 + dpto.factorIva, 2);
}

namespace {

template <typename A> void sumaDia(A &a)
{
    a[3] = a[0] + a[1] + a[2];
}

Importe peso(double fraccion)
{
    return Importe::fromUnits(qRound64(fraccion * double(Importe::kEscala)));
}

// Food, drink and other of a line's amount to the cent: what its fractions take of it (all of
// it when they add up to 1), or all of it by its own weights, shared in their proportions so
// that the shares add up to it.
std::array<Importe, 3> partesDe(const LineaCierre &l, Importe importe)
{
    const std::vector<Importe> r = l.pesos
        ? data::RepartoImporte(importe, { (*l.pesos)[0], (*l.pesos)[1], (*l.pesos)[2] })
        : data::RepartoImporte(importe.multiplica(l.comida + l.bebida + l.otros, 2),
            { peso(l.comida), peso(l.bebida), peso(l.otros) });
    return { r[0], r[1], r[2] };
}

void sumaPartes(TotalesCierre &tot, size_t i, const std::array<Importe, 3> &p)
{
    tot.comida[i] += p[0];
    sumaDia(tot.comida);
    tot.bebida[i] += p[1];
    sumaDia(tot.bebida);
    tot.otros[i] += p[2];
    sumaDia(tot.otros);
}

// An amount a document's slots paid, shared over its food, drink and other in their
// proportions, rounded once: the part of its lines that no share holds reaches none.
std::array<Importe, 3> partesPagadas(const DocumentoCierre &doc, Importe pagado)
{
    if (doc.importe.isZero() || pagado.isZero())
        return {};
    const Importe conPartes = doc.comida + doc.bebida + doc.otros;
    const Importe total = conPartes == doc.importe
        ? pagado
        : (platform::Fraccion(pagado) * platform::Fraccion(conPartes)
            / platform::Fraccion(doc.importe))
              .redondea(2);
    const std::vector<Importe> r
        = data::RepartoImporte(total, { doc.comida, doc.bebida, doc.otros });
    return { r[0], r[1], r[2] };
}

// What a document's slots paid (but invitations), so shared; the tips it holds (`tips`) are
// neither food nor drink: other, whole.
void sumaPagado(
    TotalesCierre &tot, const DocumentoCierre &doc, size_t i, Importe pagado, Importe tips)
{
    if (doc.importe.isZero() || pagado.isZero())
        return;
    if (tips.isZero() || (pagado > Importe()) != (tips > Importe()) || tips.abs() > pagado.abs())
        tips = Importe();
    std::array<Importe, 3> partes = partesPagadas(doc, pagado - tips);
    partes[2] += tips.redondea(2);
    sumaPartes(tot, i, partes);
}

} // namespace

void AcumulaDocumento(TotalesCierre &tot, const LineaCierre &l, int t, bool todosAlbaranes)
{
    const size_t i = size_t(t);
    if (l.fecha.isValid()) {
        if (!tot.fechaDesde[i].isValid() || l.fecha < tot.fechaDesde[i])
            tot.fechaDesde[i] = l.fecha;
        if (!tot.fechaHasta[i].isValid() || l.fecha > tot.fechaHasta[i])
            tot.fechaHasta[i] = l.fecha;
    }
    if (tot.tiquetDesde[i] == 0 || l.nTiquet < tot.tiquetDesde[i])
        tot.tiquetDesde[i] = l.nTiquet;
    if (tot.tiquetHasta[i] == 0 || l.nTiquet > tot.tiquetHasta[i])
        tot.tiquetHasta[i] = l.nTiquet;
    if (l.nTiquet == 0 || todosAlbaranes) {
        if (tot.albaranDesde[i] == 0 || l.albaran < tot.albaranDesde[i])
            tot.albaranDesde[i] = l.albaran;
        if (tot.albaranHasta[i] == 0 || l.albaran > tot.albaranHasta[i])
            tot.albaranHasta[i] = l.albaran;
    }
    qint64 pagos = 0;
    for (const QVariant &fp : l.fp)
        if (fp.isValid())
            pagos += fp.toInt();
    tot.comensales[i] += pagos >= 0 ? l.comensales : -l.comensales;
    sumaDia(tot.comensales);
    if (l.hora.isValid()) {
        const QTime h = l.hora.toTime();
        if (h.isValid())
            ++tot.tiquetsHora[size_t(h.hour())];
    }
}

namespace {

void anotaForma(TotalesCierre &tot, int forma, int tipo)
{
    if (tipo == -1
        && std::find(tot.formasDesconocidas.begin(), tot.formasDesconocidas.end(), forma)
            == tot.formasDesconocidas.end())
        tot.formasDesconocidas.push_back(forma);
}

// The form's own position among the used ones; kSlots when it has none.
size_t posicionForma(const TotalesCierre &tot, int forma)
{
    for (size_t s = 0; s < size_t(kSlots) && tot.codigoFormaPago[s] != -1; ++s)
        if (tot.codigoFormaPago[s] == forma)
            return s;
    return size_t(kSlots);
}

bool vaAOtras(const TotalesCierre &tot, int forma, int tipo)
{
    return tipo != 3 && posicionForma(tot, forma) == size_t(kSlots);
}

// Books a form's amount at its position. A form without one, unless an invitation, goes to the
// "Otras" position, opened at the first free slot: the money of a method the department no
// longer has still counts in the totals. False when nothing was booked.
bool sumaFormaPago(TotalesCierre &tot, size_t i, int forma, int tipo, Importe importe)
{
    size_t s = posicionForma(tot, forma);
    if (s == size_t(kSlots)) {
        if (tipo == 3)
            return false;
        s = 0;
        while (s < size_t(kSlots) && tot.codigoFormaPago[s] != -1
            && tot.codigoFormaPago[s] != kFormaOtras)
            ++s;
        if (s == size_t(kSlots))
            return false;
        tot.codigoFormaPago[s] = kFormaOtras;
    }
    tot.totalFormaPago[i][s] += importe;
    tot.totalFormaPago[3][s]
        = tot.totalFormaPago[0][s] + tot.totalFormaPago[1][s] + tot.totalFormaPago[2][s];
    return true;
}

} // namespace

std::array<Importe, 3> AcumulaLinea(
    TotalesCierre &tot, const LineaCierre &l, const DatosDpto &dpto, int t, Importe importe)
{
    const size_t i = size_t(t);
    const int tipo = dpto.tipoFormaPago(l.formaDePago);
    anotaForma(tot, l.formaDePago, tipo);
    std::array<Importe, 3> partes {};
    if (tipo != 3) {
        partes = partesDe(l, importe);
        sumaPartes(tot, i, partes);
    }
    sumaFormaPago(tot, i, l.formaDePago, tipo, importe);
    return partes;
}

Importe RepartoDocumento::parte(Importe cobro) const
{
    Importe total;
    for (Importe p : partes)
        total += p;
    // Parts worth nothing: the last one takes the slot.
    if (total.isZero())
        return mia + 1 < partes.size() ? Importe() : cobro;
    return data::RepartoImporte(cobro, partes).at(mia);
}

void acumulaLineaPagada(DocumentoCierre &doc, const LineaCierre &l, Importe importe)
{
    const std::array<Importe, 3> p = partesDe(l, importe);
    doc.comida += p[0];
    doc.bebida += p[1];
    doc.otros += p[2];
    doc.importe += importe;
    doc.netasParte.suma(l.netasParte, !importe.isZero());
}

Importe importeCobro(
    int tipo, double factorIva, Importe imp, Importe impIva, const OpcionesCobros &o)
{
    if (tipo == 3 && (factorIva > 1 ? o.invitacionSinIva : o.inviCoste))
        return imp.redondea(2);
    return data::BrutoCobro(imp, impIva, factorIva);
}

Importe importeCobroListado(
    int tipo, double factorIva, Importe imp, Importe impIva, bool esTips, const OpcionesCobros &o)
{
    // A rate (at most 1) ignores the tips.
    if (factorIva <= 1)
        return o.sinIva ? imp.redondea(2) : data::BrutoCobro(imp, impIva, factorIva);
    if (o.sinIva)
        return esTips ? Importe() : imp.redondea(2);
    // A room charge or an invitation keeps a slot equal to the tips.
    if (esTips && tipo != 2 && tipo != 3)
        return Importe();
    return data::BrutoCobro(imp, impIva, factorIva);
}

namespace {

// The tips slot `n` of `l`'s document holds untaxed on top of its net: the document's on the
// slot that carries them, none on the others.
Importe tipsDelSlot(const LineaCierre &l, int n)
{
    if (l.tips.isZero())
        return {};
    std::array<Importe, 5> pagado;
    std::copy(std::begin(l.impIva), std::end(l.impIva), pagado.begin());
    return data::SlotPropina(l.fpTips, pagado, l.tips) == size_t(n) ? l.tips.redondea() : Importe();
}

void acumulaCobrosListado(TotalesCierre &tot, const DocumentoCierre &doc, const LineaCierre &ultima,
    const DatosDpto &dpto, int t, const OpcionesCobros &o)
{
    const size_t i = size_t(t);
    const double f = dpto.factorIva;
    const Importe tips = o.sinTips ? ultima.tips.divide(f > 1 ? f : 1 + f, 2) : Importe();
    const bool pta = dpto.moneda == u"PTA", eur = dpto.moneda == u"EUR";
    Importe pagado;
    for (int n = 0; n < 5; ++n) {
        const Importe imp = ultima.imp[n];
        if (imp.isZero())
            break;
        const int forma = ultima.fp[n].isValid() ? ultima.fp[n].toInt() : -1;
        const int tipo = dpto.tipoFormaPago(forma);
        const bool esTips = imp.redondea(2) == tips;
        const bool fuera = o.sinTips && esTips;
        const Importe cobro = importeCobroListado(tipo, f, imp, ultima.impIva[n], esTips, o);
        // Shared once for the whole document, as the X shares it: a peseta document's slots
        // count whole, tips included; a euro document's without the tips left out.
        if (tipo != 3 && !doc.importe.isZero() && (pta || (eur && !fuera)))
            pagado += cobro;
        if (!fuera)
            sumaFormaPago(tot, i, forma, tipo, cobro);
    }
    sumaPagado(tot, doc, i, pagado, pta || !o.sinTips ? ultima.tips : Importe());
}

} // namespace

void AcumulaCobros(TotalesCierre &tot, const DocumentoCierre &doc, const LineaCierre &ultima,
    const DatosDpto &dpto, int t, const OpcionesCobros &o)
{
    if (o.listado) {
        acumulaCobrosListado(tot, doc, ultima, dpto, t, o);
        return;
    }
    const size_t i = size_t(t);
    Importe pagado;
    std::vector<data::PartesDeApunte> partesZ; // the Z's postings' food, drink and other
    // A document paid with a method without a position counts once in the "Otras" row.
    for (int n = 0; n < 5 && !ultima.imp[n].isZero(); ++n)
        if (const int f = ultima.fp[n].isValid() ? ultima.fp[n].toInt() : -1;
            vaAOtras(tot, f, dpto.tipoFormaPago(f))) {
            ++tot.documentosOtras;
            break;
        }
    for (int n = 0; n < 5; ++n) {
        const Importe imp = ultima.imp[n];
        if (imp.isZero())
            break;
        // An empty form is no form of the department: it counts as other.
        const int forma = ultima.fp[n].isValid() ? ultima.fp[n].toInt() : -1;
        const int tipo = dpto.tipoFormaPago(forma);
        anotaForma(tot, forma, tipo);
        // A document read in parts counts this part's share of the slot.
        const Importe entero = importeCobro(tipo, dpto.factorIva, imp, ultima.impIva[n], o);
        const Importe cobro = doc.reparto ? doc.reparto->parte(entero) : entero;
        if (tipo != 3)
            pagado += cobro;
        if (sumaFormaPago(tot, i, forma, tipo, cobro) && tipo == 3 && o.sumado)
            tot.totalInvitaciones += cobro;
        // A line without a value in CargoAFront or TieneSociedad is not posted.
        if (!o.cargaFront || tipo == 2 || tipo == 3 || !ultima.cargoAFront.isValid()
            || ultima.cargoAFront.toBool() || !ultima.tieneSociedad.isValid()
            || ultima.tieneSociedad.toBool() || (doc.reparto && !doc.reparto->carga()))
            continue;
        const DocumentoCierre &todo = doc.reparto ? doc.reparto->entero : doc;
        CargoFrontCierre c;
        c.departamento = ultima.departamento;
        c.tiquet = ultima.nTiquet;
        c.serie = ultima.serie;
        c.albaran = ultima.albaran;
        c.slot = n;
        c.formaPago = forma;
        c.turno = ultima.turno;
        c.reserva = ultima.reserva;
        c.comensales = qint16(ultima.comensales);
        // The tips go in their own field, out of the slot's net and its shares.
        c.tips = tipsDelSlot(ultima, n);
        c.precio = imp - c.tips;
        // The slot's own net shared as the document's lines, over all its slots at once: each
        // posting's parts add up to its amount, and the slots' to the lines, kind by kind.
        if (!todo.importe.isZero() && partesZ.empty()) {
            std::vector<Importe> netos;
            for (int k = 0; k < 5 && !ultima.imp[k].isZero(); ++k)
                netos.push_back(ultima.imp[k].redondea(2) - tipsDelSlot(ultima, k));
            // What no line's share holds is other: the hotel takes each posting whole. A divided
            // table's part shares its net slots as the split kept its kinds net of VAT, as its
            // charge posts them.
            const Importe sinParte = todo.importe - (todo.comida + todo.bebida + todo.otros);
            partesZ = data::RepartoApuntes(netos,
                todo.netasParte.partes().value_or(
                    data::PartesDeApunte { todo.comida, todo.bebida, todo.otros + sinParte }));
        }
        if (size_t(n) < partesZ.size()) {
            c.comida = partesZ[size_t(n)][0];
            c.bebida = partesZ[size_t(n)][1];
            c.otros = partesZ[size_t(n)][2];
        }
        tot.cargosFront.push_back(std::move(c));
    }
    sumaPagado(tot, doc, i, pagado, doc.reparto ? Importe() : ultima.tips);
}

std::array<Importe, kTurnos> cobradoTurno(const TotalesCierre &t, const DatosDpto &dpto)
{
    std::array<Importe, kTurnos> c {};
    for (int s = 0; s < t.slotsUsados(); ++s)
        if (dpto.tipoFormaPago(t.codigoFormaPago[size_t(s)]) != 3)
            for (size_t k = 0; k < size_t(kTurnos); ++k)
                c[k] += t.totalFormaPago[k][size_t(s)];
    return c;
}

PasoCierre::PasoCierre(const RecorridoCierre &r)
    : m_r(r)
{ }

bool PasoCierre::mismoDocumento(const LineaCierre &l) const
{
    return l.departamento == m_dptoDoc
        && (esAlbaran(l) ? l.albaran == m_ultimoAlbaran
                         : l.nTiquet == m_ultimoTiquet && l.serie == m_ultimaSerie);
}

void PasoCierre::cierraDocumento()
{
    if (!m_enDocumento)
        return;
    m_doc.reparto = m_r.reparto ? m_r.reparto(m_ultima) : nullptr;
    AcumulaCobros(m_tot, m_doc, m_ultima, m_datos, m_turnoDoc, m_r.cobros);
    m_enDocumento = false;
}

Status PasoCierre::cambiaDepartamento(int departamento)
{
    const bool sumado = m_r.cobros.sumado;
    const bool primero = m_dpto == -1;
    if (!primero) {
        if (!sumado) {
            const Status st = termina();
            if (!st.ok())
                return st;
        } else {
            SumaTotalesDpto(m_suma, m_tot, m_datos);
            m_variosDptos = true;
        }
    }
    auto d = m_r.datos(departamento);
    if (!d.ok())
        return Status::failureOf(d);
    m_datos = std::move(*d);
    IniciaTotalesCierre(m_tot, m_datos);
    if (sumado && !primero) {
        // The walk goes on: its lines, shift and last document are the whole selection's.
        m_dpto = departamento;
        return {};
    }
    m_suma = TotalesCierre();
    m_variosDptos = false;
    m_leidas.clear();
    m_ultimoTiquet = 0;
    m_ultimaSerie.clear();
    m_dpto = m_dptoDoc = departamento;
    return {};
}

const LineaCierre &PlatoCierre::aplica(const LineaCierre &l, LineaCierre &copia)
{
    if (l.producto) {
        m_departamento = l.departamento;
        m_tiquet = l.nTiquet;
        m_serie = l.serie;
        m_albaran = l.albaran;
        m_comida = l.comida;
        m_bebida = l.bebida;
        m_otros = l.otros;
        return l;
    }
    if (!l.opcion || m_departamento != l.departamento || m_tiquet != l.nTiquet || m_serie != l.serie
        || m_albaran != l.albaran)
        return l;
    // A priced option is part of its dish: without the dish's shares its amount would reach no
    // food, drink or other total.
    copia = l;
    copia.comida = m_comida;
    copia.bebida = m_bebida;
    copia.otros = m_otros;
    return copia;
}

namespace {

bool esNeteo(const LineaCierre &l, const DatosDpto &d)
{
    return d.esParte(l) && l.importe.multiplica(l.unidades) < Importe();
}

bool conPeso(const std::array<Importe, 3> &p)
{
    return !(p[0] + p[1] + p[2]).isZero();
}

// The shares of a part of a split among `divisiones`: those of its divided table's lines.
const LineaCierre &comoSuDivision(
    const LineaCierre &l, LineaCierre &copia, const DivisionesCierre *divisiones)
{
    if (!divisiones || l.divisionParte == 0 || l.pesos)
        return l;
    const auto d = divisiones->find(l.divisionParte);
    if (d == divisiones->end() || !conPeso(d->second.partes))
        return l;
    copia = l;
    copia.pesos = d->second.partes;
    return copia;
}

} // namespace

Result<DivisionesCierre> divisionesDe(const std::vector<LineaCierre> &lineas,
    const std::function<Result<DatosDpto>(int departamento)> &datos, bool inviCoste)
{
    using R = Result<DivisionesCierre>;
    // Each split's lines in reading order; a part of another split among them (a part divided
    // again) is shared as that one's, which is worked out first.
    std::map<qint64, std::vector<const LineaCierre *>> porDivision;
    for (const LineaCierre &l : lineas)
        if (l.division != 0)
            porDivision[l.division].push_back(&l);
    DivisionesCierre out;
    if (porDivision.empty())
        return out;
    std::map<int, DatosDpto> dptos;
    std::set<qint64> enCurso;
    std::function<Status(qint64)> calcula = [&](qint64 clave) -> Status {
        if (out.count(clave) || enCurso.count(clave))
            return {};
        enCurso.insert(clave);
        DivisionCierre d;
        PlatoCierre plato;
        for (const LineaCierre *leida : porDivision[clave]) {
            auto dd = dptos.find(leida->departamento);
            if (dd == dptos.end()) {
                auto leidos = datos(leida->departamento);
                if (!leidos.ok())
                    return Status::failureOf(leidos);
                dd = dptos.emplace(leida->departamento, std::move(*leidos)).first;
            }
            if (leida->divisionParte != 0 && porDivision.count(leida->divisionParte))
                if (const Status st = calcula(leida->divisionParte); !st.ok())
                    return st;
            LineaCierre copia, copiaParte;
            const LineaCierre &l = comoSuDivision(plato.aplica(*leida, copia), copiaParte, &out);
            const Importe importe = importeLinea(l, dd->second, false, inviCoste);
            if (esNeteo(l, dd->second)) {
                d.neteo += importe;
                continue;
            }
            const std::array<Importe, 3> p = partesDe(l, importe);
            for (size_t k = 0; k < 3; ++k)
                d.partes[k] += p[k];
        }
        enCurso.erase(clave);
        out[clave] = d;
        return {};
    };
    for (const auto &[clave, ls] : porDivision)
        if (const Status st = calcula(clave); !st.ok())
            return R::failureOf(st);
    return out;
}

bool PasoCierre::acumulaDeLaDivision(const LineaCierre &l, Importe importe)
{
    if (l.division == 0 || !m_r.divisiones)
        return false;
    const auto d = m_r.divisiones->find(l.division);
    if (d == m_r.divisiones->end())
        return false;
    const size_t i = size_t(m_turno);
    if (!esNeteo(l, m_datos)) {
        sumaPartes(m_tot, i, partesDe(l, importe));
        return true;
    }
    // Every offset line of the split at once, over all of its table's lines: each kind nets to
    // 0 as far as the lines' amounts do.
    if (m_neteos.insert(l.division).second) {
        const std::vector<Importe> r = data::RepartoImporte(
            d->second.neteo, { d->second.partes[0], d->second.partes[1], d->second.partes[2] });
        sumaPartes(m_tot, i, { r[0], r[1], r[2] });
    }
    return true;
}

const LineaCierre &PasoCierre::conPartesDeLaMesa(const LineaCierre &l, LineaCierre &copia) const
{
    if (!m_datos.esParte(l) || l.importe.multiplica(l.unidades) <= Importe() || l.pesos)
        return l;
    if (const LineaCierre &suya = comoSuDivision(l, copia, m_r.divisiones); &suya != &l)
        return suya;
    // The part's table is the one whose code begins its own, the longest and latest of them.
    const Dividida *mesa = nullptr;
    for (const Dividida &d : m_divididas)
        if (d.departamento == l.departamento && !d.mesa.isEmpty() && d.mesa.size() < l.mesa.size()
            && l.mesa.startsWith(d.mesa) && (!mesa || d.mesa.size() >= mesa->mesa.size()))
            mesa = &d;
    if (!mesa)
        return l;
    copia = l;
    copia.pesos = mesa->partes;
    return copia;
}

Status PasoCierre::linea(const LineaCierre &leida, bool guarda)
{
    // A document with a payment breakdown is read whole; its slots are booked from its last line.
    if (m_enDocumento && !(leida.sumar && mismoDocumento(leida)))
        cierraDocumento();
    if (leida.departamento != m_dpto) {
        const Status st = cambiaDepartamento(leida.departamento);
        if (!st.ok())
            return st;
    }
    // With the line's own department's split article, its first line's too.
    LineaCierre copia, copiaParte;
    const LineaCierre &l = conPartesDeLaMesa(m_plato.aplica(leida, copia), copiaParte);
    if (guarda)
        m_leidas.push_back(&leida);
    if (m_r.leida)
        m_r.leida(++m_posicion);
    const bool listado = m_r.cobros.listado;
    // A document's lines weigh its slots' shares alike in the X and in a listing of its day.
    auto lineaPagada = [&](const LineaCierre &x) {
        acumulaLineaPagada(m_doc, x, importeLinea(x, m_datos, true, m_r.inviCoste));
        if (m_r.cobros.sumado) {
            // A return line has negative units: its cost comes off.
            m_tot.costeMateriaPrima[size_t(m_turnoDoc)] += x.coste.multiplica(x.unidades);
            sumaDia(m_tot.costeMateriaPrima);
        }
    };
    if (m_enDocumento) {
        m_ultima = l;
        lineaPagada(l);
        return {};
    }
    if (!l.sumar)
        return {};
    m_turno = indiceTurno(l.turno, m_turno);
    if (!mismoDocumento(l)) {
        m_partesDoc = {};
        m_neteado = false;
        AcumulaDocumento(m_tot, l, m_turno, listado || m_r.cobros.sumado);
        m_dptoDoc = l.departamento;
        if (esAlbaran(l)) {
            m_ultimoAlbaran = l.albaran;
        } else {
            m_ultimoTiquet = l.nTiquet;
            m_ultimaSerie = l.serie;
        }
    }
    if (l.imp0.isZero()) {
        const Importe importe = importeLinea(l, m_datos, false, m_r.inviCoste);
        // A divided table's document is paid by nothing: its lines go to no payment form.
        if (acumulaDeLaDivision(l, importe))
            return {};
        // A divided table nets its lines with the split article: food, drink and other net
        // alike, and its parts are shared as its lines were.
        LineaCierre neteo;
        const bool neteaDivision = m_datos.esParte(l) && importe < Importe();
        if (neteaDivision) {
            if (!m_neteado)
                m_divididas.push_back({ l.departamento, l.mesa, m_partesDoc });
            m_neteado = true;
            neteo = l;
            neteo.pesos = m_partesDoc;
        }
        const std::array<Importe, 3> p
            = AcumulaLinea(m_tot, neteaDivision ? neteo : l, m_datos, m_turno, importe);
        for (size_t k = 0; k < 3; ++k)
            m_partesDoc[k] += p[k];
        return {};
    }
    m_enDocumento = true;
    m_doc = DocumentoCierre();
    m_ultima = l;
    m_turnoDoc = m_turno;
    lineaPagada(l);
    return {};
}

Status PasoCierre::termina()
{
    cierraDocumento();
    if (m_dpto == -1)
        return {};
    m_dpto = -1;
    // One department alone keeps its own forms and codes.
    if (!m_r.cobros.sumado || !m_variosDptos)
        return m_r.fin(m_datos, m_tot, m_leidas);
    SumaTotalesDpto(m_suma, m_tot, m_datos);
    return m_r.fin(formasDeTotales(m_datos, m_suma), m_suma, m_leidas);
}

RecorridoCierre recorridoCierre()
{
    RecorridoCierre r;
    r.prefactura = terminal::Param.PreFactura != u"0";
    r.inviCoste = terminal::Param.lInviCoste != u"0";
    r.cobros.invitacionSinIva = terminal::Param.lInvitacionSinIva != u"0";
    r.cobros.inviCoste = r.inviCoste;
    r.cobros.cogeIvaInc = terminal::Param.lCierreCogeIvaInc != u"0";
    return r;
}

Status recorreLineas(const std::vector<LineaCierre> &lineas, const RecorridoCierre &r)
{
    RecorridoCierre conDivisiones;
    DivisionesCierre divisiones;
    if (!r.divisiones) {
        auto d = divisionesDe(lineas, r.datos, r.inviCoste);
        if (!d.ok())
            return Status::failureOf(d);
        divisiones = std::move(*d);
        conDivisiones = r;
        conDivisiones.divisiones = &divisiones;
    }
    PasoCierre paso(r.divisiones ? r : conDivisiones);
    for (const LineaCierre &l : lineas) {
        const Status st = paso.linea(l, true);
        if (!st.ok())
            return st;
    }
    return paso.termina();
}

std::function<void(int posicion)> avanceLectura(
    std::function<void(int posicion, int total)> progreso, const int &total)
{
    if (!progreso)
        return {};
    return [progreso = std::move(progreso), &total, centesimo = qint64(-1)](int posicion) mutable {
        const qint64 ahora = qint64(posicion) * 100 / std::max(total, 1);
        if (ahora == centesimo && posicion != total)
            return;
        centesimo = ahora;
        progreso(posicion, total);
    };
}

} // namespace kuz::closing
