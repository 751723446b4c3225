/*
 * Holds the text of a one-line entry and decides what may enter it. Every change, typed or set by
 * code, passes through SetTextWithoutNotify, which strips control characters and then cuts to the
 * limit; SetText wraps it to report changes. Focus and Submit only ask UiSystem to move the focus,
 * and focused_ is merely read here.
 */
#include "platform/ui/InputField.h"

#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"

namespace purr::platform {

namespace {
// Length of the UTF-8 sequence that starts with `b`; 0 for a continuation byte.
std::size_t SequenceLength(unsigned char b) {
    // The top bits of the first byte give the length: 0xE3 >> 4 is 0xE, so a kana takes three
    // bytes.
    if (b < 0x80) return 1;
    if ((b >> 5) == 0x6) return 2;
    if ((b >> 4) == 0xE) return 3;
    if ((b >> 3) == 0x1E) return 4;
    return 0;
}
}  // namespace

std::string InputField::Truncate(std::string_view s, int limit) {
    std::size_t i = 0;
    int count = 0;
    while (i < s.size() && (limit <= 0 || count < limit)) {
        const std::size_t n = SequenceLength(static_cast<unsigned char>(s[i]));
        // A stray continuation byte or a sequence cut short ends the text here, even with no
        // limit.
        if (n == 0 || i + n > s.size()) break;
        i += n;
        ++count;
    }
    return std::string(s.substr(0, i));
}

int InputField::CharacterCount(std::string_view s) {
    int count = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

namespace {
// A one-line entry holds no control characters: a newline would split a name plate in two.
std::string WithoutControls(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x20 || c == 0x7F) continue;
        // C2 80 to C2 9F are the C1 controls; both bytes go, since a lone half would make Truncate
        // stop there.
        if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(s[i + 1]) <= 0x9F) {
            ++i;
            continue;
        }
        // E2 80 A8 and E2 80 A9 are the Unicode line and paragraph separators.
        if (c == 0xE2 && i + 2 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(s[i + 2]) == 0xA8 || static_cast<unsigned char>(s[i + 2]) == 0xA9)) {
            i += 2;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}
}  // namespace

void InputField::SetTextWithoutNotify(std::string_view value) {
    // Controls go first so that they do not use up the limit.
    text_ = Truncate(WithoutControls(value), characterLimit);
}

void InputField::SetText(std::string_view value) {
    // Compared after cleaning and cutting, so typing past the limit notifies nobody.
    const std::string before = text_;
    SetTextWithoutNotify(value);
    if (text_ != before && onValueChanged) onValueChanged(text_);
}

void InputField::Type(std::string_view utf8) {
    if (!interactable) return;
    SetText(text_ + std::string(utf8));
}

void InputField::Backspace() {
    if (!interactable || text_.empty()) return;
    // Steps back to the lead byte: "ねこ" is six bytes, cut goes from 5 to 3 and "ね" stays.
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
    SetText(std::string_view(text_).substr(0, cut));
}

void InputField::SetTextAsTyped(std::string_view value) {
    Focus();
    SetText(value);
    Submit();
}

void InputField::Focus() {
    if (!interactable || !IsActiveAndEnabled()) return;
    UiSystem::Of(engine()).SetFocus(this);
}

void InputField::Submit() {
    if (!focused_) return;
    UiSystem::Of(engine()).SetFocus(nullptr);
}

void InputField::OnDisable() {
    if (focused_)
        if (auto* ui = engine().FindService<UiSystem>()) ui->SetFocus(nullptr);
}

}  // namespace purr::platform
