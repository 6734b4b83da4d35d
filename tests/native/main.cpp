#include <cstdio>
#include <vector>

#include "check.hpp"
#include "utils/fault.hpp"

namespace velmora::test {
namespace {

int failures = 0;

std::vector<void (*)()>& cases() {
    static std::vector<void (*)()> all;
    return all;
}

}  // namespace

void check(bool holds, std::source_location where) {
    if (holds) return;
    std::printf("%s:%u: check failed\n", where.file_name(), where.line());
    ++failures;
}

Case::Case(void (*run)()) { cases().push_back(run); }

std::string panic_message_of(void (*body)()) {
    try {
        body();
        return {};
    } catch (...) {
        return internal_panic_message(std::current_exception());
    }
}

}  // namespace velmora::test

int main() {
    using namespace velmora::test;
    // The faults provoked here would write their reports between the results.
    if (!std::freopen("/dev/null", "w", stderr)) return 2;
    for (const auto run : cases()) run();
    std::printf("%zu native tests, %d failed checks\n", cases().size(), failures);
    return failures == 0 ? 0 : 1;
}
