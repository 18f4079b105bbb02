#pragma once

#include "hotel/EnlaceHotel.h"

#include <QDate>
#include <QString>
#include <QVariant>

// The hotel back office's stock files: a ticket's summary in BCF.DBF and its lines in BLI.DBF
// (with their NTX indexes), or their queue tables when the hotel takes them from the database.
// Each record reaches the file whole or not at all; records are outside the caller's
// transaction, so once one is in a file the result says the roll-back does not undo it. The
// notices and failure rows go back to the caller, for after its roll-back.
namespace kuz::hotel {

ResultadoApunte ApuntaAlmacenBCF(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte ApuntaAlmacenBCF2(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte ApuntaAlmacenBLI(platform::Db &db, const RegistroAlmacen &registro);
ResultadoApunte ApuntaAlmacenBLI2(platform::Db &db, const RegistroAlmacen &registro);

// The key of the summary file: the department with at least two digits, then the business date
// as yy.mm.dd (department 3 on 15 December 2026 is "0326.12.15").
QString ClaveDepartFecha(int dpto, const QDate &fecha);
// The shares made to add up to the amount, both rounded to cents: the difference goes to
// `comida` when it is not 0, else to `otros` when `bebida` is 0 or `otros` is not, else to
// `bebida`. The amount ends rounded.
void CuadraPartesAlmacen(Importe &importe, Importe &comida, Importe &bebida, Importe &otros);

// 1, 2 or 3 for the sales screen's shifts ("Mañana", "Tarde", "Noche"); 0 for any other name.
int NumeroTurno(const QString &turno);
// The VAT and the total of `importe` by the department's figure f (a factor 1 + rate for
// prices with VAT, else the rate), in cents.
struct IvaTotal
{
    Importe iva;
    Importe total;
};
platform::Result<IvaTotal> IvaYTotal(int dpto, Importe importe);
platform::Result<IvaTotal> IvaYTotalFigura(double f, Importe importe);

// A row of OperacionesCargosBCF, the front office's per-ticket summaries. A Null (invalid)
// value is not written, and its column keeps its default.
struct FilaCargoBCF
{
    QString departFech;
    int camarero = 0;
    QVariant albaran;
    int factura = 0;
    QString habitacion;
    Importe bruto, iva, total;
    QString horaAper, horaCobr, horaCier;
    QVariant turno;
    int comensales = 0;
    Importe comida, bebida, otros;
    QString concepto;
    QString moneda;
    QVariant traspa;
    QVariant codTar;
    QVariant procesarSql;
};
// Adds the row.
platform::Status GrabaFilaCargoBCF(platform::Db &db, const FilaCargoBCF &fila);

// Rows of OperacionesCargosBCF written in order, as GrabaFilaCargoBCF writes each, but each run
// of rows that write the same columns as one statement, inside the caller's transaction with its
// next statement (Db::deferInsertRows): a Z writes a row for each of its thousand tickets, which
// the server ran one by one.
class LoteCargosBCF
{
public:
    explicit LoteCargosBCF(platform::Db &db)
        : m_db(db)
    { }
    platform::Status anade(const FilaCargoBCF &fila);
    // What is left goes to the connection; before the transaction's commit.
    platform::Status escribe();

private:
    platform::Db &m_db;
    QStringList m_columnas;
    std::vector<QVariantList> m_filas;
};

// The stock files' records as the delivered-posting log keeps them, once they reached a file in
// a close that was then rolled back: as a posting of the summary's amount (of the tips, for the
// tips record), to its room or code, under a row of its own for each file.
enum class FicheroAlmacen { Resumen, Tips, Lineas };
CargoFront ApunteDeAlmacen(const RegistroAlmacen &registro, FicheroAlmacen fichero);
// Its payment row in that log, apart from the rows of the payments themselves (0 to 4) and of
// the lines posted on their own (-1): -10, -20 or -30 less the payment row.
inline int FilaEntregadoAlmacen(FicheroAlmacen fichero, int filaPago)
{
    return -10 * (int(fichero) + 1) - filaPago;
}

} // namespace kuz::hotel
