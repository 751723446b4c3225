#include "services/ScreenShot.h"

#include <system_error>

#include "core/TransMethod.h"
#include "platform/device/Device.h"
#include "platform/diag/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ScreenCapture.h"
#include "platform/ui/ShareSheet.h"
#include "services/AnalyticsManager.h"

namespace purr {

std::filesystem::path ScreenShot::FilePath() { return platform::Device::DataFolder() / kFileName; }

void ScreenShot::ShotBtn(const std::string& type) {
    if (busy_) return;  // one picture at a time
    AnalyticsManager::ScreenShot(type);
    StartCoroutine(Shoot());
}

platform::Coroutine ScreenShot::Shoot() {
    busy_ = true;
    captureFailed_ = false;
    path_ = FilePath();
    std::error_code ec;
    std::filesystem::remove(path_, ec);
    platform::WeakRef<ScreenShot> self = this;
    platform::ScreenCapture::Of(engine()).Request(path_.string(), [self](bool written) {
        if (ScreenShot* s = self.Get(); s && !written) s->captureFailed_ = true;
    });
    // Checked once a frame; a capture that cannot happen (no display) gives up instead of waiting on.
    // (Only `this` in the wait: the compiler mishandles other captures of an awaited temporary.)
    giveUpAt_ = engine().Time().unscaledTime + kGiveUpSeconds;
    co_await platform::WaitUntil{[this] {
        std::error_code e;
        return captureFailed_ || std::filesystem::exists(path_, e) || engine().Time().unscaledTime > giveUpAt_;
    }};
    busy_ = false;
    if (!std::filesystem::exists(path_, ec) ||
        !platform::ShareSheet::Open(engine(), {"", TransMethod::GetShareURL(), path_}))
        platform::LogLine("ScreenShot", "error");
}

}  // namespace purr
