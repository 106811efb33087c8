#pragma once
// A test engine whose remote-configuration service is a fake, with a streaming-assets folder
// of the test's own for shipped campaign pictures.

#include "engine/run_statics.hpp"
#include "fake_remote_config.hpp"
#include "mission/game_manager.hpp"
#include "services/cloud/cloud_services.hpp"
#include "services/device/web_requests.hpp"
#include "remote/icon_ads.hpp"
#include "remote/remote_value.hpp"
#include "scenes/cross_promotion.hpp"
#include "support/engine_fixture.hpp"
#include "support/pictures.hpp"
#include "support/scene_objects.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace rr::testing {

namespace fs = std::filesystem;

struct Campaign {
    std::string name;
    std::string picture;  // promoImage_url
    std::string caption;
};

inline std::string store_link(const std::string& name) {
    return "https://store.example/" + name;
}

// A campaigns JSON text; each campaign's store link is store_link(name).
inline std::string campaigns_json(const std::vector<Campaign>& list) {
    nlohmann::json campaigns = nlohmann::json::array();
    for (const Campaign& c : list)
        campaigns.push_back({{"campaign_name", c.name},
                             {"store_url", store_link(c.name)},
                             {"promoImage_url", c.picture},
                             {"buttonText", c.caption}});
    return nlohmann::json{{"xpromo_campaigns", campaigns}}.dump();
}

class RemoteValuesTest : public ::testing::Test {
  protected:
    RemoteValuesTest() {
        auto fake = std::make_unique<FakeRemoteConfig>();
        config = fake.get();
        platform::cloud_services(t.engine()).remote_config = std::move(fake);
        t->app().set_streaming_assets_path(folder.path().string());
        fs::create_directories(folder.path() / "CrossPromotion");
    }

    // A picture shipped in the streaming-assets folder; the name a campaign gives it.
    std::string ship_picture(const std::string& file, int w = 32, int h = 16) {
        write_file(folder.path() / "CrossPromotion" / file, jpeg_bytes(w, h));
        return "CrossPromotion/" + file;
    }

    // The fake's activated campaigns and current campaign.
    void remote_campaigns(const std::vector<Campaign>& list, const std::string& current) {
        config->active["KRT517_xpromo_campaigns"] = campaigns_json(list);
        config->active["KRT517_current_campaign"] = current;
    }

    // Loads a scene holding the client with its dialogue, and runs frames until `pred`
    // holds (pictures arrive over the network or from the disk), at most `limit` seconds of
    // real time.
    RemoteValue& start_client() {
        t.scene_with([](platform::Scene& s) { scenes::add_remote_values(s); });
        return *RemoteValue::Instance();
    }
    template <class P>
    bool run_until(P pred, double limit = 10.0) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            platform::web_requests(t.engine()).wait(0.002);
            t.frame();
        }
        return true;
    }
    // Starts the client and waits for `pictures` campaign downloads to end either way.
    RemoteValue& start_client_and_wait(std::size_t pictures) {
        RemoteValue& client = start_client();
        EXPECT_TRUE(run_until([&] { return downloads_done() >= pictures; }));
        return client;
    }
    std::size_t downloads_done() {
        return count("Web") + count_prefix("Cannot read file") + count_prefix("HTTP ") +
               count_prefix("cannot decode") + count_prefix("the campaign picture");
    }

    std::size_t count(const std::string& line) {
        std::size_t n = 0;
        for (auto& l : t.log().lines()) n += l.text == line;
        return n;
    }
    std::size_t count_prefix(const std::string& prefix) {
        std::size_t n = 0;
        for (auto& l : t.log().lines()) n += l.text.starts_with(prefix);
        return n;
    }

    // The texts of the log lines, from `from` on.
    std::vector<std::string> texts(std::size_t from = 0) {
        std::vector<std::string> out;
        auto& lines = t.log().lines();
        for (std::size_t i = from; i < lines.size(); ++i) out.push_back(lines[i].text);
        return out;
    }
    // The level of the first line that reads exactly `text`.
    std::optional<platform::LogLevel> level_of(const std::string& text) {
        for (auto& l : t.log().lines())
            if (l.text == text) return l.level;
        return std::nullopt;
    }

    platform::GameObject& object(std::string_view name) { return object_named(t.engine(), name); }
    bool shown(std::string_view name) { return object(name).active_in_hierarchy(); }

    TempDir folder;
    TestEngine t;
    FakeRemoteConfig* config = nullptr;
};

}  // namespace rr::testing
