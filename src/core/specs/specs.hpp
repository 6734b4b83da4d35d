// What a model uses, or what a consumer of models accepts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/sense.hpp"
#include "core/variable/vtype.hpp"

namespace velmora {

struct Model;

enum class ConstraintType : std::uint8_t { Unconstrained, Equality, Inequality, LessEqual, GreaterEqual };

inline constexpr std::array<std::string_view, 5> constraint_type_names{
    "Unconstrained", "Equality", "Inequality", "LessEqual", "GreaterEqual"};

/// A set of the members of an enumeration with up to eight of them.
template <class Enum>
class EnumSet {
  public:
    void insert(Enum member) { bits_ |= 1U << std::to_underlying(member); }
    bool is_subset_of(EnumSet other) const { return (bits_ & ~other.bits_) == 0; }

    /// Ascending.
    std::vector<Enum> members() const {
        std::vector<Enum> found;
        for (int value = 0; value < 8; ++value) {
            if ((bits_ >> value & 1) != 0) found.push_back(static_cast<Enum>(value));
        }
        return found;
    }

  private:
    std::uint8_t bits_ = 0;
};

/// An absent field restricts nothing in a requirement, and meets nothing in what is tested against one.
struct ModelSpecs {
    std::optional<Sense> sense;
    std::optional<EnumSet<Vtype>> vtypes;
    std::optional<EnumSet<ConstraintType>> constraints;
    std::optional<std::uint64_t> max_degree;
    std::optional<std::uint64_t> max_constraint_degree;
    std::optional<std::uint64_t> max_num_variables;
};

EnumSet<Vtype> vtype_set(const std::vector<Vtype>& vtypes);

/// `Inequality` brings `LessEqual` and `GreaterEqual` with it.
EnumSet<ConstraintType> constraint_type_set(const std::vector<ConstraintType>& types);

/// Every field is present.
ModelSpecs model_specs(const Model& model);

bool specs_satisfied(const ModelSpecs& tested, const ModelSpecs& requirement);

std::string format_model_specs(const ModelSpecs& specs);

}  // namespace velmora
