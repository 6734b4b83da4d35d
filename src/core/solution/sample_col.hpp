// The values of one variable in every sample, stored in the narrowest type of the variable's kind:
//
//   Binary  std::uint8_t      Spin  std::int8_t      Integer  std::int64_t      Real  double
//
// A column checks width, not domain: a Binary column takes 2, and a Spin column takes 0.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "core/errors.hpp"
#include "core/variable/varid.hpp"
#include "core/variable/vtype.hpp"
#include "utils/shared_list.hpp"

namespace velmora {

/// One cell. The alternatives stand in the order of `Vtype`.
using SampleValue = std::variant<std::uint8_t, std::int8_t, std::int64_t, double>;

inline Vtype vtype_of(const SampleValue& value) { return static_cast<Vtype>(value.index()); }

inline double to_double(const SampleValue& value) {
    return std::visit([](auto number) { return static_cast<double>(number); }, value);
}

/// The whole number that a float stands for in a Binary, Spin or Integer cell. Solvers that compute in floats
/// miss integers by a little, so a value within 1e-6 of an integer (the integrality tolerance that they use
/// most) is that integer; any other is cut toward zero. `value` must lie in the range of `std::int64_t`.
inline std::int64_t integral_value(double value) {
    constexpr double integrality_tolerance = 1e-6;
    // Exact, as are the sums below; and no library call for rounding on the path of every cell.
    const auto whole = static_cast<std::int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    // A fraction near 1 or -1 belongs to a value below 2^52, so the step cannot overflow.
    return whole + (1.0 - fraction <= integrality_tolerance) - (1.0 + fraction <= integrality_tolerance);
}

/// Whether a cell of this type can hold `value`, once a float is cut toward zero.
template <class Cell, class Number>
constexpr bool fits_cell(Number value) {
    using Limits = std::numeric_limits<Cell>;
    if constexpr (std::floating_point<Cell>) {
        return true;
    } else if constexpr (std::integral<Number>) {
        return std::in_range<Cell>(value);
    } else if constexpr (std::same_as<Cell, std::int64_t>) {
        return value >= -0x1p63 && value < 0x1p63;
    } else {
        return value > Limits::min() - 1.0 && value < Limits::max() + 1.0;
    }
}

/// Copies share their values until one of them is written.
class SampleCol {
  public:
    /// An empty column with room for `capacity` values. `vtype` is not `Ghost`.
    SampleCol(VarId varid, Vtype vtype, std::size_t capacity);

    /// The type of the values decides the kind.
    template <class Cell>
    SampleCol(VarId varid, std::vector<Cell> values)
        : varid_(varid), values_(SharedList<Cell>(std::move(values))) {}

    /// The variable's index in its environment, or the column's first position when it was made without one.
    VarId varid() const { return varid_; }
    Vtype vtype() const { return static_cast<Vtype>(values_.index()); }

    /// Calls `read` with the values as a `std::span<const Cell>`.
    template <class Read>
    decltype(auto) visit(Read&& read) const {
        return std::visit([&](const auto& values) { return read(std::span(values.items())); }, values_);
    }

    /// The values of a column whose kind is known.
    template <class Cell>
    std::span<const Cell> cells() const {
        return std::get<SharedList<Cell>>(values_).items();
    }

    std::size_t size() const {
        return visit([](auto values) { return values.size(); });
    }

    /// Nothing past the end.
    std::optional<SampleValue> get(std::size_t sample) const {
        return visit([&](auto values) -> std::optional<SampleValue> {
            if (sample >= values.size()) return std::nullopt;
            return values[sample];
        });
    }

    /// Appends an integer or a float, which an integral cell takes as `integral_value` gives it; false, with
    /// nothing appended, when that does not fit the cells.
    template <class Number>
    [[nodiscard]] bool try_push(Number value) {
        return std::visit(
            [value]<class Cell>(SharedList<Cell>& values) {
                // No float that fails this is within reach of a whole number that fits.
                if (!fits_cell<Cell>(value)) return false;
                if constexpr (std::floating_point<Number> && std::integral<Cell>) {
                    const std::int64_t whole = integral_value(value);
                    if (!std::in_range<Cell>(whole)) return false;
                    values.edit().push_back(static_cast<Cell>(whole));
                } else {
                    values.edit().push_back(static_cast<Cell>(value));
                }
                return true;
            },
            values_);
    }

    bool operator==(const SampleCol&) const = default;

  private:
    VarId varid_;
    std::variant<SharedList<std::uint8_t>, SharedList<std::int8_t>, SharedList<std::int64_t>,
                 SharedList<double>>
        values_;
};

/// A column of exactly these values. Fails for `Ghost` and for a value that does not fit.
std::expected<SampleCol, SampleColCreationErr> sample_col_from_py(std::span<const double> values, VarId varid,
                                                                  Vtype vtype);

}  // namespace velmora
