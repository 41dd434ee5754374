#pragma once

#include <cassert>
#include <string>
#include <utility>
#include <variant>

namespace rt {

// Wraps the error of a failed Result so that T and E may be the same type.
template <typename E> struct Failure {
    E error;
};

template <typename E> Failure<std::decay_t<E>> fail(E&& error) { return { std::forward<E>(error) }; }

// The outcome of an operation that can fail in an expected way: a value or an error.
template <typename T, typename E = std::string> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_state(std::in_place_index<0>, std::move(value))
    {
    }
    template <typename F>
    Result(Failure<F> failure)
        : m_state(std::in_place_index<1>, std::move(failure.error))
    {
    }

    bool isOk() const { return m_state.index() == 0; }
    explicit operator bool() const { return isOk(); }

    T& value() &
    {
        assert(isOk());
        return std::get<0>(m_state);
    }
    T const& value() const&
    {
        assert(isOk());
        return std::get<0>(m_state);
    }
    T&& value() &&
    {
        assert(isOk());
        return std::get<0>(std::move(m_state));
    }
    T valueOr(T fallback) const { return isOk() ? std::get<0>(m_state) : std::move(fallback); }

    E const& error() const
    {
        assert(!isOk());
        return std::get<1>(m_state);
    }

private:
    std::variant<T, E> m_state;
};

template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <typename F>
    Result(Failure<F> failure)
        : m_failed(true)
        , m_error(std::move(failure.error))
    {
    }

    bool isOk() const { return !m_failed; }
    explicit operator bool() const { return isOk(); }
    E const& error() const
    {
        assert(m_failed);
        return m_error;
    }

private:
    bool m_failed { false };
    E m_error {};
};

}
