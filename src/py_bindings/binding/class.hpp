// Everything needed to declare a Python class. A class is a native payload type, ordinary typed functions,
// and one line for each member:
//
//     std::expected<VarRef, VariableNotExistingErr> get_variable(const Environment& self,
//                                                                std::string_view name);
//
//     ClassSpec describe_class(Type<Environment>) {
//         return {.name = "Environment", .doc = "...", .members = {
//             constructor<new_environment, "Environment()">(),
//             method<get_variable, "get_variable($self, name)">(doc::get_variable),
//         }};
//     }
//
// Argument parsing, defaults, borrows, the fault guard and the conversion of results and errors all follow
// from that. A body reports a failure by returning a typed error or by throwing a `PyError`.
//
//   object.hpp       `Object`, the owning reference, and `PyError`
//   instance.hpp     payloads inside objects; `Ref` and `RefMut`
//   convert.hpp      `to_python`, `extract`, `or_raise`, `call`, `make_list`
//   members.hpp      `constructor`, `method`, `static_method`, `class_method`, `property`
//   slots.hpp        `slot::str`, `slot::getitem`, `slot::binary`, `slot::comparison` and the rest
//   enumeration.hpp  enumerations
//   module.hpp       entering classes and functions into modules
#pragma once

#include "py_bindings/binding/members.hpp"  // IWYU pragma: export
#include "py_bindings/binding/slots.hpp"    // IWYU pragma: export
