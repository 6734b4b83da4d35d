#include "py_bindings/py_transformations/py_outcome.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_transformations/py_ir.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

using Outcome = PyTransformationOutcome;

struct Structured : Outcome {};
template <std::size_t length>
struct Tuple : Outcome {};

template <class T>
T extract_field(const Object& object, std::string_view field) {
    try {
        return extract<T>(object);
    } catch (const PyError& error) {
        throw field_error(field, error);
    }
}

Outcome create(PyModel model, ActionType action, Object analysis) {
    return {std::move(model), action, std::move(analysis)};
}

Outcome nothing(PyModel model) { return {std::move(model), ActionType::DidNothing}; }

/// The former value is handed back so that it outlives the borrow: a `__del__` may use the outcome.
template <class Value, Value Outcome::* field>
Value replace(Outcome& self, Value value) {
    return std::exchange(self.*field, std::move(value));
}

template <class Value, Value Outcome::* field, Literal name>
Member writable_field() {
    return property<field, replace<Value, field>, name>(name.view());
}

}  // namespace

template <>
struct Converter<Structured> {
    static Structured from(const Object& object) {
        try {
            return {
                {extract_field<PyModel>(object.attr("model"), "StructuredPyTransformationOutcome.model"),
                 extract_field<ActionType>(object.attr("action"), "StructuredPyTransformationOutcome.action"),
                 object.attr("analysis")}};
        } catch (const PyError& error) {
            throw field_error("PyTransformationOutcome::Structured.0", error);
        }
    }
};

template <std::size_t length>
struct Converter<Tuple<length>> {
    static Tuple<length> from(const Object& object) {
        detail::require_tuple(object, length);
        const auto item = [&](int i) { return Object::borrow(PyTuple_GET_ITEM(object.get(), i)); };
        const auto field = [](int i) { return concat("PyTransformationOutcome::Tuple", length, '.', i); };
        return {{extract_field<PyModel>(item(0), field(0)), extract_field<ActionType>(item(1), field(1)),
                 length == 3 ? item(2) : Object::none()}};
    }
};

Outcome extract_transformation_outcome(const Object& returned) {
    return std::visit([](Outcome outcome) { return outcome; },
                      extract_one_of<Structured, Tuple<2>, Tuple<3>>(returned, "PyTransformationOutcome",
                                                                     {"Structured", "Tuple2", "Tuple3"}));
}

ClassSpec describe_class(Type<Outcome>) {
    const Members members{
        constructor<create, "TransformationOutcome(model, action, analysis=None)">(),
        static_method<nothing, "nothing(model)">("Report that the model was left as it is."),
        writable_field<PyModel, &Outcome::model, "model">(),
        writable_field<ActionType, &Outcome::action, "action">(),
        writable_field<Object, &Outcome::analysis, "analysis">(),
    };
    return {.name = "TransformationOutcome", .module = "builtins", .members = members};
}

}  // namespace velmora::py
