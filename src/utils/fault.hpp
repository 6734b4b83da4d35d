// Internal faults: broken invariants, as opposed to the typed errors that report bad input.
#pragma once

#include <exception>
#include <source_location>
#include <string>
#include <string_view>

namespace velmora {

/// What `fault` throws. It carries its own report, so threads and nested calls cannot mix reports up.
class Fault : public std::exception {
  public:
    Fault(std::string message, std::string report);
    Fault(const Fault& other);
    Fault& operator=(const Fault&) = delete;
    ~Fault() override;

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& report() const { return report_; }

    /// Whether a fault is unwinding this thread's stack.
    static bool is_unwinding() { return alive_anywhere_ != 0 && is_unwinding_here(); }

  private:
    static bool is_unwinding_here();

    /// Spares every lock a look at thread-local storage while nothing has gone wrong.
    static inline unsigned alive_anywhere_ = 0;

    std::string message_;
    std::string report_;
};

/// Writes a report to standard error and throws a `Fault`.
[[noreturn, gnu::cold]] void fault(std::string_view message,
                                   std::source_location where = std::source_location::current());

/// The message of the exception that a fault becomes: the fault's own text and, for a `Fault`, its report.
std::string internal_panic_message(const std::exception_ptr& payload);

}  // namespace velmora
