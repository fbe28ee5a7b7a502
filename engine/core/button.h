#pragma once
// The on-screen button: a behaviour on an object with a box collider that calls operations of
// its target by name. The press scales it, plays its down sound and shows its down sprite;
// coming up over it calls `TouchUp`, coming up elsewhere calls nothing.

#include <string>

#include "engine/core/behaviour.h"

namespace eng {

class Button : public Script<Button> {
public:
    ObjectRef targetObject;
    std::string TouchDown, TouchUp;
    int ObjectNumber = 0;
    std::string buttonDownSprite, buttonUpSprite, buttonPressedSprite;
    std::string buttonDownSound, buttonUpSound, buttonPressedSound;
    float targetScale = 1.1f;
    float scaleTime = 0.05f;
    float pressedWaitTime = 0.3f;

    static void fields(Fields<Button>& f);

    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

private:
    bool pointerOver() const;
    void look(const std::string& sprite, const std::string& sound);
    void scaleTo(const Vec3& s);
    void callTarget(const std::string& operation);
    Routine showUpAfterWait();

    Vec3 m_restScale{1, 1, 1};
    bool m_inside = false;
};

}  // namespace eng
