/*
 * Reads the lines of one closed Z and the whole product catalogue into a single shared, read-only
 * reading. While a LineasZLeidas is active, a Z already read is answered from it, and a new
 * reading is added once both queries have succeeded. Amounts that cannot be read do not stop the
 * reading: their messages are kept beside the lines and come out when a reader asks for that
 * amount. Lines and products are joined in memory by ProductoUnido.
 */
#include "closing/exportaciones/LineasZ.h"

#include "data/tira/Operaciones.h"

#include <cmath>

using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::Result;
using kuz::platform::RowView;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

// The Departamento of every line is the Z's, which the condition fixes. The columns by position
// as FilaZ takes them.
const QString kLineas = QStringLiteral(
    "SELECT Turno, FechaHotel, N_Tiquet, Comensales, Fp0, Fp1, Fp2, Fp3, Fp4, Imp0, Imp1, Imp2, "
    "Imp3, Imp4, Camarero, Albaran, Categoria, Codigo, Unidades, Importe, Dto, NoAplicaDto, "
    "FormadePago, Imp0Iva, Imp1Iva, Imp2Iva, Imp3Iva, Imp4Iva, Tips, BaseParte, ComidaParte, "
    "BebidaParte, OtrosParte FROM TiraZ WHERE Z = ? AND Departamento = ? ORDER BY ID");

// The visitor in LeeLineasZ takes these columns by position, so both must change together.
const QString kProductos
    = QStringLiteral("SELECT IdCategoria, IdProducto, Tipo, Por_Comida, Por_Bebida, Por_Otros, "
                     "PrecioCoste, DptoDest, ActComen, Traspaso FROM Productos");

} // namespace

// Goes by the stored type instead of QVariant::toInt, which would round 2.5 and parse texts, and
// so match products that the database join would not. A double 12.0 gives 12; 12.5, "12" and
// 2147483648 give false and leave `valor` as it was.
bool EnteroDeClave(const QVariant &v, int &valor)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int:
        valor = *static_cast<const int *>(v.constData());
        return true;
    case QMetaType::LongLong: {
        const qlonglong n = *static_cast<const qlonglong *>(v.constData());
        if (std::abs(n) >= 2147483648LL)
            return false;
        valor = int(n);
        return true;
    }
    case QMetaType::Double: {
        const double d = *static_cast<const double *>(v.constData());
        if (!std::isfinite(d) || d != std::trunc(d) || std::abs(d) >= 2147483648.0)
            return false;
        valor = int(d);
        return true;
    }
    default:
        return false;
    }
}

const ProductoZ *ProductoUnido(
    const CatalogoZ &productos, const QVariant &categoria, const QVariant &codigo)
{
    int c = 0, p = 0;
    if (!EnteroDeClave(categoria, c) || !EnteroDeClave(codigo, p))
        return nullptr;
    // The pointer leads into the catalogue itself, so it is good only while the reading that owns
    // it lives.
    const auto it = productos.find({ c, p });
    return it == productos.end() ? nullptr : &it->second;
}

Result<std::shared_ptr<const LecturaZ>> LeeLineasZ(Db &db, const ZCerrada &z)
{
    using R = Result<std::shared_ptr<const LecturaZ>>;
    // Without an active scope nothing is kept and each call reads both tables again.
    LineasZLeidas *lineasLeidas = LineasZLeidas::activa();
    if (lineasLeidas)
        for (const LineasZLeidas::Leida &l : lineasLeidas->m_leidas)
            if (l.z.z == z.z && l.z.departamento == z.departamento)
                return l.lectura;

    auto lectura = std::make_shared<LecturaZ>();
    // The catalogue is far smaller than a day: read whole, joined here.
    Status st = db.visit(kProductos, {}, [&](const RowView &r) {
        ProductoZ p;
        // Null stays apart from 0 here, as toInt alone would turn both into 0.
        p.tipo = r.isNull(2) ? QVariant() : QVariant(r.value(2).toInt());
        p.porComida = r.value(3);
        p.porBebida = r.value(4);
        p.porOtros = r.value(5);
        p.precioCoste = r.value(6);
        p.dptoDest = r.value(7);
        p.actComen = r.value(8);
        p.traspaso = r.value(9);
        lectura->productos[{ r.value(0).toInt(), r.value(1).toInt() }] = std::move(p);
        return true;
    });
    if (!st.ok())
        return R::failureOf(st);
    // A failed amount gets the index of its message: the first failure of the reading gets 0, the
    // next 1, while -1 marks an amount that was read well.
    auto importe = [&](const RowView &r, int c) {
        auto i = r.importe(c, Importe());
        if (i.ok())
            return ImporteZ { *i, -1 };
        lectura->fallos.push_back(i.error());
        return ImporteZ { Importe(), int(lectura->fallos.size()) - 1 };
    };
    const auto linea = [&](const RowView &r) {
        static const QString kNinguno;
        // The turno is read before emplace_back, while back() is still the previous line; the
        // static empty text gives the first line something to refer to.
        const QString &previo
            = lectura->lineas.empty() ? kNinguno : lectura->lineas.back().turno;
        QString turno = r.toString(0, previo);
        FilaZ &l = lectura->lineas.emplace_back();
        l.turno = std::move(turno);
        l.fechaHotel = Db::toDate(r.value(1));
        l.nTiquet = r.toInt(2);
        l.comensales = r.toInt(3);
        // The offsets follow kLineas: Fp0 to Fp4 are columns 4 to 8, Imp0 to Imp4 are 9 to 13, and
        // Imp0Iva to Imp4Iva are 23 to 27.
        for (int c = 0; c < 5; ++c) {
            l.fp[size_t(c)] = r.toInt(4 + c);
            l.imp[size_t(c)] = importe(r, 9 + c);
            l.impIva[size_t(c)] = importe(r, 23 + c);
        }
        l.camarero = r.toInt(14);
        l.albaran = r.toInt(15);
        l.categoria = r.value(16);
        l.codigo = r.value(17);
        l.unidades = r.value(18);
        l.importe = importe(r, 19);
        l.dto = r.toDouble(20);
        l.noAplicaDto = r.toInt(21);
        l.formadePago = r.value(22);
        l.tips = importe(r, 28);
        for (int c = 0; c < 4; ++c)
            l.parte[size_t(c)] = r.value(29 + c);
        return true;
    };
    // Every line is kept, so the result comes whole.
    st = db.visit(kLineas, { z.z, z.departamento }, linea, Db::Fetch::Whole);
    if (!st.ok())
        return R::failureOf(st);
    // From here on the reading is const, as the scope and its callers share the same object.
    // Failed reads returned earlier, so a later call tries them again.
    std::shared_ptr<const LecturaZ> leida = std::move(lectura);
    if (lineasLeidas)
        lineasLeidas->m_leidas.push_back({ z, leida });
    return leida;
}

} // namespace kuz::closing
