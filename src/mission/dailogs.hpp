#pragma once
// The mission's dialogue panel: types the opening line one text unit at a time, and
// when the player closes it hands the mission over (HUD, countdown, tutorials, and in
// the race the "Go" count). The hospital and doctor messages use the same panel.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace rr {

class dailogs : public platform::Component {
  public:
    static inline platform::Ref<dailogs> instance;

    platform::Ref<platform::Text> dailog;
    std::vector<std::string> sentences1;  // mode 1, one per level
    std::vector<std::string> sentences2;  // mode 2, entry 0
    std::vector<std::string> sentences3;  // mode 3, entry 0
    std::int32_t index = 0;
    float TypingSpeed = 0.05f;  // seconds between two typed units
    platform::Ref<platform::GameObject> chatting;
    platform::Ref<platform::GameObject> UI;
    // Conversation counter for the whole run: every start and every acting skip adds 1.
    static inline std::int32_t i = 0;
    std::int32_t gameStartCount = 0;

    dailogs();

    void awake() override;
    void start() override;

    void StartConversation();
    void OnPanelOn();
    void skip();
    void offPanal();
    void OffTutorial();

    platform::Sequence Type();
    platform::Sequence TextCall();
};

// Put back as the program starts, for every new run.
inline const bool dailogs_run_start = platform::keep_run_start(dailogs::instance, dailogs::i);

}  // namespace rr
