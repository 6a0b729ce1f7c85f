#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <utility>

// Why something could not be done, in the words the log wants; the window
// shows its own fixed message.
struct Failure
{
    QString reason;
};

// The value an operation gives, or the reason it gave none.
template <typename T = void> class [[nodiscard]] Result
{
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_reason(std::move(failure.reason)) {}

    bool ok() const { return m_value.has_value(); }
    bool has_value() const { return ok(); }
    explicit operator bool() const { return ok(); }

    // Only of a result that holds its value: reading a failed one is a fault
    // of the caller, which a debug build stops at.
    const T& operator*() const& { return *checked(); }
    T& operator*() & { return *checked(); }
    T&& operator*() && { return std::move(*checked()); }
    const T* operator->() const { return &*checked(); }
    T* operator->() { return &*checked(); }

    T value_or(T fallback) const& { return ok() ? *m_value : std::move(fallback); }
    const QString& reason() const { return m_reason; }

    // A result equals a value it holds, and an optional holding the same or
    // nothing as it does.
    friend bool operator==(const Result& result, const T& value)
    {
        return result.ok() && *result == value;
    }
    friend bool operator==(const Result& result, const std::optional<T>& value)
    {
        return result.m_value == value;
    }
    friend bool operator==(const Result& a, const Result& b) { return a.m_value == b.m_value; }

private:
    const std::optional<T>& checked() const
    {
        Q_ASSERT_X(ok(), "Result", "the value of a failed result was read");
        return m_value;
    }
    std::optional<T>& checked()
    {
        Q_ASSERT_X(ok(), "Result", "the value of a failed result was read");
        return m_value;
    }

    std::optional<T> m_value;
    QString m_reason;
};

template <> class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failed(true), m_reason(std::move(failure.reason)) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }

    const QString& reason() const { return m_reason; }

private:
    bool m_failed = false;
    QString m_reason;
};
