#pragma once
// The loaded scenes (the active one and the one kept across loads) and their changes:
// loads asked for by name or index, background loads, the swap at the start of a frame,
// and unloading.

#include "engine/scene.hpp"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace rr::platform {

class Destruction;
class Engine;
class SceneLoadOperation;

class SceneLoader {
  public:
    SceneLoader(Engine& engine, Destruction& destruction, BuildList build_list);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    const BuildList& build_list() const { return build_list_; }
    void set_build_list(BuildList list) { build_list_ = std::move(list); }

    // At the start of the next frame; an unknown scene logs an error and changes nothing.
    bool load(std::string_view name);
    bool load(int build_index);
    std::shared_ptr<SceneLoadOperation> load_async(std::string_view name);
    std::shared_ptr<SceneLoadOperation> load_async(int build_index);
    void load_now(int build_index);
    // The start of a frame: the load asked for before it, else a background load whose
    // activation is allowed.
    void apply_pending_load();

    Scene* active() const { return active_.get(); }
    Scene& persistent() const { return *persistent_; }
    Scene* kept() const { return persistent_.get(); }  // nullptr once closed
    void dont_destroy_on_load(GameObject& obj);
    std::vector<Scene*> loaded_scenes() const;
    GameObject* find(std::string_view name) const;

    // Unloads every scene (the engine is ending).
    void close();

  private:
    const BuildListEntry* resolve(std::string_view name);
    const BuildListEntry* resolve(int build_index);
    std::shared_ptr<SceneLoadOperation> start_async_load(int index);
    void swap_scene(int index);
    void unload(Scene& scene);
    // on_destroy for the woken components of `objects` and of those below them,
    // depth-first.
    void destroy_components(const ObjectList& objects);

    Engine& engine_;
    Destruction& destruction_;
    BuildList build_list_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::optional<int> pending_load_;
    std::vector<std::shared_ptr<SceneLoadOperation>> async_loads_;
};

}  // namespace rr::platform
