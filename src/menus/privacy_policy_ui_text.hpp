#pragma once
// Shows the privacy text in a screen's texts. The enciphered file is read and deciphered
// at most once per run; later screens show the kept text.

#include "engine/component.hpp"
#include "engine/object.hpp"
#include "engine/run_statics.hpp"
#include "engine/ui/ui.hpp"

#include <string>
#include <vector>

namespace rr {

class Privacy_PolicyUIText : public platform::Component {
  public:
    // The deciphered text, kept for the run; only ever holds deciphered text.
    static inline std::string result;
    // Set once a load has been started this run, before it finishes, so a failed load is
    // not tried again.
    static inline bool check = false;

    std::vector<platform::Ref<platform::Text>> privacyUI;  // every text showing the privacy text
    std::string filePath;                                  // where the enciphered text is read

    void PrivacyEnd();
    void OnPrivacyClick() {}

    void awake() override;
    void start() override;

  private:
    void LoadPrivacyText();
    platform::Sequence ReadPrivacyText();
    void ShowResult();
};

// Put back as the program starts, for every new run.
inline const bool privacy_policy_ui_text_run_start =
    platform::keep_run_start(Privacy_PolicyUIText::result, Privacy_PolicyUIText::check);

}  // namespace rr
