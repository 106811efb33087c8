#pragma once
// The device's settings store: string keys to 32-bit ints, 32-bit floats or strings.
// Reads come from memory; every write goes through to a persistence backend at once.
// A missing key, or a key holding another kind, reads as the caller's default.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace rr::platform {

using PrefValue = std::variant<std::int32_t, float, std::string>;

const char* pref_kind_name(const PrefValue& v);  // "int", "float" or "string"

// Where the store keeps its values between runs. The store calls `put` once per
// write and `flush` for an explicit save. A false return means the write did not
// reach the device; the store logs it and keeps the value in memory.
class SettingsBackend {
  public:
    virtual ~SettingsBackend() = default;
    virtual std::vector<std::pair<std::string, PrefValue>> load_all() = 0;
    virtual bool put(std::string_view key, const PrefValue& value) = 0;
    virtual bool flush() = 0;
};

class SettingsStore {
  public:
    using ErrorReporter = std::function<void(const std::string&)>;

    SettingsStore() = default;
    explicit SettingsStore(std::unique_ptr<SettingsBackend> backend,
                           ErrorReporter report = nullptr);

    std::int32_t get_int(std::string_view key, std::int32_t def = 0) const;
    float get_float(std::string_view key, float def = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view def = {}) const;
    bool has_key(std::string_view key) const;

    void set_int(std::string_view key, std::int32_t v) { set(key, PrefValue{v}); }
    void set_float(std::string_view key, float v) { set(key, PrefValue{v}); }
    void set_string(std::string_view key, std::string_view v) {
        set(key, PrefValue{std::string(v)});
    }
    void set(std::string_view key, PrefValue value);

    // Makes every write so far durable on the device, not only in the write-ahead log.
    void save();

    // Every key in key order, for the console.
    std::map<std::string, PrefValue> entries() const;

    void set_error_reporter(ErrorReporter report) { report_ = std::move(report); }

    // Changes with every write, and no two stores share one: a value read while it stays
    // the same is still the value stored (a HUD polls a balance this way every frame).
    std::uint64_t version() const { return version_; }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    const PrefValue* find(std::string_view key) const;

    std::unordered_map<std::string, PrefValue, Hash, std::equal_to<>> values_;
    std::unique_ptr<SettingsBackend> backend_;
    ErrorReporter report_;
    std::uint64_t version_ = next_version();

    static std::uint64_t next_version();
};

}  // namespace rr::platform
