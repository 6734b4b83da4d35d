// What the classes that translate solver results share.
#pragma once

#include "py_bindings/binding/members.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_sol.hpp"
#include "py_bindings/py_timing.hpp"
#include "py_bindings/py_translator/helper_script.hpp"
#include "py_bindings/py_translator/translators.hpp"
#include "translator/solution/solution_translator.hpp"
#include "utils/text.hpp"

namespace velmora::py {

/// Raises the translation's error, or adds the timing to its solution.
template <class Error>
SharedSolution finish_solution(std::expected<Solution, Error> translated, std::optional<Timing> timing) {
    Solution solution = or_raise(std::move(translated));
    solution.timing = timing;
    return SharedSolution(std::move(solution));
}

/// How the docstring of every `to_zu` goes on after the method's own parameters.
inline constexpr std::string_view to_zu_doc_ending = R"(
timing : Timing, optional
    The runtime of the algorithm.
env : Environment, optional
    The environment of the model that was solved. Default is the active one.

Returns
-------
Solution
    A column for every variable of the environment, not yet evaluated.

Raises
------
NoActiveEnvironmentFoundError
    If no environment is given and none is active.
SolutionTranslationError
    The base class of the errors below. A result of another shape raises what reading it
    raises, such as AttributeError or KeyError.
SampleIncorrectLengthError
    Unless the result has one value for every variable of the environment.
SampleIncompatibleVtypeError
    If a value does not fit its variable's type.)";

}  // namespace velmora::py
