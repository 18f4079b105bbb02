#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace kuz::platform {

class Status;

// An expected failure is a value, not an exception: ok() or a reason in Spanish for the user.
// A failure may also carry the driver's error number (code) and the document number the failed
// work concerned (reference), for the error log its owner writes after rolling back.
template <typename T> class Result
{
public:
    Result(T value)
        : m_value(std::move(value))
    { }
    static Result failure(QString reason, QString code = {}, qint64 reference = 0)
    {
        Result r(std::move(reason), Tag {});
        r.m_code = std::move(code);
        r.m_reference = reference;
        return r;
    }
    // The same failure as another result's, whatever its value type.
    template <typename U> static Result failureOf(const Result<U> &other)
    {
        return failure(other.error(), other.code(), other.reference());
    }
    static Result failureOf(const Status &other);

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const QString &error() const { return m_error; }
    const QString &code() const { return m_code; }
    qint64 reference() const { return m_reference; }

private:
    struct Tag
    {
    };
    Result(QString reason, Tag)
        : m_error(std::move(reason))
    { }
    std::optional<T> m_value;
    QString m_error;
    QString m_code;
    qint64 m_reference = 0;
};

// A success or a reason; for routines with no value to give back.
class Status
{
public:
    Status() = default;
    static Status failure(QString reason, QString code = {}, qint64 reference = 0)
    {
        Status s;
        s.m_ok = false;
        s.m_error = std::move(reason);
        s.m_code = std::move(code);
        s.m_reference = reference;
        return s;
    }
    template <typename U> static Status failureOf(const Result<U> &other)
    {
        return failure(other.error(), other.code(), other.reference());
    }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }
    const QString &code() const { return m_code; }
    qint64 reference() const { return m_reference; }

private:
    bool m_ok = true;
    QString m_error;
    QString m_code;
    qint64 m_reference = 0;
};

template <typename T> Result<T> Result<T>::failureOf(const Status &other)
{
    return failure(other.error(), other.code(), other.reference());
}

} // namespace kuz::platform

// Returns from the enclosing function at the first step that fails, with its reason.
#define KUZ_PRUEBA(expr)                                                                           \
    do {                                                                                           \
        if (::kuz::platform::Status s_ = (expr); !s_.ok())                                         \
            return s_;                                                                             \
    } while (false)
