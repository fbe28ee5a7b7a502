#pragma once
// Components: plain data carried by scene objects, filled by the scene loader and read or
// changed by behaviours. The drawing, sound and animation code that acts on them lives in
// engine/render and engine/audio; nothing here touches a backend.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Object;

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    Object& object() const { return *m_owner; }

private:
    friend class Object;
    Object* m_owner = nullptr;
};

/// Box collider, always a trigger. `center` and `size` are in the object's local space, so the
/// box follows the object's scale and rotation.
class Collider : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    bool enabled = true;
};

/// A panel that holds every press while it shows (active in the hierarchy and `shown`): a
/// dimmer, `dim` of dark over the whole screen, is drawn at `order` beneath the panel's own
/// pictures, and presses reach only colliders inside the panel; one that meets nothing of the
/// panel is caught by the dimmer and goes to the panel's own object. With several showing, the
/// one of the highest `order` is on top. Nothing is disabled, so closing the panel leaves
/// behind it exactly what was enabled before.
class Modal : public Component {
public:
    int order = 0;
    bool shown = true;
    float dim = 0.4f;
};

/// With `useGravity` the body falls in the physics step; tweens of an object with a body are
/// applied in the physics step too.
class RigidBody : public Component {
public:
    bool useGravity = false;
    Vec3 velocity;
};

/// Anything that draws. Higher `sortingOrder` draws over lower; equal orders keep scene order.
class Renderer : public Component {
public:
    bool enabled = true;
    int sortingOrder = 0;
    Vec2 textureOffset;  ///< scroll of the main texture, in texture repeats
};

/// An image from an SVG file. `size` is in world units at scale 1 (0 = from the image's own
/// size at 112.5 px per unit, the scale of a 1280x720 view); `pivot` is in the image's 0..1 space, (0.5, 0.5) the centre.
class Sprite : public Renderer {
public:
    std::string image;  ///< the sprite shown: a key of `collection`, or a file
    std::map<std::string, std::string> collection;  ///< sprite name -> SVG file under scenes/art
    Color color;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    /// Scenery around the camera's view: drawn wherever the window shows the scene, also when
    /// it lies wholly outside the view (other art there is waiting off the view, not drawn).
    bool backdrop = false;
    /// A backdrop whose outermost pixels go on to the window's edges on every side (flat art
    /// that ends at the view's edge: a wall, a floor, a road).
    bool extend = false;
    /// Must be seen whole: wherever the camera rests, at every screen shape, the sprite lies
    /// wholly inside the window or wholly outside it (a machine, never cut by the edge).
    bool whole = false;

    /// Shows the sprite of that name from the collection (or a file path when not in it).
    void setSprite(const std::string& name) { image = name; }
    /// The file behind the sprite currently shown.
    const std::string& file() const {
        auto it = collection.find(image);
        return it == collection.end() ? image : it->second;
    }
};

/// A sprite of which only `clip` (x, y, width, height in the image's 0..1 space, origin at the
/// bottom left) is drawn.
class ClippedSprite : public Sprite {
public:
    float clipX = 0, clipY = 0, clipWidth = 1, clipHeight = 1;
};

/// An image repeated over `size` world units, one copy every `tile` world units.
class TiledSprite : public Sprite {
public:
    Vec2 tile{1, 1};
};

/// Text drawn with the game's font. `size` is the font size in world units; `wrap` the
/// line width in world units (0 = no wrapping); `align` is left, center or right.
class Text : public Renderer {
public:
    std::string text;
    float size = 0.4f;
    Color color{0.18f, 0.165f, 0.14f, 1};
    float wrap = 0;
    std::string align = "center";
    bool bold = false;
    /// Drawn wherever the window shows it, also outside the view (as a backdrop sprite).
    bool backdrop = false;
};

/// Flip-book animation of a sprite: each clip lists sprite names shown at `fps`.
class SpriteAnimator : public Component {
public:
    struct Clip {
        std::vector<std::string> frames;
        float fps = 12;
        bool loop = true;
    };
    std::map<std::string, Clip> clips;
    std::string defaultClip;
    bool playOnLoad = false;

    // Run state, advanced by the animation step.
    std::string current;
    float time = 0;
    bool playing = false;

    void play() { play(defaultClip); }
    void play(const std::string& clip) {
        current = clip;
        time = 0;
        playing = true;
    }
    void stop() { playing = false; }
};

/// Keyframed clips over the object and its children. Enabling plays the clip from its start,
/// disabling halts it; `reset` puts every animated value back as it was at load.
class Animator : public Component {
public:
    struct Key {
        float time = 0;
        std::vector<float> value;  ///< 3 numbers (position, rotation, scale), 4 (colour), or 0 (sprite)
        std::string sprite;  ///< for sprite tracks
    };
    struct Track {
        std::string path;  ///< child path from the animated object, "" = the object itself
        std::string property;  ///< position, rotation, scale, color, sprite (position/rotation local)
        std::vector<Key> keys;
    };
    struct Event {
        float time = 0;
        std::string operation;
    };
    struct Clip {
        float length = 1;
        bool loop = false;
        std::vector<Track> tracks;
        std::vector<Event> events;
    };
    std::vector<Clip> clips;  ///< played in sequence (a simple state machine): each to its end
    bool enabled = true;

    // Run state.
    int clipIndex = 0;
    float time = 0;
    bool needsRestart = true;

    void setEnabled(bool on) {
        if (on && !enabled) needsRestart = true;
        enabled = on;
    }
    void reset() { resetRequested = true; }
    bool resetRequested = false;
};

/// A sound clip under scenes/sounds. Play starts it from the beginning, also when playing.
class SoundSource : public Component {
public:
    std::string clip;
    bool loop = false;
    bool playOnLoad = false;
    float volume = 1;
    bool music = false;  ///< streamed as music (the background loop)
    /// A spoken line: it waits its turn in the World's VoiceQueue, one voice at a time.
    bool voice = false;
    /// A spoken praise: one that comes within 2 s of the last praise is left out.
    bool praise = false;
    float seconds = 0;  ///< the clip's length, read at load for voice lines

    void play();
    void stop();
    bool isPlaying() const;
};

/// What the child is to do with this object, said and shown by the scene's guide when the
/// object is ready: tap it, or drag it to one of `to`. An object may carry several steps;
/// the first whose destination is ready is the one meant.
class Prompt : public Component {
public:
    struct Step {
        std::string say;  ///< the spoken instruction, as written
        std::vector<std::string> to;  ///< drag destinations by name; empty: a tap
        int order = 0;  ///< among steps ready at once, the lowest is shown
        float seconds = 0;  ///< length of the spoken line, read at load
        /// Where the hand shows a tap, in the object's local space, when that is not the
        /// centre of its collider (a bunch's leaves above its olives).
        std::optional<Vec2> at;
    };
    std::vector<Step> steps;

    /// The clip of a spoken instruction: say/ and its words in lower case joined by "-"
    /// ("Tap the mole!" -> "say/tap-the-mole.ogg").
    static std::string clipOf(std::string_view say);
};

/// Particle emitter. Numbers are world units, seconds and degrees.
class ParticleEffect : public Component {
public:
    struct Params {
        std::string image = "shared/dot.svg";
        float duration = 1;  ///< seconds of emission per play (continuous effects loop it)
        bool loop = false;
        float rate = 0;  ///< particles per second while emitting
        int burst = 0;  ///< particles emitted at once when played
        float lifetime = 1, lifetimeSpread = 0;
        float speed = 2, speedSpread = 0;
        float angle = 90, spread = 360;  ///< emission direction and cone width
        float gravity = 0;  ///< world units per second squared, downwards
        float sizeStart = 0.3f, sizeEnd = 0.1f;
        Color colorStart, colorEnd{1, 1, 1, 0};
        std::vector<Color> palette;  ///< if given, each particle tints its start colour from it
        float spin = 0, spinSpread = 0;  ///< degrees per second
        Vec2 area;  ///< emission box size around the object
        int sortingOrder = 60;
        bool playOnLoad = false;
    };
    struct Particle {
        Vec3 position, velocity;
        float age = 0, lifetime = 1, rotation = 0, spin = 0;
        Color tint;
    };
    Params params;
    std::vector<Particle> particles;
    bool emitting = false;
    bool burstPending = false;  ///< the burst goes out at the next particle step
    float emitTime = 0, emitCarry = 0;

    void play();
    void stop();
    bool isPlaying() const { return emitting || !particles.empty(); }
    bool rendererEnabled = true;
};

/// The main camera: an orthographic view centred on its object, `halfHeight` world units up
/// and down, 16:9: the safe area. Wider or taller windows show more of the scene around it.
class Camera : public Component {
public:
    float halfHeight = 3.2f;
    float aspect = 16.0f / 9.0f;
    Color background{0.56f, 0.83f, 1.0f, 1};
};

}  // namespace eng
