#pragma once

#include "py_bindings/binding/convert.hpp"
#include "py_bindings/binding/signature.hpp"

namespace velmora::py {

/// A parameter that takes whatever can be called. `refusal` is the text of the TypeError for anything else.
template <Literal refusal>
struct Callable {
    Object callable;
};

template <Literal refusal>
struct Converter<Callable<refusal>> {
    static Callable<refusal> from(const Object& object) {
        if (!PyCallable_Check(object.get())) throw PyError(PyExc_TypeError, std::string(refusal.view()));
        return {object};
    }
};

}  // namespace velmora::py
