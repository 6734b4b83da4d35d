#pragma once

#include <cstdint>

#include "core/model/model.hpp"

namespace velmora {

/// The hash of the model's message without its ghost slots and with every -0.0 read as 0.0. It is the same in
/// every process.
std::uint64_t hash_model_content(const Model& model);

}  // namespace velmora
