// Draws the game's own splash and consent pictures and writes them as JPEG files.
//   make_pictures OUT_DIR
// Used by scripts/make-content.sh; the results are committed under assets/.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "drawing.hpp"

#include <cstdio>
#include <string>

using drawing::Canvas;
using drawing::robot;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures OUT_DIR\n");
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
    return 0;
}
