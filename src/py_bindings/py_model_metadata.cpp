#include "py_bindings/py_model_metadata.hpp"

#include <memory>

#include "py_bindings/binding/class.hpp"
#include "utils/text.hpp"
#include "utils/text_writer.hpp"

namespace velmora::py {
namespace {

ModelMetadata create() { return {}; }

bool contains(const ModelMetadata& self, std::string_view key) {
    return check_status(PyDict_Contains(self.entries.get(), make_str(key).get())) != 0;
}

Object get_item(const ModelMetadata& self, std::string_view key) {
    return contains(self, key) ? self.entries.item(make_str(key)) : Object::none();
}

void set_item(const ModelMetadata& self, std::string_view key, const Object& value) {
    const Object replaced = get_item(self, key);  // Released last, when the map is whole again.
    self.entries.set_item(make_str(key), value);
}

void del_item(const ModelMetadata& self, std::string_view key) {
    const Object removed = get_item(self, key);
    if (contains(self, key)) check_status(PyDict_DelItem(self.entries.get(), make_str(key).get()));
}

Object to_dict(const ModelMetadata& self) { return Object::steal(PyDict_Copy(self.entries.get())); }

std::size_t length(const ModelMetadata& self) { return PyDict_Size(self.entries.get()); }

std::string value_text(const Object& value) {
    try {
        return value.str();
    } catch (const PyError& error) {
        if (!error.matches(PyExc_Exception)) throw;
        error.restore();
        PyErr_WriteUnraisable(value.get());
        return concat("<unprintable ", str_view(Object::steal(PyType_GetName(Py_TYPE(value.get())))),
                      " object>");
    }
}

std::string text(const ModelMetadata& self) {
    if (check_status(Py_ReprEnter(self.entries.get())) != 0) return "{...}";
    const std::unique_ptr<PyObject, void (*)(PyObject*)> being_written(self.entries.get(), Py_ReprLeave);

    TextWriter writer{.text = "{", .column = 1, .indent = 2};
    const Object entries = to_dict(self);
    const Object keys = entries.iter();
    for (bool is_first = true; const Object key = keys.next(); is_first = false) {
        const std::string entry = concat('\'', str_view(key), "': '", value_text(entries.item(key)), '\'');
        if (!is_first && writer.column + 2 + entry.size() > TextWriter::line_width) {
            writer.text += ',';
            writer.write_newline_indent();
        } else if (!is_first) {
            writer.write_fitted(", ");
        }
        writer.text += entry;
        writer.column += entry.size();
    }
    return writer.text + '}';
}

}  // namespace

ClassSpec describe_class(Type<ModelMetadata>) {
    const Members members{
        constructor<create, "ModelMetadata()">(),
        method<get_item, "get_item($self, key)">(),
        method<set_item, "set_item($self, key, value)">(),
        method<del_item, "del_item($self, key)">(),
        method<to_dict, "to_dict($self)">(),
        slot::len<length>(),
        slot::contains<contains, "key">(),
        slot::getitem<get_item, "key">(),
        slot::setitem<set_item, "key", "value", del_item>(),
        slot::str<text>(),
        slot::repr<text>(),
    };
    return {.name = "ModelMetadata", .subclassable = true, .members = members};
}

}  // namespace velmora::py
