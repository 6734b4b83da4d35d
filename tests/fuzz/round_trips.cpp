#include "round_trips.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "core/environment/environment_text.hpp"
#include "core/solution/print/print.hpp"
#include "core/solution/solution_text.hpp"
#include "core/writer/expression_writer.hpp"
#include "core/writer/model_repr.hpp"
#include "core/writer/model_writer.hpp"
#include "hashing/model_hash.hpp"
#include "serialization/blobs.hpp"
#include "translator/lp/lp_translator.hpp"
#include "utils/unicode.hpp"

namespace velmora::fuzz {
namespace {

using enum Target;

constexpr std::array<std::pair<std::string_view, Target>, 7> names{{
    {"environment", Environment},
    {"expression", Expression},
    {"constraints", Constraints},
    {"model", Model},
    {"solution_v0", SolutionV0},
    {"solution_v1", SolutionV1},
    {"lp", Lp},
}};

using Broken = std::optional<std::string>;

/// The environment of the stored fixtures, in which expressions and constraint collections are decoded.
const velmora::Environment& fixture_environment() {
    static const velmora::Environment environment = [] {
        velmora::Environment made = new_environment();
        (void)create_variable(made, "x", Vtype::Binary).value();
        (void)create_variable(made, "s", Vtype::Spin).value();
        (void)create_variable(made, "i", Vtype::Integer, LazyBounds::of({-2.0, 9.0})).value();
        (void)create_variable(made, "r", Vtype::Real).value();
        return made;
    }();
    return environment;
}

/// NaN is unequal to itself, so where one was printed only the bytes are compared.
bool holds_nan(const std::string& text) { return text.contains("NaN") || text.contains("nan"); }

/// Writes `record` without compression and reads it back, until two records in a row are equal. A decoded
/// record may hold what the format cannot (an empty quadratic part without variables, empty lists, ragged
/// flag rows); that goes in the first trip, and without samples a list of flag rows takes a second one. From
/// the second trip on, the bytes written must not change. `text` is what was printed of the record.
template <class Record, class Encode, class Decode, class Equal>
Broken survives(Record record, const std::string& text, Encode encode, Decode decode, Equal equal) {
    std::optional<std::string> settled;
    for (int trip = 0; trip < 3; ++trip) {
        const EncodedBlob blob = encode(record, std::nullopt);
        if (!blob) return "encoding failed: " + blob.error().message();
        if (settled && *blob != *settled) return std::string("a later encoding differs from the second");
        if (trip == 1) settled = *blob;
        auto again = decode(*blob);
        if (!again) return std::string("what was written does not decode");
        const bool nan = holds_nan(text);
        if ((trip > 0 && !nan && equal(record, *again)) || (trip == 2 && nan)) return std::nullopt;
        record = *std::move(again);
    }
    return std::string("the decoded record does not settle");
}

/// An expression by the names of its variables, without zero terms: reading LP text numbers them anew.
using NamedTerms = std::map<std::vector<std::string>, double>;

struct NamedVariable {
    Vtype vtype;
    Bounds bounds;
    bool operator==(const NamedVariable&) const = default;
};

struct NamedModel {
    Sense sense;
    NamedTerms objective;
    std::vector<std::tuple<std::string, NamedTerms, Comparator, double>> constraints;
    std::map<std::string, NamedVariable> variables;  ///< Those that a term holds.
    bool operator==(const NamedModel&) const = default;
};

NamedModel named_contents(const velmora::Model& model) {
    const auto environment = lock_or_panic(model.environment);
    NamedModel named{model.sense, {}, {}, {}};
    const auto terms_of = [&](const velmora::Expression& expression) {
        NamedTerms terms;
        if (expression.offset != 0.0) terms[{}] = expression.offset;
        expression.terms->for_each([&](std::span<const VarId> factors, double coefficient) {
            if (coefficient == 0.0) return;
            std::vector<std::string> names;
            for (const VarId factor : factors) {
                const Variable& variable = environment->at(factor);
                names.emplace_back(variable.name);
                named.variables[std::string(variable.name)] = {variable.vtype, variable.bounds()};
            }
            std::ranges::sort(names);
            terms[names] += coefficient;
        });
        return terms;
    };
    named.objective = terms_of(model.objective);
    for (const auto& [key, constraint] : model.constraints) {
        // A constant on a left side is read as part of the right side.
        NamedTerms lhs = terms_of(constraint.lhs);
        const auto constant = lhs.extract(std::vector<std::string>{});
        const double offset = constant ? constant.mapped() : 0.0;
        named.constraints.emplace_back(key, std::move(lhs), constraint.comparator, constraint.rhs - offset);
    }
    return named;
}

/// The name that LP text gives back: the writer turns line breaks into blanks, and the reader trims it.
std::string name_read_back(std::string name) {
    std::ranges::replace_if(name, [](char c) { return c == '\n' || c == '\r'; }, ' ');
    return std::string(trim(name));
}

/// What the LP writer takes must read back as the same model, and its text must settle after one more trip.
Broken lp_survives(const velmora::Model& model, const std::string& printed) {
    // The writer refuses what LP text cannot hold, such as terms of three variables, which the reader takes.
    const auto written = lp_write_model(model);
    if (!written) return std::nullopt;
    const auto again = lp_read_model(*written);
    if (!again) return "what was written is not read: " + again.error().message();
    if (again->name != name_read_back(model.name) ||
        (!holds_nan(printed) && named_contents(model) != named_contents(*again)))
        return std::string("the model read back differs");
    // Reading numbers the variables in an order of its own.
    const auto settled = lp_write_model(*again);
    if (!settled) return "what was read back is not written: " + settled.error().message();
    const auto third = lp_read_model(*settled);
    if (!third || lp_write_model(*third) != *settled) return std::string("the text does not settle");
    return std::nullopt;
}

Broken lp_round_trip(std::string_view text) {
    const auto model = lp_read_model(text);
    if (!model) return std::nullopt;
    return lp_survives(*model, model_text(*model) + model_repr(*model));
}

Broken environment_round_trip(std::string_view blob) {
    const auto environment = decode_environment_blob(blob);
    if (!environment) return std::nullopt;
    const std::string text = format_environment(*environment) + format_environment_debug(*environment);
    return survives(*environment, text, encode_environment_blob, decode_environment_blob,
                    environments_equal_contents);
}

Broken expression_round_trip(std::string_view blob) {
    const auto decode = [](std::string_view bytes) {
        return decode_expression_blob(bytes, fixture_environment());
    };
    const auto expression = decode(blob);
    if (!expression) return std::nullopt;
    const std::string text = expression_text(*expression) + format_expression_debug(*expression);
    return survives(*expression, text, encode_expression_blob, decode, expression_equal_contents);
}

Broken constraints_round_trip(std::string_view blob) {
    const auto decode = [](std::string_view bytes) {
        return decode_constraints_blob(bytes, fixture_environment());
    };
    const auto constraints = decode(blob);
    if (!constraints) return std::nullopt;
    std::string text = constraint_collection_text(*constraints);
    for (const auto& entry : *constraints) text += format_constraint_debug(entry.constraint);
    return survives(*constraints, text, encode_constraints_blob, decode, constraint_collections_equal);
}

Broken model_round_trip(std::string_view blob) {
    const auto model = decode_model_blob(blob);
    if (!model) return std::nullopt;
    const std::string text = model_text(*model) + model_repr(*model);
    (void)hash_model_content(*model);
    if (Broken broken = lp_survives(*model, text)) return broken;
    return survives(*model, text, encode_model_blob, decode_model_blob, model_equal_contents);
}

/// The payload in an uncompressed envelope of the given version.
std::string wrap_payload(BlobVersion version, std::string_view payload) {
    return *encode_envelope(version, [&](wire::Writer& out) { out.put_bytes(payload); }, std::nullopt);
}

Broken solution_round_trip(BlobVersion version, std::string_view payload) {
    const auto solution = decode_solution_blob(wrap_payload(version, payload));
    if (!solution) return std::nullopt;
    std::string text = solution_repr(*solution) + sample_set_text(*solution);
    text += print_column_layout(*solution, {}) + print_row_layout(*solution, {.layout = PrintLayout::Row});
    return survives(
        *solution, text, encode_solution_blob, decode_solution_blob,
        [](const Solution& a, const Solution& b) { return solution_eq(a, b) && a.sense == b.sense; });
}

}  // namespace

std::optional<Target> target_named(std::string_view name) {
    for (const auto& [known, target] : names)
        if (known == name) return target;
    return std::nullopt;
}

std::optional<std::string> round_trip(Target target, std::string_view input) {
    switch (target) {
        case Environment:
            return environment_round_trip(input);
        case Expression:
            return expression_round_trip(input);
        case Constraints:
            return constraints_round_trip(input);
        case Model:
            return model_round_trip(input);
        case SolutionV0:
            return solution_round_trip(BlobVersion::V0, input);
        case SolutionV1:
            return solution_round_trip(BlobVersion::V1, input);
        case Lp:
            return lp_round_trip(input);
    }
    std::unreachable();
}

}  // namespace velmora::fuzz
