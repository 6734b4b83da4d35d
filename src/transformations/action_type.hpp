#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

namespace velmora {

/// What a step of a run did.
enum class ActionType : std::uint8_t {
    DidTransform,
    DidAnalysis,
    DidAnalysisTransform,
    DidIfElse,
    DidPipeline,
    DidNothing,
};

inline constexpr std::array<std::string_view, 6> action_names{
    "DidTransform", "DidAnalysis", "DidAnalysisTransform", "DidIfElse", "DidPipeline", "DidNothing"};

constexpr std::string_view action_name(ActionType action) { return action_names[std::to_underlying(action)]; }

}  // namespace velmora
