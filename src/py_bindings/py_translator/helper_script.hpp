// The translators talk to outside packages through the small Python scripts of the folder `scripts`.
//
// All scripts run in one module, and a run may begin while another is under way. So a script holds nothing
// but its imports and, as its last statement, its one function.
#pragma once

#include "py_bindings/binding/convert.hpp"

namespace velmora::py {

namespace script {
#include "helper_scripts.inc"
}

/// Runs `script` as the module with the empty name, and returns the function that it has defined.
Object load_helper_function(const char* script, const char* function);

/// The script may call back into the module, so no lock may be held.
template <class... Arguments>
Object run_helper_script(const char* script, const char* function, Arguments&&... arguments) {
    return call(load_helper_function(script, function), std::forward<Arguments>(arguments)...);
}

}  // namespace velmora::py
