#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace Orvella {

// The plain error: what went wrong, with the path and the system's reason
// where there is one, in words the front end can show as they are.
struct Error
{
    QString text;
};

// A value or an error, in the manner of std::expected (which C++20 lacks).
// Layers below the jobs use an error type of their own that says what
// happened; the jobs word it for the user.
template<typename T, typename E = Error> class Result
{
public:
    Result(T value)
        : m_state(std::move(value))
    { }
    Result(E error)
        : m_state(std::move(error))
    { }

    bool ok() const { return std::holds_alternative<T>(m_state); }
    explicit operator bool() const { return ok(); }

    const T &value() const & { return std::get<T>(m_state); }
    T &value() & { return std::get<T>(m_state); }
    T &&value() && { return std::get<T>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    const T *operator->() const { return &value(); }

    const E &error() const { return std::get<E>(m_state); }

private:
    std::variant<T, E> m_state;
};

template<typename E> class Result<void, E>
{
public:
    Result() = default;
    Result(E error)
        : m_error(std::move(error))
        , m_failed(true)
    { }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E &error() const { return m_error; }

private:
    E m_error {};
    bool m_failed = false;
};

} // namespace Orvella
