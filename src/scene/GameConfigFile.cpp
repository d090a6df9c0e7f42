/*
 * Loads JSON set-up files in strict steps and turns each failure into a ConfigError naming the
 * file, and the field where one is known. ReadText checks and loads the bytes, ReadJson parses
 * them, and JsonFile keeps the resulting tree for typed reads. Only when the parse fails does
 * ParseErrorLocator go over the same text again to find the line, column and field. The typed
 * reads build on one another: each fetches its value through Field, checks the JSON type, then
 * converts. They throw at the first problem, so a caller never gets a partial or default value.
 */
#include "scene/GameConfigFile.h"

#include "engine/Log.h"
#include "scene/GameConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace scene::config {
namespace {

// A set-up file is a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// Fields at the top level have an empty path, so their names get no leading dot: "" and "a" give
// "a", then "a" and "b" give "a.b".
std::string Join(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Where a set-up file stopped parsing: its line and column, the field being read and what went wrong. The
// parser itself only knows a byte offset, so a second pass over the text follows the fields.
class ParseErrorLocator : public nlohmann::json_sax<Json> {
public:
    struct Where {
        std::size_t line = 1;
        std::size_t column = 1;
        std::string field;
        std::string problem;
    };

    // Meant for text that has already failed to parse. The result of sax_parse is ignored because
    // parse_error has filled where_ by the time it returns; text without an error would leave the
    // defaults, 1:1.
    static Where Locate(const std::string& text) {
        ParseErrorLocator locator(text);
        Json::sax_parse(text, &locator);
        return locator.where_;
    }

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(false); }
    // A key arrives only inside an open object, so levels_ is not empty here. The name stays until
    // its value has been read, which lets an error in between be reported under it.
    bool key(string_t& key) override {
        levels_.back().key = key;
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(true); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& error) override {
        // The parser counts the characters it has read, and the end of input counts as one more,
        // hence the clamp to the text's size. For "{\n  1}" it stops at 5: the newline is at index
        // 1, so the line is 2 and the column 5 - 2 = 3, where the 1 stands.
        const std::size_t end = std::min(position, text_.size());
        const std::size_t lineStart = text_.rfind('\n', end == 0 ? 0 : end - 1);
        where_.line = 1 + static_cast<std::size_t>(std::count(text_.begin(), text_.begin() + end, '\n'));
        where_.column = end - (lineStart == std::string::npos ? 0 : lineStart + 1);
        where_.field = Path();
        // The developer gate's section holds the access code: what was read there is never quoted.
        const bool secret = where_.field == kSecretSection || where_.field.starts_with(kSecretSection + ".");
        // A number such as 1e999 is well-formed JSON but fits no double, so it gets its own
        // message instead of being called invalid JSON.
        if (error.id == kNumberOverflow)
            where_.problem = "the number " + (secret ? std::string() : token + " ") + "is out of range";
        else
            where_.problem = "not valid JSON: " + Reason(error.what(), secret);
        return false;
    }

private:
    // nlohmann's id of a number too large for a double.
    static constexpr int kNumberOverflow = 406;
    inline static const std::string kSecretSection = "TestUI";

    // One open object or array. An object uses only `key` and an array only `index`, which is the
    // position of the item being read, counted from 0.
    struct Level {
        bool array = false;
        std::string key;
        std::size_t index = 0;
    };

    explicit ParseErrorLocator(const std::string& text) : text_(text) {}

    // A value read: the next item of an array, or in an object the end of its field (the next key is read
    // under the object's own name, not the field before it).
    bool Value() {
        if (levels_.empty()) return true;
        if (levels_.back().array)
            ++levels_.back().index;
        else
            levels_.back().key.clear();
        return true;
    }
    bool Open(bool array) {
        levels_.push_back({array, {}, 0});
        return true;
    }
    // The level goes first, because the closed container is itself a value of its parent: Value
    // then moves the parent to its next item or clears its field. Closing the root leaves no
    // level, and Value returns early.
    bool Close() {
        levels_.pop_back();
        return Value();
    }
    // Goes from the outermost level inwards. In {"a":[1,x]} the array's index is 1 after the first
    // item, so the error at x is reported as "a[1]". An object between two fields adds nothing, as
    // its key is empty.
    std::string Path() const {
        std::string path;
        for (const Level& level : levels_) {
            if (level.array) {
                path += "[" + std::to_string(level.index) + "]";
            } else if (!level.key.empty()) {
                path = Join(path, level.key);
            }
        }
        return path;
    }
    // The library's message without its own prefix and position: "syntax error while parsing ...", and
    // without the text it last read when that must not be shown.
    static std::string Reason(const std::string& message, bool withoutTheTextRead) {
        // The position part ends in "column N: ", so the first ": " after "column" marks where the
        // reason starts. A message without that part is kept whole.
        const auto at = message.find(": ", message.find("column"));
        std::string reason = at == std::string::npos ? message : message.substr(at + 2);
        const auto read = reason.find("; last read: '");
        if (!withoutTheTextRead || read == std::string::npos) return reason;
        // The text read is quoted up to the reason's end or to what was expected instead.
        const auto expected = reason.rfind("'; expected");
        // Cuts from "; last read: '" through the closing quote, so "unexpected number literal;
        // last read: '1'; expected string literal" keeps both outer parts. The search for "';
        // expected" runs from the end, so the same characters inside the quoted text can't end the
        // cut early.
        const auto quoteEnd = expected != std::string::npos && expected > read ? expected : reason.size() - 1;
        return reason.erase(read, quoteEnd + 1 - read);
    }

    // A reference, so the text must outlive the locator; Locate keeps the locator within its own
    // call.
    const std::string& text_;
    std::vector<Level> levels_;
    Where where_;
};

// The whole text of a set-up file; only a regular file is read (a folder or a pipe in its place is refused).
std::string ReadText(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) throw ConfigError(file.string() + ": cannot be read: no such file");
    if (std::filesystem::is_directory(status))
        throw ConfigError(file.string() + ": cannot be read: it is a folder, not a file");
    if (!std::filesystem::is_regular_file(status))
        throw ConfigError(file.string() + ": cannot be read: not a regular file");
    // On failure file_size sets `error` and returns the largest possible value, so the message
    // below looks at `error` before blaming the size.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size > kMaxFileBytes) {
        throw ConfigError(
            file.string() + ": cannot be read: " +
            (error ? error.message() : "larger than " + std::to_string(kMaxFileBytes) + " bytes"));
    }
    // Binary mode keeps the bytes equal in number to file_size; newline translation could make the
    // read come up short and fail. A file that can't be opened also fails at the read. An empty
    // file passes and is refused later, as invalid JSON.
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in.read(text.data(), static_cast<std::streamsize>(text.size())))
        throw ConfigError(file.string() + ": cannot be read");
    return text;
}

} // namespace

std::string Bounds::Describe() const {
    const std::string low = engine::FormatFloat(least);
    const std::string high = engine::FormatFloat(most);
    return std::string(kind) +
           (leastAllowed ? "from " + low + " to " + high : "above " + low + " and at most " + high);
}

void Problems::Fail(const char* file, const std::string& field, const std::string& problem) const {
    throw ConfigError((folder_ / file).string() + ": " + field + ": " + problem);
}

// NaN fails both comparisons in Holds, so it is reported like any value out of range.
void Problems::Within(const char* file, const std::string& field, float value, const Bounds& bounds) const {
    if (!bounds.Holds(value))
        Fail(file, field, "must be " + bounds.Describe() + ", got " + engine::FormatFloat(value));
}

void Problems::WithinWhole(const char* file, const std::string& field, int value,
                           const Bounds& bounds) const {
    // A float holds whole numbers exactly up to 16777216, well above the largest limit in the
    // field tables, 1000000. Larger values may round, but stay far out of range.
    if (!bounds.Holds(static_cast<float>(value)))
        Fail(file, field, "must be " + bounds.Describe() + ", got " + std::to_string(value));
}

Json ReadJson(const std::filesystem::path& file) {
    const std::string text = ReadText(file);
    // Parsed without exceptions: a failure gives a discarded value, and only then is the second
    // pass paid for.
    Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        const ParseErrorLocator::Where where = ParseErrorLocator::Locate(text);
        throw ConfigError(file.string() + ":" + std::to_string(where.line) + ":" +
                          std::to_string(where.column) + ": " +
                          (where.field.empty() ? "" : where.field + ": ") + where.problem);
    }
    return root;
}

// `problems` is kept by reference and `name` as a pointer, so both must outlive this object.
JsonFile::JsonFile(const Problems& problems, const char* name)
    : problems_(problems), name_(name), root_(ReadJson(problems.File(name))) {
    if (!root_.is_object()) Fail("", "the file must hold a JSON object, got " + TypeOf(root_));
}

// The reference points into the given object and lasts only as long as that JSON does. A field set
// to null is found, and is then refused by the typed reads for its type.
const Json& JsonFile::Field(const Json& object, const std::string& path, const std::string& key) const {
    const auto it = object.find(key);
    if (it == object.end()) Fail(Join(path, key), "missing");
    return *it;
}

const Json& JsonFile::Object(const Json& object, const std::string& path, const std::string& key) const {
    const Json& value = Field(object, path, key);
    if (!value.is_object()) Fail(Join(path, key), "must be an object, got " + TypeOf(value));
    return value;
}

float JsonFile::Number(const Json& object, const std::string& path, const std::string& key) const {
    const Json& value = Field(object, path, key);
    if (!value.is_number()) Fail(Join(path, key), "must be a number, got " + TypeOf(value));
    // Read wide first: a double beyond the float range has no float value.
    const double number = value.get<double>();
    // 1e39 fits a double but not a float, whose limit is about 3.4e38, so it is refused here
    // before the cast.
    if (!(std::abs(number) <= std::numeric_limits<float>::max()))
        Fail(Join(path, key), "is too large, got " + value.dump());
    return static_cast<float>(number);
}

int JsonFile::Whole(const Json& object, const std::string& path, const std::string& key) const {
    return WholeAt(Field(object, path, key), Join(path, key));
}

// The type decides, not the value: 3.0 is stored as a floating number and is refused.
// 18446744073709551615 would become -1 as a long long, but as a double it is about 1.8e19 and
// fails the range check. Past that check the final conversion loses nothing.
int JsonFile::WholeAt(const Json& value, const std::string& field) const {
    if (!value.is_number_integer()) Fail(field, "must be a whole number, got " + Shown(value));
    // Compared as a double: an unsigned number beyond the signed range would wrap as a long long.
    const double number = value.get<double>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        Fail(field, "is too large, got " + value.dump());
    return static_cast<int>(value.get<long long>());
}

std::string JsonFile::Text(const Json& object, const std::string& path, const std::string& key) const {
    const Json& value = Field(object, path, key);
    if (!value.is_string()) Fail(Join(path, key), "must be text in double quotes, got " + TypeOf(value));
    return value.get<std::string>();
}

// An error names the item, such as "field[2]" for the third. An empty array gives an empty list,
// as no minimum count is checked here.
std::vector<std::string> JsonFile::Names(const Json& object, const std::string& path,
                                         const std::string& key) const {
    const Json& value = Field(object, path, key);
    const std::string field = Join(path, key);
    if (!value.is_array()) Fail(field, "must be an array of sprite names, got " + TypeOf(value));
    std::vector<std::string> names;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const std::string item = field + "[" + std::to_string(i) + "]";
        if (!value[i].is_string()) Fail(item, "must be a sprite name, got " + TypeOf(value[i]));
        names.push_back(value[i].get<std::string>());
    }
    return names;
}

std::vector<int> JsonFile::Wholes(const Json& object, const std::string& path, const std::string& key) const {
    const Json& value = Field(object, path, key);
    const std::string field = Join(path, key);
    if (!value.is_array()) Fail(field, "must be an array of whole numbers, got " + TypeOf(value));
    std::vector<int> numbers;
    for (std::size_t i = 0; i < value.size(); ++i)
        numbers.push_back(WholeAt(value[i], field + "[" + std::to_string(i) + "]"));
    return numbers;
}

// Checks one level only, so a nested object needs a call of its own with its path and its set of
// names.
void JsonFile::OnlyKnown(const Json& object, const std::string& path,
                         const std::set<std::string>& known) const {
    for (const auto& [key, value] : object.items()) {
        if (!known.contains(key)) Fail(Join(path, key), "unknown field");
    }
}

// An empty field means the problem concerns the whole file, so the message leaves out the field
// part.
void JsonFile::Fail(const std::string& field, const std::string& problem) const {
    if (field.empty()) throw ConfigError(problems_.File(name_).string() + ": " + problem);
    problems_.Fail(name_, field, problem);
}

std::string JsonFile::TypeOf(const Json& value) {
    return value.is_number() ? "a number" : std::string("a ") + value.type_name();
}

// Only numbers are quoted; for other values the type alone is named, so their content stays out of
// the message.
std::string JsonFile::Shown(const Json& value) {
    return value.is_number() ? value.dump() : TypeOf(value);
}

} // namespace scene::config
