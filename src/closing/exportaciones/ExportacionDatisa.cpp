/*
 * Exports the Z lines of a range of business dates to comma-separated CP1252 text files, one per
 * date. ExportacionDatisa finds the folder, has exporta stream the rows of
 * ConsultaExportacionDatisa inside one read transaction, and then has anotaFechas log the dates
 * whose files were written, even if the run failed later. The rows must come sorted by date and
 * document, because a change of date closes a file and a change of document starts a ticket
 * record. Records build up in memory buffers and reach the disk when their file is closed.
 */
#include "closing/exportaciones/ExportacionDatisa.h"

#include "closing/exportaciones/ExportacionesZ.h"
#include "closing/exportaciones/FicheroExportacion.h"
#include "common/Numeros.h"
#include "data/lookups/Departamentos.h"
#include "data/tira/LineaTira.h"
#include "data/tira/Totales.h"
#include "platform/core/Clock.h"
#include "platform/core/Codepage.h"
#include "platform/db/ReadTransaction.h"
#include "printing/TrabajoTexto.h"
#include "terminal/Globals.h"

#include <QDir>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

using kuz::platform::Clock;
using kuz::platform::Codepage;
using kuz::platform::Db;
using kuz::platform::Importe;
using kuz::platform::ReadTransaction;
using kuz::platform::Result;
using kuz::platform::RowView;
using kuz::platform::Status;

namespace kuz::closing {

namespace {

const QString kTitulo = QStringLiteral("Exportación Datisa: ");
const QString kParametro = QStringLiteral("lGeneraTraspasoCCS");

// Columns of the selection, by position.
enum Columna {
    // Rows are read by these positions, so the order must match the SELECT list of
    // ConsultaExportacionDatisa; a column added to one has to be added at the same place in the
    // other.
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
    cFp0, // Fp0 to Fp4, then Imp0 to Imp4, then Imp0Iva to Imp4Iva
    // The blocks of five are reached by offset (cFp0 + k, cImp0 + i), so their columns must stay
    // together: Fp0 is 14, Imp0 is 19, Imp0Iva is 24 and Descripcion is 29.
    cImp0 = cFp0 + 5,
    cImp0Iva = cImp0 + 5,
    cDescripcion = cImp0Iva + 5,
    cCategoria,
    cTips,
};

// Names for the missing-value message, in the order of the ten columns from cImp0 on, so that one
// index serves both.
const std::array<const char *, 10> kPagos { "Imp0", "Imp1", "Imp2", "Imp3", "Imp4", "Imp0Iva",
    "Imp1Iva", "Imp2Iva", "Imp3Iva", "Imp4Iva" };

// The records are written straight into the file's CP1252 bytes: a month's export is tens of
// thousands of lines.

// A value as the file holds it, without quotes. A double quote is doubled and a line break
// becomes a blank, so that a value never ends its field or its record.
void anadeValor(QByteArray &b, QStringView v)
{
    // Remembered so that the slow path can drop what this call has added and leave the earlier
    // content of the buffer alone.
    const qsizetype inicio = b.size();
    for (const QChar c : v) {
        const char16_t u = c.unicode();
        if (u >= 0x80 && (u < 0xA0 || u > 0xFF)) {
            // Outside what Latin-1 and CP1252 share: through the code page.
            b.truncate(inicio);
            // The whole value is encoded again, not just the odd character, so a surrogate pair
            // reaches the encoder in one piece. The escapes are applied before encoding, to give
            // the same result as the fast loop below.
            QString t = v.toString();
            t.replace(u'"', QStringLiteral("\"\"")).replace(u'\r', u' ').replace(u'\n', u' ');
            b += Codepage::encode(t, "CP1252");
            return;
        }
        if (u == u'"')
            b += "\"\"";
        else if (u == u'\r' || u == u'\n')
            b += ' ';
        else
            b += char(u);
    }
}

void anadeTexto(QByteArray &b, QStringView v)
{
    b += '"';
    anadeValor(b, v);
    b += '"';
}

void anadeEntero(QByteArray &b, qint64 v)
{
    // A qint64 takes at most 20 characters with its sign, so the buffer cannot run out and the
    // error code of to_chars needs no check. The digits do not depend on the locale.
    std::array<char, 24> buf;
    const auto fin = std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr;
    b.append(buf.data(), fin - buf.data());
}

// A whole-number column in its plain digits; nothing for Null.
void anadeLlano(QByteArray &b, const RowView &r, int columna)
{
    if (!r.isNull(columna))
        anadeEntero(b, r.toLongLong(columna));
}

// The same between quotes.
void anadeTextoLlano(QByteArray &b, const RowView &r, int columna)
{
    b += '"';
    anadeLlano(b, r, columna);
    b += '"';
}

// Two decimals with a point, as in 1234.50 for an amount of 1234.5.
void anadeImporte(QByteArray &b, Importe valor)
{
    // Its own two-decimal form has no thousands and no sign on a zero: only the comma changes.
    std::array<char, 40> buf;
    const QLatin1StringView t = valor.toLatin1(buf, 2);
    const qsizetype inicio = b.size();
    b.append(t.data(), t.size());
    // With two decimals the separator is the third character from the end: "1234,50" has 7
    // characters and its comma is at index 4. The offset counts from where this value starts, as
    // the buffer already holds other fields.
    b[inicio + t.size() - 3] = '.';
}

// The shortest form that loses nothing: all stored decimals are written, then the trailing zeros
// go, so 12.50 gives 12.5 and 10.00 gives 10.
void anadeCorto(QByteArray &b, Importe valor)
{
    std::array<char, 40> buf;
    const QLatin1StringView t = valor.toLatin1(buf, Importe::kDecimales);
    qsizetype n = t.size();
    while (t[n - 1] == '0')
        --n;
    // The loop above stops at the comma, which keeps the zeros of the whole part: 10 is cut to
    // "10," and then to "10", not to "1".
    if (t[n - 1] == ',')
        --n;
    const qsizetype inicio = b.size();
    b.append(t.data(), n);
    for (qsizetype i = inicio; i < b.size(); ++i)
        if (b[i] == ',')
            b[i] = '.';
}

// Below 1e15 a whole number has at most 15 digits, which the general form would also print without
// an exponent, so both branches agree: 2.0 gives 2 and 0.25 gives 0.25.
void anadeCorto(QByteArray &b, double valor)
{
    // Most units are whole: their digits are the shortest form ("-0" keeps the general one).
    if (valor != 0 && std::abs(valor) < 1e15 && valor == std::trunc(valor))
        anadeEntero(b, qint64(valor));
    else
        b += QString::number(valor, 'g', 15).toLatin1();
}

QByteArray fecha(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

// "HH:mm:ss" between quotes, written by hand: every document writes two.
void anadeHora(QByteArray &b, const QVariant &v)
{
    // The quotes are written even for a Null or invalid time, which leaves an empty quoted field
    // and keeps the later fields in their places.
    b += '"';
    if (!v.isNull()) {
        const QTime t = Db::toTime(v);
        if (t.isValid()) {
            const int h = t.hour(), m = t.minute(), s = t.second();
            const char c[8] = { char('0' + h / 10), char('0' + h % 10), ':', char('0' + m / 10),
                char('0' + m % 10), ':', char('0' + s / 10), char('0' + s % 10) };
            b.append(c, 8);
        }
    }
    b += '"';
}

// What a document is told apart by within a business date.
struct Documento
{
    // Null is kept apart from 0: a line with a Null ticket number and one with number 0 belong to
    // different documents, although both hold 0 in tiquet.
    bool dptoNulo = false, idKuzNulo = false, tiquetNulo = false, albaranNulo = false;
    qint64 departamento = 0, tiquet = 0, albaran = 0;
    QString idKuz;
    bool operator==(const Documento &) const = default;
};

Documento documento(const RowView &r)
{
    Documento d;
    d.dptoNulo = r.isNull(cDepartamento);
    d.idKuzNulo = r.isNull(cIDKuz);
    d.tiquetNulo = r.isNull(cTiquet);
    d.albaranNulo = r.isNull(cAlbaran);
    d.departamento = d.dptoNulo ? 0 : r.toLongLong(cDepartamento);
    d.tiquet = d.tiquetNulo ? 0 : r.toLongLong(cTiquet);
    d.albaran = d.albaranNulo ? 0 : r.toLongLong(cAlbaran);
    d.idKuz = r.toString(cIDKuz);
    return d;
}

// Notes the dates written, whatever ended the run: their files hold the run's tickets now.
Status anotaFechas(Db &db, const QList<QPair<QDate, QString>> &escritos)
{
    if (escritos.isEmpty())
        return {};
    // One transaction for all the dates of the run, with one time stamp. A date exported before
    // has its row updated through the conflict on FechaHotel, so the table keeps one row per date,
    // that of the latest export.
    platform::Transaction t(db);
    if (!t.active())
        return Status::failure(t.error());
    const QDateTime ahora = Clock::now();
    for (const auto &[dia, ruta] : escritos) {
        auto r = db.exec(QStringLiteral("INSERT INTO ExportacionesDatisa (FechaHotel, IDKuz, "
                                        "Fichero, Exportada) VALUES (?, ?, ?, ?) ON CONFLICT "
                                        "(FechaHotel) DO UPDATE SET IDKuz = EXCLUDED.IDKuz, "
                                        "Fichero = EXCLUDED.Fichero, Exportada = "
                                        "EXCLUDED.Exportada"),
            { dia, terminal::cIDKuz, ruta, ahora });
        if (!r.ok())
            return Status::failure(r.error());
    }
    return t.commit();
}

} // namespace

QString ImporteDatisa(Importe valor)
{
    QByteArray b;
    anadeImporte(b, valor);
    return QString::fromLatin1(b);
}

// For figures held as double, such as rates and discounts. The mask gives two decimals and the
// decimal separator is then turned into a point.
QString ImporteDatisa(double valor)
{
    return common::PuntoDecimal(printing::FormatoMascara(valor, QStringLiteral("0.00")));
}

QString NumeroCortoDatisa(Importe valor)
{
    QByteArray b;
    anadeCorto(b, valor);
    return QString::fromLatin1(b);
}

QString NumeroCortoDatisa(double valor)
{
    QByteArray b;
    anadeCorto(b, valor);
    return QString::fromLatin1(b);
}

// Year, month and day in two digits each, then a fixed ending: year 31, month 03, day 05 gives
// 31030599.SRC. FechasExportadasDatisa reads dates back from this pattern, so the two must change
// together.
QString NombreFicheroDatisa(const QDate &fechaHotel)
{
    return fechaHotel.toString(QStringLiteral("yyMMdd")) + QStringLiteral("99.SRC");
}

Result<QString> CarpetaExportacionDatisa()
{
    return CarpetaParametroExportacion(kParametro);
}

// Joins two sources, the export log and the file names in the folder, and returns the dates
// sorted, without repeats and within both bounds inclusive.
Result<QList<QDate>> FechasExportadasDatisa(
    Db &db, const QDate &desde, const QDate &hasta, const QString &carpeta)
{
    QList<QDate> fechas;
    auto anotadas = db.query(QStringLiteral("SELECT FechaHotel FROM ExportacionesDatisa WHERE "
                                            "FechaHotel >= ? AND FechaHotel <= ?"),
        { desde, hasta });
    if (!anotadas.ok())
        return Result<QList<QDate>>::failure(anotadas.error());
    for (const auto &r : *anotadas)
        fechas << Db::toDate(r.value(0));
    // Files an earlier version wrote, or another terminal with this folder.
    const QStringList ficheros = QDir(carpeta).entryList(
        { QStringLiteral("??????99.SRC") }, QDir::Files | QDir::NoDotAndDotDot);
    // The wildcard accepts six characters of whatever kind, so a name counts only if it parses to
    // a valid date and that date gives back exactly the same name. A month or day that is not a
    // number parses as 0, which makes the date invalid.
    for (const QString &f : ficheros) {
        bool ok = false;
        const int yy = f.left(2).toInt(&ok);
        const QDate d = ok ? QDate(2000 + yy, f.mid(2, 2).toInt(), f.mid(4, 2).toInt()) : QDate();
        if (d.isValid() && d >= desde && d <= hasta && NombreFicheroDatisa(d) == f)
            fechas << d;
    }
    // A date both logged and present in the folder is in the list twice; unique drops only
    // neighbours, so the sort has to come first.
    std::sort(fechas.begin(), fechas.end());
    fechas.erase(std::unique(fechas.begin(), fechas.end()), fechas.end());
    return fechas;
}

QString ConsultaExportacionDatisa()
{
    // Date comes first in the order so that a date's rows arrive together, and Secuencia last,
    // after the columns that tell documents apart, so that a document's lines are not interleaved
    // with another's. The inner join leaves out lines whose product is not in the catalogue.
    return QStringLiteral(
               "SELECT t.FechaHotel, t.N_Tiquet, t.Albaran, t.Secuencia, t.Departamento, "
               "t.IDKuz, t.Hora, t.HoraCierreTicket, t.Camarero, t.Codigo, t.Unidades, "
               "t.Importe, t.Dto, t.DtoLinea, t.Fp0, t.Fp1, t.Fp2, t.Fp3, t.Fp4, t.Imp0, t.Imp1, "
               "t.Imp2, t.Imp3, t.Imp4, t.Imp0Iva, t.Imp1Iva, t.Imp2Iva, t.Imp3Iva, t.Imp4Iva, "
               "p.Descripcion, t.Categoria, t.Tips FROM TiraZ t INNER JOIN Productos p ON "
               "p.IdCategoria = t.Categoria AND p.IdProducto = t.Codigo WHERE t.FechaHotel >= ? "
               "AND t.FechaHotel <= ? ORDER BY ")
        + OrdenNuloPrimero({ QStringLiteral("t.FechaHotel"), QStringLiteral("t.N_Tiquet"),
            QStringLiteral("t.Departamento"), QStringLiteral("t.IDKuz"),
            QStringLiteral("t.Albaran"), QStringLiteral("t.Secuencia") });
}

namespace {

// The run on the snapshot: the files written go into `escritos` as each reaches the disk.
Status exporta(Db &db, const QString &carpeta, const QDate &desde, const QDate &hasta,
    const std::function<void(const QString &)> &escrito, QList<QPair<QDate, QString>> &escritos)
{
    ReadTransaction lectura(db);
    if (!lectura.active())
        return Status::failure(lectura.error());

    // The VAT rate of each department as the records write it, and the factor its documents'
    // totals are split by, read before the rows stream (a department the table lacks has none,
    // as DevuelveIva says).
    QHash<qint64, QByteArray> tasas;
    QHash<qint64, double> factores;
    auto dptos = db.query(QStringLiteral("SELECT IdDepartamento FROM Departamentos"));
    if (!dptos.ok())
        return Status::failure(dptos.error());
    for (const auto &r : *dptos) {
        const int d = r.value(0).toInt();
        auto f = data::DevuelveIva(d, false);
        if (!f.ok())
            return Status::failure(f.error());
        // The figure may come as a factor or as a fraction: both 1.10 and 0.10 give the rate text
        // 10.00 and the factor 1.10. A figure of 0 gives 0.00 and a factor of 1.
        tasas.insert(d, ImporteDatisa(*f > 1 ? (*f - 1) * 100 : *f * 100).toLatin1());
        factores.insert(d, *f > 1 ? *f : 1 + *f);
    }
    const QByteArray sinTasa = ImporteDatisa(0.0).toLatin1();

    const QByteArray anyo = Clock::today().toString(QStringLiteral("yy")).toLatin1();
    // The open file's records, written at once when its date ends.
    QByteArray fichero;
    int lineas = 0;
    bool abierto = false;
    QByteArray movimientos;
    int nMovimientos = 0;
    QDate fechaFichero;
    QByteArray fechaTexto; // the file's date as every record writes it
    // Empty at the start and after each change of date, so that the first row of a file starts a
    // document even if its numbers equal those of the previous row.
    std::optional<Documento> anterior;
    QVariant fechaCruda;
    QDate diaLeido;
    double dtoAnterior = 0;
    // Must match the starting value of dtoAnterior, because the text is made again only when the
    // discount changes.
    QByteArray dtoTexto = ImporteDatisa(0.0).toLatin1();
    QHash<qint64, QByteArray> descripciones;
    // Why a row handler stopped the visit. It is kept apart from the result of the visit itself,
    // so both are checked afterwards.
    QString error;

    // Ends a record and counts it together, since the count is handed over with the bytes when the
    // file is written. A record ended in another way must be counted separately, as the cash
    // movements are.
    auto fin = [&]() {
        fichero += "\r\n";
        ++lineas;
    };
    auto cierra = [&]() {
        if (!abierto)
            return true;
        abierto = false;
        // The name is joined without a separator, so the folder must already end in one.
        const QString ruta = carpeta + NombreFicheroDatisa(fechaFichero);
        FicheroExportacion f;
        f.lineasCodificadas(fichero, lineas);
        fichero.clear();
        lineas = 0;
        const auto st = f.anade(ruta);
        if (!st.ok()) {
            error = st.error();
            return false;
        }
        // Reached only after a successful write, so a date whose file failed is not logged as
        // exported. The entry is made before the caller is told of the file.
        escritos.append({ fechaFichero, ruta });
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
              // The first row opens a file because none is open; a later one first closes the file
              // of the date before, and a failed write there ends the whole run.
              if (!abierto || dia != fechaFichero) {
                  if (!cierra())
                      return false;
                  abierto = true;
                  fechaFichero = dia;
                  fechaTexto = fecha(dia);
                  anterior.reset();
                  fichero += "@@@,\"TICKETS\"";
                  fin();
              }
              // Sets the reason and returns false, so that returning its result stops the visit.
              const auto falta = [&](const char *columna) {
                  error = QStringLiteral("falta el valor de %1 en el documento %2 del %3")
                              .arg(QLatin1String(columna), r.toString(cTiquet),
                                  QString::fromLatin1(fechaTexto));
                  return false;
              };
              // A line without a discount may hold Null there; without units or price it is no
              // sale.
              if (r.isNull(cUnidades))
                  return falta("Unidades");
              if (r.isNull(cImporte))
                  return falta("Importe");
              Documento doc = documento(r);
              // The ticket record, its discount and its payments are taken from the first line of
              // the document, the one that sorts first by Secuencia; the following lines add just
              // their own sale record.
              if (!anterior || !(*anterior == doc)) {
                  // Positions 0 to 4 hold Imp0 to Imp4 and 5 to 9 hold Imp0Iva to Imp4Iva. A Null
                  // in any of the ten stops the run, but only the second five make up the gross
                  // total.
                  std::array<Importe, 10> pagos;
                  Importe bruto;
                  for (int i = 0; i < 10; ++i) {
                      if (r.isNull(cImp0 + i))
                          return falta(kPagos[size_t(i)]);
                      auto v = r.importe(cImp0 + i, Importe());
                      if (!v.ok()) {
                          error = v.error();
                          return false;
                      }
                      pagos[size_t(i)] = *v;
                      if (i >= 5)
                          bruto += *v;
                  }
                  auto tips = r.importe(cTips, Importe());
                  if (!tips.ok()) {
                      error = tips.error();
                      return false;
                  }
                  // The base and VAT of the ticket's paper and fiscal record: the total less
                  // its tips split once, not the slots' nets each rounded alone; tips carry no
                  // VAT.
                  const data::BaseCuota desglose = data::DesglosaIva(
                      bruto - *tips, doc.dptoNulo ? 0.0 : factores.value(doc.departamento, 0.0));
                  // With a total of 12.00, tips of 1.00 and a factor of 1.10, the amount split is
                  // 11.00: a base of 10.00 and a VAT of 1.00. The gross fields further on still
                  // carry 12.00, tips included.
                  const Importe neto = desglose.base;
                  const Importe iva = desglose.cuota.redondea(2);
                  const QVariant hora = r.value(cHora);
                  QByteArray horaLinea;
                  anadeHora(horaLinea, hora);

                  fichero += "\"1\",\"";
                  if (!doc.dptoNulo) {
                      // The ticket record pads the department to two digits, so 5 goes as "05";
                      // the cash movement writes the same department as plain 5.
                      if (doc.departamento >= 0 && doc.departamento < 10)
                          fichero += '0';
                      anadeEntero(fichero, doc.departamento);
                  }
                  fichero += "\",";
                  anadeTexto(fichero, doc.idKuz);
                  fichero += ",\"";
                  fichero += anyo;
                  fichero += "\",";
                  // A ticket numbered 0 goes out under its Albaran instead. A Null ticket number
                  // takes the other branch and leaves the field empty.
                  if (!doc.tiquetNulo && doc.tiquet == 0)
                      anadeLlano(fichero, r, cAlbaran);
                  else
                      anadeLlano(fichero, r, cTiquet);
                  fichero += ",\"";
                  fichero += fechaTexto;
                  fichero += "\",";
                  fichero += horaLinea;
                  fichero += ",3,\"9999\",0001,";
                  anadeImporte(fichero, neto);
                  fichero += ',';
                  fichero += doc.dptoNulo ? sinTasa : tasas.value(doc.departamento, sinTasa);
                  fichero += ',';
                  anadeImporte(fichero, iva);
                  // Fields 14 to 40: "I", "G", then four empty and one quoted empty five times
                  // over (from 16 only three).
                  fichero += ",\"I\",\"G\",,,,\"\",,,,,\"\",,,,,\"\",,,,,\"\",,,,,\"\",,";
                  anadeImporte(fichero, neto);
                  fichero += ',';
                  const double dto = r.isNull(cDto) ? 0.0 : r.toDouble(cDto);
                  if (dto != dtoAnterior) {
                      dtoAnterior = dto;
                      dtoTexto = ImporteDatisa(dto).toLatin1();
                  }
                  fichero += dtoTexto;
                  fichero += ',';
                  anadeImporte(fichero, iva);
                  fichero += ',';
                  anadeImporte(fichero, bruto);
                  fichero += ",,";
                  anadeImporte(fichero, bruto);
                  fichero += ",0.00,1";
                  fin();

                  // One cash movement per payment, with its own method and gross amount: a
                  // ticket's movements add up to its gross total. A ticket of nothing still
                  // gets its one movement, against its first method.
                  QByteArray comun; // fields 3 to 5, shared by the ticket's movements
                  comun += ",\"";
                  comun += fechaTexto;
                  comun += "\",";
                  comun += horaLinea;
                  comun += ',';
                  anadeTextoLlano(comun, r, cCamarero);
                  const QVariant horaCierre = r.value(cHoraCierre);
                  // Slot k ties a payment method to its amount: Fp0 + k goes with the gross amount
                  // at position 5 + k. The amount is written twice, in the short form without
                  // trailing zeros.
                  const auto movimiento = [&](int k, Importe pago) {
                      movimientos += '"';
                      if (!doc.dptoNulo)
                          anadeEntero(movimientos, doc.departamento);
                      movimientos += "\",";
                      if (!doc.idKuzNulo)
                          anadeValor(movimientos, doc.idKuz);
                      movimientos += comun;
                      movimientos += ",\"COBRO TICKET\",0,";
                      anadeLlano(movimientos, r, cFp0 + k);
                      movimientos += ',';
                      anadeCorto(movimientos, pago);
                      movimientos += ",\"!2\",";
                      anadeCorto(movimientos, pago);
                      movimientos += ",\"\",";
                      anadeLlano(movimientos, r, cTiquet);
                      movimientos += ",\"9999\",,,,1,\"";
                      movimientos += fechaTexto;
                      movimientos += "\",";
                      anadeHora(movimientos, horaCierre);
                      movimientos += ',';
                      anadeLlano(movimientos, r, cFp0 + k);
                      movimientos += ",0,\"R\"\r\n";
                      // The record above carries its own line end and goes to another buffer, so
                      // fin cannot count it.
                      ++nMovimientos;
                  };
                  int pagados = 0;
                  // A ticket of 30.00 paid 20.00 in slot 0 and 10.00 in slot 2 gives two
                  // movements, one for each method. Negative amounts also get theirs, as only zero
                  // is skipped.
                  for (int k = 0; k < 5; ++k)
                      if (const Importe pago = pagos[size_t(5 + k)]; !pago.isZero()) {
                          movimiento(k, pago);
                          ++pagados;
                      }
                  if (pagados == 0)
                      movimiento(0, Importe());
                  // Done last because it empties doc, which the movements above still read. The
                  // next row is compared with this copy.
                  anterior = std::move(doc);
              }
              auto precio = r.importe(cImporte, Importe());
              auto dtoLinea = r.importe(cDtoLinea, Importe());
              if (!precio.ok() || !dtoLinea.ok()) {
                  error = precio.ok() ? dtoLinea.error() : precio.error();
                  return false;
              }
              fichero += "\"2\",";
              anadeTextoLlano(fichero, r, cCamarero);
              fichero += ',';
              anadeTextoLlano(fichero, r, cCodigo);
              fichero += ',';
              // A product's description, as the field holds it, made once a run.
              const qint64 producto
                  = (r.toLongLong(cCategoria) << 32) ^ (r.toLongLong(cCodigo) & 0xffffffff);
              // The key holds the category in its upper 32 bits and the code in the lower ones;
              // the mask stops a negative code from spilling into the category. Category 3 with
              // code 7 gives 12884901895.
              auto d = descripciones.constFind(producto);
              if (d == descripciones.constEnd()) {
                  QByteArray texto;
                  // The cut to 32 characters comes before the quotes are doubled, so it cannot
                  // split an escaped pair, though the written field may be longer than 32. The
                  // view points into a temporary string that lives until this statement ends.
                  anadeTexto(texto, QStringView(r.toString(cDescripcion)).left(32));
                  d = descripciones.insert(producto, texto);
              }
              fichero += *d;
              fichero += ',';
              anadeCorto(fichero, r.toDouble(cUnidades));
              fichero += ',';
              anadeImporte(fichero, *precio);
              fichero += ',';
              // The discount is worked out from the price as stored, not from the two-decimal text
              // written just before.
              anadeImporte(
                  fichero, data::CuotaDescuentoLinea(*dtoLinea, r.toDouble(cUnidades), *precio));
              fichero += ",0.00,0";
              fin();
              return true;
          });
    if (!leido.ok())
        return Status::failure(leido.error());
    // Returning here leaves the file still open unwritten; those of earlier dates are already on
    // disk and stay in escritos for the log.
    if (!error.isEmpty())
        return Status::failure(error);
    if (const auto st = lectura.end(); !st.ok())
        return st;
    // With no rows in the range nothing was opened, so no file is made and the run still succeeds.
    if (abierto) {
        fichero += "@@@,\"MOVIMIENTOS DE CAJA\"";
        fin();
        fichero += movimientos;
        // The heading was counted by fin; the movements bring their own line ends, so their number
        // is added to keep the count equal to the records.
        lineas += nMovimientos;
    }
    if (!cierra())
        return Status::failure(error);
    return {};
}

} // namespace

// Returns the paths of the files written, in date order. On failure the caller gets only the
// reason under the common title, but the callback has already named each file that reached the
// disk.
Result<QStringList> ExportacionDatisa(Db &db, const QDate &desde, const QDate &hasta,
    const std::function<void(const QString &)> &escrito)
{
    auto fallo
        = [](const QString &motivo) { return Result<QStringList>::failure(kTitulo + motivo); };
    auto carpeta = CarpetaExportacionDatisa();
    if (!carpeta.ok())
        return fallo(carpeta.error());
    QList<QPair<QDate, QString>> escritos;
    const Status hecho = exporta(db, *carpeta, desde, hasta, escrito, escritos);
    // Runs before the result of the export is looked at, so a run that failed halfway still logs
    // its finished dates. By now exporta has returned and its read transaction is out of scope. If
    // both steps fail, the reason of the export is the one reported.
    const Status anotado = anotaFechas(db, escritos);
    if (!hecho.ok())
        return fallo(hecho.error());
    if (!anotado.ok())
        return fallo(anotado.error());
    QStringList rutas;
    for (const auto &e : escritos)
        rutas << e.second;
    return rutas;
}

} // namespace kuz::closing
