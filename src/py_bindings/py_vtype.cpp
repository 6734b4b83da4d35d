#include "py_bindings/py_vtype.hpp"

#include "py_bindings/binding/enumeration.hpp"
#include "utils/fault.hpp"

namespace velmora::py {
namespace {

constexpr auto doc = R"(Enumeration of variable types supported by the optimization system.

Attributes
----------
Binary
    Takes the values 0 and 1.
Spin
    Takes the values -1 and +1.
Integer
    Takes whole values within its bounds.
Real
    Takes any value within its bounds.)";

std::string_view live_name(Vtype self) {
    if (self == Vtype::Ghost) fault("you should not be able to interact with __Ghost variables in Python.");
    return vtype_name(self);
}

}  // namespace

ClassSpec describe_class(Type<Vtype>) {
    const Members members{
        property<live_name>("name"), property<live_name>("value"),  slot::str<vtype_name>(),
        slot::repr<vtype_name>(),    enumeration_equality<Vtype>(),
    };
    return {.name = "Vtype", .doc = doc, .members = enumeration<Vtype, vtype_names>() + members};
}

}  // namespace velmora::py
