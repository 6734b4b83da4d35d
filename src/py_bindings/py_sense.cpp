#include "py_bindings/py_sense.hpp"

#include "py_bindings/binding/enumeration.hpp"

namespace velmora::py {

ClassSpec describe_class(Type<Sense>) {
    constexpr auto doc = R"(Enumeration of optimization senses supported by the optimization system.

This enum defines the type of optimization used for a model. The type influences
the domain and behavior of the model during optimization.)";
    const Members members{property<member_name<Sense, sense_names>>("name"), property<format_sense>("value"),
                          enumeration_equality<Sense>()};
    return {.name = "Sense", .doc = doc, .members = enumeration<Sense, sense_names>() + members};
}

}  // namespace velmora::py
