/*
 * Reads a particle effect's settings straight into its params. Most fields are plain floats, so a
 * small helper makes their setters and takes the range as an argument; the other types have
 * setters written out.
 */
#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

void particles(ParticleEffect& pe, const json& v, const Where& w, const SceneFiles& files) {
    auto& p = pe.params;
    // Makes the setter for one float field. The range is captured by copy because it is a
    // parameter that is gone once num returns, while dst refers to the field itself and stays
    // valid as long as the effect does. Fields given no range, such as speed and angle, use
    // kAnyNumber.
    auto num = [&](float& dst, NumberRange r = kAnyNumber) {
        return Setter([&, r](const json& x, const std::string& f) { dst = number(x, w, f, r); });
    };
    // Seconds and counts bounded, so that no effect can fill the memory with particles.
    const NumberRange seconds{0, 3600}, perSecond{0, 10000}, size{0, 1000};
    readKeys(v, w, "particles",
             {
                 {"image",
                  [&](const json& x, const std::string& f) {
                      p.image = text(x, w, f);
                      files.art(p.image, w, f);
                  }},
                 {"duration", num(p.duration, seconds)},
                 {"rate", num(p.rate, perSecond)},
                 {"loop", [&](const json& x, const std::string& f) { p.loop = boolean(x, w, f); }},
                 {"burst",
                  [&](const json& x, const std::string& f) {
                      // A whole number, so it can't go through num, which binds to floats.
                      p.burst = integer(x, w, f, {0, 10000});
                  }},
                 {"lifetime", num(p.lifetime, seconds)},
                 {"lifetimeSpread", num(p.lifetimeSpread, seconds)},
                 {"speed", num(p.speed)},
                 {"speedSpread", num(p.speedSpread)},
                 {"angle", num(p.angle)},
                 {"spread", num(p.spread)},
                 {"gravity", num(p.gravity)},
                 {"sizeStart", num(p.sizeStart, size)},
                 {"sizeEnd", num(p.sizeEnd, size)},
                 {"colorStart", [&](const json& x, const std::string& f) { p.colorStart = color(x, w, f); }},
                 {"colorEnd", [&](const json& x, const std::string& f) { p.colorEnd = color(x, w, f); }},
                 {"palette",
                  [&](const json& x, const std::string& f) {
                      if (!x.is_array()) w.fail(f, "expected a list of colours");
                      // Colours are added to whatever the palette already holds, in the order of
                      // the list.
                      for (auto& c : x) p.palette.push_back(color(c, w, f));
                  }},
                 {"spin", num(p.spin)},
                 {"spinSpread", num(p.spinSpread)},
                 {"area", [&](const json& x, const std::string& f) { p.area = vec2(x, w, f); }},
                 {"order", [&](const json& x, const std::string& f) { p.sortingOrder = integer(x, w, f); }},
                 {"playOnLoad", [&](const json& x, const std::string& f) { p.playOnLoad = boolean(x, w, f); }},
             });
}

}  // namespace eng::readers
