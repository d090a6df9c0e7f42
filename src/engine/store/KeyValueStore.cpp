/*
 * Serves reads from a map in memory and sends writes through to a database file, falling back to
 * read-only or memory-only use when the file cannot be had. Construction checks the path, takes
 * the folder lock, tests for write access and then opens the file; database_, readOnly_ and
 * reopenForWriting_ record the result. A setter changes state_.entries first and then marks the
 * key, which leads to Save unless a Batch is open. Save hands the marked keys to PrefsDatabase and
 * forgets them only once the commit succeeds. Batch holds saving back by raising batchDepth_, and
 * keeps a copy of state_ to restore if an exception ends it.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/Log.h"
#include "engine/Utf8.h"
#include "engine/store/FolderLock.h"
#include "engine/store/PrefsDatabase.h"
#include "engine/store/SetAside.h"
#include "engine/store/StoreFiles.h"

#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace engine {
namespace {

// A text value shown in a log line is cut to this many bytes.
constexpr std::size_t kLoggedTextLength = 40;

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    // A bare file name has an empty parent path, which names no folder to lock or test, so the
    // current folder stands in for it.
    return file.has_parent_path() ? file.parent_path() : ".";
}

bool Exists(const std::filesystem::path& file) {
    // With an error_code the query does not throw: a file whose status cannot be read counts as
    // absent.
    std::error_code error;
    return std::filesystem::exists(file, error);
}

// Why the file cannot be written, if it cannot. access(2) rather than the mode bits: it also answers for
// root, whom only a read-only mount or an immutable file or folder refuses.
std::optional<std::string> WhyNotWritable(const std::filesystem::path& file) {
    for (const std::filesystem::path& path : {FolderOf(file), file}) {
        if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) continue;
        const int error = errno;
        // Other errors do not count as a refusal. ENOENT in particular is normal for a store file
        // that is yet to be created, and the folder, tested first, decides whether it can be.
        if (error == EACCES || error == EPERM || error == EROFS)
            return path.string() + ": " + std::generic_category().message(error);
    }
    return {};
}

void LogMemoryOnly(const std::string& why) {
    Warn("store: " + why + "; keeping progress in memory only");
}

void LogNotSaving(const std::filesystem::path& file, const std::string& why) {
    Warn("store: " + file.string() + " " + why + "; using its values, but progress will not be saved");
}

// Keeps no count itself: callers pair it with writeFailureLogged_, so that one run of failures
// gives one line.
void LogWriteFailure(const std::filesystem::path& file, const std::string& why) {
    Warn("store: cannot write to " + file.string() + " (" + why +
        "); keeping the values in memory until a write succeeds");
}

// The leading space lets callers append the result directly: no survivors add nothing, one adds "
// with the 1 value that could still be read", three say "3 values".
std::string SurvivorsText(const KeyValueStore::Entries& survivors) {
    if (survivors.empty()) return "";
    const std::size_t count = survivors.size();
    return " with the " + std::to_string(count) + (count == 1 ? " value" : " values") +
           " that could still be read";
}

} // namespace

KeyValueStore::KeyValueStore() = default;

KeyValueStore::KeyValueStore(const std::filesystem::path& file, std::optional<KeyList> onlyKeys)
    : onlyKeys_(std::move(onlyKeys)) {
    // Both checks come before the lock and the open, and the first problem found leaves lock_ and
    // database_ null.
    for (const auto why : {WhyNotStoreFiles, WhyPathTooLong}) {
        if (const std::optional<std::string> problem = why(file)) {
            LogMemoryOnly(*problem);
            return;
        }
    }
    // Taken before the file is opened, because opening for writing may create, change or move it.
    // The lock is a member so that it lasts as long as the store.
    lock_ = std::make_unique<FolderLock>(FolderOf(file));
    if (lock_->outcome() == FolderLock::Outcome::HeldElsewhere) {
        heldElsewhere_ = true;
        if (Exists(file)) {
            OpenReadOnly(file, "is in use by another copy of the game");
        } else {
            LogMemoryOnly(file.string() + " is in use by another copy of the game");
        }
        return;
    }
    // A store whose lock is Unavailable gets this far too: only HeldElsewhere rules out writing.
    if (const std::optional<std::string> why = WhyNotWritable(file)) {
        if (Exists(file)) {
            OpenReadOnly(file, "cannot be written (" + *why + ")");
        } else {
            LogMemoryOnly("cannot create " + file.string() + " (" + *why + ")");
        }
        return;
    }
    OpenReadWrite(file);
    // Only a store that writes has anything to fear from another copy.
    if (lock_->outcome() == FolderLock::Outcome::Unavailable && SavesToFile())
        Warn("store: cannot lock " + lock_->why() +
            "; another copy of the game could write over what this one saves");
}

void KeyValueStore::OpenReadWrite(const std::filesystem::path& file) {
    OpenedPrefs opened = PrefsDatabase::Open(file, PrefsDatabase::Access::ReadWrite, OnlyKeys());
    switch (opened.trouble) {
    case PrefsTrouble::None:
        break;
    case PrefsTrouble::Damaged:
        // No database comes back with this trouble, so the connection is already closed when the
        // file is moved.
        ReplaceDamaged(file, std::move(opened.entries), opened.error);
        return;
    case PrefsTrouble::Busy:
        // Without a database even the reading was refused. With one, the values were read and only
        // the set-up for writing met the lock.
        if (opened.database == nullptr) {
            LogMemoryOnly(file.string() + " is in use by another program (" + opened.error + ")");
            return;
        }
        readOnly_ = true;
        LogNotSaving(file, "is in use by another program (" + opened.error + ")");
        break;
    case PrefsTrouble::CannotWrite:
        readOnly_ = true;
        LogNotSaving(file, "cannot be written (" + opened.error + ")");
        break;
    // The database is kept and readOnly_ stays false, so the next save tries again. Setting
    // writeFailureLogged_ keeps that save from logging the same trouble twice.
    case PrefsTrouble::WriteFailed:
        LogWriteFailure(file, opened.error);
        writeFailureLogged_ = true;
        break;
    case PrefsTrouble::Unusable:
        // ReadUntilWritable logs for itself when it succeeds, so the memory-only line is for an
        // absent file or a failed read.
        if (!Exists(file) || !ReadUntilWritable(file, opened.error))
            LogMemoryOnly("cannot open " + file.string() + " (" + opened.error + ")");
        return;
    }
    database_ = std::move(opened.database);
    state_.entries = std::move(opened.entries);
}

// A full disk can refuse even the few bytes a WAL store needs to be opened for writing: its values are read
// without them, and every save opens the file for writing again until one gets through.
bool KeyValueStore::ReadUntilWritable(const std::filesystem::path& file, const std::string& why) {
    OpenedPrefs opened = PrefsDatabase::Open(file, PrefsDatabase::Access::ReadOnly, OnlyKeys());
    if (opened.trouble != PrefsTrouble::None) return false;
    LogWriteFailure(file, why);
    writeFailureLogged_ = true;
    reopenForWriting_ = true;
    database_ = std::move(opened.database);
    state_.entries = std::move(opened.entries);
    return true;
}

// The failure is the save's to report.
bool KeyValueStore::ReopenForWriting() {
    OpenedPrefs opened = PrefsDatabase::Open(database_->File(), PrefsDatabase::Access::ReadWrite, OnlyKeys());
    // WriteFailed still brings a usable database, whose Save repeats the set-up. After any other
    // trouble the reading connection stays in place for the next attempt.
    if (opened.trouble != PrefsTrouble::None && opened.trouble != PrefsTrouble::WriteFailed) return false;
    // The entries just read are dropped: those in memory may hold newer, unsaved values.
    database_ = std::move(opened.database);
    reopenForWriting_ = false;
    return true;
}

void KeyValueStore::OpenReadOnly(const std::filesystem::path& file, const std::string& why) {
    OpenedPrefs opened = PrefsDatabase::Open(file, PrefsDatabase::Access::ReadOnly, OnlyKeys());
    // The file is not moved aside here, since this store may not write to it. Its surviving rows
    // are used with database_ left null, which makes the store memory-only.
    if (opened.trouble == PrefsTrouble::Damaged) {
        LogMemoryOnly(file.string() + " is damaged (" + opened.error + ") and " + why +
                      ", so it stays as it is" + SurvivorsText(opened.entries));
        state_.entries = std::move(opened.entries);
        return;
    }
    if (opened.database == nullptr) {
        LogMemoryOnly("cannot read " + file.string() + " (" + opened.error + ")");
        return;
    }
    readOnly_ = true;
    LogNotSaving(file, why);
    database_ = std::move(opened.database);
    state_.entries = std::move(opened.entries);
}

// The damaged file goes aside as it was; the rows it still yielded go into the fresh one in one write.
void KeyValueStore::ReplaceDamaged(const std::filesystem::path& file, Entries survivors,
                                   const std::string& why) {
    // Stored before anything can fail, so each early return below still leaves the survivors
    // readable.
    state_.entries = std::move(survivors);
    std::filesystem::path aside;
    try {
        aside = MoveAside(file);
    } catch (const std::filesystem::filesystem_error& error) {
        LogMemoryOnly(file.string() + " is damaged (" + why + ") and cannot be moved aside (" +
                      error.code().message() + ")" + SurvivorsText(state_.entries));
        return;
    }
    Warn("store: " + file.string() + " is damaged (" + why + "); moved it to " + aside.string() +
        " and started a fresh one" + SurvivorsText(state_.entries));
    OpenedPrefs fresh = PrefsDatabase::Open(file, PrefsDatabase::Access::ReadWrite, OnlyKeys());
    if (fresh.database == nullptr) {
        LogMemoryOnly("cannot open " + file.string() + " (" + fresh.error + ")");
        return;
    }
    database_ = std::move(fresh.database);
    if (fresh.trouble != PrefsTrouble::None) {
        LogWriteFailure(file, fresh.error);
        writeFailureLogged_ = true;
    }
    // Save writes only marked keys, and the fresh file holds none of these rows yet.
    for (const auto& entry : state_.entries)
        state_.unsavedKeys.insert(entry.first);
    Save();
}

KeyValueStore KeyValueStore::InMemory() {
    return KeyValueStore();
}

KeyValueStore KeyValueStore::InMemory(const std::string& why) {
    LogMemoryOnly(why);
    return KeyValueStore();
}

// Defined here, where FolderLock and PrefsDatabase are complete types, as their unique_ptr members
// require. database_ is declared after lock_ and so destroyed first: the connection closes before
// the folder is let go.
KeyValueStore::~KeyValueStore() = default;
// A Batch refers to its store by reference, so a store must stay where it is while one is open.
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

int KeyValueStore::GetCheckedInt(const std::string& key, int defaultValue, bool (*accepts)(int),
                                 std::optional<int> refusedNumber) const {
    const auto entry = state_.entries.find(key);
    if (entry == state_.entries.end()) return defaultValue;
    if (const int* number = std::get_if<int>(&entry->second)) {
        if (accepts(*number)) return *number;
        // If `accepts` takes 0 to 3, the default is 1 and refusedNumber is 3, a stored 7 reads as
        // 3; without refusedNumber it reads as 1.
        const int readAs = refusedNumber.value_or(defaultValue);
        LogOddValueOnce(key, std::to_string(*number), readAs);
        return readAs;
    }
    // Cannot throw: a Value is an int or a string, and the int has been dealt with above.
    const std::string& text = std::get<std::string>(entry->second);
    std::string quoted = "'";
    // A text of 41 bytes shows its first 40 and an ellipsis. The cut may split a UTF-8 character,
    // so LogOddValueOnce escapes the result.
    quoted.append(text, 0, kLoggedTextLength).append(text.size() > kLoggedTextLength ? "…'" : "'");
    LogOddValueOnce(key, quoted, defaultValue);
    return defaultValue;
}

void KeyValueStore::LogOddValueOnce(const std::string& key, const std::string& value, int readAs) const {
    if (!oddValuesLogged_.insert(key).second) return;
    Warn("store: \"" + EscapeInvalidUtf8(key) + "\" holds " + EscapeInvalidUtf8(value) +
        ", which is not one of its values; reading " + std::to_string(readAs) +
        " and leaving the file as it is");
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
    // A marked key with no entry is what tells PrefsDatabase::Save to delete its row.
    MarkUnsaved(key);
}

void KeyValueStore::DeleteAll() {
    state_.entries.clear();
    // Earlier marks are moot once the table is emptied, which also removes rows ignored at open.
    // Within a batch, DeleteAll followed by SetInt("coins", 5) marks only "coins", and the file
    // ends up with that one row.
    state_.unsavedKeys.clear();
    state_.clearFileFirst = true;
    oddValuesLogged_.clear();
    SaveUnlessInBatch();
}

std::optional<KeyValueStore::FileEntries> KeyValueStore::FileContents() const {
    // Changes made in an open Batch do not show in what is read here, as they have not left
    // memory.
    if (database_ == nullptr) return FileEntries{};
    return database_->ReadFile();
}

void KeyValueStore::MarkUnsaved(const std::string& key) {
    // The entry must already be changed or erased at this point, because the save below may run at
    // once.
    state_.unsavedKeys.insert(key);
    oddValuesLogged_.erase(key);
    SaveUnlessInBatch();
}

void KeyValueStore::SaveUnlessInBatch() {
    if (batchDepth_ == 0) Save();
}

// A failed save keeps its keys unsaved, so the next write that succeeds brings the file up to date. A store
// read from a file it cannot write said so at open and keeps its values in memory.
void KeyValueStore::Save() {
    // The reopening is tried only while reopenForWriting_ is set, and a failure leaves the marks
    // for the next save.
    if (readOnly_ || (reopenForWriting_ && !ReopenForWriting())) return;
    if (database_ != nullptr) {
        const std::string failure =
            database_->Save(state_.entries, state_.unsavedKeys, state_.clearFileFirst);
        if (!failure.empty()) {
            if (!writeFailureLogged_) LogWriteFailure(database_->File(), failure);
            writeFailureLogged_ = true;
            return;
        }
        writeFailureLogged_ = false;
    }
    // Reached after a commit, or with no database at all, where there is no file to bring up to
    // date.
    state_.unsavedKeys.clear();
    state_.clearFileFirst = false;
}

KeyValueStore::Batch::Batch(KeyValueStore& store)
    : store_(store), exceptionsAtStart_(std::uncaught_exceptions()) {
    // Only the outermost batch copies the state. The copy includes the unsaved marks, so a
    // rollback does not forget keys left over from an earlier failed save.
    if (store_.batchDepth_++ == 0) before_ = store_.state_;
}

KeyValueStore::Batch::~Batch() {
    // An inner batch ends here even when an exception leaves it. If that is caught before the
    // outermost batch ends, the inner changes stay and are committed with the rest.
    if (--store_.batchDepth_ > 0) return;
    if (std::uncaught_exceptions() > exceptionsAtStart_) {
        // The file needs no undoing, since nothing was saved while the depth was above zero.
        store_.state_ = std::move(*before_);
    } else {
        store_.Save();
    }
}

} // namespace engine
