#include "serialization/versions/v0/expression.hpp"

#include <algorithm>

#include "serialization/wire/sparse.hpp"

namespace velmora {
namespace {

enum ExpressionField : wire::FieldNumber {
    NumVariables = 1,
    Active,
    Offset,
    Linear,
    QuadSize,
    QuadNeighborhoodIndices,
    QuadNeighborhoods,
    QuadNeighborhoodsValues,
    QuadNeighborhoodsLen,
    HoSize,
    HoValues,
    HoIndices,
    HoLens,
};

struct SerExpression {
    std::uint32_t num_variables = 0;
    wire::SparseList<VarId> active;
    double offset = 0.0;
    wire::SparseList<LinearTerm> linear;
    std::uint32_t quad_size = 0;
    std::vector<VarId> quad_neighborhood_indices;
    std::vector<VarId> quad_neighborhoods;
    std::vector<double> quad_neighborhoods_values;
    std::vector<std::uint32_t> quad_neighborhoods_len;
    std::uint32_t ho_size = 0;
    std::vector<double> ho_values;
    std::vector<VarId> ho_indices;
    std::vector<std::uint32_t> ho_lens;
};

void encode_quadratic(wire::Writer& out, const std::vector<QuadraticTerm>& terms) {
    struct Row {
        VarId variable;
        std::size_t length;
    };
    std::vector<Row> rows;
    for (auto term = terms.begin(); term != terms.end();
         term += static_cast<std::ptrdiff_t>(rows.back().length)) {
        const auto row_end =
            std::find_if(term, terms.end(), [&](const auto& next) { return next.u != term->u; });
        rows.push_back({term->u, static_cast<std::size_t>(row_end - term)});
    }
    out.packed_numbers(QuadNeighborhoodIndices, rows, &Row::variable);
    out.packed_numbers(QuadNeighborhoods, terms, &QuadraticTerm::v);
    out.packed_reals(QuadNeighborhoodsValues, terms, &QuadraticTerm::coefficient);
    out.packed_numbers(QuadNeighborhoodsLen, rows, &Row::length);
}

void encode_higher_order(wire::Writer& out, const std::vector<HigherOrderTerm>& terms) {
    out.number(HoSize, terms.size());
    out.packed_reals(HoValues, terms, &HigherOrderTerm::coefficient);
    out.packed_numbers(HoIndices,
                       terms | std::views::transform(&HigherOrderTerm::factors) | std::views::join);
    out.packed_numbers(HoLens, terms, [](const HigherOrderTerm& term) { return term.factors.size(); });
}

/// Sorts the terms and leaves one for each key, with the coefficient `combine(earlier, later)`.
template <class Term, class Combine>
void put_in_order(std::vector<Term>& terms, Combine combine) {
    const auto is_before = [](const Term& a, const Term& b) { return a.key() < b.key(); };
    if (std::ranges::adjacent_find(terms, std::not_fn(is_before)) == terms.end()) return;
    std::ranges::stable_sort(terms, is_before);
    std::vector<Term> merged;
    for (Term& term : terms) {
        if (merged.empty() || is_before(merged.back(), term)) {
            merged.push_back(std::move(term));
        } else {
            merged.back().coefficient = combine(merged.back().coefficient, term.coefficient);
        }
    }
    terms = std::move(merged);
}

Decoded<std::vector<QuadraticTerm>> quadratic_terms(const SerExpression& message) {
    const auto& partners = message.quad_neighborhoods;
    const auto& values = message.quad_neighborhoods_values;
    const std::size_t available = std::min(partners.size(), values.size());
    const std::size_t rows =
        std::min(message.quad_neighborhood_indices.size(), message.quad_neighborhoods_len.size());
    std::vector<QuadraticTerm> terms;
    terms.reserve(available);
    for (std::size_t row = 0, next = 0; row < rows; ++row) {
        const VarId u = message.quad_neighborhood_indices[row];
        const std::size_t end = next + message.quad_neighborhoods_len[row];
        if (end > available) return decode_error("the quadratic terms run past the end of their lists");
        for (; next < end; ++next)
            terms.push_back({std::min(u, partners[next]), std::max(u, partners[next]), values[next]});
    }
    put_in_order(terms, std::plus());
    return terms;
}

Decoded<std::vector<HigherOrderTerm>> higher_order_terms(const SerExpression& message) {
    std::span<const VarId> indices = message.ho_indices;
    std::vector<HigherOrderTerm> terms;
    for (std::size_t term = 0; term < std::min(message.ho_values.size(), message.ho_lens.size()); ++term) {
        const std::size_t degree = message.ho_lens[term];
        if (degree > indices.size())
            return decode_error("the higher-order terms run past the end of their lists");
        if (degree < 3) return decode_error("a higher-order term has fewer than three variables");
        terms.push_back({Factors(indices.data(), indices.data() + degree), message.ho_values[term]});
        std::ranges::sort(terms.back().factors);
        indices = indices.subspan(degree);
    }
    put_in_order(terms, [](double, double later) { return later; });
    return terms;
}

/// Adds the marks that the terms call for and a sound message has already.
void mark_term_variables(Terms& terms) {
    std::vector<VarId>& marks = terms.active;
    std::vector<bool> is_marked(marks.empty() ? 0 : std::size_t{marks.back()} + 1);
    for (const VarId variable : marks) is_marked[variable] = true;
    const std::size_t stored = marks.size();
    terms.for_each([&](std::span<const VarId> factors, double) {
        for (const VarId variable : factors) {
            if (variable >= is_marked.size() || !is_marked[variable]) marks.push_back(variable);
        }
    });
    if (marks.size() == stored) return;
    std::ranges::sort(marks);
    marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
}

Decoded<UnboundExpression> from_ser_expression(SerExpression message) {
    if (!std::in_range<VarId>(std::max(message.active.length, message.linear.length)))
        return decode_error("the expression has more variables than an environment can hold");
    Terms terms{.linear = std::move(message.linear.entries), .active = std::move(message.active.entries)};
    if (message.quad_size != 0) terms.quadratic = TRY(quadratic_terms(message));
    if (message.ho_size != 0) terms.higher_order = TRY(higher_order_terms(message));
    mark_term_variables(terms);
    const std::uint64_t past_last_mark = terms.active.empty() ? 0 : std::uint64_t{terms.active.back()} + 1;
    const std::uint64_t active_length = std::max(message.active.length, past_last_mark);
    // The writer gives a quadratic part the length of the marks, so without marks it could not store one.
    const bool has_quadratic = message.quad_size != 0 && active_length != 0;
    return UnboundExpression{message.offset, TermStore(std::move(terms), has_quadratic, active_length)};
}

}  // namespace

void encode_ser_expression(wire::Writer& out, const Expression& expression) {
    const Terms& terms = *expression.terms;
    const std::uint64_t length = expression.terms.active_length();
    out.number(NumVariables, expression.num_variables());
    write_sparse(out, Active, length, 1, terms.active, std::identity(), [&](VarId) { out.put_number(1); });
    out.real(Offset, expression.offset);
    write_sparse(out, Linear, length, sizeof(double), terms.linear, &LinearTerm::variable,
                 [&](const LinearTerm& term) { out.put_real(term.coefficient); });
    if (expression.terms.has_quadratic()) {
        out.number(QuadSize, length);
        encode_quadratic(out, terms.quadratic);
    }
    encode_higher_order(out, terms.higher_order);
}

Decoded<UnboundExpression> read_ser_expression(wire::Reader& reader) {
    SerExpression message;
    TRY(read_message(
        reader, "SerExpression",
        {
            {NumVariables, "num_variables", message.num_variables},
            {Active, "active", message.active},
            {Offset, "offset", message.offset},
            {Linear, "linear", message.linear},
            {QuadSize, "quad_size", message.quad_size},
            {QuadNeighborhoodIndices, "quad_neighborhood_indices", message.quad_neighborhood_indices},
            {QuadNeighborhoods, "quad_neighborhoods", message.quad_neighborhoods},
            {QuadNeighborhoodsValues, "quad_neighborhoods_values", message.quad_neighborhoods_values},
            {QuadNeighborhoodsLen, "quad_neighborhoods_len", message.quad_neighborhoods_len},
            {HoSize, "ho_size", message.ho_size},
            {HoValues, "ho_values", message.ho_values},
            {HoIndices, "ho_indices", message.ho_indices},
            {HoLens, "ho_lens", message.ho_lens},
        }));
    return from_ser_expression(std::move(message));
}

Decoded<Expression> bind_expression(UnboundExpression expression, const Environment& environment) {
    const std::vector<VarId>& marks = expression.terms->active;
    const std::size_t slots = lock_or_panic(environment)->variables.size();
    if (!marks.empty() && marks.back() >= slots)
        return decode_error("variable ", marks.back(), " is past the end of an environment of size ", slots);
    // Marks of live slots mean their variables now, and a mark of a ghost slot the removed variable: so the
    // record is of the present era, and stale once another variable takes a slot that it marks.
    const Era era = lock_or_panic(environment)->era;
    return Expression{environment, expression.offset, std::move(expression.terms), era};
}

}  // namespace velmora
