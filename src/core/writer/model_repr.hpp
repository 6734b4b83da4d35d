#pragma once

#include <string>

#include "core/model/model.hpp"

namespace velmora {

/// "Model(name=m, sense=Minimize, objective=2 x + x * y + 5, constraints=[x + y <= 3])"
std::string model_repr(const Model& model);

}  // namespace velmora
