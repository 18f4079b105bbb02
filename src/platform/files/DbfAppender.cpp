#include "platform/files/DbfAppender.h"

namespace kuz::platform {

RegistroDbf &RegistroDbf::texto(const QString &campo, const QString &valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::numero(const QString &campo, Importe valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::numero(const QString &campo, double valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::numero(const QString &campo, qint64 valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::fecha(const QString &campo, const QDate &valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

RegistroDbf &RegistroDbf::logico(const QString &campo, bool valor)
{
    m_valores.emplace_back(campo, valor);
    return *this;
}

struct DbfAppender::Estado
{
};

DbfAppender::DbfAppender(std::unique_ptr<Estado> estado)
    : m_estado(std::move(estado))
{ }

DbfAppender::~DbfAppender() = default;
DbfAppender::DbfAppender(DbfAppender &&) noexcept = default;
DbfAppender &DbfAppender::operator=(DbfAppender &&) noexcept = default;

Result<DbfAppender> DbfAppender::open(const QString &path, const Opciones &)
{
    return Result<DbfAppender>::failure(
        QStringLiteral("No se puede abrir %1 para escribir").arg(path), kFalloTabla);
}

Result<DbfAppender> DbfAppender::open(const QString &path)
{
    return open(path, Opciones {});
}

bool DbfAppender::hasField(const QString &) const
{
    return false;
}

int DbfAppender::recordCount() const
{
    return 0;
}

Result<int> DbfAppender::append(const RegistroDbf &)
{
    return Result<int>::failure(QStringLiteral("No se puede escribir en la tabla"));
}

} // namespace kuz::platform
