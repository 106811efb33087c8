#pragma once
// What an object is drawn with: its materials. Materials are shared assets, so changing
// one's main texture changes every object that uses it.

#include "engine/assets.hpp"
#include "engine/component.hpp"

#include <memory>
#include <vector>

namespace rr::platform {

class MeshRenderer : public Component {
  public:
    std::string mesh;  // the shape's name, for the console
    std::vector<std::shared_ptr<Material>> materials;
};

}  // namespace rr::platform
