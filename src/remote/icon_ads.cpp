/*
 * Shows one cross-promotion campaign for each time the component is enabled. on_enable takes the
 * wanted name and the list of arrived campaigns from RemoteValue, copies the matching entry into
 * mData, fills the picture and caption, and starts the timed sequences that reveal the close
 * button and then hide the dialogue. The paths that find nothing to show hide the dialogue too.
 * on_disable stops the sequences, and a click works from mData.
 */
#include "remote/icon_ads.hpp"

#include "engine/engine.hpp"
#include "services/device/pictures.hpp"

namespace rr {

using platform::engine;
using platform::game_log;

namespace {
constexpr float kRevealSeconds = 4.0f;
constexpr float kCloseSeconds = 3.0f;
constexpr float kPicturePixelsPerUnit = 100.0f;

platform::GameObject* dialogue() {
    RemoteValue* client = RemoteValue::Instance();
    return client ? client->CPDialogue.get() : nullptr;
}
}  // namespace

void IconAds::awake() {
    on_message("onAdClicked", [this] { onAdClicked(); });
}

void IconAds::on_enable() {
    RemoteValue* client = RemoteValue::Instance();
    if (!client) {
        game_log().error("IconAds: there is no RemoteValue to take campaigns from");
        close_dialogue_now();
        return;
    }
    IconItem = client->SDK_CP_CurrentItem;
    // Null also stands for an empty list: getIconCPData gives null until the first picture has
    // arrived.
    mList = client->getIconCPData();
    // Cleared first, so that a showing which finds no campaign does not keep the store link of an
    // earlier one.
    mData = NCPDataInfo{};
    if (!mList) {
        game_log().info("CP Icon Data is Null. Returning");
        game_object().set_active(false);
        close_dialogue_now();
        return;
    }
    game_log().info("IconItem" + IconItem);
    for (const NCPDataInfo& entry : *mList) game_log().info("a=" + entry.ID);
    // The first match wins: with IDs A, B, B and IconItem B, found becomes 1. It stays -1 when
    // nothing matches.
    int found = -1;
    for (std::size_t i = 0; i < mList->size(); ++i)
        if ((*mList)[i].ID == IconItem) {
            found = static_cast<int>(i);
            break;
        }
    game_log().info("Value is: " + std::to_string(found));
    if (found < 0) {
        start_sequence("CloseCP", CloseCP(0.0f));
        return;
    }
    // A copy, because RemoteValue appends to this same list as further pictures arrive, which can
    // move its elements.
    mData = (*mList)[static_cast<std::size_t>(found)];
    if (!mData.mTexture) {
        // Only a download that succeeded without a picture gets here: close rather than
        // leave an empty dialogue up with no way out.
        game_log().info("Cannot Show CP. Texture is Null.");
        start_sequence("CloseCP", CloseCP(0.0f));
        return;
    }
    game_log().info("mData: " + mData.ID);
    std::string why;
    auto sprite = platform::make_sprite(mData.mTexture, platform::whole_texture(*mData.mTexture),
                                        {0.5f, 0.5f}, kPicturePixelsPerUnit, &why);
    // The empty sprite is still assigned and the timed close still starts, so a bad picture does
    // not keep the dialogue up.
    if (!sprite) game_log().errorf("IconAds: the picture of {} cannot be shown: {}", mData.ID, why);
    if (platform::Image* image = CPImage.get())
        image->sprite = sprite;
    else
        game_log().error("IconAds: CPImage is not set");
    if (platform::Text* text = CPText.get())
        text->text = mData.buttonText;
    else
        game_log().error("IconAds: CPText is not set");
    game_log().info("CP_Icon_" + mData.ID + "_Shown");
    engine().set_time_scale(1.0);
    start_sequence("closeCPBtnActive", closeCPBtnActive(kRevealSeconds));
    game_log().info("here");
    game_log().info("RemoteValuesgettingItem  :" + client->SDK_CP_CurrentItem);
}

void IconAds::on_disable() {
    // Hidden here so that the next showing starts without the button. The sequences are stopped so
    // that a close left over from this showing cannot end the next one early.
    if (platform::GameObject* button = CloseCPBtn.get()) button->set_active(false);
    stop_sequence("closeCPBtnActive");
    stop_sequence("CloseCP");
}

void IconAds::onAdClicked() {
    engine().app().open_url(mData.storeURL);
    game_log().info("CP_Icon_" + mData.ID + "_Clicked");
}

platform::Sequence IconAds::closeCPBtnActive(float delay) {
    auto wait = platform::wait_realtime(delay);
    co_await wait;
    game_log().info("Closecpbtn");
    if (platform::GameObject* button = CloseCPBtn.get()) button->set_active(true);
    start_sequence("CloseCP", CloseCP(kCloseSeconds));
}

platform::Sequence IconAds::CloseCP(float delay) {
    game_log().info("CloseCP");
    auto wait = platform::wait_realtime(delay);
    co_await wait;
    close_dialogue_now();
}

void IconAds::close_dialogue_now() {
    if (platform::GameObject* d = dialogue()) d->set_active(false);
}

}  // namespace rr
