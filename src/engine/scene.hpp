#pragma once
// A loaded scene: its root objects in order. Scenes are made by builder functions
// registered in the engine's build list.

#include "engine/game_object.hpp"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rr::platform {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int build_index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int build_index() const { return build_index_; }
    Engine& engine() const { return engine_; }

    // Creates a root object at the end of the roots. Objects made while a builder runs
    // wake up together when the scene is activated; later ones at once.
    GameObject& create(std::string name);
    const ObjectList& roots() const { return roots_; }
    bool activated() const { return activated_; }

    // Depth-first, parents before children, roots in order.
    template <class F>
    void for_each_object(F&& f) const {
        // Indexes: a visitor may create objects.
        for (std::size_t i = 0; i < roots_.size(); ++i) {
            prefetch_ahead(roots_, i);
            visit(*roots_[i], f);
        }
    }

  private:
    friend class GameObject;
    friend class Destruction;
    friend class SceneLoader;

    template <class F>
    static void visit(GameObject& o, F& f) {
        f(o);
        for (std::size_t i = 0; i < o.children().size(); ++i) {
            prefetch_ahead(o.children(), i);
            visit(*o.children()[i], f);
        }
    }

    Engine& engine_;
    std::string name_;
    int build_index_;
    bool activated_ = false;
    // Being unloaded: every object it holds from then on is being destroyed, save the ones
    // made in it or moved to it since.
    bool unloading_ = false;
    ObjectList roots_;
};

using SceneBuilder = std::function<void(Scene&)>;

struct BuildListEntry {
    int index;
    std::string name;  // the name the loaded scene carries
    SceneBuilder builder;
    std::vector<std::string> aliases;  // further names that load the same scene
    bool answers_to(std::string_view n) const;
};

// The scenes the game can load, each with its build index and name. Indexes need not
// be contiguous: a scene that is not built yet simply has no entry.
class BuildList {
  public:
    BuildList& add(int index, std::string name, SceneBuilder builder);
    // Appends with the next free index.
    BuildList& add(std::string name, SceneBuilder builder);
    // A further name for the scene at `index`, which loads under its own name. Ignored
    // when there is no such scene or the name already belongs to another one.
    BuildList& add_alias(int index, std::string alias);
    const std::vector<BuildListEntry>& entries() const { return entries_; }
    const BuildListEntry* by_index(int index) const;
    const BuildListEntry* by_name(std::string_view name) const;
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

  private:
    std::vector<BuildListEntry> entries_;  // sorted by index
};

}  // namespace rr::platform
