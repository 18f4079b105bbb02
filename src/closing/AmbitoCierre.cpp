#include "closing/AmbitoCierre.h"

#include "data/lookups/Precios.h"
#include "data/lookups/Productos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Operaciones.h"
#include "terminal/TerminalParams.h"

#include <QStringList>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;

namespace kuz::closing {

Result<qint64> identificadorTerminal(const QString &clave)
{
    const QString texto = clave.trimmed();
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    if (texto.isEmpty() || !ok)
        return Result<qint64>::failure(
            QStringLiteral("No se encontro Identificador KUZ, compruebe el fichero ORBANZA.INI"));
    return n;
}

Result<FiltroCierre> filtroDe(const PeticionCierre &peticion)
{
    FiltroCierre f;
    if (!peticion.todos)
        f.departamento = peticion.departamento;
    if (peticion.porTerminal) {
        auto id = identificadorTerminal(peticion.idKuz);
        if (!id.ok())
            return Result<FiltroCierre>::failureOf(id);
        f.idKuz = QString::number(*id);
    }
    if (peticion.porCamarero && peticion.sinCamarero)
        f.camareroNulo = true;
    else if (peticion.porCamarero)
        f.camarero = peticion.camarero;
    return f;
}

PeticionCierre peticionTodosDptos(const PeticionCierre &peticion)
{
    PeticionCierre p = peticion;
    p.todos = true;
    p.porCamarero = false;
    p.porTerminal = terminal::Param.lCierrexIDKUZ.toInt() != 0;
    return p;
}

Result<FiltroCierre> filtroTodosDptos(const PeticionCierre &peticion)
{
    auto f = filtroDe(peticionTodosDptos(peticion));
    if (f.ok() && !f->idKuz)
        f.value().sinDepartamento = kDptoFueraSumado;
    return f;
}

QString condicion(const FiltroCierre &filtro, const QString &alias, QVariantList &valores)
{
    const QString p = alias.isEmpty() ? QString() : alias + u'.';
    QStringList partes;
    if (filtro.departamento) {
        partes << p + QStringLiteral("Departamento = ?");
        valores << *filtro.departamento;
    }
    if (filtro.sinDepartamento) {
        partes << p + QStringLiteral("Departamento <> ?");
        valores << *filtro.sinDepartamento;
    }
    if (filtro.idKuz) {
        partes << p + QStringLiteral("IDKUZ = ?");
        valores << *filtro.idKuz;
    }
    if (filtro.camarero) {
        partes << p + QStringLiteral("Camarero = ?");
        valores << *filtro.camarero;
    }
    if (filtro.camareroNulo)
        partes << p + QStringLiteral("Camarero IS NULL");
    return partes.isEmpty() ? QString() : QStringLiteral(" WHERE ") + partes.join(u" AND ");
}

namespace {

// The product's kind and its share columns, by position in the selection.
constexpr int kTipo = 21;
// Where data::ColumnasCobradoLinea's columns start.
constexpr int kCobrado = 51;

} // namespace

QString columnasLinea()
{
    return QStringLiteral(
        "SELECT t.ID, t.Departamento, t.Turno, t.N_Tiquet, t.Albaran, t.Secuencia, t.Fecha, "
        "t.Hora, t.Comensales, t.Fp0, t.Fp1, t.Fp2, t.Fp3, t.Fp4, t.Imp0, t.FormadePago, "
        "t.Unidades, t.Importe, t.Categoria, t.Codigo, t.Camarero, p.Tipo, p.Por_Comida, "
        "p.Por_Bebida, p.Por_Otros, t.Imp1, t.Imp2, t.Imp3, t.Imp4, t.Imp0Iva, t.Imp1Iva, "
        "t.Imp2Iva, t.Imp3Iva, t.Imp4Iva, t.CargoAFront, t.TieneSociedad, t.Reserva, "
        "t.\"Desc\", t.Mesa, t.IdDivision, t.IdDivisionParte, t.ComidaParte, t.BebidaParte, "
        "t.OtrosParte, t.Dto, t.DtoClub, t.FpTips, t.ComidaNetoParte, t.BebidaNetoParte, "
        "t.OtrosNetoParte, t.SerieTicket, %1")
        .arg(data::ColumnasCobradoLinea(QStringLiteral("t")));
}

QString productosLinea()
{
    return QStringLiteral(
        " LEFT JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo");
}

QString leeLinea(const platform::RowView &r, LineaCierre &l, const LineaCierre *anterior)
{
    static const QString kNinguno;
    l.id = r.toLongLong(0);
    l.departamento = r.toInt(1);
    l.turno = r.toString(2, anterior ? anterior->turno : kNinguno);
    l.nTiquet = r.toInt(3);
    l.serie = r.toString(50);
    l.albaran = r.toInt(4);
    l.secuencia = r.toInt(5);
    l.fecha = Db::toDate(r.value(6));
    // Each value once: the driver converts it at every call. A time read as such (PostgreSQL's)
    // is there when it is valid, without a text made to tell.
    if (const QVariant hora = r.value(7); !hora.isNull()
        && (hora.typeId() == QMetaType::QTime ? hora.toTime().isValid()
                                              : !hora.toString().isEmpty()))
        l.hora = Db::toTime(hora);
    l.comensales = r.toInt(8);
    for (int i = 0; i < 5; ++i)
        if (!r.isNull(9 + i))
            l.fp[i] = r.toInt(9 + i);
    auto imp0 = r.importe(14, Importe());
    auto importeLinea = r.importe(17, Importe());
    // Each percentage read only where the product's kind takes it.
    const QVariant tipo = r.value(kTipo);
    const auto fraccion = [&](data::ParteProducto parte, int columna) {
        return data::FraccionDeParte(parte, tipo, [&] { return r.value(columna); });
    };
    auto comida = fraccion(data::ParteProducto::Comida, kTipo + 1);
    auto bebida = fraccion(data::ParteProducto::Bebida, kTipo + 2);
    auto otros = fraccion(data::ParteProducto::Otros, kTipo + 3);
    if (!imp0.ok() || !importeLinea.ok())
        return !imp0.ok() ? imp0.error() : importeLinea.error();
    for (const auto *p : { &comida, &bebida, &otros })
        if (!p->ok())
            return p->error();
    l.imp0 = *imp0;
    l.imp[0] = *imp0;
    for (int i = 0; i < 9; ++i) {
        auto v = r.importe(25 + i, Importe());
        if (!v.ok())
            return v.error();
        (i < 4 ? l.imp[i + 1] : l.impIva[i - 4]) = *v;
    }
    if (!r.isNull(34))
        l.cargoAFront = r.toInt(34) != 0;
    if (!r.isNull(35))
        l.tieneSociedad = r.toInt(35) != 0;
    l.reserva = r.toString(36);
    l.formaDePago = r.toInt(15);
    l.unidades = r.toDouble(16);
    l.importe = *importeLinea;
    l.categoria = r.toInt(18);
    l.codigo = r.toInt(19);
    l.camarero = r.toInt(20);
    l.camareroNulo = r.isNull(20);
    l.comida = *comida;
    l.bebida = *bebida;
    l.otros = *otros;
    l.producto = !tipo.isNull();
    // An option chosen for a dish is booked as "*caption*" with no product of its own.
    if (!l.producto) {
        const QString desc = r.toString(37).trimmed();
        l.opcion = desc.size() >= 2 && desc.startsWith(u'*') && desc.endsWith(u'*');
    }
    l.mesa = r.toString(38, anterior ? anterior->mesa : kNinguno).trimmed();
    l.division = r.toLongLong(39);
    l.divisionParte = r.toLongLong(40);
    // Food, drink and other kept on the line from column `c` on, where kept.
    auto tres = [&r](int c, std::optional<std::array<Importe, 3>> &destino) -> QString {
        if (r.isNull(c))
            return {};
        std::array<Importe, 3> v {};
        for (int k = 0; k < 3; ++k) {
            auto x = r.importe(c + k, Importe());
            if (!x.ok())
                return x.error();
            v[size_t(k)] = *x;
        }
        destino = v;
        return {};
    };
    // A part's food, drink and other as the split shared them: its documents add up to the
    // divided table's kind by kind.
    if (QString e = tres(41, l.pesos); !e.isEmpty())
        return e;
    // Its food, drink and other net of VAT, where the split kept them.
    if (QString e = tres(47, l.netasParte); !e.isEmpty())
        return e;
    // A marked line, and one charged before the mark less a percentage or less a club amount of
    // no discount kind, stores its amount as charged.
    auto dto = r.importe(44, Importe());
    auto club = r.importe(45, Importe());
    if (!dto.ok() || !club.ok())
        return !dto.ok() ? dto.error() : club.error();
    auto cobrado = data::ImporteCobradoLinea(*dto, *club, r, kCobrado, l.unidades, l.importe);
    if (!cobrado.ok())
        return cobrado.error();
    l.cobrado = *cobrado;
    l.fpTips = r.isNull(46) ? -1 : r.toInt(46);
    return {};
}

Result<std::vector<LineaCierre>> seleccionaLineas(
    Db &db, const FiltroCierre &filtro, bool sinAlbaranes, bool conCoste)
{
    using R = Result<std::vector<LineaCierre>>;
    QVariantList valores;
    const QString donde = condicion(filtro, QStringLiteral("t"), valores);
    const QString orden = QStringLiteral(" ORDER BY t.Departamento, t.N_Tiquet, t.Albaran, ")
        + kOrdenSerie + QStringLiteral(", t.Secuencia, t.ID");
    // The document's tips after the cost, if any.
    const int columnaTips = kColumnasLinea + (conCoste ? 3 : 0);
    const QString sql = columnasLinea()
        + (conCoste ? QStringLiteral(", p.IdProducto, p.PrecioCoste, p.Coste_Copa") : QString())
        + QStringLiteral(", t.Tips FROM Tira t") + productosLinea() + donde + orden;
    std::vector<LineaCierre> lineas;
    QString fallo;
    // By position, with no record for each of the day's lines; each line read where it stays.
    const auto linea = [&](const platform::RowView &r) {
        if (lineas.empty())
            lineas.reserve(size_t(r.rowsInResult()));
        LineaCierre &l = lineas.emplace_back();
        fallo = leeLinea(r, l, lineas.size() > 1 ? &lineas[lineas.size() - 2] : nullptr);
        if (!fallo.isEmpty())
            return false;
        if (conCoste) {
            auto coste = data::CosteCopa(!r.value(kColumnasLinea).isNull(),
                r.value(kColumnasLinea + 1), r.value(kColumnasLinea + 2));
            if (!coste.ok()) {
                fallo = coste.error();
                return false;
            }
            l.coste = *coste;
        }
        auto tips = r.importe(columnaTips, {});
        if (!tips.ok()) {
            fallo = tips.error();
            return false;
        }
        l.tips = *tips;
        l.sumar = !(sinAlbaranes && l.albaran != 0);
        return true;
    };
    // Every line is kept, so the result comes whole.
    const auto st = db.visit(sql, valores, linea, Db::Fetch::Whole);
    if (!st.ok())
        return data::falloLimpio<R>(st);
    if (!fallo.isEmpty())
        return R::failure(fallo);
    return lineas;
}

} // namespace kuz::closing
