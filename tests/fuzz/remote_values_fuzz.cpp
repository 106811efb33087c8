// libFuzzer target for what the remote values bring from afar: the parameter document, the
// campaigns JSON (on the whole input and on every parameter of a document) and the readers
// of a value as switch and numbers. Any crash, sanitizer report, escaping exception or
// broken property below is a finding.

#include "services/cloud/parameter_document.hpp"
#include "services/cloud/remote_config.hpp"
#include "remote/cross_promotion_data.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void campaigns(std::string_view text) {
    rr::CampaignsParse parsed = rr::parse_campaigns(text);
    check(parsed.data.has_value() == parsed.error.empty());
    if (parsed.data) check(parsed.data->xpromo_campaigns.size() <= rr::kMaxCampaigns);
}

void value(const std::string& text) {
    rr::platform::RemoteConfigValue v(text, rr::platform::RemoteValueSource::Remote);
    v.as_bool();
    auto whole = v.as_long();
    auto number = v.as_double();
    if (number) check(std::isfinite(*number));
    // A whole number is also a number (a decimal one when written with digits only).
    if (whole && !number) check(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    campaigns(text);
    value(std::string(text));
    std::string error;
    auto doc = rr::platform::read_parameter_document(text, error);
    check(doc.has_value() == error.empty());
    if (doc)
        for (auto& [name, v] : doc->values) {
            campaigns(v);
            value(v);
        }
    return 0;
}
