// Draws the game's own pictures and writes them as JPEG files: the splash and consent
// pictures of the first scene, and the pictures of the shipped cross-promotion campaigns.
//   make_pictures FIRST_SCENE_DIR CROSS_PROMOTION_DIR
// Used by scripts/make-content.sh; the results are committed under assets/.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "drawing.hpp"

#include <cmath>
#include <cstdio>
#include <string>

using drawing::Canvas;
using drawing::robot;

namespace {

// A five-pointed star, for the rating campaign.
void star(Canvas& c, int cx, int cy, int outer, int r, int g, int b) {
    const double pi = 3.14159265358979;
    double inner = outer * 0.42;
    for (int y = cy - outer; y <= cy + outer; ++y)
        for (int x = cx - outer; x <= cx + outer; ++x) {
            double dx = x - cx, dy = y - cy;
            double dist = std::sqrt(dx * dx + dy * dy);
            double angle = std::atan2(dx, -dy);  // 0 at the top, clockwise
            double sector = std::fmod(angle + 2 * pi, 2 * pi / 5) / (2 * pi / 5);
            double edge = inner + (outer - inner) * std::fabs(1 - 2 * sector);
            if (dist <= edge) c.put(x, y, r, g, b);
        }
}

// The pictures of the cross-promotion campaigns shipped in assets/remote-config.json.
bool campaign_pictures(const std::string& out) {
    Canvas rate(256, 256);  // RRX101: rate the game
    rate.gradient(30, 60, 140, 90, 170, 230);
    star(rate, 200, 62, 40, 255, 210, 50);
    robot(rate, 110, 236, 9);
    if (!rate.save(out + "/RRX101.jpg")) return false;

    Canvas more(256, 256);  // RRX102: more games of the studio
    more.gradient(40, 120, 70, 160, 220, 120);
    for (int i = 0; i < 4; ++i) {
        int x = 28 + (i % 2) * 104, y = 28 + (i / 2) * 104;
        more.rect(x, y, x + 96, y + 96, 250, 250, 245);
        more.rect(x + 8, y + 8, x + 88, y + 88, 60 + i * 40, 90, 200 - i * 30);
    }
    robot(more, 128, 250, 6);
    return more.save(out + "/RRX102.jpg");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_pictures FIRST_SCENE_DIR CROSS_PROMOTION_DIR\n");
        return 2;
    }
    std::string out = argv[1];

    Canvas splash(1024, 576);
    splash.gradient(20, 40, 90, 250, 140, 60);   // dusk sky
    splash.rect(0, 470, 1024, 576, 50, 55, 60);  // road
    for (int x = 20; x < 1024; x += 120) splash.rect(x, 518, x + 60, 526, 240, 220, 90);
    for (int i = 0; i < 7; ++i)  // town skyline
        splash.rect(40 + i * 140, 300 - (i % 3) * 60, 140 + i * 140, 470, 35 + i * 6, 40 + i * 5,
                    70);
    robot(splash, 512, 470, 14);
    if (!splash.save(out + "/UserSplash.jpg")) return 1;

    Canvas consent(512, 512);
    consent.gradient(245, 245, 250, 205, 215, 235);
    consent.rect(56, 56, 456, 456, 255, 255, 255);
    consent.rect(56, 56, 456, 70, 40, 120, 220);
    robot(consent, 256, 330, 10);
    consent.rect(96, 380, 416, 392, 120, 130, 150);  // lines standing for the notice
    consent.rect(96, 404, 376, 416, 120, 130, 150);
    consent.rect(96, 428, 336, 440, 120, 130, 150);
    if (!consent.save(out + "/ConsentS2.jpg")) return 1;
    return campaign_pictures(argv[2]) ? 0 : 1;
}
