/*
 * Keeps a scene's root objects and the list of builders that scenes are loaded from. A scene owns
 * its roots: new ones join at the back, and teardown takes them from the back. The build list
 * holds one entry per index in rising order, which insertion keeps and the numbering of appended
 * scenes relies on.
 */
#include "engine/scene.hpp"

#include "engine/engine.hpp"

namespace rr::platform {

Scene::Scene(Engine& engine, std::string name, int build_index)
    : engine_(engine), name_(std::move(name)), build_index_(build_index) {}

Scene::~Scene() {
    // Last root first, so later objects (which may refer to earlier ones) go first.
    while (!roots_.empty()) {
        prefetch_ahead(roots_, roots_.size() - 1, true, 2);
        roots_.pop_back();
    }
}

GameObject& Scene::create(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    obj->spared_ = unloading_;
    GameObject& ref = *obj;
    roots_.push_back(std::move(obj));
    // Woken only once it is in the roots, so code run by the waking finds it there.
    if (activated_) ref.refresh_active(true);
    return ref;
}

BuildList& BuildList::add(int index, std::string name, SceneBuilder builder) {
    for (auto& e : entries_)
        if (e.index == index) {
            e.name = std::move(name);
            e.builder = std::move(builder);
            e.aliases.clear();  // another scene: the old one's further names go with it
            return *this;
        }
    auto pos = entries_.begin();
    while (pos != entries_.end() && pos->index < index) ++pos;
    entries_.insert(pos, {index, std::move(name), std::move(builder), {}});
    return *this;
}

BuildList& BuildList::add(std::string name, SceneBuilder builder) {
    // The last entry has the highest index, so gaps stay unfilled: after 0 and 4 comes 5, not 1.
    int next = entries_.empty() ? 0 : entries_.back().index + 1;
    return add(next, std::move(name), std::move(builder));
}

const BuildListEntry* BuildList::by_index(int index) const {
    for (auto& e : entries_)
        if (e.index == index) return &e;
    return nullptr;
}

BuildList& BuildList::add_alias(int index, std::string alias) {
    // Finds own names and aliases alike, so a name already in use, even by this same scene, is not
    // added again.
    const BuildListEntry* owner = by_name(alias);
    for (auto& e : entries_)
        if (e.index == index && !owner) e.aliases.push_back(std::move(alias));
    return *this;
}

bool BuildListEntry::answers_to(std::string_view n) const {
    if (name == n) return true;
    for (const auto& a : aliases)
        if (a == n) return true;
    return false;
}

const BuildListEntry* BuildList::by_name(std::string_view name) const {
    // Own names first: an alias never hides a scene of that name.
    for (auto& e : entries_)
        if (e.name == name) return &e;
    for (auto& e : entries_)
        if (e.answers_to(name)) return &e;
    return nullptr;
}

}  // namespace rr::platform
