#pragma once
// The colliders taking part in physics, each with its id, and the search for the 3D pairs
// whose shapes overlap.
//
// Most colliders of a level never move (the town's walls and houses): they are kept apart
// as the standing ones, with their pairs among themselves and a grid on the ground found
// once, and each step tests only the moving colliders, against each other (a sweep and
// prune) and against the standing ones near them (the grid). A collider that has stood
// still for a while joins the standing ones; one of them that moves, is shown or hidden,
// changes its settings or goes sends them all to be sorted out again before the next
// search (its transform and those above it are watched; see TransformWatch).

#include "engine/physics/physics.hpp"

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace rr::platform {

// Two colliders that touch, the one of the lower id first; `key` orders pairs by ids.
struct ColliderPair {
    std::uint64_t key;
    Collider* a;
    Collider* b;
    bool operator<(const ColliderPair& o) const { return key < o.key; }

    static ColliderPair of(Collider* x, Collider* y) {
        if (x->id() > y->id()) std::swap(x, y);
        return {(std::uint64_t(x->id()) << 32) | y->id(), x, y};
    }
};

// One collider's world shape for a step's search, with what the search asks of it.
struct ColliderAtStep {
    Collider::Bounds bounds;
    Collider* collider;
    const GameObject* object;
    std::uint32_t id;
    ColliderShape shape;
    bool trigger;
};

class BroadPhase {
  public:
    // Gives the collider its id and lists it; returns how many are listed.
    std::size_t add(Collider& c);
    void remove(Collider& c);
    // Whether `c` is listed under `id` (a collider made in a callback may reuse the address
    // of one destroyed in it).
    bool holds(const Collider* c, std::uint32_t id) const;
    // Counts the removals, so a step can tell that one of its callbacks destroyed a collider.
    std::uint64_t removals() const { return removals_; }

    // Appends the pairs of 3D colliders that overlap now: active and enabled, of different
    // objects, one a trigger and the other not. Unsorted.
    void find_overlaps(std::vector<ColliderPair>& out);

    // The active, enabled 3D colliders of the last search whose world boxes meet the box
    // from `lo` to `hi`, with their world shapes then, in order of ids. A collider may have
    // been destroyed since: ask `holds(collider, id)` before using it. The list holds until
    // the next call or search.
    std::span<const ColliderAtStep* const> near(glm::vec3 lo, glm::vec3 hi) const;

    // How the last search saw the colliders: standing still, or moving.
    std::size_t standing_count() const { return standing_.size(); }
    std::size_t moving_count() const { return moving_.size(); }
    // How many times the colliders were sorted out into standing and moving ones.
    std::uint64_t sortings() const { return sortings_; }

  private:
    using SweepItem = ColliderAtStep;

    // A listed collider and its id, which stays when the slot is emptied: the list stays
    // sorted by id, so a collider is found by a binary search and leaves in constant time.
    struct Listed {
        std::uint32_t id;
        Collider* collider;
    };
    const Listed* find(std::uint32_t id) const;

    // Whether anything the standing colliders stand on may have changed since they were
    // sorted out.
    bool unsettled() const;
    // Splits the active 3D colliders into standing and moving ones, and when the standing
    // ones changed, finds their grid and their pairs again.
    void sort_out();
    // Compares the standing ones sorted out now (`next_standing_`) with the last ones, and
    // says whether few enough changed to update their pairs one by one.
    bool standing_changes();
    // The pairs of the last standing ones, less those of the ones that left, with those of
    // the ones that joined; run before the new ones replace the old (it asks the old grid).
    void update_standing_pairs();
    void build_grid();
    // Brings the grid up to date with the standing ones after `update_standing_pairs`.
    void patch_grid();
    // The cells (clamped to the grid) that the box [lo, hi] reaches into.
    void cell_span(glm::vec3 lo, glm::vec3 hi, int& x0, int& x1, int& z0, int& z1) const;
    // Calls `visit(index)` once for each standing collider in the grid cells that the box
    // [lo, hi] meets (not yet checked against the box).
    template <class Visit>
    void for_standing_near(glm::vec3 lo, glm::vec3 hi, Visit&& visit) const;
    // The pairs among the items `order` sorts along `axis` (their low ends there).
    void sweep(const std::vector<SweepItem>& items,
               const std::vector<std::pair<float, std::uint32_t>>& order, int axis,
               std::vector<ColliderPair>& out) const;
    void sort_along(int axis);

    std::vector<Listed> colliders_;  // in order of ids; null where removed
    std::size_t removed_slots_ = 0;  // the null ones, closed at the next search
    std::uint32_t next_id_ = 1;
    std::uint64_t removals_ = 0;

    // The standing colliders with their shapes, in order of ids, and their pairs.
    std::vector<SweepItem> standing_;
    std::vector<ColliderPair> standing_pairs_;
    // Where they stand: a grid over the ground (x and z) of `cells_x_` by `cells_z_` cells,
    // each listing the standing ones that reach into it (`cell_start_` into `cell_items_`);
    // the few that span many cells are listed in `wide_` instead.
    glm::vec3 grid_origin_{0.0f};
    float cell_size_ = 1.0f;
    int cells_x_ = 0, cells_z_ = 0;
    std::vector<std::uint32_t> cell_start_, cell_items_, wide_;
    // Marks of the last query that met each standing collider, so one in many cells is
    // met once per query.
    mutable std::vector<std::uint32_t> met_;
    mutable std::uint32_t query_ = 0;
    mutable std::vector<const SweepItem*> near_;

    // The moving ones (active 3D colliders not standing), in order of ids, and their shapes
    // at this step.
    std::vector<Collider*> moving_;
    std::vector<SweepItem> moving_items_;

    // What the standing ones were sorted out under: the edits of colliders, the changes of
    // their transforms.
    TransformWatch watch_;
    std::uint32_t seen_watch_changes_ = 0;
    std::uint64_t seen_edits_ = 0;
    bool dirty_ = true;        // listed or unlisted since
    bool promotions_ = false;  // a moving one has stood still long enough to stand
    std::uint32_t steps_ = 0;
    std::uint64_t sortings_ = 0;

    // Working lists of the search, kept between steps so a step allocates nothing.
    std::vector<std::pair<float, std::uint32_t>> sweep_order_;  // (low end, item) on the axis
    std::vector<std::pair<float, std::uint32_t>> standing_order_;
    std::vector<SweepItem> next_standing_;
    std::vector<float> extents_;
    std::vector<std::uint32_t> cursor_;
    // The comparison of the standing ones with the last: the ids of those that left, the
    // places in `next_standing_` of those that joined, and for each of the last, its place
    // among the new ones if it was kept as it was.
    std::vector<std::uint32_t> left_ids_, joined_, new_place_;
    std::size_t grid_extras_ = 0;  // the ones joined or left since the grid's build
    // Last step's moving items (their ids, in item order) and axis, whose order the next
    // sort starts from.
    std::vector<std::uint32_t> last_ids_;
    int last_axis_ = -1;
};

}  // namespace rr::platform
