// The settings store on SQLite: kinds, persistence, crashes, damaged files, failed writes.

#include "services/device/sqlite_settings_backend.hpp"

#include "support/fifo.hpp"
#include "support/power_loss_vfs.hpp"
#include "support/temp_dir.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>

namespace rr::platform {
namespace {

namespace fs = std::filesystem;
using rr::testing::PowerLossVfs;
using rr::testing::read_file;
using rr::testing::TempDir;
using rr::testing::write_file;

class SettingsStoreTest : public ::testing::Test {
  protected:
    SettingsStoreTest() { log.add_sink(&capture); }

    std::unique_ptr<SettingsStore> open() { return open_settings_store(dir.path(), log, utc); }
    fs::path db() const { return dir / "settings.db"; }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
    Log log;
    CaptureLogSink capture;
    ManualUtcClock utc;  // 2026-01-01 00:00:00 UTC
};

TEST_F(SettingsStoreTest, KindsAndDefaultsAcrossReopen) {
    const std::string nul_inside("a\0b", 3);
    const std::string hostile_key = "Level'); DROP TABLE prefs; --";
    {
        auto s = open();
        s->set_int("Coins", 300);
        s->set_int("Min", std::numeric_limits<std::int32_t>::min());
        s->set_int("Max", std::numeric_limits<std::int32_t>::max());
        s->set_float("Volume", 0.1f);
        s->set_float("NegZero", -0.0f);
        s->set_float("Tiny", std::numeric_limits<float>::denorm_min());
        s->set_float("Inf", std::numeric_limits<float>::infinity());
        s->set_float("NaN", std::numeric_limits<float>::quiet_NaN());
        s->set_string("GameId", "rr/");
        s->set_string("Empty", "");
        s->set_string("Nul", nul_inside);
        s->set_string("Utf8", "Röbot ✓");
        s->set_int(hostile_key, 7);
        s->set_int("Changed", 1);
        s->set_string("Changed", "now a string");
    }
    auto s = open();
    for (auto& line : capture.lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;

    EXPECT_EQ(s->get_int("Coins"), 300);
    EXPECT_EQ(s->get_int("Min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(s->get_int("Max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(s->get_float("Volume"), 0.1f);
    EXPECT_TRUE(std::signbit(s->get_float("NegZero", 1.0f)));
    EXPECT_EQ(s->get_float("Tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(s->get_float("Inf"), std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isnan(s->get_float("NaN")));
    EXPECT_EQ(s->get_string("GameId"), "rr/");
    EXPECT_TRUE(s->has_key("Empty"));
    EXPECT_EQ(s->get_string("Empty", "default"), "");
    EXPECT_EQ(s->get_string("Nul"), nul_inside);
    EXPECT_EQ(s->get_string("Utf8"), "Röbot ✓");
    EXPECT_EQ(s->get_int(hostile_key), 7);
    EXPECT_EQ(s->get_string("Changed"), "now a string");
    EXPECT_EQ(s->entries().size(), 14u);

    // A key of another kind, or none at all, reads as the caller's default.
    struct Case {
        const char* key;
        std::int32_t int_def;
        float float_def;
        const char* string_def;
        bool int_default, float_default, string_default;
    };
    const Case cases[] = {
        {"Coins", -1, 2.5f, "x", false, true, true},  {"Volume", -1, 2.5f, "x", true, false, true},
        {"GameId", -1, 2.5f, "x", true, true, false}, {"Changed", -1, 2.5f, "x", true, true, false},
        {"Missing", -1, 2.5f, "x", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.int_default) {
            EXPECT_EQ(s->get_int(c.key, c.int_def), c.int_def);
        }
        if (c.float_default) {
            EXPECT_EQ(s->get_float(c.key, c.float_def), c.float_def);
        }
        if (c.string_default) {
            EXPECT_EQ(s->get_string(c.key, c.string_def), c.string_def);
        }
    }
    EXPECT_EQ(s->get_int("Missing"), 0);
    EXPECT_EQ(s->get_float("Missing"), 0.0f);
    EXPECT_EQ(s->get_string("Missing"), "");
    EXPECT_FALSE(s->has_key("Missing"));
}

// Power loss keeps what was synced: every write older than kDurableWithin, without a
// save() and without the store closing.
// The game sets some values at every start: one equal to what the store holds is no write,
// and leaves the log nothing to sync.
TEST_F(SettingsStoreTest, AValueItHoldsAlreadyIsNotWrittenAgain) {
    open_settings_store(dir.path(), log, utc)->set_string("GameId", "rr/");
    SqliteSettingsOptions options;
    options.log_sync_delay = std::chrono::hours(1);
    auto opened = SqliteSettingsBackend::open(db(), log, options);
    ASSERT_TRUE(opened.backend);
    SqliteSettingsBackend& backend = *opened.backend;
    SettingsStore store(std::move(opened.backend));
    store.set_string("GameId", "rr/");
    EXPECT_TRUE(backend.wait_until_synced(std::chrono::milliseconds(0))) << "it was written";
    store.set_int("GameId", 0);  // another kind is another value
    EXPECT_FALSE(backend.wait_until_synced(std::chrono::milliseconds(0)));
}

TEST_F(SettingsStoreTest, WritesSurvivePowerLossWithinTheBound) {
    using namespace std::chrono;
    PowerLossVfs vfs;
    SqliteSettingsOptions options;
    options.vfs = vfs.name();
    auto store = open_settings_store(dir.path(), log, utc, options);
    std::vector<steady_clock::time_point> written;
    const auto start = steady_clock::now();
    for (int i = 0; steady_clock::now() - start < kDurableWithin + milliseconds(800); ++i) {
        store->set_int("Level" + std::to_string(i), i);
        store->set_int("Clevels", i);
        written.push_back(steady_clock::now());
        std::this_thread::sleep_for(milliseconds(5));
    }
    TempDir after;
    const auto lost_at = steady_clock::now();
    vfs.lose_power(dir.path(), after.path());
    store.reset();

    auto recovered = open_settings_store(after.path(), log, utc);
    int old_enough = 0;
    for (std::size_t i = 0; i < written.size(); ++i)
        if (lost_at - written[i] > kDurableWithin) {
            old_enough = static_cast<int>(i);
            ASSERT_EQ(recovered->get_int("Level" + std::to_string(i), -1), static_cast<int>(i))
                << "written " << duration_cast<milliseconds>(lost_at - written[i]).count()
                << " ms before the power went";
        }
    EXPECT_GT(old_enough, 10);
    EXPECT_GE(recovered->get_int("Clevels", -1), old_enough);
    EXPECT_FALSE(capture.contains_error("")) << capture.lines()[0].text;
}

TEST_F(SettingsStoreTest, SaveSyncsAtOnceWithoutWaiting) {
    PowerLossVfs vfs;
    SqliteSettingsOptions options;
    options.log_sync_delay = std::chrono::hours(1);
    options.vfs = vfs.name();
    auto opened = SqliteSettingsBackend::open(db(), log, options);
    ASSERT_TRUE(opened.backend);
    SqliteSettingsBackend& backend = *opened.backend;
    SettingsStore store(std::move(opened.backend));
    store.set_int("Coins", 10);
    store.set_string("GameId", "rr/");
    EXPECT_FALSE(backend.wait_until_synced(std::chrono::milliseconds(300)))
        << "no sync before the delay";
    store.save();
    EXPECT_TRUE(backend.wait_until_synced(std::chrono::seconds(20)));

    TempDir after;
    vfs.lose_power(dir.path(), after.path());
    auto recovered = open_settings_store(after.path(), log, utc);
    EXPECT_EQ(recovered->get_int("Coins"), 10);
    EXPECT_EQ(recovered->get_string("GameId"), "rr/");
    EXPECT_FALSE(capture.contains_error(""));
}

// "r<round>_<i>", without the string concatenation g++ 12 warns about (-Wrestrict).
std::string round_key(int round, std::int32_t i) {
    return fmt::format("r{}_{}", round, i);
}

TEST_F(SettingsStoreTest, EveryAcknowledgedWriteSurvivesSigkill) {
    std::mt19937 rng(20260101);
    long total_acked = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            Log quiet;
            auto s = open_settings_store(dir.path(), quiet, utc);
            for (std::int32_t i = 0;; ++i) {
                s->set_int(round_key(round, i), i);
                s->set_int("Counter", round * 1'000'000 + i);
                if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(1);
            }
        }
        ::close(fds[1]);
        // Kill after a random number of acknowledgements; the child is mid-write by then.
        const int kill_after = std::uniform_int_distribution<int>(0, 2000)(rng);
        std::int32_t last = -1, got = 0;
        int acked = 0;
        while (acked < kill_after && ::read(fds[0], &got, sizeof got) == sizeof got) {
            last = got;
            ++acked;
        }
        ::kill(pid, SIGKILL);
        while (::read(fds[0], &got, sizeof got) == sizeof got) last = got, ++acked;
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child died early";
        total_acked += acked;

        auto s = open();
        for (std::int32_t i = 0; i <= last; ++i)
            ASSERT_EQ(s->get_int(round_key(round, i), -1), i)
                << "acknowledged write " << i << " of " << last << " lost";
        if (last >= 0) {
            EXPECT_GE(s->get_int("Counter"), round * 1'000'000 + last);
        }
    }
    EXPECT_GT(total_acked, 5000);
    EXPECT_FALSE(capture.contains_error("")) << "no round left a damaged store";
    for (auto& name : files()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

// A store saved with a few hundred keys, so that a cut file loses pages it still names.
std::string saved_store_bytes() {
    TempDir d;
    Log quiet;
    ManualUtcClock utc;
    {
        auto s = open_settings_store(d.path(), quiet, utc);
        for (int i = 0; i < 400; ++i)
            s->set_string("Key" + std::to_string(i),
                          std::string(64, static_cast<char>('a' + i % 26)));
        s->save();
    }
    return read_file(d / "settings.db");
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndTheStoreStartsEmpty) {
    const std::string good = saved_store_bytes();
    ASSERT_GT(good.size(), 8192u);
    std::mt19937 rng(7);
    std::string garbage(6000, '\0');
    for (char& c : garbage) c = static_cast<char>(rng());

    struct Case {
        const char* name;
        std::string bytes;
        std::string wal;  // a log file left beside it, if any
    };
    const Case cases[] = {
        {"garbage bytes", garbage, ""},
        {"text file", "Coins=300\nGems=5\n", ""},
        {"cut after the first pages", good.substr(0, good.size() / 3), ""},
        {"cut inside the header", good.substr(0, 60), ""},
        {"garbage with a log beside it", garbage, std::string(4000, 'w')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        write_file(d / "settings.db", c.bytes);
        if (!c.wal.empty()) write_file(d / "settings.db-wal", c.wal);
        CaptureLogSink cap;
        Log l;
        l.add_sink(&cap);

        auto s = open_settings_store(d.path(), l, utc);
        EXPECT_TRUE(s->entries().empty());
        EXPECT_TRUE(cap.contains_error("settings.db is damaged"));
        EXPECT_TRUE(cap.contains_error("settings.db.damaged-20260101T000000Z"));
        const fs::path aside = d / "settings.db.damaged-20260101T000000Z";
        ASSERT_TRUE(fs::exists(aside));
        EXPECT_EQ(read_file(aside), c.bytes) << "the damaged file is kept as it was";
        if (!c.wal.empty()) {
            EXPECT_EQ(read_file(d / "settings.db.damaged-20260101T000000Z-wal"), c.wal);
        }

        // The fresh store works and persists.
        s->set_int("Coins", 5);
        s.reset();
        cap.clear();
        auto again = open_settings_store(d.path(), l, utc);
        EXPECT_EQ(again->get_int("Coins"), 5);
        EXPECT_FALSE(cap.contains_error(""));
    }
}

// Runs SQL on a database file of another program.
void make_database(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, PathThatCanNeverBeAStoreIsSetAsideAndTheStoreStartsFresh) {
    const std::string aside = "settings.db.damaged-20260101T000000Z";
    struct Case {
        const char* name;
        std::function<void(const TempDir&)> make;
        const char* why;
        const char* kept;  // what must be found under the damaged name afterwards
    };
    const Case cases[] = {
        {"store file is a folder",
         [](const TempDir& d) {
             fs::create_directory(d / "settings.db");
             write_file(d / "settings.db" / "notes.txt", "mine");
         },
         "settings.db is a folder, not a file", "/notes.txt"},
        {"log beside the store is a folder",
         [](const TempDir& d) {
             Log quiet;
             open_settings_store(d.path(), quiet, ManualUtcClock())->set_int("Old", 1);
             fs::create_directory(d / "settings.db-wal");
         },
         "settings.db-wal is a folder, not a file", "-wal"},
        {"log folder without a store",
         [](const TempDir& d) { fs::create_directory(d / "settings.db-wal"); },
         "settings.db-wal is a folder, not a file", "-wal"},
        {"store file is a FIFO",
         [](const TempDir& d) { ::mkfifo((d / "settings.db").c_str(), 0600); },
         "settings.db is a FIFO, not a file", ""},
        {"link to a folder that is gone",
         [](const TempDir& d) {
             fs::create_symlink(d / "gone" / "settings.db", d / "settings.db");
         },
         "settings.db is a link to nowhere a file can be made", ""},
        {"another program's prefs table",
         [](const TempDir& d) {
             make_database(d / "settings.db",
                           "CREATE TABLE prefs(name TEXT, v INTEGER);"
                           "INSERT INTO prefs VALUES('Coins', 5);");
         },
         "its prefs table is not a settings table", ""},
        {"another program's tables and no prefs table",
         [](const TempDir& d) {
             make_database(d / "settings.db",
                           "CREATE TABLE scores(name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES('Coins', 5);");
         },
         "it holds another program's tables and no prefs table", ""},
        {"prefs is a view",
         [](const TempDir& d) {
             make_database(d / "settings.db",
                           "CREATE TABLE t(key, kind, value);"
                           "CREATE VIEW prefs AS SELECT * FROM t;");
         },
         "its prefs view is not a settings table", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        c.make(d);
        CaptureLogSink cap;
        Log l;
        l.add_sink(&cap);

        const auto start = std::chrono::steady_clock::now();
        auto s = open_settings_store(d.path(), l, utc);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_TRUE(s->entries().empty());
        EXPECT_TRUE(cap.contains_error(std::string("is damaged (") + c.why)) << cap.lines()[0].text;
        EXPECT_TRUE(cap.contains_error("moved it to " + aside));
        EXPECT_TRUE(fs::exists(fs::symlink_status(d / (aside + c.kept)))) << "kept as it was";

        // From now on the progress is kept.
        s->set_int("Coins", 5);
        s.reset();
        cap.clear();
        EXPECT_EQ(open_settings_store(d.path(), l, utc)->get_int("Coins"), 5);
        EXPECT_FALSE(cap.contains_error("")) << cap.lines()[0].text;
    }
}

// What a writer killed in the middle of a transaction leaves, as the first start does when
// it is cut short while it makes the store: the database and its hot journal.
void leave_hot_journal(const fs::path& dir) {
    TempDir work;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((work / "settings.db").c_str(), &db), SQLITE_OK);
    const char* committed =
        "PRAGMA journal_mode=DELETE; PRAGMA cache_size=1;"
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)"
        " WITHOUT ROWID;"
        "INSERT INTO prefs VALUES('Coins', 0, 70);";
    ASSERT_EQ(sqlite3_exec(db, committed, nullptr, nullptr, nullptr), SQLITE_OK);
    // More than the cache holds, so the transaction reaches the database file.
    const char* cut_short =
        "BEGIN;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
        " INSERT INTO prefs SELECT 'Half' || i, 2, printf('%.500c', 'x') FROM n;"
        "UPDATE prefs SET value = 0 WHERE key = 'Coins';";
    ASSERT_EQ(sqlite3_exec(db, cut_short, nullptr, nullptr, nullptr), SQLITE_OK);
    ASSERT_GT(fs::file_size(work / "settings.db-journal"), 512u);
    fs::copy_file(work / "settings.db", dir / "settings.db");
    fs::copy_file(work / "settings.db-journal", dir / "settings.db-journal");
    sqlite3_close(db);
}

TEST_F(SettingsStoreTest, HotJournalOfAStartCutShortIsRolledBackAndTheStoreKeepsSaving) {
    leave_hot_journal(dir.path());
    {
        auto s = open();
        EXPECT_FALSE(capture.contains_error("")) << capture.lines()[0].text;
        EXPECT_EQ(s->get_int("Coins"), 70) << "the committed value, the cut transaction undone";
        EXPECT_FALSE(s->has_key("Half1"));
        s->set_int("Coins", 71);
    }
    EXPECT_EQ(open()->get_int("Coins"), 71) << "saving works from the next start on";
    EXPECT_FALSE(capture.contains_error(""));
    for (auto& name : files()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST_F(SettingsStoreTest, LinkToAStoreIsFollowed) {
    fs::create_directory(dir / "elsewhere");
    fs::create_symlink(dir / "elsewhere" / "settings.db", db());
    open()->set_int("Coins", 9);  // made through the link
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "elsewhere" / "settings.db")));
    EXPECT_EQ(open()->get_int("Coins"), 9);
    EXPECT_FALSE(capture.contains_error("")) << capture.lines()[0].text;
}

TEST_F(SettingsStoreTest, SecondDamageInTheSameSecondKeepsTheFirst) {
    write_file(db(), "first damaged file");
    open();
    write_file(db(), "second damaged file");
    open();
    EXPECT_EQ(read_file(dir / "settings.db.damaged-20260101T000000Z"), "first damaged file");
    EXPECT_EQ(read_file(dir / "settings.db.damaged-20260101T000000Z-2"), "second damaged file");
    EXPECT_EQ(damaged_store_name("settings.db", 1'767'312'245),
              "settings.db.damaged-20260102T000405Z");
}

// Refuses to let this process grow any file while it lives, as a full disk does.
class FullDisk {
  public:
    FullDisk() {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit none = saved_;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit saved_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(SettingsStoreTest, FailedWriteIsLoggedAndKeptInMemory) {
    auto s = open();
    s->set_int("Coins", 10);
    s->save();  // the log is empty now, so the next write must grow it
    capture.clear();
    {
        FullDisk full;
        s->set_int("Coins", 310);
        s->set_int("Gems", 2);
    }
    EXPECT_EQ(s->get_int("Coins"), 310) << "the game goes on with the value";
    EXPECT_EQ(s->get_int("Gems"), 2);
    EXPECT_TRUE(capture.contains_error("could not write \"Coins\""));
    EXPECT_TRUE(capture.contains_error("could not write \"Gems\""));
    EXPECT_EQ(capture.count("failed: "), 1u) << "the reason once, not per write";

    // Space again: later writes reach the device, and the store is intact.
    s->set_int("Diamonds", 3);
    s.reset();
    capture.clear();
    auto again = open();
    EXPECT_EQ(again->get_int("Coins"), 10);
    EXPECT_FALSE(again->has_key("Gems"));
    EXPECT_EQ(again->get_int("Diamonds"), 3);
    EXPECT_FALSE(capture.contains_error(""));
}

TEST_F(SettingsStoreTest, StoreInUseByAnotherCopyIsNotTakenForDamaged) {
    auto first = open();
    first->set_int("Coins", 40);
    auto second = open();
    EXPECT_TRUE(capture.contains_error("cannot open"));
    EXPECT_TRUE(capture.contains_error("kept for this run only"));
    EXPECT_FALSE(capture.contains("damaged"));
    EXPECT_EQ(second->get_int("Coins", -1), -1);
    second->set_int("Coins", 999);  // stays with the second copy
    second.reset();

    first->set_int("Gems", 1);
    first.reset();
    auto again = open();
    EXPECT_EQ(again->get_int("Coins"), 40);
    EXPECT_EQ(again->get_int("Gems"), 1);
    for (auto& name : files()) EXPECT_EQ(name.find("damaged"), std::string::npos) << name;
}

TEST_F(SettingsStoreTest, FullDiskAtStartPlaysWithTheStoreAndLeavesItAlone) {
    {
        auto s = open();
        s->set_int("Coins", 70);
        s->set_int("Clevels", 4);
    }
    const std::string before = read_file(db());
    std::unique_ptr<SettingsStore> s;
    {
        FullDisk full;
        s = open();
        EXPECT_EQ(s->get_int("Clevels"), 4) << "the run goes on from what the store holds";
        s->set_int("Coins", 71);
    }
    EXPECT_EQ(s->get_int("Coins"), 71);
    EXPECT_EQ(capture.count("progress will not be kept this run"), 1u) << capture.lines()[0].text;
    EXPECT_FALSE(capture.contains("damaged"));
    s.reset();
    EXPECT_EQ(read_file(db()), before);
    capture.clear();
    EXPECT_EQ(open()->get_int("Coins"), 70);
    EXPECT_FALSE(capture.contains_error(""));
}

// Runs `body` in a child process that sees `dir` read-only (a read-only bind mount in a
// mount namespace of its own, which holds even for root). The child's exit status, or 77
// when this machine cannot make such a view.
int in_read_only_folder(const fs::path& dir, const std::function<int()>& body) {
    pid_t pid = ::fork();
    if (pid == 0) {
        const bool view =
            ::unshare(CLONE_NEWNS) == 0 &&
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
            ::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        ::_exit(view ? body() : 77);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(SettingsStoreTest, ReadOnlyFolderPlaysWithTheStoreAndSaysSoOnce) {
    for (bool crashed : {false, true}) {
        SCOPED_TRACE(crashed ? "after a crash, with the log beside the store" : "after a quit");
        TempDir d;
        {
            Log quiet;
            auto s = open_settings_store(d.path(), quiet, utc);
            s->set_int("Clevels", 4);
            s->set_string("GameId", "rr/");
        }
        if (crashed) {
            // A game that dies without closing the store leaves a value in the log only.
            pid_t pid = ::fork();
            if (pid == 0) {
                Log quiet;
                auto s = open_settings_store(d.path(), quiet, utc);
                s->set_int("Coins", 300);
                ::_exit(0);  // no destructor: the store stays open, as at a crash
            }
            ::waitpid(pid, nullptr, 0);
        }
        ASSERT_EQ(fs::exists(d / "settings.db-wal"), crashed);
        const int status = in_read_only_folder(d.path(), [&] {
            CaptureLogSink cap;
            Log l;
            l.add_sink(&cap);
            auto s = open_settings_store(d.path(), l, utc);
            for (auto& line : cap.lines()) std::fprintf(stderr, "%s\n", line.text.c_str());
            if (s->get_int("Clevels") != 4 || s->get_string("GameId") != "rr/") return 1;
            if (crashed && s->get_int("Coins") != 300) return 4;
            if (cap.count("(the data folder is read-only); playing with the progress it holds, "
                          "but progress will not be kept this run") != 1 ||
                cap.lines().size() != 1)
                return 2;
            s->set_int("Clevels", 5);
            if (s->get_int("Clevels") != 5 || cap.lines().size() != 1) return 3;
            return 0;
        });
        if (status == 77) GTEST_SKIP() << "no read-only bind mount on this machine";
        EXPECT_EQ(status, 0);
    }
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsValuesForTheRun) {
    write_file(dir / "not-a-folder", "x");
    auto s = open_settings_store(dir / "not-a-folder" / "data", log, utc);
    EXPECT_TRUE(capture.contains_error("cannot create the folder"));
    s->set_int("Coins", 20);
    EXPECT_EQ(s->get_int("Coins"), 20);
}

}  // namespace
}  // namespace rr::platform
