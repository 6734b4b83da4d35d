#include "utils/fault.hpp"

#include <execinfo.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "utils/text.hpp"

namespace velmora {
namespace {

thread_local unsigned alive_on_this_thread = 0;

std::string capture_backtrace() {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    const std::unique_ptr<char*[], void (*)(void*)> symbols(backtrace_symbols(frames.data(), count),
                                                            std::free);
    std::string text;
    for (int i = 0; symbols && i < count; ++i) append(text, i, ": ", symbols[i], '\n');
    return text;
}

}  // namespace

Fault::Fault(std::string message, std::string report)
    : message_(std::move(message)), report_(std::move(report)) {
    ++alive_anywhere_;
    ++alive_on_this_thread;
}

Fault::Fault(const Fault& other) : Fault(other.message_, other.report_) {}

Fault::~Fault() {
    --alive_anywhere_;
    --alive_on_this_thread;
}

bool Fault::is_unwinding_here() { return alive_on_this_thread != 0 && std::uncaught_exceptions() != 0; }

void fault(std::string_view message, std::source_location where) {
    const std::string headline =
        concat("panicked at ", where.file_name(), ':', where.line(), ':', where.column(), ":\n", message);
    std::fputs(concat("thread ", gettid(), ' ', headline, '\n').c_str(), stderr);
    throw Fault(std::string(message), concat(headline, '\n', capture_backtrace()));
}

std::string internal_panic_message(const std::exception_ptr& payload) {
    constexpr std::string_view prefix = "internal panic: ";
    try {
        std::rethrow_exception(payload);
    } catch (const Fault& error) {
        return concat(prefix, error.what(), "\n\n--- Call backtrace ---\n", error.report());
    } catch (const std::exception& error) {
        return concat(prefix, error.what());
    } catch (...) {
        return concat(prefix, "some panic occurred");
    }
}

}  // namespace velmora
