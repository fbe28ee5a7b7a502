#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

void sound(SoundSource& s, const json& v, const Where& w, const SceneFiles& files) {
    readKeys(v, w, "sound", {
        {"clip", [&](const json& x, const std::string& f) { s.clip = text(x, w, f); }},
        {"loop", [&](const json& x, const std::string& f) { s.loop = boolean(x, w, f); }},
        {"playOnLoad", [&](const json& x, const std::string& f) { s.playOnLoad = boolean(x, w, f); }},
        {"volume", [&](const json& x, const std::string& f) { s.volume = number(x, w, f); }},
        {"music", [&](const json& x, const std::string& f) { s.music = boolean(x, w, f); }},
    });
    files.sound(s.clip, w);
}

}  // namespace eng::readers
