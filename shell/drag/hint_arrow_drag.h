#pragma once

#include "shell/drag/returning_drag.h"

namespace shell {

/// The drag of olives, baskets, leaves and bottles: shows the hint arrow "Arrow" while the
/// object is held (the arrow already points at where it goes) and, when it is let go and
/// springs back, leaves the arrow as it was before the press: an arrow that showed the step
/// shows it again at once after a wrong drop, one that was hidden is hidden again.
/// leaves_Drag and washing_drag are this same drag under two names, because the triggers that
/// take an object over remove the behaviour by its class.
template <class T>
class HintArrowDrag : public ReturningDrag<T> {
public:
    void pressStep() {
        this->play("touch");
        eng::Object& arrow = this->find("Arrow");
        auto* sprite = arrow.template get<eng::Sprite>();
        m_arrowBefore = sprite ? sprite->color.a : 0;
        showSprite(arrow);
        this->grab();
        this->lift();
        this->notifyDown();
    }

    void releaseStep() {
        this->play("click");
        if (auto* sprite = this->find("Arrow").template get<eng::Sprite>()) sprite->color = {1, 1, 1, m_arrowBefore};
        this->letGo();
        this->springBack();
        this->putDown();
        this->notifyUp();
    }

private:
    float m_arrowBefore = 0;  // the arrow's alpha before the press
};

}  // namespace shell
