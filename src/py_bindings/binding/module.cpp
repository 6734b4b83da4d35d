#include "py_bindings/binding/module.hpp"

#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

Module::Module(Object module, std::string_view key)
    : module_(std::move(module)), key_(make_str(key)), all_(Object::steal(PyList_New(0))) {
    check_status(PyObject_SetAttrString(module_.get(), "__all__", all_.get()));
}

void Module::add(std::string_view name, const Object& value) const {
    const Object key = make_str(name);
    append_to_list(all_, key);
    check_status(PyObject_SetAttr(module_.get(), key.get(), value.get()));
}

void Module::add_named(const Object& value) const { add(str_view(value.attr("__name__")), value); }

/// The type's name, which error texts show, stays as it was made.
void Module::add_class(const Object& type) const {
    Object::borrow(reinterpret_cast<PyTypeObject*>(type.get())->tp_dict)
        .set_item(make_str("__module__"), key_);
    PyType_Modified(reinterpret_cast<PyTypeObject*>(type.get()));
    add_named(type);
}

void Module::add_function(const Member& function) const {
    add_named(Object::steal(PyCFunction_NewEx(method_definition(function), module_.get(), key_.get())));
}

void Module::add_submodule(const char* name, std::string_view key, void (*fill)(const Module&)) const {
    const Module submodule(Object::steal(PyModule_New(name)), key);
    fill(submodule);
    add_named(submodule.module_);
    import_module("sys").attr("modules").set_item(make_str(key), submodule.module_);
}

}  // namespace velmora::py
