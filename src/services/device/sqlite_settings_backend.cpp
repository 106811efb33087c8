#include "services/device/sqlite_settings_backend.hpp"

#include "services/device/signal_mask.hpp"

#include <fmt/format.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <thread>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page copies the data folder into the browser's storage soon after each write.
EM_JS(void, rr_store_written, (), {
    if (Module.rrStoreWritten) Module.rrStoreWritten();
});
#endif

namespace rr::platform {

namespace fs = std::filesystem;

namespace {

constexpr int kKindInt = 0;
constexpr int kKindFloat = 1;
constexpr int kKindString = 2;

// Checkpoints run when the store closes, never behind a write, so a write never waits for
// an fsync. Past this many log pages (about 32 MB) a write checkpoints anyway rather than
// let the log grow without end in a long run.
constexpr int kWalPagesBeforeForcedCheckpoint = 8192;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)"
    " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";

int forced_checkpoint(void*, sqlite3* db, const char* name, int pages) {
    if (pages >= kWalPagesBeforeForcedCheckpoint)
        sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    return SQLITE_OK;
}

std::string error_text(sqlite3* db, int rc) {
    if (db && sqlite3_errcode(db) != SQLITE_OK) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs one statement to its end; the first result row's first column goes to `first`.
int run(sqlite3* db, const char* sql, std::string* first = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool got = false;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && !got) {
            const unsigned char* t = sqlite3_column_text(stmt, 0);
            *first = t ? reinterpret_cast<const char*>(t) : "";
            got = true;
        }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// The files of one store: the database, the write-ahead log and index beside it, and the
// rollback journal of a store whose creation was cut short.
constexpr const char* kStoreFileSuffixes[] = {"", "-wal", "-shm", "-journal"};

// What sits at `path` where a store file belongs, when it is something no open can ever
// use: a folder, a FIFO (which would hang the open), a device or socket. Empty for a
// regular file, a link to one, or nothing at all.
std::string unusable_kind(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};  // nothing there (or a link to nothing)
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    return "not a regular file";
}

// "settings.db-wal is a folder, not a file" for the first unusable file of the store.
std::string unusable_store_files(const fs::path& file) {
    for (const char* suffix : kStoreFileSuffixes) {
        const fs::path p = file.string() + suffix;
        if (std::string kind = unusable_kind(p); !kind.empty())
            return p.filename().string() + " is " + kind + ", not a file";
    }
    return {};
}

bool is_link_to_nothing(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) &&
           ::stat(path.c_str(), &st) != 0 && errno == ENOENT;
}

// Only a file that is not a store at all is set aside. A passing trouble (busy, a full
// disk, no memory, too many open files) leaves the file alone for the next start, so it
// never costs the player their progress.
SqliteSettingsBackend::Failure classify(int rc, const fs::path& file) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_FORMAT:
            return SqliteSettingsBackend::Failure::Damaged;
        case SQLITE_CANTOPEN:
            // A link whose target cannot be made fails the same way at every start.
            return is_link_to_nothing(file) ? SqliteSettingsBackend::Failure::Damaged
                                            : SqliteSettingsBackend::Failure::Unavailable;
        default:
            return SqliteSettingsBackend::Failure::Unavailable;
    }
}

// A `prefs` table other than ours (other columns, or a view of that name), or tables of
// another program and no `prefs` table, fails or mixes into every write of the store: the
// file holds some other database. Empty when the file holds no tables yet or its prefs
// table is ours; otherwise why not, or the SQLite error in `rc`.
std::string foreign_prefs_table(sqlite3* db, int& rc) {
    std::string type, columns, others;
    rc = run(db, "SELECT type FROM sqlite_schema WHERE name = 'prefs'", &type);
    if (rc != SQLITE_OK) return {};
    if (type.empty()) {
        rc = run(db, "SELECT count(*) FROM sqlite_schema", &others);
        if (rc != SQLITE_OK || others == "0") return {};
        return "it holds another program's tables and no prefs table";
    }
    rc = run(db,
             "SELECT group_concat(name || ':' || pk, ',') FROM"
             " (SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid)",
             &columns);
    if (rc != SQLITE_OK) return {};
    if (type == "table" && columns == "key:1,kind:0,value:0") return {};
    return "its prefs " + type + " is not a settings table";
}

// Whether `db` holds a sound store of ours: empty when it does, else why not. `rc` takes
// the SQLite error that stopped the check, if any.
std::string check_store(sqlite3* db, int& rc) {
    std::string verdict;
    rc = run(db, "PRAGMA integrity_check(8)", &verdict);
    if (rc != SQLITE_OK) return {};
    if (verdict != "ok") return "integrity check: " + verdict;
    return foreign_prefs_table(db, rc);
}

std::string path_text(const fs::path& p) {
    return p.string();
}

using SteadyClock = std::chrono::steady_clock;

// Steps `stmt` (key, kind, value rows) to its end; rows of no kind of ours are counted in
// `skipped`. SQLITE_DONE, or the error that stopped it.
int read_rows(sqlite3_stmt* stmt, std::vector<std::pair<std::string, PrefValue>>& out,
              int& skipped) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* k = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        int kind = sqlite3_column_int(stmt, 1);
        int type = sqlite3_column_type(stmt, 2);
        if (kind == kKindInt && type == SQLITE_INTEGER) {
            sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            if (v < std::numeric_limits<std::int32_t>::min() ||
                v > std::numeric_limits<std::int32_t>::max()) {
                ++skipped;
                continue;
            }
            out.emplace_back(std::move(key), PrefValue{static_cast<std::int32_t>(v)});
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_NULL)) {
            // SQLite keeps a NaN as NULL.
            float f = type == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                          : static_cast<float>(sqlite3_column_double(stmt, 2));
            out.emplace_back(std::move(key), PrefValue{f});
        } else if (kind == kKindString && type == SQLITE_TEXT) {
            const auto* str = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            out.emplace_back(
                std::move(key),
                PrefValue{std::string(str ? str : "",
                                      static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2)))});
        } else {
            ++skipped;
        }
    }
    return rc;
}

// "file:/a%20b/settings.db?x=y" for SQLite's URI names.
std::string file_uri(const fs::path& file, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || std::strchr("/._-~", c))
            uri += static_cast<char>(c);
        else
            uri += fmt::format("%{:02X}", c);
    }
    return uri + "?" + query;
}

// The values of a store this run cannot write (a read-only or full data folder), read
// without writing a byte: read-only as usual when the folder lets SQLite keep its index of
// the log, else as an unchanging file. Empty `why` on success.
std::vector<std::pair<std::string, PrefValue>> read_store_only(const fs::path& file,
                                                               const char* vfs, std::string& why) {
    std::vector<std::pair<std::string, PrefValue>> out;
    for (const char* query : {"mode=ro", "immutable=1"}) {
        out.clear();
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(file_uri(file, query).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs);
        sqlite3_stmt* stmt = nullptr;
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, kSelectAll, -1, &stmt, nullptr);
        int skipped = 0;
        if (rc == SQLITE_OK && (rc = read_rows(stmt, out, skipped)) == SQLITE_DONE) rc = SQLITE_OK;
        why = rc == SQLITE_OK ? std::string() : error_text(db, rc);
        sqlite3_finalize(stmt);
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) break;
    }
    return out;
}

// Why a store cannot be written, in the player's words where the folder tells: SQLite
// says "unable to open database file" or "disk I/O error" for a read-only or full folder.
std::string why_not_writable(const fs::path& folder, const std::string& sqlite_says) {
    const char* dir = folder.empty() ? "." : folder.c_str();
    if (::access(dir, W_OK) != 0)
        return errno == EROFS
                   ? "the data folder is read-only"
                   : "the data folder cannot be written: " + std::string(std::strerror(errno));
    struct statvfs fsinfo {};
    if (::statvfs(dir, &fsinfo) == 0 && fsinfo.f_bavail == 0) return "the disk is full";
    return sqlite_says;
}

// What a store this run cannot write holds, kept in memory for the run.
class ReadOnlyValues final : public SettingsBackend {
  public:
    explicit ReadOnlyValues(std::vector<std::pair<std::string, PrefValue>> values)
        : values_(std::move(values)) {}
    std::vector<std::pair<std::string, PrefValue>> load_all() override {
        return std::move(values_);
    }
    // The store said once that nothing is kept this run; each write need not say it again.
    bool put(std::string_view, const PrefValue&) override { return true; }
    bool flush() override { return true; }

  private:
    std::vector<std::pair<std::string, PrefValue>> values_;
};

// Puts the folder's entries (a file made in it) on the disk; false when it cannot.
bool sync_folder(const fs::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

// The store's own thread. It syncs the write-ahead log through a file handle of its own,
// opened through the connection's file layer, so the game thread's connection is never
// shared and a write never waits for the disk. Writes made while a sync runs wait for the
// next one (group commit). The thread starts with the first write: a run that writes
// nothing has nothing to sync, and need not wait for a thread on its way out.
class SqliteSettingsBackend::LogSyncer {
  public:
    // `created`: the store was made in this run, so its database file (`database_name`, as
    // SQLite names it: it lives as long as the connection, which outlives the syncer) and
    // its folder entry are synced too, with the first sync of the log.
    LogSyncer(sqlite3_vfs* vfs, std::string wal_name, const char* database_name, fs::path folder,
              bool created, std::chrono::milliseconds delay)
        : vfs_(vfs),
          wal_name_(std::move(wal_name)),
          database_name_(database_name),
          folder_(std::move(folder)),
          delay_(delay),
          created_synced_(!created) {}
    ~LogSyncer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        if (wal_) wal_->pMethods->xClose(wal_);
    }
    LogSyncer(const LogSyncer&) = delete;
    LogSyncer& operator=(const LogSyncer&) = delete;

    // A write reached the log. Game thread only.
    void wrote() {
        {
            std::lock_guard lock(mutex_);
            if (written_ == claimed_) due_ = SteadyClock::now() + delay_;
            ++written_;
        }
        if (!thread_.joinable())
            thread_ = std::thread([this] {
                const BlockedInterrupts ctrl_c_is_the_consoles;
                loop();
            });
        wake_.notify_one();
    }
    void sync_now() {
        {
            std::lock_guard lock(mutex_);
            if (written_ == claimed_) return;
            urgent_ = true;
        }
        wake_.notify_one();
    }
    bool wait_until_synced(std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        return synced_cv_.wait_for(lock, timeout, [this] { return synced_ == written_; });
    }
    // Why the last sync failed, once per run of failures; empty otherwise.
    std::string take_failure() {
        std::lock_guard lock(mutex_);
        return std::exchange(failure_, {});
    }

  private:
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || written_ != claimed_; });
            if (stop_) return;  // the store checkpoints the log as it closes
            wake_.wait_until(lock, due_, [this] { return stop_ || urgent_; });
            if (stop_) return;
            const std::uint64_t target = written_;
            claimed_ = target;
            urgent_ = false;
            lock.unlock();
            std::string why;
            const bool ok = sync_log(why);
            lock.lock();
            // A failed sync is not retried at once: the next write tries again.
            synced_ = target;
            if (!ok && !failing_) failure_ = why;
            failing_ = !ok;
            synced_cv_.notify_all();
        }
    }

    bool sync_log(std::string& why) {
        if (!wal_) {
            const auto words =
                (static_cast<std::size_t>(vfs_->szOsFile) + sizeof(std::max_align_t) - 1) /
                sizeof(std::max_align_t);
            wal_memory_ = std::make_unique<std::max_align_t[]>(words);
            auto* file = reinterpret_cast<sqlite3_file*>(wal_memory_.get());
            int flags = 0;
            const int rc = vfs_->xOpen(vfs_, wal_name_.c_str(), file,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_WAL, &flags);
            if (rc != SQLITE_OK) {
                if (file->pMethods) file->pMethods->xClose(file);
                why = std::string("cannot open the log: ") + sqlite3_errstr(rc);
                return false;
            }
            wal_ = file;
        }
        if (const int rc = wal_->pMethods->xSync(wal_, SQLITE_SYNC_NORMAL); rc != SQLITE_OK) {
            why = sqlite3_errstr(rc);
            return false;
        }
        // A store created in this run was made without waiting for the disk: its database
        // file (the log's header points into it) and its folder entry go there now.
        if (!created_synced_) {
            if (const int rc = sync_database(); rc != SQLITE_OK) {
                why = std::string("cannot sync the new store: ") + sqlite3_errstr(rc);
                return false;
            }
            created_synced_ = sync_folder(folder_);
        }
        return true;
    }

    // Through the connection's file layer too, which keeps the connection's locks on the
    // file when this handle closes.
    int sync_database() {
        const auto words =
            (static_cast<std::size_t>(vfs_->szOsFile) + sizeof(std::max_align_t) - 1) /
            sizeof(std::max_align_t);
        auto memory = std::make_unique<std::max_align_t[]>(words);
        auto* file = reinterpret_cast<sqlite3_file*>(memory.get());
        int flags = 0;
        int rc = vfs_->xOpen(vfs_, database_name_, file,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_DB, &flags);
        if (rc == SQLITE_OK) rc = file->pMethods->xSync(file, SQLITE_SYNC_NORMAL);
        if (file->pMethods) file->pMethods->xClose(file);
        return rc;
    }

    sqlite3_vfs* vfs_;
    const std::string wal_name_;  // the open handle refers to it
    const char* const database_name_;
    const fs::path folder_;
    const std::chrono::milliseconds delay_;
    std::unique_ptr<std::max_align_t[]> wal_memory_;  // the thread's own handle on the log
    sqlite3_file* wal_ = nullptr;
    bool created_synced_;

    std::mutex mutex_;  // never held while the disk is busy
    std::condition_variable wake_;
    std::condition_variable synced_cv_;
    std::uint64_t written_ = 0;  // writes so far
    std::uint64_t claimed_ = 0;  // writes a sync has started on
    std::uint64_t synced_ = 0;   // writes a sync has finished on
    SteadyClock::time_point due_{};
    bool urgent_ = false;
    bool stop_ = false;
    bool failing_ = false;
    std::string failure_;
    std::thread thread_;
};

SqliteSettingsBackend::SqliteSettingsBackend(fs::path file, Log& log, sqlite3* db)
    : file_(std::move(file)), log_(log), db_(db) {}

SqliteSettingsBackend::~SqliteSettingsBackend() {
    syncer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_finalize(select_all_);
    // Closing the last connection checkpoints the log into the database file. A store made
    // in this run that was never written holds nothing of the player's yet: its checkpoint
    // need not wait for the disk either.
    if (db_ && created_quickly_ && !written_) run(db_, "PRAGMA synchronous=OFF");
    // One that was written is synced by the checkpoint: the log, the folder (SQLite syncs
    // the folder of a log it created at the log's first sync) and the file.
    if (db_) sqlite3_close_v2(db_);
}

SqliteSettingsBackend::Opened SqliteSettingsBackend::open(const fs::path& file, Log& log,
                                                          SqliteSettingsOptions options) {
    // Before SQLite touches anything: a folder or a FIFO where a file belongs fails (or
    // hangs) every open, and only moving it aside helps.
    if (std::string why = unusable_store_files(file); !why.empty())
        return {nullptr, Failure::Damaged, why};

    std::error_code ec;
    const bool existed = fs::exists(file, ec);  // through a link, to what it points at
    const std::string name = path_text(file);
    const char* vfs_name = options.vfs.empty() ? nullptr : options.vfs.c_str();

    // Check an existing file through a read-only connection first: closing it never
    // checkpoints or removes a log, so a damaged store is set aside exactly as it was. A
    // store that only a writer can read (a hot journal left by a start cut short, a log
    // that needs recovering) is checked once the writing connection has brought it back.
    bool check_when_open = false;
    if (existed) {
        sqlite3* ro = nullptr;
        int rc = sqlite3_open_v2(name.c_str(), &ro, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                 vfs_name);
        std::string why;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(ro, 1);
            sqlite3_busy_timeout(ro, 200);
            why = check_store(ro, rc);
        }
        std::string msg = rc == SQLITE_OK ? std::string() : error_text(ro, rc);
        sqlite3_close_v2(ro);
        if ((rc & 0xff) == SQLITE_READONLY)
            check_when_open = true;
        else if (rc != SQLITE_OK)
            return {nullptr, classify(rc, file), msg, rc};
        else if (!why.empty())
            return {nullptr, Failure::Damaged, why};
    }

    sqlite3* db = nullptr;
    int rc =
        sqlite3_open_v2(name.c_str(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, vfs_name);
    if (rc != SQLITE_OK) {
        std::string msg = error_text(db, rc);
        sqlite3_close_v2(db);
        const Failure failure = classify(rc, file);
        if (failure == Failure::Damaged && is_link_to_nothing(file))
            msg =
                file.filename().string() + " is a link to nowhere a file can be made (" + msg + ")";
        return {nullptr, failure, msg, rc};
    }
    std::unique_ptr<SqliteSettingsBackend> b(new SqliteSettingsBackend(file, log, db));
    sqlite3_busy_timeout(db, 200);
    sqlite3_extended_result_codes(db, 1);

    auto fail = [&](int code) {
        return Opened{nullptr, classify(code, file), error_text(db, code), code};
    };
    if (check_when_open) {
        if (std::string why = check_store(db, rc); rc != SQLITE_OK)
            return fail(rc);
        else if (!why.empty())
            return {nullptr, Failure::Damaged, why};
    }

    // One game owns its store: the exclusive lock spares every write the file locks and
    // shared-memory index of a store open in several processes (it halves a write's
    // cost), and a second copy of the game on the same folder runs without a store
    // instead of mixing its progress into ours.
    if ((rc = run(db, "PRAGMA locking_mode=EXCLUSIVE")) != SQLITE_OK) return fail(rc);
    std::string mode;
#ifdef __EMSCRIPTEN__
    const bool quick_creation = false;
#else
    // A new store is made without waiting for the disk at each step (its header, the switch
    // to the log, the table): the log's thread syncs the file and its folder with the first
    // write's sync, before anything of the player's is promised to survive a power loss.
    const bool quick_creation = !existed && !options.sync_every_write;
#endif
    // Its first transaction (the header that asks for the log) keeps its rollback journal
    // in memory, not in a file made and removed again: a new store cut short is damaged
    // at worst, and is set aside with nothing of the player's in it.
    if (quick_creation && ((rc = run(db, "PRAGMA synchronous=OFF")) != SQLITE_OK ||
                           (rc = run(db, "PRAGMA journal_mode=MEMORY")) != SQLITE_OK))
        return fail(rc);
    if ((rc = run(db, "PRAGMA journal_mode=WAL", &mode)) != SQLITE_OK) return fail(rc);
    if (mode != "wal")
        return {nullptr, Failure::Unavailable, "the store cannot use a write-ahead log"};
    if ((rc = run(db, "PRAGMA wal_autocheckpoint=0")) != SQLITE_OK) return fail(rc);
    sqlite3_wal_hook(db, forced_checkpoint, nullptr);
    if ((rc = run(db, kSchema)) != SQLITE_OK) return fail(rc);
    const char* sync =
        options.sync_every_write ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if ((rc = run(db, sync)) != SQLITE_OK) return fail(rc);
    b->created_quickly_ = quick_creation;
    if ((rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &b->upsert_,
                                 nullptr)) != SQLITE_OK)
        return fail(rc);
    if ((rc = sqlite3_prepare_v3(db, kSelectAll, -1, SQLITE_PREPARE_PERSISTENT, &b->select_all_,
                                 nullptr)) != SQLITE_OK)
        return fail(rc);
#ifdef __EMSCRIPTEN__
    // In the browser the files live in memory and the page stores them; there is no log
    // to sync, and no thread to sync it.
    const bool own_syncer = false;
#else
    const bool own_syncer = !options.sync_every_write;
#endif
    if (own_syncer) {
        sqlite3_vfs* vfs = nullptr;
        if ((rc = sqlite3_file_control(db, "main", SQLITE_FCNTL_VFS_POINTER, &vfs)) != SQLITE_OK)
            return fail(rc);
        const char* main = sqlite3_db_filename(db, "main");
        const char* wal = sqlite3_filename_wal(main);
        b->syncer_ = std::make_unique<LogSyncer>(vfs, wal ? wal : "", main, file.parent_path(),
                                                 !existed, options.log_sync_delay);
    }
    return {std::move(b), Failure::None, {}};
}

std::vector<std::pair<std::string, PrefValue>> SqliteSettingsBackend::load_all() {
    std::vector<std::pair<std::string, PrefValue>> out;
    int skipped = 0;
    const int rc = read_rows(select_all_, out, skipped);
    if (rc != SQLITE_DONE)
        log_.errorf("settings store: reading {} stopped early: {}", path_text(file_),
                    sqlite3_errmsg(db_));
    sqlite3_reset(select_all_);
    if (skipped)
        log_.errorf("settings store: skipped {} unreadable entries in {}", skipped,
                    path_text(file_));
    return out;
}

bool SqliteSettingsBackend::put(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* s = upsert_;
    sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    switch (value.index()) {
        case 0:
            sqlite3_bind_int(s, 2, kKindInt);
            sqlite3_bind_int(s, 3, std::get<std::int32_t>(value));
            break;
        case 1: {
            sqlite3_bind_int(s, 2, kKindFloat);
            float f = std::get<float>(value);
            if (std::isnan(f))
                sqlite3_bind_null(s, 3);
            else
                sqlite3_bind_double(s, 3, f);
            break;
        }
        default: {
            sqlite3_bind_int(s, 2, kKindString);
            const std::string& str = std::get<std::string>(value);
            sqlite3_bind_text(s, 3, str.data(), static_cast<int>(str.size()), SQLITE_STATIC);
            break;
        }
    }
    int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    if (rc != SQLITE_DONE) {
        note_failure("write");
        return false;
    }
    failing_ = false;
    written_ = true;
#ifdef __EMSCRIPTEN__
    rr_store_written();
#endif
    if (syncer_) {
        syncer_->wrote();
        report_sync_failure();
    }
    return true;
}

void SqliteSettingsBackend::report_sync_failure() {
    if (std::string why = syncer_->take_failure(); !why.empty())
        log_.errorf(
            "settings store: syncing {} to the disk failed: {}; the latest progress may not "
            "survive a power loss",
            path_text(file_), why);
}

void SqliteSettingsBackend::note_failure(const char* what) {
    // A full disk fails every write: say why once, the store names each key it kept.
    if (failing_) return;
    failing_ = true;
    log_.errorf("settings store: {} to {} failed: {}", what, path_text(file_), sqlite3_errmsg(db_));
}

bool SqliteSettingsBackend::flush() {
    if (!syncer_) return true;  // synchronous=FULL: every write is synced already
    report_sync_failure();
    syncer_->sync_now();
    return true;
}

bool SqliteSettingsBackend::wait_until_synced(std::chrono::milliseconds timeout) {
    return !syncer_ || syncer_->wait_until_synced(timeout);
}

// ---------------------------------------------------------------- opening the store

std::string damaged_store_name(const std::string& file_name, std::int64_t unix_seconds) {
    std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &tm);
    return file_name + ".damaged-" + stamp;
}

namespace {

bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Moves the store file and its log files aside under one damaged name; they are kept as
// they were (a link is moved, not what it points at). A log left beside a fresh file
// would be replayed into it, so it goes with its database, or alone when that is missing.
bool set_aside(const fs::path& file, const UtcClock& utc, fs::path& aside, std::string& why) {
    std::string base = damaged_store_name(file.filename().string(), utc.unix_seconds());
    aside = file.parent_path() / base;
    auto taken = [&](const fs::path& a) {
        for (const char* suffix : kStoreFileSuffixes)
            if (present(a.string() + suffix)) return true;
        return false;
    };
    for (int n = 2; taken(aside); ++n)
        aside = file.parent_path() / (base + "-" + std::to_string(n));
    for (const char* suffix : kStoreFileSuffixes) {
        const fs::path from = file.string() + suffix;
        if (!present(from)) continue;
        std::error_code ec;
        fs::rename(from, aside.string() + suffix, ec);
        if (ec) {
            why = "cannot move " + from.filename().string() + ": " + ec.message();
            return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<SettingsStore> open_settings_store(const fs::path& data_dir, Log& log,
                                                   const UtcClock& utc,
                                                   SqliteSettingsOptions options) {
    auto report = [&log](const std::string& s) { log.error(s); };
    auto memory_only = [&] { return std::make_unique<SettingsStore>(nullptr, report); };

    std::error_code ec;
    fs::create_directories(data_dir, ec);
    if (ec) {
        log.errorf(
            "settings store: cannot create the folder {}: {}; settings are kept for this "
            "run only",
            path_text(data_dir), ec.message());
        return memory_only();
    }
    const fs::path file = data_dir / "settings.db";
    auto opened = SqliteSettingsBackend::open(file, log, options);
    if (opened.failure == SqliteSettingsBackend::Failure::Damaged) {
        fs::path aside;
        std::string why;
        if (!set_aside(file, utc, aside, why)) {
            log.errorf(
                "settings store: {} is damaged ({}) and cannot be moved aside ({}); "
                "settings are kept for this run only",
                path_text(file), opened.message, why);
            return memory_only();
        }
        log.errorf(
            "settings store: {} is damaged ({}); moved it to {} and starting from an "
            "empty store",
            path_text(file), opened.message, path_text(aside.filename()));
        opened = SqliteSettingsBackend::open(file, log, options);
    }
    if (!opened.backend) {
        // A store another copy of the game holds is left to it. One this run cannot write
        // (a read-only or full folder) is still played with.
        const int code = opened.code & 0xff;
        std::string why;
        if (opened.failure == SqliteSettingsBackend::Failure::Unavailable && code != SQLITE_BUSY &&
            code != SQLITE_LOCKED && fs::exists(file, ec)) {
            const char* vfs = options.vfs.empty() ? nullptr : options.vfs.c_str();
            auto values = read_store_only(file, vfs, why);
            if (why.empty()) {
                log.errorf(
                    "settings store: cannot write {} ({}); playing with the progress it holds, "
                    "but progress will not be kept this run",
                    path_text(file), why_not_writable(file.parent_path(), opened.message));
                return std::make_unique<SettingsStore>(
                    std::make_unique<ReadOnlyValues>(std::move(values)), report);
            }
        }
        log.errorf("settings store: cannot open {}: {}{}; settings are kept for this run only",
                   path_text(file), opened.message,
                   why.empty() ? "" : " (nor read it: " + why + ")");
        return memory_only();
    }
    return std::make_unique<SettingsStore>(std::move(opened.backend), report);
}

}  // namespace rr::platform
