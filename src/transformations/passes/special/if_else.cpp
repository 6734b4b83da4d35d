#include "transformations/passes/special/if_else.hpp"

#include <atomic>

#include "utils/debug_text.hpp"
#include "utils/expected.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

std::atomic<std::uint64_t> if_else_name_counter = 0;

}  // namespace

std::string IfElseInfo::text() const {
    return concat("IfElseInfo(fulfilled_condition=", fulfilled_condition ? "true" : "false", ')');
}

PassResult<IfElsePass> IfElsePass::create(Names requirements, std::shared_ptr<const Condition> condition,
                                          PassOf<PipelinePass> then, PassOf<PipelinePass> otherwise,
                                          std::optional<std::string> name) {
    for (const auto& branch : {then, otherwise}) {
        const Names required = TRY(branch->requirements());
        requirements.insert(requirements.end(), required.begin(), required.end());
    }
    IfElsePass pass;
    pass.requirements_ = std::move(requirements);
    pass.condition_ = std::move(condition);
    pass.then_ = std::move(then);
    pass.otherwise_ = std::move(otherwise);
    pass.name_ = name ? *std::move(name) : concat("if-else-", if_else_name_counter.fetch_add(1));
    return pass;
}

std::string IfElsePass::debug_text() const {
    return DebugText::record("IfElsePass", Layout::SingleLine)
        .field("requires", concat('[', join(requirements_, ", ", debug_string_text), ']'))
        .field("condition", condition_->debug_text())
        .field("then", then_->debug_text())
        .field("otherwise", otherwise_->debug_text())
        .field("name", debug_string_text(name_))
        .finish();
}

}  // namespace velmora
