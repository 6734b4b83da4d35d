#include "transformations/pass.hpp"

#include "transformations/passes/special/if_else.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {

std::unexpected<PassErr> BasePass::error_in(std::string_view kind, PassErr error) const {
    error.text = concat("Error in ", kind, " pass '", TRY(name()), "': ", error.text);
    return std::unexpected(std::move(error));
}

const BasePass& base_of(const Pass& pass) {
    return std::visit([](const auto& held) -> const BasePass& { return *held; }, pass);
}

}  // namespace velmora
