#include "engine/store/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/SetAside.h"

#include <exception>
#include <system_error>
#include <utility>

namespace engine {
namespace {

bool Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::exists(file, error);
}

// Moves a file that cannot serve as a store out of the way; one log line either way.
bool SetAside(const std::filesystem::path& file, const std::string& reason) {
    try {
        const std::filesystem::path aside = MoveAside(file);
        Log("store: " + file.string() + " is not a usable store (" + reason + "); moved it to " +
            aside.string() + " and started a fresh one");
        return true;
    } catch (const std::filesystem::filesystem_error& error) {
        Log("store: " + file.string() + " is not a usable store (" + reason +
            ") and cannot be moved aside (" + error.code().message() +
            "); keeping the values in memory only");
        return false;
    }
}

} // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& file) {
    const bool existed = Exists(file);
    OpenedPrefs opened = PrefsDatabase::Open(file);
    if (opened.database == nullptr && existed) {
        if (!SetAside(file, opened.error)) return;
        opened = PrefsDatabase::Open(file);
    }
    if (opened.database == nullptr) {
        Log("store: cannot open " + file.string() + " (" + opened.error +
            "); keeping the values in memory only");
        return;
    }
    database_ = std::move(opened.database);
    state_.entries = std::move(opened.entries);
}

KeyValueStore KeyValueStore::InMemory() {
    return KeyValueStore();
}

KeyValueStore::~KeyValueStore() = default;
KeyValueStore::KeyValueStore(KeyValueStore&&) noexcept = default;
KeyValueStore& KeyValueStore::operator=(KeyValueStore&&) noexcept = default;

bool KeyValueStore::HasKey(const std::string& key) const {
    return state_.entries.contains(key);
}

int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
    const auto entry = state_.entries.find(key);
    if (entry == state_.entries.end()) return defaultValue;
    const int* number = std::get_if<int>(&entry->second);
    return number != nullptr ? *number : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, std::string defaultValue) const {
    const auto entry = state_.entries.find(key);
    if (entry == state_.entries.end()) return defaultValue;
    const std::string* text = std::get_if<std::string>(&entry->second);
    return text != nullptr ? *text : defaultValue;
}

void KeyValueStore::SetInt(const std::string& key, int value) {
    state_.entries.insert_or_assign(key, value);
    MarkUnsaved(key);
}

void KeyValueStore::SetString(const std::string& key, std::string value) {
    state_.entries.insert_or_assign(key, std::move(value));
    MarkUnsaved(key);
}

void KeyValueStore::DeleteKey(const std::string& key) {
    state_.entries.erase(key);
    MarkUnsaved(key);
}

void KeyValueStore::DeleteAll() {
    state_.entries.clear();
    state_.unsavedKeys.clear();
    state_.clearFileFirst = true;
    SaveUnlessInBatch();
}

void KeyValueStore::MarkUnsaved(const std::string& key) {
    state_.unsavedKeys.insert(key);
    SaveUnlessInBatch();
}

void KeyValueStore::SaveUnlessInBatch() {
    if (batchDepth_ == 0) Save();
}

// A failed save keeps its keys unsaved, so the next write that succeeds brings the file up to date.
void KeyValueStore::Save() {
    if (database_ != nullptr) {
        const std::string failure =
            database_->Save(state_.entries, state_.unsavedKeys, state_.clearFileFirst);
        if (!failure.empty()) {
            if (!writeFailureLogged_) {
                Log("store: cannot write to " + database_->File().string() + " (" + failure +
                    "); keeping the values in memory until a write succeeds");
            }
            writeFailureLogged_ = true;
            return;
        }
        writeFailureLogged_ = false;
    }
    state_.unsavedKeys.clear();
    state_.clearFileFirst = false;
}

KeyValueStore::Batch::Batch(KeyValueStore& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
    if (store_.batchDepth_++ == 0) before_ = store_.state_;
}

KeyValueStore::Batch::~Batch() {
    if (--store_.batchDepth_ > 0) return;
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        store_.state_ = std::move(*before_);
    } else {
        store_.Save();
    }
}

} // namespace engine
