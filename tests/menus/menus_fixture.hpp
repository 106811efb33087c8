#pragma once
// A test engine over the game's build list with a content folder of the test's own, and
// the run-wide privacy statics cleared as at the start of a run.

#include "menus/privacy_policy_ui_text.hpp"
#include "menus/privacy_text_getter.hpp"
#include "services/cloud/cloud_services.hpp"
#include "services/cloud/remote_config_client.hpp"
#include "services/device/web_requests.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"
#include "remote/remote_value.hpp"
#include "scenes/build_list.hpp"
#include "state/cipher/string_cipher.hpp"
#include "support/engine_fixture.hpp"
#include "support/pictures.hpp"
#include "support/scene_objects.hpp"
#include "support/temp_dir.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::testing {

namespace fs = std::filesystem;

inline constexpr char kTestPassPhrase[] = "T3stPassPhrase42";
inline constexpr char kOtherPassPhrase[] = "An0therPhrase999";
// With characters outside ASCII, as the shipped texts may hold.
inline constexpr char kPlainPrivacyText[] =
    "Privacy — we keep your progress on this device. Ünïcödé ✓";

// A test engine over a build list, with the look-ups and taps the screen tests share.
class ScreenTest : public ::testing::Test {
  protected:
    explicit ScreenTest(platform::BuildList list, double fps = 60.0) : t(std::move(list), fps) {}

    // An object of the loaded scenes by name, shown or hidden.
    platform::GameObject* object(std::string_view name) { return find_any(t.engine(), name); }
    platform::GameObject& at(std::string_view path) {
        auto slash = path.find('/');
        platform::GameObject* o = object(path.substr(0, slash));
        while (o && slash != std::string_view::npos) {
            path.remove_prefix(slash + 1);
            slash = path.find('/');
            o = o->find_child(path.substr(0, slash));
        }
        if (!o) throw std::runtime_error("no object " + std::string(path));
        return *o;
    }
    platform::Text& text(std::string_view path) {
        return *at(path).get_component<platform::Text>();
    }
    platform::Image& image(std::string_view path) {
        return *at(path).get_component<platform::Image>();
    }
    bool shown(std::string_view path) { return at(path).active_in_hierarchy(); }
    // A tap at the centre of the button, as the player makes it.
    void tap(std::string_view path) {
        ASSERT_NE(at(path).get_component<platform::Button>(), nullptr) << path << " has no button";
        platform::TouchHit hit;
        ASSERT_TRUE(platform::tap(at(path), &hit))
            << path << " could not be tapped; the tap met "
            << (hit.graphic ? hit.graphic->game_object().path() : "nothing");
    }
    int build_index() { return t->active_scene()->build_index(); }

    // The error lines so far, without those the ad placements write at error level on
    // every start (the banner asked for before any has loaded) and the push start-up's.
    std::vector<std::string> errors_besides_ads() {
        static const std::vector<std::string> ad_lines = {"Show Banner Ad",
                                                          "Requesting Banner Again"};
        std::vector<std::string> out;
        for (auto& line : t.log().lines())
            if (line.level == platform::LogLevel::Error &&
                std::find(ad_lines.begin(), ad_lines.end(), line.text) == ad_lines.end() &&
                !line.text.starts_with("ServicesInitial: "))  // all its lines are errors
                out.push_back(line.text);
        return out;
    }

    // Runs frames until `pred` holds or `limit` seconds of game time passed; the game time
    // at which it first held.
    template <class P>
    std::optional<double> run_until(P pred, double limit) {
        const double end = t->time() + limit;
        while (t->time() < end) {
            t.frame();
            if (pred()) return t->time();
        }
        return std::nullopt;
    }

    TestEngine t;
};

class MenusTest : public ScreenTest {
  protected:
    // Sizes of the test pictures, so a loaded picture shows it took its own size.
    static constexpr int kSplashW = 40, kSplashH = 24;
    static constexpr int kConsentW = 16, kConsentH = 32;

    MenusTest() : ScreenTest(build_list()) {
        t->app().set_streaming_assets_path(folder.path().string());
        t->build_settings().privacy_pass_phrase = kTestPassPhrase;
        fs::create_directories(content());
        // The first scene's remote values come from a document with no parameters.
        write_file(folder.path() / "remote-config.json", R"({"parameters": {}})");
        platform::RemoteConfigClient::Options remote;
        remote.document = (folder.path() / "remote-config.json").string();
        platform::cloud_services(t.engine()).remote_config =
            std::make_unique<platform::RemoteConfigClient>(
                platform::web_requests(t.engine()), [this] { return t->utc().unix_seconds(); },
                t->log(), remote);
    }

    // The game's scenes, plus two later screens that each show the privacy text in two
    // texts: "PrivacyLater" (index 3) and "PrivacyAgain" (index 4).
    static platform::BuildList build_list() {
        platform::BuildList list = scenes::game_build_list();
        for (auto [index, name] : {std::pair{3, "PrivacyLater"}, std::pair{4, "PrivacyAgain"}}) {
            list.add(index, name, [](platform::Scene& s) {
                auto& area = s.create("PrivacyPolicy");
                auto& p = area.add_component<Privacy_PolicyUIText>();
                for (int i = 0; i < 2; ++i) {
                    auto& text = area.add_child("privacyUI[" + std::to_string(i) + "]")
                                     .add_component<platform::Text>();
                    text.text = "built";
                    p.privacyUI.push_back(text);
                }
            });
        }
        return list;
    }

    // The same without the main menu, so that a move to it is logged and the first scene
    // stays to show what else happens.
    static platform::BuildList without_main_menu() {
        platform::BuildList list;
        const platform::BuildList game = build_list();
        for (const auto& e : game.entries())
            if (e.index != 1) list.add(e.index, e.name, e.builder);
        return list;
    }

    fs::path content() const { return folder.path() / "RobotRescue"; }

    // Every item of the first scene, in good order.
    void write_content() {
        write_file(content() / "UserSplash.jpg", jpeg_bytes(kSplashW, kSplashH));
        write_file(content() / "ConsentS2.jpg", jpeg_bytes(kConsentW, kConsentH));
        write_text(kTestPassPhrase);
    }
    void write_text(const char* pass_phrase) {
        write_file(content() / "UserContent.txt",
                   EncryptStringSample::StringCipher::Encrypt(kPlainPrivacyText, pass_phrase));
    }

    TempDir folder;
};

}  // namespace rr::testing
