#include "play/PlayToast.h"

#include "platform/diag/EventLog.h"
#include "platform/ui/Toast.h"

namespace purr {

void PlayToast::Awake() {
    if (!toastTxt) toastTxt = GetComponent<platform::Toast>();
    if (!outline) outline = toastTxt;
}

void PlayToast::Init(Type type, const std::string& text, float duration) {
    dur = duration;
    if (toastTxt) {
        toastTxt->text = text;
        toastTxt->duration = dur;  // the pill fades and removes its object when the time is up
    }
    if (type == Type::Black && outline) {
        outline->style = platform::ToastStyle::Dark;
        outline->outlineColor = platform::Color{0, 0, 0, 1};
    }
    platform::EventLog::Record("toast", text);
}

}  // namespace purr
