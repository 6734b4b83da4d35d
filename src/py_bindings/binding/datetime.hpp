// Python's `timedelta` and `datetime`. Both drop what is finer than a microsecond.
#pragma once

#include <cstdint>

#include "py_bindings/binding/object.hpp"

namespace velmora::py {

Object make_timedelta(std::int64_t seconds, std::uint32_t nanoseconds);

/// The aware datetime in UTC that lies so long after the Unix epoch.
Object make_utc_datetime(std::int64_t seconds, std::uint32_t nanoseconds);

}  // namespace velmora::py
