#pragma once

#include "py_bindings/binding/instance.hpp"

namespace velmora::py {

/// Fills a module. Every name is also appended to its `__all__`. The classes and functions added report the
/// module's key in `sys.modules` as their `__module__`, so that pickle finds them there by name.
class Module {
  public:
    Module(Object module, std::string_view key);

    void add(std::string_view name, const Object& value) const;
    void add_function(const Member& function) const;

    template <PythonClass... Payloads>
    void add_classes() const {
        (add_class(class_object<Payloads>()), ...);
    }

    /// Creates a module, lets `fill` fill it, and enters it here and under `key` in `sys.modules`.
    void add_submodule(const char* name, std::string_view key, void (*fill)(const Module&)) const;

  private:
    void add_named(const Object& value) const;
    void add_class(const Object& type) const;

    Object module_;
    Object key_;
    Object all_;
};

}  // namespace velmora::py
