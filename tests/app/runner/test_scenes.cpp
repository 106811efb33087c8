/*
 * Builds three small scenes in code and gives a test a host that can load them. test_build_list()
 * ties the scene builders to their indexes and names, and a builder runs on the Scene it is
 * handed, using the small helpers above it to place objects, texts, buttons and triggers.
 * HostTest::start() hands such a list to a new Host, with its data in a folder named after the
 * test. The host writes to out_ and err_, which outlive a restart, so their text builds up until a
 * test clears it. Other tests compare positions, names and creation order exactly, so a change to
 * a scene shows up there.
 */
#include "test_scenes.hpp"

#include "engine/engine.hpp"
#include "kit/car_controller.hpp"
#include "kit/minimap.hpp"
#include "kit/robot_controller.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_layout.hpp"

#include <fmt/format.h>

namespace rr::app::testing {

namespace {

using namespace rr::platform;

// Writes what it was sent into the Text beside it.
class Echo : public Component {
  public:
    // Tries the message's possible types in turn and writes the type's name with the value, so a
    // test can see how an argument arrived: an int32 7 becomes "int 7". The object must also carry
    // a Text, as the pointer is used unchecked; build_menu adds one first.
    void awake() override {
        on_message("Echo", [this](const MessageArg& arg) {
            auto* text = game_object().get_component<Text>();
            if (auto* i = std::get_if<std::int32_t>(&arg))
                text->text = fmt::format("int {}", *i);
            else if (auto* f = std::get_if<float>(&arg))
                text->text = fmt::format("float {}", *f);
            else if (auto* s = std::get_if<std::string>(&arg))
                text->text = "string " + *s;
            else
                text->text = "none";
        });
    }
};

class FinishLine : public Component {
  public:
    void on_trigger_enter(Collider& other) override {
        engine().log().info("finish reached by " + other.name());
    }
};

class ShowLater : public Component {
  public:
    // Not owned, and used unchecked when the timer fires, so it must be set by then; build_menu
    // sets it as soon as the component is added.
    GameObject* target = nullptr;
    void start() override {
        invoke("Show", 0.5, [this] { target->set_active(true); });
    }
};

GameObject& with_text(GameObject& o, std::string text) {
    o.add_component<Text>().text = std::move(text);
    return o;
}

// A button with its face, at `x`,`y` (its bottom-left corner) on the reference screen.
Button& button_at(GameObject& canvas, std::string name, float x, float y) {
    GameObject& o = canvas.add_child(std::move(name));
    // The position is the button's middle, half its 100 by 80 size from the corner: corner (100,
    // 100) gives (150, 140), covering 100 to 200 across and 100 to 180 up.
    rect_transform(o).place(anchor::bottom_left, {x + 50, y + 40}, {100, 80});
    o.add_component<Image>();
    return o.add_component<Button>();
}

void build_menu(Scene& s) {
    GameObject& canvas = s.create("Canvas");
    canvas.add_component<Canvas>();
    GameObject& title = with_text(canvas.add_child("Title"), "Robot Rescue");
    rect_transform(title).place(anchor::top, {0, -50}, {600, 80});
    // The scene name has to match the one given in test_build_list().
    button_at(canvas, "Play", 100, 100).add_listener([] { engine().load_scene("Level"); });
    button_at(canvas, "Locked", 300, 100).interactable = false;
    GameObject& hidden = button_at(canvas, "Hidden", 500, 100).game_object();
    hidden.set_active(false);
    // Shown over the whole canvas, but neither takes taps.
    with_text(canvas.add_child("Score Label"), "0").get_component<Text>()->raycast_target = false;
    auto& bar = canvas.add_child("Bar").add_component<Image>();
    bar.set_fill_amount(0.5f);
    bar.raycast_target = false;
    canvas.add_child("Volume").add_component<Slider>().set_value(0.75f);
    // Drawn over everything once shown.
    GameObject& curtain = canvas.add_child("Curtain");
    rect_transform(curtain).stretch();
    curtain.add_component<Image>();
    curtain.set_active(false);

    // Two objects named Deep, the nested one created first. Their texts, "nested" and "root", tell
    // a test which of them a lookup found.
    with_text(s.create("Holder").add_child("Deep"), "nested");
    with_text(s.create("Deep"), "root");
    // The first Dup is hidden and the second is active, so the Tag texts show whether a lookup
    // goes by creation order or by what is active.
    GameObject& hidden_dup = s.create("Dup");
    with_text(hidden_dup.add_child("Tag"), "first");
    hidden_dup.set_active(false);
    with_text(s.create("Dup").add_child("Tag"), "second");
    with_text(s.create("Ghost"), "ghost").set_active(false);
    // The brackets belong to the object's name here, though they look like an index in a path.
    GameObject& levels = s.create("levels[0]");
    for (const char* n : {"start", "a", "b"}) with_text(levels.add_child(n), n);

    with_text(s.create("Receiver"), "").add_component<Echo>();
    GameObject& banner = s.create("Banner");
    banner.set_active(false);
    // The timer sits on Director because Banner itself starts hidden.
    s.create("Director").add_component<ShowLater>().target = &banner;
}

void build_level(Scene& s) {
    GameObject& robot = s.create("Robot");
    robot.add_component<BoxCollider>();
    robot.add_component<RigidBody>().is_kinematic = true;
    GameObject& finish = s.create("finish");
    finish.transform().set_position({10, 0, 0});
    finish.add_component<BoxCollider>().is_trigger = true;
    finish.add_component<FinishLine>();
    // Marker shares the finish's position, so a robot sent to Marker ends up in the trigger.
    s.create("Marker").transform().set_position({10, 0, 0});
}

// Places the object and turns it by yaw degrees about the vertical axis: 0 faces north (+z) and 90
// faces east (+x).
GameObject& at(GameObject& o, glm::vec3 p, float yaw = 0.0f) {
    o.transform().set_position(p);
    o.transform().set_local_euler_angles({0, yaw, 0});
    return o;
}

// Makes the object a trigger zone. With a marker label it also gets a child carrying a
// MinimapMarker; with null, as for the coin, it gets none.
GameObject& trigger(GameObject& o, const char* marker = nullptr) {
    o.add_component<BoxCollider>().is_trigger = true;
    if (marker) o.add_child("MinimapMarker").add_component<MinimapMarker>().label = marker;
    return o;
}

void build_field(Scene& s) {
    GameObject& robot = at(s.create("Robot"), {0, 0, 0});
    robot.add_component<BoxCollider>();
    robot.add_component<RobotController>();
    // 30 m east and 40 m north make a 3-4-5 triangle, so the car is exactly 50 m from the robot.
    GameObject& car = at(s.create("CAR"), {30, 0, 40}, 90);
    car.add_component<BoxCollider>();
    car.add_component<RigidBody>().is_kinematic = true;
    car.add_component<CarController>();
    // The boarding trigger has the same name as its parent, so a lookup of CAR has two candidates.
    trigger(car.add_child("CAR"), "car");
    trigger(at(s.create("Cube1"), {0, 0, -80}), "park");
    trigger(at(s.create("Cube3"), {-60, 20, 0}), "victim").set_active(false);
    trigger(at(s.create("Coin"), {5, 0, 5}));
    trigger(at(s.create("finish"), {0, 0, 300}), "finish");
    // Differs from the player's CAR by letter case alone, so names must be compared with case.
    at(s.create("car"), {-50, 0, 50}).add_component<BoxCollider>();
    GameObject& hospital = at(s.create("Hospital"), {90, 0, 0});
    hospital.add_child("MinimapMarker").add_component<MinimapMarker>().label = "hospital";
    // Has neither collider nor marker. The 20 m of height against 5 m on the ground shows whether
    // the two are kept apart.
    at(s.create("Tower"), {0, 20, -5});
    s.create("miniMap").add_component<Minimap>();
}

}  // namespace

BuildList test_build_list() {
    BuildList list;
    list.add(0, "Menu", build_menu);
    list.add_alias(0, "Home");
    list.add(1, "Level", build_level);
    list.add(2, "Field", build_field);
    return list;
}

void HostTest::SetUp() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = fmt::format("rr-app-{}-{}", info->test_suite_name(), info->name());
    // Names of parameterised tests contain slashes, which would turn one folder into nested ones.
    for (char& c : name)
        if (c == '/') c = '_';
    dir_ = std::filesystem::temp_directory_path() / name;
    // Clears what an interrupted run of the same test may have left.
    std::filesystem::remove_all(dir_);
}

void HostTest::TearDown() {
    // The host goes before the folder that holds its data.
    host_.reset();
    std::filesystem::remove_all(dir_);
}

Host& HostTest::start(platform::BuildList list, HostOptions options) {
    // The previous host is destroyed before the next is made, so two never share the data folder.
    // References from an earlier start() or host() dangle after this.
    host_.reset();
    if (options.data_dir.empty()) options.data_dir = (dir_ / "data").string();
    options.quiet = true;
    host_ = std::make_unique<Host>(std::move(options), std::move(list), out_, err_);
    // ASSERT_TRUE needs a function returning void, so a failed start is recorded and the host is
    // returned all the same.
    EXPECT_TRUE(host_->start()) << err_.str();
    return *host_;
}

}  // namespace rr::app::testing
