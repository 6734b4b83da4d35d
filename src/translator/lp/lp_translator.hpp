// Models to and from LP text, in the dialect of docs/lp-dialect.md.
//
//   reader.cpp      text -> sections.hpp (its lines) -> bounds.hpp, and tokens.hpp -> exprtree.hpp ->
//                   conversion.hpp (its expressions)
//   writer.cpp      model -> text
//   lp_file.cpp     text to and from the file system
//   keywords.hpp    the words and labels about which reader and writer must agree
#pragma once

#include <string>
#include <string_view>

#include "core/model/model.hpp"
#include "translator/lp/result.hpp"

namespace velmora {

/// A model in a new environment. Time and memory are linear in the length of `text`, whatever it holds.
LpResult<Model> lp_read_model(std::string_view text);

/// Refuses a model that LP text cannot hold, or whose text would be read as another model.
LpResult<std::string> lp_write_model(const Model& model);

/// The whole file, which must be UTF-8.
LpResult<std::string> read_lp_file(const std::string& path);

/// Creates or truncates the file.
LpResult<void> write_lp_file(const std::string& path, std::string_view text);

}  // namespace velmora
