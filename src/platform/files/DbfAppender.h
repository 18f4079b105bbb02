#pragma once

#include "platform/core/Importe.h"
#include "platform/core/Result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <variant>
#include <vector>

namespace kuz::platform {

// One record to append, by field name (compared without regard to letter case). Fields not
// given are left blank.
class RegistroDbf
{
public:
    using Valor = std::variant<QString, Importe, double, qint64, QDate, bool>;

    RegistroDbf &texto(const QString &campo, const QString &valor);
    RegistroDbf &numero(const QString &campo, Importe valor);
    RegistroDbf &numero(const QString &campo, double valor);
    RegistroDbf &numero(const QString &campo, qint64 valor);
    RegistroDbf &fecha(const QString &campo, const QDate &valor);
    RegistroDbf &logico(const QString &campo, bool valor);

    const std::vector<std::pair<QString, Valor>> &valores() const { return m_valores; }

private:
    std::vector<std::pair<QString, Valor>> m_valores;
};

// Appends records to a dBase III table shared with the front office, as the front office reads
// them, under the byte-range locks it honours, keeping the table's NTX indexes.
class DbfAppender
{
public:
    // Status codes of a failed open: the table, or one of its indexes.
    static inline const QString kFalloTabla = QStringLiteral("tabla");
    static inline const QString kFalloIndice = QStringLiteral("indice");

    struct Opciones
    {
        QStringList indices; // .ntx files kept with the table
        // The key expression each index must have, in the same order (none: whatever it has).
        QStringList expresiones;
        std::chrono::milliseconds esperaBloqueo { 5000 }; // longest wait for a lock
        const char *codepage = "CP850";
    };

    ~DbfAppender();
    DbfAppender(DbfAppender &&) noexcept;
    DbfAppender &operator=(DbfAppender &&) noexcept;

    // Opens the table (and its indexes) for appending; fails with code kFalloTabla or
    // kFalloIndice and the reason.
    static Result<DbfAppender> open(const QString &path, const Opciones &opciones);
    static Result<DbfAppender> open(const QString &path);

    bool hasField(const QString &name) const;
    int recordCount() const;

    // Appends `registro` whole (built from the field table, then written), its keys inserted in
    // every index: the new record's number, from 0. A value that does not fit its field, an
    // unknown field or a lock not granted in time fails with nothing written; a key that fails
    // after its record marks that record deleted and fails.
    Result<int> append(const RegistroDbf &registro);
    // The same for several records (a ticket's lines), under one taking of the locks and in one
    // write: all or none, but that a key failing after the write leaves the records from its own
    // on deleted. The first new record's number.
    Result<int> append(const std::vector<RegistroDbf> &registros);

    // Marks record `registro` (from 0) deleted under its record lock, as the front office
    // deletes: true when it was live, false when it already was deleted. A record past the
    // count or a lock not granted in time fails with nothing written.
    Result<bool> marcaBorrado(int registro);

private:
    struct Estado;
    explicit DbfAppender(std::unique_ptr<Estado> estado);
    std::unique_ptr<Estado> m_estado;
};

} // namespace kuz::platform
