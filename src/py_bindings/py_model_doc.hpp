// The docstrings of `Model`.
#pragma once

namespace velmora::py::doc::model {

constexpr auto type = R"(A symbolic optimization model consisting of an objective and constraints.

The objective and the constraints are built from the variables of the model's
environment. `encode` stores all three as bytes, and `decode` brings them back.

Parameters
----------
name : str, optional
    Default is "unnamed".
sense : Sense, optional
    Default is `Sense.Min`.
env : Environment, optional
    Default is the active environment or, without one, a new environment.

Examples
--------
>>> import velmora as vl
>>> model = vl.Model("pick", vl.Sense.Max)
>>> x, y = model.add_variable("x"), model.add_variable("y")
>>> model.objective = 2 * x + 3 * y
>>> model.constraints += x + y <= 1
>>> model
Model(name=pick, sense=Maximize, objective=2 x + 3 y, constraints=[x + y <= 1]))";

constexpr auto set_sense = R"(Set the optimization sense of the model.

Parameters
----------
sense : Sense)";

constexpr auto set_objective = R"(Replace the objective by a copy of an expression.

Parameters
----------
expression : Expression
sense : Sense, optional
    Default is to keep the current sense.

Raises
------
VariablesFromDifferentEnvsError
    If the expression's variables are not those of the model.)";

constexpr auto add_constraint = R"(Add a copy of a constraint to the model.

Parameters
----------
constraint : Constraint
name : str, optional
    Renames `constraint`. An unnamed one is stored as "c" and the number of constraints.

Raises
------
IllegalConstraintNameError
    If the name is not allowed.
DuplicateConstraintNameError
    If the name is taken.
VariablesFromDifferentEnvsError
    If the constraint's variables are not those of the model.)";

constexpr auto add_variable = R"(Create a variable in the model's environment.

Parameters
----------
name : str
vtype : Vtype, optional
    Default is `Vtype.Binary`.
lower, upper : float or Unbounded, optional
    Only for integer and real variables, which by default range from 0 upwards.

Returns
-------
Variable

Raises
------
VariableExistsError
    If the name is taken.
VariableNamesError
    If the name is not allowed.
VariableCreationError
    If the type takes no bounds.)";

constexpr auto add_variable_with_fallback =
    R"(Create a variable, under another name if the given one is taken.

The other name is the given one, "_" and a short code. See `add_variable()` for the parameters.

Returns
-------
Variable)";

constexpr auto get_variable = R"(Get a variable of the model's environment by its name.

Parameters
----------
name : str

Returns
-------
Variable

Raises
------
VariableNotExistingError
    If no variable has this name.)";

constexpr auto variables = R"(Get the variables of the model's environment.

Parameters
----------
active : bool, optional
    Whether to keep only the variables that occur in the objective.

Returns
-------
list[Variable])";

constexpr auto vtypes = R"(Get the types of the variables that occur in the objective or in a constraint.

Returns
-------
list[Vtype])";

constexpr auto substitute = R"(Replace a variable in the objective and in every constraint.

Unless the replacement holds the target, the target is removed from the environment.

Parameters
----------
target : Variable
replacement : Expression or Variable

Raises
------
DifferentEnvsError
    If they do not share the model's environment; nothing is changed then.)";

}  // namespace velmora::py::doc::model
