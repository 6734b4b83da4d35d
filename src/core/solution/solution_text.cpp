#include "core/solution/solution_text.hpp"

#include <algorithm>

#include "core/solution/sample.hpp"
#include "utils/overloaded.hpp"
#include "utils/text.hpp"
#include "utils/text_writer.hpp"

namespace velmora {
namespace {

void write_sample_list(TextWriter& writer, std::span<const SampleValue> values) {
    writer.write_fitted("[");
    for (std::size_t position = 0; position < values.size(); ++position) {
        if (position != 0) {
            writer.write_fitted(",");
            writer.write_separator();
        }
        writer.write_fitted(sample_value_fmt(values[position]));
    }
    writer.write_fitted("]");
}

template <class TextAt>
std::string list_text(std::size_t size, TextAt text_at) {
    std::string text = "[";
    for (std::size_t index = 0; index < size; ++index) append(text, index == 0 ? "" : ", ", text_at(index));
    return text += ']';
}

/// A field as Python would write it, except that names have no quotes and whole floats no fraction.
template <class T>
std::string field_text(const T& value) {
    if constexpr (std::same_as<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>) {
        return concat(value);
    } else if constexpr (std::same_as<T, Timing>) {
        return timing_repr(value);
    } else if constexpr (requires { value.has_value(); }) {
        return value ? field_text(*value) : "None";
    } else {
        return list_text(value.size(), [&](std::size_t index) { return field_text(value[index]); });
    }
}

}  // namespace

std::string sample_value_fmt(const SampleValue& value) {
    return std::visit(Overloaded{[](double real) { return debug_number_text(real); },
                                 [](auto integer) { return concat(std::int64_t{integer}); }},
                      value);
}

std::string sample_text(std::span<const SampleValue> values) {
    TextWriter writer;
    write_sample_list(writer, values);
    return std::move(writer.text);
}

std::string sample_set_text(const Solution& solution) {
    TextWriter writer{.text = "{"};
    const auto start_line = [&](std::size_t indent) {
        writer.indent = indent;
        writer.write_newline_indent();
    };
    const std::size_t n_samples = std::min<std::size_t>(solution.n_samples, solution.counts.size());
    if (n_samples == 0) start_line(2);
    for (std::size_t sample = 0; sample < n_samples; ++sample) {
        start_line(2);
        writer.indent = 4;
        write_sample_list(writer, sample_values(solution, sample));
        writer.write_fitted(":");
        writer.write_separator();
        writer.write_fitted(concat(solution.counts[sample], ','));
    }
    start_line(0);
    writer.write_fitted("}");
    return std::move(writer.text);
}

std::string solution_repr(const Solution& solution) {
    const auto text_of_sample = [&](std::size_t sample) {
        return sample_text(sample_values(solution, sample));
    };
    std::string text = concat("Solution(samples=", list_text(solution.n_samples, text_of_sample));
    append(text, ", obj_values=", field_text(solution.obj_values));
    append(text, ", raw_energies=", field_text(solution.raw_energies));
    append(text, ", counts=", field_text(solution.counts));
    append(text, ", constraints=", field_text(solution.constraints));
    append(text, ", variable_bounds=", field_text(solution.variable_bounds));
    append(text, ", feasible=", field_text(solution.feasible));
    append(text, ", best_sample_idx=", field_text(solution.best_sample_idx));
    append(text, ", runtime=", field_text(solution.timing));
    append(text, ", n_samples=", solution.n_samples);
    append(text, ", variable_names=", field_text(solution.variable_names));
    append(text, ", sense=", format_sense(solution.sense), ')');
    return text;
}

}  // namespace velmora
