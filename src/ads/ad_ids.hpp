#pragma once
// The build's ad identifiers, by their names in the build settings' "ad_ids".

#include <string>

namespace rr::adids {

inline constexpr char kBanner[] = "banner";
inline constexpr char kAppOpen[] = "app_open";
inline constexpr char kMediationAppKey[] = "mediation_app_key";

// The identifier of that name in the running build's settings; empty when it has none
// (the SDKs and managers then say what they cannot do).
std::string of_build(const char* name);

}  // namespace rr::adids
