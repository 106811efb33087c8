// libFuzzer target for the build-settings loader. The first byte picks what the rest is:
//   even: a whole settings file;
//   odd:  the rest of a file that begins with a pass phrase, so that every way the text
//         after it can go wrong is tried with a secret in the file.
// Any crash, exception, sanitizer report or pass phrase in a log line is a finding.

#include "services/device/build_settings_file.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace rr::platform;

constexpr std::string_view kPass = "Fz7pQ2mXk9LwR4tB";
constexpr std::string_view kOpening = "{\"privacy_pass_phrase\": \"Fz7pQ2mXk9LwR4tB\", ";

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool with_secret = data[0] % 2 == 1;
    std::string text = with_secret ? std::string(kOpening) : std::string();
    text += rest;

    Log log;
    CaptureLogSink capture;
    log.add_sink(&capture);
    parse_build_settings(text, "build-settings.json", log);
    check(!capture.lines().empty());  // read or refused, the log says which

    // The file's own text may repeat the pass phrase as a field name, which is logged.
    if (with_secret && rest.find(kPass) == std::string_view::npos)
        for (const LogLine& line : capture.lines())
            check(line.text.find(kPass) == std::string::npos);
    return 0;
}
