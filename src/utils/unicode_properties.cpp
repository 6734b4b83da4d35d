#include "utils/unicode_properties.hpp"

#include <array>
#include <utility>

namespace velmora {
namespace {

#include "unicode_tables.inc"

}  // namespace

UnicodeVersion unicode_tables_version() { return tables_version; }

bool has_property(char32_t code, UnicodeProperty property) {
    if (code >= block_of.size() << block_shift) return false;
    const std::size_t block = block_of[code >> block_shift];
    const std::size_t set = set_of[(block << block_shift) | (code & ((1U << block_shift) - 1))];
    return (properties_of_set[set] & std::to_underlying(property)) != 0;
}

}  // namespace velmora
