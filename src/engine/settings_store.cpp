/*
 * Serves settings from an in-memory map in front of an optional backend: the constructor loads the
 * map once, getters read only the map, and set updates it before passing the value on. A failed
 * write is therefore reported, yet the new value stays readable for this run. Without a backend
 * the store works in memory alone.
 */
#include "engine/settings_store.hpp"

#include <atomic>

namespace rr::platform {

const char* pref_kind_name(const PrefValue& v) {
    switch (v.index()) {
        case 0:
            return "int";
        case 1:
            return "float";
        default:
            return "string";
    }
}

// One counter serves all stores, starting at 1, so no number repeats between them. Relaxed order
// is enough because only uniqueness matters.
std::uint64_t SettingsStore::next_version() {
    static std::atomic<std::uint64_t> versions{0};
    return versions.fetch_add(1, std::memory_order_relaxed) + 1;
}

SettingsStore::SettingsStore(std::unique_ptr<SettingsBackend> backend, ErrorReporter report)
    : backend_(std::move(backend)), report_(std::move(report)) {
    // Loaded values go straight into the map and are not written back. If the backend lists a key
    // twice, the later value wins.
    if (backend_)
        for (auto& [k, v] : backend_->load_all())
            values_.insert_or_assign(std::move(k), std::move(v));
}

const PrefValue* SettingsStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t SettingsStore::get_int(std::string_view key, std::int32_t def) const {
    const PrefValue* v = find(key);
    // get_if does not convert: a key holding float 2.0 gives def here, not 2.
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : def;
}

float SettingsStore::get_float(std::string_view key, float def) const {
    const PrefValue* v = find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : def;
}

std::string SettingsStore::get_string(std::string_view key, std::string_view def) const {
    const PrefValue* v = find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(def);
}

bool SettingsStore::has_key(std::string_view key) const {
    return find(key) != nullptr;
}

void SettingsStore::set(std::string_view key, PrefValue value) {
    // Variants of different kinds compare unequal, so setting int 1 over float 1.0 counts as a
    // write and changes the key's kind.
    auto it = values_.find(key);
    // The value it holds already (the game sets some at every start) is on the device
    // already, or on its way there: writing it again would only cost a transaction.
    if (it != values_.end() && it->second == value) return;
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    version_ = next_version();
    if (backend_ && !backend_->put(key, it->second) && report_)
        report_("settings store: could not write \"" + std::string(key) +
                "\" to the device; the value is kept for this run only");
}

void SettingsStore::save() {
    if (backend_ && !backend_->flush() && report_)
        report_("settings store: could not flush the store to the device");
}

std::map<std::string, PrefValue> SettingsStore::entries() const {
    return {values_.begin(), values_.end()};
}

}  // namespace rr::platform
