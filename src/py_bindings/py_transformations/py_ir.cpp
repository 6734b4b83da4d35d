#include "py_bindings/py_transformations/py_ir.hpp"

#include "py_bindings/binding/enumeration.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_timing.hpp"
#include "py_bindings/py_transformations/py_analysis.hpp"
#include "transformations/pass_text.hpp"

namespace velmora::py {
namespace {

Object list_steps(const ExecutionLog& log, std::size_t position) {
    return make_list(log[position], [&](const LogElement& step) { return PyLogElement{log, &step}; });
}

Object execution_log(const IR& self) { return list_steps(self.execution_log, self.outermost_steps()); }

template <auto field>
auto read_step(const PyLogElement& self) {
    return self.step->*field;
}

Object components(const PyLogElement& self) {
    return self.step->components ? list_steps(self.log, *self.step->components) : Object::none();
}

std::string step_text(const PyLogElement& self) { return format_log_element(*self.step, self.log); }

}  // namespace

Object Converter<ActionType>::to(ActionType action) {
    return class_object<ActionType>().attr(std::string(action_name(action)).c_str());
}

ClassSpec describe_class(Type<IR>) {
    const Members members{
        property<&IR::model>("model",
                             "Get a copy of the transformed model. All copies share one environment."),
        property<&IR::cache>("cache", "Get the results of the analyses, as they were at the end of the run."),
        property<execution_log>("execution_log", "Get what each of the manager's passes did, in order."),
    };
    return {.name = "IR", .module = "velmora._core.transformations", .members = members};
}

ClassSpec describe_class(Type<PyLogElement>) {
    const Members members{
        property<read_step<&LogElement::pass_name>>("pass_name"),
        property<read_step<&LogElement::timing>>("timing"),
        property<read_step<&LogElement::kind>>("kind"),
        property<components>("components"),
        slot::repr<step_text>(),
    };
    return {.name = "LogElement", .module = "velmora._core.transformations", .members = members};
}

ClassSpec describe_class(Type<ActionType>) {
    return {.name = "ActionType", .members = enumeration<ActionType, action_names>()};
}

}  // namespace velmora::py
