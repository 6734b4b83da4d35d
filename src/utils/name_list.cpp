#include "utils/name_list.hpp"

namespace velmora {

NameList::NameList(std::vector<std::string> names) : record_(Record{.names = std::move(names)}) {}

std::optional<std::uint32_t> NameList::first_position(std::string_view name) const {
    const Record& record = *record_;
    if (record.indexed == 0 && size() != 0) record.first.reserve(size());
    for (; record.indexed < size(); ++record.indexed) {
        const std::string& next = record.names[record.indexed];
        const auto position = static_cast<std::uint32_t>(record.indexed);
        if (!record.first.insert(next, position)) record.last_of_repeated.insert_or_assign(next, position);
    }
    return record.first.find(name);
}

std::optional<std::uint32_t> NameList::last_position(std::string_view name) const {
    const auto first = first_position(name);
    if (record_->last_of_repeated.size() == 0) return first;
    const auto last = record_->last_of_repeated.find(name);
    return last ? last : first;
}

void NameList::push_back(std::string name) { record_.edit().names.push_back(std::move(name)); }

}  // namespace velmora
