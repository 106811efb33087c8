#pragma once
// Names the content folder of a scene's consent and privacy files and stores it for
// their loaders.

#include "engine/component.hpp"

#include <string>

namespace rr {

class GameId : public platform::Component {
  public:
    std::string gameid;  // the content folder name; set in the scene

    void awake() override;
};

}  // namespace rr
