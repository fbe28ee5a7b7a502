#pragma once
// The readers of a scene object's components, one file each, named after what it reads
// (sprites.cpp, text.cpp, collider.cpp with the modal panel, sound.cpp with the step's prompt, particles.cpp, animators.cpp, camera.cpp).
// Each fills its component from the data's object under the key `k` and fails with a
// DataError naming file, object and field; the keys are described in scene_loader.h.

#include <string>

#include "engine/core/components.h"
#include "engine/core/scene_readers/values.h"

namespace eng::readers {

void sprite(Sprite& s, const json& v, const Where& w, const std::string& k, const SceneFiles& files);
void clipped(ClippedSprite& s, const json& v, const Where& w, const SceneFiles& files);
void tiled(TiledSprite& s, const json& v, const Where& w, const SceneFiles& files);
void textLabel(Text& t, const json& v, const Where& w);
void collider(Collider& c, const json& v, const Where& w);
void body(RigidBody& body, const json& v, const Where& w);
/// A panel that holds every press while it shows (collider.cpp: it is about presses).
void modal(Modal& m, const json& v, const Where& w);
void sound(SoundSource& s, const json& v, const Where& w, const SceneFiles& files);
/// A step's spoken instruction; its line is found by its text (sound.cpp).
void prompt(Prompt& p, const json& v, const Where& w, const SceneFiles& files);
void particles(ParticleEffect& pe, const json& v, const Where& w, const SceneFiles& files);
void spriteAnimator(SpriteAnimator& a, const json& v, const Where& w);
void animator(Animator& a, const json& v, const Where& w);
void camera(Camera& c, const json& v, const Where& w);

}  // namespace eng::readers
