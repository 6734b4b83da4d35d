// Matching the arguments of a call with the parameters of a text signature.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "py_bindings/binding/object.hpp"

namespace velmora::py {

/// A string literal as a template argument.
template <std::size_t N>
struct Literal {
    char characters[N];

    consteval Literal(const char (&text)[N]) { std::copy_n(text, N, characters); }
    constexpr std::string_view view() const { return {characters, N - 1}; }
};

/// The number of named parameters in a text signature, `$self` and `$cls` aside.
consteval std::size_t parameter_count(std::string_view signature) {
    if (signature.ends_with("()") || signature.ends_with("(*args, **kwargs)")) return 0;
    return 1 + std::ranges::count(signature, ',') - std::ranges::count(signature, '$');
}

/// The parameters of "name($self, a, b=None)". A default is None, True, False, a number, a quoted text, or
/// `...`, which leaves the argument null. "(*args, **kwargs)" accepts and ignores every argument.
class Signature {
  public:
    explicit Signature(std::string_view text);

    std::span<const std::string_view> names() const { return names_; }

    /// Fills `bound`, which has one null entry for each parameter, from a vectorcall.
    [[gnu::always_inline]] void bind(std::span<PyObject*> bound, PyObject* const* arguments,
                                     std::size_t count, PyObject* keywords) const {
        if (keywords || count < required_ || count > bound.size())
            return match(bound, arguments, count, keywords);
        for (std::size_t i = 0; i < bound.size(); ++i)
            bound[i] = i < count ? arguments[i] : defaults_[i - required_];
    }

  private:
    void match(std::span<PyObject*> bound, PyObject* const* arguments, std::size_t count,
               PyObject* keywords) const;
    void bind_keyword(std::span<PyObject*> bound, PyObject* keyword, PyObject* value) const;
    void fill_defaults(std::span<PyObject*> bound) const;
    [[noreturn]] void refuse(const std::string& reason) const;

    std::string_view function_;
    std::vector<std::string_view> names_;
    std::size_t required_ = 0;
    std::vector<PyObject*> defaults_;  ///< Of the parameters after the required ones; never released.
    bool ignores_arguments_ = false;
};

}  // namespace velmora::py
