#include "py_bindings/py_components.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_var.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

constexpr auto example = R"(

Examples
--------
>>> import velmora as vl
>>> with vl.Environment():
...     e = 2 * vl.Variable("x") + 1
>>> for component, bias in e.items():
...     match component:
...         case vl.Constant(): print(bias)
...         case vl.Linear(x): print(bias, x.name)
...         case vl.Quadratic(x, y): print(bias, x.name, y.name)
...         case vl.HigherOrder(ho): print(bias, *(v.name for v in ho))
1.0
2.0 x)";

using Component = std::variant<Constant, Linear, Quadratic, HigherOrder>;
using Item = std::pair<Component, double>;

std::optional<Item> item_at(const Expression& expression, std::size_t position) {
    const auto variable = [&](VarId id) { return marked_variable(expression, id); };
    const Terms& terms = *expression.terms;
    if (position-- == 0) return Item(Constant{}, expression.offset);
    if (position < terms.linear.size()) {
        const auto& [id, coefficient] = terms.linear[position];
        return Item(Linear{variable(id)}, coefficient);
    }
    position -= terms.linear.size();
    if (position < terms.quadratic.size()) {
        const auto& [u, v, coefficient] = terms.quadratic[position];
        return Item(Quadratic{variable(u), variable(v)}, coefficient);
    }
    position -= terms.quadratic.size();
    if (position >= terms.higher_order.size()) return std::nullopt;
    const auto& [factors, coefficient] = terms.higher_order[position];
    HigherOrder component;
    for (const VarId id : factors) component.vars.push_back(variable(id));
    return Item(std::move(component), coefficient);
}

std::optional<Item> next_item(ExpressionIterator& self) {
    while (auto item = item_at(self.snapshot, self.position++)) {
        if (item->second != 0.0) return item;
    }
    return std::nullopt;
}

std::string component_text(std::string_view kind, const std::vector<VarRef>& variables) {
    const auto name = [](const VarRef& variable) { return or_raise(try_variable(variable)).name; };
    return concat(kind, '(', join(variables, ", ", name), ')');
}

std::string constant_text(const Constant&) { return component_text("Constant", {}); }
std::string linear_text(const Linear& self) { return component_text("Linear", {self.var}); }
std::string quadratic_text(const Quadratic& self) {
    return component_text("Quadratic", {self.var_a, self.var_b});
}
std::string higher_order_text(const HigherOrder& self) { return component_text("HigherOrder", self.vars); }

ClassSpec with_example(std::string_view name, std::string_view summary, Members members) {
    return {.name = name, .doc = concat(summary, example), .members = std::move(members)};
}

}  // namespace

ClassSpec describe_class(Type<ExpressionIterator>) {
    return with_example("ExpressionIterator", "Iterate over the single components of an expression.",
                        {slot::iter_self(), slot::next<next_item>()});
}

ClassSpec describe_class(Type<Constant>) {
    return with_example("Constant",
                        "Convenience class to indicate the empty set of variables of an expression's\n"
                        "constant term when iterating over the expression's components.\n\n"
                        "Note that the bias corresponding to the constant part is not part of this class.",
                        {slot::str<constant_text>()});
}

ClassSpec describe_class(Type<Linear>) {
    return with_example("Linear",
                        "Convenience class to indicate the variable of an expression's linear term when\n"
                        "iterating over the expression's components.\n\n"
                        "Note that the bias corresponding to this variable is not part of this class.",
                        {property<&Linear::var>("var"), match_args<"var">(), slot::str<linear_text>()});
}

ClassSpec describe_class(Type<Quadratic>) {
    return with_example("Quadratic",
                        "Convenience class to indicate the variables of an expression's quadratic term when\n"
                        "iterating over the expression's components.\n\n"
                        "Note that the bias corresponding to these two variables is not part of this class.",
                        {property<&Quadratic::var_a>("var_a"), property<&Quadratic::var_b>("var_b"),
                         match_args<"var_a", "var_b">(), slot::str<quadratic_text>()});
}

ClassSpec describe_class(Type<HigherOrder>) {
    return with_example(
        "HigherOrder",
        "Convenience class to indicate the set of variables of an expression's higher-order\n"
        "term when iterating over the expression's components.\n\n"
        "Note that the bias corresponding to these variables is not part of this class.",
        {property<&HigherOrder::vars>("vars"), match_args<"vars">(), slot::str<higher_order_text>()});
}

}  // namespace velmora::py
