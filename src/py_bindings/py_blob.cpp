#include "py_bindings/py_blob.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_blob_doc.hpp"
#include "py_bindings/py_constr_collection.hpp"
#include "py_bindings/py_env.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_expr.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_sol.hpp"
#include "serialization/blobs.hpp"

namespace velmora::py {
namespace {

/// A blob holds no eras: a mark of a slot that another variable has taken since would come back meaning that
/// variable, so such a record is refused as its evaluation is.
void require_unreplaced_marks(const Expression& expression) {
    if (expression_marks_replaced_variable(expression)) raise(VariableNotExistingErr{});
}

void require_unreplaced_marks(const ConstraintCollection& constraints) {
    for (const auto& entry : constraints) require_unreplaced_marks(entry.constraint.lhs);
}

void require_unreplaced_marks(const Model& model) {
    if (model_marks_replaced_variable(model)) raise(VariableNotExistingErr{});
}

void require_unreplaced_marks(const Environment&) {}
void require_unreplaced_marks(const Solution&) {}

/// The blob is written straight into the `bytes` object, which an uncompressed model can make large.
template <class Record, auto write_blob>
Object encode(const Record& self, std::optional<bool> compress, std::optional<std::int32_t> level) {
    require_unreplaced_marks(self);
    const CompressionLevel chosen =
        compress == true ? CompressionLevel(level.value_or(default_compression_level)) : std::nullopt;
    Object blob;
    or_raise(write_blob(self, chosen, [&](std::size_t size) {
        blob = Object::steal(PyBytes_FromStringAndSize(nullptr, static_cast<Py_ssize_t>(size)));
        return std::span(PyBytes_AS_STRING(blob.get()), size);
    }));
    return blob;
}

template <class Record, auto write_blob>
Object encode_for_pickle(const Record& self) {
    return encode<Record, write_blob>(self, true, std::nullopt);
}

template <auto decode_blob, class... Context>
auto decode(Bytes data, const Context&... environment) {
    return or_raise(decode_blob(data.data, environment...));
}

template <auto decode_blob>
auto decode_in_new_environment(Bytes data, Bytes env_data) {
    return decode<decode_blob>(data, decode<decode_environment_blob>(env_data));
}

/// A class method as the package offers it, which is where a pickle is to look for it.
Object public_decoder(const char* class_name, const char* method_name) {
    return import_module("velmora").attr(class_name).attr(method_name);
}

Environment environment_to_pickle(const ExpressionHandle& handle) { return expression_environment(handle); }

/// A pickle holds a single environment, so every constraint must mean the same in it.
Environment environment_to_pickle(const ConstraintCollectionSource& source) {
    if (auto environment = source.model_environment()) return *std::move(environment);
    const ConstraintCollection constraints = clone_constraint_collection(source);
    if (constraints.empty()) return new_environment();
    const Environment& first = constraints[0].constraint.lhs.environment;
    if (!constraints_fit_environment(constraints, first)) throw different_envs_error({});
    return first;
}

template <class Record, Literal class_name, auto write_blob>
Object reduce(const Object& self) {
    const Object decoder = public_decoder(class_name.characters, "decode");
    return make_tuple(decoder, make_tuple(encode_for_pickle<Record, write_blob>(extract<Record>(self))));
}

template <class Record, class Payload, Literal class_name, auto write_blob>
Object reduce_with_environment(const Object& self) {
    const Object decoder = public_decoder(class_name.characters, "_decode");
    const Environment environment = environment_to_pickle(*Ref<Payload>(self));
    return make_tuple(decoder,
                      make_tuple(encode_for_pickle<Record, write_blob>(extract<Record>(self)),
                                 encode_for_pickle<Environment, write_environment_blob>(environment)));
}

template <class Record, auto write_blob>
Members encoders(const doc::BlobMethods& doc) {
    return {method<encode<Record, write_blob>, "encode($self, compress=True, level=3)">(doc.encode),
            method<encode<Record, write_blob>, "serialize($self, compress=True, level=3)">(doc.serialize)};
}

/// For a record that its blob describes in full.
template <class Record, Literal class_name, auto write_blob, auto decode_blob>
Members whole_blobs(const doc::BlobMethods& doc) {
    constexpr auto decoder = &decode<decode_blob>;
    return encoders<Record, write_blob>(doc) +
           Members{class_method<decoder, "decode($cls, data)">(doc.decode),
                   class_method<decoder, "deserialize($cls, data)">(doc.deserialize),
                   method<reduce<Record, class_name, write_blob>, "__reduce__($self)">()};
}

/// For a record whose blob leaves out the environment.
template <class Record, class Payload, Literal class_name, auto write_blob, auto decode_blob>
Members partial_blobs(const doc::BlobMethods& doc) {
    constexpr auto decoder = &decode<decode_blob, Environment>;
    return encoders<Record, write_blob>(doc) +
           Members{class_method<decoder, "decode($cls, data, env)">(doc.decode),
                   class_method<decoder, "deserialize($cls, data, env)">(doc.deserialize),
                   class_method<decode_in_new_environment<decode_blob>, "_decode($cls, data, env_data)">(),
                   method<reduce_with_environment<Record, Payload, class_name, write_blob>,
                          "__reduce__($self)">()};
}

}  // namespace

Members environment_blobs() {
    return whole_blobs<Environment, "Environment", write_environment_blob, decode_environment_blob>(
        doc::environment_blobs);
}

Members expression_blobs() {
    return partial_blobs<Expression, ExpressionHandle, "Expression", write_expression_blob,
                         decode_expression_blob>(doc::expression_blobs);
}

Members constraint_collection_blobs() {
    return partial_blobs<ConstraintCollection, ConstraintCollectionSource, "ConstraintCollection",
                         write_constraints_blob, decode_constraints_blob>(doc::constraint_collection_blobs);
}

Members model_blobs() {
    return whole_blobs<Model, "Model", write_model_blob, decode_model_blob>(doc::model_blobs);
}

Members solution_blobs() {
    return whole_blobs<Solution, "Solution", write_solution_blob, decode_solution_blob>(doc::solution_blobs);
}

}  // namespace velmora::py
