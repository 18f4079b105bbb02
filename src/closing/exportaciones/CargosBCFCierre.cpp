#include "closing/exportaciones/CargosBCFCierre.h"

#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "hotel/AlmacenFront.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTime>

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

Result<Importe> parteTiquet(
    const TiquetBCF &t, const DptoBCF &d, data::ParteProducto parte, data::ReglaPartes regla)
{
    return data::ImporteParteNeta(t.lineas, parte, d.iva, t.dto, regla);
}

struct Partes
{
    Importe comida, bebida, otros;
};

Result<Partes> partes(const TiquetBCF &t, const DptoBCF &d, data::ReglaPartes regla)
{
    using data::ParteProducto;
    auto c = parteTiquet(t, d, ParteProducto::Comida, regla);
    auto b = parteTiquet(t, d, ParteProducto::Bebida, regla);
    auto o = parteTiquet(t, d, ParteProducto::Otros, regla);
    if (!c.ok() || !b.ok() || !o.ok())
        return Result<Partes>::failureOf(!c.ok() ? c : (!b.ok() ? b : o));
    return Partes { *c, *b, *o };
}

enum class Clase { Dia, Cierre };

Status graba(
    Db &db, const ZCerrada &z, const std::vector<TiquetBCF> &tiquets, LecturasBCF &l, Clase clase)
{
    for (const TiquetBCF &t : tiquets) {
        auto con = l.conRecord(t.fp0);
        if (!con.ok())
            return Status::failureOf(con);
        if (!*con)
            continue;
        auto p = partes(t, l.dpto(),
            clase == Clase::Dia ? data::ReglaPartes::Lineas : data::ReglaPartes::Tiquet);
        if (!p.ok())
            return Status::failureOf(p);
        const QDate fecha = clase == Clase::Dia ? z.fecha : t.fecha;
        if (auto st = GrabaCargoBCF(db, t, l.dpto(), fecha, p->comida, p->bebida, p->otros);
            !st.ok())
            return st;
    }
    return {};
}

QString horaBCF()
{
    return platform::Clock::time().toString(QStringLiteral("hhmm"));
}

} // namespace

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

Status GrabaCargoBCF(Db &db, const TiquetBCF &t, const DptoBCF &d, const QDate &fecha,
    Importe comida, Importe bebida, Importe otros)
{
    auto ivaTotal = hotel::IvaYTotalFigura(d.iva, t.bruto);
    if (!ivaTotal.ok())
        return Status::failureOf(ivaTotal);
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
    f.bruto = t.bruto;
    f.iva = ivaTotal->iva;
    f.total = ivaTotal->total;
    f.horaAper = horaBCF();
    f.horaCobr = horaBCF();
    f.horaCier = horaBCF();
    // Another shift's name leaves the column empty.
    if (const int turno = hotel::NumeroTurno(t.turno); turno != 0)
        f.turno = turno;
    f.comensales = t.comensales;
    f.comida = comida.redondea(2);
    f.bebida = bebida.redondea(2);
    f.otros = otros.redondea(2);
    f.concepto = codigo;
    // The terminal's own department's currency, whatever the ticket's.
    f.moneda = cMonedaDpto;
    f.traspa = d.textoIva;
    f.codTar = t.fp0;
    f.procesarSql = 1;
    return hotel::GrabaFilaCargoBCF(db, f, true);
}

Result<std::vector<TiquetBCF>> TiquetsBCFZ(Db &db, const ZCerrada &z)
{
    using R = Result<std::vector<TiquetBCF>>;
    // The share columns of the articles, read once: the catalogue is far smaller than a day.
    struct Producto
    {
        QVariant tipo, porComida, porBebida, porOtros;
    };
    std::map<std::pair<int, int>, Producto> productos;
    Status st = db.visit(
        QStringLiteral("SELECT IdCategoria, IdProducto, Tipo, Por_Comida, Por_Bebida, Por_Otros "
                       "FROM Productos"),
        {}, [&](const platform::RowView &r) {
            productos[{ r.value(0).toInt(), r.value(1).toInt() }]
                = { r.isNull(2) ? QVariant() : QVariant(r.value(2).toInt()), r.value(3), r.value(4),
                      r.value(5) };
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);

    // A ticket row as the grouping reads it: every column the records take.
    using Clave = std::tuple<int, QString, QDate, int, int, std::array<int, 5>,
        std::array<qint64, 5>, int, int>;
    std::vector<TiquetBCF> tiquets;
    std::map<Clave, size_t> porFila;
    // A ticket's lines, by (N_Tiquet, Albaran): credit notes and negative tickets number apart,
    // so a number alone may name two documents of one Z.
    std::map<std::pair<int, int>, data::LineasPartes> lineas;
    std::map<std::pair<int, int>, double> dto;
    Clave ultima;
    bool tieneUltima = false;
    std::pair<int, int> docUltimo;
    data::LineasPartes *suyas = nullptr;
    QString fallo;
    auto importe = [&](const QVariant &v) {
        auto i = Importe::fromVariant(v, Importe());
        if (!i.ok())
            fallo = i.error();
        return i.valueOr(Importe());
    };
    st = db.visit(
        QStringLiteral(
            "SELECT Departamento, Turno, FechaHotel, N_Tiquet, Comensales, Fp0, Fp1, Fp2, Fp3, "
            "Fp4, Imp0, Imp1, Imp2, Imp3, Imp4, Camarero, Albaran, Categoria, Codigo, Unidades, "
            "Importe, Dto, NoAplicaDto FROM TiraZ WHERE Z = ? AND Departamento = ? ORDER BY ID"),
        { z.z, z.departamento }, [&](const platform::RowView &r) {
            const int nTiquet = r.value(3).toInt(), albaran = r.value(16).toInt();
            Clave k;
            std::get<0>(k) = r.value(0).toInt();
            std::get<1>(k) = r.value(1).toString();
            std::get<2>(k) = Db::toDate(r.value(2));
            std::get<3>(k) = nTiquet;
            std::get<4>(k) = r.value(4).toInt();
            for (int c = 0; c < 5; ++c) {
                std::get<5>(k)[size_t(c)] = r.value(5 + c).toInt();
                std::get<6>(k)[size_t(c)] = importe(r.value(10 + c)).units();
            }
            std::get<7>(k) = r.value(15).toInt();
            std::get<8>(k) = albaran;
            if (!fallo.isEmpty())
                return false;
            // The lines of a ticket mostly follow each other: the previous row's key first.
            if (!(tieneUltima && k == ultima) && !porFila.count(k)) {
                TiquetBCF t;
                t.departamento = std::get<0>(k);
                t.turno = std::get<1>(k);
                t.fecha = std::get<2>(k);
                t.nTiquet = nTiquet;
                t.comensales = std::get<4>(k);
                t.fp0 = std::get<5>(k)[0];
                for (qint64 u : std::get<6>(k))
                    t.bruto += Importe::fromUnits(u);
                t.camarero = std::get<7>(k);
                t.albaran = albaran;
                porFila.emplace(k, tiquets.size());
                tiquets.push_back(std::move(t));
            }
            ultima = std::move(k);
            tieneUltima = true;
            const std::pair<int, int> doc { nTiquet, albaran };
            if (!suyas || doc != docUltimo) {
                dto.emplace(doc, r.value(21).toDouble());
                suyas = &lineas[doc];
                docUltimo = doc;
            }
            charging::LineaCobro l;
            l.categoria = r.value(17).toInt();
            l.codigo = r.value(18).toInt();
            l.unidades = r.value(19).toDouble();
            l.importe = importe(r.value(20));
            l.noAplicaDto = r.value(22).toInt() != 0;
            if (const auto p = productos.find({ l.categoria, l.codigo }); p != productos.end()) {
                l.tipo = p->second.tipo;
                l.porComida = p->second.porComida;
                l.porBebida = p->second.porBebida;
                l.porOtros = p->second.porOtros;
            }
            suyas->push_back(std::move(l));
            return fallo.isEmpty();
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.isEmpty())
        return R::failure(fallo);
    for (TiquetBCF &t : tiquets) {
        const std::pair<int, int> doc { t.nTiquet, t.albaran };
        t.lineas = lineas[doc]; // a ticket row of its own per distinct slot set
        t.dto = dto[doc];
    }
    return tiquets;
}

Status GrabaCargosBCFZ(Db &db, const ZCerrada &z, bool dia, bool cierre)
{
    dia = dia && Param.lActivaconexionLobcargoBBDD != 0;
    if (!dia && !cierre)
        return {};
    auto tiquets = TiquetsBCFZ(db, z);
    if (!tiquets.ok())
        return Status::failureOf(tiquets);
    LecturasBCF l(z.departamento);
    if (auto st = l.lee(); !st.ok())
        return st;
    if (dia)
        if (auto st = graba(db, z, *tiquets, l, Clase::Dia); !st.ok())
            return st;
    if (cierre)
        return graba(db, z, *tiquets, l, Clase::Cierre);
    return {};
}

Status GeneraFicheroBCFCierre(Db &db, const ZCerrada &z)
{
    return GrabaCargosBCFZ(db, z, false, true);
}

Status GeneraCargosBCFDia(Db &db, const ZCerrada &z)
{
    return GrabaCargosBCFZ(db, z, true, false);
}

} // namespace kuz::closing
