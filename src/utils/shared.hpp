// Handles on records that several objects share, and the one way to reach such a record.
//
// Nothing waits for a lock. A lock that is held can only mean re-entry, which is an internal fault, so no
// Python code may run while one is held: copy out what is needed first.
#pragma once

#include <cstddef>
#include <type_traits>
#include <utility>

#include "utils/fault.hpp"
#include "utils/rc.hpp"

namespace velmora {

enum class LockState : unsigned char { Free, Held, Poisoned };

[[noreturn, gnu::cold]] inline void fault_on_lock(LockState state) {
    fault(state == LockState::Held ? "called `Result::unwrap()` on an `Err` value: WouldBlock"
                                   : "called `Result::unwrap()` on an `Err` value: Poisoned(..)");
}

/// Exclusive access to a shared record; it must not outlive the handle that it came from. A fault that
/// unwinds through it poisons the record, whose contents may be half-changed.
template <class T>
class [[nodiscard]] Locked {
  public:
    Locked(T& record, LockState& state) : record_(record), state_(state) {
        if (state != LockState::Free) fault_on_lock(state);
        state = LockState::Held;
    }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    ~Locked() { state_ = Fault::is_unwinding() && !was_faulting_ ? LockState::Poisoned : LockState::Free; }

    T& operator*() const { return record_; }
    T* operator->() const { return &record_; }

  private:
    T& record_;
    LockState& state_;
    bool was_faulting_ = Fault::is_unwinding();
};

/// A counted handle on a lock-guarded record. Handles are equal when they point to the same record.
template <class T>
class Shared {
  public:
    explicit Shared(T record) : cell_(Rc<Cell>::make(LockState::Free, std::move(record))) {}

    std::size_t holders() const { return cell_.holders(); }
    bool operator==(const Shared&) const = default;

    friend Locked<T> lock_or_panic(const Shared& handle) {
        return {handle.cell_->record, handle.cell_->state};
    }

    /// `read(record)`, faulting as `lock_or_panic` does. A `read` that cannot throw leaves nothing
    /// half-changed and reaches no other holder, so it needs no lock to be taken.
    template <class Read>
        requires std::is_nothrow_invocable_v<Read, const T&>
    friend auto read_or_panic(const Shared& handle, Read read) {
        if (handle.cell_->state != LockState::Free) fault_on_lock(handle.cell_->state);
        return read(std::as_const(handle.cell_->record));
    }

  private:
    struct Cell {
        Cell(LockState initial, T&& value) : state(initial), record(std::move(value)) {}
        LockState state;
        T record;
    };

    Rc<Cell> cell_;
};

/// Compares two shared records under both locks. A record equals itself without being looked at.
template <class T, class Equal>
bool shared_records_equal(const Shared<T>& first, const Shared<T>& second, Equal equal) {
    if (first == second) return true;
    const auto a = lock_or_panic(first);
    const auto b = lock_or_panic(second);
    return equal(*a, *b);
}

}  // namespace velmora
