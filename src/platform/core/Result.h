#pragma once

#include <QString>

#include <optional>
#include <utility>

namespace kuz::platform {

// An expected failure is a value, not an exception: ok() or a reason in Spanish for the user.
template<typename T>
class Result
{
public:
    Result(T value) : m_value(std::move(value)) { }
    static Result failure(QString reason) { return Result(std::move(reason), Tag {}); }

    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const T &operator*() const { return *m_value; }
    const T *operator->() const { return &*m_value; }
    T valueOr(T fallback) const { return m_value ? *m_value : std::move(fallback); }
    const QString &error() const { return m_error; }

private:
    struct Tag { };
    Result(QString reason, Tag) : m_error(std::move(reason)) { }
    std::optional<T> m_value;
    QString m_error;
};

// A success or a reason; for routines with no value to give back.
class Status
{
public:
    Status() = default;
    static Status failure(QString reason)
    {
        Status s;
        s.m_ok = false;
        s.m_error = std::move(reason);
        return s;
    }
    bool ok() const { return m_ok; }
    explicit operator bool() const { return m_ok; }
    const QString &error() const { return m_error; }

private:
    bool m_ok = true;
    QString m_error;
};

} // namespace kuz::platform
