#include "py_bindings/py_sol_print.hpp"

#include "core/solution/print/print.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_index.hpp"
#include "py_bindings/py_sol.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

/// The enumerator that the object names; `names` stand in the order of the enumerators.
template <class Choice>
Choice parse_choice(const Object& object, std::initializer_list<std::string_view> names) {
    const auto text = extract<std::string_view>(object);
    const auto* found = std::ranges::find(names, text);
    if (found != names.end()) return static_cast<Choice>(found - names.begin());
    throw PyError(PyExc_ValueError,
                  concat("Invalid spec '", text, "'. Expected one of '", join(names, "', '"), "'."));
}

}  // namespace

template <>
struct Converter<PrintLayout> {
    static PrintLayout from(const Object& object) {
        return parse_choice<PrintLayout>(object, {"row", "column"});
    }
};

template <>
struct Converter<MetadataPosition> {
    static MetadataPosition from(const Object& object) {
        return parse_choice<MetadataPosition>(object, {"before", "after", "hide"});
    }
};

namespace {

namespace doc {

constexpr auto print = R"(Show a solution object as a human-readable string.

Feasible samples come first, then those with the better objective value, the better
raw energy and the higher count. Whatever the solution lacks is shown as "?".

Parameters
----------
layout : Literal["row", "column"], default "column"
    Whether each variable is a row or a column of the table.
max_line_length : int, default 80
    The number of characters in a line, at least 5. Columns beyond it are left out.
max_column_length : int, default 5
    The number of characters that a value is rounded to. In the column layout it also
    limits the characters of a variable name.
max_lines : int, default 10
    How many samples (column layout) or variables (row layout) are shown.
max_var_name_length : int, default 10
    The number of characters that a variable name is cut to. Ignored in the column layout.
show_metadata : Literal["before", "after", "hide"], default "after"
    Where the feasibility, raw energy, objective value and count of each sample stand.

Returns
-------
str
    The table, followed by the totals and the timing.

Raises
------
ValueError
    If an option is not one of its choices, or a limit is too small.)";

}  // namespace doc

using Limit = Omittable<NonNegative>;

void require_at_least(std::uint64_t value, std::uint64_t least, std::string_view subject_needs) {
    if (value >= least) return;
    throw PyError(PyExc_ValueError,
                  concat(subject_needs, " to be at least ", least, "; actual value: ", value));
}

std::string print_solution(const SharedSolution& self, const PrintOptions& options) {
    require_at_least(options.max_line_length, 5, "`max_line_length needs`");
    require_at_least(options.max_column_length, 1, "`max_column_length` needs");
    require_at_least(options.max_lines, 1, "`max_lines` needs");
    require_at_least(options.max_var_name_length, 1, "`max_var_name_length` needs");
    const auto solution = lock_or_panic(self);
    return options.layout == PrintLayout::Row ? print_row_layout(*solution, options)
                                              : print_column_layout(*solution, options);
}

std::string print(const SharedSolution& self, Omittable<PrintLayout> layout, Limit max_line_length,
                  Limit max_column_length, Limit max_lines, Limit max_var_name_length,
                  Omittable<MetadataPosition> show_metadata) {
    PrintOptions options;
    if (layout) options.layout = *layout;
    if (max_line_length) options.max_line_length = max_line_length->value;
    if (max_column_length) options.max_column_length = max_column_length->value;
    if (max_lines) options.max_lines = max_lines->value;
    if (max_var_name_length) options.max_var_name_length = max_var_name_length->value;
    if (show_metadata) options.show_metadata = *show_metadata;
    return print_solution(self, options);
}

std::string str(const SharedSolution& self) { return print_solution(self, {}); }

}  // namespace

Members solution_printing() {
    return {
        method<print,
               "print($self, layout=..., max_line_length=..., max_column_length=..., max_lines=..., "
               "max_var_name_length=..., show_metadata=...)">(doc::print),
        slot::str<str>(),
    };
}

}  // namespace velmora::py
