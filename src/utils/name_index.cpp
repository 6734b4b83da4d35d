#include "utils/name_index.hpp"

#include <boost/unordered/unordered_flat_map.hpp>
#include <functional>
#include <string>

namespace velmora {
namespace {

struct NameHash : std::hash<std::string_view> {
    using is_transparent = void;
    using is_avalanching = void;
};

}  // namespace

struct NameIndex::Table {
    boost::unordered_flat_map<std::string, std::uint32_t, NameHash, std::equal_to<>> positions;
};

NameIndex::NameIndex() = default;
NameIndex::NameIndex(const NameIndex&) = default;
NameIndex::NameIndex(NameIndex&&) noexcept = default;
NameIndex& NameIndex::operator=(const NameIndex&) = default;
NameIndex& NameIndex::operator=(NameIndex&&) noexcept = default;
NameIndex::~NameIndex() = default;

std::size_t NameIndex::size() const { return table_->positions.size(); }

std::optional<std::uint32_t> NameIndex::find(std::string_view name) const {
    const auto found = table_->positions.find(name);
    if (found == table_->positions.end()) return std::nullopt;
    return found->second;
}

bool NameIndex::insert(std::string_view name, std::uint32_t position) {
    return table_.edit().positions.try_emplace(std::string(name), position).second;
}

void NameIndex::insert_or_assign(std::string_view name, std::uint32_t position) {
    table_.edit().positions.insert_or_assign(std::string(name), position);
}

void NameIndex::erase(std::string_view name) {
    auto& positions = table_.edit().positions;
    if (const auto found = positions.find(name); found != positions.end()) positions.erase(found);
}

void NameIndex::reserve(std::size_t count) { table_.edit().positions.reserve(count); }

}  // namespace velmora
