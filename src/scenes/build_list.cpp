#include "scenes/build_list.hpp"

namespace rr::scenes {

platform::BuildList game_build_list() {
    platform::BuildList list;
    // Scenes join the list here as they are built, each with its build index.
    return list;
}

}  // namespace rr::scenes
