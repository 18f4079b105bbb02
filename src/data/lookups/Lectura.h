#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"
#include "platform/db/Db.h"

#include <QDate>
#include <QHash>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

// The common reading rules of the one-value readers: one keyed query on ConexionBD, the first
// row counts, a missing row is the reader's default, a Null is false, a stated value or an error.
namespace kuz::data::lectura {

using platform::Importe;
using platform::Result;

// The settings tables a charge reads and never writes.
inline const QStringList kTablasAjustes = { QStringLiteral("Departamentos"),
    QStringLiteral("Formas_Pago"), QStringLiteral("Personal") };
// With those a print reads: the products, the printers' profiles, the site's settings.
inline const QStringList kTablasAjustesImpresion = kTablasAjustes
    + QStringList { QStringLiteral("Productos"), QStringLiteral("Impresoras"),
          QStringLiteral("Configuracion") };

// The first row of the query, or nullopt when there is none; a database error is a failure.
Result<std::optional<QSqlRecord>> fila(const QString &sql, const QVariantList &params);

// While one lives, a query over one of `tablas` that was already answered is answered again
// from that first answer: a close and its checks ask the same few facts of the department, its
// payment methods and its staff many times over, and none of them changes under a close. Only
// settings tables belong in the list, never a table the caller writes. A scope opened inside
// another adds nothing: the outermost one keeps the readings.
class LecturasRepetidas
{
public:
    explicit LecturasRepetidas(QStringList tablas);
    ~LecturasRepetidas();
    // Reads the department's row and its payment methods now, whole, so that the readers of one
    // of their columns are answered from them without a query of their own. A failed reading
    // leaves the readers to their own queries. Without `conFormasPago` only the department's
    // row is read (a reader of a method asks its own), for work that never reads them.
    void precargaDepartamento(int idDepartamento, bool conFormasPago = true);
    // Reads now, whole, the products booked on the table, so that the readers of one of their
    // columns by family and code are answered from them. A product that is not on the table is
    // read on its own; a failed reading leaves the readers to their own queries.
    void precargaProductosMesa(int idDepartamento, const QString &mesa);
    // The same for the products of the closed documents of those hotel dates (a batch of
    // copies of them).
    void precargaProductosHistorico(const QDate &desde, const QDate &hasta);
    // The same for the products of one closed document of the department: the ticket
    // `nTiquet`, or the delivery note `nAlbaran` when that is not 0 (a print of it).
    void precargaProductosDocumento(int idDepartamento, int nTiquet, int nAlbaran);
    // The read that makes (a print right after a close sends it with the commit).
    static std::pair<QString, QVariantList> lecturaProductosDocumento(
        int idDepartamento, int nTiquet, int nAlbaran);
    // Keeps a product's row read whole elsewhere (it names IdCategoria and IdProducto), and the
    // answer of a one-row query of one of the scope's tables, read together with it: the
    // readers of either are answered from them. Both go to the outermost scope.
    void guardaProducto(const QSqlRecord &producto);
    // Keeps the department's row read whole elsewhere (nullopt: it has none), as
    // precargaDepartamento without its methods would; it goes to the outermost scope.
    void guardaDepartamento(int idDepartamento, std::optional<QSqlRecord> departamento);
    void anota(const QString &sql, const QVariantList &valores, std::optional<QSqlRecord> fila);
    // The scope that holds the readings now, if any.
    static LecturasRepetidas *activa();
    // Whether it answers again the queries over every one of `tablas`.
    bool cubre(const QStringList &tablas) const
    {
        return std::all_of(tablas.cbegin(), tablas.cend(),
            [this](const QString &t) { return m_tablas.contains(t); });
    }
    LecturasRepetidas(const LecturasRepetidas &) = delete;
    LecturasRepetidas &operator=(const LecturasRepetidas &) = delete;

private:
    friend Result<std::optional<QSqlRecord>> fila(const QString &, const QVariantList &);
    void guardaProductos(const QString &sql, const QVariantList &valores);
    // What is known of one query text: whether it reads one of the tables, the columns it asks
    // of a row read whole (worked out once), and its answers by the values bound.
    struct Consulta
    {
        bool repetible = false;
        std::optional<std::optional<QStringList>> columnasDepartamento;
        std::optional<std::optional<QStringList>> columnasFormas;
        std::optional<std::optional<QStringList>> columnasTipoForma;
        std::optional<std::optional<QStringList>> columnasProducto;
        QHash<QString, std::optional<QSqlRecord>> respuestas; // by claveValores
    };
    Consulta &consulta(const QString &sql);
    // Keeps the payment method of each row, its columns from `desde` on; the first row of a
    // code counts.
    void guardaFormas(const platform::Rows &filas, int desde);
    QStringList m_tablas;
    QHash<QString, Consulta> m_consultas;
    std::optional<int> m_dpto; // the department read whole, if any
    std::optional<QSqlRecord> m_departamento;
    QHash<int, QSqlRecord> m_formasPago;
    std::vector<int> m_ordenFormas; // the methods' codes in the order they were read
    bool m_conFormas = false; // the department's methods were read with it
    QHash<QPair<int, int>, QSqlRecord> m_productos; // by family and code
    LecturasRepetidas *m_anterior;
};

// Whether the query returns any row.
Result<bool> existe(const QString &sql, const QVariantList &params);

// A flag column: Null counts as false.
bool flag(const QVariant &v);

// Conversions where an empty value is an error for the caller.
Result<bool> flagObligatorio(const QVariant &v, const QString &columna);
Result<int> entero(const QVariant &v, const QString &columna);
Result<double> real(const QVariant &v, const QString &columna);
// An amount column, rounded to 4 decimals alike on both engines.
Result<Importe> importe(const QVariant &v, const QString &columna);
Result<QString> texto(const QVariant &v, const QString &columna);

// A code handed over as any value that converts to a 32-bit whole number (a number or a
// text holding one); a fraction rounds to the nearest whole number, halves to even.
Result<int> codigo(const QVariant &v);

// The failure of an empty value read as a number or text.
QString errorVacio(const QString &columna);

template <typename T> Result<T> fallo(const QString &motivo)
{
    return Result<T>::failure(motivo);
}

} // namespace kuz::data::lectura
