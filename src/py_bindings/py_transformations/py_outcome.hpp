// The class `TransformationOutcome`, and the other forms in which a transformation reports its result.
#pragma once

#include "py_bindings/py_model.hpp"
#include "transformations/action_type.hpp"

namespace velmora::py {

struct PyTransformationOutcome {
    PyModel model;
    ActionType action;
    Object analysis = Object::none();
};

ClassSpec describe_class(Type<PyTransformationOutcome>);

/// Reads any object with the three attributes, or a tuple of the first two or of all three.
PyTransformationOutcome extract_transformation_outcome(const Object& returned);

}  // namespace velmora::py
