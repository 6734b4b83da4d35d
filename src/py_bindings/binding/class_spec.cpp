#include "py_bindings/binding/class_spec.hpp"

#include <algorithm>
#include <deque>
#include <span>

#include "py_bindings/binding/guard.hpp"
#include "utils/text.hpp"

namespace velmora::py {
namespace {

/// Class objects point into their tables and texts until the process ends.
template <class T>
T& keep_forever(T value) {
    static auto* const kept = new std::deque<T>;
    return kept->emplace_back(std::move(value));
}

const char* lasting_text(std::string_view text) { return keep_forever(std::string(text)).c_str(); }

/// The form from which the interpreter takes `__text_signature__`.
std::string signed_doc(std::string_view signature, std::string_view doc) {
    return concat(signature, "\n--\n\n", doc);
}

PyObject* item_by_position(PyObject* self, Py_ssize_t position) {
    PyObject* key = PyLong_FromSsize_t(position);
    PyObject* item = key ? PyObject_GetItem(self, key) : nullptr;
    Py_XDECREF(key);
    return item;
}

int assign_by_position(PyObject* self, Py_ssize_t position, PyObject* value) {
    PyObject* key = PyLong_FromSsize_t(position);
    if (!key) return -1;
    const int status = value ? PyObject_SetItem(self, key, value) : PyObject_DelItem(self, key);
    Py_DECREF(key);
    return status;
}

/// `__new__`. A plain call of a class goes straight to its constructor, which subclasses do not inherit.
PyObject* construct_from_tuple(PyTypeObject* type, PyObject* tuple, PyObject* dict) {
    return guarded_call([&] {
        // A conversion could empty the caller's dict and so free the arguments that follow.
        const Object keywords = Object::steal(dict ? PyDict_Copy(dict) : PyDict_New());
        const Object names = Object::steal(PySequence_Tuple(keywords.get()));
        const std::span positional(PySequence_Fast_ITEMS(tuple), PyTuple_GET_SIZE(tuple));
        std::vector<PyObject*> arguments(positional.begin(), positional.end());
        PyObject* value = nullptr;
        for (Py_ssize_t position = 0; PyDict_Next(keywords.get(), &position, nullptr, &value);) {
            arguments.push_back(value);
        }
        PyTypeObject* declared = type;
        while (!declared->tp_vectorcall) declared = declared->tp_base;
        return declared->tp_vectorcall(reinterpret_cast<PyObject*>(type), arguments.data(), positional.size(),
                                       names.get());
    });
}

/// What `PyType_FromSpec` needs, collected from the members.
struct ClassTables {
    std::string doc;
    vectorcallfunc constructor = nullptr;
    std::vector<PyMethodDef> methods;
    std::vector<PyGetSetDef> properties;
    std::vector<PyType_Slot> slots;

    void fill_slot(int number, void* function) {
        std::erase_if(slots, [&](const PyType_Slot& slot) { return slot.slot == number; });
        slots.push_back({number, function});
    }

    void add(const Member& member) {
        switch (member.kind) {
            case Member::Kind::Constructor:
                constructor = reinterpret_cast<vectorcallfunc>(member.function);
                doc = signed_doc(member.text, doc);
                return fill_slot(Py_tp_new, reinterpret_cast<void*>(construct_from_tuple));
            case Member::Kind::Method:
                return methods.push_back(*method_definition(member));
            case Member::Kind::Property:
                return properties.push_back({lasting_text(member.text),
                                             reinterpret_cast<getter>(member.function),
                                             reinterpret_cast<setter>(member.setter),
                                             member.doc.empty() ? nullptr : lasting_text(member.doc)});
            case Member::Kind::Slot:
                if (member.code == Py_mp_subscript) {
                    fill_slot(Py_sq_item, reinterpret_cast<void*>(item_by_position));
                } else if (member.code == Py_mp_ass_subscript) {
                    fill_slot(Py_sq_ass_item, reinterpret_cast<void*>(assign_by_position));
                }
                return fill_slot(member.code, member.function);
            case Member::Kind::Attribute:
                return;
        }
    }
};

Object create_type(const ClassSpec& spec, std::size_t instance_size, destructor deallocate) {
    ClassTables tables{.doc = spec.doc};
    for (const Member& member : spec.members) tables.add(member);
    tables.methods.emplace_back();
    tables.properties.emplace_back();
    tables.fill_slot(Py_tp_methods, keep_forever(std::move(tables.methods)).data());
    tables.fill_slot(Py_tp_getset, keep_forever(std::move(tables.properties)).data());
    tables.fill_slot(Py_tp_dealloc, reinterpret_cast<void*>(deallocate));
    if (!tables.doc.empty()) tables.fill_slot(Py_tp_doc, tables.doc.data());
    tables.slots.emplace_back();

    unsigned flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_IMMUTABLETYPE;
    if (spec.subclassable) flags |= Py_TPFLAGS_BASETYPE;
    if (!tables.constructor) flags |= Py_TPFLAGS_DISALLOW_INSTANTIATION;
    PyType_Spec type_spec{lasting_text(concat(spec.module, '.', spec.name)), static_cast<int>(instance_size),
                          0, flags, tables.slots.data()};
    Object type = Object::steal(PyType_FromSpec(&type_spec));
    reinterpret_cast<PyTypeObject*>(type.get())->tp_vectorcall = tables.constructor;
    return type;
}

}  // namespace

Members operator+(Members first, const Members& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

PyMethodDef* method_definition(const Member& method) {
    return &keep_forever(PyMethodDef{lasting_text(method.text.substr(0, method.text.find('('))),
                                     reinterpret_cast<PyCFunction>(method.function), method.code,
                                     lasting_text(signed_doc(method.text, method.doc))});
}

void build_class_type_object(PyTypeObject*& cell, const ClassSpec& spec, std::size_t instance_size,
                             destructor deallocate) {
    Object type = create_type(spec, instance_size, deallocate);
    // A garbage collection during the creation can run code that needs the same class.
    if (cell) return;
    cell = reinterpret_cast<PyTypeObject*>(type.release());
    if (spec.module == "builtins") cell->tp_name = lasting_text(spec.name);

    const Object attributes = Object::borrow(cell->tp_dict);
    for (const Member& member : spec.members) {
        if (member.kind != Member::Kind::Attribute) continue;
        attributes.set_item(make_str(member.text),
                            reinterpret_cast<Object (*)(int)>(member.function)(member.code));
    }
    PyType_Modified(cell);
}

}  // namespace velmora::py
