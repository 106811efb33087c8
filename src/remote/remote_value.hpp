#pragma once
// The game's remote-values client. Lives on from the first scene that holds it: checks the
// cloud services, configures the remote-configuration service, registers the defaults of
// the four remote parameters, fetches and activates, and builds the cross-promotion list:
// the campaigns of one parameter's JSON, each entering the list when its picture arrives.
// It also holds the cross-promotion dialogue, so the dialogue can open over any scene.

#include "engine/assets.hpp"
#include "engine/run_statics.hpp"
#include "services/cloud/remote_config.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rr::platform {
class PictureBudget;
}

namespace rr {

// All the campaign pictures of one campaigns text together take at most this much pixel
// memory (one picture alone may take all of it).
inline constexpr std::size_t kCampaignPicturesBytes = std::size_t{64} << 20;

// A campaign ready for display.
struct NCPDataInfo {
    std::shared_ptr<platform::Texture> mTexture;
    std::string storeURL;
    std::string ID;
    std::string buttonText;

    const std::string& getLink() const { return storeURL; }
};

using NCPDataList = std::vector<NCPDataInfo>;

class RemoteValue : public platform::Component {
  public:
    // The recorded client. When none is recorded yet, the loaded scenes are searched; the
    // one found is recorded and its object kept across scene loads. Null when there is none.
    static RemoteValue* Instance();
    // Forgets the recorded client (tests running several engines).
    static void reset_instance() { instance_.reset(); }

    std::string SDK_CP_Data;
    std::string SDK_CP_CurrentItem = "QMX583";
    std::string xpromocampign_parametername = "KRT517_xpromo_campaigns";
    std::string currentpromocampign_parametername = "KRT517_current_campaign";
    platform::Ref<platform::GameObject> CPDialogue;  // hidden until the opener shows it
    platform::RemoteDefaults defaults;
    // Campaigns whose picture has arrived, in order of arrival.
    std::shared_ptr<NCPDataList> IconCPFinalData = std::make_shared<NCPDataList>();
    bool DataReady = false;     // the campaigns text has been parsed; never cleared
    NCPDataInfo IconFinalData;  // the campaign that arrived last

    // Logs the count; the list when it holds a campaign, else null.
    std::shared_ptr<NCPDataList> getIconCPData() const;
    const std::string& GetItemName() const { return SDK_CP_CurrentItem; }
    // Fetches again (without activating first) and rebuilds the list from what is active.
    void FetchDataAsync();
    // Builds the campaign list from SDK_CP_Data.
    void fetchCPData();
    // Downloads the picture at `link` and hands it to `done`; a failure is logged instead.
    platform::Sequence setCPTexture(std::string link,
                                    std::function<void(std::shared_ptr<platform::Texture>)> done);

    void awake() override;
    void start() override;

  private:
    static inline platform::Ref<RemoteValue> instance_;
    std::shared_ptr<platform::PictureBudget> campaign_pictures_;  // of the campaigns parsed

    void settings_applied();
    void defaults_registered();
    void fetched_and_activated();
    void report_fetch_state(const platform::FetchInfo& info) const;
    void FetchComplete(platform::TaskOutcome outcome);
    void read_parameters();
    platform::RemoteConfig& config() const;
};

// Put back as the program starts, for every new run.
inline const bool remote_value_run_start = platform::on_run_start(&RemoteValue::reset_instance);

}  // namespace rr
