// pet — a resting cat turns to a pet right in front of it and swats at it, sometimes twice.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr {

class CatAnim;

class PunchNearObj : public platform::Component {
  public:
    std::string punchMotion;  // the last chosen paw: "Punch_R" or "Punch_L"

    // True when a pet qualified and the turn-then-swat began.
    bool Punched();
    bool CanSee(const platform::GameObject& other) const;
    bool HaveEnoughDistance(const platform::GameObject& other) const;
    void RotateThenPunch(platform::GameObject& target);
    void Punch();
};

}  // namespace purr
