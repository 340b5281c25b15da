#pragma once

#include <optional>
#include <string>
#include <utility>

// The outcome of an operation that can fail: success, or the reason it failed. Every fallible
// operation returns one of these; the type is [[nodiscard]], so a caller that drops the outcome
// does not build under -Werror.
namespace uc::platform {

// Success, or a failure carrying an error of type E (a message for a person, a string-table
// entry...). Deliberately no conversion to bool: a caller asks ok(), so that "true" is never
// mistaken for "an error is there".
template <typename E> class [[nodiscard]] Outcome {
public:
    // Success.
    Outcome() = default;

    // A failure and its reason.
    static Outcome failure(E error) {
        Outcome outcome;
        outcome.m_error.emplace(std::move(error));
        return outcome;
    }

    bool ok() const { return !m_error.has_value(); }

    // The reason of a failure; only when !ok().
    const E& error() const { return *m_error; }

private:
    std::optional<E> m_error;
};

// Success, or a failure given as the string-table entry that says why.
using EntryStatus = Outcome<int>;

// Success, or a failure with its message for a person. A message converts to a failure, so a
// fallible function may simply `return "why";` and `return {};` on success.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(std::string message) : m_error(std::move(message)) {}
    Status(const char* message) : m_error(std::string(message)) {}

    static Status success() { return {}; }
    static Status failure(std::string message) { return Status(std::move(message)); }

    bool ok() const { return !m_error.has_value(); }

    // The message of a failure; empty on success.
    const std::string& error() const {
        static const std::string none;
        return m_error ? *m_error : none;
    }

private:
    std::optional<std::string> m_error;
};

} // namespace uc::platform
