#include "engine/core/scene_loader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/behaviour.h"
#include "engine/core/data_file.h"
#include "engine/core/button.h"
#include "engine/core/errors.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace eng {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

/// Where a value came from, for messages: file, object and field.
struct Where {
    std::string file, object;
    [[noreturn]] void fail(const std::string& field, const std::string& what) const {
        std::string msg = file;
        if (!object.empty()) msg += ": object '" + object + "'";
        if (!field.empty()) msg += ": field '" + field + "'";
        throw DataError(msg + ": " + what);
    }
};

json readJsonFile(const fs::path& path, const std::string& shown) {
    std::optional<std::string> text = readDataFile(path);
    if (!text) throw DataError(shown + ": cannot be read");
    try {
        return json::parse(*text);
    } catch (const json::parse_error& e) {
        throw DataError(shown + ": not valid JSON (" + std::string(e.what()) + ")");
    }
}

/// A file reference inside the scenes folder: relative, without "..".
bool safeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    for (auto& part : fs::path(p))
        if (part == "..") return false;
    return true;
}

float number(const json& v, const Where& w, const std::string& field) {
    if (!v.is_number()) w.fail(field, "expected a number, got " + v.dump());
    return v.get<float>();
}

Vec3 vec3(const json& v, const Where& w, const std::string& field, Vec3 fallback) {
    if (v.is_number()) return {v.get<float>(), v.get<float>(), fallback.z};
    if (!v.is_array() || v.size() < 2 || v.size() > 3) w.fail(field, "expected [x, y] or [x, y, z], got " + v.dump());
    Vec3 r = fallback;
    for (std::size_t i = 0; i < v.size(); ++i) r[static_cast<int>(i)] = number(v[i], w, field);
    return r;
}

Vec2 vec2(const json& v, const Where& w, const std::string& field) {
    if (!v.is_array() || v.size() != 2) w.fail(field, "expected [x, y], got " + v.dump());
    return {number(v[0], w, field), number(v[1], w, field)};
}

Color color(const json& v, const Where& w, const std::string& field) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        auto hex = [&](std::size_t at) { return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f; };
        bool ok = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) w.fail(field, "expected \"#RRGGBB\" or \"#RRGGBBAA\", got " + v.dump());
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
    }
    if (!v.is_array() || v.size() < 3 || v.size() > 4) w.fail(field, "expected [r, g, b, a] or \"#RRGGBB\", got " + v.dump());
    Color c{number(v[0], w, field), number(v[1], w, field), number(v[2], w, field), v.size() == 4 ? number(v[3], w, field) : 1};
    return c;
}

bool boolean(const json& v, const Where& w, const std::string& field) {
    if (!v.is_boolean()) w.fail(field, "expected true or false, got " + v.dump());
    return v.get<bool>();
}

std::string text(const json& v, const Where& w, const std::string& field) {
    if (!v.is_string()) w.fail(field, "expected text, got " + v.dump());
    return v.get<std::string>();
}

int integer(const json& v, const Where& w, const std::string& field) {
    if (!v.is_number_integer()) w.fail(field, "expected a whole number, got " + v.dump());
    return v.get<int>();
}

/// Reads the keys of a component object through a table of setters; unknown keys are errors.
using Setter = std::function<void(const json&, const std::string& field)>;
void readKeys(const json& obj, const Where& w, const std::string& component,
              const std::map<std::string, Setter>& setters) {
    if (!obj.is_object()) w.fail(component, "expected an object, got " + obj.dump());
    for (auto& [k, v] : obj.items()) {
        auto it = setters.find(k);
        if (it == setters.end()) w.fail(component + "." + k, "unknown key");
        it->second(v, component + "." + k);
    }
}

class Builder {
public:
    Builder(World& world, const fs::path& root) : m_world(world), m_root(root) {}

    void build(const json& data, const std::string& file) {
        Where w{file, ""};
        if (!data.is_object()) w.fail("", "expected an object with \"objects\"");
        for (auto& [k, v] : data.items())
            if (k != "objects" && k != "name" && k != "comment") w.fail(k, "unknown key");
        if (!data.contains("objects") || !data["objects"].is_array()) w.fail("objects", "expected a list of objects");
        try {
            for (auto& entry : expand(data["objects"], file, 0)) object(entry.first, entry.second, nullptr);
            resolveReferences();
            checkBindings();
        } catch (...) {
            // Nothing half-built stays behind.
            for (Object* o : m_created) m_world.destroy(*o);
            throw;
        }
    }

private:
    using Entry = std::pair<json, std::string>;  // an object's data and its file

    std::vector<Entry> expand(const json& list, const std::string& file, int depth) {
        Where w{file, ""};
        if (!list.is_array()) w.fail("objects", "expected a list of objects");
        std::vector<Entry> out;
        for (const json& e : list) {
            if (!e.is_object()) w.fail("objects", "expected an object, got " + e.dump());
            if (e.contains("include")) expandInclude(e, file, depth, out);
            else if (e.contains("repeat")) expandRepeat(e, file, out);
            else out.push_back({e, file});
        }
        return out;
    }

    void expandInclude(const json& e, const std::string& file, int depth, std::vector<Entry>& out) {
        Where w{file, ""};
        std::string name = text(e["include"], w, "include");
        if (!safeRelative(name)) w.fail("include", "must be a path inside the scenes folder: " + name);
        if (depth > 8) w.fail("include", "includes nest too deep at " + name);
        std::string shown = "scenes/" + name + ".json";
        json inc = readJsonFile(m_root / (name + ".json"), shown);
        if (!inc.is_object() || !inc.contains("objects")) Where{shown, ""}.fail("objects", "expected a list of objects");
        std::vector<Entry> items = expand(inc["objects"], shown, depth + 1);
        json patch = e;
        patch.erase("include");
        if (!patch.empty()) {
            if (items.size() != 1) w.fail("include", shown + " has several objects, so it takes no overrides");
            items[0].first.merge_patch(patch);
        }
        for (auto& i : items) out.push_back(std::move(i));
    }

    static void substitute(json& j, int n) {
        if (j.is_string()) {
            std::string s = j.get<std::string>();
            if (s == "{i}") {
                j = n;
                return;
            }
            for (std::size_t at; (at = s.find("{i}")) != std::string::npos;) s.replace(at, 3, std::to_string(n));
            j = s;
        } else if (j.is_structured()) {
            for (auto& v : j) substitute(v, n);
        }
    }

    void expandRepeat(const json& e, const std::string& file, std::vector<Entry>& out) {
        Where w{file, e.value("name", std::string("(repeat)"))};
        int count = integer(e["repeat"], w, "repeat");
        if (count < 0 || count > 10000) w.fail("repeat", "count out of range");
        int from = e.contains("from") ? integer(e["from"], w, "from") : 1;
        json base = e;
        for (const char* k : {"repeat", "from", "step", "positions"}) base.erase(k);
        Vec3 start = base.contains("position") ? vec3(base["position"], w, "position", {}) : Vec3{};
        Vec3 step = e.contains("step") ? vec3(e["step"], w, "step", {}) : Vec3{};
        const json* positions = e.contains("positions") ? &e["positions"] : nullptr;
        if (positions && (!positions->is_array() || static_cast<int>(positions->size()) != count))
            w.fail("positions", "expected a list of " + std::to_string(count) + " positions");
        for (int k = 0; k < count; ++k) {
            json copy = base;
            substitute(copy, from + k);
            Vec3 p = positions ? vec3((*positions)[static_cast<std::size_t>(k)], w, "positions", {}) : start + step * static_cast<float>(k);
            copy["position"] = {p.x, p.y, p.z};
            out.push_back({std::move(copy), file});
        }
    }

    void object(const json& o, const std::string& file, Object* parent) {
        Where w{file, ""};
        if (!o.contains("name")) w.fail("name", "every object needs a name");
        w.object = text(o["name"], w, "name");
        if (w.object.empty()) w.fail("name", "must not be empty");
        Object& obj = m_world.create(w.object, parent);
        m_created.push_back(&obj);
        m_fileOf[&obj] = file;
        std::string comp;  // the one renderer an object may carry
        auto oneRenderer = [&](const std::string& k) {
            if (!comp.empty()) w.fail(k, "an object draws one thing; it already has '" + comp + "'");
            comp = k;
        };
        for (auto& [k, v] : o.items()) {
            if (k == "name" || k == "comment") continue;
            else if (k == "tag") obj.setTag(text(v, w, k));
            else if (k == "active") obj.setActive(boolean(v, w, k));
            else if (k == "position") obj.setLocalPosition(vec3(v, w, k, {}));
            else if (k == "rotation") obj.setLocalEulerAngles(v.is_number() ? Vec3{0, 0, v.get<float>()} : vec3(v, w, k, {}));
            else if (k == "scale") obj.setLocalScale(v.is_number() ? Vec3{v.get<float>(), v.get<float>(), 1} : vec3(v, w, k, {1, 1, 1}));
            else if (k == "sprite") oneRenderer(k), sprite(obj.add<Sprite>(), v, w, k);
            else if (k == "clipped") oneRenderer(k), clipped(obj.add<ClippedSprite>(), v, w);
            else if (k == "tiled") oneRenderer(k), tiled(obj.add<TiledSprite>(), v, w);
            else if (k == "text") oneRenderer(k), textLabel(obj.add<Text>(), v, w);
            else if (k == "collider") collider(obj.add<Collider>(), v, w);
            else if (k == "body") {
                RigidBody& body = obj.add<RigidBody>();
                readKeys(v, w, k, {{"gravity", [&](const json& x, const std::string& f) { body.useGravity = boolean(x, w, f); }}});
            }
            else if (k == "sound") sound(obj.add<SoundSource>(), v, w);
            else if (k == "particles") particles(obj.add<ParticleEffect>(), v, w);
            else if (k == "spriteAnimator") spriteAnimator(obj.add<SpriteAnimator>(), v, w);
            else if (k == "animator") animator(obj.add<Animator>(), v, w);
            else if (k == "camera") camera(obj.add<Camera>(), v, w);
            else if (k == "behaviours" || k == "children") continue;
            else w.fail(k, "unknown key");
        }
        if (o.contains("behaviours")) {
            if (!o["behaviours"].is_array()) w.fail("behaviours", "expected a list");
            for (const json& b : o["behaviours"]) behaviour(obj, b, w);
        }
        if (o.contains("children"))
            for (auto& entry : expand(o["children"], file, 0)) object(entry.first, entry.second, &obj);
    }

    void art(const std::string& file, const Where& w, const std::string& field) {
        if (!safeRelative(file)) w.fail(field, "must be a path inside scenes/art: " + file);
        std::error_code ec;
        if (!fs::exists(m_root / "art" / file, ec))
            m_world.trace().error(w.file + ": object '" + w.object + "': art file scenes/art/" + file + " is missing");
    }

    std::map<std::string, Setter> spriteKeys(Sprite& s, const Where& w) {
        return {
            {"image", [&](const json& v, const std::string& f) { s.image = text(v, w, f); }},
            {"sprites", [&](const json& v, const std::string& f) {
                 if (!v.is_object()) w.fail(f, "expected {name: file}");
                 for (auto& [n, file] : v.items()) {
                     s.collection[n] = text(file, w, f + "." + n);
                     art(s.collection[n], w, f + "." + n);
                 }
             }},
            {"size", [&](const json& v, const std::string& f) { s.size = vec2(v, w, f); }},
            {"pivot", [&](const json& v, const std::string& f) { s.pivot = vec2(v, w, f); }},
            {"color", [&](const json& v, const std::string& f) { s.color = color(v, w, f); }},
            {"order", [&](const json& v, const std::string& f) { s.sortingOrder = integer(v, w, f); }},
            {"enabled", [&](const json& v, const std::string& f) { s.enabled = boolean(v, w, f); }},
            {"offset", [&](const json& v, const std::string& f) { s.textureOffset = vec2(v, w, f); }},
        };
    }
    void checkImage(Sprite& s, const Where& w, const std::string& k) {
        if (s.image.empty()) w.fail(k + ".image", "a sprite needs an image");
        if (!s.collection.count(s.image)) art(s.image, w, k + ".image");
    }
    void sprite(Sprite& s, const json& v, const Where& w, const std::string& k) {
        readKeys(v, w, k, spriteKeys(s, w));
        checkImage(s, w, k);
    }
    void clipped(ClippedSprite& s, const json& v, const Where& w) {
        auto keys = spriteKeys(s, w);
        keys["clip"] = [&](const json& x, const std::string& f) {
            if (!x.is_array() || x.size() != 4) w.fail(f, "expected [x, y, width, height]");
            s.clipX = number(x[0], w, f), s.clipY = number(x[1], w, f);
            s.clipWidth = number(x[2], w, f), s.clipHeight = number(x[3], w, f);
        };
        readKeys(v, w, "clipped", keys);
        checkImage(s, w, "clipped");
    }
    void tiled(TiledSprite& s, const json& v, const Where& w) {
        auto keys = spriteKeys(s, w);
        keys["tile"] = [&](const json& x, const std::string& f) { s.tile = vec2(x, w, f); };
        readKeys(v, w, "tiled", keys);
        checkImage(s, w, "tiled");
        if (s.tile.x <= 0 || s.tile.y <= 0) w.fail("tiled.tile", "tile size must be above 0");
    }
    void textLabel(Text& t, const json& v, const Where& w) {
        readKeys(v, w, "text", {
            {"text", [&](const json& x, const std::string& f) { t.text = text(x, w, f); }},
            {"size", [&](const json& x, const std::string& f) { t.size = number(x, w, f); }},
            {"color", [&](const json& x, const std::string& f) { t.color = color(x, w, f); }},
            {"wrap", [&](const json& x, const std::string& f) { t.wrap = number(x, w, f); }},
            {"bold", [&](const json& x, const std::string& f) { t.bold = boolean(x, w, f); }},
            {"order", [&](const json& x, const std::string& f) { t.sortingOrder = integer(x, w, f); }},
            {"align", [&](const json& x, const std::string& f) {
                 t.align = text(x, w, f);
                 if (t.align != "left" && t.align != "center" && t.align != "right") w.fail(f, "expected left, center or right");
             }},
        });
    }
    void collider(Collider& c, const json& v, const Where& w) {
        readKeys(v, w, "collider", {
            {"size", [&](const json& x, const std::string& f) { c.size = vec3(x, w, f, {1, 1, 1}); }},
            {"center", [&](const json& x, const std::string& f) { c.center = vec3(x, w, f, {}); }},
            {"enabled", [&](const json& x, const std::string& f) { c.enabled = boolean(x, w, f); }},
        });
    }
    void sound(SoundSource& s, const json& v, const Where& w) {
        readKeys(v, w, "sound", {
            {"clip", [&](const json& x, const std::string& f) { s.clip = text(x, w, f); }},
            {"loop", [&](const json& x, const std::string& f) { s.loop = boolean(x, w, f); }},
            {"playOnLoad", [&](const json& x, const std::string& f) { s.playOnLoad = boolean(x, w, f); }},
            {"volume", [&](const json& x, const std::string& f) { s.volume = number(x, w, f); }},
            {"music", [&](const json& x, const std::string& f) { s.music = boolean(x, w, f); }},
        });
        if (!safeRelative(s.clip)) w.fail("sound.clip", "must be a file inside scenes/sounds: " + s.clip);
        std::error_code ec;
        if (!fs::exists(m_root / "sounds" / s.clip, ec))
            m_world.trace().error(w.file + ": object '" + w.object + "': sound file scenes/sounds/" + s.clip + " is missing");
    }
    void particles(ParticleEffect& pe, const json& v, const Where& w) {
        auto& p = pe.params;
        auto num = [&](float& dst) { return Setter([&](const json& x, const std::string& f) { dst = number(x, w, f); }); };
        readKeys(v, w, "particles", {
            {"image", [&](const json& x, const std::string& f) { p.image = text(x, w, f); art(p.image, w, f); }},
            {"duration", num(p.duration)}, {"rate", num(p.rate)},
            {"loop", [&](const json& x, const std::string& f) { p.loop = boolean(x, w, f); }},
            {"burst", [&](const json& x, const std::string& f) { p.burst = integer(x, w, f); }},
            {"lifetime", num(p.lifetime)}, {"lifetimeSpread", num(p.lifetimeSpread)},
            {"speed", num(p.speed)}, {"speedSpread", num(p.speedSpread)},
            {"angle", num(p.angle)}, {"spread", num(p.spread)}, {"gravity", num(p.gravity)},
            {"sizeStart", num(p.sizeStart)}, {"sizeEnd", num(p.sizeEnd)},
            {"colorStart", [&](const json& x, const std::string& f) { p.colorStart = color(x, w, f); }},
            {"colorEnd", [&](const json& x, const std::string& f) { p.colorEnd = color(x, w, f); }},
            {"palette", [&](const json& x, const std::string& f) {
                 if (!x.is_array()) w.fail(f, "expected a list of colours");
                 for (auto& c : x) p.palette.push_back(color(c, w, f));
             }},
            {"spin", num(p.spin)}, {"spinSpread", num(p.spinSpread)},
            {"area", [&](const json& x, const std::string& f) { p.area = vec2(x, w, f); }},
            {"order", [&](const json& x, const std::string& f) { p.sortingOrder = integer(x, w, f); }},
            {"playOnLoad", [&](const json& x, const std::string& f) { p.playOnLoad = boolean(x, w, f); }},
        });
    }
    void spriteAnimator(SpriteAnimator& a, const json& v, const Where& w) {
        readKeys(v, w, "spriteAnimator", {
            {"default", [&](const json& x, const std::string& f) { a.defaultClip = text(x, w, f); }},
            {"playOnLoad", [&](const json& x, const std::string& f) { a.playOnLoad = boolean(x, w, f); }},
            {"clips", [&](const json& x, const std::string& f) {
                 if (!x.is_object()) w.fail(f, "expected {name: clip}");
                 for (auto& [name, c] : x.items()) {
                     SpriteAnimator::Clip clip;
                     readKeys(c, w, f + "." + name, {
                         {"frames", [&](const json& fr, const std::string& ff) {
                              if (!fr.is_array() || fr.empty()) w.fail(ff, "expected a list of sprite names");
                              for (auto& n : fr) clip.frames.push_back(text(n, w, ff));
                          }},
                         {"fps", [&](const json& n, const std::string& ff) { clip.fps = number(n, w, ff); }},
                         {"loop", [&](const json& n, const std::string& ff) { clip.loop = boolean(n, w, ff); }},
                     });
                     if (clip.frames.empty()) w.fail(f + "." + name + ".frames", "a clip needs frames");
                     a.clips[name] = std::move(clip);
                 }
             }},
        });
        if (a.defaultClip.empty() && !a.clips.empty()) a.defaultClip = a.clips.begin()->first;
        if (!a.defaultClip.empty() && !a.clips.count(a.defaultClip)) w.fail("spriteAnimator.default", "no clip named " + a.defaultClip);
    }
    void animator(Animator& a, const json& v, const Where& w) {
        readKeys(v, w, "animator", {
            {"enabled", [&](const json& x, const std::string& f) { a.enabled = boolean(x, w, f); }},
            {"clips", [&](const json& x, const std::string& f) {
                 if (!x.is_array()) w.fail(f, "expected a list of clips");
                 for (auto& c : x) a.clips.push_back(animClip(c, w, f));
             }},
        });
    }
    Animator::Clip animClip(const json& c, const Where& w, const std::string& f) {
        Animator::Clip clip;
        readKeys(c, w, f, {
            {"length", [&](const json& x, const std::string& ff) { clip.length = number(x, w, ff); }},
            {"loop", [&](const json& x, const std::string& ff) { clip.loop = boolean(x, w, ff); }},
            {"events", [&](const json& x, const std::string& ff) {
                 if (!x.is_array()) w.fail(ff, "expected a list of [time, operation]");
                 for (auto& e : x) {
                     if (!e.is_array() || e.size() != 2) w.fail(ff, "expected [time, operation], got " + e.dump());
                     clip.events.push_back({number(e[0], w, ff), text(e[1], w, ff)});
                 }
             }},
            {"tracks", [&](const json& x, const std::string& ff) {
                 if (!x.is_array()) w.fail(ff, "expected a list of tracks");
                 for (auto& t : x) clip.tracks.push_back(animTrack(t, w, ff));
             }},
        });
        return clip;
    }
    Animator::Track animTrack(const json& t, const Where& w, const std::string& f) {
        Animator::Track track;
        readKeys(t, w, f, {
            {"path", [&](const json& x, const std::string& ff) { track.path = text(x, w, ff); }},
            {"property", [&](const json& x, const std::string& ff) {
                 track.property = text(x, w, ff);
                 static const std::set<std::string> known{"position", "rotation", "scale", "color", "sprite"};
                 if (!known.count(track.property)) w.fail(ff, "expected position, rotation, scale, color or sprite");
             }},
            {"keys", [&](const json& x, const std::string& ff) {
                 if (!x.is_array()) w.fail(ff, "expected a list of [time, value...]");
                 for (auto& k : x) {
                     if (!k.is_array() || k.size() < 2) w.fail(ff, "expected [time, value...], got " + k.dump());
                     Animator::Key key;
                     key.time = number(k[0], w, ff);
                     if (k[1].is_string()) key.sprite = k[1].get<std::string>();
                     else for (std::size_t i = 1; i < k.size(); ++i) key.value.push_back(number(k[i], w, ff));
                     track.keys.push_back(std::move(key));
                 }
             }},
        });
        std::size_t want = track.property == "sprite" ? 0 : track.property == "color" ? 4 : 3;
        for (auto& k : track.keys)
            if (k.value.size() != want && !(track.property == "rotation" && k.value.size() == 1))
                w.fail(f + ".keys", track.property + " keys need " + std::to_string(want) + " values");
        return track;
    }
    void camera(Camera& c, const json& v, const Where& w) {
        readKeys(v, w, "camera", {
            {"halfHeight", [&](const json& x, const std::string& f) { c.halfHeight = number(x, w, f); }},
            {"background", [&](const json& x, const std::string& f) { c.background = color(x, w, f); }},
        });
    }

    void behaviour(Object& obj, const json& b, const Where& w) {
        if (!b.is_object() || !b.contains("class")) w.fail("behaviours", "each behaviour needs a \"class\"");
        std::string cls = text(b["class"], w, "behaviours.class");
        const BehaviourRegistry::Entry* entry = m_world.registry().find(cls);
        if (!entry) w.fail("behaviours.class", "unknown behaviour " + cls);
        std::unique_ptr<Behaviour> made = entry->make();
        made->setClassName(cls);
        Behaviour& beh = obj.addBehaviour(std::move(made));
        for (auto& [k, v] : b.items()) {
            std::string f = cls + "." + k;
            if (k == "class") continue;
            if (k == "enabled") {
                beh.setEnabled(boolean(v, w, f));
                continue;
            }
            std::optional<FieldSlot> slot = beh.field(k);
            if (!slot) w.fail(f, "no such field");
            setField(*slot, v, w, f);
        }
    }

    void setField(const FieldSlot& slot, const json& v, const Where& w, const std::string& f) {
        using K = FieldSlot::Kind;
        switch (slot.kind) {
            case K::Float: *static_cast<float*>(slot.address) = number(v, w, f); break;
            case K::Int: *static_cast<int*>(slot.address) = integer(v, w, f); break;
            case K::Bool: *static_cast<bool*>(slot.address) = boolean(v, w, f); break;
            case K::Text: *static_cast<std::string*>(slot.address) = text(v, w, f); break;
            case K::Vec2: *static_cast<Vec2*>(slot.address) = vec2(v, w, f); break;
            case K::Vec3: *static_cast<Vec3*>(slot.address) = vec3(v, w, f, {}); break;
            case K::Color: *static_cast<Color*>(slot.address) = color(v, w, f); break;
            case K::Ref: m_refs.push_back({static_cast<ObjectRef*>(slot.address), text(v, w, f), w, f}); break;
            case K::RefList: {
                auto* list = static_cast<std::vector<ObjectRef>*>(slot.address);
                if (!v.is_array()) w.fail(f, "expected a list of object names");
                list->resize(v.size());
                for (std::size_t i = 0; i < v.size(); ++i) m_refs.push_back({&(*list)[i], text(v[i], w, f), w, f});
                break;
            }
        }
    }

    Object* byPath(const std::string& path) const {
        std::size_t slash = path.find('/');
        std::string first = path.substr(0, slash);
        Object* at = nullptr;
        for (Object* o : m_created)
            if (o->name() == first) {
                at = o;
                break;
            }
        while (at && slash != std::string::npos) {
            std::size_t next = path.find('/', slash + 1);
            std::string part = path.substr(slash + 1, next == std::string::npos ? std::string::npos : next - slash - 1);
            Object* found = nullptr;
            for (ObjectId id : at->children())
                if (Object* c = m_world.get(id); c && c->name() == part) found = c;
            at = found;
            slash = next;
        }
        return at;
    }

    void resolveReferences() {
        for (auto& r : m_refs) {
            Object* target = byPath(r.target);
            if (!target) r.where.fail(r.field, "refers to " + r.target + ", which the scene does not hold");
            *r.slot = ObjectRef{target->id(), &m_world, r.target};
        }
    }

    /// True when some behaviour the data put on `target` has an operation of that name.
    bool answers(const Object& target, const std::string& operation) const {
        for (auto& b : target.behaviours()) {
            const BehaviourRegistry::Entry* e = m_world.registry().find(b->className());
            if (e && std::find(e->operations.begin(), e->operations.end(), operation) != e->operations.end()) return true;
        }
        return false;
    }

    /// A button or an animation event that calls a name nobody on its target answers is a
    /// misspelt binding: fail now rather than let a press do nothing.
    void checkBindings() const {
        for (Object* o : m_created) {
            Where w{m_fileOf.at(o), o->name()};
            for (auto& b : o->behaviours()) {
                auto* button = dynamic_cast<Button*>(b.get());
                if (!button) continue;
                for (auto [field, op] : {std::pair{"Button.TouchDown", &button->TouchDown}, std::pair{"Button.TouchUp", &button->TouchUp}}) {
                    if (op->empty()) continue;
                    if (!button->targetObject) continue;  // pointed at its target in play (the Next button)
                    if (!answers(*button->targetObject, *op))
                        w.fail(field, "no behaviour on " + button->targetObject->name() + " has an operation " + *op);
                }
            }
            if (auto* a = o->get<Animator>())
                for (auto& clip : a->clips)
                    for (auto& e : clip.events)
                        if (!answers(*o, e.operation)) w.fail("animator.events", "no behaviour on " + o->name() + " has an operation " + e.operation);
        }
    }

    struct PendingRef {
        ObjectRef* slot;
        std::string target;
        Where where;
        std::string field;
    };
    World& m_world;
    fs::path m_root;
    std::vector<Object*> m_created;
    std::map<const Object*, std::string> m_fileOf;
    std::vector<PendingRef> m_refs;
};

}  // namespace

void FileSceneLibrary::instantiate(World& world, const std::string& scene) {
    std::string shown = "scenes/" + scene + ".json";
    if (!safeRelative(scene)) throw DataError(shown + ": not a scene name");
    fs::path file = m_root / (scene + ".json");
    std::error_code ec;
    if (!fs::exists(file, ec)) throw DataError(shown + ": no such scene");
    instantiateJson(world, readJsonFile(file, shown), shown);
}

void FileSceneLibrary::instantiateJson(World& world, const json& data, const std::string& file) {
    Builder(world, m_root).build(data, file);
}

}  // namespace eng
