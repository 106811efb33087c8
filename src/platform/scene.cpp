/*
 * Owns the root objects of a scene and keeps the list of scenes that can be built. The list stays
 * sorted by index with no index twice, which its lookups and its append rely on.
 */
#include "platform/scene.hpp"

#include "platform/engine.hpp"

namespace rr::platform {

Scene::Scene(Engine& engine, std::string name, int build_index)
    : engine_(engine), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    // Last root first, so later objects (which may refer to earlier ones) go first.
    while (!roots_.empty()) roots_.pop_back();
}

// The reference is taken before the move empties `obj`, and it stays valid as roots_ grows because
// the object itself does not move. Only an activated scene refreshes the newcomer here.
GameObject& Scene::create(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    roots_.push_back(std::move(obj));
    if (activated_) ref.refresh_active(true);
    return ref;
}

// An index already listed is replaced in place; a new one goes before the first larger index, so
// adding 1 to 0, 2 gives 0, 1, 2.
BuildList& BuildList::add(int index, std::string name, SceneBuilder builder) {
    for (auto& e : entries_)
        if (e.index == index) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            return *this;
        }
    auto pos = entries_.begin();
    while (pos != entries_.end() && pos->index < index) ++pos;
    entries_.insert(pos, {index, std::move(name), std::move(builder)});
    return *this;
}

// Relies on the sorted order: after 0, 1, 5 the next index is 6.
BuildList& BuildList::add(std::string name, SceneBuilder builder) {
    int next = entries_.empty() ? 0 : entries_.back().index + 1;
    return add(next, std::move(name), std::move(builder));
}

const BuildListEntry* BuildList::by_index(int index) const {
    for (auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

// Names may repeat, and then the lowest index wins.
const BuildListEntry* BuildList::by_name(std::string_view name) const {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace rr::platform
