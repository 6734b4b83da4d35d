#include "core/writer/model_writer.hpp"

#include "core/writer/expression_writer.hpp"
#include "utils/debug_text.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

void write_constraint(TextWriter& writer, const Constraint& constraint) {
    write_expression(writer, constraint.lhs);
    writer.write_wrapped_token(comparator_token(constraint.comparator));
    writer.write_fitted(concat(constraint.rhs));
}

/// In a large model every name is a cache miss. Asked for while the constraint before is written, the names
/// of one constraint arrive together.
void prefetch_names(const Expression& expression) {
    const auto environment = lock_or_panic(expression.environment);
    for (const VarId id : expression.terms->active) {
        if (id < environment->variables.size()) __builtin_prefetch(&environment->variables[id]);
    }
}

/// Calls `write(entry)` for each entry, in order.
template <class Write>
void for_each_prefetched(const ConstraintCollection& constraints, Write write) {
    if (!constraints.empty()) prefetch_names(constraints[0].constraint.lhs);
    for (std::size_t i = 0; i < constraints.size(); ++i) {
        if (i + 1 < constraints.size()) prefetch_names(constraints[i + 1].constraint.lhs);
        write(constraints[i]);
    }
}

void write_constraints(TextWriter& writer, const ConstraintCollection& constraints) {
    for_each_prefetched(constraints, [&, is_first = true](const auto& entry) mutable {
        if (!std::exchange(is_first, false)) writer.write_newline_indent();
        writer.write_fitted(entry.key + ": ");
        writer.indent += 2;
        write_constraint(writer, entry.constraint);
        writer.indent -= 2;
    });
}

void write_section_title(TextWriter& writer, std::string_view title) {
    writer.indent = 0;
    writer.write_newline_indent();
    writer.write_fitted(title);
    writer.indent = 2;
    writer.write_newline_indent();
}

void write_bound_line(TextWriter& writer, const Variable& variable) {
    const auto [lower, upper] = variable.bounds();
    if (lower) {
        writer.write_fitted(concat(*lower));
        writer.write_wrapped_token("<=");
    }
    writer.write_fitted(variable.name);
    if (upper) {
        writer.write_wrapped_token("<=");
        writer.write_fitted(concat(*upper));
    } else if (!lower) {
        writer.write_separator();
        writer.write_fitted("unbounded");
    }
}

void write_variables(TextWriter& writer, const std::vector<Variable>& variables) {
    for (bool is_first = true; const Variable& variable : variables) {
        if (!takes_bounds(variable.vtype)) continue;
        std::exchange(is_first, false) ? write_section_title(writer, "Bounds")
                                       : writer.write_newline_indent();
        write_bound_line(writer, variable);
    }
    for (const Vtype vtype : {Vtype::Binary, Vtype::Spin, Vtype::Integer, Vtype::Real}) {
        for (bool is_first = true; const Variable& variable : variables) {
            if (variable.vtype != vtype) continue;
            std::exchange(is_first, false) ? write_section_title(writer, vtype_name(vtype))
                                           : writer.write_separator();
            writer.write_fitted(variable.name);
        }
    }
}

}  // namespace

std::string constraint_to_string(const Constraint& constraint) {
    TextWriter writer;
    write_constraint(writer, constraint);
    return std::move(writer.text);
}

void append_constraint_texts(std::string& text, const ConstraintCollection& constraints,
                             std::string_view separator) {
    TextWriter writer{.text = std::move(text)};
    for_each_prefetched(constraints, [&, is_first = true](const auto& entry) mutable {
        if (!std::exchange(is_first, false)) writer.text += separator;
        writer.column = 0;  // as on a fresh writer
        write_constraint(writer, entry.constraint);
    });
    text = std::move(writer.text);
}

std::string format_constraint_debug(const Constraint& constraint) {
    return DebugText::record("Constraint", Layout::MultiLine)
        .field("lhs", format_expression_debug(constraint.lhs))
        .field("rhs", debug_number_text(constraint.rhs))
        .field("comparator", comparator_names[std::to_underlying(constraint.comparator)])
        .field("name", debug_string_text(constraint.name))
        .finish();
}

std::string constraint_collection_text(const ConstraintCollection& constraints) {
    TextWriter writer;
    write_constraints(writer, constraints);
    return std::move(writer.text);
}

std::string model_text(const Model& model) {
    TextWriter writer;
    writer.write_fitted("Model: " + model.name);
    write_section_title(writer, format_sense(model.sense));
    write_expression(writer, model.objective);
    if (!model.constraints.empty()) {
        write_section_title(writer, "Subject To");
        write_constraints(writer, model.constraints);
    }
    write_variables(writer, lock_or_panic(model.environment)->variables);
    return std::move(writer.text);
}

}  // namespace velmora
