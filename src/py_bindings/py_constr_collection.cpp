#include "py_bindings/py_constr_collection.hpp"

#include "core/writer/model_writer.hpp"
#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_blob.hpp"
#include "py_bindings/py_constr.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "utils/unicode.hpp"

namespace velmora::py {

struct ConstraintCollectionIterator {
    ConstraintCollection snapshot;
    std::size_t position = 0;
};

ClassSpec describe_class(Type<ConstraintCollectionIterator>);

template <>
struct Converter<ConstraintKey> {
    static ConstraintKey from(const Object& object) {
        if (PyUnicode_CheckExact(object.get())) return str_view(object);
        return extract_one_of<std::uint64_t, std::string_view>(object, "ConstraintKey", {"Int", "Str"});
    }
};

namespace {

namespace doc {

constexpr auto type = R"(A collection of symbolic constraints used to define a model.

Constraints are kept in order and found by name or by position. They enter and leave
as copies. The collection that `Model.constraints` returns is a live view: changing it
changes the model.

Examples
--------
>>> import velmora as vl
>>> with vl.Environment():
...     x, y = vl.Variable("x"), vl.Variable("y")
>>> constraints = vl.ConstraintCollection()
>>> constraints += x + y <= 1
>>> constraints += x >= y, "order"
>>> print(constraints)
c0: x + y <= 1
order: x - y >= 0)";

constexpr auto add_constraint = R"(Add a constraint to the collection.

Parameters
----------
constraint : Constraint
    The constraint to add.
name : str, optional
    Renames `constraint`. An unnamed one is stored as "c" and the number of entries.)";

constexpr auto iterator = R"(Iterate over the name, constraint tuples of a constraint collection.

Examples
--------
>>> import velmora as vl
>>> for name, constraint in vl.Model().constraints.items():
...     print(name, constraint))";

}  // namespace doc

using Source = ConstraintCollectionSource;

Source create() { return Source(ConstraintCollection()); }

/// A model takes only constraints whose indices mean its own variables, and keeps them in its environment.
/// No collection takes a stale one.
void adopt(const Source& self, Constraint& constraint) {
    if (const auto environment = self.model_environment()) {
        or_raise(adopt_constraint(constraint, *environment));
    } else {
        require_fresh(constraint.lhs);
    }
}

void add_in_place(Source& self, const Object& operand) {
    Object constraint = operand;
    std::optional<std::string_view> name;
    if (PyTuple_Check(operand.get()) && PyTuple_GET_SIZE(operand.get()) == 2) {
        const auto [first, second] = extract<std::pair<Object, Object>>(operand);
        if (!PyUnicode_Check(second.get())) throw unsupported_operand_error();
        constraint = first;
        name = str_view(second);
    }
    if (!is_instance<SharedConstraint>(constraint)) throw unsupported_operand_error();
    add_constraint(self, *Ref<SharedConstraint>(constraint), name);
}

auto get(const Source& self, const ConstraintKey& key) {
    return self.read(
        [&](const ConstraintCollection& constraints) { return constraints.lookup_constraint(key); });
}

auto assign(Source& self, const ConstraintKey& key, Constraint constraint) {
    adopt(self, constraint);
    return self.edit(
        [&](ConstraintCollection& all) { return all.set_constraint(key, std::move(constraint)); });
}

void remove(Source& self, const ConstraintKey& key) {
    self.edit([&](ConstraintCollection& constraints) { constraints.remove_constraint(key); });
}

std::size_t length(const ConstraintCollection& self) { return self.size(); }

ConstraintCollectionIterator items(ConstraintCollection self) {
    require_fresh(self);
    return {std::move(self)};
}

std::optional<std::pair<std::string, Constraint>> next_item(ConstraintCollectionIterator& self) {
    if (self.position == self.snapshot.size()) return std::nullopt;
    const auto& [key, constraint] = self.snapshot[self.position++];
    return std::pair(key, constraint);
}

template <auto equal>
bool compare(const Source& self, const Source& other) {
    const ConstraintCollection first = clone_constraint_collection(self);
    const ConstraintCollection second = clone_constraint_collection(other);
    require_fresh(first);
    require_fresh(second);
    return self.views_same_model_as(other) || equal(first, second);
}

std::string quoted_text(const ConstraintCollection& self) {
    return debug_string_text(constraint_collection_text(self));
}

}  // namespace

/// A given name renames the passed constraint too, but only once the copy has gone in.
void add_constraint(Source& self, const SharedConstraint& constraint, std::optional<std::string_view> name) {
    Constraint copy = *lock_or_panic(constraint);
    if (name) or_raise(rename_constraint(copy, *name));
    adopt(self, copy);
    or_raise(self.edit([&](ConstraintCollection& all) { return all.insert_constraint(std::move(copy)); }));
    if (name) or_raise(rename_constraint(*lock_or_panic(constraint), *name));
}

ClassSpec describe_class(Type<Source>) {
    const Members members{
        constructor<create, "ConstraintCollection()">(),
        method<add_constraint, "add_constraint($self, constraint, name=None)">(doc::add_constraint),
        method<items, "items($self)">("Iterate over all items (`(name, constraint)`) in the collection."),
        method<compare<constraint_collections_equal>, "equal_contents($self, other)">(),
        method<get, "get($self, item)">(),
        method<remove, "remove($self, item)">(),
        method<distinct_comparators, "ctypes($self)">(
            "Get all unique constraint types identified using their comparator."),
        slot::len<length>(),
        slot::getitem<get, "n">(),
        slot::setitem<assign, "n", "c">(),
        slot::in_place<add_in_place>(Py_nb_inplace_add),
        slot::comparison<compare<constraint_collections_equal_terms>>(),
        slot::str<constraint_collection_text>(),
        slot::repr<quoted_text>(),
    };
    return {.name = "ConstraintCollection",
            .doc = doc::type,
            .subclassable = true,
            .members = members + constraint_collection_blobs()};
}

ClassSpec describe_class(Type<ConstraintCollectionIterator>) {
    return {.name = "ConstraintCollectionIterator",
            .doc = doc::iterator,
            .members = {slot::iter_self(), slot::next<next_item>()}};
}

}  // namespace velmora::py
