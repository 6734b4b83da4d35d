#include "core/solution/result_text.hpp"

#include "core/solution/solution_text.hpp"
#include "utils/debug_text.hpp"
#include "utils/text.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

DebugText record(std::string_view name) { return DebugText::record(name, Layout::MultiLine); }

std::string tagged(std::string_view tag, std::string_view part) {
    return DebugText::tuple(tag, Layout::MultiLine).item(part).finish();
}

/// The text of each type that a result holds. They are members so that each can call any other.
struct Debug {
    static std::string of(bool flag) { return flag ? "true" : "false"; }
    static std::string of(std::integral auto number) { return concat(number); }
    static std::string of(double number) { return debug_number_text(number); }
    static std::string of(const std::string& text) { return debug_string_text(text); }
    static std::string of_varid(VarId varid) { return tagged("VarId", concat(varid)); }

    template <class T>
    static std::string of(const std::optional<T>& value) {
        return value ? tagged("Some", of(*value)) : "None";
    }

    template <class List>
        requires requires(const List& list) { list[list.size()]; }
    static std::string of(const List& list) {
        auto text = DebugText::list(Layout::MultiLine);
        for (std::size_t index = 0; index < list.size(); ++index) text.item(of(list[index]));
        return text.finish();
    }

    static std::string of(const SampleValue& value) {
        return tagged(vtype_name(vtype_of(value)), sample_value_fmt(value));
    }

    static std::string of(const SampleCol& column) {
        const std::string data = column.visit([](auto values) { return of(values); });
        return tagged(
            vtype_name(column.vtype()),
            record("ColElement").field("varid", of_varid(column.varid())).field("data", data).finish());
    }

    static std::string of(Instant instant) {
        return record("SystemTime")
            .field("tv_sec", of(instant.seconds))
            .field("tv_nsec", of(instant.nanoseconds))
            .finish();
    }

    static std::string of(const Timing& timing) {
        return record("Timing")
            .field("start", of(timing.start))
            .field("end", of(timing.end))
            .field("qpu", of(timing.qpu))
            .finish();
    }

    static std::string of(const Solution& solution) {
        return record("Solution")
            .field("samples", of(solution.samples))
            .field("counts", of(solution.counts))
            .field("raw_energies", of(solution.raw_energies))
            .field("obj_values", of(solution.obj_values))
            .field("constraints", of(solution.constraints))
            .field("variable_bounds", of(solution.variable_bounds))
            .field("feasible", of(solution.feasible))
            .field("best_sample_idx", of(solution.best_sample_idx))
            .field("timing", of(solution.timing))
            .field("n_samples", of(solution.n_samples))
            .field("variable_names", of(solution.variable_names))
            .field("sense", sense_names[std::to_underlying(solution.sense)])
            .finish();
    }

    static std::string of(const SampleOwned& sample) {
        auto indices = DebugText::list(Layout::MultiLine);
        for (const VarId varid : sample.var_indices) indices.item(of_varid(varid));
        return record("SampleOwned")
            .field("variable_names", of(sample.variable_names))
            .field("actual", of(sample.actual))
            .field("var_indices", indices.finish())
            .finish();
    }
};

}  // namespace

std::string format_result_view_debug(const Solution& solution, std::uint64_t index) {
    return record("ResultView").field("sol", Debug::of(solution)).field("idx", Debug::of(index)).finish();
}

std::string format_owned_result_debug(const OwnedResult& result) {
    return record("OwnedResult")
        .field("sample", Debug::of(result.sample))
        .field("obj_value", Debug::of(result.obj_value))
        .field("constraint_satisfaction", Debug::of(result.constraint_satisfaction))
        .field("variable_bounds_satisfaction", Debug::of(result.variable_bounds_satisfaction))
        .field("feasible", Debug::of(result.feasible))
        .finish();
}

}  // namespace velmora
