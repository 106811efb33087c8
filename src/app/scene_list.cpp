/*
 * Writes the build list as text: print_scenes gives one line per scene with its aliases, and
 * scene_choices joins the names and indices into one phrase.
 */
#include "app/scene_list.hpp"

#include "app/script_syntax.hpp"

#include <fmt/format.h>

namespace rr::app {

void print_scenes(const platform::BuildList& list, std::ostream& out) {
    if (list.empty()) out << "the build list is empty\n";
    for (const auto& e : list.entries()) {
        out << e.index << ' ' << bare_or_quoted(e.name);
        for (const auto& alias : e.aliases) out << " (also " << bare_or_quoted(alias) << ')';
        out << '\n';
    }
}

std::string scene_choices(const platform::BuildList& list) {
    std::string out;
    // The text built so far decides the separator, so only the first entry goes without a comma.
    for (const auto& e : list.entries())
        out += fmt::format("{}{} ({})", out.empty() ? "" : ", ", bare_or_quoted(e.name), e.index);
    return out.empty() ? "none" : out;
}

}  // namespace rr::app
