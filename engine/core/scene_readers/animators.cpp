/*
 * Turns JSON into the two kinds of animation a scene object can carry: named lists of sprite
 * frames, and clips made of keyed tracks with timed events. The entry points hand readKeys a table
 * of setters that check the shape of a value and write it into the component through a reference.
 * Keyed clips go down one level at a time, from animator to animClip to animTrack, and come back
 * by value to be appended. Rules that involve more than one key are checked after readKeys has
 * returned, since only then are all the given keys in place.
 */
#include "engine/core/scene_readers/readers.h"

#include <set>

namespace eng::readers {

namespace {

// Declared ahead because animClip calls it and its body comes later.
Animator::Track animTrack(const json& t, const Where& w, const std::string& f);

Animator::Clip animClip(const json& c, const Where& w, const std::string& f) {
    Animator::Clip clip;
    readKeys(c, w, f,
             {
                 {"length",
                  [&](const json& x, const std::string& ff) {
                      clip.length = number(x, w, ff, {0, 3600});
                  }},
                 {"loop", [&](const json& x, const std::string& ff) { clip.loop = boolean(x, w, ff); }},
                 {"events",
                  [&](const json& x, const std::string& ff) {
                      if (!x.is_array()) w.fail(ff, "expected a list of [time, operation]");
                      for (auto& e : x) {
                          // The pair is checked before e[0] and e[1] are read, because indexing
                          // past the end of a const json array is undefined. An entry such as
                          // [0.5, "open"] becomes one event at time 0.5.
                          if (!e.is_array() || e.size() != 2) w.fail(ff, "expected [time, operation], got " + e.dump());
                          clip.events.push_back({number(e[0], w, ff), text(e[1], w, ff)});
                      }
                  }},
                 {"tracks",
                  [&](const json& x, const std::string& ff) {
                      if (!x.is_array()) w.fail(ff, "expected a list of tracks");
                      for (auto& t : x) clip.tracks.push_back(animTrack(t, w, ff));
                  }},
             });
    return clip;
}

// Reads one track, then checks its keys against its property. The check has to wait until the end
// because "keys" may be read before "property".
Animator::Track animTrack(const json& t, const Where& w, const std::string& f) {
    Animator::Track track;
    readKeys(t, w, f,
             {
                 {"path", [&](const json& x, const std::string& ff) { track.path = text(x, w, ff); }},
                 {"property",
                  [&](const json& x, const std::string& ff) {
                      track.property = text(x, w, ff);
                      // Static, so the set is built once and shared by later calls.
                      static const std::set<std::string> known{"position", "rotation", "scale", "color", "sprite"};
                      if (!known.count(track.property))
                          w.fail(ff, "expected position, rotation, scale, color or sprite");
                  }},
                 {"keys",
                  [&](const json& x, const std::string& ff) {
                      if (!x.is_array()) w.fail(ff, "expected a list of [time, value...]");
                      for (auto& k : x) {
                          // At least two elements are needed, since k[1] is inspected below to
                          // tell the kind of key.
                          if (!k.is_array() || k.size() < 2) w.fail(ff, "expected [time, value...], got " + k.dump());
                          Animator::Key key;
                          key.time = number(k[0], w, ff);
                          // The type of the second element picks the kind of key: [0.5, "smile"]
                          // fills the sprite name and leaves value empty, while [0.5, 1, 2, 3]
                          // gives three numbers.
                          if (k[1].is_string()) key.sprite = k[1].get<std::string>();
                          else
                              for (std::size_t i = 1; i < k.size(); ++i) key.value.push_back(number(k[i], w, ff));
                          track.keys.push_back(std::move(key));
                      }
                  }},
             });
    // Sprite keys must hold no numbers, colour keys four, the rest three. Rotation may also give a
    // single number, so [1, 90] passes there but fails for position or scale. A text key on a
    // position track has 0 values and fails too.
    std::size_t want = track.property == "sprite" ? 0 : track.property == "color" ? 4 : 3;
    for (auto& k : track.keys)
        if (k.value.size() != want && !(track.property == "rotation" && k.value.size() == 1))
            w.fail(f + ".keys", track.property + " keys need " + std::to_string(want) + " values");
    return track;
}

}  // namespace

void spriteAnimator(SpriteAnimator& a, const json& v, const Where& w) {
    readKeys(v, w, "spriteAnimator",
             {
                 {"default", [&](const json& x, const std::string& f) { a.defaultClip = text(x, w, f); }},
                 {"playOnLoad", [&](const json& x, const std::string& f) { a.playOnLoad = boolean(x, w, f); }},
                 {"clips",
                  [&](const json& x, const std::string& f) {
                      if (!x.is_object()) w.fail(f, "expected {name: clip}");
                      for (auto& [name, c] : x.items()) {
                          SpriteAnimator::Clip clip;
                          readKeys(c, w, f + "." + name,
                                   {
                                       {"frames",
                                        [&](const json& fr, const std::string& ff) {
                                            // Refuses an empty list where it is given; a clip that
                                            // leaves out "frames" altogether is caught after
                                            // readKeys below.
                                            if (!fr.is_array() || fr.empty())
                                                w.fail(ff, "expected a list of sprite names");
                                            for (auto& n : fr) clip.frames.push_back(text(n, w, ff));
                                        }},
                                       {"fps",
                                        [&](const json& n, const std::string& ff) {
                                            clip.fps = number(n, w, ff, {0, 1000});
                                        }},
                                       {"loop",
                                        [&](const json& n, const std::string& ff) { clip.loop = boolean(n, w, ff); }},
                                   });
                          if (clip.frames.empty()) w.fail(f + "." + name + ".frames", "a clip needs frames");
                          a.clips[name] = std::move(clip);
                      }
                  }},
             });
    // Without a default, the first clip in the container's own order is taken. This must come
    // before the next check, which then only refuses a default that names no clip; no clips and no
    // default is accepted.
    if (a.defaultClip.empty() && !a.clips.empty()) a.defaultClip = a.clips.begin()->first;
    if (!a.defaultClip.empty() && !a.clips.count(a.defaultClip))
        w.fail("spriteAnimator.default", "no clip named " + a.defaultClip);
}

// Clips are appended in the order of the file's list; they are not keyed by name as the sprite
// animator's are.
void animator(Animator& a, const json& v, const Where& w) {
    readKeys(v, w, "animator",
             {
                 {"enabled", [&](const json& x, const std::string& f) { a.enabled = boolean(x, w, f); }},
                 {"clips",
                  [&](const json& x, const std::string& f) {
                      if (!x.is_array()) w.fail(f, "expected a list of clips");
                      for (auto& c : x) a.clips.push_back(animClip(c, w, f));
                  }},
             });
}

}  // namespace eng::readers
