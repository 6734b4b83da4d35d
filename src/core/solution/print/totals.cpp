#include "core/solution/print/totals.hpp"

#include "utils/text.hpp"

namespace velmora {

std::string write_solution_totals(const Solution& solution) {
    std::string text =
        concat("\n\nTotal samples: ", solution.n_samples, "\nTotal variables: ", solution.samples.size());
    if (const auto& timing = solution.timing) {
        append(text, "\n\nTiming:\nTotal: ", timing->total().value_or(Duration{}).in_seconds(), 's');
        if (timing->qpu) append(text, "\nQPU: ", *timing->qpu, 's');
    }
    return text;
}

}  // namespace velmora
