#include "serialization/versions/v0/environment.hpp"

namespace velmora {
namespace {

/// `Positions` and `Names` are the first of four fields, one for each type. The bounds take four fields too.
enum EnvironmentField : wire::FieldNumber {
    Varcount = 2,
    Positions = 3,
    Names = 7,
    IntegerBounds = 11,
    RealBounds = 15,
    VariablesLen = 19,
    Ghosts = 20,
};

constexpr std::size_t live_types = std::to_underlying(Vtype::Ghost);

using PositionsByType = std::array<std::vector<VarId>, vtype_names.size()>;

PositionsByType positions_by_type(const EnvironmentRecord& record) {
    PositionsByType positions;
    for (VarId position = 0; const Variable& variable : record.variables)
        positions[std::to_underlying(variable.vtype)].push_back(position++);
    return positions;
}

void encode_bounds(wire::Writer& out, wire::FieldNumber field, const EnvironmentRecord& record,
                   const std::vector<VarId>& positions) {
    const auto side_of = [&](Bound Bounds::* side) {
        return positions |
               std::views::transform([&record, side](VarId id) { return record.at(id).bounds().*side; });
    };
    const auto sides = {&Bounds::lower, &Bounds::upper};
    for (const auto side : sides) out.packed_numbers(field++, side_of(side), &Bound::has_value);
    for (const auto side : sides) {
        out.packed_reals(field++, side_of(side) | std::views::filter(&Bound::has_value),
                         [](const Bound& bound) { return *bound; });
    }
}

void encode_live_variables(wire::Writer& out, const EnvironmentRecord& record,
                           const PositionsByType& positions) {
    out.number(Varcount, record.varcount());
    for (wire::FieldNumber type = 0; type < live_types; ++type)
        out.packed_numbers(Positions + type, positions[type]);
    for (wire::FieldNumber type = 0; type < live_types; ++type) {
        for (const VarId id : positions[type]) out.bytes_element(Names + type, record.at(id).name);
    }
    encode_bounds(out, IntegerBounds, record, positions[std::to_underlying(Vtype::Integer)]);
    encode_bounds(out, RealBounds, record, positions[std::to_underlying(Vtype::Real)]);
}

/// The side of the `index`-th variable of its type; `taken` counts the values that earlier ones have used.
Decoded<Bound> take_bound(const SerEnvironment::Side& side, std::size_t index, std::size_t& taken) {
    if (index < side.is_bounded.size()) {
        if (!side.is_bounded[index]) return unbounded;
        if (taken < side.values.size()) return side.values[taken++];
    }
    return decode_error("the environment has fewer bounds than variables");
}

/// The slots start as ghosts.
Decoded<void> fill_slots(EnvironmentRecord& record, Vtype vtype, SerEnvironment::Group& group) {
    if (group.names.size() < group.positions.size())
        return decode_error("the environment has fewer names than variables");
    std::size_t lower_taken = 0;
    std::size_t upper_taken = 0;
    for (std::size_t i = 0; i < group.positions.size(); ++i) {
        Bounds bounds = default_bounds(vtype);
        if (takes_bounds(vtype)) {
            bounds.lower = TRY(take_bound(group.lower, i, lower_taken));
            bounds.upper = TRY(take_bound(group.upper, i, upper_taken));
        }
        if (!record.variables_lookup.insert(group.names[i], group.positions[i], record.names()))
            return decode_error("the variable name '", group.names[i], "' is listed twice");
        record.variables[group.positions[i]] = {std::move(group.names[i]), vtype, bounds};
    }
    return {};
}

Decoded<void> check_each_slot_listed_once(const SerEnvironment& message, std::uint64_t slots) {
    std::uint64_t listed = 0;
    for (const auto& group : message.groups) listed += group.positions.size();
    if (listed < slots)
        return decode_error("the environment lists only ", listed, " of its ", slots, " slots");
    std::vector<bool> is_listed(slots);
    for (const auto& group : message.groups) {
        for (const VarId position : group.positions) {
            if (position >= slots)
                return decode_error("slot ", position, " is past the end of an environment of size ", slots);
            if (is_listed[position]) return decode_error("slot ", position, " is listed twice");
            is_listed[position] = true;
        }
    }
    return {};
}

}  // namespace

void encode_ser_environment(wire::Writer& out, const Environment& environment) {
    const auto record = lock_or_panic(environment);
    const PositionsByType positions = positions_by_type(*record);
    encode_live_variables(out, *record, positions);
    out.number(VariablesLen, record->variables.size());
    out.packed_numbers(Ghosts, positions[std::to_underlying(Vtype::Ghost)]);
}

void encode_environment_for_hash(wire::Writer& out, const Environment& environment) {
    const auto record = lock_or_panic(environment);
    encode_live_variables(out, *record, positions_by_type(*record));
}

Decoded<SerEnvironment> read_ser_environment(wire::Reader& reader) {
    SerEnvironment message;
    auto& [binary, spin, integer, real, ghosts] = message.groups;
    TRY(read_message(reader, "SerEnvironment",
                     {
                         {Varcount, "varcount", message.varcount},
                         {Positions, "binary", binary.positions},
                         {Positions + 1, "spin", spin.positions},
                         {Positions + 2, "integer", integer.positions},
                         {Positions + 3, "real", real.positions},
                         {Names, "binary_names", binary.names},
                         {Names + 1, "spin_names", spin.names},
                         {Names + 2, "integer_names", integer.names},
                         {Names + 3, "real_names", real.names},
                         {IntegerBounds, "integer_bounds_bounded_lower", integer.lower.is_bounded},
                         {IntegerBounds + 1, "integer_bounds_bounded_upper", integer.upper.is_bounded},
                         {IntegerBounds + 2, "integer_bounds_lower", integer.lower.values},
                         {IntegerBounds + 3, "integer_bounds_upper", integer.upper.values},
                         {RealBounds, "real_bounds_bounded_lower", real.lower.is_bounded},
                         {RealBounds + 1, "real_bounds_bounded_upper", real.upper.is_bounded},
                         {RealBounds + 2, "real_bounds_lower", real.lower.values},
                         {RealBounds + 3, "real_bounds_upper", real.upper.values},
                         {VariablesLen, "variables_len", message.variables_len},
                         {Ghosts, "ghosts", ghosts.positions},
                     }));
    return message;
}

Decoded<Environment> from_ser_environment(SerEnvironment message) {
    const Environment environment = new_environment();
    const std::uint64_t slots = message.variables_len != 0 ? message.variables_len : message.varcount;
    TRY(check_each_slot_listed_once(message, slots));

    const auto record = lock_or_panic(environment);
    record->variables.resize(slots);
    record->ghost_vars = std::move(message.groups[std::to_underlying(Vtype::Ghost)].positions);
    record->variables_lookup.reserve(record->varcount());
    for (std::size_t type = 0; type < live_types; ++type)
        TRY(fill_slots(*record, static_cast<Vtype>(type), message.groups[type]));
    // A blob holds no eras: every ghost slot counts as emptied by one removal, after what was encoded with
    // it.
    if (!record->ghost_vars.empty()) {
        record->era = 1;
        record->removal_eras.resize(slots);
        for (const VarId ghost : record->ghost_vars) record->removal_eras[ghost] = 1;
    }
    return environment;
}

}  // namespace velmora
