#include <stdexcept>

#include "check.hpp"
#include "core/variable/varid.hpp"
#include "utils/shared.hpp"

namespace velmora::test {
namespace {

constexpr std::string_view lock_failure = "internal panic: called `Result::unwrap()` on an `Err` value: ";

const Case a_fault_carries_its_report([] {
    const std::string message = panic_message_of([] { fault("boom"); });
    check(message.starts_with("internal panic: boom\n\n--- Call backtrace ---\npanicked at "));
    check(message.contains("tests/native/test_faults.cpp:"));
    check(message.contains(":\nboom\n0: "));
    check(panic_message_of([] { throw std::out_of_range("past"); }) == "internal panic: past");
    check(panic_message_of([] { throw 1; }) == "internal panic: some panic occurred");
});

const Case an_index_must_fit_32_bits([] {
    check(varid_from_index(4294967295) == 4294967295);
    check(panic_message_of([] { varid_from_index(4294967296); }).contains("value out of range for Index"));
});

const Case a_held_lock_faults_instead_of_waiting([] {
    static const Shared<int> record(1);
    {
        const auto held = lock_or_panic(record);
        const std::string message = panic_message_of([] { const auto again = lock_or_panic(record); });
        check(message.starts_with(std::string(lock_failure) + "WouldBlock"));
        check(shared_records_equal(record, record, [](int, int) { return false; }));
    }
    check(*lock_or_panic(record) == 1);
});

const Case a_fault_poisons_only_the_records_that_it_unwinds_through([] {
    static const Shared<int> held(1);
    static const Shared<int> released(2);
    panic_message_of([] {
        const auto lock = lock_or_panic(held);
        *lock_or_panic(released) = 3;
        fault("boom");
    });
    const std::string message = panic_message_of([] { const auto lock = lock_or_panic(held); });
    check(message.starts_with(std::string(lock_failure) + "Poisoned(..)"));
    check(*lock_or_panic(released) == 3);
});

const Case a_busy_second_record_poisons_the_first_but_not_its_holder([] {
    static const Shared<int> first(1);
    static const Shared<int> second(2);
    {
        const auto held = lock_or_panic(second);
        const std::string message = panic_message_of([] {
            const auto a = lock_or_panic(first);
            const auto b = lock_or_panic(second);
        });
        check(message.starts_with(std::string(lock_failure) + "WouldBlock"));
    }
    check(panic_message_of([] { const auto lock = lock_or_panic(first); }).contains("Poisoned(..)"));
    check(*lock_or_panic(second) == 2);
});

const Case a_lock_taken_while_a_fault_unwinds_poisons_nothing([] {
    static const Shared<int> record(1);
    struct Cleanup {
        Cleanup() = default;
        Cleanup(const Cleanup&) = delete;
        Cleanup& operator=(const Cleanup&) = delete;
        ~Cleanup() { *lock_or_panic(record) += 1; }
    };
    panic_message_of([] {
        const Cleanup cleanup;
        fault("boom");
    });
    check(*lock_or_panic(record) == 2);
});

const Case exhausted_memory_poisons_nothing([] {
    static const Shared<int> record(1);
    panic_message_of([] {
        const auto lock = lock_or_panic(record);
        throw std::bad_alloc();
    });
    check(*lock_or_panic(record) == 1);
});

}  // namespace
}  // namespace velmora::test
