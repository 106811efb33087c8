// `screenshot` in a script without a window: the picture is drawn offscreen at --size and
// needs no display.

#include "app/host.hpp"
#include "scenes/build_list.hpp"
#include "window/front_end.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class HeadlessScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("rr-shot-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `script` through the front end as `robot-rescue --script` does.
    int run(const std::string& script, int width, int height) {
        const fs::path file = dir / "s.play";
        std::ofstream(file) << script;
        rr::app::HostOptions o;
        o.script = file.string();
        o.data_dir = (dir / "data").string();
        o.assets = std::getenv("RR_ASSETS") ? std::getenv("RR_ASSETS") : "";
        o.quiet = true;
        o.width = width;
        o.height = height;
        rr::app::Host host(o, rr::scenes::game_build_list(), out, err);
        if (!host.start()) return -1;
        std::istringstream none;
        return rr::window::run_front_end(host, none);
    }
    fs::path dir;
    std::ostringstream out, err;
};

TEST_F(HeadlessScreenshot, AScriptSavesAPictureOfTheSizeAsked) {
    const std::string shot = (dir / "first.png").string();
    ASSERT_EQ(run("screenshot \"" + shot + "\"\n", 320, 200), 0) << err.str();
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels) << "no PNG at " << shot;
    stbi_image_free(pixels);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST_F(HeadlessScreenshot, APictureThatCannotBeWrittenStopsTheScriptWithItsReason) {
    const std::string shot = (dir / "missing" / "x.png").string();
    EXPECT_EQ(run("screenshot " + shot + "\nexpect scene NoSuchScene\n", 64, 64), 2);
    EXPECT_NE(err.str().find("no screenshot at"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("missing"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find(":1:"), std::string::npos) << err.str();
}

}  // namespace
