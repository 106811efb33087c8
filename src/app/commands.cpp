/*
 * Turns one line of the script language into a command that can be run against the host. A table
 * row names each command, its argument counts and the function that makes it. That function checks
 * the arguments while the line is parsed and throws ScriptError on a bad one; it returns an action
 * that holds the parsed values and does the work later. Actions look objects up when they run, and
 * answer with an outcome, which may also ask the host to run frames. The usage texts, the help and
 * the list of expectations are read from the same table.
 */
#include "app/commands.hpp"

#include "app/axes.hpp"
#include "app/host.hpp"
#include "app/object_path.hpp"
#include "app/printers.hpp"
#include "app/scene_list.hpp"
#include "app/screen_capture.hpp"
#include "app/script_syntax.hpp"
#include "app/world_view.hpp"
#include "engine/engine.hpp"
#include "services/cloud/cloud_services.hpp"
#include "engine/ui/ui.hpp"
#include "engine/ui/ui_touch.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace rr::app {

namespace {

using platform::GameObject;
using Action = std::function<Outcome(Host&)>;

// The outcomes of an action: a default one is success, Failed is an expectation that did not hold,
// and Error is a command that could not be carried out. A script's exit code tells the last two
// apart (1 and 2), so an object that is not found must be an Error even inside an expectation.
Outcome done() {
    return {};
}
Outcome failed(std::string found) {
    return {Status::Failed, std::move(found)};
}
Outcome error(std::string why) {
    return {Status::Error, std::move(why)};
}

std::string seconds_text(double s) {
    return fmt::format("{} s", s);
}

// The arguments of one command, read with the checks and messages the language gives.
class Args {
  public:
    // parse_command() has checked the number of tokens against the table before this is built. The
    // accessors below therefore index without a bounds check, and a maker must ask size() before
    // it reads an optional argument.
    Args(std::string usage, std::vector<Token> tokens)
        : usage_(std::move(usage)), tokens_(std::move(tokens)) {}

    std::size_t size() const { return tokens_.size(); }
    const Token& at(std::size_t i) const { return tokens_[i]; }
    const std::string& word(std::size_t i) const { return tokens_[i].text; }

    // Insists on the quotes, so a bare word or number is not taken for a text by accident.
    std::string text(std::size_t i, std::string_view what) const {
        if (!tokens_[i].is_string)
            throw ScriptError(fmt::format("{} must be in double quotes, as in \"...\" (usage: {})",
                                          what, usage_));
        return tokens_[i].text;
    }
    // A number of frames: at most a million (hours of game time), so a slip of the
    // keyboard does not run a script for days.
    long count(std::size_t i, std::string_view what) const {
        // The limit is tested on the 64-bit value, before the cast to long, which has only 32 bits
        // on some platforms.
        constexpr std::int64_t kMaxFrames = 1'000'000;
        auto v = parse_integer(tokens_[i]);
        if (!v || *v < 0)
            throw ScriptError(
                fmt::format("{} must be a whole number, 0 or more; got {}", what, word(i)));
        if (*v > kMaxFrames)
            throw ScriptError(
                fmt::format("{} must be at most {}; got {}", what, kMaxFrames, word(i)));
        return static_cast<long>(*v);
    }
    double number(std::size_t i, std::string_view what) const {
        auto v = parse_number(tokens_[i]);
        if (!v) throw ScriptError(fmt::format("{} must be a number; got {}", what, word(i)));
        return *v;
    }
    double non_negative(std::size_t i, std::string_view what) const {
        double v = number(i, what);
        if (v < 0) throw ScriptError(fmt::format("{} must be 0 or more; got {}", what, word(i)));
        return v;
    }
    float float32(std::size_t i, std::string_view what) const {
        double v = number(i, what);
        // Tested before the cast, because converting a double beyond the float range is undefined.
        // 1e39 is refused, as the largest float is about 3.4e38.
        if (std::fabs(v) > std::numeric_limits<float>::max())
            throw ScriptError(
                fmt::format("{} is out of the range of a float; got {}", what, word(i)));
        return static_cast<float>(v);
    }
    // Seconds of a wait: at most an hour, longer than any mission.
    double seconds(std::size_t i, std::string_view what) const {
        constexpr double kMaxWait = 3600;
        double v = non_negative(i, what);
        if (v > kMaxWait)
            throw ScriptError(
                fmt::format("{} must be at most {} seconds; got {}", what, kMaxWait, word(i)));
        return v;
    }
    double time_scale(std::size_t i, std::string_view what) const {
        // Shares the engine's own limit, so a scale that is too large is reported as a bad
        // argument instead of reaching set_time_scale().
        double v = non_negative(i, what);
        if (v > platform::Engine::kMaxTimeScale)
            throw ScriptError(fmt::format("{} must be at most {}; got {}", what,
                                          platform::Engine::kMaxTimeScale, word(i)));
        return v;
    }
    std::int32_t int32(std::size_t i, std::string_view what) const {
        auto v = parse_integer(tokens_[i]);
        // Both bounds are compared in 64 bits; 3000000000 is refused here instead of wrapping to a
        // negative number.
        if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
            *v > std::numeric_limits<std::int32_t>::max())
            throw ScriptError(
                fmt::format("{} must be a 32-bit whole number; got {}", what, word(i)));
        return static_cast<std::int32_t>(*v);
    }
    // Only parses the path. Which object it means is settled by find() when the action runs, since
    // scenes may load and objects appear in between.
    ObjectPath path(std::size_t i) const { return ObjectPath::parse(tokens_[i]); }

  private:
    std::string usage_;
    std::vector<Token> tokens_;
};

// Resolves a path for a command; on failure `out` holds the error.
GameObject* find(Host& h, const ObjectPath& path, Outcome& out) {
    // The reason comes from the resolver. A caller that gets null returns `out` as it stands,
    // without adding a message of its own.
    std::string why;
    GameObject* o = path.resolve(h.engine(), &why);
    if (!o) out = error(why);
    return o;
}

std::string inactive_reason(const GameObject& o) {
    // The object's own flag goes first, then the nearest hidden ancestor. With A over B over C and
    // only A hidden, asking about C walks past B and names A. The last line serves an object whose
    // whole chain is switched on and yet counts as inactive.
    if (!o.active_self()) return "found inactive (hidden itself)";
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (!p->active_self())
            return fmt::format("found inactive ({} above it is hidden)", bare_or_quoted(p->name()));
    return "found inactive";
}

platform::Button* button_on(GameObject& o, Outcome& out, const ObjectPath& path) {
    auto* b = o.get_component<platform::Button>();
    if (!b) out = error(fmt::format("{} has no button", path.text()));
    return b;
}

std::string point_text(glm::vec2 p) {
    return fmt::format("{},{}", p.x, p.y);
}

// `tap OBJ`: a tap at the centre of OBJ's rectangle that must land on OBJ's button.
Outcome tap_object(Host& h, const ObjectPath& path) {
    Outcome out;
    GameObject* o = find(h, path, out);
    if (!o) return out;
    platform::Button* b = button_on(*o, out, path);
    if (!b) return out;
    // These tests come before the tap so that each cause gets its own message. The touch alone
    // could only tell what it met at that point, not that the button was hidden or disabled.
    if (!o->active_in_hierarchy())
        return error(fmt::format("{} is not active in the hierarchy", path.text()));
    if (!b->interactable)
        return error(fmt::format("the button on {} is not interactable", path.text()));
    if (!b->enabled()) return error(fmt::format("the button on {} is disabled", path.text()));
    if (!platform::screen_rect(*o))
        return error(
            fmt::format("{} is not on a canvas: it has no place on the screen", path.text()));
    // tap() fills `hit` also when it fails. A graphic in it is what took the touch instead;
    // without one, nothing at the centre takes taps.
    platform::TouchHit hit;
    if (platform::tap(*o, &hit)) return done();
    if (hit.graphic)
        return error(fmt::format("{} is covered by {} (at {})", path.text(),
                                 script_path(hit.graphic->game_object()), point_text(hit.point)));
    return error(fmt::format("{} has nothing that takes taps at its centre ({})", path.text(),
                             point_text(hit.point)));
}

glm::vec2 screen_point(const Args& a) {
    const float x = a.float32(0, "X"), y = a.float32(1, "Y");
    // Both edges belong to the screen: on 1280 x 720 the point 1280 720 is accepted, and 1281 0 is
    // refused.
    const glm::vec2 screen = platform::kReferenceScreen;
    if (x < 0 || x > screen.x || y < 0 || y > screen.y)
        throw ScriptError(fmt::format("X Y must be on the {} x {} screen; got {} {}", screen.x,
                                      screen.y, a.word(0), a.word(1)));
    return {x, y};
}

// What a raw tap met, for the console.
std::string describe_tap(const platform::TouchHit& hit) {
    // From the least to the most that can be met: no graphic, a graphic without a button, then a
    // button. The last case also says when the button is not interactable, as the touch would
    // otherwise look like a working tap.
    const std::string at = point_text(hit.point);
    if (!hit.graphic) return fmt::format("the tap at {} met nothing", at);
    const std::string where = script_path(hit.graphic->game_object());
    if (!hit.button) return fmt::format("the tap at {} was taken by {}", at, where);
    const std::string button = script_path(hit.button->game_object());
    return fmt::format("the tap at {} went to the button {}{}", at, button,
                       hit.button->interactable ? "" : ", which is not interactable");
}

// A value written after `expect pref KEY` or as a message argument.
struct Value {
    // Tells which of the other two fields counts. For a number, `text` still holds the word as
    // typed and is not compared.
    bool is_string = false;
    std::string text;
    double number = 0;
};

Value pref_value(const Args& a, std::size_t i) {
    const Token& t = a.at(i);
    // A quoted token is a text even if it looks like a number, so "5" in quotes and a bare 5 are
    // different values.
    if (t.is_string) return {true, t.text, 0};
    if (auto n = parse_number(t)) return {false, t.text, *n};
    throw ScriptError(
        fmt::format("VALUE must be a number or a text in double quotes; got {}", t.text));
}

bool same_number(double stored, double wanted, bool stored_is_float) {
    // Every 32-bit integer is exact in a double, so integers are compared exactly.
    if (!stored_is_float) return stored == wanted;
    // A stored float is a 32-bit value: compare at its precision.
    return std::fabs(stored - wanted) <= 1e-6 * std::max(1.0, std::fabs(wanted));
}

Outcome expect_pref(Host& h, const std::string& key, const Value& want) {
    auto entries = h.engine().prefs().entries();
    auto it = entries.find(key);
    if (it == entries.end()) {
        // A key that is not stored passes for an empty text or for zero, the values it reads as.
        // The expectation thus cannot tell a missing key from one stored as 0.
        bool holds = want.is_string ? want.text.empty() : want.number == 0;
        if (holds) return done();
        return failed(fmt::format("found nothing stored under {} (reads as {})", quote(key),
                                  want.is_string ? "\"\"" : "0"));
    }
    const platform::PrefValue& v = it->second;
    // Stays false when the kinds differ: a text never equals a stored number, nor a number a
    // stored text. An integer and a float are both compared with the wanted number, whichever of
    // them is stored.
    bool holds = false;
    if (want.is_string) {
        auto* s = std::get_if<std::string>(&v);
        holds = s && *s == want.text;
    } else if (auto* i = std::get_if<std::int32_t>(&v)) {
        holds = same_number(*i, want.number, false);
    } else if (auto* f = std::get_if<float>(&v)) {
        holds = same_number(*f, want.number, true);
    }
    return holds ? done() : failed("found " + describe_pref(v));
}

std::string lines_found(const std::vector<platform::LogLine>& lines) {
    if (lines.empty()) return "found no log lines since the last mark";
    constexpr std::size_t kShown = 8;
    std::string out =
        fmt::format("found {} log line{} since the last mark, none containing it{}", lines.size(),
                    lines.size() == 1 ? "" : "s", lines.size() > kShown ? "; the last ones:" : ":");
    // Starts eight lines before the end: of 20 lines it shows indexes 12 to 19. The size is
    // compared before subtracting, because 3 - 8 would wrap round in an unsigned type.
    for (std::size_t i = lines.size() > kShown ? lines.size() - kShown : 0; i < lines.size(); ++i)
        out += "\n    " + quote(lines[i].text);
    return out;
}

// "a, b or c"
std::string spoken_list(const std::vector<std::string>& words) {
    std::string out;
    // The first word is tested first, so a list of one gets no "or". With two words the second is
    // also the last, which gives "a or b" without a comma.
    for (std::size_t i = 0; i < words.size(); ++i)
        out += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
    return out;
}

std::string joined(const std::vector<std::string>& words, std::string_view between) {
    // The separator goes in front of each word once something has been written, so none trails at
    // the end; an empty list gives an empty text.
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : std::string(between)) + w;
    return out;
}

// ---------------------------------------------------------------- running the game

Outcome run_frames(long count, bool paced = false, bool counted = true) {
    // Runs nothing itself. The frames travel back to the host in `then`, and the last member, the
    // check made between frames, is left empty here for wait-until to set.
    Outcome o;
    o.then = FrameRun{count, paced, counted, nullptr};
    return o;
}

Action load_command(const Args& a) {
    // A whole number is taken as a build index and anything else as a name. A number that no int
    // can hold is refused while parsing; whether a scene has that index is known only when the
    // action runs.
    std::optional<std::int64_t> index = parse_integer(a.at(0));
    if (index && (*index < 0 || *index > std::numeric_limits<int>::max()))
        throw ScriptError(fmt::format("no build index {}", a.word(0)));
    std::string name = a.word(0);
    return [index, name](Host& h) {
        auto& e = h.engine();
        bool ok = index ? e.load_scene(static_cast<int>(*index)) : e.load_scene(name);
        if (!ok)
            return error(fmt::format(
                "{}; the scenes are {}",
                index ? fmt::format("no scene with build index {} in the build list", *index)
                      : fmt::format("no scene named {} in the build list", quote(name)),
                scene_choices(e.build_list())));
        // The single frame belongs to the command, so the next one starts after it. It is handed
        // over as neither paced nor counted, unlike the frames of `frames` and `wait`.
        return run_frames(1, false, false);
    };
}

Action frames_command(const Args& a) {
    // The number is read once, outside the action, so a bad one stops the line from parsing at
    // all.
    long n = a.count(0, "N");
    return [n](Host&) { return run_frames(n); };
}

Action wait_command(const Args& a) {
    double s = a.seconds(0, "S");
    // Seconds become frames only when the action runs, because the conversion needs the host. This
    // run is paced, while that of `frames` is not.
    return [s](Host& h) { return run_frames(h.frames_for(s), true); };
}

Action wait_until_command(const Args& a) {
    // The word is tested before the path is parsed, so a forgotten word gets this hint and not a
    // complaint about the path.
    if (a.word(0) != "active" && a.word(0) != "inactive")
        throw ScriptError("wait-until needs active or inactive, as in: wait-until active OBJ [S]");
    bool want = a.word(0) == "active";
    ObjectPath path = a.path(1);
    // The third argument is optional, hence the size test before it is read.
    double limit = a.size() > 2 ? a.seconds(2, "S") : 60.0;
    return [want, path, limit](Host& h) {
        Outcome o = run_frames(h.frames_for(limit), true, false);
        // An answer ends the wait, and nullopt lets the next frame run. The path is resolved
        // afresh on each check, so an object that appears during the wait is found.
        o.then->check = [want, path, limit](Host& h, bool last) -> std::optional<Outcome> {
            std::string why;
            GameObject* found = path.resolve(h.engine(), &why);
            if (found && found->active_in_hierarchy() == want) return done();
            // A missing object is no failure until the last check. It does not count as inactive
            // either: waiting for "inactive" on an object that never turns up ends in an error.
            if (!last) return std::nullopt;
            if (!found) return error(fmt::format("{} after {}", why, seconds_text(limit)));
            // The object is in the opposite of the wanted state here, so the message names that
            // one: a wait for active ends with "still inactive".
            return failed(fmt::format("still {} after {}", want ? "inactive" : "active",
                                      seconds_text(limit)));
        };
        return o;
    };
}

Action timescale_command(const Args& a) {
    double x = a.time_scale(0, "X");
    return [x](Host& h) {
        h.engine().set_time_scale(x);
        return done();
    };
}

// ---------------------------------------------------------------- the player and the world

Action tap_command(const Args& a) {
    ObjectPath path = a.path(0);
    return [path](Host& h) { return tap_object(h, path); };
}

Action tap_at_command(const Args& a) {
    const glm::vec2 at = screen_point(a);
    return [at](Host& h) {
        // Succeeds whatever the touch met, even nothing, and only reports it. `tap` is the command
        // that demands a certain button.
        h.out() << describe_tap(platform::tap_at(h.engine(), at)) << '\n';
        return done();
    };
}

Action call_command(const Args& a) {
    ObjectPath path = a.path(0);
    std::string message = a.word(1);
    // Keeps its default value when no ARG is written, and the message is sent with that.
    platform::MessageArg arg;
    if (a.size() > 2) {
        const Token& t = a.at(2);
        // The integer is tried before the float, as a whole number would also read as one: 5 goes
        // out as an int32, 2.5 as a float and "5" in quotes as a text. A whole number beyond 32
        // bits is refused by int32() and does not fall through to the float.
        if (t.is_string)
            arg = t.text;
        else if (parse_integer(t))
            arg = a.int32(2, "ARG");
        else if (parse_number(t))
            arg = a.float32(2, "ARG");
        else
            throw ScriptError(fmt::format(
                "ARG must be an integer, a float or a text in double quotes; got {}", t.text));
    }
    return [path, message, arg](Host& h) {
        Outcome out;
        GameObject* o = find(h, path, out);
        if (!o) return out;
        // The result counts the components that handled the message. None at all is an error, so
        // that a misspelt message does not pass unnoticed.
        if (o->send_message(message, arg) == 0)
            return error(fmt::format("no component on {} handles the message {}", path.text(),
                                     quote(message)));
        return done();
    };
}

Action move_command(const Args& a) {
    ObjectPath path = a.path(0), target = a.path(1);
    return [path, target](Host& h) {
        Outcome out;
        GameObject* o = find(h, path, out);
        if (!o) return out;
        // Both ends are resolved before anything moves, so a missing target leaves the object
        // where it was.
        GameObject* t = find(h, target, out);
        if (!t) return out;
        // Copies the position of this moment: the object keeps its own rotation and does not
        // follow the target later.
        o->transform().set_position(t->transform().position());
        return done();
    };
}

std::string unknown_axis(const std::string& name) {
    std::string names;
    for (const AxisInfo& a : known_axes())
        names += (names.empty() ? "" : ", ") + bare_or_quoted(a.name);
    return fmt::format("unknown axis {}; the axes are {}", quote(name), names);
}

Action axis_command(const Args& a) {
    std::string name = a.word(0);
    // The name is checked before the value, so a line with both wrong reports the unknown axis.
    if (!is_known_axis(name)) throw ScriptError(unknown_axis(name));
    float v = a.float32(1, "VALUE");
    return [name, v](Host& h) {
        h.engine().input().set_axis(name, v);
        return done();
    };
}

Action push_command(const Args& a) {
    platform::PushMessage m;
    std::size_t i = 0;
    // Only the bare word is the flag. A sender that is really called --opened can be written in
    // quotes.
    if (!a.at(0).any_quoted() && a.word(0) == "--opened") {
        m.opened_by_tap = true;
        ++i;
    }
    // The table asks for one argument at least, which `push --opened` alone satisfies; the sender
    // would then be missing.
    if (i >= a.size()) throw ScriptError("usage: push [--opened] FROM KEY=VALUE...");
    m.from = a.word(i++);
    for (; i < a.size(); ++i) {
        const Token& t = a.at(i);
        // Finds the first '=' outside quotes, using the per-character quote marks of the token.
        // k=a=b splits into k and a=b, while "a=b"=c has the key a=b. An empty key is refused, but
        // k= is allowed and gives an empty value.
        std::size_t eq = 0;
        while (eq < t.text.size() && (t.text[eq] != '=' || t.quoted[eq])) ++eq;
        if (eq == 0 || eq == t.text.size())
            throw ScriptError(fmt::format(
                "each data item is KEY=VALUE (quote a VALUE with spaces); got {}", t.text));
        std::string key = t.text.substr(0, eq);
        // emplace() leaves an existing entry alone and reports false, which catches a repeated key
        // instead of silently dropping its second value.
        if (!m.data.emplace(key, t.text.substr(eq + 1)).second)
            throw ScriptError(fmt::format("the data key {} is given twice", quote(key)));
    }
    return [m](Host& h) {
        platform::cloud_services(h.engine()).push->receive_message(m);
        return done();
    };
}

Action set_pref_command(const Args& a) {
    std::string key = a.word(0);
    // The kind word decides which type is stored, and that type stays visible later: expect pref
    // compares an integer exactly and a float with a tolerance. A string must be quoted, even if
    // it is one word.
    platform::PrefValue v;
    if (a.word(1) == "int")
        v = a.int32(2, "VALUE");
    else if (a.word(1) == "float")
        v = a.float32(2, "VALUE");
    else if (a.word(1) == "string")
        v = a.text(2, "VALUE");
    else
        throw ScriptError(fmt::format("the kind must be int, float or string; got {}", a.word(1)));
    return [key, v](Host& h) {
        h.engine().prefs().set(key, v);
        return done();
    };
}

// ---------------------------------------------------------------- expectations

Action expect_scene(const Args& a) {
    std::string name = a.word(0);
    return [name](Host& h) {
        const platform::Scene* s = h.engine().active_scene();
        // No scene at all is a failed expectation here, not an error, just like a scene of another
        // name.
        if (!s) return failed("found no scene loaded");
        if (s->name() != name) return failed("found scene " + quote(s->name()));
        return done();
    };
}

// OBJ's state in the hierarchy is `want`.
Action expect_activity(const Args& a, bool want) {
    ObjectPath path = a.path(0);
    return [path, want](Host& h) {
        Outcome out;
        // An object that cannot be found is an error for both wanted states, so `expect inactive`
        // does not hold for a misspelt path.
        GameObject* o = find(h, path, out);
        if (!o) return out;
        if (o->active_in_hierarchy() == want) return done();
        return failed(want ? inactive_reason(*o) : std::string("found active"));
    };
}
Action expect_active(const Args& a) {
    return expect_activity(a, true);
}
Action expect_inactive(const Args& a) {
    return expect_activity(a, false);
}

Action expect_text(const Args& a) {
    ObjectPath path = a.path(0);
    std::string want = a.text(1, "TEXT");
    return [path, want](Host& h) {
        Outcome out;
        GameObject* o = find(h, path, out);
        if (!o) return out;
        auto* t = o->get_component<platform::Text>();
        // Having no text component is a mistake in the script, hence an error; other words on the
        // label are a failed expectation. The comparison is exact, blanks and case included.
        if (!t) return error(fmt::format("{} has no text", path.text()));
        return t->text == want ? done() : failed("found " + quote(t->text));
    };
}

// The button on OBJ's state is `want`.
Action expect_button(const Args& a, bool want) {
    ObjectPath path = a.path(0);
    return [path, want](Host& h) {
        Outcome out;
        GameObject* o = find(h, path, out);
        // A null button covers both a missing object and an object without one. The step that
        // failed has already put its message in `out`.
        platform::Button* b = o ? button_on(*o, out, path) : nullptr;
        if (!b) return out;
        // Looks only at the interactable flag. A hidden, disabled or covered button can satisfy
        // this and still be refused by `tap`.
        if (b->interactable == want) return done();
        return failed(want ? "found not interactable" : "found interactable");
    };
}
Action expect_interactable(const Args& a) {
    return expect_button(a, true);
}
Action expect_not_interactable(const Args& a) {
    return expect_button(a, false);
}

Action expect_pref_command(const Args& a) {
    std::string key = a.word(0);
    Value want = pref_value(a, 1);
    return [key, want](Host& h) { return expect_pref(h, key, want); };
}

Action expect_log(const Args& a) {
    std::string sub = a.text(0, "SUB");
    return [sub](Host& h) {
        // Reads the window without moving the mark, so several expectations can test the same
        // lines in any order.
        auto lines = h.captured().since_mark();
        for (auto& l : lines)
            if (l.text.find(sub) != std::string::npos) return done();
        return failed(lines_found(lines));
    };
}

Action expect_no_log(const Args& a) {
    std::string sub = a.text(0, "SUB");
    return [sub](Host& h) {
        for (auto& l : h.captured().since_mark())
            if (l.text.find(sub) != std::string::npos) return failed("found " + quote(l.text));
        return done();
    };
}

Action expect_timescale(const Args& a) {
    // Read as a plain number, without the limits of the `timescale` command: an impossible scale
    // makes the expectation fail and is not a usage error.
    double x = a.number(0, "X");
    return [x](Host& h) {
        double ts = h.engine().time_scale();
        return std::fabs(ts - x) <= 1e-9 ? done() : failed(fmt::format("found {}", ts));
    };
}

// ---------------------------------------------------------------- what the console prints

Action mark_command(const Args&) {
    return [](Host& h) {
        h.captured().mark();
        return done();
    };
}

Action where_command(const Args& a) {
    ObjectPath path = a.path(0);
    return [path](Host& h) {
        Outcome out;
        GameObject* o = find(h, path, out);
        if (!o) return out;
        // A bare name means the one in play, also once hidden there.
        const GameObject& target = path.segments().size() == 1 ? in_play_first(h.engine(), *o) : *o;
        print_where(h.engine(), target, path.text(), h.out());
        return done();
    };
}

Action map_command(const Args& a) {
    double radius = a.size() > 0 ? a.non_negative(0, "R") : 100.0;
    // Written as a negated range so that a value which compares with nothing, such as NaN, is
    // refused as well. The default of 100 lies inside it, so a.word(0) is read only when there was
    // an argument. 0.5 passes non_negative() and is stopped here.
    if (!(radius >= 1.0 && radius <= 100000.0))
        throw ScriptError(fmt::format("R must be between 1 and 100000 metres; got {}", a.word(0)));
    return [radius](Host& h) {
        print_map(h.engine(), radius, h.out());
        return done();
    };
}

Action scenes_command(const Args&) {
    return [](Host& h) {
        print_scenes(h.engine().build_list(), h.out());
        return done();
    };
}

Action screenshot_command(const Args& a) {
    std::string file = a.word(0);
    return [file](Host& h) {
        ScreenCapture* capture = h.screen_capture();
        // A null pointer means that this host has no means to draw, which is known only at run
        // time. A picture that could not be saved is reported separately, with its reason.
        if (!capture) return error("this host draws no pictures");
        std::string why;
        if (!capture->save_png(h.engine(), file, why))
            return error(fmt::format("no screenshot at {}: {}", quote(file), why));
        return done();
    };
}

Action prefs_command(const Args&) {
    return [](Host& h) {
        print_prefs(h.engine().prefs(), h.out());
        return done();
    };
}

Action log_command(const Args&) {
    return [](Host& h) {
        print_log(h.captured().since_mark(), h.out());
        return done();
    };
}

// ---------------------------------------------------------------- ads, app and clock

platform::ads::HouseAdNetwork& house_ads(Host& h) {
    // For the commands that act on the network. It throws from inside a running action, not while
    // the line is parsed, because only the host knows whether there is a network.
    platform::ads::HouseAdNetwork* net = h.house_ads();
    if (!net)
        throw ScriptError("there is no ad network to play with: the game runs with --ads none");
    return *net;
}

std::string on_screen_text(Host& h) {
    platform::ads::HouseAdNetwork* net = h.house_ads();
    // Without a network this reads as no ad instead of throwing, so `expect ad none` also holds
    // under --ads none.
    auto kind = net ? net->full_screen_kind() : std::nullopt;
    return kind ? platform::ads::house_ad_kind_name(*kind) : "none";
}

std::string banner_text(Host& h) {
    platform::ads::HouseAdNetwork* net = h.house_ads();
    // A missing network is treated as one without a banner, and both reach the "none" at the end.
    switch (net ? net->banner_state() : platform::ads::BannerState::None) {
        case platform::ads::BannerState::Shown:
            return "shown";
        case platform::ads::BannerState::Hidden:
            return "hidden";
        case platform::ads::BannerState::None:
            break;
    }
    return "none";
}

// What the ad network has on screen, for `look`; nothing when it has nothing there.
void print_ads(Host& h, std::ostream& out) {
    platform::ads::HouseAdNetwork* net = h.house_ads();
    if (!net) return;
    // The full-screen ad and the banner are independent: either, both or neither may be printed.
    // An ad without a link is shown as leading to nothing.
    if (const platform::ads::HouseCreative* ad = net->full_screen_creative())
        out << "ad on screen: " << on_screen_text(h) << ' ' << quote(ad->caption)
            << " (tap: " << (ad->link.empty() ? "nothing" : ad->link) << ")\n";
    if (net->banner_state() == platform::ads::BannerState::None) return;
    out << "banner: " << banner_text(h);
    if (const platform::ads::HouseCreative* banner = net->banner_creative())
        out << ' ' << quote(banner->caption);
    out << '\n';
}

Action look_command(const Args&) {
    return [](Host& h) {
        print_look(h.engine(), h.out());
        print_ads(h, h.out());
        if (auto objective = objective_line(h.engine()))
            h.out() << "objective " << *objective << '\n';
        return done();
    };
}

// The words `expect ad` and `expect banner` take: what on_screen_text and banner_text write.
const std::vector<std::string>& ad_words() {
    using platform::ads::HouseAdKind;
    // Built with the same naming function that on_screen_text() uses, so the accepted words and
    // the reported ones cannot drift apart.
    static const std::vector<std::string> words = {
        platform::ads::house_ad_kind_name(HouseAdKind::Interstitial),
        platform::ads::house_ad_kind_name(HouseAdKind::RewardedVideo),
        platform::ads::house_ad_kind_name(HouseAdKind::AppOpen), "none"};
    return words;
}
const std::vector<std::string>& banner_words() {
    static const std::vector<std::string> words = {"shown", "hidden", "none"};
    return words;
}

// What the network has on screen reads the word after the command, one of `words`.
Action expect_on_screen(const Args& a, const std::vector<std::string>& words,
                        std::string (*found)(Host&)) {
    std::string want = a.word(0);
    // A word outside the list could never match, so it is refused while parsing and does not turn
    // up later as a failed expectation.
    if (std::find(words.begin(), words.end(), want) == words.end())
        throw ScriptError(fmt::format("expected one of {}; got {}", joined(words, "|"), want));
    return [want, found](Host& h) {
        // Asks the network at run time through the function passed in; the ad and the banner
        // expectations differ only in that function and in the word list.
        std::string now = found(h);
        return now == want ? done() : failed("found " + now);
    };
}
Action expect_ad(const Args& a) {
    return expect_on_screen(a, ad_words(), on_screen_text);
}
Action expect_banner(const Args& a) {
    return expect_on_screen(a, banner_words(), banner_text);
}

// `ads WORD [VALUE]`: the network's settings, and the player at its ads.
Action ads_fill(const Args& a) {
    // The rate is a fraction from 0 to 1: "none" leaves it at 0, "all" makes it 1, and a
    // percentage of 25 becomes 0.25.
    double rate = 0;
    if (a.word(1) == "all")
        rate = 1;
    else if (a.word(1) != "none") {
        double p = a.non_negative(1, "P");
        if (p > 100) throw ScriptError("P is a percentage, 0 to 100; got " + a.word(1));
        rate = p / 100.0;
    }
    return [rate](Host& h) {
        house_ads(h).set_fill_rate(rate);
        return done();
    };
}

Action ads_latency(const Args& a) {
    double s = a.seconds(1, "S");
    return [s](Host& h) {
        house_ads(h).set_latency(s);
        return done();
    };
}

constexpr const char* kNoFullScreenAd = "there is no full-screen ad on screen";

Action ads_close(const Args&) {
    return [](Host& h) { return house_ads(h).close() ? done() : error(kNoFullScreenAd); };
}

Action ads_finish(const Args&) {
    return [](Host& h) {
        auto& net = house_ads(h);
        // Another kind of ad gets a message that names it. With no full-screen ad this test is
        // passed over, and the result of finish() decides.
        if (net.full_screen_kind() &&
            net.full_screen_kind() != platform::ads::HouseAdKind::RewardedVideo)
            return error(fmt::format("the ad on screen is an {} ad, not a rewarded video",
                                     on_screen_text(h)));
        return net.finish() ? done() : error(kNoFullScreenAd);
    };
}

Action ads_click(const Args&) {
    return [](Host& h) {
        return house_ads(h).click() ? done() : error("there is no ad on screen to tap");
    };
}

struct AdsWord {
    std::string_view word;
    // Also says whether a value is required: ads_command() compares its emptiness with the number
    // of arguments.
    std::string_view value;  // its value, for usage; empty: it takes none
    Action (*make)(const Args&);
};

constexpr std::array<AdsWord, 5> kAdsWords = {{
    {"fill", "all|none|P", ads_fill},
    {"latency", "S", ads_latency},
    {"close", "", ads_close},
    {"finish", "", ads_finish},
    {"click", "", ads_click},
}};

std::string ads_form(const AdsWord& w) {
    return w.value.empty() ? std::string(w.word) : fmt::format("{} {}", w.word, w.value);
}

std::string ads_usage() {
    std::vector<std::string> forms;
    // Joins the forms in table order, which gives "fill all|none|P | latency S | close | finish |
    // click".
    for (const AdsWord& w : kAdsWords) forms.push_back(ads_form(w));
    return joined(forms, " | ");
}

Action ads_command(const Args& a) {
    const std::string& what = a.word(0);
    auto it = std::find_if(kAdsWords.begin(), kAdsWords.end(),
                           [&](const AdsWord& w) { return w.word == what; });
    if (it == kAdsWords.end()) {
        std::vector<std::string> words;
        for (const AdsWord& w : kAdsWords) words.emplace_back(w.word);
        throw ScriptError("ads what? " + spoken_list(words));
    }
    const bool takes_value = !it->value.empty();
    // The command table allows one or two arguments for `ads` as a whole, so the exact number is
    // checked here. `ads fill` lacks its value and `ads close 3` has one too many; both get the
    // usage of that word alone.
    if (takes_value != (a.size() == 2)) throw ScriptError("usage: ads " + ads_form(*it));
    return it->make(a);
}

Action app_command(const Args& a) {
    if (a.word(0) != "pause" && a.word(0) != "resume")
        throw ScriptError("app what? pause or resume");
    bool pause = a.word(0) == "pause";
    return [pause](Host& h) {
        // False means that the game was already in the wanted state. That is an error, so a script
        // cannot pause twice without noticing.
        if (!h.set_app_paused(pause))
            return error(pause ? "the game is paused already" : "the game is not paused");
        return done();
    };
}

Action clock_command(const Args& a) {
    const std::string& w = a.word(0);
    // Takes a plus sign and one to ten digits, hence a length of 2 to 11. The largest, 9999999999,
    // fits 64 bits, so stoll() cannot overflow. "+60" gives 60, while "60", "+" and "-5" are
    // refused: the clock goes forward only.
    bool digits = w.size() > 1 && w.size() <= 11 && w[0] == '+' &&
                  std::all_of(w.begin() + 1, w.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digits)
        throw ScriptError("usage: clock +S, with S whole seconds (at most 10 digits); got " + w);
    std::int64_t s = std::stoll(w.substr(1));
    return [s](Host& h) {
        h.move_clock_on(s);
        return done();
    };
}

// ---------------------------------------------------------------- the table

struct CommandForm {
    // Two words for the expectations, such as "expect log", with a single space between them; the
    // lookup compares the whole text.
    std::string_view key;  // the command's word(s)
    // An owned string, unlike the views beside it, because some rows build theirs from the word
    // lists when the table is made.
    std::string args;      // what follows, for usage
    int min_args;
    int max_args;
    Action (*make)(const Args&);
    std::string_view meaning;
};

// Built on the first call and kept for good, so references and iterators into it stay valid. A new
// row is enough to make a command known to the parser, the help and, if it starts with "expect ",
// the list of expectations.
const std::vector<CommandForm>& command_forms() {
    // clang-format off
    static const std::vector<CommandForm> table = {
        {"load", "SCENE", 1, 1, load_command, "load a scene by name or build index as the game's code would, then run one frame"},
        {"frames", "N", 1, 1, frames_command, "run N frames at the host frame rate"},
        {"wait", "S", 1, 1, wait_command, "run the frames that cover S seconds of real time (S may be fractional)"},
        {"wait-until", "active|inactive OBJ [S]", 2, 3, wait_until_command, "run frames until OBJ is (in)active in the hierarchy, at most S seconds (default 60)"},
        {"tap", "OBJ", 1, 1, tap_command, "tap the centre of OBJ's rectangle: its button must be shown, interactable and uncovered there"},
        {"tap-at", "X Y", 2, 2, tap_at_command, "tap the reference screen (1280 x 720, y up from the bottom) at X Y, whatever is there"},
        {"call", "OBJ MESSAGE [ARG]", 2, 3, call_command, "send a by-name message to the components of OBJ (ARG: an integer, a float or a quoted string)"},
        {"move", "OBJ TARGET", 2, 2, move_command, "put OBJ at TARGET's world position; triggers fire in the following physics steps"},
        {"axis", "NAME VALUE", 2, 2, axis_command, "hold a virtual input axis at VALUE until changed"},
        {"push", "[--opened] FROM KEY=VALUE...", 1, 1000, push_command, "deliver a push message from FROM with its data; --opened: the player opened the game by tapping it"},
        {"set-pref", "KEY int|float|string VALUE", 3, 3, set_pref_command, "write the settings store"},
        {"timescale", "X", 1, 1, timescale_command, "set the game's time scale (0 to 100)"},
        {"expect scene", "NAME", 1, 1, expect_scene, "the loaded scene's name"},
        {"expect active", "OBJ", 1, 1, expect_active, "OBJ is active in the hierarchy"},
        {"expect inactive", "OBJ", 1, 1, expect_inactive, "OBJ is not active in the hierarchy"},
        {"expect text", "OBJ \"TEXT\"", 2, 2, expect_text, "the text on OBJ reads exactly TEXT"},
        {"expect interactable", "OBJ", 1, 1, expect_interactable, "the button on OBJ is interactable"},
        {"expect not-interactable", "OBJ", 1, 1, expect_not_interactable, "the button on OBJ is not interactable"},
        {"expect pref", "KEY VALUE", 2, 2, expect_pref_command, "the stored value (a missing key reads as 0, 0.0 or \"\")"},
        {"expect log", "\"SUB\"", 1, 1, expect_log, "some log line since the last mark contains SUB"},
        {"expect no-log", "\"SUB\"", 1, 1, expect_no_log, "no log line since the last mark contains SUB"},
        {"expect timescale", "X", 1, 1, expect_timescale, "the game's time scale"},
        {"mark", "", 0, 0, mark_command, "start a new log window for expect log"},
        {"look", "", 0, 0, look_command, "print the screen: the scene's name and its active objects as a tree, with texts, buttons, image fills, slider values, on-screen controls, and each element's rectangle and what covers it"},
        {"where", "OBJ", 1, 1, where_command, "print OBJ's position and heading, and its distance, compass direction and height from the robot or car you control, with the stick that heads there"},
        {"map", "[R]", 0, 1, map_command, "print a north-up map of R metres (default 100) around you: the robot, the car, the opponent, minimap markers and active triggers, with a legend"},
        {"scenes", "", 0, 0, scenes_command, "print the build list: each scene's build index and name"},
        {"screenshot", "FILE", 1, 1, screenshot_command, "save a PNG picture of what the screen shows now at FILE"},
        {"prefs", "", 0, 0, prefs_command, "print every stored key with its kind and value"},
        {"log", "", 0, 0, log_command, "print the log lines since the last mark"},
        {"ads", ads_usage(), 1, 2, ads_command, "the house ad network: its fill rate (P percent) and latency (seconds); the player closes the full-screen ad, watches the rewarded video to its end, or taps the ad"},
        {"app", "pause|resume", 1, 1, app_command, "the player leaves the game or comes back to it"},
        {"clock", "+S", 1, 1, clock_command, "move the game's UTC wall clock on by S whole seconds"},
        {"expect ad", joined(ad_words(), "|"), 1, 1, expect_ad, "the full-screen ad on screen"},
        {"expect banner", joined(banner_words(), "|"), 1, 1, expect_banner, "the ad banner at the top of the screen"},
    };
    // clang-format on
    return table;
}

// The space at the end is part of the prefix: cutting it off "expect log" leaves "log" with no
// blank in front.
constexpr std::string_view kExpect = "expect ";

std::string usage_of(const CommandForm& s) {
    return s.args.empty() ? std::string(s.key) : fmt::format("{} {}", s.key, s.args);
}

}  // namespace

const std::vector<std::string>& expect_kinds() {
    static const std::vector<std::string> kinds = [] {
        std::vector<std::string> out;
        for (const CommandForm& s : command_forms())
            if (s.key.starts_with(kExpect)) out.emplace_back(s.key.substr(kExpect.size()));
        return out;
    }();
    return kinds;
}

std::optional<Command> parse_command(std::string_view line, int line_number) {
    std::vector<Token> tokens = tokenize(line);
    // A line without tokens is no command and no error, and the caller gets nothing to run.
    if (tokens.empty()) return std::nullopt;
    if (tokens[0].any_quoted())
        throw ScriptError("a command starts with its name, not a quoted text");

    std::string key = tokens[0].text;
    std::size_t skip = 1;
    // Joins the first two words into one key, so `expect log "x"` looks up "expect log", skips two
    // tokens and leaves one argument.
    if (key == "expect") {
        if (tokens.size() < 2) throw ScriptError("expect what? " + spoken_list(expect_kinds()));
        key += ' ' + tokens[1].text;
        skip = 2;
    }
    auto& table = command_forms();
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const CommandForm& s) { return s.key == key; });
    if (it == table.end())
        throw ScriptError(fmt::format("unknown command {} (help lists them)", quote(key)));

    // The tokens are moved out, so `tokens` must not be read below; `key` holds its own copy of
    // the name.
    std::vector<Token> rest(
        std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(skip)),
        std::make_move_iterator(tokens.end()));
    std::string usage = usage_of(*it);
    // Every maker relies on this count when it reads its arguments by index, so it has to come
    // before the call to make.
    if (static_cast<int>(rest.size()) < it->min_args ||
        static_cast<int>(rest.size()) > it->max_args)
        throw ScriptError("usage: " + usage);

    Command c;
    c.line = line_number;
    c.source = std::string(trim(line));
    // Marks the commands that judge the game. In the table only expectations start with "expect";
    // wait-until is added because it can fail in the same way.
    c.check = key.starts_with("expect") || key == "wait-until";
    // A hand-back that loads a scene has it load at the start of the next frame.
    c.sees_work = key != "expect scene" && key != "scenes";
    // The arguments are checked in this call, so it may throw ScriptError; the action it returns
    // has not yet touched the host.
    c.run = it->make(Args(usage, std::move(rest)));
    return c;
}

const std::vector<CommandHelp>& command_help() {
    static const std::vector<CommandHelp> help = [] {
        std::vector<CommandHelp> out;
        // Keeps the order of the table, and shows the same usage line that a wrong number of
        // arguments gives.
        for (auto& s : command_forms()) out.push_back({usage_of(s), std::string(s.meaning)});
        return out;
    }();
    return help;
}

}  // namespace rr::app
