// Reference-counted records, shared until written.
#pragma once

#include <cstddef>
#include <utility>

namespace velmora {

/// A counted pointer, possibly null. The count is not atomic: the interpreter lock orders every call into
/// the library, and the library starts no threads.
template <class T>
class Rc {
  public:
    Rc() = default;
    Rc(const Rc& other) noexcept : box_(other.box_) {
        if (box_) ++box_->holders;
    }
    Rc(Rc&& other) noexcept : box_(std::exchange(other.box_, nullptr)) {}
    Rc& operator=(Rc other) noexcept {
        std::swap(box_, other.box_);
        return *this;
    }
    ~Rc() {
        if (box_ && --box_->holders == 0) destroy(box_);
    }

    template <class... Args>
    static Rc make(Args&&... args) {
        Rc made;
        made.box_ = new Box(std::forward<Args>(args)...);
        return made;
    }

    explicit operator bool() const { return box_ != nullptr; }
    T& operator*() const { return box_->value; }
    T* operator->() const { return &box_->value; }
    std::size_t holders() const { return box_ ? box_->holders : 0; }
    bool operator==(const Rc&) const = default;

  private:
    struct Box {
        // A constructor rather than the initialisation of an aggregate, for which the compiler would clear
        // the whole box first.
        template <class... Args>
        explicit Box(Args&&... args) : value(std::forward<Args>(args)...) {}

        std::size_t holders = 1;
        T value;
    };

    [[gnu::noinline]] static void destroy(Box* box) { delete box; }

    Box* box_ = nullptr;
};

/// A value whose copies cost nothing until one of them is written. A default one allocates nothing.
template <class T>
class CopyOnWrite {
  public:
    CopyOnWrite() = default;
    explicit CopyOnWrite(T value) : value_(Rc<T>::make(std::move(value))) {}

    const T& operator*() const { return value_ ? *value_ : empty(); }
    const T* operator->() const { return &**this; }

    /// Whether this is a default one that was never written.
    bool is_default() const { return !value_; }

    /// The value, no longer shared with any copy.
    T& edit() {
        if (value_.holders() != 1) value_ = Rc<T>::make(**this);
        return *value_;
    }

  private:
    static const T& empty() {
        static const T value{};
        return value;
    }

    Rc<T> value_;
};

}  // namespace velmora
