#include "py_bindings/binding/module.hpp"

#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

Module::Module(Object module) : module_(std::move(module)), all_(Object::steal(PyList_New(0))) {
    check_status(PyObject_SetAttrString(module_.get(), "__all__", all_.get()));
}

void Module::add(std::string_view name, const Object& value) const {
    const Object key = make_str(name);
    append_to_list(all_, key);
    check_status(PyObject_SetAttr(module_.get(), key.get(), value.get()));
}

void Module::add_named(const Object& value) const { add(str_view(value.attr("__name__")), value); }

void Module::add_function(const Member& function) const {
    add_named(Object::steal(
        PyCFunction_NewEx(method_definition(function), module_.get(), module_.attr("__name__").get())));
}

void Module::add_submodule(const char* name, std::string_view key, void (*fill)(const Module&)) const {
    const Module submodule(Object::steal(PyModule_New(name)));
    fill(submodule);
    add_named(submodule.module_);
    import_module("sys").attr("modules").set_item(make_str(key), submodule.module_);
}

}  // namespace velmora::py
