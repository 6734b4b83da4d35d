import gc
import re
import threading

import pytest
import sqids

import velmora as vl
from velmora import Bounds, Unbounded, Vtype, errors


def remove(variable):
    env = variable._environment
    vl.Model(env=env).substitute(variable, vl.Expression(env))


def test_one_environment_is_active_for_each_thread():
    seen = []

    def other_thread():
        with pytest.raises(errors.NoActiveEnvironmentFoundError, match=r"^no active environment found\.$"):
            vl.Variable("x")
        # An exit where nothing is active leaves the other threads' environments active.
        vl.Environment().__exit__(None, None, None)
        vl.Environment().__enter__()
        seen.append(vl.Variable("x"))

    outer = vl.Environment()
    with outer as env:
        assert env is outer
        with pytest.raises(errors.MultipleActiveEnvironmentsError), vl.Environment():
            pass
        with pytest.raises(errors.MultipleActiveEnvironmentsError) as caught:
            env.__enter__()
        assert caught.value.args == ("multiple active environments are not allowed",)
        thread = threading.Thread(target=other_thread)
        thread.start()
        thread.join()
        assert vl.Variable("x")._environment == env != seen[0]._environment
    with pytest.raises(errors.NoActiveEnvironmentFoundError):
        vl.Expression()


def test_the_active_environment_outlives_its_object_until_any_exit():
    vl.Environment().__enter__()
    gc.collect()
    x = vl.Variable("x")
    assert str(x._environment).endswith("\n  x")
    assert vl.Environment().__exit__(None, None, None) is None
    with pytest.raises(errors.NoActiveEnvironmentFoundError):
        vl.Variable("y")
    assert vl.Environment().__exit__(1, 2, 3) is None


@pytest.mark.parametrize(
    ("arguments", "error", "reason"),
    [
        (("x", Vtype.Spin, Bounds()), errors.VariableExistsError, "variable 'x' already exists"),
        (("",), errors.VariableNamesError, "Variable names must start with an alphabetic character."),
        (("é",), errors.VariableNamesError, "Variable names must start with an alphabetic character."),
        (
            ("a b", getattr(Vtype, "__Ghost")),
            errors.VariableNamesError,
            "Variable names must only contain alphanumeric characters or '_' or ','.",
        ),
        (
            ("y", Vtype.Spin, Bounds()),
            errors.VariableCreationError,
            "bounds cannot be set for variable of type Spin.",
        ),
        (
            ("y", getattr(Vtype, "__Ghost")),
            errors.VariableCreationError,
            "variables cannot be of type __Ghost.",
        ),
    ],
)
def test_a_refused_variable_changes_nothing(env, arguments, error, reason):
    x = vl.Variable("x")
    with pytest.raises(error) as caught:
        vl.Variable(*arguments)
    assert caught.value.args == ("variable creation failed: " + reason,)
    assert env.variables() == [x]
    assert [name in env for name in ("x", arguments[0])] == [True, arguments[0] == "x"]


def test_removed_slots_are_reused_last_first(env):
    a, b, c = (vl.Variable(name) for name in "abc")
    remove(a)
    remove(c)
    assert (env.num_variables, env.variables(), "a" in env, a.id) == (1, [b], False, 0)
    with pytest.raises(errors.VariableNotExistingError):
        env.get_variable("a")
    reads = [str, repr, hash, lambda v: v.name, lambda v: v._environment]
    for read in reads:
        with pytest.raises(errors.VariableNotExistingError):
            read(a)
    assert [vl.Variable(name).id for name in "adx"] == [2, 0, 3]
    for read in reads:  # d has taken the slot, and a stays removed
        with pytest.raises(errors.VariableNotExistingError, match=r"^variable does not exists"):
            read(a)
    assert (a.id, env.get_variable("d").id, env.get_variable("d") == a) == (0, 0, False)


def test_fallback_names_are_the_sqids_of_the_holders_index():
    model = vl.Model()
    for i in range(15_600):
        model.add_variable(f"x{i}")
    encoder = sqids.Sqids()
    for i in [0, 1, 60, 61, 3721, *range(15_575, 15_600)]:
        assert model.add_variable_with_fallback(f"x{i}").name == f"x{i}_{encoder.encode([i])}"
    with pytest.raises(errors.VariableExistsError, match="'x0_bM'"):
        model.add_variable_with_fallback("x0")


def test_equality_is_identity_and_contents_are_compared_on_request(env):
    vl.Variable("x", Vtype.Real)
    twin, other = vl.Model().deep_clone().environment, vl.Environment()
    vl.Variable("x", Vtype.Real, Bounds(upper=1), other)
    assert env == vl.Model().environment and env != twin and env != 5
    assert env.equal_contents(twin) and not env.equal_contents(other)


def test_environment_texts(env):
    for letter in "abc":
        last = vl.Variable(letter * 38)
    assert str(env).split("\n")[1:] == [f"  {'a' * 38}, {'b' * 38}", f"  , {'c' * 38}"]
    remove(last)
    assert re.search(r'name: "GHOST_VAR",\n {12}vtype: __Ghost,', repr(env))
    assert repr(env).endswith("    varcount: 2,\n    ghost_vars: [\n        2,\n    ],\n}")
    # A ghost shows no environment, until a deep clone gives every slot its own.
    twin = vl.Model().deep_clone().environment
    for environment, shown in [(env, [str(env).split()[1]] * 2 + ["0"]), (twin, [str(twin).split()[1]] * 3)]:
        assert re.findall(r"env_id: (\d+)", repr(environment)) == shown


@pytest.mark.parametrize(
    ("vtype", "bounds", "text", "resolved"),
    [
        (None, None, "x: Binary", "lower: 0, upper: 1"),
        (Vtype.Spin, None, "x: Spin", "lower: -1, upper: 1"),
        (Vtype.Integer, Bounds(upper=5), "x: Integer { lower: 0, upper: 5 }", "lower: 0, upper: 5"),
        (Vtype.Real, Bounds(Unbounded), "x: Real", "lower: unlimited, upper: unlimited"),
        (Vtype.Real, Bounds(float("nan")), "x: Real { lower: NaN }", "lower: NaN, upper: unlimited"),
    ],
)
def test_variable(env, vtype, bounds, text, resolved):
    x = vl.Variable("x", vtype, bounds)
    assert (str(x), str(x.bounds), hash(x)) == (text, f"{{ {resolved} }}", 8312289520117458465)
    record = f'name: "x", vtype: {x.vtype}, bounds: Bounds {{ {resolved} }}, env_id: {str(env).split()[1]}'
    assert repr(x) == f"Share(\n    Variable {{ {record} }},\n)"
    assert {x: 1}[env.get_variable("x")] == 1
    assert x != vl.Variable("x", vtype, bounds, vl.Environment())


@pytest.mark.parametrize(
    ("value", "plain", "debug"),
    [
        (True, "1", "1.0"),
        (-0.0, "-0", "-0.0"),
        (1e-4, "0.0001", "0.0001"),
        (-1.5e-7, "-0.00000015", "-1.5e-7"),
        (1e15, "1" + "0" * 15, "1000000000000000.0"),
        (1e23, "1" + "0" * 23, "1e23"),
        (0.1 + 0.2, "0.30000000000000004", "0.30000000000000004"),
        (float("-inf"), "-inf", "-inf"),
    ],
)
def test_number_texts(value, plain, debug):
    assert str(Bounds(value)) == f"{{ lower: {plain}, upper: None }}"
    assert (
        repr(Bounds(value, Unbounded))
        == f"LazyBounds {{ lower: Some(Some({debug})), upper: Some(Unbounded) }}"
    )


def test_bound_values():
    instance = Bounds(upper=Unbounded).upper
    assert (str(instance), Bounds(instance).upper) == ("Unbounded", None)
    assert isinstance(Bounds(instance).lower, Unbounded)
    with pytest.raises(TypeError, match=r"^argument 'upper': Expected float, None, or 'Unbounded'$"):
        Bounds(0, 10**400)
    with pytest.raises(RuntimeError, match=r"^Unbounded cannot be instantiated directly\."):
        Unbounded()


def test_names_of_every_length_survive_reuse_clones_and_blobs(env):
    # Names of up to 15 characters are kept in the slot, longer ones apart from it.
    names = ["a" + "b" * (length - 1) for length in (1, 14, 15, 16, 17, 200)]
    xs = [vl.Variable(name) for name in names]
    for x in xs[::2]:
        remove(x)
    # The freed slots of lengths 17, 15 and 1 take names of lengths 14, 16 and 200.
    renamed = [name[:-1] + "z" for name in names[1::2]]
    assert [vl.Variable(name).id for name in renamed] == [4, 2, 0]
    expected = names[1::2] + renamed
    for environment in (env, vl.Model().deep_clone().environment, vl.Environment.decode(env.encode())):
        assert sorted(v.name for v in environment.variables()) == sorted(expected)
        assert all(environment.get_variable(name).name == name for name in expected)
        assert not any(name in environment for name in names[::2])


def test_every_name_is_found_through_growth_removals_and_reuse(env):
    xs = {f"v{i}": vl.Variable(f"v{i}") for i in range(3000)}
    for i in range(0, 3000, 3):
        remove(xs.pop(f"v{i}"))
    xs |= {f"w{i}": vl.Variable(f"w{i}") for i in range(1500)}  # 1000 into freed slots, 500 appended
    assert all(env.get_variable(name) == x for name, x in xs.items())
    assert not any(f"v{i}" in env for i in range(0, 3000, 3))
    assert sorted(x.id for x in xs.values()) == list(range(3500))
