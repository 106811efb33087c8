#pragma once
// Deciphers the privacy text into a run-wide string and shows the splash picture in one
// image, when the scene asks for it.

#include "engine/assets.hpp"
#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"

#include <memory>
#include <string>

namespace rr {

class PrivacyTextGetter : public platform::Component {
  public:
    static inline std::string privacy_Content;  // the deciphered text, kept for the run

    std::string filePath;                                 // the enciphered text
    std::string imagePath;                                // the splash picture
    platform::Ref<platform::GameObject> G_loadingsplash;  // receives the splash picture
    std::shared_ptr<platform::Sprite> tempaddsprite;      // made from the loaded splash

    // Called from the scene.
    void onloadprivacycontent();

    void awake() override;

  private:
    platform::Sequence ReadPrivacyContent();
};

// Put back as the program starts, for every new run.
inline const bool privacy_text_getter_run_start =
    platform::keep_run_start(PrivacyTextGetter::privacy_Content);

}  // namespace rr
