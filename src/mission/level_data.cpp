/*
 * Turns four JSON files in a folder into one LevelSet, refusing the whole set at the first field
 * that is missing, unknown, of the wrong type or out of range. Small readers check one value each
 * and throw a Refusal carrying the field's path; larger ones build pieces, levels and town parts
 * from them, and parse turns what was thrown into an error text. Each file's parser fills its own
 * members of the same LevelSet. load_levels parses on each call, while shared_levels keeps the
 * last good set per folder and hands it out again while the files' texts stay the same.
 */
#include "mission/level_data.hpp"

#include "services/device/regular_file.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <map>
#include <mutex>

namespace rr::levels {

namespace {

using nlohmann::json;

// A refused field: where in the document and why.
struct Refusal {
    // The path from the top of the file, such as levels[2].pieces[0].child, or "(document)" when
    // the text as a whole is at fault.
    std::string field;
    std::string why;
};

// Never returns, so readers such as one_of can end with a call to it and need no value to return.
// The throw must stay under parse, which is where a Refusal is caught.
[[noreturn]] void refuse(const std::string& field, std::string why) {
    throw Refusal{field, std::move(why)};
}

// The town spans some 800 m; anything far beyond is a typing slip.
constexpr double kReach = 5000.0;
// Counted in bytes, so text outside ASCII reaches the limit with fewer characters.
constexpr std::size_t kMaxText = 2000;
constexpr std::size_t kMaxFileBytes = 4 * 1024 * 1024;

// The avatars the scene knows how to show, and the cut-scene steps it can take.
constexpr std::array<const char*, 4> kAvatars = {"PersonAvatar", "RunnerAvatar", "DogAvatar",
                                                 "CatAvatar"};
constexpr std::array<const char*, 14> kSteps = {
    "Level1", "Level2", "Level3",     "Level4",     "Level5", "Level6",  "Level7",
    "Level8", "Level9", "Level10",    "Level4Half", "Level5Half", "Cat", "CallCat"};

// The shapes of the town's places, its waters and its bridges.
constexpr std::array<const char*, 8> kPlaceMeshes = {"Quarry",  "WaterTower", "ClockTower", "Hospital",
                                                     "Factory", "Stadium",    "FloodHouse", "Boat"};
constexpr std::array<const char*, 3> kWaterMeshes = {"River", "Harbour", "Flood"};
constexpr std::array<const char*, 2> kBridgeMeshes = {"Bridge", "CrackedBridge"};

std::string at_index(const std::string& path, std::size_t i) {
    return fmt::format("{}[{}]", path, i);
}
// The top object has an empty path, and its members go by their key alone, without a leading dot.
std::string member(const std::string& path, std::string_view key) {
    return path.empty() ? std::string(key) : fmt::format("{}.{}", path, key);
}

// An object whose members are read by name; what is left unread when `done` is called is
// an unknown field, most likely a misspelt one.
class Object {
  public:
    // Keeps a reference to the JSON value, not a copy, so the value must outlive this object.
    Object(const json& j, std::string path) : j_(j), path_(std::move(path)) {
        if (!j_.is_object()) refuse(path_.empty() ? "(document)" : path_, "expected an object");
    }
    // Does not count as reading: an optional field that is found must still be fetched with [], or
    // done refuses it as unknown.
    bool has(std::string_view key) const { return j_.contains(key); }
    // Refuses a missing key and notes a found one for done. Optional fields therefore need has
    // first.
    const json& operator[](std::string_view key) {
        auto it = j_.find(key);
        if (it == j_.end()) refuse(path(key), "missing");
        read_.emplace_back(key);
        return *it;
    }
    std::string path(std::string_view key) const { return member(path_, key); }
    // Call it after the last read. It also catches fields that are known but do not belong to the
    // kind at hand: a figure with "to" is refused, because only a walker reads that field.
    void done() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (std::find(read_.begin(), read_.end(), it.key()) == read_.end())
                refuse(path(it.key()), "unknown field");
    }

  private:
    const json& j_;
    std::string path_;
    std::vector<std::string> read_;
};

// Both bounds are inclusive. Callers narrow the result to float or store it as it is, so the range
// is checked at double precision.
double number(const json& j, const std::string& path, double lo, double hi) {
    if (!j.is_number()) refuse(path, "expected a number");
    const double v = j.get<double>();
    if (!std::isfinite(v) || v < lo || v > hi)
        refuse(path, fmt::format("{} is outside {} to {}", v, lo, hi));
    return v;
}

int integer(const json& j, const std::string& path, int lo, int hi) {
    // Goes by how the number is written: 60 passes, 60.0 is a floating-point value and is refused.
    if (!j.is_number_integer()) refuse(path, "expected a whole number");
    // Read wide first: a huge value must be refused, not wrapped.
    const double v = j.get<double>();
    // The comparison is made in double, so 4294967297 is seen as far above 3600 and refused, where
    // a direct read into a 32-bit int could give 1. After this test the value fits an int, and the
    // cast below loses nothing.
    if (v < lo || v > hi) refuse(path, fmt::format("{} is outside {} to {}", v, lo, hi));
    return static_cast<int>(j.get<std::int64_t>());
}

bool boolean(const json& j, const std::string& path) {
    if (!j.is_boolean()) refuse(path, "expected true or false");
    return j.get<bool>();
}

std::string text(const json& j, const std::string& path) {
    if (!j.is_string()) refuse(path, "expected a string");
    std::string s = j.get<std::string>();
    if (s.empty()) refuse(path, "is empty");
    if (s.size() > kMaxText) refuse(path, fmt::format("longer than {} bytes", kMaxText));
    return s;
}

// For short lists of words: the refusal spells out the choices. listed does the same check against
// a fixed table and names only the sort of thing expected.
std::string one_of(const json& j, const std::string& path,
                   std::initializer_list<const char*> words) {
    std::string s = text(j, path);
    for (const char* w : words)
        if (s == w) return s;
    std::string list;
    for (const char* w : words) list += (list.empty() ? "" : ", ") + std::string(w);
    refuse(path, fmt::format("\"{}\" is not one of {}", s, list));
}

template <std::size_t N>
std::string listed(const json& j, const std::string& path, const std::array<const char*, N>& words,
                   const char* what) {
    std::string s = text(j, path);
    for (const char* w : words)
        if (s == w) return s;
    refuse(path, fmt::format("\"{}\" is no {}", s, what));
}

// Checks type and size and returns the same value, so a caller can bind or loop over the result
// directly. Equal limits mean an exact count and get a message of their own.
const json& array(const json& j, const std::string& path, std::size_t min_size,
                  std::size_t max_size) {
    if (!j.is_array()) refuse(path, "expected an array");
    if (j.size() < min_size || j.size() > max_size) {
        if (min_size == max_size)
            refuse(path, fmt::format("expected {} entries, found {}", min_size, j.size()));
        refuse(path, fmt::format("expected {} to {} entries, found {}", min_size, max_size,
                                 j.size()));
    }
    return j;
}

// Each coordinate is checked under its own path, so a bad y in "at" is reported as at[1], not as
// the whole point.
glm::vec3 point(const json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 3) refuse(path, "expected 3 numbers [x, y, z]");
    glm::vec3 v;
    for (std::size_t k = 0; k < 3; ++k)
        v[static_cast<int>(k)] =
            static_cast<float>(number(j[k], at_index(path, k), -kReach, kReach));
    return v;
}

glm::vec3 extent(const json& j, const std::string& path) {
    glm::vec3 v = point(j, path);
    // The test runs on the narrowed floats, so a positive number too small for a float, such as
    // 1e-60, has become 0 and is refused too.
    for (int k = 0; k < 3; ++k)
        if (v[k] <= 0.0f) refuse(at_index(path, static_cast<std::size_t>(k)), "must be above 0");
    return v;
}

glm::vec4 colour(const json& j, const std::string& path) {
    if (!j.is_array() || j.size() != 4) refuse(path, "expected 4 numbers [r, g, b, a]");
    glm::vec4 c;
    for (std::size_t k = 0; k < 4; ++k)
        c[static_cast<int>(k)] = static_cast<float>(number(j[k], at_index(path, k), 0.0, 1.0));
    return c;
}

float yaw(const json& j, const std::string& path) {
    return static_cast<float>(number(j, path, -360.0, 360.0));
}

// At most 64 points. The size check sits in the loop condition, so it runs before the first point
// is read and again, with the same result, before each later one.
std::vector<glm::vec3> points(const json& j, const std::string& path, std::size_t min_size) {
    std::vector<glm::vec3> out;
    for (std::size_t i = 0; i < array(j, path, min_size, 64).size(); ++i)
        out.push_back(point(j[i], at_index(path, i)));
    return out;
}

// A route or loop: no two consecutive points alike (a leg of no length has no heading).
std::vector<glm::vec3> way(const json& j, const std::string& path) {
    std::vector<glm::vec3> out = points(j, path, 2);
    // Starts at 1 because points has already required two entries. Only neighbours are compared,
    // so a loop may end on the point it began with.
    for (std::size_t i = 1; i < out.size(); ++i)
        if (out[i] == out[i - 1]) refuse(at_index(path, i), "repeats the point before it");
    return out;
}

// Exactly n entries, in file order, none of them empty.
std::vector<std::string> texts(const json& j, const std::string& path, std::size_t n) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < array(j, path, n, n).size(); ++i)
        out.push_back(text(j[i], at_index(path, i)));
    return out;
}

int time_limit(const json& j, const std::string& path) {
    return integer(j, path, 1, 3600);
}

// The kind decides which other fields are read, and done then refuses the rest. A director carries
// nothing but its kind, and a camera adds only "shaking".
CastMember cast_member(const json& j, const std::string& path) {
    Object o(j, path);
    CastMember c;
    const std::string kind =
        one_of(o["kind"], o.path("kind"), {"director", "figure", "walker", "camera"});
    if (kind == "director") {
        c.kind = CastMember::Kind::Director;
    } else if (kind == "camera") {
        c.kind = CastMember::Kind::Camera;
        c.shaking = boolean(o["shaking"], o.path("shaking"));
    } else {
        c.kind = kind == "figure" ? CastMember::Kind::Figure : CastMember::Kind::Walker;
        c.name = text(o["name"], o.path("name"));
        c.avatar = listed(o["avatar"], o.path("avatar"), kAvatars, "avatar");
        c.at = point(o["at"], o.path("at"));
        if (kind == "walker") c.to = point(o["to"], o.path("to"));
        // Optional, and for figures only: left out, the default in CastMember stands; given for a
        // walker, it stays unread and is refused by done.
        if (kind == "figure" && o.has("shown")) c.shown = boolean(o["shown"], o.path("shown"));
    }
    o.done();
    return c;
}

// Reads the cut-scene's own fields from the object that piece has opened. It leaves done to piece,
// which calls it once all the fields have been read.
void cut_scene(Object& o, Piece& p) {
    const json& cues = array(o["cues"], o.path("cues"), 1, 16);
    for (std::size_t i = 0; i < cues.size(); ++i) {
        const std::string path = at_index(o.path("cues"), i);
        if (!cues[i].is_array() || cues[i].size() != 2)
            refuse(path, "expected [seconds, \"step\"]");
        Cue c;
        c.at = number(cues[i][0], at_index(path, 0), 0.0, 600.0);
        c.step = listed(cues[i][1], at_index(path, 1), kSteps, "cut-scene step");
        // Cues must come in order of time, but two may share a moment: times 0, 2.5, 2.5 pass,
        // while 0, 2.5, 2 is refused at the third. The first cue has nothing to be compared with.
        if (!p.cues.empty() && c.at < p.cues.back().at)
            refuse(at_index(path, 0), "comes before the cue above it");
        p.cues.push_back(std::move(c));
    }
    // Must be read before the cast is judged, as it decides whether one director is wanted or
    // none.
    if (o.has("director_on_root"))
        p.director_on_root = boolean(o["director_on_root"], o.path("director_on_root"));
    // An empty list passes the size check, because a cut-scene that directs itself may have no
    // cast at all.
    const json& cast = array(o["cast"], o.path("cast"), 0, 16);
    int directors = 0;
    for (std::size_t i = 0; i < cast.size(); ++i) {
        p.cast.push_back(cast_member(cast[i], at_index(o.path("cast"), i)));
        if (p.cast.back().kind == CastMember::Kind::Director) ++directors;
    }
    const int wanted = p.director_on_root ? 0 : 1;
    if (directors != wanted)
        refuse(o.path("cast"),
               p.director_on_root
                   ? "has a director, but the cut-scene directs itself (director_on_root)"
                   : fmt::format("needs one director, found {}", directors));
}

// The fields common to all kinds are read first, then those of the one kind. Optional fields that
// are absent leave the defaults of Piece untouched.
Piece piece(const json& j, const std::string& path) {
    Object o(j, path);
    Piece p;
    const std::string kind =
        one_of(o["kind"], o.path("kind"), {"zone", "building", "coins", "spot", "cut_scene"});
    // Child 0 is not open to pieces. The upper limit also keeps the number usable as an index into
    // the table in rescue_level.
    p.child = integer(o["child"], o.path("child"), 1, kRescueChildren - 1);
    p.name = text(o["name"], o.path("name"));
    p.at = point(o["at"], o.path("at"));
    p.shown = boolean(o["shown"], o.path("shown"));
    if (kind == "zone") {
        p.kind = Piece::Kind::Zone;
        p.size = extent(o["size"], o.path("size"));
        p.label = text(o["label"], o.path("label"));
        p.colour = colour(o["colour"], o.path("colour"));
        if (o.has("marker_shown"))
            p.marker_shown = boolean(o["marker_shown"], o.path("marker_shown"));
    } else if (kind == "building") {
        p.kind = Piece::Kind::Building;
        p.door = text(o["door"], o.path("door"));
        p.door_size = extent(o["door_size"], o.path("door_size"));
        p.label = text(o["label"], o.path("label"));
    } else if (kind == "coins") {
        p.kind = Piece::Kind::Coins;
        p.coins = points(o["coins"], o.path("coins"), 1);
    } else if (kind == "spot") {
        p.kind = Piece::Kind::Spot;
        if (o.has("marked")) p.marked = boolean(o["marked"], o.path("marked"));
        if (o.has("avatar")) p.avatar = listed(o["avatar"], o.path("avatar"), kAvatars, "avatar");
    } else {
        p.kind = Piece::Kind::CutScene;
        cut_scene(o, p);
    }
    o.done();
    return p;
}

RescueLevel rescue_level(const json& j, const std::string& path) {
    Object o(j, path);
    RescueLevel lv;
    lv.place = text(o["place"], o.path("place"));
    lv.line = text(o["line"], o.path("line"));
    lv.time_limit = time_limit(o["time_limit"], o.path("time_limit"));
    lv.start = point(o["start"], o.path("start"));
    lv.start_yaw = yaw(o["start_yaw"], o.path("start_yaw"));
    lv.car = point(o["car"], o.path("car"));
    lv.car_yaw = yaw(o["car_yaw"], o.path("car_yaw"));
    lv.robot_back = point(o["robot_back"], o.path("robot_back"));
    lv.robot_back_yaw = yaw(o["robot_back_yaw"], o.path("robot_back_yaw"));
    lv.victim = point(o["victim"], o.path("victim"));
    lv.car_reset = point(o["car_reset"], o.path("car_reset"));
    lv.person_holder = integer(o["person_holder"], o.path("person_holder"), 1, kRescueChildren - 1);
    lv.animal_holder = integer(o["animal_holder"], o.path("animal_holder"), 1, kRescueChildren - 1);
    // Pieces may not share a child, and 0 is excluded, so there can be no more than
    // kRescueChildren - 1 of them.
    const json& pieces = array(o["pieces"], o.path("pieces"), 1, kRescueChildren - 1);
    // Has a slot for child 0 as well, so a child's number is its index without subtracting one.
    std::array<bool, kRescueChildren> taken{};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const std::string where = at_index(o.path("pieces"), i);
        lv.pieces.push_back(piece(pieces[i], where));
        const auto k = static_cast<std::size_t>(lv.pieces.back().child);
        // Reported at the later of the two: if pieces[0] and pieces[4] both say child 1, the path
        // ends in pieces[4].child. The pieces may otherwise list their children in any order.
        if (taken[k]) refuse(member(where, "child"), fmt::format("child {} is used twice", k));
        taken[k] = true;
    }
    o.done();
    return lv;
}

// The route goes through way, so it has at least two points and no leg without length.
RaceLevel race_level(const json& j, const std::string& path) {
    Object o(j, path);
    RaceLevel lv;
    lv.place = text(o["place"], o.path("place"));
    lv.time_limit = time_limit(o["time_limit"], o.path("time_limit"));
    lv.route = way(o["route"], o.path("route"));
    lv.runner_seconds = static_cast<float>(number(o["runner_seconds"], o.path("runner_seconds"), 1.0, 3600.0));
    o.done();
    return lv;
}

// The file's "levels": one entry per level, each read by `read`.
template <class Read>
auto every_level(Object& o, Read read) {
    // The count must be exactly kLevelCount, so once a file has been accepted a level's index in
    // the list is good for the rescue and race lists alike.
    const json& levels = array(o["levels"], o.path("levels"), kLevelCount, kLevelCount);
    // The call inside decltype is not run; it only gives the element type, RescueLevel or
    // RaceLevel, depending on the reader passed in.
    std::vector<decltype(read(levels[0], std::string()))> out;
    for (std::size_t i = 0; i < levels.size(); ++i)
        out.push_back(read(levels[i], at_index(o.path("levels"), i)));
    return out;
}

json document(std::string_view text) {
    try {
        return json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        // Only syntax errors get the byte position. Other JSON exceptions, such as one for a
        // number too large for a double, pass through to parse.
        refuse("(document)", fmt::format("not JSON: parse error at byte {}", e.byte));
    }
}

// Shared frame of the four file parsers: opens the document, lets `read` take its fields, then
// refuses leftovers. A failure gives false and an error made of file, field and reason. What
// `read` had already stored in the caller's LevelSet stays there, so after false that set must be
// dropped, as parse_texts does.
template <class F>
bool parse(std::string_view text, const std::string& where, std::string& error, F&& read) {
    try {
        // Must be declared before the Object and live as long, since the Object and the readers
        // refer into it.
        json j = document(text);
        Object o(j, "");
        read(o);
        o.done();
        return true;
    } catch (const Refusal& r) {
        error = fmt::format("{}: {}: {}", where, r.field, r.why);
    } catch (const json::exception& e) {
        error = fmt::format("{}: (document): {}", where, e.what());
    }
    return false;
}

}  // namespace

// Mode 2 gives the race limits, and any other value the rescue limits, both in level order.
std::vector<int> LevelSet::time_limits(int mode) const {
    std::vector<int> out;
    if (mode == 2)
        for (const RaceLevel& r : race) out.push_back(r.time_limit);
    else
        for (const RescueLevel& r : rescue) out.push_back(r.time_limit);
    return out;
}

bool parse_missions(std::string_view text, const std::string& where, LevelSet& out,
                    std::string& error) {
    return parse(text, where, error, [&](Object& o) {
        // Written with its namespaces because the parameter `text` hides the function of that name
        // here.
        out.objective = rr::levels::text(o["objective"], o.path("objective"));
        out.tutorials = texts(o["tutorials"], o.path("tutorials"), kLevelCount);
        out.race_car = point(o["race_car"], o.path("race_car"));
        out.race_car_reset = point(o["race_car_reset"], o.path("race_car_reset"));
        const json& loops = array(o["traffic"], o.path("traffic"), 0, 16);
        // The loops are appended one by one, so a LevelSet that was already filled must be emptied
        // first. The fields above are simply overwritten.
        out.traffic.clear();
        for (std::size_t i = 0; i < loops.size(); ++i)
            out.traffic.push_back(way(loops[i], at_index(o.path("traffic"), i)));
    });
}

bool parse_rescue(std::string_view text, const std::string& where, LevelSet& out,
                  std::string& error) {
    return parse(text, where, error, [&](Object& o) {
        out.animal_line = rr::levels::text(o["animal_line"], o.path("animal_line"));
        // Assigned only once all the levels have been read, so a refused level leaves the former
        // list in place.
        out.rescue = every_level(o, rescue_level);
    });
}

bool parse_race(std::string_view text, const std::string& where, LevelSet& out,
                std::string& error) {
    return parse(text, where, error, [&](Object& o) {
        out.race_line = rr::levels::text(o["line"], o.path("line"));
        out.race = every_level(o, race_level);
    });
}

bool parse_town(std::string_view text, const std::string& where, LevelSet& out,
                std::string& error) {
    return parse(text, where, error, [&](Object& o) {
        out.leg_gap = static_cast<float>(number(o["leg_gap"], o.path("leg_gap"), 0.0, 100.0));
        out.place_gap = static_cast<float>(number(o["place_gap"], o.path("place_gap"), 0.0, 100.0));
        const json& pieces = array(o["pieces"], o.path("pieces"), 0, 20000);
        out.town.clear();
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Each entry gets an Object of its own, with its own done: a stray field in one piece
            // is reported under that piece, for instance pieces[12].name on a road.
            Object p(pieces[i], at_index(o.path("pieces"), i));
            using Kind = TownPiece::Kind;
            static constexpr std::pair<const char*, Kind> kinds[] = {
                {"road", Kind::Road},   {"building", Kind::Building}, {"tree", Kind::Tree},
                {"lamp", Kind::Lamp},   {"fence", Kind::Fence},       {"place", Kind::Place},
                {"pine", Kind::Pine},   {"water", Kind::Water},       {"bridge", Kind::Bridge}};
            // Indexed by the value of Kind, so the order must follow the enum. Place, Water and
            // Bridge take their mesh from the file in their own branches and do not use this
            // table. A new kind needs either an entry here or a branch below.
            static constexpr const char* meshes[] = {"Road", "Building", "Tree", "Lamp", "Fence",
                                                     "",     "Pine"};
            TownPiece t;
            const std::string kind =
                one_of(p["kind"], p.path("kind"), {"road", "building", "tree", "lamp", "fence",
                                                   "place", "pine", "water", "bridge"});
            // one_of has already vouched for the word, so one entry matches. A word added to its
            // list but not to this table would leave the kind at its default.
            for (const auto& [word, k] : kinds)
                if (kind == word) t.kind = k;
            t.at = point(p["at"], p.path("at"));
            t.yaw = yaw(p["yaw"], p.path("yaw"));
            t.size = extent(p["size"], p.path("size"));
            // The kinds that come in several shapes name theirs, and their objects are named
            // for what they are (a place) or after the shape.
            if (t.kind == Kind::Place) {
                t.mesh = listed(p["mesh"], p.path("mesh"), kPlaceMeshes, "place");
                t.name = rr::levels::text(p["name"], p.path("name"));
            } else if (t.kind == Kind::Water) {
                t.mesh = listed(p["mesh"], p.path("mesh"), kWaterMeshes, "water");
                t.name = t.mesh;
            } else if (t.kind == Kind::Bridge) {
                t.mesh = listed(p["mesh"], p.path("mesh"), kBridgeMeshes, "bridge");
                t.name = t.mesh;
            } else {
                t.mesh = meshes[static_cast<int>(t.kind)];
                t.name = t.mesh;
            }
            p.done();
            out.town.push_back(std::move(t));
        }
    });
}

namespace {

using Parser = bool (*)(std::string_view, const std::string&, LevelSet&, std::string&);
// The parsers write to separate members of LevelSet, so the order here does not change the result.
// It decides which problem is reported when several files have one.
constexpr std::pair<const char*, Parser> kFiles[] = {
    {kMissionsFile, parse_missions},
    {kRescueFile, parse_rescue},
    {kRaceFile, parse_race},
    {kTownFile, parse_town}};
constexpr std::size_t kFileCount = std::size(kFiles);
using Texts = std::array<std::string, kFileCount>;

// Reads the files' texts in order, up to the first that cannot be read: how many were read,
// with the reason for the next in `why`.
std::size_t read_texts(const std::string& folder, Texts& texts, std::string& why) {
    std::size_t n = 0;
    // Stops with n at the first file that fails, leaving `why` set for that file. n equals
    // kFileCount only if all were read.
    for (; n < kFileCount; ++n)
        if (!platform::read_regular_file(folder + "/" + kFiles[n].first, kMaxFileBytes, texts[n],
                                         why))
            break;
    return n;
}

// The files as read, each refused or taken in order; `read` of them could be read, and
// `why` says what stopped the next.
std::optional<LevelSet> parse_texts(const std::string& folder, const Texts& texts,
                                    std::size_t read, const std::string& why,
                                    std::string& error) {
    LevelSet set;
    for (std::size_t i = 0; i < kFileCount; ++i) {
        const std::string path = folder + "/" + kFiles[i].first;
        // Files before the unreadable one are still parsed, so their faults are reported first.
        // With read at 2, files 0 and 1 are parsed, and the error for file 2 comes up only if both
        // pass. When all were read, i never reaches `read`.
        if (i == read) {
            error = fmt::format("{}: (file): {}", path, why);
            return std::nullopt;
        }
        if (!kFiles[i].second(texts[i], path, set, error)) return std::nullopt;
    }
    return set;
}

}  // namespace

// Keeps nothing between calls; the caller owns the returned set. On failure it is empty and
// `error` names the file, the field and the reason.
std::optional<LevelSet> load_levels(const std::string& folder, std::string& error) {
    Texts texts;
    std::string why;
    const std::size_t read = read_texts(folder, texts, why);
    return parse_texts(folder, texts, read, why, error);
}

// Reads the files on each call and compares their full texts with the kept ones, so an edited file
// is noticed without looking at its time stamp; what a match saves is the parsing. A null result
// comes with `error` set.
std::shared_ptr<const LevelSet> shared_levels(const std::string& folder, std::string& error) {
    struct Kept {
        Texts texts;
        std::shared_ptr<const LevelSet> set;
    };
    static std::mutex guard;
    static std::map<std::string, Kept, std::less<>> kept;

    Texts texts;
    std::string why;
    const std::size_t read = read_texts(folder, texts, why);
    // Taken after the slow reading, but held through the parsing: if two threads ask for the same
    // new texts, the second waits, finds the set kept and shares it.
    std::lock_guard lock(guard);
    auto it = kept.find(folder);
    // All files must have been read, as a partial set of texts cannot stand for a whole one.
    if (read == kFileCount && it != kept.end() && it->second.texts == texts) return it->second.set;
    std::optional<LevelSet> parsed = parse_texts(folder, texts, read, why, error);
    if (!parsed) return nullptr;  // refused files are read and refused again every time
    auto set = std::make_shared<const LevelSet>(std::move(*parsed));
    // Replaces the folder's earlier entry, while callers still holding the old set keep it alive
    // through their pointers. The texts are moved only now, since the parsing above needed them.
    kept.insert_or_assign(folder, Kept{std::move(texts), set});
    return set;
}

}  // namespace rr::levels
