#include "py_bindings/binding/members.hpp"
#include "py_bindings/binding/numpy.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_translator/helper_script.hpp"
#include "py_bindings/py_translator/translators.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

namespace doc {

constexpr auto to_zu = R"(Convert a `dimod.BinaryQuadraticModel` into a model.

Parameters
----------
bqm : dimod.BinaryQuadraticModel
    The labels of its variables become their names.
name : str, optional
    The name of the model.

Returns
-------
Model
    A new model with an environment of its own.

Raises
------
TypeError
    If `bqm` is no BQM, or a label is no str.
VariableNamesError
    If a label is no valid name for a variable.)";

constexpr auto from_zu = R"(Convert a model into a `dimod.BinaryQuadraticModel`.

The BQM has every variable of the model's environment. The model must be one that
`QuboTranslator.from_zu` takes, and is otherwise refused with the same errors.)";

}  // namespace doc

Vtype vtype_of_vartype(std::string_view vartype) {
    const auto upper = extract<std::string>(call(make_str(vartype).attr("upper")));
    if (upper == "SPIN") return Vtype::Spin;
    if (upper == "BINARY") return Vtype::Binary;
    throw PyError(PyExc_TypeError, concat("unknown vartype '", vartype, '\''));
}

using Values = InputArray<double, 1>;
using Indices = InputArray<std::uint64_t, 1>;

std::expected<Model, MatrixTranslationError> translate(const Object& vars, double offset, Values linears,
                                                       Indices linear_indices, Values quads,
                                                       Indices quads_rows, Indices quads_cols,
                                                       std::string_view vartype,
                                                       std::optional<std::string_view> name) {
    const Vtype vtype = vtype_of_vartype(vartype);
    const auto variable_names = extract<std::vector<std::string>>(vars);
    return model_from_bqm_arrays(name, vtype, variable_names,
                                 {offset, linears.values(), linear_indices.values(), quads.values(),
                                  quads_rows.values(), quads_cols.values()});
}

Object to_zu(const Object& bqm, const std::optional<Object>& name) {
    return run_helper_script(script::bqm_to_zu, "extract", bqm, name);
}

template <class Element>
Object field_array(std::span<const QuadraticTerm> terms, auto field) {
    return make_array<Element>(terms.size(), [&](std::size_t i) { return terms[i].*field; });
}

/// Sets every entry, row by row: the pairs above the diagonal and zeros elsewhere. False, with the entries
/// left unfinished, when a pair is 0, which dimod would pass over where the arrays add it, or when the pairs
/// are not ascending above the diagonal.
bool fill_upper_triangle(std::span<const QuadraticTerm> pairs, std::size_t n, std::span<double> entries) {
    auto pair = pairs.begin();
    for (std::size_t u = 0; u < n; ++u) {
        const auto row = entries.subspan(u * n, n);
        std::size_t column = u + 1;
        std::fill_n(row.begin(), column, 0.0);
        for (; pair != pairs.end() && pair->u == u; ++pair) {
            if (pair->v < column || pair->v >= n || pair->coefficient == 0.0) return false;
            std::fill(row.begin() + column, row.begin() + pair->v, 0.0);
            row[pair->v] = pair->coefficient;
            column = pair->v + 1;
        }
        std::fill(row.begin() + column, row.end(), 0.0);
    }
    return pair == pairs.end();
}

/// dimod adds the interactions of arrays one by one, each at its sorted place, and those of a dense matrix in
/// order at the ends of its neighbourhoods. So a matrix at least half full is the faster way: the
/// interactions above its diagonal, which dimod adds to the zeros below it. Nothing for a sparser one.
std::optional<Object> upper_triangle(const BqmArrays& arrays) {
    const std::size_t n = arrays.linear.size();
    if (arrays.quadratic.empty() || 4 * arrays.quadratic.size() < n * n) return std::nullopt;
    bool is_filled = false;
    Object matrix = make_matrix(n, n, [&](std::span<double> entries) {
        is_filled = fill_upper_triangle(arrays.quadratic, n, entries);
    });
    if (!is_filled) return std::nullopt;
    return matrix;
}

Object from_zu(const Model& model) {
    const BqmArrays arrays = or_raise(bqm_arrays_from_model(model));
    if (std::optional<Object> matrix = upper_triangle(arrays)) {
        // The arrays' offset is added to 0.0, and the matrix's is set.
        return run_helper_script(script::bqm_from_zu_dense, "to_bqm", 0.0 + arrays.offset,
                                 make_array(arrays.linear), *std::move(matrix), vtype_name(arrays.vtype),
                                 arrays.variable_names);
    }
    return run_helper_script(script::bqm_from_zu, "to_bqm", arrays.offset, make_array(arrays.linear),
                             field_array<double>(arrays.quadratic, &QuadraticTerm::coefficient),
                             field_array<std::int32_t>(arrays.quadratic, &QuadraticTerm::u),
                             field_array<std::int32_t>(arrays.quadratic, &QuadraticTerm::v),
                             vtype_name(arrays.vtype), arrays.variable_names);
}

}  // namespace

ClassSpec describe_class(Type<BqmTranslator>) {
    return {
        .name = "BqmTranslator",
        .module = translator_module,
        .doc = "Utility class for converting between dimod.BinaryQuadraticModel (BQM) and symbolic\nmodels.",
        .members = {
            static_method<
                translate,
                "translate(vars, offset, linears, linear_indices, quads, quads_rows, quads_cols, vartype, name=None)">(),
            static_method<to_zu, "to_zu(bqm, name=None)">(doc::to_zu),
            static_method<from_zu, "from_zu(model)">(doc::from_zu),
        }};
}

}  // namespace velmora::py
