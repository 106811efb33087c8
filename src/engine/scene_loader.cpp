#include "engine/scene_loader.hpp"

#include "engine/destruction.hpp"
#include "engine/engine.hpp"

#include <utility>

namespace rr::platform {

SceneLoader::SceneLoader(Engine& engine, Destruction& destruction, BuildList build_list)
    : engine_(engine), destruction_(destruction), build_list_(std::move(build_list)) {
    persistent_ = std::make_unique<Scene>(engine_, "DontDestroyOnLoad", -1);
    persistent_->activated_ = true;
}

SceneLoader::~SceneLoader() = default;

const BuildListEntry* SceneLoader::resolve(std::string_view name) {
    const BuildListEntry* e = build_list_.by_name(name);
    if (!e)
        engine_.log().errorf(
            "Scene '{}' couldn't be loaded because it has not been added to the build list",
            name);
    return e;
}

const BuildListEntry* SceneLoader::resolve(int build_index) {
    const BuildListEntry* e = build_list_.by_index(build_index);
    if (!e)
        engine_.log().errorf(
            "Scene with build index {} couldn't be loaded because it is not in the build list",
            build_index);
    return e;
}

bool SceneLoader::load(std::string_view name) {
    const BuildListEntry* e = resolve(name);
    if (e) pending_load_ = e->index;
    return e != nullptr;
}

bool SceneLoader::load(int build_index) {
    const BuildListEntry* e = resolve(build_index);
    if (e) pending_load_ = e->index;
    return e != nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::load_async(std::string_view name) {
    const BuildListEntry* e = resolve(name);
    return e ? start_async_load(e->index) : nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::load_async(int build_index) {
    const BuildListEntry* e = resolve(build_index);
    return e ? start_async_load(e->index) : nullptr;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::start_async_load(int index) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->index_ = index;
    async_loads_.push_back(op);
    return op;
}

void SceneLoader::apply_pending_load() {
    // Only what was asked for before this frame: a load asked for while the new scene is
    // built and woken waits for the next frame, whichever way that scene came.
    const std::optional<int> requested = std::exchange(pending_load_, std::nullopt);
    // Background loads: the content is ready one frame after the request (progress 0.9);
    // the swap waits for activation to be allowed.
    for (std::size_t k = 0; k < async_loads_.size(); ++k) {
        auto op = async_loads_[k];
        if (op->progress_ < 0.9f) {
            op->progress_ = 0.9f;
            continue;
        }
        if (op->allow_scene_activation && !requested) {
            async_loads_.erase(async_loads_.begin() + static_cast<std::ptrdiff_t>(k));
            swap_scene(op->index_);
            op->progress_ = 1.0f;
            op->done_ = true;
            break;  // one scene change per frame
        }
    }
    if (requested) swap_scene(*requested);
}

void SceneLoader::load_now(int build_index) {
    destruction_.release();
    if (resolve(build_index)) swap_scene(build_index);
}

void SceneLoader::swap_scene(int index) {
    if (active_) unload(*active_);
    active_.reset();
    const BuildListEntry* found = build_list_.by_index(index);
    if (!found) return;
    BuildListEntry entry = *found;  // the builder may change the build list
    active_ = std::make_unique<Scene>(engine_, entry.name, index);
    Scene& scene = *active_;
    try {
        if (entry.builder) entry.builder(scene);
    } catch (const std::exception& e) {
        engine_.log().errorf("building scene \"{}\" failed: {}", entry.name, e.what());
    }
    scene.activated_ = true;
    // Wake the roots from a snapshot: a waking object may leave the scene (kept across
    // loads), be destroyed, or make new roots (which wake as they are made).
    std::vector<Ref<GameObject>> roots;
    roots.reserve(scene.roots_.size() + persistent_->roots_.size());
    for (auto& r : scene.roots_) roots.emplace_back(*r);
    // Objects the builder moved to the kept scene have not woken yet either.
    for (auto& r : persistent_->roots_) roots.emplace_back(*r);
    for (auto& r : roots)
        if (GameObject* o = r.get(); o && !o->parent()) o->refresh_active(true);
}

void SceneLoader::destroy_components(const ObjectList& objects) {
    // The order of Scene::for_each_object, less the subtrees that never had a component,
    // where there is nothing to call. Indexes: an on_destroy may add components or objects.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        prefetch_ahead(objects, i);
        GameObject& o = *objects[i];
        if (!o.subtree_had_components_) continue;
        for (std::size_t k = 0; o.had_components_ && k < o.components_.size(); ++k)
            destruction_.end(*o.components_[k]);
        destroy_components(o.children_);
    }
}

void SceneLoader::unload(Scene& scene) {
    // Hide everything (on_disable, last root first), then destroy (on_destroy, in the
    // scene's order), then free, last root first.
    scene.unloading_ = true;  // every object it holds now is being destroyed
    for (std::size_t i = scene.roots_.size(); i-- > 0;) scene.roots_[i]->refresh_active(false);
    destroy_components(scene.roots_);
    while (!scene.roots_.empty()) {
        prefetch_ahead(scene.roots_, scene.roots_.size() - 1, true, 2);
        scene.roots_.pop_back();
    }
}

void SceneLoader::close() {
    destruction_.release_all();
    if (active_) unload(*active_);
    destruction_.release_all();
    active_.reset();
    if (persistent_) unload(*persistent_);
    destruction_.release_all();
    persistent_.reset();
}

void SceneLoader::dont_destroy_on_load(GameObject& obj) {
    GameObject* root = &obj;
    while (root->parent()) root = root->parent();
    Scene& from = root->scene();
    if (&from == persistent_.get()) return;
    for (auto it = from.roots_.begin(); it != from.roots_.end(); ++it)
        if (it->get() == root) {
            std::unique_ptr<GameObject> moved = std::move(*it);
            from.roots_.erase(it);
            std::vector<GameObject*> stack{moved.get()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                o->change_scene(persistent_.get());
                for (auto& c : o->children_) stack.push_back(c.get());
            }
            persistent_->roots_.push_back(std::move(moved));
            return;
        }
}

std::vector<Scene*> SceneLoader::loaded_scenes() const {
    std::vector<Scene*> out;
    if (active_) out.push_back(active_.get());
    out.push_back(persistent_.get());
    return out;
}

GameObject* SceneLoader::find(std::string_view name) const {
    GameObject* found = nullptr;
    for (Scene* s : {active_.get(), persistent_.get()}) {
        if (!s) continue;
        s->for_each_object([&](GameObject& o) {
            if (!found && o.active_in_hierarchy() && o.name() == name) found = &o;
        });
        if (found) break;
    }
    return found;
}

}  // namespace rr::platform
