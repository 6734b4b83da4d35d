// Replacing many variables at once, each by an affine function of whatever will take its slot.
#pragma once

#include <span>

#include "core/model/model.hpp"

namespace velmora {

/// old = scale * new + shift. Both are powers of two, up to sign, so multiplying by them is exact.
struct AffineMap {
    double scale;
    double shift;
};

/// Rewrites the objective and every left side for the live Binary or Spin variables `targets`, and leaves
/// the environment alone. The sums are rounded as if the targets were substituted one after another in
/// ascending order. Terms that come to zero are dropped; the marks stay.
void substitute_affine(Model& model, std::span<const VarId> targets, AffineMap map);

}  // namespace velmora
