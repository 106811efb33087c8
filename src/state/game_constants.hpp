#pragma once
// The game's web links and its identity strings. They are settings of the build and of
// the device, read from the running engine on every use; the build settings are read
// once at start-up, so the values stay the same for the whole run.

#include "state/run_state.hpp"  // GameConstant::showCPTrigger

#include <string>

namespace rr {

struct GameConstatnts {
    static std::string RateUsURL();         // the game's page in the app store
    static std::string MoreGamesURL();      // the publisher's page of games
    static std::string PrivacyPolicyURL();  // the publisher's privacy policy
};

// Identity strings, store links and the feedback mail.
struct AGameUtils {
    static std::string PRODUCT_NAME();      // empty
    static std::string PACKAGE_NAME();      // the device's application identifier, or empty
    static std::string EMAIL_VERSION();     // "1.0"
    static std::string Cipher_Passwords();  // pass phrase of the privacy text; never log it
    static std::string EMAIL_ID();          // empty
    static std::string MORE_APPS_DN();      // the publisher name for the store search

    // Opens the store's page of this app (the bare prefix when there is no application
    // identifier). Logs an error and opens nothing when the build has no store prefix.
    static void rateUsLink();
    // Opens the store's search for the publisher's apps; the same rule.
    static void moreAppsLink();
    // Asks the Android mail-compose activity for a feedback mail through the Java bridge.
    static void SendFeedbackMail();
    static void initAnalytics() {}
    static void LogAnalyticEvent(const std::string& /*eventMessage*/) {}
};

}  // namespace rr
