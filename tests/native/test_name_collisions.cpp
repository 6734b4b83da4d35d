#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check.hpp"
#include "core/environment/environment.hpp"
#include "translator/lp/lp_translator.hpp"
#include "utils/position_index.hpp"

namespace velmora::test {
namespace {

/// Two names whose hash bits in an index are equal, which Python cannot find, as it sees no hash.
std::pair<std::string, std::string> colliding_names() {
    std::vector<std::string> names;
    const NameSource source{&names, [](const void* owner, std::uint32_t position) -> std::string_view {
                                return (*static_cast<const std::vector<std::string>*>(owner))[position];
                            }};
    PositionIndex index;
    for (std::size_t i = 0;; ++i) {
        std::string name = "n" + std::to_string(i);
        if (const auto position = index.find_candidate(name)) return {names[*position], name};
        index.insert(name, static_cast<std::uint32_t>(names.size()), source);
        names.push_back(std::move(name));
    }
}

const Case names_that_share_their_hash_bits_stay_apart([] {
    const auto [first, second] = colliding_names();
    check(first != second);

    const Environment environment = new_environment();
    const VarRef a = *create_variable(environment, first);
    const auto record = lock_or_panic(environment);
    check(record->variables_lookup.find_candidate(second) == a.id);
    check(record->find_live(first) == a.id && !record->find_live(second));
});

// The LP reader takes the slot that the index points to only once the names agree.
const Case an_lp_name_that_shares_the_hash_bits_of_another_is_a_variable_of_its_own([] {
    const auto [first, second] = colliding_names();
    const auto model = lp_read_model("Minimize\n 2 " + second + " + 3 " + first + " + " + second +
                                     "\nSubject To\n c: " + first + " + " + second + " <= 1\nBinaries\n" +
                                     first + "\nEnd\n");
    check(model.has_value());
    const auto record = lock_or_panic(model->environment);
    check(record->variables.size() == 2);
    check(record->variables[0].name == first && record->variables[0].vtype == Vtype::Binary);
    check(record->variables[1].name == second && record->variables[1].vtype == Vtype::Real);
});

}  // namespace
}  // namespace velmora::test
