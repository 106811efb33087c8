/*
 * Builds screen pieces by stacking small helpers: a child object is made, given a rectangle, and
 * then given the component that draws it or takes touches. Texts and pictures switch their raycast
 * target off, while covers, cards and button faces leave it on, and this decides which layer gets
 * a tap. The button builders all start from face_button and add their icon, label or picture as
 * children of the face. Listeners hold references that are checked at the moment of the call, so
 * they may outlive the objects they act on. ShownWith is the one part that goes on working after
 * the screen is built.
 */
#include "scenes/widgets.hpp"

#include "engine/ui/on_screen_control.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rr::scenes::widgets {

using platform::GameObject;

std::string element(const std::string& field, int i) {
    return field + "[" + std::to_string(i) + "]";
}

GameObject& child(GameObject& parent, std::string name, bool shown) {
    GameObject& o = parent.add_child(std::move(name));
    o.set_active(shown);
    return o;
}

// The box is measured from a point of the parent, so the same numbers land elsewhere under a
// different parent.
GameObject& placed(GameObject& o, const Box& box) {
    platform::rect_transform(o).place(box.at, box.offset, box.size);
    return o;
}

GameObject& group(GameObject& parent, std::string name, bool shown) {
    GameObject& o = child(parent, std::move(name), shown);
    platform::rect_transform(o).stretch();
    return o;
}

// The image keeps its raycast target on, which is what stops taps from reaching what lies below.
// Using picture() here would let them through.
GameObject& cover(GameObject& parent, std::string name, glm::vec4 colour, bool shown) {
    GameObject& o = group(parent, std::move(name), shown);
    o.add_component<platform::Image>().color = colour;
    return o;
}

GameObject& card(GameObject& parent, std::string name, const Box& box, glm::vec4 colour,
                 bool shown) {
    GameObject& o = placed(child(parent, std::move(name), shown), box);
    auto& face = o.add_component<platform::Image>();
    face.color = colour;
    face.corner_radius = theme::kRadius;
    return o;
}

namespace {

// Shared by both plain_text forms. With the raycast target off, a text lying on a button does not
// swallow the tap meant for the button.
platform::Text& add_plain_text(GameObject& o, std::string words) {
    auto& t = o.add_component<platform::Text>();
    t.text = std::move(words);
    t.raycast_target = false;
    return t;
}

}  // namespace

platform::Text& plain_text(GameObject& parent, std::string name, std::string words, const Box& box,
                           bool shown) {
    return add_plain_text(placed(child(parent, std::move(name), shown), box), std::move(words));
}

platform::Text& plain_text(GameObject& parent, std::string name, std::string words, bool shown) {
    return add_plain_text(child(parent, std::move(name), shown), std::move(words));
}

platform::Image& picture(GameObject& parent, std::string name, const Box& box, bool shown) {
    auto& i = placed(child(parent, std::move(name), shown), box).add_component<platform::Image>();
    i.raycast_target = false;
    return i;
}

platform::Text& title_text(GameObject& parent, std::string name, std::string words, const Box& box,
                           glm::vec4 ink, int size) {
    auto& t = plain_text(parent, std::move(name), std::move(words), box);
    t.face = platform::Text::Face::Bold;
    t.font_size = size;
    t.color = ink;
    return t;
}

platform::Text& icon(GameObject& parent, std::string name, char32_t code, const Box& box,
                     glm::vec4 ink, int size) {
    auto& t = plain_text(parent, std::move(name), platform::icon::utf8(code), box);
    // The code is a glyph of the icon font, so the face has to be switched along with the text.
    t.face = platform::Text::Face::Icons;
    t.font_size = size;
    t.color = ink;
    return t;
}

platform::Image& backing(GameObject& parent, std::string name, const Box& box, glm::vec4 colour,
                         float radius, bool shown) {
    auto& i = picture(parent, std::move(name), box, shown);
    i.color = colour;
    i.corner_radius = radius;
    return i;
}

// The parts are siblings inside a group that fills the parent, which is why each of them uses the
// anchor of the box itself. The group is returned, so hiding it hides the card and both texts. For
// a 260 x 210 box the texts are 228 wide; the heading spans 55 to 95 above the box centre and the
// body runs from 43 above it to 87 below.
GameObject& info_card(GameObject& parent, std::string name, std::string heading, std::string body,
                      const Box& box, bool shown) {
    GameObject& o = group(parent, std::move(name), shown);
    backing(o, "card", box, theme::kHudChip);
    const float inner = box.size.x - 2 * theme::kPadding;
    title_text(o, "heading", std::move(heading),
               {box.at, box.offset + glm::vec2(0, box.size.y * 0.5f - 30), {inner, 40}},
               theme::kAccent, theme::kLabelSize);
    plain_text(o, "text", std::move(body),
               {box.at, box.offset - glm::vec2(0, 22), {inner, box.size.y - 80}});
    return o;
}

// Each pixel is computed from its position alone. Row 0 counts as the top: rows above the hill
// line blend from the top colour to the horizon colour, and the rest is ground. The hill line
// waves between 0.53 and 0.63 of the height.
std::shared_ptr<platform::Texture> painted_scene(std::string name, glm::vec4 top, glm::vec4 horizon,
                                                 glm::vec4 ground) {
    constexpr int w = 128, h = 96;
    auto t = platform::Texture::blank(std::move(name), w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fy = static_cast<float>(y) / h;
            // Rolling hills on the horizon, a road from the foot towards them.
            const float hill = 0.58f + 0.05f * std::sin(static_cast<float>(x) * 0.09f);
            glm::vec4 c = fy < hill ? glm::mix(top, horizon, fy / hill) : ground;
            // Distance from the middle column as a share of the width. The road's half-width is
            // 0.04 at the hill line, about 5 pixels of 128, and grows by 0.3 for each unit of
            // height below it, so the road widens towards the viewer.
            const float road = std::abs(static_cast<float>(x) - w * 0.5f) / w;
            if (fy > hill && road < 0.04f + 0.3f * (fy - hill)) c = {0.25f, 0.26f, 0.28f, 1};
            // Byte offset of the pixel, with four bytes for each one in row order.
            const std::size_t p =
                (static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)) * 4;
            // Clamping comes before the cast, since converting a float that does not fit in a byte
            // is undefined. A channel of 0.5 is stored as 127.
            for (int k = 0; k < 4; ++k)
                t->rgba[p + static_cast<std::size_t>(k)] =
                    static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 1.0f) * 255.0f);
        }
    return t;
}

// The picture is read for its size here, so it must not be null. The face is white to leave the
// picture untinted, and everything laid on it lets taps through, so the whole card acts as the
// button.
platform::Button& picture_button(GameObject& parent, std::string name,
                                 std::shared_ptr<platform::Texture> picture, char32_t code,
                                 std::string label, std::function<void()> on_click,
                                 const Box& box) {
    platform::Button& b =
        face_button(parent, std::move(name), std::move(on_click), box, true, style::kPlain);
    GameObject& o = b.game_object();
    auto& face = *o.get_component<platform::Image>();
    face.corner_radius = theme::kRadius;
    face.sprite = platform::Sprite::create(
        picture, {0, 0, static_cast<float>(picture->width), static_cast<float>(picture->height)},
        {0.5f, 0.5f}, 100.0f);
    // The band takes 30% of the height, up to 56: a card 150 high gets 45, one 220 high gets 56.
    // The disc and icon are raised by half a band, which centres them in the part above it.
    const float band = std::min(56.0f, box.size.y * 0.3f);
    backing(o, "Disc", {anchor::centre, {0, band * 0.5f}, {band * 1.9f, band * 1.9f}},
            theme::kHudChip, 999.0f);
    icon(o, "Icon", code, {anchor::centre, {0, band * 0.5f}, {band * 1.5f, band * 1.5f}},
         theme::kOnHud, static_cast<int>(band * 1.3f));
    backing(o, "Band", {anchor::bottom, {0, band * 0.5f}, {box.size.x, band}}, theme::kHudChip,
            theme::kSmallRadius);
    auto& words = plain_text(o, "Label", std::move(label),
                             {anchor::bottom, {0, band * 0.5f}, {box.size.x - 20, band - 6}});
    words.face = platform::Text::Face::Bold;
    words.font_size = theme::kLabelSize;
    return b;
}

platform::ScrollText& scroll_text(GameObject& parent, std::string name, platform::Text& source,
                                  const Box& box, int size, glm::vec4 ink, glm::vec4 bar_colour) {
    GameObject& area = placed(child(parent, std::move(name)), box);
    // The area takes the drags; it draws nothing.
    area.add_component<platform::Image>().color = {0, 0, 0, 0};
    auto& scroll = area.add_component<platform::ScrollText>();
    // Only the drawing component is switched off; its string stays there for the scroller to use.
    source.set_enabled(false);
    scroll.source = source;
    // Two buttons share the right edge, so each is kept to half the height less 4. A box 80 high
    // gets buttons of 36, which take 72 of the 80.
    const float kSide = std::min(52.0f, box.size.y * 0.5f - 4.0f);
    // Anchored left with its centre at half its own width, so it starts at the box's left edge. In
    // a box 600 wide with buttons of 52 it is 540 wide, which leaves a gap of 8 before them.
    auto& view = plain_text(area, "view", "",
                            {anchor::left, {(box.size.x - kSide - 8) * 0.5f, 0},
                             {box.size.x - kSide - 8, box.size.y}});
    view.font_size = size;
    view.color = ink;
    scroll.view = view;
    const ButtonStyle look{bar_colour, true, theme::kOnAction, theme::kSmallRadius};
    platform::Ref<platform::ScrollText> s(scroll);
    // A page moves by one line less than the window shows, so a line of the old page stays in
    // view: with 8 lines shown, a tap moves 7.
    scroll.up = icon_button(area, "ScrollUp", platform::icon::kUp, "",
                            [s] { if (s) s->scroll_by(-s->lines_shown() + 1); },
                            {anchor::top_right, {-kSide * 0.5f, -kSide * 0.5f}, {kSide, kSide}},
                            true, look);
    scroll.down = icon_button(area, "ScrollDown", platform::icon::kDown, "",
                              [s] { if (s) s->scroll_by(s->lines_shown() - 1); },
                              {anchor::bottom_right, {-kSide * 0.5f, kSide * 0.5f}, {kSide, kSide}},
                              true, look);
    // What remains between the buttons, with 8 spare at each end. With full-size buttons this is
    // the height less 120, so a bar appears from a box height of 144. Below that, track and thumb
    // stay unset.
    const float length = box.size.y - 2 * kSide - 16;
    if (length < 24) return scroll;  // no room for a bar: the buttons say where more lies
    GameObject& track = backing(area, "track", {anchor::right, {-kSide * 0.5f, 0}, {10, length}},
                                theme::kMutedOnSurface, 5)
                            .game_object();
    scroll.track = track;
    scroll.thumb = backing(track, "thumb", {anchor::top, {0, -20}, {10, 40}}, bar_colour, 5)
                       .game_object();
    return scroll;
}

platform::Image& fill_bar(GameObject& parent, std::string name, const Box& box, bool shown) {
    auto& bar = picture(parent, std::move(name), box, shown);
    bar.set_fill_amount(0.0f);
    return bar;
}

platform::Slider& slider(GameObject& parent, std::string name, float min, float max,
                         const Box& box) {
    auto& s = placed(child(parent, std::move(name)), box).add_component<platform::Slider>();
    // The range is set first, so the starting value is applied against the new limits and not the
    // default ones.
    s.set_range(min, max);
    s.set_value(min);
    return s;
}

platform::Button& text_button(GameObject& parent, std::string name, std::string label,
                              std::function<void()> on_click, const Box& box, bool shown,
                              const ButtonStyle& look) {
    platform::Button& b =
        face_button(parent, std::move(name), std::move(on_click), box, shown, look.face);
    b.game_object().get_component<platform::Image>()->corner_radius = look.radius;
    GameObject& text = group(b.game_object(), "Label");
    // Replaces the stretch from group() with a box inset by the padding: a 200 x 80 button leaves
    // its label 168 x 72.
    platform::rect_transform(text).place(anchor::centre, {0, 0},
                                         box.size - glm::vec2(2 * theme::kPadding, 8));
    auto& words = text.add_component<platform::Text>();
    words.text = std::move(label);
    words.raycast_target = look.label_takes_taps;
    words.face = platform::Text::Face::Bold;
    words.font_size = theme::kLabelSize;
    words.color = look.ink;
    return b;
}

// Sizes everything from the face's own rectangle, so the face has to be placed before this is
// called. A face without an image still gets its icon and label; only the colour and corners are
// left out.
void mark(GameObject& face, char32_t code, std::string label, const ButtonStyle& look) {
    if (auto* image = face.get_component<platform::Image>()) {
        image->color = look.face;
        image->corner_radius = look.radius;
    }
    const glm::vec2 size = platform::rect_transform(face).size_delta;
    const float side = std::min(size.x, size.y);
    auto shown_icon = [&](glm::vec2 offset, float s) {
        auto& t = icon(face, "Icon", code, {anchor::centre, offset, {s, s}}, look.ink,
                       static_cast<int>(s * 0.8f));
        return &t;
    };
    if (label.empty()) {
        shown_icon({0, 0}, side * 0.7f);
        return;
    }
    platform::Text* words = nullptr;
    // The cut is at 0.8 of the width, so a face slightly wider than tall still stacks. On a 110 x
    // 110 face the icon is 55 high and ends about 14 below the centre, and the label begins about
    // 18 below it.
    if (size.y > size.x * 0.8f) {  // round or tall: the icon over its label
        shown_icon({0, side * 0.12f}, side * 0.5f);
        words = &plain_text(face, "Label", std::move(label),
                            {anchor::centre, {0, -side * 0.28f}, {size.x * 0.78f, side * 0.24f}});
        words->font_size = theme::kSmallSize;
    } else {  // wide: the icon before its label
        // For a 200 x 80 face the icon is 40 wide and centred 64 left of the middle, and the label
        // is 120 wide and centred 32 right of it, which leaves 16 between the two.
        const float s = std::min(size.y * 0.5f, 44.0f);
        shown_icon({-size.x * 0.5f + theme::kPadding + s * 0.5f, 0}, s);
        const float left = theme::kPadding * 1.5f + s;
        words = &plain_text(
            face, "Label", std::move(label),
            {anchor::centre, {left * 0.5f, 0}, {size.x - left - theme::kPadding, size.y - 8}});
        words->font_size = theme::kLabelSize;
    }
    words->face = platform::Text::Face::Bold;
    words->color = look.ink;
}

platform::Button& icon_button(GameObject& parent, std::string name, char32_t code,
                              std::string label, std::function<void()> on_click, const Box& box,
                              bool shown, const ButtonStyle& look) {
    platform::Button& b =
        face_button(parent, std::move(name), std::move(on_click), box, shown, look.face);
    mark(b.game_object(), code, std::move(label), look);
    return b;
}

platform::Button& face_button(GameObject& parent, std::string name, std::function<void()> on_click,
                              const Box& box, bool shown, glm::vec4 face) {
    GameObject& o = placed(child(parent, std::move(name), shown), box);
    o.add_component<platform::Image>().color = face;
    auto& b = o.add_component<platform::Button>();
    // An empty function is not registered, because calling one would throw. The button can get its
    // listener later.
    if (on_click) b.add_listener(std::move(on_click));
    return b;
}

platform::OnScreenControl& touch_control(GameObject& o, std::vector<std::string> axes) {
    // An image that is already there is kept, so a face that was coloured beforehand does not lose
    // its look.
    if (!o.get_component<platform::Image>()) o.add_component<platform::Image>();
    auto& c = o.add_component<platform::OnScreenControl>();
    c.axes = std::move(axes);
    return c;
}

// Pairs run in list order, so a follower that leads a later pair passes its new state on in the
// same update, while one that leads an earlier pair does so at the next. A pair with either object
// gone is skipped.
void ShownWith::update() {
    for (const Pair& p : pairs) {
        GameObject* f = p.follower.get();
        const GameObject* l = p.leader.get();
        if (!f || !l) continue;
        // Reads the leader's own switch, so a leader that is out of sight only because its parent
        // is hidden still counts as shown.
        const bool on = l->active_self() == p.same;
        if (f->active_self() != on) f->set_active(on);
    }
}

std::function<void()> set_shown(GameObject& o, bool shown) {
    return [target = platform::Ref<GameObject>(o), shown] {
        if (GameObject* live = target.get()) live->set_active(shown);
    };
}

// Hides first and then shows. Each half checks its own object, so if one panel is gone the other
// is still switched.
std::function<void()> swap_shown(GameObject& hide, GameObject& show) {
    return [hidden = set_shown(hide, false), shown = set_shown(show, true)] {
        hidden();
        shown();
    };
}

}  // namespace rr::scenes::widgets
