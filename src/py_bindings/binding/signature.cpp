#include "py_bindings/binding/signature.hpp"

#include <ranges>

#include "utils/text.hpp"

namespace velmora::py {
namespace {

Object literal_value(std::string_view text) {
    if (text == "...") return {};
    if (text == "None") return Object::none();
    if (text == "True" || text == "False") return Object::borrow(text == "True" ? Py_True : Py_False);
    if (text.front() == '"' || text.front() == '\'') return make_str(text.substr(1, text.size() - 2));
    const Object digits = make_str(text);
    return Object::steal(text.contains('.') ? PyFloat_FromString(digits.get())
                                            : PyLong_FromUnicodeObject(digits.get(), 10));
}

}  // namespace

Signature::Signature(std::string_view text) : function_(text.substr(0, text.find('('))) {
    const std::string_view list = text.substr(function_.size() + 1, text.size() - function_.size() - 2);
    ignores_arguments_ = list.starts_with('*');
    if (ignores_arguments_) return;
    for (const auto piece : std::views::split(list, std::string_view(", "))) {
        const std::string_view parameter(piece.begin(), piece.end());
        if (parameter.starts_with('$')) continue;
        const std::size_t equals = parameter.find('=');
        names_.push_back(parameter.substr(0, equals));
        if (equals != std::string_view::npos)
            defaults_.push_back(literal_value(parameter.substr(equals + 1)).release());
    }
    required_ = names_.size() - defaults_.size();
}

void Signature::match(std::span<PyObject*> bound, PyObject* const* arguments, std::size_t count,
                      PyObject* keywords) const {
    if (ignores_arguments_) return;
    if (count > bound.size()) {
        refuse(concat("takes at most ", bound.size(), " positional arguments but ", count, " were given"));
    }
    std::copy_n(arguments, count, bound.begin());
    for (Py_ssize_t i = 0; keywords && i < PyTuple_GET_SIZE(keywords); ++i) {
        bind_keyword(bound, PyTuple_GET_ITEM(keywords, i), arguments[count + i]);
    }
    fill_defaults(bound);
}

void Signature::bind_keyword(std::span<PyObject*> bound, PyObject* keyword, PyObject* value) const {
    const std::string_view name = str_view(Object::borrow(keyword));
    const auto found = std::ranges::find(names_, name);
    if (found == names_.end()) refuse(concat("got an unexpected keyword argument '", name, '\''));
    PyObject*& slot = bound[found - names_.begin()];
    if (slot) refuse(concat("got multiple values for argument '", name, '\''));
    slot = value;
}

void Signature::fill_defaults(std::span<PyObject*> bound) const {
    for (std::size_t i = 0; i < bound.size(); ++i) {
        if (bound[i]) continue;
        if (i < required_) refuse(concat("missing required argument '", names_[i], '\''));
        bound[i] = defaults_[i - required_];
    }
}

void Signature::refuse(const std::string& reason) const {
    throw PyError(PyExc_TypeError, concat(function_, "() ", reason));
}

}  // namespace velmora::py
