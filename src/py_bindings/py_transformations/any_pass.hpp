// Python objects to entries of lists of passes, and back. A pass written in Python and a `Pipeline` stay the
// objects that they are; every other pass is copied.
#pragma once

#include "py_bindings/binding/convert.hpp"
#include "transformations/pass.hpp"

namespace velmora::py {

/// An object of one of the pass classes. Nothing is known yet about what a subclass overrides.
struct AnyPass {
    Pass unchecked;
};

AnyPass extract_any_pass(const Object& object);

template <>
struct Converter<AnyPass> {
    static AnyPass from(const Object& object) { return extract_any_pass(object); }
};

/// Raises RuntimeError for a subclass that lacks a member which its kind needs.
Pass any_pass_into_pass(const AnyPass& pass);
std::vector<Pass> any_passes_into_passes(const std::vector<AnyPass>& passes);

Object any_pass_into_py(const Pass& pass);

}  // namespace velmora::py
