/*
 * Reads the three kinds of sprite, which share one table of setters and one final check. The plain
 * sprite uses the table as it is; the clipped and tiled ones add their own key to their copy
 * before handing it to readKeys. checkImage comes after that, because it compares fields that may
 * arrive in any order.
 */
#include "engine/core/scene_readers/readers.h"

namespace eng::readers {

namespace {

// The setters hold references to s, w and files, so the table must not outlive them.
std::map<std::string, Setter> spriteKeys(Sprite& s, const Where& w, const SceneFiles& files) {
    return {
        {"image", [&](const json& v, const std::string& f) { s.image = text(v, w, f); }},
        {"sprites",
         [&](const json& v, const std::string& f) {
             if (!v.is_object()) w.fail(f, "expected {name: file}");
             for (auto& [n, file] : v.items()) {
                 s.collection[n] = text(file, w, f + "." + n);
                 files.art(s.collection[n], w, f + "." + n);
             }
         }},
        {"size", [&](const json& v, const std::string& f) { s.size = vec2(v, w, f); }},
        {"pivot", [&](const json& v, const std::string& f) { s.pivot = vec2(v, w, f); }},
        {"color", [&](const json& v, const std::string& f) { s.color = color(v, w, f); }},
        {"order", [&](const json& v, const std::string& f) { s.sortingOrder = integer(v, w, f); }},
        {"enabled", [&](const json& v, const std::string& f) { s.enabled = boolean(v, w, f); }},
        {"offset", [&](const json& v, const std::string& f) { s.textureOffset = vec2(v, w, f); }},
        {"backdrop", [&](const json& v, const std::string& f) { s.backdrop = boolean(v, w, f); }},
        {"extend", [&](const json& v, const std::string& f) { s.extend = boolean(v, w, f); }},
        {"whole", [&](const json& v, const std::string& f) { s.whole = boolean(v, w, f); }},
    };
}

void checkImage(Sprite& s, const Where& w, const std::string& k, const SceneFiles& files) {
    if (s.image.empty()) w.fail(k + ".image", "a sprite needs an image");
    // The image may be a name from the sprite's own collection, whose files were already passed to
    // files.art while being read. With "sprites" {"open": "door.png"}, the image "open" is skipped
    // here, and any other name is treated as a file.
    if (!s.collection.count(s.image)) files.art(s.image, w, k + ".image");
    if (s.whole && s.extend) w.fail(k + ".whole", "art that goes on to the window's edges is never seen whole");
    // One side at 0 is enough to fail, so a size of 3 by 0 is refused.
    if (s.whole && (s.size.x <= 0 || s.size.y <= 0))
        w.fail(k + ".whole", "a sprite seen whole needs its size, above 0 on both sides");
}

}  // namespace

void sprite(Sprite& s, const json& v, const Where& w, const std::string& k, const SceneFiles& files) {
    readKeys(v, w, k, spriteKeys(s, w, files));
    checkImage(s, w, k, files);
}

void clipped(ClippedSprite& s, const json& v, const Where& w, const SceneFiles& files) {
    auto keys = spriteKeys(s, w, files);
    keys["clip"] = [&](const json& x, const std::string& f) {
        // All four elements must exist before they are indexed. Only width and height get a range,
        // which keeps them from being negative.
        if (!x.is_array() || x.size() != 4) w.fail(f, "expected [x, y, width, height]");
        s.clipX = number(x[0], w, f), s.clipY = number(x[1], w, f);
        s.clipWidth = number(x[2], w, f, {0, 1e6}), s.clipHeight = number(x[3], w, f, {0, 1e6});
    };
    readKeys(v, w, "clipped", keys);
    checkImage(s, w, "clipped", files);
}

void tiled(TiledSprite& s, const json& v, const Where& w, const SceneFiles& files) {
    auto keys = spriteKeys(s, w, files);
    keys["tile"] = [&](const json& x, const std::string& f) { s.tile = vec2(x, w, f); };
    readKeys(v, w, "tiled", keys);
    checkImage(s, w, "tiled", files);
    // Checked after reading, so a tile size left at its default is held to the same rule as one
    // from the file.
    if (s.tile.x <= 0 || s.tile.y <= 0) w.fail("tiled.tile", "tile size must be above 0");
}

}  // namespace eng::readers
