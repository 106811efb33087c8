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
