/*
 * Turns the tickets of a closed Z into charge records and hands them to a batch that is written at
 * the end. The Z's lines are read once and grouped into tickets; tickets whose first payment slot
 * is cash or card then get their food, drink and other shares and their VAT split. The same
 * tickets can serve two classes of record, which differ in the date and in the rule for the
 * shares. The reading can also fill the caller's production lines, so that these need no second
 * query. The first failure stops the work and is returned.
 */
#include "closing/exportaciones/CargosBCFCierre.h"

#include "closing/exportaciones/LineasZ.h"

#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "data/tira/Totales.h"
#include "hotel/AlmacenFront.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTime>

#include <cmath>
#include <limits>
#include <optional>

#include <array>
#include <map>
#include <tuple>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

// What the records of one Z read of its department and payment methods, once each.
class LecturasBCF
{
public:
    // Sets the department number alone; lee() has to succeed before dpto() is used for a record,
    // as the VAT figure and its text come from there.
    explicit LecturasBCF(int departamento) { m_dpto.departamento = departamento; }

    Status lee()
    {
        auto iva = data::DevuelveIva(m_dpto.departamento, false);
        if (!iva.ok())
            return Status::failureOf(iva);
        auto texto = data::DevuelveIvaTexto(m_dpto.departamento);
        if (!texto.ok())
            return Status::failureOf(texto);
        m_dpto.iva = *iva;
        m_dpto.textoIva = TextoIvaBCF(*texto);
        return {};
    }
    const DptoBCF &dpto() const { return m_dpto; }

    // Cash or card: the methods that get a record.
    Result<bool> conRecord(int forma)
    {
        // A failed lookup is returned and not kept, so m_tipos holds just types that were read.
        auto it = m_tipos.find(forma);
        if (it == m_tipos.end()) {
            auto tipo = data::TipoFormaPago(forma, m_dpto.departamento);
            if (!tipo.ok())
                return Result<bool>::failureOf(tipo);
            it = m_tipos.emplace(forma, *tipo).first;
        }
        return it->second == data::Efectivo || it->second == data::Tarjeta;
    }

private:
    DptoBCF m_dpto;
    std::map<int, int> m_tipos;
};

// Nets one kind of product over the ticket's lines, with the ticket's discount and the
// department's VAT. The three public Importe functions below differ just in the kind they pass.
Result<Importe> parteTiquet(
    const TiquetBCF &t, const DptoBCF &d, data::ParteProducto parte, data::ReglaPartes regla)
{
    return data::ImporteParteNeta(t.lineas, parte, d.iva, t.dto, regla);
}

struct Partes
{
    Importe comida, bebida, otros;
};

// The caller keeps `netas` for the whole run, so its VAT figure and rule are the same for every
// ticket of a class. Of several failures, the first in the order food, drink, other is returned.
Result<Partes> partes(const TiquetBCF &t, data::PartesNetas &netas)
{
    using data::ParteProducto;
    auto c = netas.parte(t.lineas, ParteProducto::Comida, t.dto);
    auto b = netas.parte(t.lineas, ParteProducto::Bebida, t.dto);
    auto o = netas.parte(t.lineas, ParteProducto::Otros, t.dto);
    if (!c.ok() || !b.ok() || !o.ok())
        return Result<Partes>::failureOf(!c.ok() ? c : (!b.ok() ? b : o));
    return Partes { *c, *b, *o };
}

// Dia dates the records with the Z's date and shares by the Lineas rule; Cierre uses the ticket's
// own date and the Tiquet rule.
enum class Clase { Dia, Cierre };

// Records gather in `lote` and escribe() runs after the last ticket, so a failure on the way
// returns before that call. A Z without cash or card tickets still reaches it, with nothing added.
Status graba(Db &db, const ZCerrada &z, const std::vector<TiquetBCF> &tiquets, LecturasBCF &l,
    Clase clase, const SelloBCF *sello)
{
    data::PartesNetas netas(
        l.dpto().iva, clase == Clase::Dia ? data::ReglaPartes::Lineas : data::ReglaPartes::Tiquet);
    hotel::LoteCargosBCF lote(db);
    for (const TiquetBCF &t : tiquets) {
        auto con = l.conRecord(t.fp0);
        if (!con.ok())
            return Status::failureOf(con);
        // The first slot alone decides: a ticket with another method there is left out even if a
        // later slot is cash, and one that is let in counts with its whole total.
        if (!*con)
            continue;
        auto p = partes(t, netas);
        if (!p.ok())
            return Status::failureOf(p);
        const QDate fecha = clase == Clase::Dia ? z.fecha : t.fecha;
        if (auto st
            = GrabaCargoBCF(t, l.dpto(), fecha, p->comida, p->bebida, p->otros, sello, lote);
            !st.ok())
            return st;
    }
    return lote.escribe();
}

QString horaBCF()
{
    return platform::Clock::time().toString(QStringLiteral("hhmm"));
}

} // namespace

// Goes by the length of the text: "10" becomes "10.00" and "8.5" becomes "8.50". Any other length
// is returned as it is, an empty text included.
QString TextoIvaBCF(const QString &texto)
{
    if (texto.size() == 2)
        return texto + QStringLiteral(".00");
    if (texto.size() == 3)
        return texto + QStringLiteral("0");
    return texto;
}

Result<Importe> ImporteComidaTiquet(const TiquetBCF &t, const DptoBCF &d)
{
    return parteTiquet(t, d, data::ParteProducto::Comida, data::ReglaPartes::Tiquet);
}

Result<Importe> ImporteBebidaTiquet(const TiquetBCF &t, const DptoBCF &d)
{
    return parteTiquet(t, d, data::ParteProducto::Bebida, data::ReglaPartes::Tiquet);
}

Result<Importe> ImporteOtrosTiquet(const TiquetBCF &t, const DptoBCF &d)
{
    return parteTiquet(t, d, data::ParteProducto::Otros, data::ReglaPartes::Tiquet);
}

Status GrabaCargoBCF(const TiquetBCF &t, const DptoBCF &d, const QDate &fecha, Importe comida,
    Importe bebida, Importe otros, const SelloBCF *sello, hotel::LoteCargosBCF &lote)
{
    // Not the slots' nets, each rounded alone at the charge: the split the ticket printed. The
    // tips carry no VAT: they go in the gross untaxed, so that gross and VAT are the total.
    const Importe total = t.total.redondea(2);
    // d.iva may be a multiplier or a rate: 1.10 and 0.10 both split by 1.10. For a total of 115.00
    // with 5.00 of tips and no stored part, 110.00 splits into 100.00 and 10.00; the record then
    // has 105.00 gross, 10.00 VAT and 115.00 total.
    const Importe tips = t.tips.redondea(2);
    const data::BaseCuota desglose
        = data::DesglosaIvaDocumento(total - tips, d.iva > 1 ? d.iva : 1 + d.iva, t.parte);
    // The kept codes are keyed by shift name alone, so they hold for this department's tickets; a
    // ticket of another department is looked up each time, or its code would be taken for this
    // one's.
    const bool suyo = t.departamento == d.departamento;
    auto concepto = suyo ? d.conceptos.find(t.turno) : d.conceptos.end();
    QString codigo;
    if (concepto != d.conceptos.end()) {
        codigo = concepto->second;
    } else {
        auto leido = data::CodigoFrontTurno(t.departamento, t.turno);
        if (!leido.ok())
            return Status::failureOf(leido);
        codigo = *leido;
        if (suyo)
            d.conceptos.emplace(t.turno, codigo);
    }
    hotel::FilaCargoBCF f;
    f.departFech = hotel::ClaveDepartFecha(t.departamento, fecha);
    f.camarero = t.camarero;
    f.albaran = t.albaran;
    f.factura = t.nTiquet;
    f.habitacion = QStringLiteral("");
    f.bruto = desglose.base + tips;
    f.iva = desglose.cuota;
    f.total = total;
    // With a seal the three times are its single hour; without one they are read from the clock
    // when the record is built.
    f.horaAper = sello ? sello->hora : horaBCF();
    f.horaCobr = sello ? sello->hora : horaBCF();
    f.horaCier = sello ? sello->hora : horaBCF();
    // Another shift's name leaves the column empty.
    if (const int turno = hotel::NumeroTurno(t.turno); turno != 0)
        f.turno = turno;
    f.comensales = t.comensales;
    f.comida = comida.redondea(2);
    f.bebida = bebida.redondea(2);
    f.otros = otros.redondea(2);
    f.concepto = codigo;
    // The terminal's own department's currency, whatever the ticket's.
    f.moneda = sello ? sello->moneda : terminal::cMonedaDpto;
    f.traspa = d.textoIva;
    f.codTar = t.fp0;
    f.procesarSql = 1;
    return lote.anade(f);
}

namespace {

// A whole number read as QVariant::toInt reads it, without its conversion for the usual types.
int entero(const QVariant &v)
{
    // Reading the stored number in place is valid just for the exact type tested. A 64-bit value
    // outside the range of int, a Null or any other type falls through to toInt().
    if (!v.isNull()) {
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong n = *static_cast<const qlonglong *>(v.constData());
            if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
                return int(n);
        } else if (v.typeId() == QMetaType::Int) {
            return *static_cast<const int *>(v.constData());
        }
    }
    return v.toInt();
}

double real(const QVariant &v)
{
    if (!v.isNull() && v.typeId() == QMetaType::Double)
        return *static_cast<const double *>(v.constData());
    return v.toDouble();
}

// The same ticket row as the line read before: its key and its amounts are the same.
bool mismoTiquet(const FilaZ &a, const FilaZ &b)
{
    // An amount whose `fallo` is 0 or more never counts as equal, so its row takes the long way,
    // where the amounts are read and a failure can be reported. The fields compared are those of
    // the grouping key; one added to the key must be added here too, or rows that differ in it
    // would be merged.
    auto igual = [](const std::array<ImporteZ, 5> &x, const std::array<ImporteZ, 5> &y) {
        for (size_t c = 0; c < x.size(); ++c)
            if (x[c].fallo >= 0 || y[c].fallo >= 0 || x[c].valor != y[c].valor)
                return false;
        return true;
    };
    return a.nTiquet == b.nTiquet && a.albaran == b.albaran && a.comensales == b.comensales
        && a.camarero == b.camarero && a.fp == b.fp && a.fechaHotel == b.fechaHotel
        && a.turno == b.turno && igual(a.imp, b.imp);
}

// A value that stays as the SQL of the production row compares it: Null, or a whole number.
bool enteroExacto(const QVariant &v, std::optional<int> *valor = nullptr)
{
    // Null counts as exact but leaves `valor` untouched, so the caller's optional stays unset and
    // can be told from a code 0.
    if (v.isNull())
        return true;
    int n = 0;
    if (!EnteroDeClave(v, n))
        return false;
    if (valor)
        *valor = n;
    return true;
}

// Groups the Z's lines in one pass at two levels: by the full key into ticket rows, in order of
// first appearance, and by number and delivery note into documents, which own the lines. Lines are
// joined to their tickets after the loop, when it is known how many rows share a document. With
// `produccion`, each line read adds a production line in the same order.
Result<std::vector<TiquetBCF>> leeTiquets(Db &db, const ZCerrada &z, LineasProduccion *produccion)
{
    using R = Result<std::vector<TiquetBCF>>;
    auto lectura = LeeLineasZ(db, z);
    if (!lectura.ok())
        return R::failureOf(lectura);
    const CatalogoZ &productos = (*lectura)->productos;
    // A product's cost as the production row reads it, once each.
    std::map<std::pair<int, int>, std::optional<Importe>> costes;

    // A ticket row as the grouping reads it: every column the records take.
    using Clave
        = std::tuple<QString, QDate, int, int, std::array<int, 5>, std::array<qint64, 5>, int, int>;
    std::vector<TiquetBCF> tiquets;
    // Maps a key to its place in `tiquets`; a position stays right when the vector grows, where a
    // pointer would not.
    std::map<Clave, size_t> porFila;
    // A ticket's lines, by (N_Tiquet, Albaran): credit notes and negative tickets number apart,
    // so a number alone may name two documents of one Z.
    struct Documento
    {
        data::LineasPartes lineas;
        std::optional<data::ParteCobro> parte;
        double dto = 0; // its first line's
        int tiquets = 0; // the ticket rows that take its lines
    };
    std::map<std::pair<int, int>, Documento> documentos;
    Clave ultima;
    bool tieneUltima = false;
    // The previous line as read: the same values of its ticket columns give the same key.
    const FilaZ *previa = nullptr;
    std::pair<int, int> docUltimo;
    // Points into `documentos`, a std::map, whose entries stay where they are while others are
    // inserted, so it can be kept from line to line.
    Documento *suyo = nullptr;
    QString fallo;
    // Reads an amount and leaves any error in `fallo`, which has to be checked before the result
    // is relied on.
    auto importe = [&](const ImporteZ &i) { return (*lectura)->importe(i, fallo); };
    if (produccion)
        produccion->lineas.clear();
    auto fila = [&](const FilaZ &r) {
        const bool misma = tieneUltima && previa && mismoTiquet(r, *previa);
        previa = &r;
        // For a row like the previous one `ultima` is still its key, so neither the key nor the
        // map search is needed.
        if (!misma) {
            Clave k;
            std::get<0>(k) = r.turno;
            std::get<1>(k) = r.fechaHotel;
            std::get<2>(k) = r.nTiquet;
            std::get<3>(k) = r.comensales;
            for (size_t c = 0; c < 5; ++c) {
                std::get<4>(k)[c] = r.fp[c];
                std::get<5>(k)[c] = importe(r.imp[c]).units();
            }
            std::get<6>(k) = r.camarero;
            std::get<7>(k) = r.albaran;
            // Checked before the key is searched or stored, so that a ticket is not grouped under
            // an amount that could not be read.
            if (!fallo.isEmpty())
                return false;
            // The lines of a ticket mostly follow each other: the previous row's key first.
            if (!(tieneUltima && k == ultima) && !porFila.count(k)) {
                TiquetBCF t;
                t.departamento = z.departamento;
                t.turno = std::get<0>(k);
                t.fecha = std::get<1>(k);
                t.nTiquet = std::get<2>(k);
                t.comensales = std::get<3>(k);
                t.fp0 = std::get<4>(k)[0];
                // The amounts with VAT and the tips are no part of the key: they are taken from
                // the first line of the ticket row, once, and later lines do not add to them.
                for (const ImporteZ &i : r.impIva)
                    t.total += importe(i);
                t.tips = importe(r.tips);
                t.camarero = std::get<6>(k);
                t.albaran = std::get<7>(k);
                // Counted here, once per new key, so that the loop at the end knows which row is
                // the last to take the document's lines.
                ++documentos[{ t.nTiquet, t.albaran }].tiquets;
                porFila.emplace(k, tiquets.size());
                tiquets.push_back(std::move(t));
            }
            ultima = std::move(k);
            tieneUltima = true;
        }
        const std::pair<int, int> doc { std::get<2>(ultima), std::get<7>(ultima) };
        if (!suyo || doc != docUltimo) {
            // The discount is the first line's: `lineas` is empty until that line is pushed
            // further down, so later lines do not change it.
            suyo = &documentos[doc];
            if (suyo->lineas.empty())
                suyo->dto = r.dto;
            docUltimo = doc;
        }
        const QVariant &categoria = r.categoria, &codigo = r.codigo, &unidades = r.unidades;
        data::LineaCobro l;
        l.categoria = entero(categoria);
        l.codigo = entero(codigo);
        l.unidades = real(unidades);
        l.importe = importe(r.importe);
        l.noAplicaDto = r.noAplicaDto != 0;
        const auto p = productos.find({ l.categoria, l.codigo });
        // A product that is not in the catalogue keeps the default type and shares of a
        // LineaCobro; its line still counts in the document.
        if (p != productos.end()) {
            l.tipo = p->second.tipo;
            l.porComida = p->second.porComida;
            l.porBebida = p->second.porBebida;
            l.porOtros = p->second.porOtros;
        }
        if (produccion) {
            LineaProduccion lp;
            lp.precio = l.importe;
            lp.unidades = l.unidades;
            // The units may be Null or whole; a fraction such as 0.5 makes the line not exact. The
            // check of the payment method also stores its code, and is skipped when the category
            // or the code has already failed.
            lp.exacta = enteroExacto(categoria) && enteroExacto(codigo)
                && enteroExacto(r.formadePago, &lp.formaPago)
                && (unidades.isNull() || enteroExacto(unidades));
            // The production row joins its article by Categoria and Codigo as they are.
            if (categoria.isNull() || codigo.isNull() || p == productos.end()) {
                // A line without a matching article costs zero, while a cost that can't be read is
                // kept as nullopt; the two stay apart for whoever uses the production lines.
                lp.coste = Importe();
            } else {
                auto c = costes.find(p->first);
                if (c == costes.end()) {
                    auto leido = Importe::fromVariant(p->second.precioCoste, Importe());
                    c = costes
                            .emplace(p->first,
                                leido.ok() ? std::optional<Importe>(*leido) : std::nullopt)
                            .first;
                }
                lp.coste = c->second;
            }
            produccion->lineas.push_back(lp);
        }
        suyo->lineas.push_back(std::move(l));
        // Folds the line's four stored part values into the document's `parte`. An error ends the
        // reading through `fallo`, as a bad amount does.
        if (const Status st = data::SumaParteGuardada(
                suyo->parte, r.parte[0], r.parte[1], r.parte[2], r.parte[3]);
            !st.ok())
            fallo = st.error();
        return fallo.isEmpty();
    };
    for (const FilaZ &r : (*lectura)->lineas)
        if (!fila(r))
            break;
    if (!fallo.isEmpty())
        return R::failure(fallo);
    // If two ticket rows share a document, its count goes from 2 to 1 and the first gets a copy of
    // the lines, then to 0 and the second takes the lines themselves. Moving them earlier would
    // leave the second row without any.
    for (TiquetBCF &t : tiquets) {
        Documento &d = documentos[{ t.nTiquet, t.albaran }];
        t.dto = d.dto;
        t.parte = d.parte;
        // A ticket row of its own per distinct slot set: the last one takes the lines.
        if (--d.tiquets == 0)
            t.lineas = std::move(d.lineas);
        else
            t.lineas = d.lineas;
    }
    // Set after a complete reading; on failure `lineas` may be partly filled while this call
    // leaves `leidas` as it was.
    if (produccion)
        produccion->leidas = true;
    return tiquets;
}

} // namespace

// Takes the same reading as the records, without collecting production lines.
Result<std::vector<TiquetBCF>> TiquetsBCFZ(Db &db, const ZCerrada &z)
{
    return leeTiquets(db, z, nullptr);
}

Status GrabaCargosBCFZ(Db &db, const ZCerrada &z, bool dia, bool cierre,
    LineasProduccion *produccion, const std::optional<SelloBCF> &sello)
{
    // The day's records need both the caller's request and the switch, taken from the seal when
    // there is one, else from the terminal. If neither class is left, nothing is read and
    // `produccion` stays untouched.
    dia = dia && (sello ? sello->dia : terminal::Param.lActivaconexionLobcargoBBDD != 0);
    if (!dia && !cierre)
        return {};
    auto tiquets = leeTiquets(db, z, produccion);
    if (!tiquets.ok())
        return Status::failureOf(tiquets);
    LecturasBCF l(z.departamento);
    if (auto st = l.lee(); !st.ok())
        return st;
    // The day's batch goes first, and its failure keeps the closing's batch from being started.
    // Both share `l`, so methods and shift codes looked up for the first are at hand for the
    // second.
    if (dia)
        if (auto st = graba(db, z, *tiquets, l, Clase::Dia, sello ? &*sello : nullptr); !st.ok())
            return st;
    if (cierre)
        return graba(db, z, *tiquets, l, Clase::Cierre, sello ? &*sello : nullptr);
    return {};
}

// Without a seal, so the records take their time from the clock and their currency from the
// terminal.
Status GeneraFicheroBCFCierre(Db &db, const ZCerrada &z)
{
    return GrabaCargosBCFZ(db, z, false, true);
}

// Still subject to the terminal's switch: with it off this writes nothing and succeeds.
Status GeneraCargosBCFDia(Db &db, const ZCerrada &z)
{
    return GrabaCargosBCFZ(db, z, true, false);
}

} // namespace kuz::closing
