#include "charging/ConsultaEmitidos.h"

#include "platform/core/Importe.h"

#include <QStringList>

namespace kuz::charging {

using platform::Importe;

namespace {

// The columns every line of one document carries alike, in the list row's order; Total falls
// after FormadePago and TotalG after Tips.
QStringList columnasAntesDelTotal()
{
    return { QStringLiteral("Departamento"), QStringLiteral("N_Tiquet"),
        QStringLiteral("Habitacion"), QStringLiteral("Mesa"), QStringLiteral("Comensales"),
        QStringLiteral("FormadePago") };
}

QStringList columnasPagos()
{
    QStringList c;
    for (int i = 0; i < 5; ++i)
        c << QStringLiteral("Fp%1").arg(i) << QStringLiteral("Imp%1").arg(i)
          << QStringLiteral("Hab%1").arg(i) << QStringLiteral("Nom%1").arg(i);
    c << QStringLiteral("Dto") << QStringLiteral("FpTips") << QStringLiteral("Tips");
    return c;
}

QStringList columnasTrasTotalG()
{
    QStringList c { QStringLiteral("Moneda"), QStringLiteral("Albaran"),
        QStringLiteral("Fk_IdCliente") };
    for (int i = 0; i < 5; ++i)
        c << QStringLiteral("Imp%1Iva").arg(i);
    c << QStringLiteral("Huella_TBAI") << QStringLiteral("URL_QR_TBAI")
      << QStringLiteral("EnviadoVerifactu") << QStringLiteral("SerieTicket");
    return c;
}

const QString kTotalG
    = QStringLiteral("(COALESCE(Tira.Imp0, 0) + COALESCE(Tira.Imp1, 0) + COALESCE(Tira.Imp2, 0) "
                     "+ COALESCE(Tira.Imp3, 0) + COALESCE(Tira.Imp4, 0))");

// The grouping: the document's key alone, the first columns of IX_Tira_Documento, so SQLite
// groups the lines as it walks the index. Grouping by any other column split a document whose
// lines differ in it.
QStringList columnasAgrupadas(bool sociedad)
{
    QStringList c { QStringLiteral("Departamento"), QStringLiteral("N_Tiquet"),
        QStringLiteral("Albaran"), QStringLiteral("SerieTicket") };
    if (sociedad)
        c << QStringLiteral("TieneSociedad");
    return c;
}

// A column of the document that is not its key, as one value of its lines.
QString columna(const QStringList &clave, const QString &c)
{
    return clave.contains(c) ? QStringLiteral("Tira.%1 AS %1").arg(c)
                             : QStringLiteral("MAX(Tira.%1) AS %1").arg(c);
}

const QString kAnulado = QStringLiteral(
    "CASE WHEN EXISTS (SELECT 1 FROM DocumentosAnulados a WHERE a.Departamento = "
    "Tira.Departamento AND ((Tira.N_Tiquet <> 0 AND a.TipoDocumento = 'T' AND a.Numero = "
    "Tira.N_Tiquet) OR (Tira.N_Tiquet = 0 AND a.TipoDocumento = 'A' AND a.Numero = "
    "Tira.Albaran))) THEN 1 ELSE 0 END AS Anulado");

QStringList conPrefijo(const QString &prefijo, const QStringList &columnas)
{
    QStringList c;
    for (const QString &col : columnas)
        c << prefijo + col;
    return c;
}

// Number order, newest first: the department, then every grouped column descending. SQLite takes
// an order from the grouping's walk only when it is the grouping term for term, and then a
// limited list stops after its n documents; the terms after N_Tiquet only settle ties (delivery
// notes share 0, the highest delivery note first).
QString porNumero(const QString &prefijo, const QStringList &columnas)
{
    QStringList c { prefijo + columnas.first() };
    for (int i = 1; i < columnas.size(); ++i)
        c << prefijo + columnas.at(i) + QStringLiteral(" DESC");
    return c.join(QStringLiteral(", "));
}

QString lista(const QString &columnas, const QStringList &agrupadas, const QString &condicion)
{
    QString sql = QStringLiteral("SELECT ") + columnas
        + QStringLiteral(" FROM Tira JOIN Formas_Pago ON Formas_Pago.IdDepartamento = "
                         "Tira.Departamento AND Formas_Pago.IdCodFormaPago = Tira.Fp0 "
                         "WHERE Tira.Departamento = ?");
    if (!condicion.isEmpty())
        sql += QStringLiteral(" AND ") + condicion;
    return sql + QStringLiteral(" GROUP BY ") + agrupadas.join(QStringLiteral(", "));
}

} // namespace

SentenciaEmitidos ConsultaEmitidos(const OpcionesEmitidos &o)
{
    const bool porFiltro = o.variante == VarianteEmitidos::FiltroHabitacion;
    const bool porCabecera = o.variante == VarianteEmitidos::Cabecera;
    const bool sociedad = o.sociedad && !porFiltro && !porCabecera;
    const bool listaSociedad = sociedad && o.variante == VarianteEmitidos::Departamento;
    const bool conPrecioIva = o.figuraIva > 1;
    const bool limitada = o.limite >= 1
        && (!o.verTodos
            || (!o.sociedad && conPrecioIva && o.variante == VarianteEmitidos::Departamento));
    // The key speaks of date and time: the documents closed last come first.
    const bool porFechaHora = o.ordenFechaHora && !o.sociedad && conPrecioIva && !limitada
        && !porFiltro && !porCabecera;

    const QStringList antes = columnasAntesDelTotal(), pagos = columnasPagos(),
                      tras = columnasTrasTotalG();
    const QStringList porDocumento = columnasAgrupadas(sociedad);
    const QString tira = QStringLiteral("Tira.");
    const QStringList agrupadas = conPrefijo(tira, porDocumento);

    QStringList select;
    for (const QString &c : antes)
        select << columna(porDocumento, c);
    select << QStringLiteral("SUM(Tira.Unidades * Tira.Importe) * ? AS Total");
    for (const QString &c : pagos)
        select << columna(porDocumento, c);
    select << QStringLiteral("MAX") + kTotalG + QStringLiteral(" AS TotalG");
    for (const QString &c : tras)
        select << columna(porDocumento, c);
    if (listaSociedad)
        select << QStringLiteral("Tira.TieneSociedad AS TieneSociedad");
    select << kAnulado;
    const QString columnas = select.join(QStringLiteral(", "));

    // Prices with VAT already hold it; the others gain the department's rate.
    const double multiplicador = conPrecioIva ? 1.0 : 1.0 + o.figuraIva;
    QString filtro = o.filtro;
    filtro.replace(QStringLiteral("\\"), QStringLiteral("\\\\"));
    // One escape character on both engines (PostgreSQL's default would be "\" alone), so a
    // backslash is sought as itself while "%" and "_" keep their meaning.
    const QString condicionFiltro = QStringLiteral("%1Habitacion LIKE '%' || ? || '%' ESCAPE '\\'");
    const QString condicionSociedad = QStringLiteral("%1TieneSociedad = 0");

    auto orden = [&](const QString &t) -> QString {
        if (porCabecera) {
            switch (o.orden) {
            // Over the lines a column that is no key is read as the list row reads it.
            case OrdenCabecera::Habitacion:
                return t == tira
                    ? QStringLiteral("COALESCE(MAX(Tira.Habitacion), '') DESC, Tira.N_Tiquet DESC")
                    : QStringLiteral("COALESCE(%1Habitacion, '') DESC, %1N_Tiquet DESC").arg(t);
            case OrdenCabecera::Mesa:
                return t == tira
                    ? QStringLiteral("COALESCE(MAX(Tira.Mesa), '') DESC, Tira.N_Tiquet DESC")
                    : QStringLiteral("COALESCE(%1Mesa, '') DESC, %1N_Tiquet DESC").arg(t);
            case OrdenCabecera::Total:
                // A bare output name: the total is no column of Tira.
                return QStringLiteral("%1Total DESC, %1N_Tiquet DESC").arg(t);
            case OrdenCabecera::Ticket:
                break;
            }
        }
        // The outer list has no TieneSociedad; its listed columns settle the ties alike.
        return porNumero(t, t == tira ? porDocumento : columnasAgrupadas(false));
    };

    SentenciaEmitidos s;
    s.valores << multiplicador << o.departamento;
    if (!limitada) {
        QString condicion;
        if (porFiltro)
            condicion = condicionFiltro.arg(tira);
        else if (listaSociedad)
            condicion = condicionSociedad.arg(tira);
        s.sql = lista(columnas, agrupadas, condicion);
        if (porFechaHora)
            s.sql += QStringLiteral(" ORDER BY COALESCE(MAX(Tira.Fecha), '1900-01-01') DESC, "
                                    "COALESCE(MAX(Tira.HoraCierreTicket), '00:00:00') DESC, "
                                    "Tira.N_Tiquet DESC");
        else
            s.sql += QStringLiteral(" ORDER BY ")
                + (porCabecera && o.orden == OrdenCabecera::Total ? orden(QString()) : orden(tira));
        if (porFiltro)
            s.valores << filtro;
        return s;
    }
    // The n highest numbers of the department first; the variant filters and sorts within them.
    s.sql = QStringLiteral("SELECT * FROM (") + lista(columnas, agrupadas, QString())
        + QStringLiteral(" ORDER BY ") + porNumero(tira, porDocumento)
        + QStringLiteral(" LIMIT ?) t");
    s.valores << o.limite;
    if (porFiltro) {
        s.sql += QStringLiteral(" WHERE ") + condicionFiltro.arg(QStringLiteral("t."));
        s.valores << filtro;
    } else if (listaSociedad) {
        s.sql += QStringLiteral(" WHERE ") + condicionSociedad.arg(QStringLiteral("t."));
    }
    s.sql += QStringLiteral(" ORDER BY ") + orden(QStringLiteral("t."));
    return s;
}

PinturaEmitido PintaEmitido(const QVariant &nTiquet, const QVariant &enviado, const QVariant &total,
    bool celdaEstado, const EstadoEmitido &estado)
{
    PinturaEmitido p;
    bool leido = false;
    const int n = nTiquet.isNull() ? 0 : nTiquet.toInt(&leido);
    if (!nTiquet.isValid() || nTiquet.isNull())
        return p;
    if (!leido)
        return p;
    const bool s = enviado.isValid() && !enviado.isNull() && enviado.toInt() != 0;
    auto t = Importe::fromVariant(total, Importe());
    const Importe importe = t.ok() ? *t : Importe();
    const QColor blanco(255, 255, 255), negro(0, 0, 0);
    auto pinta = [&](QColor fondo, QColor texto, const char *estado) {
        p.sencilla = false;
        p.fondo = fondo;
        p.texto = texto;
        p.estado = QString::fromLatin1(estado);
    };
    if (estado.anulado) {
        pinta(QColor(192, 192, 192), negro, "ANULADO");
    } else if (importe < Importe()) {
        pinta(QColor(255, 128, 0), blanco, !estado.verifactu ? "" : s ? "EXITO" : "ERROR");
    } else if (n == 0 && !s) {
        pinta(QColor(173, 216, 230), negro, "ROOM");
    } else if (!estado.verifactu) {
        p.estado.clear();
    } else {
        if (s)
            pinta(QColor(255, 165, 0), negro, "EXITO");
        else
            pinta(QColor(255, 99, 71), blanco, "ERROR");
        // Only the state cell is coloured; the others keep the grid's own.
        p.sencilla = !celdaEstado;
    }
    return p;
}

} // namespace kuz::charging
