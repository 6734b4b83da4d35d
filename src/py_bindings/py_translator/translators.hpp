// The classes of `velmora._core.translator`. A translator has no instances, only static methods.
#pragma once

#include "py_bindings/binding/instance.hpp"
#include "translator/model/matrix_translator.hpp"

namespace velmora::py {

inline constexpr std::string_view translator_module = "velmora._core.translator";

struct QuboTranslator {};
struct BqmTranslator {};
struct CqmTranslator {};
struct LpTranslator {};
struct DwaveTranslator {};
struct QctrlTranslator {};
struct IbmTranslator {};
struct ZibTranslator {};
struct AwsTranslator {};
struct NumpyTranslator {};

ClassSpec describe_class(Type<Qubo>);
ClassSpec describe_class(Type<QuboTranslator>);
ClassSpec describe_class(Type<BqmTranslator>);
ClassSpec describe_class(Type<CqmTranslator>);
ClassSpec describe_class(Type<LpTranslator>);
ClassSpec describe_class(Type<DwaveTranslator>);
ClassSpec describe_class(Type<QctrlTranslator>);
ClassSpec describe_class(Type<IbmTranslator>);
ClassSpec describe_class(Type<ZibTranslator>);
ClassSpec describe_class(Type<AwsTranslator>);
ClassSpec describe_class(Type<NumpyTranslator>);

}  // namespace velmora::py
