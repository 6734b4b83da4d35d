#include <climits>
#include <filesystem>

#include "py_bindings/binding/class.hpp"
#include "py_bindings/py_exceptions.hpp"
#include "py_bindings/py_expr.hpp"
#include "py_bindings/py_model.hpp"
#include "py_bindings/py_translator/translators.hpp"
#include "translator/lp/lp_translator.hpp"

namespace velmora::py {
namespace {

/// The name of a file, in the encoding of the file system.
struct FilePath {
    std::string bytes;
};

Object fspath(const Object& object) {
    return Object::steal(running_python([&] { return PyOS_FSPath(object.get()); }));
}

FilePath encode_path(const Object& text) {
    return {std::string(extract<Bytes>(Object::steal(PyUnicode_EncodeFSDefault(text.get()))).data)};
}

}  // namespace

template <>
struct Converter<FilePath> {
    static FilePath from(const Object& object) {
        const Object text = fspath(object);
        if (!PyUnicode_Check(text.get())) throw conversion_error(text, "PyString");
        return encode_path(text);
    }
};

namespace {

/// The path that `file` converts to, unless that raises an ordinary error.
std::optional<FilePath> try_path(const Object& file) {
    try {
        return extract<FilePath>(file);
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        return std::nullopt;
    }
}

bool exists(const FilePath& path) {
    std::error_code ignored;
    return !path.bytes.contains('\0') && std::filesystem::exists(path.bytes, ignored);
}

LpResult<Model> to_zu(const Object& file) {
    const bool is_str = PyUnicode_Check(file.get());
    const auto path = is_str && PyUnicode_GET_LENGTH(file.get()) > PATH_MAX ? std::nullopt : try_path(file);
    if (is_str && !(path && exists(*path))) return lp_read_model(str_view(file));
    if (!path) throw PyError(PyExc_TypeError, "file must be either a Path object or the LP String");
    return lp_read_model(TRY(read_lp_file(path->bytes)));
}

LpResult<std::optional<std::string>> from_zu(const SharedModel& model,
                                             const std::optional<FilePath>& filepath) {
    require_fresh(*lock_or_panic(model));
    std::string text = TRY(lp_write_model(*lock_or_panic(model)));
    if (!filepath) return text;
    TRY(write_lp_file(filepath->bytes, text));
    return std::nullopt;
}

constexpr auto type_doc = R"(Utility class for converting between LP files and symbolic models.

Examples
--------
>>> from velmora._core.translator import LpTranslator
>>> model = LpTranslator.to_zu("Maximize\n 2 x + 3 y\nSubject To\n cap: x + y <= 4\nEnd")
>>> model
Model(name=unnamed, sense=Maximize, objective=2 x + 3 y, constraints=[x + y <= 4])
>>> LpTranslator.from_zu(model).splitlines()[3:7]
['Maximize', ' 2 x + 3 y', 'Subject To', ' cap: 1 x + 1 y <= 4'])";

constexpr auto to_zu_doc = R"(Convert an LP file into a symbolic `Model`.

Parameters
----------
file : Path or str
    The path of an LP file, or LP text. A str is a path when a file system entry
    of that name exists, and LP text otherwise.

Returns
-------
Model
    A model in a new environment of its own.

Raises
------
TypeError
    If `file` is neither a str nor a path.
TranslationError
    If the file cannot be read, is malformed, or holds what a model cannot.)";

constexpr auto from_zu_doc = R"(Convert a symbolic model to an LP file representation.

Parameters
----------
model : Model
filepath : Path or str, optional
    The file to create or replace. It is left alone when the model is refused.

Returns
-------
str or None
    The LP text when no `filepath` is given.

Raises
------
TranslationError
    If the model has Spin variables, terms of three or more variables, or numbers
    or names that LP text cannot hold; or if the file cannot be written.)";

}  // namespace

ClassSpec describe_class(Type<LpTranslator>) {
    return {.name = "LpTranslator",
            .module = translator_module,
            .doc = type_doc,
            .members = {static_method<to_zu, "to_zu(file)">(to_zu_doc),
                        static_method<from_zu, "from_zu(model, filepath=None)">(from_zu_doc)}};
}

}  // namespace velmora::py
