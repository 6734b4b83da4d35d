// One libFuzzer entry; the build names its target through VELMORA_FUZZ_TARGET.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "round_trips.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const velmora::fuzz::Target target = *velmora::fuzz::target_named(VELMORA_FUZZ_TARGET);
    const auto broken = velmora::fuzz::round_trip(target, {reinterpret_cast<const char*>(data), size});
    if (broken) {
        std::fprintf(stderr, "round trip broken: %s\n", broken->c_str());
        std::abort();
    }
    return 0;
}
