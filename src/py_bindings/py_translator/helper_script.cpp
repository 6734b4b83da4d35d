#include "py_bindings/py_translator/helper_script.hpp"

namespace velmora::py {

Object load_helper_function(const char* script, const char* function) {
    constexpr const char* path = "<string>";
    const Object code = Object::steal(
        running_python([&] { return Py_CompileStringExFlags(script, path, Py_file_input, nullptr, -1); }));
    const Object module =
        Object::steal(running_python([&] { return PyImport_ExecCodeModuleEx("", code.get(), path); }));
    if (!PyModule_Check(module.get())) throw conversion_error(module, "PyModule");
    return module.attr(function);
}

}  // namespace velmora::py
