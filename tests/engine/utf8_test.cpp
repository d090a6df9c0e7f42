/*
 * Runs a table of byte strings through engine::EscapeInvalidUtf8: well-formed UTF-8 must come back
 * unchanged, and a byte outside it as a backslash, an x and two hex digits.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

TEST(EscapeInvalidUtf8, KeepsWellFormedTextAndSpellsOutEveryOtherByte) {
    struct Case {
        const char* what;
        std::string bytes;
        // A doubled backslash in the literal is one character, so the byte e9 becomes four.
        std::string text;
    };
    const Case cases[] = {
        {"plain and accented", "Bücher ✓ 您的钱", "Bücher ✓ 您的钱"},
        {"four-byte sequence", "\xf0\x9f\x90\xb8", "\xf0\x9f\x90\xb8"},
        {"a Latin-1 byte", "caf\xe9", "caf\\xe9"},
        {"an overlong NUL", "\xc0\x80", "\\xc0\\x80"},
        {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"a sequence cut short at the end", "ok\xe2\x9c", "ok\\xe2\\x9c"},
        {"a lone continuation byte", "a\x80z", "a\\x80z"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = engine::EscapeInvalidUtf8(c.bytes);
        EXPECT_EQ(text, c.text);
        // dump() throws on ill-formed UTF-8 by default, so this shows the result can go into JSON.
        EXPECT_NO_THROW(nlohmann::json(text).dump());
    }
}

} // namespace
