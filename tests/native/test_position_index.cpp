#include <map>
#include <random>
#include <string>
#include <vector>

#include "check.hpp"
#include "utils/position_index.hpp"

namespace velmora::test {
namespace {

/// Names at positions, as an owner keeps them for its index; a free position holds "".
struct Names {
    std::vector<std::string> at;

    NameSource source() const {
        return {this, [](const void* owner, std::uint32_t position) -> std::string_view {
                    return static_cast<const Names*>(owner)->at[position];
                }};
    }
};

/// Every name in `expected` is found at its position, and some that were never inserted or are gone are not.
void check_agrees(const PositionIndex& index, const Names& names,
                  const std::map<std::string, std::uint32_t>& expected, std::size_t names_tried) {
    check(index.size() == expected.size());
    for (std::size_t i = 0; i < names_tried; ++i) {
        const std::string name = "v" + std::to_string(i);
        const auto found = index.find(name, names.source());
        const auto entry = expected.find(name);
        check(entry == expected.end() ? !found : found == entry->second);
    }
}

// Insertions, refused duplicates and erasures in a random order, across many growths, against a map: the
// erasures move the entries after a freed place, which must stay findable.
const Case an_index_agrees_with_a_map_through_insertions_and_erasures([] {
    std::mt19937 random(7);
    Names names;
    PositionIndex index;
    std::map<std::string, std::uint32_t> expected;
    constexpr std::size_t name_count = 3000;
    for (int step = 0; step < 20000; ++step) {
        const std::string name = "v" + std::to_string(random() % name_count);
        if (random() % 3 != 0) {
            const auto position = static_cast<std::uint32_t>(names.at.size());
            names.at.push_back(name);
            const bool inserted = index.insert(name, position, names.source());
            check(inserted == !expected.contains(name));
            if (inserted) expected[name] = position;
        } else if (const auto entry = expected.find(name); entry != expected.end()) {
            index.erase(name, entry->second);
            names.at[entry->second].clear();
            expected.erase(entry);
        }
        if (step % 4000 == 0) check_agrees(index, names, expected, name_count);
    }
    check_agrees(index, names, expected, name_count);

    // A copy shares the table until one of them changes.
    const PositionIndex copy = index;
    const auto [name, position] = *expected.begin();
    index.erase(name, position);
    check(copy.find(name, names.source()) == position && !index.find(name, names.source()));
    check(copy.size() == index.size() + 1);
});

// Names inserted all at once are found as those inserted one by one are; a taken or repeated name among
// them changes nothing.
const Case an_index_takes_many_names_at_once_unless_one_is_taken([] {
    Names names;
    PositionIndex index;
    for (int i = 0; i < 100; ++i) names.at.push_back("a" + std::to_string(i));
    for (std::uint32_t i = 0; i < 100; ++i) check(index.insert(names.at[i], i, names.source()));
    for (int i = 0; i < 50000; ++i) names.at.push_back("b" + std::to_string(i));
    check(index.insert_all(100, 50000, names.source()));
    std::map<std::string, std::uint32_t> expected;
    for (std::uint32_t i = 0; i < names.at.size(); ++i) expected[names.at[i]] = i;
    check_agrees(index, names, expected, 0);
    for (const auto& [name, position] : expected) check(index.find(name, names.source()) == position);

    for (const std::string repeated : {"a7", "c1"}) {
        const auto first = static_cast<std::uint32_t>(names.at.size());
        for (int i = 0; i < 3000; ++i) names.at.push_back("c" + std::to_string(i));
        names.at.push_back(repeated);
        check(!index.insert_all(first, names.at.size() - first, names.source()));
        check(index.size() == expected.size() && !index.find("c5", names.source()));
        check(index.find("a7", names.source()) == 7U);
        names.at.resize(first);
    }
});

const Case reserving_or_erasing_in_an_empty_index_changes_nothing([] {
    Names names{{"a"}};
    PositionIndex index;
    index.reserve(0);
    index.erase("a", 0);
    index.prefetch("a");
    check(index.size() == 0 && !index.find("a", names.source()) && !index.find_candidate("a"));
    index.reserve(100);
    check(index.insert("a", 0, names.source()) && index.find_candidate("a") == 0U);
});

}  // namespace
}  // namespace velmora::test
