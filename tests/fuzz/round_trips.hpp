// The property that every fuzzer checks: whatever the bytes, a decoder or the LP reader refuses them with an
// ordinary error, or gives an object that prints and that comes back equal from being written and read again.
// A fault is thrown, as everywhere, and so ends the run.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velmora::fuzz {

enum class Target { Environment, Expression, Constraints, Model, SolutionV0, SolutionV1, Lp };

/// The target whose fuzzer and folder of cases bear this name, such as "solution_v0".
std::optional<Target> target_named(std::string_view name);

/// Nothing when the input is refused or survives; otherwise what broke. The two solution targets take a
/// bare payload of their version, the other blob targets a whole blob, and `Lp` a text.
std::optional<std::string> round_trip(Target target, std::string_view input);

}  // namespace velmora::fuzz
