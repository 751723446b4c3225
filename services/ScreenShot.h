// services — the screenshot button: a picture of the screen as "purrloft.png" in the data folder,
// then the share sheet with the game's store link and the picture.
#pragma once

#include <filesystem>
#include <string>

#include "platform/scene/Component.h"

namespace purr {

class ScreenShot : public platform::Component {
public:
    static constexpr const char* kFileName = "purrloft.png";
    static constexpr double kGiveUpSeconds = 5.0;  // real seconds to wait for the picture

    static std::filesystem::path FilePath();

    // `type` names the button (for the analytics event).
    void ShotBtn(const std::string& type);
    bool Busy() const { return busy_; }

private:
    platform::Coroutine Shoot();
    bool busy_ = false;
    bool captureFailed_ = false;
    std::filesystem::path path_;
    double giveUpAt_ = 0;
};

}  // namespace purr
