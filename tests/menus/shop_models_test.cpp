// The shops' turntables on their real builders: every robot look and every truck is
// built from shapes the renderer knows, no two alike, and the screen's model view shows
// the one chosen, turning.

#include "engine/mesh_renderer.hpp"
#include "render/frame.hpp"
#include "render/meshes.hpp"
#include "scenes/gun_selection_scene.hpp"
#include "scenes/robot_looks.hpp"
#include "screens_fixture.hpp"

#include <set>
#include <tuple>

namespace rr {
namespace {

using Shape = std::tuple<std::string, float, float, float>;  // mesh and paint

// Reduces a model to the distinct pairs of mesh and colour among its direct children, leaving out
// alpha, position and size. Two models built from the same painted shapes in another arrangement
// therefore compare equal. A part without a renderer is skipped, and one whose renderer has no
// material makes at(0) throw.
std::set<Shape> shapes_of(const platform::GameObject& model) {
    std::set<Shape> out;
    for (const auto& part : model.children())
        if (auto* r = part->get_component<platform::MeshRenderer>()) {
            const glm::vec4 c = r->materials.at(0)->color;
            out.insert({r->mesh, c.r, c.g, c.b});
        }
    return out;
}

class ShopModels : public testing::MenuScreens {
  protected:
    // The models under `holder`, each checked: three shapes or more, every one known.
    std::vector<std::set<Shape>> models(std::string_view holder) {
        std::vector<std::set<Shape>> out;
        for (const auto& m : at(holder).children()) {
            SCOPED_TRACE(m->name());
            out.push_back(shapes_of(*m));
            // The set has already merged equal parts, so this asks for three different shapes, not
            // merely three parts.
            EXPECT_GE(out.back().size(), 3u);
            for (const Shape& s : out.back())
                EXPECT_TRUE(render::is_known_mesh(std::get<0>(s))) << std::get<0>(s);
        }
        return out;
    }
    // The model views of the frame the screen draws now.
    std::vector<render::UiItem> views(render::Frame& frame) {
        // The capture overwrites the caller's frame. The items returned hold indices into that
        // frame's model_items, so they must be read before the next capture into it.
        render::capture_frame(t.engine(), frame);
        std::vector<render::UiItem> out;
        for (std::size_t i = 0; i < frame.ui_count; ++i)
            if (frame.ui[i].kind == render::UiItem::Kind::Model) out.push_back(frame.ui[i]);
        return out;
    }
};

TEST_F(ShopModels, TheNineLooksAndTheFiveTrucksAreEachTheirOwnModel) {
    for (const char* scene : {"GunSelection", "Showroom"}) {
        SCOPED_TRACE(scene);
        t.load(scene);
        const auto all = models(std::string_view(scene) == "GunSelection" ? "Car" : "Trucks");
        EXPECT_EQ(all.size(), std::string_view(scene) == "GunSelection"
                                  ? static_cast<std::size_t>(scenes::kSelectableLooks)
                                  : 5u);
        // Starting j after i compares each pair once: five trucks give ten comparisons.
        for (std::size_t i = 0; i < all.size(); ++i)
            for (std::size_t j = i + 1; j < all.size(); ++j)
                EXPECT_NE(all[i], all[j]) << "models " << i << " and " << j << " look alike";
    }
}

TEST_F(ShopModels, TheViewShowsTheChosenLookTurningBetweenTheArrows) {
    t.load("GunSelection");
    render::Frame frame;
    EXPECT_TRUE(views(frame).empty()) << "no model while the entry overlay fills";
    t.run(scenes::kGunSelectionEntrySeconds + 0.1);
    // The fixture starts the selection at 0, so one step lands on look 1, the model compared
    // below.
    tap("Shop/NextVehicle");
    t.run(0.1);
    auto shown = views(frame);
    ASSERT_EQ(shown.size(), 1u);
    // The view counts drawn parts and the set counts distinct shapes, so the two agree only while
    // no two parts of this look share both mesh and colour.
    EXPECT_EQ(shown[0].model_count, shapes_of(at("Car/GunList[1]")).size());
    const platform::ScreenRect& view = shown[0].rect;
    const platform::ScreenRect& left = at("Shop/PreviousVehicle").get_component<platform::RectTransform>()
                                           ->within({{0, 0}, platform::kReferenceScreen});
    EXPECT_GT(view.min.x, left.max().x) << "the model stands right of the left arrow";
    // Copied by value, because the next capture writes over the frame's model items.
    const glm::mat4 before = frame.model_items[shown[0].model_first].model;
    t.run(1.0);
    shown = views(frame);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(frame.model_items[shown[0].model_first].model, before) << "it turns";
}

}  // namespace
}  // namespace rr
