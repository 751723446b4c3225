/*
 * Swaps a widget's English words for those of the current language. AddTo attaches a localizer to
 * the widget's own object and hands it the three translations; Awake later picks one and writes it
 * straight into the widget. Awake does this once, so the English text must already be in place
 * when it runs.
 */
#include "core/StaticLocalizer.h"

#include "core/LocalizeGeneral.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Widget.h"

namespace purr {

StaticLocalizer& StaticLocalizer::AddTo(platform::Label& label, Text jp, Text es, Text ru) {
    // Filled in before it wakes, which is when it applies.
    platform::Engine::BuildScope build(label.engine());
    auto& l = label.gameObject().AddComponent<StaticLocalizer>();
    l.japaneseText = std::move(jp.text);
    l.japaneseFontSize = jp.fontSize;
    l.esTxt = std::move(es.text);
    l.esFontSize = es.fontSize;
    l.ruTxt = std::move(ru.text);
    l.ruFontSize = ru.fontSize;
    l.txt = &label;
    return l;
}

StaticLocalizer& StaticLocalizer::AddTo(platform::Button& button, Text jp, Text es, Text ru) {
    platform::Engine::BuildScope build(button.engine());
    auto& l = button.gameObject().AddComponent<StaticLocalizer>();
    l.japaneseText = std::move(jp.text);
    l.japaneseFontSize = jp.fontSize;
    l.esTxt = std::move(es.text);
    l.esFontSize = es.fontSize;
    l.ruTxt = std::move(ru.text);
    l.ruFontSize = ru.fontSize;
    // Setting the target here makes Awake skip its component lookup.
    l.button = &button;
    return l;
}

void StaticLocalizer::Awake() {
    // The label is looked up before the button, so an object carrying both has its label
    // translated.
    if (!txt && !button) txt = GetComponent<platform::Label>();
    if (!txt && !button) button = GetComponent<platform::Button>();
    if (!txt && !button) return;
    std::string& shown = txt ? txt->text : button->label;
    int& size = txt ? txt->fontSize : button->fontSize;
    // A copy is needed because `shown` refers to the widget's own string, which apply overwrites.
    const std::string english = shown;
    auto apply = [&](const std::string& text, int fontSize) {
        shown = text;
        if (fontSize != 0) size = fontSize;
    };
    switch (LocalizeGeneral::GetLang()) {
        case LocalizeGeneral::Russian:
            apply(ruTxt, ruFontSize);
            break;
        case LocalizeGeneral::Spanish:
            apply(esTxt, esFontSize);
            break;
        case LocalizeGeneral::Japanese:
            apply(japaneseText, japaneseFontSize);
            break;
        default:
            break;
    }
    // An untranslated label keeps its English text (a changed font size stays).
    if (shown.empty()) shown = english;
}

}  // namespace purr
