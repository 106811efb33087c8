// Draws the house ad network's creatives (our own ads for our own game) and writes them
// as JPEG files; their captions and links are in assets/HouseAds/house-ads.json.
//   make_house_ads OUT_DIR
// Used by scripts/make-content.sh; the results are committed under assets/HouseAds/.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "drawing.hpp"

#include <cstdio>
#include <string>

using drawing::Canvas;
using drawing::robot;

namespace {

void car(Canvas& c, int x, int base, int s, int r, int g, int b) {
    c.rect(x, base - 5 * s, x + 16 * s, base - s, r, g, b);                   // body
    c.rect(x + 3 * s, base - 9 * s, x + 12 * s, base - 5 * s, r, g, b);       // cabin
    c.rect(x + 4 * s, base - 8 * s, x + 7 * s, base - 5 * s, 170, 220, 250);  // windows
    c.rect(x + 8 * s, base - 8 * s, x + 11 * s, base - 5 * s, 170, 220, 250);
    c.disc(x + 4 * s, base - s, 2 * s, 30, 30, 35);  // wheels
    c.disc(x + 12 * s, base - s, 2 * s, 30, 30, 35);
}

void person(Canvas& c, int cx, int base, int s, int r, int g, int b) {
    c.rect(cx - s, base - 6 * s, cx - s / 3, base, 60, 60, 90);  // legs
    c.rect(cx + s / 3, base - 6 * s, cx + s, base, 60, 60, 90);
    c.rect(cx - 2 * s, base - 11 * s, cx + 2 * s, base - 6 * s, r, g, b);  // shirt
    c.disc(cx, base - 13 * s, 2 * s, 240, 200, 170);                       // head
}

void coin(Canvas& c, int cx, int cy, int rad) {
    c.disc(cx, cy, rad, 200, 150, 20);
    c.disc(cx, cy, rad * 4 / 5, 250, 205, 50);
    c.rect(cx - rad / 6, cy - rad / 2, cx + rad / 6, cy + rad / 2, 200, 150, 20);
}

void checkered_flag(Canvas& c, int x, int y, int cell) {
    c.rect(x - cell / 2, y, x, y + 10 * cell, 90, 80, 70);  // pole
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 6; ++col) {
            int v = (row + col) % 2 ? 20 : 245;
            c.rect(x + col * cell, y + row * cell, x + (col + 1) * cell, y + (row + 1) * cell, v, v,
                   v);
        }
}

void town(Canvas& c, int ground) {
    for (int i = 0; i < 6; ++i)
        c.rect(20 + i * 105, ground - 150 + (i % 3) * 40, 100 + i * 105, ground, 40 + i * 8,
               45 + i * 6, 80);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_house_ads OUT_DIR\n");
        return 2;
    }
    std::string out = argv[1];

    Canvas rescue(640, 360);  // the robot drives a rescued person home
    rescue.gradient(30, 60, 120, 240, 150, 80);
    town(rescue, 290);
    rescue.rect(0, 290, 640, 360, 55, 58, 62);
    for (int x = 10; x < 640; x += 80) rescue.rect(x, 322, x + 40, 328, 240, 220, 90);
    car(rescue, 300, 320, 12, 220, 50, 40);
    robot(rescue, 160, 320, 9);
    person(rescue, 560, 320, 7, 60, 160, 90);
    rescue.disc(560, 190, 12, 255, 80, 60);  // the marker over the victim
    if (!rescue.save(out + "/rescue-people.jpg")) return 1;

    Canvas race(640, 360);  // a race on foot to the finish flag
    race.gradient(120, 190, 250, 200, 235, 255);
    race.rect(0, 250, 640, 360, 70, 150, 70);
    race.rect(0, 280, 640, 330, 190, 90, 60);  // running track
    for (int x = 0; x < 640; x += 60) race.rect(x, 303, x + 30, 307, 250, 250, 250);
    checkered_flag(race, 540, 120, 14);
    robot(race, 300, 320, 8);
    person(race, 190, 320, 7, 230, 120, 30);
    if (!race.save(out + "/race-on-foot.jpg")) return 1;

    Canvas coins(640, 360);  // watch to the end for 300 coins
    coins.gradient(60, 20, 90, 20, 10, 40);
    for (int i = 0; i < 3; ++i) coin(coins, 380 + i * 80, 200 - (i % 2) * 40, 34);
    coin(coins, 460, 290, 40);
    robot(coins, 170, 330, 11);
    if (!coins.save(out + "/coins-for-looks.jpg")) return 1;

    Canvas welcome(640, 360);  // the app-open ad: welcome back
    welcome.gradient(250, 180, 90, 110, 60, 140);
    welcome.disc(500, 110, 60, 255, 230, 120);  // the sun
    town(welcome, 300);
    welcome.rect(0, 300, 640, 360, 50, 55, 60);
    robot(welcome, 320, 330, 13);
    if (!welcome.save(out + "/welcome-back.jpg")) return 1;

    Canvas banner(728, 90);  // the top banner: more games of the studio
    banner.gradient(30, 80, 160, 20, 40, 90);
    robot(banner, 60, 86, 4);
    car(banner, 110, 80, 4, 220, 50, 40);
    for (int i = 0; i < 5; ++i) coin(banner, 470 + i * 55, 45, 20);
    if (!banner.save(out + "/more-games-banner.jpg")) return 1;
    return 0;
}
