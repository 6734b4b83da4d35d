#pragma once

#include "py_bindings/py_sample.hpp"

namespace velmora::py {

struct ResultView : SampleView {};
struct ResultIterator : SampleCursor {};

ClassSpec describe_class(Type<ResultView>);
ClassSpec describe_class(Type<ResultIterator>);
/// The class `Result`.
ClassSpec describe_class(Type<OwnedResult>);

}  // namespace velmora::py
