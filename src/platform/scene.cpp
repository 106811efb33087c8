#include "platform/scene.hpp"

#include "platform/engine.hpp"

namespace rr::platform {

Scene::Scene(Engine& engine, std::string name, int build_index)
    : engine_(engine), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    // Last root first, so later objects (which may refer to earlier ones) go first.
    while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::create(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    roots_.push_back(std::move(obj));
    if (activated_) ref.refresh_active(true);
    return ref;
}

}  // namespace rr::platform
