#pragma once

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

/// The methods with which each class is encoded, decoded and pickled.
Members environment_blobs();
Members expression_blobs();
Members constraint_collection_blobs();
Members model_blobs();
Members solution_blobs();

}  // namespace velmora::py
