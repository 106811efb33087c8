// Real drawing through Mesa in a context without a display: what the camera sees lands
// where it should on the picture, and pictures survive the trip through PNG.

#include "render/meshes.hpp"
#include "render/pictures.hpp"
#include "render/png.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>

namespace {

using namespace rr::render;

struct Rgb {
    int r, g, b;
};
Rgb at(const Picture& p, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {p.rgba[i], p.rgba[i + 1], p.rgba[i + 2]};
}

class PictureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { pictures = new HeadlessPictures(); }
    static void TearDownTestSuite() { delete pictures; }

    Picture take(const Frame& f, int w = 160, int h = 90) {
        Picture p;
        std::string error;
        EXPECT_TRUE(pictures->take(f, w, h, p, error)) << error;
        return p;
    }
    static HeadlessPictures* pictures;
};
HeadlessPictures* PictureTest::pictures = nullptr;

// A camera at `eye` looking at the origin.
Frame looking_at_origin(glm::vec3 eye) {
    Frame f;
    f.camera.position = eye;
    glm::vec3 up =
        std::abs(glm::normalize(eye).y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    f.camera.rotation = glm::quatLookAtLH(glm::normalize(-eye), up);
    return f;
}

WorldItem red_box() {
    WorldItem box;
    box.mesh = mesh_id("Box");
    box.model = glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.5f, 0));  // centred on the origin
    box.colour = {1, 0, 0, 1};
    return box;
}

TEST_F(PictureTest, ABoxIsSeenFromEverySideAndTheSkyAroundIt) {
    for (glm::vec3 eye :
         {glm::vec3(0, 0, -4), glm::vec3(0, 0, 4), glm::vec3(4, 0, 0), glm::vec3(-4, 0, 0),
          glm::vec3(0, 4, 0.01f), glm::vec3(0, -4, 0.01f), glm::vec3(3, 2, -3)}) {
        SCOPED_TRACE(testing::Message() << eye.x << "," << eye.y << "," << eye.z);
        Frame f = looking_at_origin(eye);
        f.world.push_back(red_box());
        const Picture p = take(f);
        ASSERT_EQ(p.rgba.size(), 160u * 90u * 4u);
        const Rgb middle = at(p, 80, 45);
        EXPECT_GT(middle.r, 60);
        EXPECT_LT(middle.g, 20);
        EXPECT_LT(middle.b, 20);
        const Rgb corner = at(p, 2, 2);
        EXPECT_GT(corner.b, corner.r);  // the sky
    }
}

TEST_F(PictureTest, TheWorldKeepsItsSidesAndTexturesShow) {
    // Looking along +z, +x is on the right of the picture.
    Frame f;
    f.camera.position = {0, 0, -6};
    WorldItem right = red_box();
    right.model = glm::translate(glm::mat4(1.0f), glm::vec3(2, -0.5f, 0));
    f.world.push_back(right);
    WorldItem left = red_box();
    left.model = glm::translate(glm::mat4(1.0f), glm::vec3(-2, -0.5f, 0));
    left.colour = {1, 1, 1, 1};
    auto green = std::make_shared<rr::platform::Texture>();
    green->width = green->height = 2;
    green->rgba.assign(16, 0);
    for (int i = 0; i < 4; ++i)
        green->rgba[static_cast<std::size_t>(i * 4 + 1)] =
            green->rgba[static_cast<std::size_t>(i * 4 + 3)] = 255;
    left.texture = green;
    f.world.push_back(left);
    const Picture p = take(f);
    const Rgb r = at(p, 80 + 30, 45), g = at(p, 80 - 30, 45);
    EXPECT_GT(r.r, 60);
    EXPECT_LT(r.g, 20);
    EXPECT_GT(g.g, 60);
    EXPECT_LT(g.r, 20);
}

// Where the ground is drawn the sky is left out, and nowhere else: past the ground's edge,
// past the camera's far clip and under a ground seen from below the sky still shows.
TEST_F(PictureTest, TheSkyShowsWhereverTheGroundDoesNot) {
    struct Case {
        const char* where;
        float height, far_clip;
        int row;  // of the picture's middle column
        bool ground;
    };
    // A 10 m square of grass 4 m ahead of a camera looking level: its near half fills the
    // foot of the picture, its far edge is 9 m off.
    const Case cases[] = {
        {"the grass in front", 2, 1000, 85, true},
        {"past the grass's far edge", 2, 1000, 54, false},
        {"the grass beyond the far clip", 2, 6, 66, false},
        {"the grass seen from below", -2, 1000, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // What the picture held before: a red wall over all of it.
        Frame wall = looking_at_origin({0, 0, -1.2f});
        wall.world.push_back(red_box());
        take(wall);
        Frame f;
        f.camera.position = {0, c.height, -4};
        f.camera.far_clip = c.far_clip;
        WorldItem grass;
        grass.mesh = mesh_id("Ground");
        grass.model = glm::scale(glm::mat4(1.0f), glm::vec3(0.005f, 1, 0.005f));
        f.world.push_back(grass);
        const Rgb p = at(take(f), 80, c.row);
        if (c.ground) {
            EXPECT_GT(p.g, p.r);
            EXPECT_GT(p.g, p.b);
        } else {
            EXPECT_GT(p.b, p.r);  // the sky, not the wall left from before
            EXPECT_GT(p.b, p.g);
        }
    }
}

// A panel over the dimmed world, as the pause screen draws it: the world under the dim is
// drawn once and kept while it stands still, but what changes under it or over it shows at
// once, and the kept picture is the one drawn afresh.
TEST_F(PictureTest, TheWorldUnderAPanelIsKeptOnlyWhileItStandsStill) {
    Frame f = looking_at_origin({0, 0, -4});
    f.world.push_back(red_box());
    UiItem dim;
    dim.rect = {{0, 0}, {1280, 720}};
    dim.colour = {0, 0, 0, 0.5f};
    UiItem panel;
    panel.rect = {{0, 0}, {320, 180}};  // the bottom-left corner of the picture
    panel.colour = {0, 0, 1, 1};
    f.ui = {dim, panel};
    f.ui_count = 2;

    const Picture first = take(f);
    EXPECT_LT(at(first, 80, 45).r, 200);  // the box, dimmed
    EXPECT_GT(at(first, 80, 45).r, 40);
    EXPECT_EQ(at(first, 10, 80).b, 255);  // the panel
    for (int again = 0; again < 3; ++again) EXPECT_EQ(take(f).rgba, first.rgba) << again;

    struct Change {
        const char* what;
        void (*apply)(Frame&);
        int x, y;  // a pixel that shows it
    };
    const Change changes[] = {
        {"the panel over the dim", [](Frame& g) { g.ui[1].colour = {0, 1, 0, 1}; }, 10, 80},
        {"the box under it", [](Frame& g) { g.world[0].colour = {0, 1, 0, 1}; }, 80, 45},
        {"the camera", [](Frame& g) { g.camera.position.x += 3; }, 80, 45},
        {"the dim itself", [](Frame& g) { g.ui[0].colour.a = 0.2f; }, 80, 45},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        Frame changed = f;
        c.apply(changed);
        // Drawn afresh, then into the kept picture, then from it: the same each time.
        const Picture now = take(changed);
        const std::size_t i = (static_cast<std::size_t>(c.y) * 160 + static_cast<std::size_t>(c.x)) * 4;
        EXPECT_NE(std::vector<std::uint8_t>(now.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                                            now.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3),
                  std::vector<std::uint8_t>(first.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                                            first.rgba.begin() + static_cast<std::ptrdiff_t>(i) + 3));
        for (int again = 0; again < 3; ++again) EXPECT_EQ(take(changed).rgba, now.rgba) << again;
        // And back: the first picture again, not the one kept for the change.
        EXPECT_EQ(take(f).rgba, first.rgba);
    }
}

TEST_F(PictureTest, PicturesRoundTripThroughPngAndBadPathsAreReported) {
    Frame f = looking_at_origin({3, 2, -3});
    f.world.push_back(red_box());
    const Picture p = take(f, 64, 48);
    const auto dir = std::filesystem::temp_directory_path() / "rr-picture-test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "box.png").string();
    std::string error;
    ASSERT_TRUE(write_png(path, p.width, p.height, p.rgba, error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* back = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(back);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    EXPECT_TRUE(std::equal(p.rgba.begin(), p.rgba.end(), back));
    stbi_image_free(back);

    EXPECT_FALSE(
        write_png((dir / "no-such-folder" / "x.png").string(), p.width, p.height, p.rgba, error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
    Picture none;
    EXPECT_FALSE(pictures->take(f, 0, 10, none, error));
    EXPECT_NE(error.find("0x10"), std::string::npos);
    std::filesystem::remove_all(dir);
}

}  // namespace
