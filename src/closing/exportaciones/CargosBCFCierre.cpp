#include "closing/exportaciones/CargosBCFCierre.h"

#include "data/lookups/ConceptosHotel.h"
#include "data/lookups/Departamentos.h"
#include "data/lookups/FormasPago.h"
#include "hotel/AlmacenFront.h"
#include "platform/core/Clock.h"
#include "terminal/Globals.h"
#include "terminal/TerminalParams.h"

#include <QTime>

#include <map>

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
    std::map<QString, QString> conceptos; // by shift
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
    auto concepto = data::CodigoFrontTurno(t.departamento, t.turno);
    if (!concepto.ok())
        return Status::failureOf(concepto);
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
    f.concepto = *concepto;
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
    std::vector<TiquetBCF> tiquets;
    std::map<QString, size_t> porFila; // the ticket row's grouped columns
    // A ticket's lines, by (N_Tiquet, Albaran): credit notes and negative tickets number apart,
    // so a number alone may name two documents of one Z.
    std::map<std::pair<int, int>, data::LineasPartes> lineas;
    std::map<std::pair<int, int>, double> dto;
    QString fallo;
    const Status st = db.visit(
        QStringLiteral(
            "SELECT t.Departamento, t.Turno, t.FechaHotel, t.N_Tiquet, t.Comensales, t.Fp0, "
            "t.Fp1, t.Fp2, t.Fp3, t.Fp4, t.Imp0, t.Imp1, t.Imp2, t.Imp3, t.Imp4, t.Camarero, "
            "t.Albaran, t.Categoria, t.Codigo, t.Unidades, t.Importe, t.Dto, t.NoAplicaDto, "
            "p.Tipo, p.Por_Comida, p.Por_Bebida, p.Por_Otros FROM TiraZ t LEFT JOIN Productos p "
            "ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo WHERE t.Z = ? AND "
            "t.Departamento = ? ORDER BY t.ID"),
        { z.z, z.departamento }, [&](const platform::RowView &r) {
            const int nTiquet = r.value(3).toInt(), albaran = r.value(16).toInt();
            QStringList clave;
            for (int c = 0; c <= 16; ++c)
                clave << r.value(c).toString();
            const QString k = clave.join(u'\x1f');
            if (!porFila.count(k)) {
                TiquetBCF t;
                t.departamento = r.value(0).toInt();
                t.turno = r.value(1).toString();
                t.fecha = Db::toDate(r.value(2));
                t.nTiquet = nTiquet;
                t.comensales = r.value(4).toInt();
                t.fp0 = r.value(5).toInt();
                for (int c = 10; c <= 14; ++c) {
                    auto imp = Importe::fromVariant(r.value(c), Importe());
                    if (!imp.ok()) {
                        fallo = imp.error();
                        return false;
                    }
                    t.bruto += *imp;
                }
                t.camarero = r.value(15).toInt();
                t.albaran = albaran;
                porFila.emplace(k, tiquets.size());
                tiquets.push_back(std::move(t));
            }
            const std::pair<int, int> doc { nTiquet, albaran };
            dto.emplace(doc, r.value(21).toDouble());
            charging::LineaCobro l;
            l.categoria = r.value(17).toInt();
            l.codigo = r.value(18).toInt();
            l.unidades = r.value(19).toDouble();
            auto importe = Importe::fromVariant(r.value(20), Importe());
            if (!importe.ok()) {
                fallo = importe.error();
                return false;
            }
            l.importe = *importe;
            l.noAplicaDto = r.value(22).toInt() != 0;
            if (!r.isNull(23))
                l.tipo = r.value(23).toInt();
            l.porComida = r.value(24);
            l.porBebida = r.value(25);
            l.porOtros = r.value(26);
            lineas[doc].push_back(std::move(l));
            return true;
        });
    if (!st.ok())
        return R::failureOf(st);
    if (!fallo.isEmpty())
        return R::failure(fallo);
    for (TiquetBCF &t : tiquets) {
        const std::pair<int, int> doc { t.nTiquet, t.albaran };
        t.lineas = lineas[doc];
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
