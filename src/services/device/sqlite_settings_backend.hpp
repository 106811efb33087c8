#pragma once
// The settings store on the device: SQLite in WAL mode in <data-dir>/settings.db, one
// row per key with its kind, one transaction per write.
//
// A write returns once its transaction is in the write-ahead log: from then on it survives
// a crash of the game. The store's own thread syncs the log to the disk soon after (group
// commit: the writes of a moment share one sync), at once on save(), and the log is
// checkpointed when the store closes, so a write also survives power loss within
// kDurableWithin. The game thread never waits for a sync.

#include "engine/clock.hpp"
#include "engine/log.hpp"
#include "engine/settings_store.hpp"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace rr::platform {

// How long after the first write it has not synced yet the store's thread syncs the log,
// so that a burst of writes shares one sync.
inline constexpr std::chrono::milliseconds kLogSyncDelay{250};
// A write survives power loss this long after it returned: the delay, and time for the
// sync itself on a slow disk.
inline constexpr std::chrono::milliseconds kDurableWithin{1000};

struct SqliteSettingsOptions {
    // false: synchronous=NORMAL, a finished write survives a crash of the process, and
    // power loss after the store's thread has synced the log. true: synchronous=FULL, an
    // fsync per write on the game thread; only the store benchmark uses it, to show what
    // NORMAL saves.
    bool sync_every_write = false;
    std::chrono::milliseconds log_sync_delay = kLogSyncDelay;
    // The SQLite file layer to use by name; empty: SQLite's default. Tests register one
    // that keeps what a power loss would leave.
    std::string vfs;
};

class SqliteSettingsBackend final : public SettingsBackend {
  public:
    enum class Failure {
        None,
        // What is there can never be this store (not a database, corrupt, another
        // program's prefs table, a folder or FIFO where a file belongs, a link to
        // nothing): set it aside.
        Damaged,
        Unavailable,  // a passing trouble (in use, full disk, no memory): leave the file alone
    };
    struct Opened {
        std::unique_ptr<SqliteSettingsBackend> backend;  // null on failure
        Failure failure = Failure::None;
        std::string message;
        int code = 0;  // the SQLite result code of the failure, when it has one
    };

    // Opens or creates the store file and checks it. `log` must outlive the backend.
    static Opened open(const std::filesystem::path& file, Log& log,
                       SqliteSettingsOptions options = {});
    ~SqliteSettingsBackend() override;
    SqliteSettingsBackend(const SqliteSettingsBackend&) = delete;
    SqliteSettingsBackend& operator=(const SqliteSettingsBackend&) = delete;

    std::vector<std::pair<std::string, PrefValue>> load_all() override;
    bool put(std::string_view key, const PrefValue& value) override;
    // Has the store's thread sync the write-ahead log now; returns without waiting for it.
    bool flush() override;

    // Waits until every write so far is synced to the disk, at most `timeout`; whether they
    // are. For tests and tools: the game never waits on the disk.
    bool wait_until_synced(std::chrono::milliseconds timeout);

    const std::filesystem::path& file() const { return file_; }

  private:
    class LogSyncer;

    SqliteSettingsBackend(std::filesystem::path file, Log& log, sqlite3* db);
    void note_failure(const char* what);
    void report_sync_failure();

    std::filesystem::path file_;
    Log& log_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_all_ = nullptr;
    bool failing_ = false;  // the last write failed; its reason was logged once
    bool created_quickly_ = false;  // made in this run without waiting for the disk
    bool written_ = false;          // a value was written in this run
    std::unique_ptr<LogSyncer> syncer_;  // null with sync_every_write
};

// The store of the game: opens <data_dir>/settings.db, creating the folder. A store that
// can never be opened as it is (see Failure::Damaged) is renamed to
// "settings.db.damaged-<UTC time>" (with its -wal and -shm files) and the game starts from
// an empty store. A passing trouble (another copy holding the store, a full disk), or a
// store that cannot be moved aside, keeps the values in memory for this run and leaves
// the file for the next; a store that can be read but not written (a read-only or full
// data folder) is read, and played with for this run. Errors go to `log` as error lines; `log` must
// outlive the store.
std::unique_ptr<SettingsStore> open_settings_store(const std::filesystem::path& data_dir, Log& log,
                                                   const UtcClock& utc,
                                                   SqliteSettingsOptions options = {});

// "settings.db.damaged-20260101T000000Z" for a store file named settings.db.
std::string damaged_store_name(const std::string& file_name, std::int64_t unix_seconds);

}  // namespace rr::platform
