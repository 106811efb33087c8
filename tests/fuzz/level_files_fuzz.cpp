// libFuzzer target for the level loader: every input is read as each of the four level
// files. Any crash, exception or sanitizer report is a finding, and so is an answer that
// is neither a loaded file nor one refusal line naming the file.

#include "mission/level_data.hpp"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using Parse = bool (*)(std::string_view, const std::string&, rr::levels::LevelSet&,
                           std::string&);
    for (Parse parse : {rr::levels::parse_missions, rr::levels::parse_rescue,
                        rr::levels::parse_race, rr::levels::parse_town}) {
        rr::levels::LevelSet set;
        std::string error;
        const bool ok = parse(text, "level.json", set, error);
        if (ok) {
            check(error.empty());
        } else {
            check(error.rfind("level.json: ", 0) == 0);
            check(error.find('\n') == std::string::npos);
        }
    }
    return 0;
}
