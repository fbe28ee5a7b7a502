/*
 * Turns pointer presses on an object into sprite, sound and scale feedback and into messages to a
 * target object. Start records the rest scale that the press hooks work from. A press sends
 * TouchDown at once, dragging only switches the look as the pointer leaves or returns, and a
 * release sends TouchUp only if it is over the button and not cancelled. m_inside carries the
 * pointer's last known state between these hooks.
 */
#include "engine/core/button.h"

#include "engine/core/audio.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace eng {

void Button::fields(Fields<Button>& f) {
    f.add("targetObject", &Button::targetObject)
        .add("TouchDown", &Button::TouchDown)
        .add("TouchUp", &Button::TouchUp)
        .add("ObjectNumber", &Button::ObjectNumber)
        .add("buttonDownSprite", &Button::buttonDownSprite)
        .add("buttonUpSprite", &Button::buttonUpSprite)
        .add("buttonPressedSprite", &Button::buttonPressedSprite)
        .add("buttonDownSound", &Button::buttonDownSound)
        .add("buttonUpSound", &Button::buttonUpSound)
        .add("buttonPressedSound", &Button::buttonPressedSound)
        .add("targetScale", &Button::targetScale)
        .add("scaleTime", &Button::scaleTime)
        .add("pressedWaitTime", &Button::pressedWaitTime);
}

void registerEngineBehaviours(BehaviourRegistry& r) { r.add<Button>("Button"); }

void Button::Start() { m_restScale = object().localScale(); }

bool Button::pointerOver() const {
    World& w = world();
    Vec3 p = w.screenToWorld(w.input().pointer());
    // Another object hit first at that point counts as not over the button.
    return w.hitTest({p.x, p.y}) == &object();
}

void Button::look(const std::string& sprite, const std::string& sound) {
    if (!sprite.empty())
        if (auto* s = object().get<Sprite>()) s->setSprite(sprite);
    if (!sound.empty()) world().audio().playClip(sound);
}

void Button::scaleTo(const Vec3& s) {
    // A targetScale of exactly 1 turns scaling off in both directions, so no tween is started.
    if (targetScale == 1) return;
    eng::scaleTo(object(), Tween().setX(s.x).setY(s.y).setZ(s.z).setTime(scaleTime).setEase(Ease::EaseOutQuad));
}

void Button::callTarget(const std::string& operation) {
    if (operation.empty()) return;
    Object& target = *targetObject;
    std::optional<int> arg;
    // Zero stands for no argument, so an operation cannot be sent the number 0.
    if (ObjectNumber != 0) arg = ObjectNumber;
    world().sendMessage(target, operation, arg);
}

void Button::OnMouseDown() {
    m_inside = true;
    // Multiplies the rest scale, not the current one, so quick presses do not compound: rest 2
    // with targetScale 0.9 always aims for 1.8.
    scaleTo(m_restScale * targetScale);
    look(buttonDownSprite, buttonDownSound);
    callTarget(TouchDown);
}

void Button::OnMouseDrag() {
    bool over = pointerOver();
    // Acts only when the pointer crosses the edge; otherwise the sound and tween would restart
    // every frame.
    if (over == m_inside) return;
    m_inside = over;
    if (over) {
        scaleTo(m_restScale * targetScale);
        look(buttonDownSprite, buttonDownSound);
    } else {
        scaleTo(m_restScale);
        look(buttonUpSprite, buttonUpSound);
    }
}

void Button::OnMouseUp() {
    bool cancelled = world().pressCancelled();
    bool over = m_inside && !cancelled && pointerOver();
    if (cancelled && m_inside) look(buttonUpSprite, {});  // quietly back to rest
    m_inside = false;
    scaleTo(m_restScale);
    if (!over) return;
    look(buttonPressedSprite, buttonPressedSound);
    // Taken before the call, because the object may no longer exist after it.
    ObjectId self = object().id();
    callTarget(TouchUp);
    // The call may have hidden or removed the button; only a live, active one shows its up look.
    Object* still = world().get(self);
    if (still && still->activeInHierarchy() && !buttonUpSprite.empty()) startRoutine(showUpAfterWait());
}

Routine Button::showUpAfterWait() {
    co_await Wait{pressedWaitTime};
    if (auto* s = object().get<Sprite>()) s->setSprite(buttonUpSprite);
}

}  // namespace eng
