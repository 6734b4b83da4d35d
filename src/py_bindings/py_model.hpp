#pragma once

#include "core/model/model.hpp"
#include "py_bindings/py_model_metadata.hpp"

namespace velmora::py {

/// The metadata belongs to the Python object: no copy, blob, comparison or text of the model includes it.
struct PyModel {
    SharedModel model;
    ModelMetadata metadata;
};

ClassSpec describe_class(Type<PyModel>);

/// On the way out, a new `Model` object on the same record, with empty metadata.
template <>
struct Converter<SharedModel> {
    static Object to(SharedModel model) { return make_instance(PyModel{std::move(model)}); }
    static SharedModel from(const Object& object) { return Ref<PyModel>(object)->model; }
};

/// On the way in, a copy in the same environment. It takes constant time and needs no lock afterwards.
template <>
struct Converter<Model> {
    static Object to(Model model) { return to_python(SharedModel(std::move(model))); }
    static Model from(const Object& object);
};

}  // namespace velmora::py
