#include "transformations/passes/special/pipeline.hpp"

#include <atomic>

#include "utils/expected.hpp"
#include "utils/text.hpp"

namespace velmora {
namespace {

std::atomic<std::uint64_t> pipeline_name_counter = 0;

}  // namespace

PassResult<Pipeline> Pipeline::create(std::vector<Pass> passes, std::optional<std::string> name) {
    Pipeline pipeline;
    for (Pass& pass : passes) TRY(pipeline.add(std::move(pass)));
    // Every pipeline takes a number, also one that is given a name.
    const std::uint64_t number = pipeline_name_counter.fetch_add(1);
    pipeline.name_ = name ? *std::move(name) : concat("pipeline-", number);
    return pipeline;
}

PassResult<void> Pipeline::add(Pass pass) {
    const BasePass& base = base_of(pass);
    const Names requirements = TRY(base.requirements());
    const Names invalidated = TRY(base.invalidates());
    Names provided = TRY(base.satisfies());
    provided.push_back(TRY(base.name()));

    NameSet& satisfied = satisfied_.edit();
    for (const std::string& name : requirements) {
        if (!satisfied.contains(name)) required_.edit().insert(name);
    }
    for (const std::string& name : invalidated) satisfied.erase(name);
    satisfied.insert(provided.begin(), provided.end());
    passes_.edit().push_back(std::move(pass));
    return {};
}

PassResult<std::string> PipelinePass::name() const { return TRY(read()).name(); }
PassResult<Names> PipelinePass::requirements() const { return TRY(read()).required(); }
PassResult<Names> PipelinePass::satisfies() const { return TRY(read()).satisfied(); }

PassResult<Pipeline> PipelinePass::enter(std::size_t depth) const {
    if (depth < max_nesting) return read();
    return std::unexpected(PassErr{
        PassErr::Kind::TooDeep, concat("maximum nesting depth exceeded in pipeline '", TRY(name()), '\'')});
}

}  // namespace velmora
