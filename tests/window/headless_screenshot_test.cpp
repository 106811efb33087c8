// `screenshot` in a script without a window: the picture is drawn offscreen at --size and
// needs no display.

#include "app/host.hpp"
#include "scenes/build_list.hpp"
#include "window/front_end.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Every test works in a directory named after itself, so two different tests do not share files.
// The host's output and errors are kept in strings that the tests search or print on failure.
class HeadlessScreenshot : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("rr-shot-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // TearDown does not run if an earlier process was killed, so leftovers are cleared first.
        // Otherwise an old picture could pass for a new one.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs `script` through the front end as `robot-rescue --script` does.
    int run(const std::string& script, int width, int height) {
        const fs::path file = dir / "s.play";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the host opens it.
        std::ofstream(file) << script;
        rr::app::HostOptions o;
        o.script = file.string();
        o.data_dir = (dir / "data").string();
        // A std::string must not be built from a null pointer, so an unset variable becomes an
        // empty string.
        o.assets = std::getenv("RR_ASSETS") ? std::getenv("RR_ASSETS") : "";
        o.quiet = true;
        o.width = width;
        o.height = height;
        rr::app::Host host(o, rr::scenes::game_build_list(), out, err);
        // A failed start gives -1, which differs from the 0 and 2 the tests expect from a script.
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
    // The last argument asks for four bytes a pixel whatever the file holds; n receives the file's
    // own channel count.
    unsigned char* pixels = stbi_load(shot.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels) << "no PNG at " << shot;
    stbi_image_free(pixels);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
}

TEST_F(HeadlessScreenshot, APictureThatCannotBeWrittenStopsTheScriptWithItsReason) {
    // SetUp does not create the directory "missing", so the file cannot be opened for writing.
    const std::string shot = (dir / "missing" / "x.png").string();
    EXPECT_EQ(run("screenshot " + shot + "\nexpect scene NoSuchScene\n", 64, 64), 2);
    EXPECT_NE(err.str().find("no screenshot at"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("missing"), std::string::npos) << err.str();
    // The script's second line would fail too, so the line number shows that the run stopped at
    // the screenshot.
    EXPECT_NE(err.str().find(":1:"), std::string::npos) << err.str();
}

// The share of the pixels in a box (pixels, y down) that differ from its commonest colour.
double busy_share(const unsigned char* rgba, int width, int x0, int y0, int x1, int y1) {
    // Counts each colour under one integer key, red in the high bits and alpha left out. A box of
    // one colour gives 0; one with 7000 of 10000 pixels alike gives 0.3. The box must lie inside
    // the picture and hold at least one pixel, as neither is checked here.
    std::map<unsigned, int> counts;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            // Four bytes a pixel matches the 4 passed to stbi_load; a picture loaded with another
            // count would be read at the wrong offsets.
            const unsigned char* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
            ++counts[(unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]];
        }
    int most = 0;
    for (const auto& [_, n] : counts) most = std::max(most, n);
    const int all = (x1 - x0) * (y1 - y0);
    return static_cast<double>(all - most) / all;
}

TEST_F(HeadlessScreenshot, TheVehicleSelectionShowsAModelAndTheWheelItsFace) {
    const std::string garage = (dir / "garage.png").string(), wheel = (dir / "wheel.png").string();
    const std::string script = "set-pref Coins int 5000\n"
                               "load GunSelection\nwait 3\nads close\nframes 2\nwait 1\n"
                               "screenshot \"" + garage + "\"\n"
                               "load RewardWheel\nwait 3\ntap on_go\nwait 1\n"
                               "screenshot \"" + wheel + "\"\n";
    // At 640 x 360 the garage box spans x 260 to 380 and y 130 to 230, so over 2400 of its 12000
    // pixels must differ from the commonest colour. The wheel's box is 180 pixels square and needs
    // over 16200 of 32400.
    ASSERT_EQ(run(script, 640, 360), 0) << err.str();
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(garage.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels);
    // Between the arrows, where the robot stands.
    EXPECT_GT(busy_share(pixels, w, w / 2 - 60, h / 2 - 50, w / 2 + 60, h / 2 + 50), 0.2);
    stbi_image_free(pixels);
    pixels = stbi_load(wheel.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(pixels);
    EXPECT_GT(busy_share(pixels, w, w / 2 - 90, h / 2 - 90, w / 2 + 90, h / 2 + 90), 0.5);
    stbi_image_free(pixels);
}

}  // namespace
