// platform/ui — a one-line text entry (the pet's name, a chat line, a speech line).
//
// The character limit counts characters, not bytes, so "ねこ" is two; text that would pass the
// limit is cut there, whether typed, pasted or set by code. Typing goes to the focused field
// (UiSystem keeps the focus); the sim's text step types a whole value and ends the edit.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Widget.h"

namespace purr::platform {

class InputField : public Widget {
public:
    InputField() { rect.size = {480.0f, 80.0f}; }

    std::string placeholder;  // shown grey while the text is empty
    int characterLimit = 0;   // 0: no limit
    int fontSize = 32;
    Color textColor = ui_colors::kBrown;
    Color backgroundColor{1, 1, 1, 1};
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    // Replaces the text (cut to the limit) and tells onValueChanged when it changed.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);
    // Adds typed characters at the end, as far as the limit allows.
    void Type(std::string_view utf8);
    void Backspace();
    // The sim's way: focus, replace the text as if typed, end the edit.
    void SetTextAsTyped(std::string_view value);

    bool Focused() const { return focused_; }
    void Focus();
    // Ends the edit: loses the focus and tells onEndEdit.
    void Submit();

    std::string Text() const override { return text_; }

    // `utf8` cut to `limit` characters (0: as is); a broken sequence at the end is dropped.
    static std::string Truncate(std::string_view utf8, int limit);
    static int CharacterCount(std::string_view utf8);

protected:
    void OnDisable() override;

private:
    friend class UiSystem;
    std::string text_;
    bool focused_ = false;
};

}  // namespace purr::platform
