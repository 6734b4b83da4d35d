#include "core/writer/model_writer.hpp"

#include <algorithm>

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

void write_constraints(TextWriter& writer, const ConstraintCollection& constraints) {
    for (bool is_first = true; const auto& [key, constraint] : constraints) {
        if (!std::exchange(is_first, false)) writer.write_newline_indent();
        writer.write_fitted(key + ": ");
        writer.indent += 2;
        write_constraint(writer, constraint);
        writer.indent -= 2;
    }
}

void write_section_title(TextWriter& writer, std::string_view title) {
    writer.indent = 0;
    writer.write_newline_indent();
    writer.write_fitted(title);
    writer.indent = 2;
    writer.write_newline_indent();
}

void write_bound_line(TextWriter& writer, const Variable& variable) {
    const auto& [lower, upper] = variable.bounds;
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
