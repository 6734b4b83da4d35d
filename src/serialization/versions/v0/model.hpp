// `SerModel`: the messages of the objective, the constraints and the environment, with a name and a sense.
#pragma once

#include "core/model/model.hpp"
#include "serialization/versions/v0/environment.hpp"

namespace velmora {

using EnvironmentEncoder = void (*)(wire::Writer&, const Environment&);

void encode_ser_model(wire::Writer& out, const Model& model,
                      EnvironmentEncoder encode_environment = encode_ser_environment);

/// The model has a new environment.
Decoded<Model> decode_ser_model(wire::Reader& reader);

}  // namespace velmora
