/*
 * Builds a scene's objects into a World from JSON, and destroys them again when the data turns out
 * bad. FileSceneLibrary picks the file, readJsonFile() parses it, and a Builder made for that one
 * call does the rest. The Builder expands includes and repeats into plain entries, then creates
 * each object with its components, behaviours and children. References are only noted on the way
 * and filled in once the last object exists. The checks of bindings and prompts come last, because
 * they follow those references or look objects up by name.
 */
#include "engine/core/scene_loader.h"

#include "engine/core/ogg_length.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/button.h"
#include "engine/core/data_file.h"
#include "engine/core/errors.h"
#include "engine/core/registry.h"
#include "engine/core/scene_readers/readers.h"
#include "engine/core/world.h"

namespace eng {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

using namespace readers;

/// Follows a parse through the file, so that a number too large for any field (`1e999`) can be
/// named by its object and field like every other bad value: which object the parse was in
/// (by its "name", when that came first), and the keys below it.
class Locator : public nlohmann::json_sax<json> {
public:
    bool null() override { return value(); }
    bool boolean(bool) override { return value(); }
    bool number_integer(number_integer_t) override { return value(); }
    bool number_unsigned(number_unsigned_t) override { return value(); }
    bool number_float(number_float_t, const string_t&) override { return value(); }
    bool string(string_t& s) override {
        // Only a string that is an object's own value can be its name or class; the Step of an
        // array has no key.
        if (!m_path.empty() && !m_path.back().array) {
            if (m_path.back().key == "name") m_path.back().name = s;
            if (m_path.back().key == "class") m_path.back().cls = s;
        }
        return value();
    }
    bool binary(binary_t&) override { return value(); }
    bool start_object(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(true); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // The key stays in its Step after its value ends, so wherever the parse stops it tells the
        // field begun last. A key comes only inside an open object, so back() exists.
        m_path.back().key = k;
        return true;
    }
    bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception&) override {
        // The parser reports a number too large for a double here, with its text as the token.
        // Returning false ends the parse with m_path still standing, and where() reads the place
        // from it.
        m_token = token;
        return false;
    }
    /// The text of the number that stopped the parse.
    const std::string& token() const { return m_token; }

    /// Where the parse stopped: the object's name and the field.
    Where where(const std::string& file, std::string& field) const {
        std::size_t object = 0;  // the innermost scene object: an element of "objects" or "children"
        // Later matches overwrite earlier ones, so a child wins over its parent. The list's key
        // sits two steps above the object, with the array between them. When nothing matches,
        // object stays 0, which is the file's outermost value.
        for (std::size_t i = 1; i < m_path.size(); ++i)
            if (!m_path[i].array && m_path[i - 1].array && i >= 2 &&
                (m_path[i - 2].key == "objects" || m_path[i - 2].key == "children"))
                object = i;
        std::string name = object ? m_path[object].name : "";
        // A name written after the bad number has not been read yet, so the object is given by its
        // place in the list. open() counts an element before stepping into it, so the second
        // object already shows as 2.
        if (object && name.empty()) name = "(object " + std::to_string(m_path[object - 1].next) + " of its list)";
        std::vector<std::string> parts;
        // For a bad holdSeconds in a ParentalGate the steps are the object (key behaviours), an
        // array, and the behaviour (key holdSeconds). The parts start as "behaviours", which the
        // class name replaces, and then gain "holdSeconds". If "class" comes after the number, cls
        // is still empty and the field reads behaviours.holdSeconds.
        for (std::size_t i = object; i < m_path.size(); ++i) {
            const Step& s = m_path[i];
            if (s.array) continue;
            bool behaviour = i >= object + 2 && m_path[i - 1].array && m_path[i - 2].key == "behaviours";
            if (behaviour && !s.cls.empty()) parts.back() = s.cls;  // ParentalGate.holdSeconds, as the loader names it
            if (!s.key.empty()) parts.push_back(s.key);
        }
        field.clear();
        for (const std::string& part : parts) field += (field.empty() ? "" : ".") + part;
        return Where{file, name};
    }

private:
    // One object or array that is still open. Objects use key, name and cls; arrays use only next.
    struct Step {
        bool array = false;
        std::string key, name, cls;
        std::size_t next = 0;  // elements of an array seen so far
    };
    bool value() {
        if (!m_path.empty() && m_path.back().array) ++m_path.back().next;
        return true;
    }
    bool open(bool array) {
        // The new object or array is itself an element of the list around it, so it is counted
        // there before its own Step goes on top.
        value();
        Step s;
        s.array = array;
        m_path.push_back(std::move(s));
        return true;
    }
    bool close() {
        m_path.pop_back();
        return true;
    }
    std::vector<Step> m_path;
    std::string m_token;
};

json readJsonFile(const fs::path& path, const std::string& shown) {
    std::string problem;
    std::optional<std::string> text = readDataFile(path, &problem);
    if (!text) throw DataError(shown + ": " + problem);
    // The handler for json::exception has to stay last: the other two types derive from it, and it
    // would take their errors with a less exact message.
    try {
        return json::parse(*text);
    } catch (const json::parse_error& e) {
        throw DataError(shown + ": not valid JSON (" + std::string(e.what()) + ")");
    } catch (const json::out_of_range&) {
        // A number beyond what a double holds: name where it stands.
        Locator at;
        // The exception does not tell the object or field, so the same text is parsed a second
        // time with the Locator listening; it stops at the same number.
        json::sax_parse(*text, &at);
        std::string field;
        Where w = at.where(shown, field);
        w.fail(field, "the number " + at.token().substr(0, 40) + " is outside " + rangeText(kAnyNumber));
    } catch (const json::exception& e) {
        throw DataError(shown + ": not valid JSON (" + std::string(e.what()) + ")");
    }
}

// Serves for one build(): m_created, m_fileOf and m_refs fill up during it and are not cleared
// afterwards.
class Builder {
public:
    Builder(World& world, const fs::path& root) : m_world(world), m_root(root), m_files{root, world.trace()} {}

    void build(const json& data, const std::string& file) {
        Where w{file, ""};
        if (!data.is_object()) w.fail("", "expected an object with \"objects\"");
        for (auto& [k, v] : data.items())
            if (k != "objects" && k != "name" && k != "comment") w.fail(k, "unknown key");
        if (!data.contains("objects") || !data["objects"].is_array()) w.fail("objects", "expected a list of objects");
        // The order of the steps matters. A reference may name an object that comes later in the
        // file, so all objects are made before any is resolved, and checkBindings() follows
        // Button::targetObject, which resolveReferences() may have just set. The tests above need
        // no undoing, since no object exists yet.
        try {
            for (auto& entry : expand(data["objects"], file, 0)) object(entry.first, entry.second, nullptr);
            resolveReferences();
            checkBindings();
            checkPrompts();
        } catch (...) {
            // Nothing half-built stays behind.
            for (Object* o : m_created) m_world.destroy(*o);
            throw;
        }
    }

private:
    using Entry = std::pair<json, std::string>;  // an object's data and its file

    // Returns the entries in list order, each paired with the file its data came from, because
    // includes mix objects of several files and a message must name the right one. "include" is
    // looked for before "repeat", so an entry with both is treated as an include.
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
        // The list of the scene file has depth 0 and an included list one more than the list that
        // names it, so a list at depth 9 can include nothing further.
        if (depth > 8) w.fail("include", "includes nest too deep at " + name);
        std::string shown = "scenes/" + name + ".json";
        std::error_code ec;
        if (!fs::exists(m_root / (name + ".json"), ec))
            w.fail("include", shown + ": cannot be read, there is no such file");
        json inc = readJsonFile(m_root / (name + ".json"), shown);
        if (!inc.is_object() || !inc.contains("objects"))
            Where{shown, ""}.fail("objects", "expected a list of objects");
        std::vector<Entry> items = expand(inc["objects"], shown, depth + 1);
        // What stands beside "include" is laid over the included object as a JSON merge patch:
        // nested objects merge key by key, a list such as position or behaviours is replaced
        // whole, and a null removes the key. Even a lone "comment" counts as an override, and so
        // needs a file with exactly one object. The entry keeps the included file's name for
        // messages.
        json patch = e;
        patch.erase("include");
        if (!patch.empty()) {
            if (items.size() != 1) w.fail("include", shown + " has several objects, so it takes no overrides");
            items[0].first.merge_patch(patch);
        }
        for (auto& i : items) out.push_back(std::move(i));
    }

    // Puts n in place of {i} in the string values below j, at any depth, but not in keys. A string
    // that is just {i} becomes a number, so that it can fill a numeric field, while "Tile{i}" with
    // n = 3 becomes the text "Tile3". The loop ends because a written number never contains a new
    // {i}.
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

    // Makes count copies of one entry, with {i} running up from "from", or from 1 without it. With
    // repeat 3, position [1,0,0] and step [2,0,0] the copies stand at x = 1, 3 and 5. A
    // "positions" list takes the place of both position and step, and a count of 0 adds nothing.
    void expandRepeat(const json& e, const std::string& file, std::vector<Entry>& out) {
        Where w{file, e.value("name", std::string("(repeat)"))};
        int count = integer(e["repeat"], w, "repeat");
        if (count < 0 || count > 10000) w.fail("repeat", "count out of range");
        int from = e.contains("from") ? integer(e["from"], w, "from") : 1;
        json base = e;
        // These keys steer the repeat itself; left in the copies, object() would refuse them as
        // unknown.
        for (const char* k : {"repeat", "from", "step", "positions"}) base.erase(k);
        // Read once, before any substitution, so {i} has no effect in position; step or positions
        // is what moves the copies apart.
        Vec3 start = base.contains("position") ? vec3(base["position"], w, "position", {}) : Vec3{};
        Vec3 step = e.contains("step") ? vec3(e["step"], w, "step", {}) : Vec3{};
        const json* positions = e.contains("positions") ? &e["positions"] : nullptr;
        if (positions && (!positions->is_array() || static_cast<int>(positions->size()) != count))
            w.fail("positions", "expected a list of " + std::to_string(count) + " positions");
        for (int k = 0; k < count; ++k) {
            json copy = base;
            substitute(copy, from + k);
            Vec3 p = positions ? vec3((*positions)[static_cast<std::size_t>(k)], w, "positions", {})
                               : start + step * static_cast<float>(k);
            copy["position"] = {p.x, p.y, p.z};
            out.push_back({std::move(copy), file});
        }
    }

    // Creates one object, then its behaviours, then its children by calling itself. A parent
    // therefore always stands before its children in m_created, the order in which byPath()
    // searches.
    void object(const json& o, const std::string& file, Object* parent) {
        Where w{file, ""};
        if (!o.contains("name")) w.fail("name", "every object needs a name");
        w.object = text(o["name"], w, "name");
        if (w.object.empty()) w.fail("name", "must not be empty");
        if (w.object.size() > kMostNameBytes)
            Where{file, w.object.substr(0, 40) + "..."}.fail(
                "name", "longer than " + std::to_string(kMostNameBytes) + " bytes");
        Object& obj = m_world.create(w.object, parent);
        // Recorded before any component is read, so that a bad value further down still gets this
        // object destroyed by build().
        m_created.push_back(&obj);
        m_fileOf[&obj] = file;
        std::string comp;  // the one renderer an object may carry
        // Called ahead of add() in the branches below, so a second renderer is refused before it
        // is put on the object.
        auto oneRenderer = [&](const std::string& k) {
            if (!comp.empty()) w.fail(k, "an object draws one thing; it already has '" + comp + "'");
            comp = k;
        };
        // items() gives the keys in sorted order, not in the order of the file, so no branch may
        // count on another key having come first. Behaviours and children wait until after the
        // loop, when the object has all its components.
        for (auto& [k, v] : o.items()) {
            if (k == "name" || k == "comment") continue;
            else if (k == "tag") obj.setTag(text(v, w, k));
            else if (k == "active") obj.setActive(boolean(v, w, k));
            else if (k == "position") obj.setLocalPosition(vec3(v, w, k, {}));
            else if (k == "rotation")
                obj.setLocalEulerAngles(v.is_number() ? Vec3{0, 0, number(v, w, k)} : vec3(v, w, k, {}));
            else if (k == "scale") obj.setLocalScale(vec3(v, w, k, {1, 1, 1}));
            else if (k == "sprite") oneRenderer(k), sprite(obj.add<Sprite>(), v, w, k, m_files);
            else if (k == "clipped") oneRenderer(k), clipped(obj.add<ClippedSprite>(), v, w, m_files);
            else if (k == "tiled") oneRenderer(k), tiled(obj.add<TiledSprite>(), v, w, m_files);
            else if (k == "text") oneRenderer(k), textLabel(obj.add<Text>(), v, w);
            else if (k == "collider") collider(obj.add<Collider>(), v, w);
            else if (k == "modal") modal(obj.add<Modal>(), v, w);
            else if (k == "body") body(obj.add<RigidBody>(), v, w);
            else if (k == "sound") sound(obj.add<SoundSource>(), v, w, m_files);
            else if (k == "particles") particles(obj.add<ParticleEffect>(), v, w, m_files);
            else if (k == "spriteAnimator") spriteAnimator(obj.add<SpriteAnimator>(), v, w);
            else if (k == "animator") animator(obj.add<Animator>(), v, w);
            else if (k == "camera") camera(obj.add<Camera>(), v, w);
            else if (k == "prompt") prompt(obj.add<Prompt>(), v, w, m_files);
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

    void behaviour(Object& obj, const json& b, const Where& w) {
        if (!b.is_object() || !b.contains("class")) w.fail("behaviours", "each behaviour needs a \"class\"");
        std::string cls = text(b["class"], w, "behaviours.class");
        const BehaviourRegistry::Entry* entry = m_world.registry().find(cls);
        if (!entry) w.fail("behaviours.class", "unknown behaviour " + cls);
        std::unique_ptr<Behaviour> made = entry->make();
        // answers() finds a behaviour's operations in the registry by this name; without it,
        // bindings to this behaviour would be reported as misspelt.
        made->setClassName(cls);
        Behaviour& beh = obj.addBehaviour(std::move(made));
        for (auto& [k, v] : b.items()) {
            std::string f = cls + "." + k;
            if (k == "class") continue;
            // Taken before the field table is asked, so a behaviour's own field called "enabled"
            // could not be set from scene data.
            if (k == "enabled") {
                beh.setEnabled(boolean(v, w, f));
                continue;
            }
            std::optional<FieldSlot> slot = beh.field(k);
            if (!slot) w.fail(f, "no such field");
            setField(*slot, v, w, f);
        }
    }

    // Writes the value straight into the behaviour through the slot's untyped address. The casts
    // check nothing, so the slot's kind must match the real type of the field. A number without a
    // range of its own is held to kAnyNumber.
    void setField(const FieldSlot& slot, const json& v, const Where& w, const std::string& f) {
        using K = FieldSlot::Kind;
        switch (slot.kind) {
        case K::Float:
            *static_cast<float*>(slot.address) = number(v, w, f, slot.range.value_or(kAnyNumber));
            break;
        case K::Int:
            *static_cast<int*>(slot.address) = integer(v, w, f, slot.range.value_or(kAnyNumber));
            break;
        case K::Bool:
            *static_cast<bool*>(slot.address) = boolean(v, w, f);
            break;
        case K::Text:
            *static_cast<std::string*>(slot.address) = text(v, w, f);
            break;
        case K::Vec2:
            *static_cast<Vec2*>(slot.address) = vec2(v, w, f);
            break;
        case K::Vec3:
            *static_cast<Vec3*>(slot.address) = vec3(v, w, f, {});
            break;
        case K::Color:
            *static_cast<Color*>(slot.address) = color(v, w, f);
            break;
        case K::Ref:
            // The target may not be created yet, so only the slot, the name and the place for a
            // message are kept for resolveReferences().
            m_refs.push_back({static_cast<ObjectRef*>(slot.address), text(v, w, f), w, f});
            break;
        case K::RefList: {
            auto* list = static_cast<std::vector<ObjectRef>*>(slot.address);
            if (!v.is_array()) w.fail(f, "expected a list of object names");
            // The list gets its full size before addresses of its elements are taken. Growing it
            // afterwards could move the elements and leave the pending slots pointing at freed
            // memory.
            list->resize(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) m_refs.push_back({&(*list)[i], text(v[i], w, f), w, f});
            break;
        }
        }
    }

    // Finds an object by name or by a path such as "panel/row/icon". The first part may be at any
    // depth, and the earliest created object of that name is taken; each further part must be a
    // direct child of the one before. Only objects of this build can start a path. Returns null as
    // soon as a part is missing.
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
            // The search runs on after a match, so of several children with the same name the last
            // one is taken.
            for (ObjectId id : at->children())
                if (Object* c = m_world.get(id); c && c->name() == part) found = c;
            at = found;
            slash = next;
        }
        return at;
    }

    void resolveReferences() {
        // The slots point into fields of behaviours made by this build, so those behaviours must
        // still be alive here.
        for (auto& r : m_refs) {
            Object* target = byPath(r.target);
            if (!target) r.where.fail(r.field, "refers to " + r.target + ", which the scene does not hold");
            *r.slot = ObjectRef{target->id(), &m_world, r.target};
        }
    }

    /// True when some behaviour the data put on `target` has an operation of that name.
    bool answers(const Object& target, const std::string& operation) const {
        for (auto& b : target.behaviours()) {
            // A behaviour whose class name is not in the registry counts as having no operations.
            const BehaviourRegistry::Entry* e = m_world.registry().find(b->className());
            if (e && std::find(e->operations.begin(), e->operations.end(), operation) != e->operations.end())
                return true;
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
                // The pairs join each binding to the field name shown in the message; a new kind
                // of binding on Button needs a pair here to be checked.
                for (auto [field, op] : {std::pair{"Button.TouchDown", &button->TouchDown},
                                         std::pair{"Button.TouchUp", &button->TouchUp}}) {
                    if (op->empty()) continue;
                    if (!button->targetObject) continue;  // pointed at its target in play (the Next button)
                    if (!answers(*button->targetObject, *op))
                        w.fail(field, "no behaviour on " + button->targetObject->name() + " has an operation " + *op);
                }
            }
            // Animation events have no target of their own: the operation must belong to a
            // behaviour on the same object as the Animator.
            if (auto* a = o->get<Animator>())
                for (auto& clip : a->clips)
                    for (auto& e : clip.events)
                        if (!answers(*o, e.operation))
                            w.fail("animator.events",
                                   "no behaviour on " + o->name() + " has an operation " + e.operation);
        }
    }

    /// A drag step's destinations are objects of the scene, like any reference.
    void checkPrompts() {
        // The names are only checked and stay text in the steps. They follow the rules of
        // byPath(), so a path with slashes is allowed as well.
        for (Object* o : m_created)
            if (auto* p = o->get<Prompt>())
                for (const Prompt::Step& s : p->steps)
                    for (const std::string& to : s.to)
                        if (!byPath(to))
                            Where{m_fileOf.at(o), o->name()}.fail("prompt.to",
                                                                  "names " + to + ", which the scene does not hold");
    }

    // A reference waiting for its target. The file and object are held by value in where, since
    // the object() call that noted them has returned by the time a message is needed.
    struct PendingRef {
        ObjectRef* slot;
        std::string target;
        Where where;
        std::string field;
    };
    World& m_world;
    fs::path m_root;
    SceneFiles m_files;
    std::vector<Object*> m_created;
    // Kept for the checks that run after all objects exist, when the file an object came from is
    // no longer at hand.
    std::map<const Object*, std::string> m_fileOf;
    std::vector<PendingRef> m_refs;
};

}  // namespace

double FileSceneLibrary::soundSeconds(const std::string& clip) const {
    // Two dots anywhere in the name give 0, even within a file name such as "a..b.ogg".
    if (clip.find("..") != std::string::npos) return 0;  // only files of the sounds folder
    return oggVorbisFileSeconds(m_root / "sounds" / clip).value_or(0);
}

void FileSceneLibrary::instantiate(World& world, const std::string& scene) {
    std::string shown = "scenes/" + scene + ".json";
    if (!safeRelative(scene)) throw DataError(shown + ": not a scene name");
    // chain.json lies in the same folder as the scenes, so without this test the name would lead
    // to a real file.
    if (scene == "chain") throw DataError(shown + ": the chain of scenes, not a scene");
    fs::path file = m_root / (scene + ".json");
    // With an error code, exists() answers false on trouble instead of throwing a
    // filesystem_error, so the caller gets a DataError in that case too.
    std::error_code ec;
    if (!fs::exists(file, ec)) throw DataError(shown + ": no such scene");
    instantiateJson(world, readJsonFile(file, shown), shown);
}

const SceneChain& FileSceneLibrary::chain() {
    // Read at the first call and then kept, so later changes to the file are not seen. If reading
    // throws, m_chain stays unset and the next call tries again. The returned reference points
    // into this library and must not outlive it.
    if (!m_chain) m_chain = SceneChain::read(m_root);
    return *m_chain;
}

// Each call has a fresh Builder, so references reach only objects from this data, and a failed
// build leaves alone what the world held before.
void FileSceneLibrary::instantiateJson(World& world, const json& data, const std::string& file) {
    Builder(world, m_root).build(data, file);
}

}  // namespace eng
