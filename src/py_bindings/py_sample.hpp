#pragma once

#include <cstdint>
#include <optional>

#include "core/solution/sample.hpp"
#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

struct Sample {
    SampleSource source;
};

struct SampleIterator {
    SampleSource source;
    std::uint64_t position = 0;
};

struct Samples {
    SharedSolution solution;
};

/// Walks the samples of a solution as it is at each step.
struct SampleCursor {
    SharedSolution solution;
    std::uint64_t index = 0;

    /// Moves on even when it reports the end.
    std::optional<SampleView> next();
};

struct SamplesIterator : SampleCursor {};

ClassSpec describe_class(Type<Sample>);
ClassSpec describe_class(Type<SampleIterator>);
ClassSpec describe_class(Type<Samples>);
ClassSpec describe_class(Type<SamplesIterator>);

/// Raises IndexError when the solution has no such sample.
SampleView view_of_sample(const SharedSolution& solution, std::uint64_t index);

}  // namespace velmora::py
