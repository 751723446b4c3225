// platform/ui — colour tags in label text: "<color=#RRGGBB>name</color> says hi". Tags may nest;
// the colour may also be #RRGGBBAA or a plain name (red, blue, ...). Anything that is not a
// well-formed tag shows as written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/Value.h"

namespace purr::platform {

struct TextRun {
    std::string text;
    Color color;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The text split into runs of one colour each; `base` outside any tag. Empty runs are left out.
std::vector<TextRun> ParseRichText(std::string_view text, Color base);
// The text without its tags, as a player reads it.
std::string StripRichText(std::string_view text);
// Text typed by a player (a name, a speech line) made safe to show in a label: tags taken out until
// none is left (so it can never colour itself or the line around it) and control characters, which
// would break the line, turned into spaces.
std::string PlainText(std::string_view text);

}  // namespace purr::platform
