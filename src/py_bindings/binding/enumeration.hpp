// Native enumerations as Python classes. `names` is an array of the members' names in the order of their
// values.
#pragma once

#include "py_bindings/binding/members.hpp"
#include "py_bindings/binding/slots.hpp"

namespace velmora::py {

template <class Enum, const auto& names>
std::string_view member_name(Enum member) {
    return names[std::to_underlying(member)];
}

namespace detail {

template <class Enum>
int member_number(Enum member) {
    return std::to_underlying(member);
}

template <class Enum, const auto& names>
std::string qualified_member_name(const Ref<Enum>& member) {
    return member.object().type_name().append(".").append(member_name<Enum, names>(*member));
}

/// `getattr(Class, "Member")`, spelled out.
template <class Enum, const auto& names>
Object lookup_of_member(const Ref<Enum>& member) {
    const std::string_view name = member_name<Enum, names>(*member);
    const Object getattr = Object::steal(PyImport_ImportModule("builtins")).attr("getattr");
    return Object::steal(Py_BuildValue("(O(Os#))", getattr.get(), Py_TYPE(member.object().get()), name.data(),
                                       static_cast<Py_ssize_t>(name.size())));
}

/// What a member pickles as: its qualified name, which pickle resolves in the class's module. From 3.15 on
/// pickle takes a name that starts with two underscores for a private one and mangles it, so such a member
/// pickles as the lookup of its name in its class, on every version so that the bytes are the same.
template <class Enum, const auto& names>
Object reduce_member(const Ref<Enum>& member) {
    if (member_name<Enum, names>(*member).starts_with("__")) return lookup_of_member<Enum, names>(member);
    return make_str(qualified_member_name<Enum, names>(member));
}

/// Below protocol 4 pickle writes a qualified name as that lookup, but from 3.12 on with fewer entries in
/// its memo; the lookup given outright pickles to the bytes of 3.11 on every version.
template <class Enum, const auto& names>
Object reduce_member_ex(const Ref<Enum>& member, int protocol) {
    return protocol < 4 ? lookup_of_member<Enum, names>(member) : reduce_member<Enum, names>(member);
}

template <class Enum>
std::variant<bool, NotImplemented> member_equals(Enum member, const Object& other) {
    if (is_instance<Enum>(other)) return member == extract<Enum>(other);
    if (const auto number = try_index(other)) return member_number(member) == *number;
    return NotImplemented{};
}

}  // namespace detail

/// One class attribute for each member, `int()`, and a repr like "Sense.Min". A member pickles and copies
/// as that same text, which pickle resolves in the class's module to the member itself.
template <class Enum, const auto& names>
Members enumeration() {
    constexpr auto qualified_name = detail::qualified_member_name<Enum, names>;
    Members members{slot::integer<detail::member_number<Enum>>(), slot::repr<qualified_name>(),
                    method<detail::reduce_member<Enum, names>, "__reduce__($self)">(),
                    method<detail::reduce_member_ex<Enum, names>, "__reduce_ex__($self, protocol)">()};
    for (int value = 0; const std::string_view name : names) {
        members.push_back(class_attribute(
            name, [](int number) { return make_instance(static_cast<Enum>(number)); }, value++));
    }
    return members;
}

/// Members equal each other and integers by value. `!=` leaves any other operand its turn, as `==` does.
template <class Enum>
Member enumeration_equality() {
    return slot::detail::fill(Py_tp_richcompare, [](PyObject* self, PyObject* other, int code) {
        return guarded_call([&] {
            if (code != Py_EQ && code != Py_NE) return Py_NewRef(Py_NotImplemented);
            Object equal = slot::detail::operate<detail::member_equals<Enum>>(self, other);
            if (code == Py_EQ || equal.get() == Py_NotImplemented) return equal.release();
            return to_python(equal.get() == Py_False).release();
        });
    });
}

}  // namespace velmora::py
