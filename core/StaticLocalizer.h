// core — the other three languages of a static label. The label's own text and font size are
// the English ones; once, when the label wakes, the current language's text replaces them.
#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace purr {

namespace platform {
class Button;
class Label;
}

class StaticLocalizer : public platform::Component {
  public:
    std::string japaneseText;
    int japaneseFontSize = 0;  // 0 keeps the label's size
    std::string esTxt;
    int esFontSize = 0;
    std::string ruTxt;
    int ruFontSize = 0;
    platform::Label* txt = nullptr;  // the label it drives; left empty, the label on its own object
    // Our buttons carry their words themselves: such a button is driven in the same way.
    platform::Button* button = nullptr;

    struct Text {
        std::string text;
        int fontSize = 0;
    };
    // Adds a localizer for `label` on the label's object (for screen builders).
    static StaticLocalizer& AddTo(platform::Label& label, Text jp, Text es, Text ru);
    static StaticLocalizer& AddTo(platform::Button& button, Text jp, Text es, Text ru);

  protected:
    void Awake() override;
};

}  // namespace purr
