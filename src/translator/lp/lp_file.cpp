#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <system_error>

#include "translator/lp/lp_translator.hpp"
#include "utils/unicode.hpp"

namespace velmora {
namespace {

using File = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

/// Null on a failure, which `errno` describes. A NUL would cut the path short and so name another file.
File open_file(const std::string& path, const char* mode) {
    errno = EINVAL;
    return {path.contains('\0') ? nullptr : std::fopen(path.c_str(), mode), std::fclose};
}

std::string system_error_text() { return std::generic_category().message(errno); }

}  // namespace

LpResult<std::string> read_lp_file(const std::string& path) {
    const File file = open_file(path, "rbe");
    if (!file) return lp_error("couldn't open ", path, ": ", system_error_text());
    std::string text;
    std::array<char, 1 << 13> buffer{};
    std::size_t count = 0;
    do {
        count = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (std::ferror(file.get()) != 0) return lp_error("couldn't read ", path, ": ", system_error_text());
        text.append(buffer.data(), count);
    } while (count == buffer.size());
    if (!is_valid_utf8(text)) return lp_error("couldn't read ", path, ": stream did not contain valid UTF-8");
    return text;
}

LpResult<void> write_lp_file(const std::string& path, std::string_view text) {
    File file = open_file(path, "wbe");
    // A full disk may show only when the buffer is flushed on closing.
    if (!file || std::fwrite(text.data(), 1, text.size(), file.get()) != text.size() ||
        std::fclose(file.release()) != 0) {
        return lp_error(system_error_text());
    }
    return {};
}

}  // namespace velmora
