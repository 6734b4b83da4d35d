#include <limits>
#include <tuple>

#include "check.hpp"
#include "core/environment/environment.hpp"

namespace velmora::test {
namespace {

constexpr Era last_era = std::numeric_limits<Era>::max();
constexpr std::string_view out_of_eras = "too many variable removals from one environment";

// Four billion removals take too long to make, so the environment is set at the edge instead.
const Case the_removal_past_the_last_era_faults_and_changes_nothing([] {
    static const Environment environment = new_environment();
    static const VarRef a = *create_variable(environment, "a");
    static const VarRef b = *create_variable(environment, "b");
    lock_or_panic(environment)->era = last_era - 1;
    static const VarRef c = *create_variable(environment, "c");

    remove_variable(a);
    check(lock_or_panic(environment)->era == last_era);
    check(variable_is_missing(a));
    check(panic_message_of([] { remove_variable(b); }).contains(out_of_eras));
    check(panic_message_of([] {
              std::ignore = replace_variable(environment, c.id, "d", Vtype::Spin);
          }).contains(out_of_eras));
    check(panic_message_of([] { check_eras_left(environment, 1); }).contains(out_of_eras));

    // Nothing changed, and the lock was let go before the fault, so the environment is still usable.
    check(lock_or_panic(environment)->era == last_era);
    check(!variable_is_missing(b) && !variable_is_missing(c));
    check(try_variable(c)->name == "c" && try_variable(c)->vtype == Vtype::Binary);
    check(find_variable(environment, "b").has_value() && !find_variable(environment, "d").has_value());
    check(panic_message_of([] { remove_variable(a); }).empty());
    check(panic_message_of([] { check_eras_left(environment, 0); }).empty());
});

const Case the_last_era_can_be_reached_by_several_removals_at_once([] {
    static const Environment environment = new_environment();
    lock_or_panic(environment)->era = last_era - 2;
    check(panic_message_of([] { check_eras_left(environment, 2); }).empty());
    check(panic_message_of([] { check_eras_left(environment, 3); }).contains(out_of_eras));
});

}  // namespace
}  // namespace velmora::test
