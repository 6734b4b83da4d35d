#include <charconv>

#include "translator/solution/sample_rows.hpp"
#include "utils/expected.hpp"

namespace velmora {
namespace {

template <class... Pieces>
std::unexpected<SolutionTranslationErr> malformed(const Pieces&... pieces) {
    return std::unexpected(SolutionTranslationErr{concat("QCTRL result is malformed: ", pieces..., '.')});
}

/// The number in the first pair of brackets that is not empty.
std::optional<std::uint64_t> bracketed_number(std::string_view name) {
    std::size_t open = name.find('[');
    while (open != name.npos && name.substr(open).starts_with("[]")) open = name.find('[', open + 1);
    const std::size_t close = name.find(']', open);
    if (close == name.npos) return std::nullopt;

    std::string_view digits = name.substr(open + 1, close - open - 1);
    if (digits.starts_with('+')) digits.remove_prefix(1);
    std::uint64_t number = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
    if (error != std::errc() || end != digits.end()) return std::nullopt;
    return number;
}

/// For each variable number, the position of its bit.
using PositionMap = std::vector<std::optional<std::uint64_t>>;

std::expected<PositionMap, SolutionTranslationErr> bitstring_index_map_from_keys(
    const BitPositions& index_map) {
    PositionMap positions(index_map.size());
    for (const auto& [name, position] : index_map) {
        const auto number = bracketed_number(name);
        if (!number) return malformed("the variable name '", name, "' has no number in brackets");
        // A sample needs every number from 0 on, so none can reach a number beyond the count of names.
        if (*number < positions.size()) positions[*number] = position;
    }
    return positions;
}

std::expected<void, SolutionTranslationErr> read_sample(std::string_view bitstring,
                                                        const PositionMap& positions,
                                                        std::vector<std::int64_t>& sample) {
    for (const char character : bitstring) {
        if (character < '0' || character > '9')
            return malformed("the bitstring '", bitstring, "' holds more than digits");
    }
    sample.resize(bitstring.size());
    for (std::size_t number = 0; number < sample.size(); ++number) {
        if (number >= positions.size() || !positions[number]) {
            return malformed("no variable has the number ", number);
        }
        if (*positions[number] >= bitstring.size()) {
            return malformed("the bitstring '", bitstring, "' has no position ", *positions[number]);
        }
        sample[number] = bitstring[*positions[number]] - '0';
    }
    return {};
}

}  // namespace

TranslatedSolution solution_from_qctrl_result(const Histogram& distribution, const BitPositions& index_map,
                                              const Environment& environment) {
    const PositionMap positions = TRY(bitstring_index_map_from_keys(index_map));
    const std::size_t width = distribution.empty() ? 0 : distribution.front().first.size();
    Solution solution = solution_for_samples(environment, distribution.size(), width);
    std::vector<std::int64_t> sample;
    for (const auto& [bitstring, count] : distribution) {
        TRY(read_sample(bitstring, positions, sample));
        TRY(solution_push_sample<std::int64_t>(solution, sample, count));
    }
    return solution;
}

}  // namespace velmora
