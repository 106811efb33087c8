// The host's first frame: a script's does not wait for the work its scene starts, which
// lands before the script first looks at the game; the console's and the bot's wait as
// every lock-step frame does.

#include "test_scenes.hpp"

#include "engine/engine.hpp"
#include "engine/ui/ui.hpp"
#include "services/device/web_requests.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>

namespace rr::app::testing {
namespace {

using namespace std::chrono_literals;
using namespace rr::platform;

// Asks for a text at start, which a gate may hold on the worker, and shows it on arrival.
class AsksAtStart : public Component {
  public:
    std::string path;
    std::shared_future<void> gate;
    void start() override {
        WebRequestOptions options;
        options.process = [gate = gate](std::string&) {
            if (gate.valid()) gate.wait_for(5s);
        };
        auto request = web_requests(engine()).get_text(path, options);
        request->on_done([self = Ref<AsksAtStart>(this)](const WebRequest& r) {
            if (AsksAtStart* s = self.get()) s->game_object().get_component<Text>()->text = r.text();
        });
    }
};

BuildList asking_scene(std::string path, std::shared_future<void> gate) {
    BuildList list;
    list.add(0, "Asks", [path, gate](Scene& s) {
        GameObject& o = s.create("Answer");
        o.add_component<Text>();
        auto& asks = o.add_component<AsksAtStart>();
        asks.path = path;
        asks.gate = gate;
    });
    return list;
}

class BootFrame : public HostTest {
  protected:
    std::string answer_file() {
        std::filesystem::create_directories(dir_);
        const auto path = dir_ / "answer.txt";
        std::ofstream(path) << "hello";
        return path.string();
    }
};

TEST_F(BootFrame, AScriptsFirstFrameLeavesItsWorkInHandUntilTheScriptLooks) {
    std::promise<void> open;
    HostOptions options;
    options.script = "t.play";
    const auto began = std::chrono::steady_clock::now();
    start(asking_scene(answer_file(), open.get_future().share()), options);
    // Which scene is loaded is no work's answer: seeing it waits for nothing either.
    EXPECT_EQ(play("expect scene Asks"), 0) << err_.str();
    EXPECT_LT(std::chrono::steady_clock::now() - began, 4s) << "the first frame waited";
    open.set_value();
    EXPECT_EQ(play("expect text Answer \"hello\""), 0) << err_.str();
}

TEST_F(BootFrame, WithoutAScriptTheFirstFrameLandsItsWork) {
    start(asking_scene(answer_file(), {}));
    EXPECT_EQ(host().engine().find("Answer")->get_component<Text>()->text, "hello");
}

}  // namespace
}  // namespace rr::app::testing
