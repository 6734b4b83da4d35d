// Every input that once broke a fuzzer's property, replayed against it.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../fuzz/round_trips.hpp"
#include "check.hpp"
#include "utils/fault.hpp"

namespace velmora::test {
namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

/// Nothing when the input passes; otherwise what broke, or the fault that it raised.
std::string failure_of(fuzz::Target target, const std::string& input) {
    try {
        return fuzz::round_trip(target, input).value_or("");
    } catch (...) {
        return internal_panic_message(std::current_exception());
    }
}

const Case stored_fuzz_cases_survive([] {
    std::size_t replayed = 0;
    for (const auto& folder : std::filesystem::directory_iterator(VELMORA_FUZZ_CASES)) {
        const auto target = fuzz::target_named(folder.path().filename().string());
        check(target.has_value());
        if (!target) continue;
        for (const auto& file : std::filesystem::directory_iterator(folder)) {
            const std::string failure = failure_of(*target, contents(file.path()));
            if (!failure.empty()) std::printf("%s: %s\n", file.path().c_str(), failure.c_str());
            check(failure.empty());
            ++replayed;
        }
    }
    check(replayed > 0);
});

}  // namespace
}  // namespace velmora::test
