/*
 * Puts a localized message on a label and lets the whole object remove itself. The three message
 * calls each choose a text and a colour and hand them to Show. The removal timer is started apart
 * from them, in Start, so it runs whether or not a message was set.
 */
#include "economy/BuyToast.h"

#include "core/LocalizeGeneral.h"
#include "core/TransData.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"

namespace purr {

using L = LocalizeGeneral;

// The delay is read once here, so a new `dur` must be set before Start to count.
void BuyToast::Start() { engine().Destroy(&gameObject(), dur); }

void BuyToast::Show(const std::string& text, platform::Color color) {
    if (toastTxt) {
        toastTxt->text = text;
        toastTxt->color = color;
    }
    // Recorded even when no label is attached.
    platform::EventLog::Record("toast", text);
}

void BuyToast::NotEnough() {
    Show(L::DynamicLocalize("You do not have enough coins.", "コインが足りません", "No hay suficientes monedas.",
                            "Недостаточно монет."),
         platform::Color{0, 0, 0, 1});
}

void BuyToast::HomeFull() {
    Show(L::DynamicLocalize("Your home is full: " + std::to_string(TransData::CAT_COUNT_MAX) + " pets.",
                            "おうちがいっぱいです（" + std::to_string(TransData::CAT_COUNT_MAX) + "匹）",
                            "Tu casa está llena: " + std::to_string(TransData::CAT_COUNT_MAX) + " mascotas.",
                            "Дом полон: " + std::to_string(TransData::CAT_COUNT_MAX) + " питомцев."),
         platform::Color{0, 0, 0, 1});
}

void BuyToast::Bought() {
    Show(L::DynamicLocalize("Great choice!", "買いました！", "¡Buena elección!", "Хороший выбор!"), templateColor);
}

}  // namespace purr
