#pragma once
// The bot's subcommands of robot-rescue: `autoplay` and `monkey`.

#include "app/command_line.hpp"

#include <iosfwd>

namespace rr::bot {

void add_bot_subcommands(app::CommandLine& command_line, std::ostream& out, std::ostream& err);

}  // namespace rr::bot
