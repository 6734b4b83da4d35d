#pragma once

#include <cstdint>
#include <expected>
#include <limits>
#include <vector>

#include "core/environment/environment.hpp"
#include "core/term/term_store.hpp"
#include "utils/name_list.hpp"

namespace velmora {

/// Whether samples may name variables that the environment lacks.
enum class ExtraNames : std::uint8_t { Refuse, Ignore };

/// Where the value of each variable of an environment stands in a sample, or among a solution's columns.
class VariableMap {
  public:
    /// Every live variable must be among `names`; of a repeated name the last position counts.
    static std::expected<VariableMap, EvaluationErr> match(const Environment& environment,
                                                           const NameList& names,
                                                           EvaluationErr::Subject subject,
                                                           ExtraNames extra_names = ExtraNames::Refuse);

    /// Forgets the variables at whose position there is a name but nothing to read.
    template <class HoldsValue>
    void keep_positions(HoldsValue holds_value) {
        for (const VarId variable : live_) {
            if (holds_value(positions_[variable])) continue;
            positions_[variable] = nowhere;
            has_gaps_ = true;
        }
    }

    std::size_t slot_count() const { return positions_.size(); }
    const std::vector<VarId>& live_variables() const { return live_; }

    bool has_value(VarId variable) const {
        return variable < slot_count() && positions_[variable] != nowhere;
    }
    /// The variable must have a value.
    std::uint32_t operator[](VarId variable) const { return positions_[variable]; }

    /// Fails unless every factor of every stored term has a value, whatever the coefficient.
    std::expected<void, EvaluationErr> require_factors(const TermStore& terms) const;
    std::expected<void, EvaluationErr> require_live_variables() const;

  private:
    static constexpr std::uint32_t nowhere = std::numeric_limits<std::uint32_t>::max();

    VariableMap(const Environment& environment, EvaluationErr::Subject subject);
    EvaluationErr no_value_for(VarId variable) const;

    Environment environment_;
    EvaluationErr::Subject subject_;
    std::vector<VarId> live_;
    std::vector<std::uint32_t> positions_;  ///< One for each slot of the environment.
    bool has_gaps_ = false;                 ///< Whether some slot has no position.
};

}  // namespace velmora
