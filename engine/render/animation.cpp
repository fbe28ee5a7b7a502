/*
 * Steps sprite clips, keyframe clips and particles once per frame for the world's active objects
 * that carry animation. Sprite state lives in its component, while keyframe players are kept
 * between frames in a map keyed by object handle. The installed frame step owns that map through a
 * shared pointer, so it lasts as long as the step does.
 */
#include "engine/render/animation.h"

#include <cmath>
#include <memory>
#include <unordered_map>

#include "engine/core/world.h"
#include "engine/render/keyframe_player.h"
#include "engine/render/particle_step.h"

namespace eng {

namespace {

void stepSpriteAnimator(Object& owner, SpriteAnimator& a, float dt) {
    if (!a.playing) return;
    auto it = a.clips.find(a.current);
    if (it == a.clips.end() || it->second.frames.empty()) return;
    const SpriteAnimator::Clip& clip = it->second;
    a.time += dt;
    auto count = static_cast<long>(clip.frames.size());
    // At 10 fps a time of 0.25 gives floor(2.5), frame 2. A clip whose fps is zero or less stays
    // on frame 0.
    long frame = clip.fps > 0 ? static_cast<long>(std::floor(a.time * clip.fps)) : 0;
    if (clip.loop) {
        frame %= count;
    } else if (frame >= count) {
        frame = count - 1;
        a.playing = false;  // a one-shot clip holds its last frame
    }
    if (auto* sprite = owner.get<Sprite>(); sprite && sprite->image != clip.frames[static_cast<std::size_t>(frame)])
        sprite->setSprite(clip.frames[static_cast<std::size_t>(frame)]);
}

/// Keyframe players live here rather than in the Animator, keyed by object handle, so the
/// component stays plain data; a player goes when its object does.
class AnimationStep {
public:
    void operator()(World& world, float dt) {
        for (Object* o : world.objects(Carries::Animation)) {
            if (!o->activeInHierarchy()) {
                // A lookup, not operator[], so an inactive object that was never stepped gets no
                // player.
                if (o->get<Animator>())
                    if (auto it = m_players.find(key(o->id())); it != m_players.end()) it->second.sleep();
                continue;
            }
            if (auto* a = o->get<SpriteAnimator>()) stepSpriteAnimator(*o, *a, dt);
            if (auto* a = o->get<Animator>()) {
                // The handle is copied first because an event handler run by the step may destroy
                // the object; after that only the handle may be used, not the pointer.
                ObjectId id = o->id();
                m_players[key(id)].step(world, *o, *a, dt);
                if (!world.get(id)) continue;
            }
            if (auto* p = o->get<ParticleEffect>()) stepParticles(*o, *p, world.random(), dt);
        }
        prune(world);
    }

private:
    // Index 5 with generation 2 gives 0x0000000500000002, so a reused index with a new generation
    // gets its own player.
    static std::uint64_t key(ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }

    void prune(World& world) {
        // The sweep waits until players outnumber objects, so a few players of dead objects may
        // stay until then.
        if (m_players.size() <= world.objectCount()) return;
        std::erase_if(m_players, [&](const auto& entry) {
            ObjectId id{static_cast<std::uint32_t>(entry.first >> 32), static_cast<std::uint32_t>(entry.first)};
            return world.get(id) == nullptr;
        });
    }

    std::unordered_map<std::uint64_t, KeyframePlayer> m_players;
};

}  // namespace

void installAnimation(World& world) {
    auto step = std::make_shared<AnimationStep>();
    world.addFrameStep([step](World& w, float dt) { (*step)(w, dt); });
}

}  // namespace eng
