#include "core/solution/sample_col.hpp"

namespace velmora {

SampleCol::SampleCol(VarId varid, Vtype vtype, std::size_t capacity) : varid_(varid) {
    if (vtype == Vtype::Ghost) fault("a removed variable has no sample column");
    if (vtype == Vtype::Spin) values_ = SharedList<std::int8_t>();
    if (vtype == Vtype::Integer) values_ = SharedList<std::int64_t>();
    if (vtype == Vtype::Real) values_ = SharedList<double>();
    std::visit([capacity](auto& values) { values.edit().reserve(capacity); }, values_);
}

std::expected<SampleCol, SampleColCreationErr> sample_col_from_py(std::span<const double> values, VarId varid,
                                                                  Vtype vtype) {
    if (vtype == Vtype::Ghost) {
        return std::unexpected(SampleColCreationErr{"cannot create a sample column for ghost variables."});
    }
    SampleCol column(varid, vtype, values.size());
    for (const double value : values) {
        if (!column.try_push(value)) return std::unexpected(SampleColCreationErr{});
    }
    return column;
}

}  // namespace velmora
