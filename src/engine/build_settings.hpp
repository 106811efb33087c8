#pragma once
// Settings of the build: web links, store deep-link prefixes, publisher name, the
// privacy text's pass phrase, ad keys and unit identifiers, the application identifier.
// Shipped as assets/build-settings.json and read once at start-up.

#include <map>
#include <string>

namespace rr::platform {

struct BuildSettings {
    std::string rate_us_url;             // the game's page in the app store
    std::string more_games_url;          // the publisher's page of games
    std::string privacy_policy_url;      // the publisher's privacy policy
    std::string store_app_prefix;        // deep link to an app page, followed by a package name
    std::string store_publisher_prefix;  // deep link to a publisher search, followed by a name
    std::string publisher_name;
    std::string privacy_pass_phrase;  // never logged
    std::string application_identifier;
    std::map<std::string, std::string> ad_ids;  // ad keys and unit identifiers by name
};

}  // namespace rr::platform
