#include "py_bindings/py_transformations/py_analysis.hpp"

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_vtype.hpp"

namespace velmora::py {
namespace {

struct PyAnalysis : Analysis {
    Object object;

    explicit PyAnalysis(Object returned) : object(std::move(returned)) {}
    std::string text() const override { return object.repr(); }
};

/// None unless the entry is a `Result`.
template <class Result>
Object get_as(const AnalysisCache& self, std::string_view key) {
    const auto result = self.lookup_as<Result>(key);
    return result ? to_python(*result) : Object::none();
}

Object get(const AnalysisCache& self, std::string_view key) {
    if (const auto result = self.lookup_as<PyAnalysis>(key)) return result->object;
    for (const auto get_native : {get_as<MaxBias>, get_as<BinarySpinInfo>, get_as<IfElseInfo>}) {
        if (Object result = get_native(self, key); !result.is_none()) return result;
    }
    return Object::none();
}

Object max_bias(const AnalysisCache& self) { return get_as<MaxBias>(self, MaxBiasAnalysis::key); }
Object binary_spin_info(const AnalysisCache& self) {
    return get_as<BinarySpinInfo>(self, BinarySpinPass::key);
}
Object if_else_info(const AnalysisCache& self) { return get_as<IfElseInfo>(self, "if-else-info"); }

Object name_map(const BinarySpinInfo& self) {
    Object map = make_dict();
    for (const auto& [old_name, new_name] : self.map) map.set_item(make_str(old_name), make_str(new_name));
    return map;
}

template <class T>
std::string text_of(const T& self) {
    return self.text();
}

}  // namespace

AnalysisResult analysis_from(Object object) {
    return object.is_none() ? nullptr : std::make_shared<PyAnalysis>(std::move(object));
}

ClassSpec describe_class(Type<AnalysisCache>) {
    const Members members{
        method<get, "get($self, key)">("Get the result of the pass with this name, or None."),
        method<max_bias, "max_bias($self)">("Get the result of `MaxBiasAnalysis`, or None."),
        method<binary_spin_info, "binary_spin_info($self)">("Get the result of `BinarySpinPass`, or None."),
        method<if_else_info, "if_else_info($self)">(
            "Get the choice of the `IfElsePass` named \"if-else-info\", or None."),
        slot::getitem<get, "key">(),
        slot::repr<text_of<AnalysisCache>>(),
    };
    return {.name = "AnalysisCache", .module = "builtins", .members = members};
}

ClassSpec describe_class(Type<MaxBias>) {
    const Members members{property<&MaxBias::val>("val"), slot::repr<text_of<MaxBias>>()};
    return {.name = "MaxBias", .module = "velmora._core.transformations", .members = members};
}

ClassSpec describe_class(Type<BinarySpinInfo>) {
    const Members members{
        property<name_map>("map"),
        property<&BinarySpinInfo::old_vtype>("old_vtype"),
        property<&BinarySpinInfo::new_vtype>("new_vtype"),
        slot::repr<text_of<BinarySpinInfo>>(),
    };
    return {.name = "BinarySpinInfo", .module = "velmora._core.transformations", .members = members};
}

ClassSpec describe_class(Type<IfElseInfo>) {
    const Members members{property<&IfElseInfo::fulfilled_condition>("fulfilled_condition"),
                          slot::repr<text_of<IfElseInfo>>()};
    return {.name = "IfElseInfo", .module = "velmora._core.transformations", .members = members};
}

}  // namespace velmora::py
