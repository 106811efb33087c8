// The cost of one frame of a busy scene: of each 1,000 objects, 200 components with an
// update, 50 trigger colliders patrolling across 50 solid ones, so pairs enter, stay and
// exit every few steps; and a screen of a hundred buttons over an on-screen stick that is
// read (hit tested) every physics step. Also counts heap allocations per frame once the
// scene has warmed up. Nine runs of each size, each on a fresh engine; the aggregates give
// the median over the runs of each run's mean and of each run's median frame. Then the
// time to load such a scene (up to the end of its first frame) and to unload it again, in
// one long-lived engine as the game does.

#include "frame_probe.hpp"
#include "engine/engine.hpp"
#include "engine/ui/on_screen_control.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <sys/resource.h>
#include <cmath>

// ---------------------------------------------------------------- the scene

namespace {

using namespace rr::platform;

struct Counts {
    std::uint64_t enters = 0, stays = 0, exits = 0;
};

// A component with a frame update: turns its object a little.
class Spinner : public Component {
  public:
    float speed = 45.0f;
    void update() override {
        transform().rotate({0.0f, speed * static_cast<float>(engine().delta_time()), 0.0f});
    }
};

// Moves its trigger back and forth along x each physics step and counts its contacts.
class Patrol : public Component {
  public:
    Counts* counts = nullptr;
    glm::vec3 base{0.0f};
    float amplitude = 10.0f, phase = 0.0f, speed = 2.0f;
    void fixed_update() override {
        phase += speed * static_cast<float>(engine().fixed_delta_time());
        transform().set_position(base + glm::vec3(amplitude * std::sin(phase), 0.0f, 0.0f));
    }
    void on_trigger_enter(Collider&) override { ++counts->enters; }
    void on_trigger_stay(Collider&) override { ++counts->stays; }
    void on_trigger_exit(Collider&) override { ++counts->exits; }
};

// Reads the stick every physics step, as the robot and the car do.
class StickReader : public Component {
  public:
    Ref<OnScreenControl> stick;
    float sum = 0.0f;
    void fixed_update() override {
        sum += held_axis(stick, "Horizontal") + held_axis(stick, "Vertical");
    }
};

void build(Scene& s, Counts& counts, int objects) {
    const int kObjects = objects, kSpinners = objects / 5, kMovers = objects / 20,
              kSolids = objects / 20;
    int made = 0;
    // Spinners hang two levels deep, like parts of a model.
    for (int g = 0; g < kSpinners / 10; ++g) {
        auto& group = s.create("group");
        ++made;
        group.transform().set_position({0.0f, 0.0f, -20.0f - 2.0f * g});
        for (int i = 0; i < 10; ++i) {
            auto& part = group.add_child("part");
            part.transform().set_local_position({float(i), 0.0f, 0.0f});
            part.add_component<Spinner>().speed = 10.0f + float(i);
            ++made;
        }
    }
    // Lanes along z, one patrolling trigger and one solid box in each.
    for (int lane = 0; lane < kMovers; ++lane) {
        float z = 3.0f * float(lane);
        auto& mover = s.create("mover");
        mover.add_component<SphereCollider>().is_trigger = true;
        auto& patrol = mover.add_component<Patrol>();
        patrol.counts = &counts;
        patrol.base = {0.0f, 0.0f, z};
        patrol.phase = 0.37f * float(lane);
        patrol.speed = 1.5f + 0.02f * float(lane);
        ++made;
    }
    for (int lane = 0; lane < kSolids; ++lane) {
        auto& solid = s.create("solid");
        solid.transform().set_position({lane % 2 ? 5.0f : -5.0f, 0.0f, 3.0f * float(lane)});
        solid.add_component<BoxCollider>().size = {2.0f, 2.0f, 2.0f};
        ++made;
    }
    // A screen of five panels of buttons, one of them hidden, over a stick.
    auto& ui = s.create("ui");
    ui.add_component<Canvas>();
    auto& stick = ui.add_child("stick");
    rect_transform(stick).place(anchor::bottom_left, {200, 190}, {260, 260});
    stick.add_component<Image>();
    auto& control = stick.add_component<OnScreenControl>();
    control.axes = {"Horizontal", "Vertical"};
    stick.add_component<StickReader>().stick = &control;
    made += 2;
    for (int p = 0; p < 5; ++p) {
        auto& panel = ui.add_child("panel");
        rect_transform(panel).stretch(float(p * 10));
        panel.add_component<Image>().raycast_target = false;
        panel.set_active(p != 2);
        for (int i = 0; i < 19; ++i) {
            auto& item = panel.add_child("item");
            rect_transform(item).place(anchor::centre, {float(i % 5) * 120.0f, float(p) * 90.0f},
                                       {100, 80});
            item.add_component<Image>();
            item.add_component<Button>();
        }
        made += 20;
    }
    // The rest: level dressing, a fifth of it hidden.
    auto& dressing = s.create("dressing");
    ++made;
    GameObject* group = nullptr;
    for (int i = 0; made < kObjects; ++i) {
        if (i % 20 == 0) {
            group = &dressing.add_child("group");
            group->set_active(i % 100 != 0);
        } else {
            group->add_child("item");
        }
        ++made;
    }
}

BuildList bench_list(Counts& counts, int objects) {
    BuildList list;
    list.add("Bench", [&counts, objects](Scene& s) { build(s, counts, objects); });
    list.add("Empty", [](Scene&) {});
    return list;
}

constexpr double kDt = 1.0 / 60.0;

void BM_Frame(benchmark::State& state) {
    Counts counts;
    const int size = static_cast<int>(state.range(0));
    Engine engine(bench_list(counts, size));
    engine.set_real_clock(std::make_unique<ManualRealClock>());
    engine.load_scene(0);
    engine.input().set_axis("Horizontal", 0.5f);
    for (int i = 0; i < 600; ++i) engine.step(kDt);  // warm-up: every list at its working size

    Counts before = counts;
    rr::bench::time_frames(state, [&] { engine.step(kDt); });

    double frames = static_cast<double>(state.iterations());
    state.counters["enters_per_frame"] =
        static_cast<double>(counts.enters - before.enters) / frames;
    state.counters["exits_per_frame"] = static_cast<double>(counts.exits - before.exits) / frames;
    state.counters["stays_per_frame"] = static_cast<double>(counts.stays - before.stays) / frames;
    std::size_t objects = 0;
    engine.active_scene()->for_each_object([&](GameObject&) { ++objects; });
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_Frame)
    ->ArgName("objects")
    ->Arg(1000)
    ->Arg(3000)
    ->Arg(10000)
    ->Arg(30000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Minor page faults of this process so far: memory the system hands us for the first time.
long page_faults() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// The game keeps one engine for its whole run and loads every scene into it, so the rounds
// do too: each timed round is the load asked for and the frame that carries it out, either
// making the busy scene and running its first updates, or replacing it with an empty one;
// the other change of each round (back to the empty scene, or in to the busy one) is not
// timed. Page faults are counted over the timed part.
template <bool Unload>
void scene_change(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int size = static_cast<int>(state.range(0));
    std::size_t objects = 0;
    long faults = 0;
    Counts counts;
    Engine engine(bench_list(counts, size));
    engine.set_real_clock(std::make_unique<ManualRealClock>());
    engine.load_scene(1);
    engine.step(kDt);
    for (auto _ : state) {
        if (Unload) {
            engine.load_scene(0);
            engine.step(kDt);
            objects = 0;
            engine.active_scene()->for_each_object([&](GameObject&) { ++objects; });
        }
        const long f0 = page_faults();
        const auto t0 = Clock::now();
        engine.load_scene(Unload ? 1 : 0);
        engine.step(kDt);
        const auto t1 = Clock::now();
        faults += page_faults() - f0;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        if (!Unload) {
            objects = 0;
            engine.active_scene()->for_each_object([&](GameObject&) { ++objects; });
            engine.load_scene(1);
            engine.step(kDt);
        }
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["page_faults"] =
        static_cast<double>(faults) / static_cast<double>(state.iterations());
}
void BM_SceneLoad(benchmark::State& state) {
    scene_change<false>(state);
}
void BM_SceneUnload(benchmark::State& state) {
    scene_change<true>(state);
}
void scene_sizes(benchmark::internal::Benchmark* b) {
    b->ArgName("objects")
        ->Arg(1000)
        ->Arg(3000)
        ->Arg(10000)
        ->Arg(30000)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}
BENCHMARK(BM_SceneLoad)->Apply(scene_sizes);
BENCHMARK(BM_SceneUnload)->Apply(scene_sizes);

}  // namespace

BENCHMARK_MAIN();
