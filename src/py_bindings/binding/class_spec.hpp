// A class declaration as plain data, and the class object that is built from it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "py_bindings/binding/object.hpp"

namespace velmora::py {

/// One entry of a class, made by the functions of members.hpp and slots.hpp.
struct Member {
    enum class Kind : unsigned char { Constructor, Method, Property, Slot, Attribute };

    Kind kind;
    std::string_view text;  ///< The text signature of a callable, else the name.
    std::string_view doc;
    int code = 0;  ///< A method's flags, a slot's number, or the argument that makes an attribute.
    void* function = nullptr;
    void* setter = nullptr;
};

using Members = std::vector<Member>;

/// Joins groups of members. Where two fill the same slot, the later one stands.
Members operator+(Members first, const Members& second);

struct ClassSpec {
    std::string_view name;
    /// Part of the type's name, and what `__module__` reports until the class is entered in a module.
    std::string_view module = "velmora._core";
    std::string doc;
    bool subclassable = false;
    Members members;
};

/// Builds the class object and stores it in `cell`, before its attributes are made: they may be instances.
[[gnu::cold]] void build_class_type_object(PyTypeObject*& cell, const ClassSpec& spec,
                                           std::size_t instance_size, destructor deallocate);

/// The definition of a method or function, which lives as long as the process.
PyMethodDef* method_definition(const Member& method);

}  // namespace velmora::py
