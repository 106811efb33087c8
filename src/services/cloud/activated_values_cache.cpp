/*
 * Keeps one set of named text values and their fetch time in a JSON file. load() tells three cases
 * apart: no file, something it cannot read and leaves in place, and a damaged cache, which
 * set_aside() renames so that a later save does not overwrite it. save() is write() plus a log
 * line; write() uses no member, so it needs no cache object.
 */
#include "services/cloud/activated_values_cache.hpp"

#include "services/device/regular_file.hpp"
#include "services/device/sqlite_settings_backend.hpp"  // damaged_store_name

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace rr::platform {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A cache larger than this was not written by us.
constexpr std::size_t kMaxCacheBytes = 64u << 20;

// The values of a cache text, or nothing with the reason.
std::optional<ActivatedValues> parse(const std::string& text, std::string& why) {
    // With exceptions switched off, bad text comes back as a discarded value, which has to be
    // tested before anything else is asked of it.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    auto time = doc.is_object() ? doc.find("fetch_time_ms") : doc.end();
    auto values = doc.is_object() ? doc.find("values") : doc.end();
    // The time must be stored as an integer: 1500 passes, 1500.0 is refused. The end() tests come
    // first because end() must not be dereferenced.
    if (time == doc.end() || !time->is_number_integer() || values == doc.end() ||
        !values->is_object()) {
        why = "not a cache of remote values";
        return std::nullopt;
    }
    ActivatedValues out;
    out.fetch_time_ms = time->get<std::int64_t>();
    for (auto& [name, value] : values->items()) {
        // One value of another kind rejects the whole cache, so a caller never gets part of a set.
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
    std::error_code ec;
    const fs::file_status status = fs::status(file_, ec);
    // A first run ends here, without a log line. This test precedes the use of `ec`, which may be
    // set for a missing file too.
    if (status.type() == fs::file_type::not_found) return std::nullopt;
    std::string text, why;
    // Something that is no file of ours sits there (a folder, a FIFO), or it cannot be read
    // now: leave it as it is.
    bool ours = !ec && fs::is_regular_file(status);
    // When file_size() fails it returns the largest possible number, which would pass for an
    // oversized file; the `!ec` after it sends that case on to the read below instead.
    if (ours && fs::file_size(file_, ec) > kMaxCacheBytes && !ec) {
        set_aside("larger than " + std::to_string(kMaxCacheBytes >> 20) + " MB", unix_seconds_now);
        return std::nullopt;
    }
    if (!ours || !read_regular_file(file_.string(), kMaxCacheBytes, text, why)) {
        log_.errorf("remote config: cannot read the activated values in {}: {}", file_.string(),
                    ours ? why : (ec ? ec.message() : std::string("not a regular file")));
        return std::nullopt;
    }
    auto values = parse(text, why);
    if (!values) set_aside(why, unix_seconds_now);
    return values;
}

void ActivatedValuesCache::set_aside(const std::string& why, std::int64_t unix_seconds_now) {
    std::string base = damaged_store_name(file_.filename().string(), unix_seconds_now);
    std::error_code ec;
    fs::path aside = file_.parent_path() / base;
    // Counts up until a name is free, since a rename could replace an earlier damaged file: base,
    // then base-2, base-3. symlink_status() makes a link whose target is gone count as taken.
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
    const std::string why = write(file_, values);
    if (!why.empty()) log_.error("remote config: " + why);
    return why.empty();
}

std::string ActivatedValuesCache::write(const fs::path& file, const ActivatedValues& values) {
    json doc = {{"fetch_time_ms", values.fetch_time_ms}, {"values", json::object()}};
    for (auto& [name, value] : values.values) doc["values"][name] = value;
    // Without the replace handler, dump() throws on text that is not valid UTF-8.
    std::string text = doc.dump(2, ' ', false, json::error_handler_t::replace);

    // The side file sits in the same folder, so the rename stays within one file system:
    // "values.json" is written as "values.json.new".
    fs::path side = file;
    side += ".new";
    {
        std::ofstream out(side, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Flushing here brings a failed write to light before the rename; the block then closes
        // the stream, so the file is no longer open when it is renamed.
        out.flush();
        if (!out) {
            std::string why = "cannot write the activated values to " + side.string() + ": " +
                              std::strerror(errno);
            std::error_code ec;
            fs::remove(side, ec);
            return why;
        }
    }
    std::error_code ec;
    fs::rename(side, file, ec);
    if (ec) {
        // The reason is put together before remove() reuses `ec` and overwrites the rename's
        // error.
        std::string why =
            "cannot keep the activated values in " + file.string() + ": " + ec.message();
        fs::remove(side, ec);
        return why;
    }
    return {};
}

}  // namespace rr::platform
