#include "closing/exportaciones/ExportacionDatisa.h"

#include "closing/exportaciones/ExportacionesZ.h"
#include "closing/exportaciones/FicheroExportacion.h"
#include "closing/exportaciones/TraspasoCCS.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "platform/core/Clock.h"
#include "platform/db/ReadTransaction.h"
#include "printing/TrabajoTexto.h"

#include <QHash>
#include <QTime>

#include <array>
#include <cmath>
#include <optional>

using kuz::platform::Clock;
using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::ReadTransaction;
using kuz::platform::Result;
using kuz::platform::RowView;

namespace kuz::closing {

namespace {

const QString kTitulo = QStringLiteral("Exportación Datisa: ");

// Columns of the selection, by position.
enum Columna {
    cFechaHotel,
    cTiquet,
    cAlbaran,
    cSecuencia,
    cDepartamento,
    cIDKuz,
    cHora,
    cHoraCierre,
    cCamarero,
    cCodigo,
    cUnidades,
    cImporte,
    cDto,
    cDtoLinea,
    cFp0,
    cImp0, // Imp0 to Imp4, then Imp0Iva to Imp4Iva
    cImp0Iva = cImp0 + 5,
    cDescripcion = cImp0Iva + 5,
};

const std::array<const char *, 10> kPagos { "Imp0", "Imp1", "Imp2", "Imp3", "Imp4", "Imp0Iva",
    "Imp1Iva", "Imp2Iva", "Imp3Iva", "Imp4Iva" };

QString entre(const QString &texto)
{
    return u'"' + texto + u'"';
}

// A value written in its plain text form; nothing for Null.
QString llano(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

QString fecha(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// "HH:mm:ss", written by hand: every document writes two, and the format would be parsed again
// for each.
QString hora(const QVariant &v)
{
    if (v.isNull())
        return QString();
    const QTime t = Db::toTime(v);
    if (!t.isValid())
        return t.toString(QStringLiteral("HH:mm:ss"));
    const int h = t.hour(), m = t.minute(), sg = t.second();
    const char16_t c[8]
        = { char16_t(u'0' + h / 10), char16_t(u'0' + h % 10), u':', char16_t(u'0' + m / 10),
              char16_t(u'0' + m % 10), u':', char16_t(u'0' + sg / 10), char16_t(u'0' + sg % 10) };
    return QString(reinterpret_cast<const QChar *>(c), 8);
}

// What a document is told apart by within a business date.
struct Documento
{
    QVariant departamento, idKuz, tiquet, albaran;
    bool operator==(const Documento &o) const
    {
        return departamento == o.departamento && idKuz == o.idKuz && tiquet == o.tiquet
            && albaran == o.albaran;
    }
};

} // namespace

QString ImporteDatisa(Importe valor)
{
    // What the "0.00" mask gives with a decimal point: the amount's own two-decimal form has
    // no thousands and no sign on a zero, so only its comma changes. A line writes two.
    QString t = valor.toString(2);
    t[t.size() - 3] = u'.';
    return t;
}

QString ImporteDatisa(double valor)
{
    return common::PuntoDecimal(printing::FormatoMascara(valor, QStringLiteral("0.00")));
}

QString NumeroCortoDatisa(Importe valor)
{
    return common::PuntoDecimal(common::ImporteLlano(valor));
}

QString NumeroCortoDatisa(double valor)
{
    // Most units are whole: their digits are the shortest form ("-0" keeps the general one).
    if (valor != 0 && std::abs(valor) < 1e15 && valor == std::trunc(valor))
        return QString::number(qint64(valor));
    return QString::number(valor, 'g', 15);
}

QString NombreFicheroDatisa(const QDate &fechaHotel)
{
    return fechaHotel.toString(QStringLiteral("yyMMdd")) + QStringLiteral("99.SRC");
}

QString ConsultaExportacionDatisa()
{
    return QStringLiteral(
               "SELECT t.FechaHotel, t.N_Tiquet, t.Albaran, t.Secuencia, t.Departamento, "
               "t.IDKuz, t.Hora, t.HoraCierreTicket, t.Camarero, t.Codigo, t.Unidades, "
               "t.Importe, t.Dto, t.DtoLinea, t.Fp0, t.Imp0, t.Imp1, t.Imp2, t.Imp3, t.Imp4, "
               "t.Imp0Iva, t.Imp1Iva, t.Imp2Iva, t.Imp3Iva, t.Imp4Iva, p.Descripcion FROM TiraZ "
               "t INNER JOIN Productos p ON p.IdCategoria = t.Categoria AND p.IdProducto = "
               "t.Codigo WHERE t.FechaHotel >= ? AND t.FechaHotel <= ? ORDER BY ")
        + OrdenNuloPrimero({ QStringLiteral("t.FechaHotel"), QStringLiteral("t.N_Tiquet"),
            QStringLiteral("t.Departamento"), QStringLiteral("t.IDKuz"),
            QStringLiteral("t.Albaran"), QStringLiteral("t.Secuencia") });
}

Result<QStringList> ExportacionDatisa(Db &db, const QDate &desde, const QDate &hasta,
    const std::function<void(const QString &)> &escrito)
{
    auto fallo
        = [](const QString &motivo) { return Result<QStringList>::failure(kTitulo + motivo); };
    auto carpeta = CarpetaTraspasoCCS();
    if (!carpeta.ok())
        return fallo(carpeta.error());

    ReadTransaction lectura(db);
    if (!lectura.active())
        return fallo(lectura.error());

    // The VAT rate of each department, read before the rows stream (a department the table
    // lacks has none, as DevuelveIva says).
    QHash<int, double> tasas;
    auto dptos = db.query(QStringLiteral("SELECT IdDepartamento FROM Departamentos"));
    if (!dptos.ok())
        return fallo(dptos.error());
    for (const auto &r : *dptos) {
        const int d = r.value(0).toInt();
        auto f = data::DevuelveIva(d, false);
        if (!f.ok())
            return fallo(f.error());
        tasas.insert(d, *f > 1 ? (*f - 1) * 100 : *f * 100);
    }

    const QString anyo = Clock::today().toString(QStringLiteral("yy"));
    QStringList escritos;
    QStringList movimientos;
    // The open file's lines, written at once when its date ends.
    std::optional<QStringList> fichero;
    QDate fechaFichero;
    QString fechaTexto; // the file's date as every record writes it
    std::optional<Documento> anterior;
    QVariant fechaCruda;
    QDate diaLeido;
    QString error;

    auto cierra = [&]() {
        if (!fichero)
            return true;
        const QString ruta = *carpeta + NombreFicheroDatisa(fechaFichero);
        FicheroExportacion f;
        f.lineasSeguidas(*fichero);
        fichero.reset();
        const auto st = f.anade(ruta);
        if (!st.ok()) {
            error = st.error();
            return false;
        }
        escritos << ruta;
        if (escrito)
            escrito(ruta);
        return true;
    };

    const auto leido
        = db.visit(ConsultaExportacionDatisa(), { desde, hasta }, [&](const RowView &r) {
              // The date read once for each run of rows that holds it.
              const QVariant fechaLeida = r.value(cFechaHotel);
              if (fechaLeida != fechaCruda) {
                  fechaCruda = fechaLeida;
                  diaLeido = Db::toDate(fechaLeida);
              }
              const QDate dia = diaLeido;
              if (!fichero || dia != fechaFichero) {
                  if (!cierra())
                      return false;
                  fichero.emplace();
                  fichero->reserve(4096);
                  fechaFichero = dia;
                  fechaTexto = fecha(dia);
                  anterior.reset();
                  *fichero << QStringLiteral("@@@,\"TICKETS\"");
              }
              const QVariant tiquet = r.value(cTiquet);
              const auto falta = [&](const char *columna) {
                  error = QStringLiteral("falta el valor de %1 en el documento %2 del %3")
                              .arg(QLatin1String(columna), llano(tiquet), fechaTexto);
                  return false;
              };
              // A line without a discount may hold Null there; without units or price it is no
              // sale.
              if (r.isNull(cUnidades))
                  return falta("Unidades");
              if (r.isNull(cImporte))
                  return falta("Importe");
              const Documento doc { r.value(cDepartamento), r.value(cIDKuz), tiquet,
                  r.value(cAlbaran) };
              if (!anterior || !(*anterior == doc)) {
                  anterior = doc;
                  Importe neto, bruto;
                  for (int i = 0; i < 10; ++i) {
                      if (r.isNull(cImp0 + i))
                          return falta(kPagos[size_t(i)]);
                      auto v = Importe::fromVariant(r.value(cImp0 + i));
                      if (!v.ok()) {
                          error = v.error();
                          return false;
                      }
                      (i < 5 ? neto : bruto) += *v;
                  }
                  const Importe iva = (bruto - neto).redondea(2);
                  const QVariant dpto = r.value(cDepartamento);
                  const QString dpto2 = dpto.isNull()
                      ? QString()
                      : QString::number(dpto.toInt()).rightJustified(2, u'0');
                  const QString numero = tiquet.isNull() || tiquet.toLongLong() != 0
                      ? llano(tiquet)
                      : llano(r.value(cAlbaran));
                  const QString horaLinea = entre(hora(r.value(cHora)));
                  QStringList campos { entre(QStringLiteral("1")), entre(dpto2),
                      entre(llano(doc.idKuz)), entre(anyo), numero, entre(fechaTexto), horaLinea,
                      QStringLiteral("3"), entre(QStringLiteral("9999")), QStringLiteral("0001"),
                      ImporteDatisa(neto), ImporteDatisa(tasas.value(dpto.toInt())),
                      ImporteDatisa(iva), entre(QStringLiteral("I")), entre(QStringLiteral("G")) };
                  // Fields 16 to 40: four empty, one quoted empty, five times over (from 16 only
                  // three).
                  for (int f = 16; f <= 40; ++f)
                      campos << ((f - 19) % 5 == 0 ? QStringLiteral("\"\"") : QString());
                  campos << ImporteDatisa(neto)
                         << ImporteDatisa(r.isNull(cDto) ? 0.0 : r.value(cDto).toDouble())
                         << ImporteDatisa(iva) << ImporteDatisa(bruto) << QString()
                         << ImporteDatisa(bruto) << QStringLiteral("0.00") << QStringLiteral("1");
                  *fichero << campos.join(u',');

                  const QString fp0 = llano(r.value(cFp0));
                  const QString brutoCorto = NumeroCortoDatisa(bruto);
                  QStringList mov { llano(dpto) + u'"', llano(doc.idKuz), entre(fechaTexto),
                      horaLinea, entre(llano(r.value(cCamarero))), QStringLiteral("COBRO TICKET"),
                      QStringLiteral("0"), fp0, brutoCorto, entre(QStringLiteral("!2")), brutoCorto,
                      QStringLiteral("\"\""), llano(tiquet), entre(QStringLiteral("9999")),
                      QString(), QString(), QString(), QStringLiteral("1"), entre(fechaTexto),
                      entre(hora(r.value(cHoraCierre))), fp0, QStringLiteral("0"),
                      entre(QStringLiteral("R")) };
                  movimientos << mov.join(u',');
              }
              auto precio = Importe::fromVariant(r.value(cImporte));
              auto dtoLinea = Importe::fromVariant(r.value(cDtoLinea), Importe());
              if (!precio.ok() || !dtoLinea.ok()) {
                  error = precio.ok() ? dtoLinea.error() : precio.error();
                  return false;
              }
              // The line record is the bulk of a file: built in place.
              QString l;
              l.reserve(96);
              l += u"\"2\",\"";
              l += llano(r.value(cCamarero));
              l += u"\",\"";
              l += llano(r.value(cCodigo));
              l += u"\",\"";
              l += QStringView(llano(r.value(cDescripcion))).left(32);
              l += u"\",";
              l += NumeroCortoDatisa(r.value(cUnidades).toDouble());
              l += u',';
              l += ImporteDatisa(*precio);
              l += u',';
              l += ImporteDatisa(*dtoLinea);
              l += u",0.00,0";
              *fichero << l;
              return true;
          });
    if (!leido.ok())
        return fallo(leido.error());
    if (!error.isEmpty())
        return fallo(error);
    if (const auto st = lectura.end(); !st.ok())
        return fallo(st.error());
    if (fichero) {
        *fichero << QStringLiteral("@@@,\"MOVIMIENTOS DE CAJA\"") << movimientos;
    }
    if (!cierra())
        return fallo(error);
    return escritos;
}

} // namespace kuz::closing
