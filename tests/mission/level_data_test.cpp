// The level files: every shipped one loads, a broken one is refused with one line naming
// the file, the field and why, the mission then does not start, and docs/levels.md tells
// the same levels as the files.

#include "engine/mesh_renderer.hpp"
#include "engine/physics/physics.hpp"
#include "mission/level_data.hpp"
#include "mission_fixture.hpp"
#include "scenes/gameplay_levels.hpp"
#include "support/engine_fixture.hpp"
#include "support/temp_dir.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace rr::testing {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

fs::path assets() {
    const char* a = std::getenv("RR_ASSETS");
    return a ? fs::path(a) : fs::path("assets");
}

json shipped(const char* name) {
    return json::parse(read_file(assets() / "levels" / name));
}

TEST(LevelFiles, EveryShippedFileLoadsWithTheLevelsTheMissionsUse) {
    const levels::LevelSet& set = shipped_levels();
    ASSERT_EQ(set.rescue.size(), 10u);
    ASSERT_EQ(set.race.size(), 10u);
    EXPECT_EQ(set.tutorials.size(), 10u);
    for (int mode : {1, 2, 3}) EXPECT_EQ(set.time_limits(mode).size(), 10u);
    // The rules find the pick-up, the parking and the drop-off of every level by name.
    for (const levels::RescueLevel& lv : set.rescue) {
        SCOPED_TRACE(lv.place);
        int cube1 = 0, cube2 = 0, cube3 = 0, cut = 0;
        for (const levels::Piece& p : lv.pieces) {
            cube1 += p.name == "Cube1";
            cube3 += p.name == "Cube3";
            cube2 += p.name == "Cube2" || p.door == "Cube2";
            cut += p.kind == levels::Piece::Kind::CutScene;
        }
        EXPECT_EQ(cube1, 1);
        EXPECT_GE(cube3, 1);
        EXPECT_EQ(cube2, 1);
        EXPECT_EQ(cut, 1);
    }
}

struct Broken {
    const char* file;
    const char* pointer;  // where the change goes
    json value;           // what it becomes; null: the field is removed
    const char* line;     // what the loader says after the file's path
};

json town_piece(const char* kind, const char* mesh, const char* name = nullptr) {
    json p = {{"kind", kind}, {"mesh", mesh}, {"at", {0, 0, 0}}, {"yaw", 0}, {"size", {4, 1, 4}}};
    if (name) p["name"] = name;
    return p;
}

TEST(LevelFiles, ABrokenFileIsRefusedWithOneLineNamingTheFieldAndWhy) {
    const Broken cases[] = {
        {"rescue.json", "/levels/3/pieces/0/at", nullptr, "levels[3].pieces[0].at: missing"},
        {"rescue.json", "/levels/0/time_limit", "150", "levels[0].time_limit: expected a whole number"},
        {"rescue.json", "/levels/0/time_limit", 0, "levels[0].time_limit: 0 is outside 1 to 3600"},
        {"rescue.json", "/levels/2/pieces/1/child", 13, "levels[2].pieces[1].child: 13 is outside 1 to 12"},
        {"rescue.json", "/levels/2/pieces/1/child", 1, "levels[2].pieces[1].child: child 1 is used twice"},
        {"rescue.json", "/levels/5/pieces/0/kind", "tower",
         "levels[5].pieces[0].kind: \"tower\" is not one of zone, building, coins, spot, cut_scene"},
        {"rescue.json", "/levels/1/pieces/0/marker_shwn", false, "levels[1].pieces[0].marker_shwn: unknown field"},
        {"rescue.json", "/levels/0/pieces/0/colour/1", 2, "levels[0].pieces[0].colour[1]: 2 is outside 0 to 1"},
        {"rescue.json", "/levels/0/pieces/0/size/0", 0, "levels[0].pieces[0].size[0]: must be above 0"},
        {"rescue.json", "/levels/0/victim", json::array({1, 2}), "levels[0].victim: expected 3 numbers [x, y, z]"},
        {"rescue.json", "/levels/0/victim/2", 9000, "levels[0].victim[2]: 9000 is outside -5000 to 5000"},
        {"rescue.json", "/levels/0/place", "", "levels[0].place: is empty"},
        {"rescue.json", "/levels/0/person_holder", 0, "levels[0].person_holder: 0 is outside 1 to 12"},
        {"rescue.json", "/levels/9", nullptr, "levels: expected 10 entries, found 9"},
        {"rescue.json", "/animal_line", nullptr, "animal_line: missing"},
        // The cut-scene of the first level: its director and its end cue.
        {"rescue.json", "/levels/0/pieces/4/cues/0/1", "Level11",
         "levels[0].pieces[4].cues[0][1]: \"Level11\" is no cut-scene step"},
        {"rescue.json", "/levels/0/pieces/4/cast/0", nullptr, "levels[0].pieces[4].cast: needs one director, found 0"},
        {"rescue.json", "/levels/0/pieces/4/cast/1/avatar", "Horse",
         "levels[0].pieces[4].cast[1].avatar: \"Horse\" is no avatar"},
        {"race.json", "/levels/4/route/2", json::array({-100, 0, 180}),
         "levels[4].route[2]: repeats the point before it"},
        {"race.json", "/levels/4/runner_seconds", 0, "levels[4].runner_seconds: 0 is outside 1 to 3600"},
        {"race.json", "/levels/0/route", json::array({json::array({0, 0, 0})}),
         "levels[0].route: expected 2 to 64 entries, found 1"},
        {"missions.json", "/tutorials/9", nullptr, "tutorials: expected 10 entries, found 9"},
        {"town.json", "/pieces/0/kind", "castle",
         "pieces[0].kind: \"castle\" is not one of road, building, tree, lamp, fence, place, pine, "
         "water, bridge"},
        // The kinds that come in several shapes name theirs, each from its own list.
        {"town.json", "/pieces/0/kind", "water", "pieces[0].mesh: missing"},
        {"town.json", "/pieces/0", town_piece("water", "Lake"), "pieces[0].mesh: \"Lake\" is no water"},
        {"town.json", "/pieces/0", town_piece("bridge", "River"), "pieces[0].mesh: \"River\" is no bridge"},
        {"town.json", "/pieces/0", town_piece("place", "Castle", "CastleSite"),
         "pieces[0].mesh: \"Castle\" is no place"},
        {"town.json", "/pieces/0", town_piece("place", "Boat"), "pieces[0].name: missing"},
        {"town.json", "/pieces/0/size/2", -3, "pieces[0].size[2]: must be above 0"},
        {"missions.json", "/traffic/0/1", "far", "traffic[0][1]: expected 3 numbers [x, y, z]"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(std::string(c.file) + c.pointer);
        json doc = shipped(c.file);
        const json::json_pointer at(c.pointer);
        json& parent = doc[at.parent_pointer()];
        if (c.value.is_null() && parent.is_array())
            parent.erase(std::stoul(at.back()));
        else if (c.value.is_null())
            parent.erase(at.back());
        else
            doc[at] = c.value;
        levels::LevelSet set;
        std::string error;
        using Parse = bool (*)(std::string_view, const std::string&, levels::LevelSet&, std::string&);
        const std::string file = c.file;
        const Parse parse = file == "rescue.json" ? levels::parse_rescue
                            : file == "race.json" ? levels::parse_race
                            : file == "town.json" ? levels::parse_town
                                                  : levels::parse_missions;
        EXPECT_FALSE(parse(doc.dump(), c.file, set, error));
        EXPECT_EQ(error, std::string(c.file) + ": " + c.line);
    }
}

TEST(LevelFiles, WhatIsNoLevelFileAtAllIsRefusedToo) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "f: (document): not JSON: parse error at byte 1"},
        {"{\"levels\": [", "f: (document): not JSON: parse error at byte 13"},
        {"[1, 2]", "f: (document): expected an object"},
        {"{\"line\": 7}", "f: line: expected a string"},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text);
        levels::LevelSet set;
        std::string error;
        EXPECT_FALSE(levels::parse_race(text, "f", set, error));
        EXPECT_EQ(error, line);
    }
    TempDir dir;
    for (const char* f : {levels::kMissionsFile, levels::kRescueFile})
        fs::copy_file(assets() / "levels" / f, dir / f);
    std::string error;
    EXPECT_FALSE(levels::load_levels(dir.path().string(), error));
    EXPECT_EQ(error.rfind((dir / "race.json").string() + ": (file): ", 0), 0u) << error;
}

TEST(LevelFiles, TheKeptLevelsFollowTheFilesOnDiskAndARefusalIsNeverKept) {
    TempDir dir;
    for (const char* f :
         {levels::kMissionsFile, levels::kRescueFile, levels::kRaceFile, levels::kTownFile})
        fs::copy_file(assets() / "levels" / f, dir / f);
    const std::string folder = dir.path().string();
    std::string error;
    const auto first = levels::shared_levels(folder, error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(levels::shared_levels(folder, error), first);  // parsed once

    // One letter, at once: the same size and likely the same time stamp, only the text
    // tells the edit apart.
    std::string line = shipped("rescue.json")["animal_line"];
    std::string text = read_file(dir / "rescue.json");
    const std::size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos);
    line.back() = line.back() == 'x' ? 'y' : 'x';
    text.replace(at, line.size(), line);
    write_file(dir / "rescue.json", text);
    const auto edited = levels::shared_levels(folder, error);
    ASSERT_TRUE(edited) << error;
    EXPECT_NE(edited, first);
    EXPECT_EQ(edited->animal_line, line);
    EXPECT_EQ(edited->town.size(), first->town.size());

    json race = shipped("race.json");
    race["levels"][2].erase("route");
    write_file(dir / "race.json", race.dump());
    for (int ask = 0; ask < 2; ++ask) {
        error.clear();
        EXPECT_FALSE(levels::shared_levels(folder, error));
        EXPECT_EQ(error, (dir / "race.json").string() + ": levels[2].route: missing");
    }
    fs::remove(dir / "race.json");
    error.clear();
    EXPECT_FALSE(levels::shared_levels(folder, error));
    EXPECT_EQ(error.rfind((dir / "race.json").string() + ": (file): ", 0), 0u) << error;

    fs::copy_file(assets() / "levels" / "race.json", dir / "race.json");
    const auto mended = levels::shared_levels(folder, error);
    ASSERT_TRUE(mended) << error;
    EXPECT_EQ(mended->animal_line, line);
    EXPECT_EQ(mended->race.size(), 10u);
}

TEST(LevelFiles, AMissionWhoseFileIsRefusedDoesNotStartAndLeadsBackToTheMenu) {
    TempDir dir;
    fs::create_directory(dir / "levels");
    for (const char* f :
         {levels::kMissionsFile, levels::kRescueFile, levels::kRaceFile, levels::kTownFile})
        fs::copy_file(assets() / "levels" / f, dir.path() / "levels" / f);
    json race = shipped("race.json");
    race["levels"][2].erase("route");
    write_file(dir.path() / "levels" / "race.json", race.dump());

    Mission m(1, 0, 60.0, {}, false);
    m.engine().app().set_assets_path(dir.path().string());
    m.load();
    m.run(1.0);
    EXPECT_TRUE(m.log().contains((dir.path() / "levels" / "race.json").string() +
                                 ": levels[2].route: missing"));
    EXPECT_FALSE(MyGameManager::ins);
    EXPECT_TRUE(m.obj("levelRefused").active_in_hierarchy());
    ASSERT_TRUE(m.tap("HOME"));
    m.frames(2);
    EXPECT_EQ(m.engine().active_scene()->name(), "MainMenu");
}

// The ground points a level uses: its start, the car's spots, the robot's, the victims', and
// every piece (a building's door too), its coins included; a race's route points.
std::vector<std::vector<glm::vec2>> level_places(const levels::LevelSet& set) {
    auto flat = [](glm::vec3 p) { return glm::vec2(p.x, p.z); };
    std::vector<std::vector<glm::vec2>> out;
    for (const levels::RescueLevel& lv : set.rescue) {
        std::vector<glm::vec2> g = {flat(lv.start), flat(lv.car), flat(lv.robot_back),
                                    flat(lv.victim), flat(lv.car_reset)};
        for (const levels::Piece& p : lv.pieces) {
            const glm::vec3 at = lv.start + p.at;
            g.push_back(flat(at));
            if (p.kind == levels::Piece::Kind::Building) g.push_back(flat(at) + glm::vec2(0, -6));
            for (glm::vec3 c : p.coins) g.push_back(flat(at + c));
        }
        out.push_back(g);
    }
    for (const levels::RaceLevel& r : set.race) {
        out.emplace_back();
        for (glm::vec3 p : r.route) out.back().push_back(flat(p));
    }
    out.push_back({flat(set.race_car), flat(set.race_car_reset)});
    return out;
}

// The distance between the segment ab and a rectangle of half sizes `half` round the origin.
float segment_to_box(glm::vec2 a, glm::vec2 b, glm::vec2 half) {
    auto point_to_box = [&](glm::vec2 p) {
        return glm::length(glm::max(glm::abs(p) - half, glm::vec2(0.0f)));
    };
    auto point_to_segment = [&](glm::vec2 p) {
        const glm::vec2 d = b - a;
        const float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
        return glm::length(p - (a + t * d));
    };
    // Crossing the box: clip the segment to it.
    float enter = 0.0f, leave = 1.0f;
    const glm::vec2 d = b - a;
    bool crosses = true;
    for (int k = 0; k < 2 && crosses; ++k) {
        if (std::abs(d[k]) < 1e-9f) {
            crosses = std::abs(a[k]) <= half[k];
            continue;
        }
        float t0 = (-half[k] - a[k]) / d[k], t1 = (half[k] - a[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        crosses = enter <= leave;
    }
    if (crosses) return 0.0f;
    float best = std::min(point_to_box(a), point_to_box(b));
    for (glm::vec2 c : {half, -half, glm::vec2(half.x, -half.y), glm::vec2(-half.x, half.y)})
        best = std::min(best, point_to_segment(c));
    return best;
}

// A ground point in a town piece's own frame: the builder turns it by its yaw about the up axis.
glm::vec2 in_frame(const levels::TownPiece& t, glm::vec2 p) {
    const glm::quat turn = glm::angleAxis(glm::radians(t.yaw), glm::vec3(0, 1, 0));
    const glm::vec3 l = glm::inverse(turn) * (glm::vec3(p.x, 0, p.y) - t.at);
    return glm::vec2(l.x, l.z);
}

// How far the segment ab passes from a town piece's footprint.
float to_piece(const levels::TownPiece& t, glm::vec2 a, glm::vec2 b) {
    return segment_to_box(in_frame(t, a), in_frame(t, b), glm::vec2(t.size.x, t.size.z) / 2.0f);
}

// Whatever order the bot or a player takes a level's places in, the straight way between
// any two of them is clear of the town's solids, wide enough for the car.
TEST(Town, NoSolidStandsOnTheWayBetweenTwoPlacesOfALevel) {
    const levels::LevelSet& set = shipped_levels();
    EXPECT_GE(set.leg_gap, 5.0f);  // room for the car (1.1 m round its middle) to swerve
    const auto groups = level_places(set);
    int solids = 0;
    std::set<std::string> names;
    for (const levels::TownPiece& t : set.town) {
        if (!t.solid()) continue;
        ++solids;
        names.insert(t.name);
        auto local = [&](glm::vec2 p) { return in_frame(t, p); };
        const glm::vec2 half(t.size.x / 2, t.size.z / 2);
        for (const auto& places : groups)
            for (std::size_t i = 0; i < places.size(); ++i) {
                ASSERT_GE(segment_to_box(local(places[i]), local(places[i]), half), set.place_gap)
                    << t.name << " at " << t.at.x << "," << t.at.z;
                for (std::size_t j = i + 1; j < places.size(); ++j)
                    ASSERT_GE(segment_to_box(local(places[i]), local(places[j]), half), set.leg_gap)
                        << t.name << " at " << t.at.x << "," << t.at.z << " on the way from "
                        << places[i].x << "," << places[i].y << " to " << places[j].x << ","
                        << places[j].y;
            }
    }
    // A town, not an empty field: buildings, trees, lamps, fences and the named places.
    EXPECT_GT(solids, 100);
    for (const char* n : {"Building", "Tree", "Pine", "Lamp", "Fence", "Boat", "QuarrySite",
                          "WaterTowerSite", "HospitalSite", "FloodHouseSite"})
        EXPECT_TRUE(names.count(n)) << n;
}

// The roads and the race routes cross the rivers and the harbour only on bridges, so that the
// car and the runner go over them; the water itself stops nobody.
TEST(Town, EveryRoadOverWaterCrossesItOnABridge) {
    const levels::LevelSet& set = shipped_levels();
    using Kind = levels::TownPiece::Kind;
    std::vector<std::vector<glm::vec3>> ways = set.traffic;
    for (const levels::RaceLevel& r : set.race) ways.push_back(r.route);
    int wet = 0;
    for (const auto& way : ways)
        for (std::size_t k = 1; k < way.size(); ++k) {
            const glm::vec2 a(way[k - 1].x, way[k - 1].z), b(way[k].x, way[k].z);
            const int steps = static_cast<int>(glm::length(b - a));
            for (int i = 0; i <= steps; ++i) {
                const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
                bool in_water = false, on_bridge = false;
                for (const levels::TownPiece& t : set.town) {
                    if (t.kind == Kind::Water && t.mesh != "Flood") in_water |= to_piece(t, p, p) == 0.0f;
                    if (t.kind == Kind::Bridge) on_bridge |= to_piece(t, p, p) == 0.0f;
                }
                wet += in_water;
                ASSERT_TRUE(on_bridge || !in_water) << "in the water at " << p.x << "," << p.y;
            }
        }
    EXPECT_GT(wet, 100);  // there are rivers to cross
    for (const levels::TownPiece& t : set.town)
        if (t.kind == Kind::Water || t.kind == Kind::Bridge) EXPECT_FALSE(t.solid()) << t.name;
}

// The places the levels' lines name stand round them: the flood round the stranded man and
// his house by the river, the cracked bridge over the river under the driver, from the
// parking ramp; the lost hiker in the pine woods; the races by the harbour, through the
// woods and over the bridges.
TEST(Town, TheLevelsStandAmongWhatTheirLinesName) {
    const levels::LevelSet& set = shipped_levels();
    struct Case {
        const char* level;  // a rescue level's place or a race's
        const char* mesh;
        float within;  // metres from the victim, or from the race's route
        int at_least;
    };
    const Case cases[] = {
        {"Riverside", "Flood", 0, 1},         {"Riverside", "FloodHouse", 60, 1},
        {"Riverside", "River", 50, 1},        {"Pine woods", "Pine", 70, 20},
        {"Cracked bridge", "CrackedBridge", 0, 1}, {"Cracked bridge", "River", 0, 1},
        {"Harbour run", "Harbour", 30, 1},    {"Harbour run", "Boat", 60, 2},
        {"Forest trail", "Pine", 30, 25},     {"Forest trail", "Bridge", 0, 1},
        {"Bridge sprint", "Bridge", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.mesh);
        std::vector<std::pair<glm::vec2, glm::vec2>> near;
        for (const levels::RescueLevel& lv : set.rescue)
            if (lv.place == c.level) near.push_back({{lv.victim.x, lv.victim.z}, {lv.victim.x, lv.victim.z}});
        for (const levels::RaceLevel& r : set.race)
            if (r.place == c.level)
                for (std::size_t k = 1; k < r.route.size(); ++k)
                    near.push_back({{r.route[k - 1].x, r.route[k - 1].z}, {r.route[k].x, r.route[k].z}});
        ASSERT_FALSE(near.empty());
        int found = 0;
        for (const levels::TownPiece& t : set.town) {
            if (t.mesh != c.mesh) continue;
            bool close = false;
            for (const auto& [a, b] : near) close |= to_piece(t, a, b) <= c.within;
            found += close;
        }
        EXPECT_GE(found, c.at_least);
    }
    // The cracked bridge reaches from the parking zone to as far beyond the driver.
    const levels::RescueLevel& cracked = set.rescue.at(7);
    ASSERT_EQ(cracked.place, "Cracked bridge");
    for (const levels::TownPiece& t : set.town) {
        if (t.mesh != "CrackedBridge") continue;
        const levels::Piece& park = cracked.pieces.front();
        ASSERT_EQ(park.name, "Cube1");
        const glm::vec3 at = cracked.start + park.at;
        const glm::vec2 ramp = in_frame(t, {at.x, at.z}), middle = in_frame(t, {cracked.victim.x, cracked.victim.z});
        EXPECT_LT(std::abs(ramp.x), 1.0f);
        EXPECT_NEAR(std::abs(ramp.y), t.size.z / 2, 6.0f) << "the parking is not at a ramp";
        EXPECT_LT(glm::length(middle), 1.0f) << "the driver is not in the middle";
    }
}

// The levels' own buildings (the drop-offs and the doctors' houses) are built as what their
// labels say, each standing right behind the zone at its door, its entrance towards it.
TEST(Town, EachLevelsBuildingIsBuiltAsWhatItIsBehindItsDoor) {
    const levels::LevelSet& set = shipped_levels();
    const std::map<std::string, std::string> looks = {
        {"hospital", "Hospital"}, {"clinic", "Clinic"}, {"doctor", "Surgery"}};
    TestEngine t;
    int buildings = 0;
    t.scene_with([&](platform::Scene& s) {
        for (const levels::RescueLevel& level : set.rescue)
            for (const levels::Piece& p : level.pieces) {
                if (p.kind != levels::Piece::Kind::Building) continue;
                SCOPED_TRACE(level.place + " " + p.name);
                ++buildings;
                platform::GameObject& o = s.create(p.name);
                o.transform().set_position(p.at);
                scenes::gameplay::fill_piece(o, p);
                const platform::GameObject* house = o.find_child("House");
                ASSERT_NE(house, nullptr);
                const auto* look = house->get_component<platform::MeshRenderer>();
                ASSERT_NE(look, nullptr);
                ASSERT_TRUE(looks.count(p.label)) << p.label;
                EXPECT_EQ(look->mesh, looks.at(p.label));
                EXPECT_EQ(o.get_component<platform::MeshRenderer>(), nullptr);
                // Its entrance (+z of the house) faces the door, which lies towards -z.
                EXPECT_LT(house->transform().forward().z, -0.99f);
                const glm::vec3 at = house->transform().position(), size = house->transform().lossy_scale();
                const platform::GameObject* door = o.find_child(p.door);
                ASSERT_NE(door, nullptr);
                const glm::vec3 d = door->transform().position();
                EXPECT_NEAR(at.z - size.z / 2, d.z + p.door_size.z / 2, 1e-3f) << "not right behind its door";
                EXPECT_LT(std::abs(d.x - at.x), size.x / 2 - p.door_size.x / 2 + 1e-3f);
            }
    });
    EXPECT_GE(buildings, 6);
}

// docs/levels.md keeps a table of the rescue levels and one of the races; their places,
// times and routes must be the files'.
TEST(LevelFiles, TheLevelPageTellsTheLevelsOfTheFiles) {
    const levels::LevelSet& set = shipped_levels();
    std::ifstream page(assets().parent_path() / "docs" / "levels.md");
    ASSERT_TRUE(page) << "no docs/levels.md";
    const std::regex rescue_row(R"(^\| (\d) \| ([^|(]+?)(?: \([^|]*\))? \| [^|]+ \| (\d+) s \|$)");
    const std::regex race_row(
        R"(^\| (\d) \| ([^|]+?) \| (\d+) m \| (\d+) s[^|]* \|(?: [^|]+ \|){4} (\d+) s \|$)");
    int rescues = 0, races = 0;
    std::string line;
    std::smatch m;
    while (std::getline(page, line)) {
        if (std::regex_match(line, m, rescue_row)) {
            const auto& lv = set.rescue.at(std::stoul(m[1]));
            SCOPED_TRACE(line);
            EXPECT_EQ(m[2].str(), lv.place);
            EXPECT_EQ(std::stoi(m[3]), lv.time_limit);
            ++rescues;
        } else if (std::regex_match(line, m, race_row)) {
            const auto& race = set.race.at(std::stoul(m[1]));
            SCOPED_TRACE(line);
            EXPECT_EQ(m[2].str(), race.place);
            float length = 0;
            for (std::size_t k = 1; k < race.route.size(); ++k)
                length += glm::length(race.route[k] - race.route[k - 1]);
            EXPECT_NEAR(std::stof(m[3]), length, 10.0f);
            EXPECT_EQ(std::stof(m[4]), race.runner_seconds);
            EXPECT_EQ(std::stoi(m[5]), race.time_limit);
            ++races;
        }
    }
    EXPECT_EQ(rescues, 10);
    EXPECT_EQ(races, 10);
}

}  // namespace
}  // namespace rr::testing
