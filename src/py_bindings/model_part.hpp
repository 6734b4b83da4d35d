#pragma once

#include <variant>

#include "core/model/model.hpp"

namespace velmora::py {

/// The payload of an object that either owns a T, or is a live view on that field of a model.
template <class T, T Model::* field>
class ModelPart {
  public:
    explicit ModelPart(T&& owned) noexcept : content_(std::in_place_type<T>, std::move(owned)) {}
    explicit ModelPart(const T& owned) noexcept(std::is_nothrow_copy_constructible_v<T>)
        : content_(std::in_place_type<T>, owned) {}
    explicit ModelPart(SharedModel viewed) noexcept : content_(std::move(viewed)) {}
    /// An owned T made in place from `arguments`.
    template <class... Arguments>
    explicit ModelPart(std::in_place_t,
                       Arguments&&... arguments) noexcept(std::is_nothrow_constructible_v<T, Arguments...>)
        : content_(std::in_place_type<T>, std::forward<Arguments>(arguments)...) {}

    /// Null for a view.
    const T* owned() const { return std::get_if<T>(&content_); }
    T* owned() { return std::get_if<T>(&content_); }

    /// Null for an owned part.
    const SharedModel* viewed_model() const { return std::get_if<SharedModel>(&content_); }

    bool is_view_of(const SharedModel& model) const { return viewed_model() && *viewed_model() == model; }
    bool views_same_model_as(const ModelPart& other) const {
        return viewed_model() && other.is_view_of(*viewed_model());
    }

    /// The viewed model's environment, which whatever is put into the part must fit.
    std::optional<Environment> model_environment() const {
        if (!viewed_model()) return std::nullopt;
        return lock_or_panic(*viewed_model())->environment;
    }

    /// The result of `read(part)`. A view's model is locked meanwhile, so `read` must stay clear of Python.
    template <class Read>
    auto read(Read read) const {
        if (const T* owned = std::get_if<T>(&content_)) return read(*owned);
        return read(std::as_const((*lock_or_panic(*viewed_model())).*field));
    }

    /// The same for changing the part.
    template <class Edit>
    auto edit(Edit edit) {
        if (T* owned = std::get_if<T>(&content_)) return edit(*owned);
        return edit((*lock_or_panic(*viewed_model())).*field);
    }

  private:
    std::variant<T, SharedModel> content_;
};

}  // namespace velmora::py
