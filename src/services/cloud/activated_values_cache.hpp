#pragma once
// The remote values last activated, kept in the data folder so that a run whose fetch
// fails still reads them. One JSON file, written whole to a side file and renamed over the
// old one, so a crash leaves either the old values or the new.

#include "engine/log.hpp"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace rr::platform {

struct ActivatedValues {
    std::int64_t fetch_time_ms = 0;  // when the activated values were fetched, Unix ms
    std::map<std::string, std::string> values;
};

class ActivatedValuesCache {
  public:
    // `log` must outlive the cache.
    ActivatedValuesCache(std::filesystem::path file, Log& log);

    // The values last saved; nothing when none were. A file that holds no such values is
    // moved aside as "<name>.damaged-<UTC time now>" (kept, never deleted) and logged.
    std::optional<ActivatedValues> load(std::int64_t unix_seconds_now);
    // False, logged, when the file cannot be written; the old file is then left as it was.
    bool save(const ActivatedValues& values);
    // save() without the log, for any thread: empty on success, else why not.
    static std::string write(const std::filesystem::path& file, const ActivatedValues& values);

    const std::filesystem::path& file() const { return file_; }

  private:
    void set_aside(const std::string& why, std::int64_t unix_seconds_now);

    std::filesystem::path file_;
    Log& log_;
};

}  // namespace rr::platform
