// core — the base of every dialog: a panel that opens and closes.
#pragma once

#include "platform/scene/Component.h"

namespace purr::platform {
class GameObject;
}

namespace purr {

class DialogCommon : public platform::Component {
public:
    // The panel shown and hidden; none: the dialog's own object.
    platform::GameObject* panel = nullptr;

    virtual void Open();
    virtual void Close();
    bool IsOpen() const;
    platform::GameObject& Panel() const;
};

}  // namespace purr
