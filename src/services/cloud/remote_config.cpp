/*
 * Turns parameter values into text and back, and writes times for people to read. Defaults become
 * text through default_text, and RemoteConfigValue reads its text as a switch, a whole number or a
 * decimal on each call, caching nothing. Text that doesn't fit the asked type gives nullopt rather
 * than a guess.
 */
#include "services/cloud/remote_config.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <ctime>

namespace rr::platform {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool same_word(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as far into b as a is long.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string default_text(const RemoteDefault& value) {
    if (auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (auto* d = std::get_if<double>(&value)) return fmt::format("{}", *d);
    return std::get<std::string>(value);
}

std::optional<bool> RemoteConfigValue::as_bool() const {
    static constexpr std::array<std::string_view, 5> yes = {"true", "1", "yes", "y", "on"};
    // The empty word makes a value neither fetched nor registered read as off, just as the number
    // readers give 0.
    static constexpr std::array<std::string_view, 6> no = {"false", "0", "no", "n", "off", ""};
    std::string_view s = trimmed(text_);
    for (auto w : yes)
        if (same_word(s, w)) return true;
    for (auto w : no)
        if (same_word(s, w)) return false;
    return std::nullopt;
}

std::optional<double> RemoteConfigValue::as_double() const {
    std::string_view s = trimmed(text_);
    if (s.empty()) return 0.0;
    // std::from_chars takes a minus sign but no leading plus.
    if (s.front() == '+') s.remove_prefix(1);
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text must be used up, so "60s" is refused; from_chars also accepts "inf" and
    // "nan", which isfinite turns away.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> RemoteConfigValue::as_long() const {
    std::string_view s = trimmed(text_);
    if (s.empty()) return 0;
    std::string_view digits = s.front() == '+' ? s.substr(1) : s;
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
    if (ec == std::errc() && end == digits.data() + digits.size()) return whole;
    // A whole number written as a decimal, as a registered floating default reads.
    auto d = as_double();
    if (!d || std::trunc(*d) != *d) return std::nullopt;
    // Just inside the 64-bit range (about 9.22e18), so the cast below is always defined.
    if (*d < -9.2e18 || *d > 9.2e18) return std::nullopt;
    return static_cast<std::int64_t>(*d);
}

std::string date_time_text(std::int64_t unix_ms) {
    std::time_t t = static_cast<std::time_t>(unix_ms / 1000);
    std::tm local{};
    // localtime_r gives null when the year doesn't fit; the raw number is shown then.
    if (!localtime_r(&t, &local)) return fmt::format("{} ms", unix_ms);
    std::array<char, 64> buf{};
    std::size_t n = std::strftime(buf.data(), buf.size(), "%Y-%m-%d %H:%M:%S", &local);
    return std::string(buf.data(), n);
}

}  // namespace rr::platform
