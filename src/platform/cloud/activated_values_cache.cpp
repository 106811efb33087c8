/*
 * Keeps the activated remote values on disk as one JSON file. Loading reads the file whole, checks
 * it and returns either a complete set or nothing, so a half-usable cache is not handed out. A
 * file with unusable content is renamed out of the way, while one that merely cannot be read stays
 * where it is. Saving writes a neighbouring file first and then renames it over the real one.
 */
#include "platform/cloud/activated_values_cache.hpp"

#include "platform/device/sqlite_settings_backend.hpp"  // damaged_store_name

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace rr::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A cache larger than this was not written by us.
constexpr std::size_t kMaxCacheBytes = 64u << 20;

// The outcome decides what load() does next: Missing is silent, NotAFile and Failed are logged and
// the file is left alone, TooLarge is moved aside like damaged text.
enum class Read { Ok, Missing, NotAFile, Failed, TooLarge };

// Reads a regular file without blocking on anything else that may sit at the path.
Read read_regular_file(const fs::path& path, std::string& out, std::string& why) {
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return errno == ENOENT ? Read::Missing : Read::Failed;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the one read below even if
    // the path is replaced in between.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return Read::NotAFile;
    }
    // Must come before the resize, or an oversized file would cause an equally large allocation.
    // The limit is 67108864 bytes, which the message shifts back to 64 MB.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxCacheBytes) {
        ::close(fd);
        why = "larger than " + std::to_string(kMaxCacheBytes >> 20) + " MB";
        return Read::TooLarge;
    }
    out.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    // One read may deliver fewer bytes than asked, so each pass continues from `got`.
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::strerror(errno);
            ::close(fd);
            return Read::Failed;
        }
        // The file shrank after fstat. The text is cut to what arrived, and parse() judges it.
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    ::close(fd);
    return Read::Ok;
}

// The values of a cache text, or nothing with the reason.
std::optional<ActivatedValues> parse(const std::string& text, std::string& why) {
    // The last argument turns exceptions off; broken text comes back as a discarded value instead.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    // Only an object may be searched by key. Any other document gets end() for both and is turned
    // down with the missing-field case.
    auto time = doc.is_object() ? doc.find("fetch_time_ms") : doc.end();
    auto values = doc.is_object() ? doc.find("values") : doc.end();
    if (time == doc.end() || !time->is_number_integer() || values == doc.end() ||
        !values->is_object()) {
        why = "not a cache of remote values";
        return std::nullopt;
    }
    ActivatedValues out;
    out.fetch_time_ms = time->get<std::int64_t>();
    for (auto& [name, value] : values->items()) {
        // One wrong value rejects the whole cache: {"a": "1", "b": 2} as values gives nothing, not
        // just a.
        if (!value.is_string()) {
            why = "the value of \"" + name + "\" is not a text";
            return std::nullopt;
        }
        out.values[name] = value.get<std::string>();
    }
    return out;
}

}  // namespace

ActivatedValuesCache::ActivatedValuesCache(fs::path file, Log& log)
    : file_(std::move(file)), log_(log) {}

std::optional<ActivatedValues> ActivatedValuesCache::load(std::int64_t unix_seconds_now) {
    std::string text, why;
    switch (read_regular_file(file_, text, why)) {
        case Read::Missing:
            return std::nullopt;
        case Read::NotAFile:
        case Read::Failed:
            // Not ours to move: something else sits there, or it cannot be read now.
            log_.errorf("remote config: cannot read the activated values in {}: {}", file_.string(),
                        why);
            return std::nullopt;
        case Read::TooLarge:
            set_aside(why, unix_seconds_now);
            return std::nullopt;
        case Read::Ok:
            break;
    }
    auto values = parse(text, why);
    // Once the damaged file is moved, the next load finds it missing and stays quiet.
    if (!values) set_aside(why, unix_seconds_now);
    return values;
}

// Tries the base name, then base-2, base-3 and so on. The rename would replace an existing file,
// so taken names are skipped to keep earlier damaged copies.
void ActivatedValuesCache::set_aside(const std::string& why, std::int64_t unix_seconds_now) {
    std::string base = damaged_store_name(file_.filename().string(), unix_seconds_now);
    std::error_code ec;
    fs::path aside = file_.parent_path() / base;
    // symlink_status looks at the link itself, so a dangling link also counts as taken.
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n)
        aside = file_.parent_path() / (base + "-" + std::to_string(n));
    fs::rename(file_, aside, ec);
    if (ec)
        log_.errorf(
            "remote config: the activated values in {} are damaged ({}) and cannot be moved "
            "aside ({}); starting without them",
            file_.string(), why, ec.message());
    else
        log_.errorf(
            "remote config: the activated values in {} are damaged ({}); moved the file to {} "
            "and starting without them",
            file_.string(), why, aside.filename().string());
}

bool ActivatedValuesCache::save(const ActivatedValues& values) {
    json doc = {{"fetch_time_ms", values.fetch_time_ms}, {"values", json::object()}};
    for (auto& [name, value] : values.values) doc["values"][name] = value;
    // Bytes that are not valid UTF-8 are written as the replacement character; the default handler
    // would throw out of save().
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);

    // Same directory, hence normally the same file system, which a rename needs.
    fs::path side = file_;
    side += ".new";
    {
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Pushes the buffered bytes out now, so that a full disk shows in the stream state tested
        // next.
        out.flush();
        if (!out) {
            log_.errorf("remote config: cannot write the activated values to {}: {}", side.string(),
                        std::strerror(errno));
            std::error_code ec;
            fs::remove(side, ec);
            return false;
        }
    }
    // The stream is closed by the end of the block above. Until this rename succeeds the previous
    // cache is untouched, and afterwards the path holds the whole new text.
    std::error_code ec;
    fs::rename(side, file_, ec);
    if (ec) {
        log_.errorf("remote config: cannot keep the activated values in {}: {}", file_.string(),
                    ec.message());
        // Overwrites ec, so it has to follow the log line that reports it.
        fs::remove(side, ec);
        return false;
    }
    return true;
}

}  // namespace rr::platform
