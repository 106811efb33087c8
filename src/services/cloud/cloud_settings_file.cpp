/*
 * Reads two text settings from a JSON file and turns a relative document path into one that starts
 * from that file's folder. Each failure is logged and leaves its fields empty, so the caller
 * always gets a usable struct and no parse error is thrown.
 */
#include "services/cloud/cloud_settings_file.hpp"

#include "services/device/regular_file.hpp"

#include <nlohmann/json.hpp>

namespace rr::platform {

namespace {

constexpr std::size_t kMaxSettingsBytes = 1u << 20;

bool has_scheme(const std::string& link) {
    auto sep = link.find("://");
    return sep != std::string::npos && sep > 0;
}

}  // namespace

CloudSettings load_cloud_settings(const std::filesystem::path& file, Log& log) {
    CloudSettings settings;
    std::string text, why;
    if (!read_regular_file(file.string(), kMaxSettingsBytes, text, why)) {
        log.errorf(
            "cloud settings: cannot read {} ({}); no remote-config document, no push "
            "sender",
            file.string(), why);
        return settings;
    }
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        log.errorf(
            "cloud settings: {} is not a JSON object; no remote-config document, no "
            "push sender",
            file.string());
        return settings;
    }
    struct Field {
        const char* name;
        std::string CloudSettings::*member;
    };
    // The fields are read independently, so a missing one does not keep the other from being set.
    for (const Field& f : {Field{"remote_config", &CloudSettings::remote_config},
                           Field{"push_sender", &CloudSettings::push_sender}}) {
        auto it = doc.find(f.name);
        if (it == doc.end() || !it->is_string())
            log.errorf("cloud settings: {} has no text \"{}\"", file.string(), f.name);
        else
            settings.*f.member = it->get<std::string>();
    }
    std::string& doc_link = settings.remote_config;
    // An empty link stays empty; joined, it would become the folder itself. With the settings in
    // "assets/cloud-settings.json", "remote-config.json" becomes "assets/remote-config.json",
    // while absolute paths and links with a scheme stay as written.
    if (!doc_link.empty() && !has_scheme(doc_link) && std::filesystem::path(doc_link).is_relative())
        doc_link = (file.parent_path() / doc_link).lexically_normal().string();
    return settings;
}

}  // namespace rr::platform
