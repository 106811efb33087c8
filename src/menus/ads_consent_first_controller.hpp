#pragma once
// The first scene's controller: six seconds of splash, then the main menu; the buttons of
// the advertising-consent panels; and the loaders of the consent and splash pictures.

#include "engine/component.hpp"
#include "engine/object.hpp"

#include <string>

namespace rr {

class AdsConsentFirstController : public platform::Component {
  public:
    // Scene objects.
    platform::Ref<platform::GameObject> consentad_untickpanel;  // the box unticked
    platform::Ref<platform::GameObject>
        consenttad_tickpanel;                        // the box ticked, with the consent picture
    platform::Ref<platform::GameObject> UserSplash;  // shows the splash picture
    // The picture being loaded, for both loaders.
    std::string imagePath2;

    // Button handlers.
    void On_tickbutton();
    void On_Untickbutton();
    // Stores the consent and runs the splash again; the first run still decides when the
    // main menu comes.
    void On_consentokbutton();
    void On_withdraw();
    void On_consentokMainbutton();

    // Picture loaders the scene calls.
    void Consent2Load();
    void UserSplashScreen();

    void awake() override;
    void start() override;

    // Shows the splash, hides both panels, and loads build index 1 six seconds later.
    platform::Sequence SplashAndLeave();

  private:
    platform::GameObject* field(const platform::Ref<platform::GameObject>& ref,
                                const char* name) const;
    void show(const platform::Ref<platform::GameObject>& ref, const char* name, bool shown) const;
};

}  // namespace rr
