#include "serialization/versions/v0/model.hpp"

#include "serialization/versions/sense.hpp"
#include "serialization/versions/v0/constraint.hpp"

namespace velmora {
namespace {

enum ModelField : wire::FieldNumber { Objective = 1, Constraints, ModelEnvironment, Name, ModelSense };

struct SerModel {
    wire::Embedded<read_ser_expression> objective;
    wire::Embedded<read_ser_constraints> constraints;
    wire::Embedded<read_ser_environment> environment;
    std::string name;
    std::string sense;
};

Decoded<Model> from_ser_model(SerModel message) {
    Model model = new_model(message.name, TRY(decode_sense(message.sense)));
    model.environment = TRY(from_ser_environment(TRY(std::move(message.environment.value))));
    model.objective = TRY(bind_expression(TRY(std::move(message.objective.value)), model.environment));
    model.constraints =
        TRY(from_ser_constraints(TRY(std::move(message.constraints.value)), model.environment));
    return model;
}

}  // namespace

void encode_ser_model(wire::Writer& out, const Model& model, EnvironmentEncoder encode_environment) {
    out.delimited(Objective, [&](wire::Writer& part) { encode_ser_expression(part, model.objective); });
    out.delimited(Constraints, [&](wire::Writer& part) { encode_ser_constraints(part, model.constraints); });
    out.delimited(ModelEnvironment, [&](wire::Writer& part) { encode_environment(part, model.environment); });
    out.bytes(Name, model.name);
    out.bytes(ModelSense, format_sense(model.sense));
}

Decoded<Model> decode_ser_model(wire::Reader& reader) {
    SerModel message;
    TRY(read_message(reader, "SerModel",
                     {
                         {Objective, "objective", message.objective},
                         {Constraints, "constraints", message.constraints},
                         {ModelEnvironment, "environment", message.environment},
                         {Name, "name", message.name},
                         {ModelSense, "sense", message.sense},
                     }));
    return from_ser_model(std::move(message));
}

}  // namespace velmora
