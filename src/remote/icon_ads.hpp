#pragma once
// The cross-promotion icon inside the dialogue. Each time the dialogue is shown it picks
// the campaign the remote values name, shows its picture and caption, reveals the close
// button after 4 seconds and closes the dialogue 3 seconds later, all in real time. With no
// campaigns, or none of that name, the dialogue closes at once.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"
#include "remote/remote_value.hpp"

#include <memory>
#include <string>

namespace rr {

class IconAds : public platform::Component {
  public:
    platform::Ref<platform::Image> CPImage;
    platform::Ref<platform::Text> CPText;
    platform::Ref<platform::GameObject> CloseCPBtn;
    // The campaign list last obtained from the client, shared by every icon.
    static inline std::shared_ptr<NCPDataList> mList;
    NCPDataInfo mData;  // the campaign on display
    std::string IconItem = "QMX583";

    // The picture's button: opens the campaign's store link.
    void onAdClicked();
    // Waits `delay` real seconds, shows the close button and starts the close.
    platform::Sequence closeCPBtnActive(float delay);
    // Waits `delay` real seconds (at least a frame) and hides the dialogue.
    platform::Sequence CloseCP(float delay);

    void awake() override;
    void on_enable() override;
    void on_disable() override;

  private:
    void close_dialogue_now();
};

// Put back as the program starts, for every new run.
inline const bool icon_ads_run_start = platform::keep_run_start(IconAds::mList);

}  // namespace rr
