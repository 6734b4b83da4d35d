#include "py_bindings/py_index.hpp"
#include "py_bindings/py_translator/solution/result_translator.hpp"

namespace velmora::py {
namespace {

/// A dict from texts to integers that are not negative.
struct NumbersByText {
    std::vector<std::pair<std::string, std::uint64_t>> entries;
};

}  // namespace

template <>
struct Converter<NumbersByText> {
    static NumbersByText from(const Object& object) {
        NumbersByText dict;
        for_each_dict_item(object, [&](const Object& text, const Object& number) {
            dict.entries.push_back({extract<std::string>(text), extract<NonNegative>(number).value});
        });
        return dict;
    }
};

namespace {

constexpr auto to_zu_doc = R"(Convert a QCTRL result to our solution format.

The measured bits are stored as 0 and 1, also for Spin variables.

Parameters
----------
result : dict[str, Any]
    Holds "solution_bitstring", "solution_bitstring_cost", "final_bitstring_distribution" and
    "variables_to_bitstring_index_map". In that map a name such as "n[3]" stands for the
    variable at position 3 of the environment. A missing entry is a
    `SolutionTranslationError`.)";

template <class T>
const T& require_entry(const std::optional<T>& entry, std::string_view key) {
    if (!entry) raise(SolutionTranslationErr{concat("QCTRL result does not contain a '", key, "'.")});
    return *entry;
}

SharedSolution translate(std::optional<std::string_view> solution_bitstring,
                         std::optional<double> solution_bitstring_cost,
                         const std::optional<NumbersByText>& final_bitstring_distribution,
                         const std::optional<NumbersByText>& variables_to_bitstring_index_map,
                         std::optional<Timing> timing, std::optional<Environment> env) {
    const Environment environment = current_environment(std::move(env));
    require_entry(solution_bitstring, "solution_bitstring");
    require_entry(solution_bitstring_cost, "solution_bitstring_cost");
    const auto& distribution = require_entry(final_bitstring_distribution, "final_bitstring_distribution");
    const auto& index_map =
        require_entry(variables_to_bitstring_index_map, "variables_to_bitstring_index_map");
    return finish_solution(solution_from_qctrl_result(distribution.entries, index_map.entries, environment),
                           timing);
}

Object to_zu(const Object& result, std::optional<Timing> timing, std::optional<Environment> env) {
    return run_helper_script(script::qctrl_to_zu, "extract", result, timing, std::move(env));
}

}  // namespace

ClassSpec describe_class(Type<QctrlTranslator>) {
    static const std::string doc = concat(to_zu_doc, to_zu_doc_ending);
    return {
        .name = "QctrlTranslator",
        .module = translator_module,
        .doc = "Utility class for converting between a QCTRL solution and our solution format.",
        .members = {
            static_method<
                translate,
                "translate(solution_bitstring, solution_bitstring_cost, final_bitstring_distribution, variables_to_bitstring_index_map, timing=None, env=None)">(),
            static_method<to_zu, "to_zu(result, timing=None, env=None)">(doc),
        }};
}

}  // namespace velmora::py
