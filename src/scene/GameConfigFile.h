#pragma once

#include "scene/GameConfigFields.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Reading one set-up file: its text, its JSON and typed reads of its fields, each failure a ConfigError that
// names the file and the field.
namespace scene::config {

using Json = nlohmann::json;

// Where a problem is reported: a set-up file, named as the player gave its folder.
class Problems {
public:
    explicit Problems(std::filesystem::path folder) : folder_(std::move(folder)) {}

    [[noreturn]] void Fail(const char* file, const std::string& field, const std::string& problem) const;
    std::filesystem::path File(const char* file) const { return folder_ / file; }
    void Within(const char* file, const std::string& field, float value, const Bounds& bounds) const;
    // A whole number, quoted whole in the message.
    void WithinWhole(const char* file, const std::string& field, int value, const Bounds& bounds) const;

private:
    std::filesystem::path folder_;
};

// The parsed JSON of a set-up file; throws ConfigError naming the file, and where it stops being JSON.
Json ReadJson(const std::filesystem::path& file);

// A parsed set-up file and typed reads of its fields.
class JsonFile {
public:
    JsonFile(const Problems& problems, const char* name);

    const Json& Root() const { return root_; }

    const Json& Field(const Json& object, const std::string& path, const std::string& key) const;
    const Json& Object(const Json& object, const std::string& path, const std::string& key) const;
    float Number(const Json& object, const std::string& path, const std::string& key) const;
    int Whole(const Json& object, const std::string& path, const std::string& key) const;
    // The value is never quoted back: the field may hold a secret.
    std::string Text(const Json& object, const std::string& path, const std::string& key) const;
    std::vector<std::string> Names(const Json& object, const std::string& path, const std::string& key) const;
    std::vector<int> Wholes(const Json& object, const std::string& path, const std::string& key) const;
    // A field the game does not read (a typo for a real one, or one meant for another file) would be ignored.
    void OnlyKnown(const Json& object, const std::string& path, const std::set<std::string>& known) const;

    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

private:
    int WholeAt(const Json& value, const std::string& field) const;
    static std::string TypeOf(const Json& value);
    static std::string Shown(const Json& value);

    const Problems& problems_;
    const char* name_;
    Json root_;
};

} // namespace scene::config
