/*
 * Turns an animator's clips and play head into values on a tree of objects. A step first settles
 * pending reset and restart requests, then moves the head clip by clip, calling handlers for the
 * events it passes, and finally writes the clip's tracks at the new time. Targets are looked up by
 * path at each use, so a child that has gone is skipped. Starting values must be recorded before
 * the first pose is written, since a reset returns to them. Handlers may change the animator or
 * end its object, so a false result ends the step at once.
 */
#include "engine/render/keyframe_player.h"

#include <algorithm>
#include <numeric>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

// Walks one name per pass and takes the first child that matches, so among siblings of the same
// name only the first can be reached. Gives null as soon as a name is not found.
Object* findByPath(Object& root, const std::string& path) {
    Object* at = &root;
    std::size_t start = 0;
    while (at && start < path.size()) {
        std::size_t slash = path.find('/', start);
        std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        Object* found = nullptr;
        for (ObjectId id : at->children())
            if (Object* c = root.world().get(id); c && c->name() == name) {
                found = c;
                break;
            }
        at = found;
        start = slash == std::string::npos ? path.size() : slash + 1;
    }
    return at;
}

namespace {

/// The key pair around `t` and how far between them `t` lies (0 before the first key, 1 after
/// the last).
struct Span {
    const Animator::Key* a;
    const Animator::Key* b;
    float f;
};

// Needs at least one key, which applyTrack checks, and keys in time order. With keys at 1 and 3, t
// = 1.5 gives f = 0.25. Of two keys at the same time the later one wins from that time on, because
// the test against b.time is strict.
Span spanAt(const std::vector<Animator::Key>& keys, float t) {
    if (t <= keys.front().time) return {&keys.front(), &keys.front(), 0};
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const auto& a = keys[i];
        const auto& b = keys[i + 1];
        if (t < b.time) {
            float len = b.time - a.time;
            return {&a, &b, len > 0 ? (t - a.time) / len : 1};
        }
    }
    return {&keys.back(), &keys.back(), 1};
}

// Keys may hold fewer values than asked for: one missing in the first key counts as 0, and one
// missing in the second keeps the first key's value, so it does not move.
float lerpAt(const Span& s, std::size_t i) {
    float a = i < s.a->value.size() ? s.a->value[i] : 0;
    float b = i < s.b->value.size() ? s.b->value[i] : a;
    return a + (b - a) * s.f;
}

/// The sprite key in force at `t`: sprites switch, they do not blend.
const std::string& spriteAt(const std::vector<Animator::Key>& keys, float t) {
    // Starting from the first key gives a sprite even for a time before it.
    const Animator::Key* shown = &keys.front();
    for (const auto& k : keys)
        if (k.time <= t) shown = &k;
    return shown->sprite;
}

void applyTrack(Object& target, const Animator::Track& track, float t) {
    if (track.keys.empty()) return;
    const std::string& p = track.property;
    if (p == "sprite") {
        if (auto* s = target.get<Sprite>()) s->setSprite(spriteAt(track.keys, t));
        return;
    }
    Span s = spanAt(track.keys, t);
    if (p == "position") {
        target.setLocalPosition({lerpAt(s, 0), lerpAt(s, 1), lerpAt(s, 2)});
    } else if (p == "rotation") {
        // A single value turns about z only and leaves the other two angles as they are. Angles
        // blend as plain numbers, so 350 to 10 runs back through 180 rather than across 360.
        if (s.a->value.size() == 1) {
            Vec3 e = target.localEulerAngles();
            target.setLocalEulerAngles({e.x, e.y, lerpAt(s, 0)});
        } else {
            target.setLocalEulerAngles({lerpAt(s, 0), lerpAt(s, 1), lerpAt(s, 2)});
        }
    } else if (p == "scale") {
        target.setLocalScale({lerpAt(s, 0), lerpAt(s, 1), lerpAt(s, 2)});
    } else if (p == "color") {
        Color c{lerpAt(s, 0), lerpAt(s, 1), lerpAt(s, 2), lerpAt(s, 3)};
        if (auto* sprite = target.get<Sprite>()) sprite->color = c;
        else if (auto* text = target.get<Text>()) text->color = c;
    }
}

}  // namespace

// Records each path and property pair once over all clips, so one reset undoes whatever any clip
// wrote. It runs on the first step even when the animator is disabled, before any track is
// applied.
void KeyframePlayer::capture(World& world, Object& owner, const Animator& animator) {
    m_captured = true;
    for (const auto& clip : animator.clips)
        for (const auto& track : clip.tracks) {
            bool known = std::any_of(m_initial.begin(), m_initial.end(), [&](const Saved& s) {
                return s.path == track.path && s.property == track.property;
            });
            if (known) continue;
            Object* target = findByPath(owner, track.path);
            // Tracks without a target are reported here, once, since capture does not run again;
            // applyPose then passes over them silently.
            if (!target) {
                world.trace().error("animator of '" + owner.name() + "': no child at path '" + track.path + "'");
                continue;
            }
            Saved saved{track.path, track.property, Vec3{}};
            const std::string& p = track.property;
            if (p == "position") saved.value = target->localPosition();
            else if (p == "rotation") saved.value = target->localEulerAngles();
            else if (p == "scale") saved.value = target->localScale();
            else if (p == "color") {
                // Same order as in applyTrack, sprite before text, so the value saved is the one
                // the track will overwrite. With neither there is nothing to restore.
                if (auto* s = target->get<Sprite>()) saved.value = s->color;
                else if (auto* t = target->get<Text>()) saved.value = t->color;
                else continue;
            } else if (p == "sprite") {
                if (auto* s = target->get<Sprite>()) saved.value = s->image;
                else continue;
            }
            m_initial.push_back(std::move(saved));
        }
}

// The property name decides which type the variant holds, so these branches must match those in
// capture; std::get throws on a mismatch.
void KeyframePlayer::restore(Object& owner) const {
    for (const Saved& s : m_initial) {
        Object* target = findByPath(owner, s.path);
        if (!target) continue;
        if (s.property == "position") target->setLocalPosition(std::get<Vec3>(s.value));
        else if (s.property == "rotation") target->setLocalEulerAngles(std::get<Vec3>(s.value));
        else if (s.property == "scale") target->setLocalScale(std::get<Vec3>(s.value));
        else if (s.property == "color") {
            if (auto* sprite = target->get<Sprite>()) sprite->color = std::get<Color>(s.value);
            else if (auto* text = target->get<Text>()) text->color = std::get<Color>(s.value);
        } else if (s.property == "sprite") {
            if (auto* sprite = target->get<Sprite>()) sprite->setSprite(std::get<std::string>(s.value));
        }
    }
}

void KeyframePlayer::applyPose(Object& owner, const Animator::Clip& clip, float t) const {
    for (const auto& track : clip.tracks)
        if (Object* target = findByPath(owner, track.path)) applyTrack(*target, track, t);
}

// Sends the events between `from` and `to`, the end included. The start is left out unless the
// pass is fresh, so an event exactly where one step ended is not sent again by the next.
bool KeyframePlayer::sendEvents(World& world, Object& owner, Animator& animator, float from, float to) {
    const Animator::Clip& clip = animator.clips[static_cast<std::size_t>(animator.clipIndex)];
    // Events in time order; equal times keep the order they are listed in.
    std::vector<std::size_t> order(clip.events.size());
    // Sorts indices rather than the events, leaving the clip's own list untouched.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return clip.events[a].time < clip.events[b].time; });
    // Taken and cleared before any handler runs, so the inclusive start holds for this call only.
    bool fresh = m_fresh;
    m_fresh = false;
    // Kept by value so that the check after a handler can ask the world whether the object still
    // exists before touching `owner`.
    ObjectId id = owner.id();
    int clipIndex = animator.clipIndex;
    for (std::size_t i : order) {
        const Animator::Event& e = clip.events[i];
        bool due = (fresh ? e.time >= from : e.time > from) && e.time <= to;
        if (!due) continue;
        // The handler sees the animated values as they are at the event.
        animator.time = e.time;
        applyPose(owner, clip, e.time);
        world.sendMessage(owner, e.operation);
        // The handler may have stopped, restarted or reset this animator, or ended its object.
        if (!world.get(id) || !owner.activeInHierarchy() || !animator.enabled || animator.needsRestart ||
            animator.resetRequested || animator.clipIndex != clipIndex)
            return false;
    }
    return true;
}

bool KeyframePlayer::advance(World& world, Object& owner, Animator& animator, float dt) {
    float remaining = dt;
    // A bound on passes keeps a looping clip of (nearly) zero length from spinning forever.
    for (int pass = 0; pass < 1000; ++pass) {
        // Looked up again on each pass, as the index may have moved to the next clip.
        auto& clip = animator.clips[static_cast<std::size_t>(animator.clipIndex)];
        float end = std::max(0.0f, clip.length);
        float from = animator.time;
        float to = from + remaining;
        if (to < end) {
            if (!sendEvents(world, owner, animator, from, to)) return false;
            animator.time = to;
            return true;
        }
        if (!sendEvents(world, owner, animator, from, end)) return false;
        // Time left over goes into the next pass. In a looping clip of length 1 at 0.8, a dt of
        // 0.5 sends events up to 1, then carries about 0.3 into the repeat.
        remaining = to - end;
        bool last = animator.clipIndex + 1 >= static_cast<int>(animator.clips.size());
        if (clip.loop && end > 0) {
            animator.time = 0;
        } else if (!clip.loop && !last) {
            ++animator.clipIndex;
            animator.time = 0;
        } else {
            animator.time = end;  // the sequence is over: hold the last values
            return true;
        }
        // The next pass starts at 0 again, so an event at 0 is due once more. Holding at the end
        // returns before this, which keeps events there from being repeated.
        m_fresh = true;
    }
    return true;
}

void KeyframePlayer::step(World& world, Object& owner, Animator& animator, float dt) {
    if (!m_captured) capture(world, owner, animator);
    // Handled before the enabled check, so a disabled animator can still be reset. Nothing plays
    // in this step; the restart flag makes the next enabled one begin at the first clip.
    if (animator.resetRequested) {
        animator.resetRequested = false;
        restore(owner);
        animator.clipIndex = 0;
        animator.time = 0;
        animator.needsRestart = true;
        m_settled = false;
        return;
    }
    // Turned into a restart request, which stays pending while the animator is disabled.
    if (m_asleep) {
        m_asleep = false;
        animator.needsRestart = true;
    }
    if (!animator.enabled || animator.clips.empty()) return;
    if (animator.needsRestart) {
        animator.needsRestart = false;
        animator.clipIndex = 0;
        animator.time = 0;
        m_fresh = true;
        m_settled = false;
    }
    if (m_settled) return;
    // Keeps the index valid for the lookups below; the empty list has already been ruled out, so
    // the upper bound is at least 0.
    animator.clipIndex = std::clamp(animator.clipIndex, 0, static_cast<int>(animator.clips.size()) - 1);
    // After a handler has interrupted, no pose is written: the object may be gone, or the pose may
    // belong to a clip no longer playing.
    if (!advance(world, owner, animator, dt)) return;
    const auto& clip = animator.clips[static_cast<std::size_t>(animator.clipIndex)];
    applyPose(owner, clip, animator.time);
    // Once the last clip has ended and its final values are written, the animator stops
    // writing, so scripts may move what it animated.
    bool last = animator.clipIndex + 1 >= static_cast<int>(animator.clips.size());
    m_settled = last && !clip.loop && animator.time >= clip.length;
}

}  // namespace eng
