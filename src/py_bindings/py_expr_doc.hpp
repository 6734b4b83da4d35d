// The docstrings of `Expression`.
#pragma once

namespace velmora::py::doc::expression {

constexpr auto type =
    R"(Polynomial expression supporting symbolic arithmetic, constraint creation, and encoding.

An expression is a constant plus linear, quadratic and higher-order terms over the
variables of one environment. `+`, `-` and `*` take numbers, variables and expressions,
also in place; `**` takes a non-negative integer; `<=`, `>=` and `==` build a `Constraint`.

Parameters
----------
env : Environment, optional
    Default is the active environment.

Examples
--------
>>> import velmora as vl
>>> with vl.Environment():
...     x, y = vl.Variable("x"), vl.Variable("y")
>>> e = 2 * x + 3 * x * y
>>> e -= 1
>>> e.get_quadratic(x, y)
3.0
>>> print(e <= 2)
3 * x * y + 2 * x <= 3
>>> vl.Expression.decode(e.encode(), e.environment).equal_contents(e)
True)";

constexpr auto constant = R"(Create a constant expression.

Parameters
----------
val : float
    The constant.
env : Environment, optional
    Default is the active environment.)";

constexpr auto num_variables = R"(Return the number of distinct variables in the expression.

Returns
-------
int
    Number of variables with non-zero coefficients.)";

constexpr auto get_offset = R"(Get the constant (offset) term in the expression.

Returns
-------
float
    The constant term.)";

constexpr auto get_linear = R"(Get the coefficient of a linear term for a given variable.

Parameters
----------
variable : Variable

Returns
-------
float
    The coefficient, or 0.0 if not present.)";

constexpr auto get_quadratic = R"(Get the coefficient for a quadratic term (u * v).

Parameters
----------
u : Variable
v : Variable

Returns
-------
float
    The coefficient, or 0.0 if not present.)";

constexpr auto get_higher_order = R"(Get the coefficient for a higher-order term (degree ≥ 3).

Parameters
----------
variables : tuple of Variable
    A tuple of variables specifying the term.

Returns
-------
float
    The coefficient, or 0.0 if not present.)";

constexpr auto variables = R"(Get all variables that are part of this expression.

Returns
-------
list[Variable]
    The list of active variables)";

constexpr auto items = R"(Iterate over the single components of an expression. An *component* refers to
a single constant, linear, quadratic, or higher-order term of an expression.

Returns
-------
ExpressionIterator
    The iterator over the expression's components.)";

constexpr auto linear_items = R"(Get all linear components.

Returns
-------
list[tuple[Variable, float]]
    The linear components.)";

constexpr auto quadratic_items = R"(Get all quadratic components.

Returns
-------
list[tuple[Variable, Variable, float]]
    The quadratic components.)";

constexpr auto higher_order_items = R"(Get all higher-order components.

Returns
-------
list[tuple[list[Variable], float]]
    The higher-order components.)";

constexpr auto substitute =
    R"(Substitute every occurrence of a variable in an expression with another expression.

Parameters
----------
target : Variable
    The variable to replace.
replacement : Expression or Variable
    What takes its place.

Returns
-------
Expression
    A new expression.

Raises
------
DifferentEnvsError
    If the three do not share one environment.)";

constexpr auto separate = R"(Separates expression into two expressions based on presence of variables.

Parameters
----------
variables : list[Variable]
    The variables of which one must at least be present in a left term.

Returns
-------
tuple[Expression, Expression]
    Two expressions, left contains one of the variables right does not, i.e.
    (contains, does not contain))";

constexpr auto is_equal = R"(Compare two expressions for equality.

Parameters
----------
other : Expression
    The expression to which `self` is compared to.

Returns
-------
bool
    If the two expressions are equal.

Notes
-----
The constants are not compared; `equal_contents` compares them too.)";

constexpr auto deep_clone_many = R"(Copy expressions of one environment into one new copy of that environment.

Parameters
----------
py_exprs : list[Expression]

Returns
-------
list[Expression])";

}  // namespace velmora::py::doc::expression
