#include "py_bindings/binding/datetime.hpp"

#include <datetime.h>

namespace velmora::py {
namespace {

const PyDateTime_CAPI& datetime_api() {
    if (!PyDateTimeAPI) running_python([] { PyDateTime_IMPORT; });
    if (!PyDateTimeAPI) throw PyError::fetch();
    return *PyDateTimeAPI;
}

}  // namespace

Object make_timedelta(std::int64_t seconds, std::uint32_t nanoseconds) {
    constexpr std::int64_t seconds_per_day = 86'400;
    const std::int64_t days = seconds / seconds_per_day;
    if (!std::in_range<int>(days)) {
        throw PyError(PyExc_ValueError, "out of range integral type conversion attempted");
    }
    const PyDateTime_CAPI& api = datetime_api();
    return Object::steal(api.Delta_FromDelta(static_cast<int>(days),
                                             static_cast<int>(seconds % seconds_per_day),
                                             static_cast<int>(nanoseconds / 1000), 1, api.DeltaType));
}

Object make_utc_datetime(std::int64_t seconds, std::uint32_t nanoseconds) {
    const PyDateTime_CAPI& api = datetime_api();
    const Object epoch = Object::steal(
        api.DateTime_FromDateAndTime(1970, 1, 1, 0, 0, 0, 0, api.TimeZone_UTC, api.DateTimeType));
    return Object::steal(PyNumber_Add(epoch.get(), make_timedelta(seconds, nanoseconds).get()));
}

}  // namespace velmora::py
