#include "stats/listado/CobrosFormaPago.h"

#include "stats/listado/ListadoTexto.h"

#include <algorithm>

namespace kuz::stats {

using platform::Importe;
using platform::Result;
using platform::Status;

CifrasCobro &CifrasCobro::operator+=(const CifrasCobro &o)
{
    mesas += o.mesas;
    euros += o.euros;
    pax += o.pax;
    return *this;
}

double CifrasCobro::mediaMesa() const
{
    return mesas == 0 ? euros.toDouble() : euros.toDouble() / double(mesas);
}

double CifrasCobro::mediaPax() const
{
    return pax == 0 ? euros.toDouble() : euros.toDouble() / double(pax);
}

CobrosFormaPago::CobrosFormaPago(std::vector<FormaPagoListado> formas)
    : m_formas(std::move(formas))
    , m_cifras(m_formas.size())
{ }

Result<CobrosFormaPago> CobrosFormaPago::lee(
    platform::Db &db, int dpto, const CondicionSql &condicion)
{
    std::vector<FormaPagoListado> formas;
    QVariantList valores { dpto };
    valores += condicion.valores;
    const Status st = db.visit(
        QStringLiteral(
            "SELECT IdCodFormaPago, Descripcion FROM Formas_Pago WHERE IdDepartamento = ?")
            + condicion.y() + QStringLiteral(" ORDER BY IdCodFormaPago"),
        valores, [&](const platform::RowView &f) {
            formas.push_back({ f.value(0).toInt(), f.value(1).toString() });
            return formas.size() < size_t(kMaxFormas);
        });
    if (!st.ok())
        return Result<CobrosFormaPago>::failure(st.error());
    return CobrosFormaPago(std::move(formas));
}

void CobrosFormaPago::suma(const FilaCobro &fila)
{
    if (fila.albaran != 0 && fila.tiquet != 0)
        return;
    for (size_t i = 0; i < m_formas.size(); ++i)
        for (size_t k = 0; k < fila.fp.size(); ++k)
            if (fila.fp[k] == m_formas[i].codigo) {
                m_cifras[i].mesas += 1;
                m_cifras[i].euros += fila.imp[k].redondea(2);
                if (k == 0)
                    m_cifras[i].pax += fila.comensales;
            }
}

void CobrosFormaPago::reinicia()
{
    std::fill(m_cifras.begin(), m_cifras.end(), CifrasCobro());
}

CifrasCobro CobrosFormaPago::subtotal() const
{
    CifrasCobro s;
    for (const CifrasCobro &c : m_cifras)
        s += c;
    return s;
}

QString cobros_interno::sentenciaTiquets(const CondicionSql &condicion, bool conIva)
{
    const QString sufijo = conIva ? QStringLiteral("Iva") : QString();
    QString columnas = QStringLiteral("Departamento, Turno, N_Tiquet, Albaran, Comensales");
    for (int k = 0; k < 5; ++k)
        columnas += QStringLiteral(", Fp%1").arg(k);
    for (int k = 0; k < 5; ++k)
        columnas += QStringLiteral(", Imp%1%2").arg(k).arg(sufijo);
    // The lines of a ticket carry the same payment values: grouped, they give one row.
    return QStringLiteral("SELECT ") + columnas + QStringLiteral(", FechaHotel FROM TiraZ")
        + condicion.donde() + QStringLiteral(" GROUP BY ") + columnas
        + QStringLiteral(", FechaHotel");
}

Result<std::vector<FilaCobro>> CobrosFormaPago::tiquets(
    platform::Db &db, const CondicionSql &condicion, bool conIva, bool porDepartamento)
{
    std::vector<FilaCobro> filas;
    QString error;
    const Status st = db.visit(cobros_interno::sentenciaTiquets(condicion, conIva),
        condicion.valores, [&](const platform::RowView &f) {
            FilaCobro c;
            c.departamento = f.value(0).toInt();
            c.turno = f.value(1).isNull() ? QString() : f.value(1).toString();
            c.tiquet = f.value(2).toInt();
            c.albaran = f.value(3).toInt();
            c.comensales = f.value(4).toLongLong();
            for (int k = 0; k < 5; ++k) {
                c.fp[size_t(k)] = f.value(5 + k).isNull() ? -1 : f.value(5 + k).toInt();
                auto imp = Importe::fromVariant(f.value(10 + k), Importe());
                if (!imp.ok()) {
                    error = imp.error();
                    return false;
                }
                c.imp[size_t(k)] = *imp;
            }
            filas.push_back(std::move(c));
            return true;
        });
    if (!st.ok())
        return Result<std::vector<FilaCobro>>::failure(st.error());
    if (!error.isEmpty())
        return Result<std::vector<FilaCobro>>::failure(error);
    // Shifts in code-point order of their names on both engines (collations differ).
    std::sort(
        filas.begin(), filas.end(), [porDepartamento](const FilaCobro &a, const FilaCobro &b) {
            if (const int c = QString::compare(a.turno, b.turno, Qt::CaseSensitive))
                return c < 0;
            if (porDepartamento && a.departamento != b.departamento)
                return a.departamento < b.departamento;
            if (a.tiquet != b.tiquet)
                return a.tiquet < b.tiquet;
            return a.albaran < b.albaran;
        });
    return filas;
}

namespace {
QByteArray campo(const QString &valor, const char *alineacion)
{
    return ListadoTexto::fit(valor, QString::fromLatin1(alineacion), 11) + ' ';
}
} // namespace

QByteArray CobrosFormaPago::linea(const QString &etiqueta, const CifrasCobro &c)
{
    return QByteArray(3, ' ') + campo(etiqueta, "I")
        + campo(ListadoTexto::importe(double(c.mesas)), "D")
        + campo(ListadoTexto::importe(c.euros), "D")
        + campo(ListadoTexto::importe(double(c.pax)), "D")
        + campo(ListadoTexto::importe(c.mediaMesa()), "D")
        + campo(ListadoTexto::importe(c.mediaPax()), "D");
}

QByteArray CobrosFormaPago::encabezados()
{
    QByteArray l = QByteArray(3, ' ') + campo(QStringLiteral("F.Cobro:"), "I");
    for (const char *t : { "Mesas", "Euros.", "PAX's", "Media/Mesa", "Media/PAX's" })
        l += campo(QString::fromLatin1(t), "D");
    return l;
}

} // namespace kuz::stats
