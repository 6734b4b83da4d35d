// The few tests that Python cannot reach are plain functions, run by main.cpp.
#pragma once

#include <source_location>
#include <string>

namespace velmora::test {

void check(bool holds, std::source_location where = std::source_location::current());

/// A static one enters its function into the run.
struct Case {
    explicit Case(void (*run)());
};

/// The message that Python would see for the fault in `body`, or nothing when there is none.
std::string panic_message_of(void (*body)());

}  // namespace velmora::test
