#include "play/FingerInstruct.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

namespace {
// A widget moves by its offset (y down on screen, so "up" is a smaller y); anything else by its transform.
float Height(platform::Component& c) {
    if (auto* w = c.GetComponent<platform::Widget>()) return -w->rect.offset.y;
    return c.transform().LocalPosition().y;
}
void SetHeight(platform::Component& c, float y) {
    if (auto* w = c.GetComponent<platform::Widget>()) {
        w->rect.offset.y = -y;
        return;
    }
    glm::vec3 p = c.transform().LocalPosition();
    p.y = y;
    c.transform().SetLocalPosition(p);
}
}  // namespace

void FingerInstruct::Start() {
    startY_ = Height(*this);
}

void FingerInstruct::Update() {
    const float step = speed * engine().Time().deltaTime;
    float y = Height(*this);
    if (dir == Dir::Up) {
        y += step;
        if (!(y < startY_ + range)) dir = Dir::Down;
    } else {
        y -= step;
        if (!(y > startY_ - range)) dir = Dir::Up;
    }
    SetHeight(*this, y);
}

}  // namespace purr
