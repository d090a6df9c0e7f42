#pragma once

#include <string>
#include <string_view>

namespace engine {

// The bytes as valid UTF-8: well-formed sequences as they are, every other byte as the four characters "\xNN"
// (hex), so a key or text from outside can go into a log line or a JSON report without breaking either.
std::string EscapeInvalidUtf8(std::string_view bytes);

} // namespace engine
