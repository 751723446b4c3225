/*
 * Splits text with colour tags into runs of one colour and derives the tag-free forms from the
 * same parser. ParseRichText keeps a stack of colours, pushed by an opening tag and popped by a
 * closing one, and flushes the characters gathered so far at each change. StripRichText joins the
 * runs; PlainText repeats that until nothing changes, then replaces control characters.
 */
#include "platform/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/render/Material.h"

namespace purr::platform {

namespace {

bool NamedColor(std::string_view name, Color& out) {
    static constexpr std::array<std::pair<std::string_view, Color>, 14> kNames{{
        {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},
        {"lime", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},
        {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}},
        {"brown", {0.647f, 0.165f, 0.165f, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}},
    }};
    std::string lower(name);
    // Taking unsigned char matters: tolower is undefined for negative values, which bytes above
    // 0x7F can be as plain char.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (auto& [n, c] : kNames)
        if (n == lower) {
            out = c;
            return true;
        }
    return false;
}

// A colour tag's value, quotes allowed: <color="#ff0000">.
bool ParseColorValue(std::string_view v, Color& out) {
    // The size check keeps a single quote mark from counting as both the opening and the closing
    // one.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') return TryParseHexColor(v, out);
    return NamedColor(v, out);
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color base) {
    std::vector<TextRun> runs;
    // The base colour is never popped, since closing needs more than one entry, so stack.back() is
    // always valid.
    std::vector<Color> stack{base};
    std::string current;
    auto flush = [&]() {
        if (current.empty()) return;
        // Neighbours of equal colour merge: "a<color=red></color>b" gives one run, "ab".
        if (!runs.empty() && runs.back().color == stack.back())
            runs.back().text += current;
        else
            runs.push_back({current, stack.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                // In "<<color=red>" the first try yields "<color=red", which is no tag; that "<"
                // becomes text and the next one is tried.
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                if (tag.starts_with("color=") && ParseColorValue(tag.substr(6), c)) {
                    // Flushing before the push gives the earlier characters their old colour.
                    flush();
                    stack.push_back(c);
                    i = close + 1;
                    continue;
                }
                // A closing tag with nothing open falls through and shows as written.
                if (tag == "/color" && stack.size() > 1) {
                    flush();
                    stack.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        current += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : ParseRichText(text, Color{})) out += r.text;
    return out;
}

std::string PlainText(std::string_view text) {
    // The loop ends because a pass either shortens the text or leaves it unchanged.
    std::string out(text);
    // Taking a tag out can join two halves into a new one ("<<color=red>color=red>"), so again.
    for (std::string stripped = StripRichText(out); stripped != out; stripped = StripRichText(out)) out = stripped;
    std::string clean;
    clean.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        if (c < 0x20 || c == 0x7F) {
            clean += ' ';
        } else if (c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(out[i + 1]) <= 0x9F) {
            clean += ' ';  // a C1 control
            // The whole sequence becomes one space; its second byte alone would be broken UTF-8.
            ++i;
        } else if (c == 0xE2 && i + 2 < out.size() && static_cast<unsigned char>(out[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(out[i + 2]) == 0xA8 || static_cast<unsigned char>(out[i + 2]) == 0xA9)) {
            clean += ' ';  // line and paragraph separators
            i += 2;
        } else {
            clean += static_cast<char>(c);
        }
    }
    return clean;
}

}  // namespace purr::platform
