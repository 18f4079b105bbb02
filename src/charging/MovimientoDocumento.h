#pragma once

#include "platform/db/Db.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <optional>
#include <vector>

// A document's lines copied into the open tables in one transaction: the lines are read again
// inside it (locked on PostgreSQL when they come from Tira), copied with one INSERT .. SELECT per
// open table, and, from Tira, exactly the copied rows deleted. The history (TiraZ) is only read.
namespace kuz::charging {

inline const QString kDocumentoNoRecuperado
    = QStringLiteral("No se ha podido recuperar el documento");
inline const QString kTituloRecuperarFactura = QStringLiteral("Recuperar Factura");

struct ResultadoRecuperacion
{
    enum Tipo {
        Recuperado,
        Rehusado, // nothing changed; `aviso` tells why (empty: the step that refused told it)
        Fallido, // nothing changed; `aviso` for the user, `error` for the log
    };
    Tipo tipo = Fallido;
    QString aviso;
    QString titulo;
    QString error;
    platform::DbErrorKind causa = platform::DbErrorKind::None; // of a failed statement
    QString mesa; // the (first) open table the lines went to
    int departamento = 0;
    int lineas = 0;

    bool ok() const { return tipo == Recuperado; }
};

// The table a move reads; one of the two, never a name from data.
enum class OrigenLineas { Tira, TiraZ };

// What an open line takes in place of the closed line's column: an SQL expression of the
// program (a literal or a column) or "?" with its bound value.
struct Valor
{
    QString sql;
    QVariant valor;
    bool ligado = false;
};
// By the column's name in lower case, without quotes.
using Cambios = std::map<QString, Valor, std::less<>>;

Valor literal(const QString &sql);
Valor ligado(const QVariant &v);
// An expression of the program with one "?" for `v`.
Valor ligado(const QString &sql, const QVariant &v);

// The document's lines as the move reads them, in line-number order.
struct Documento
{
    std::vector<qint64> ids;
    std::vector<QString> mesas; // each line's table code, trimmed
    std::vector<int> secuencias;
    QString mesa; // the first line's
    QString habitacion;
};

// One INSERT .. SELECT: the lines `ids` into the open table named by `cambios`.
struct CopiaAbierta
{
    QString mesa;
    Cambios cambios;
    std::vector<qint64> ids;
};

struct Movimiento
{
    OrigenLineas origen = OrigenLineas::Tira;
    int departamento = 0;
    // The terminal whose hold the copies follow; empty: this terminal's.
    QString idKuz;
    // The document's lines: a condition over the source's columns (the program's SQL text) and
    // its bound values.
    QString condicion;
    QVariantList valores;
    QStringList columnas; // the open-line columns written
    // First inside the transaction, before the lines are read (locks, checks); an answer ends
    // the move there.
    std::function<std::optional<ResultadoRecuperacion>(platform::Db &)> alEmpezar;
    // The notice when no line is found.
    QString sinLineas = kDocumentoNoRecuperado;
    // The copies of the lines read, or an answer that ends the move.
    std::function<std::optional<ResultadoRecuperacion>(
        platform::Db &, const Documento &, std::vector<CopiaAbierta> &)>
        destino;
    bool borraCerradas = true; // from Tira only: the history keeps its lines
    // Last before the commit.
    std::function<std::optional<ResultadoRecuperacion>(platform::Db &, const Documento &)>
        antesDeConfirmar;
};

// The columns an open copy of a document's lines writes, its payments among them (every other
// column of the open line takes its default).
const QStringList &columnasCopiaAbierta();

ResultadoRecuperacion mueve(platform::Db &db, const Movimiento &m);

// One copy of all the document's lines.
std::vector<CopiaAbierta> unaCopia(const QString &mesa, Cambios cambios, const Documento &doc);

// A refusal with its notice, and a failed statement (the busy notice when another terminal held
// the lock past the wait).
ResultadoRecuperacion rehusado(
    const QString &aviso, const QString &titulo = kTituloRecuperarFactura);
ResultadoRecuperacion falloDb(const platform::Db &db, const QString &error);
template <typename R> ResultadoRecuperacion falloDb(const platform::Db &db, const R &r)
{
    return falloDb(db, r.error());
}

// An open copy of a document's lines without its number, room, tips or payments: `mesa`,
// N_Tiquet 0, Edo 'Abierta', Fp, Imp, Hab and Nom of every slot emptied.
Cambios abiertaSinCobro(const QString &mesa);

} // namespace kuz::charging
