#pragma once

#include "core/solution/builders.hpp"
#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

/// Appends a dict from names or variables to numbers.
void append_sample_map(SampleMaps& maps, const Object& dict);

/// An argument that is one such dict.
struct SampleDict {
    SampleMaps maps;
};

template <>
struct Converter<SampleDict> {
    static SampleDict from(const Object& object) {
        SampleDict dict;
        append_sample_map(dict.maps, object);
        return dict;
    }
};

/// The static methods of `Solution` that build one.
Members solution_builders();

}  // namespace velmora::py
