/*
 * Keeps clips in a std::map, so a clip's address stays valid while other names are added beside
 * it.
 */
#include "audio/clip.hpp"

namespace rr::audio {

const Clip& ClipBank::add(std::string name, std::vector<float> samples) {
    Clip& c = clips_[name];
    c.name = std::move(name);
    c.samples = std::move(samples);
    return c;
}

const Clip* ClipBank::find(std::string_view name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : &it->second;
}

}  // namespace rr::audio
