/*
 * Turns a widget into placed lines of text in two steps. TextJobOf reads the widget's text,
 * colour, size and box into a TextJob; Set then breaks that text into lines with LayOut, tries
 * smaller sizes until they fit, and calls Elide on what is still too big at the smallest. Colours
 * are packed and characters respelled for the atlas before the first layout, so the widths
 * measured belong to the glyphs that are drawn. Nothing is kept between calls except what UiFonts
 * holds.
 */
#include "platform/ui/imgui/TextSetter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/ui/InputField.h"
#include "platform/ui/LoadingCover.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"
#include "platform/ui/imgui/UiFonts.h"

namespace purr::platform::ui_impl {

namespace {

constexpr Color kGrey{0.62f, 0.60f, 0.58f, 1.0f};
constexpr float kLineHeight = 1.18f;  // of the font size
constexpr const char* kEllipsis = "\xE2\x80\xA6";

// Moves a's colour towards b by t (0 gives a, 1 gives b) and keeps a's alpha.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

ImU32 U32(const Color& c, float alpha) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

bool IsBreakableWide(unsigned cp) { return cp >= 0x2E80; }  // CJK, kana and pictures break between characters

// Reads one UTF-8 character at s, which must be before end. A stray or cut-off lead byte counts as
// one character of one byte, so the length is at least 1 and callers always move on. E2 80 A6
// gives 0x02, then 0x80, then 0x2026.
unsigned DecodeAt(const char* s, const char* end, int* length) {
    const auto b = static_cast<unsigned char>(*s);
    int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (s + n > end) n = 1;
    unsigned cp = n == 1 ? b : n == 2 ? (b & 0x1Fu) : n == 3 ? (b & 0x0Fu) : (b & 0x07u);
    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3Fu);
    *length = n;
    return cp;
}

float Width(ImFont* font, float points, const std::string& s) {
    return font->CalcTextSizeA(points, FLT_MAX, 0, s.data(), s.data() + s.size()).x;
}

struct Run {
    std::string text;
    ImU32 color;
};

// Lays the runs into lines no wider than `maxWidth` (0: no wrapping).
std::vector<SetLine> LayOut(const std::vector<Run>& runs, ImFont* font, float points, float maxWidth) {
    // There is one line from the start, so lines.back() is valid and even an empty text yields a
    // line.
    std::vector<SetLine> lines(1);
    auto width = [&](const char* b, const char* e) { return font->CalcTextSizeA(points, FLT_MAX, 0, b, e).x; };
    for (const Run& run : runs) {
        const char* s = run.text.data();
        const char* end = s + run.text.size();
        while (s < end) {
            // A typed line break counts even when wrapping is off, and two in a row leave an empty
            // line.
            if (*s == '\n') {
                lines.emplace_back();
                ++s;
                continue;
            }
            // The next token: a run of spaces, one wide character, or a word.
            const char* t = s;
            int n = 0;
            const unsigned cp = DecodeAt(t, end, &n);
            if (*t == ' ') {
                while (t < end && *t == ' ') ++t;
            } else if (IsBreakableWide(cp)) {
                t += n;
                // Keep closing punctuation with the character before it.
                while (t < end) {
                    int m = 0;
                    const unsigned next = DecodeAt(t, end, &m);
                    if (next != 0x3001 && next != 0x3002 && next != 0xFF01 && next != 0xFF1F && next != 0x30FC) break;
                    t += m;
                }
            } else {
                // A word also ends before a wide character, so a Latin word followed by kana can
                // wrap between the two. The first character is known to be neither space, break
                // nor wide, so the token is never empty and the outer loop advances.
                while (t < end && *t != ' ' && *t != '\n') {
                    int m = 0;
                    if (IsBreakableWide(DecodeAt(t, end, &m))) break;
                    t += m;
                }
            }
            const float w = width(s, t);
            const bool isSpace = *s == ' ';
            SetLine* line = &lines.back();
            // Only a line that already holds something is broken: with 100 to fill, 70 used and a
            // word of 40, the word moves down. A word wider than the whole box stays alone on its
            // line and sticks out, which Set notices and answers by shrinking. Spaces never wrap;
            // they stay behind and are trimmed at the end.
            if (!isSpace && maxWidth > 0 && line->width + w > maxWidth && line->width > 0) {
                lines.emplace_back();
                line = &lines.back();
            }
            // This also drops spaces after a typed line break; only the very first line keeps its
            // indent.
            if (isSpace && line->width == 0 && lines.size() > 1) {
                s = t;  // no spaces at the start of a wrapped line
                continue;
            }
            // Neighbouring tokens of one colour share a piece, so a new piece starts only where
            // the colour changes or a line begins.
            if (!line->pieces.empty() && line->pieces.back().color == run.color)
                line->pieces.back().text.append(s, t), line->pieces.back().width += w;
            else
                line->pieces.push_back({std::string(s, t), run.color, w});
            line->width += w;
            s = t;
        }
    }
    // Trailing spaces do not count for centring.
    for (SetLine& line : lines) {
        while (!line.pieces.empty()) {
            SetPiece& last = line.pieces.back();
            const std::size_t keep = last.text.find_last_not_of(' ');
            // A piece of nothing but spaces goes entirely, and the loop looks at the one before
            // it, since the spaces may run across a colour change.
            if (keep == std::string::npos) {
                line.width -= last.width;
                line.pieces.pop_back();
                continue;
            }
            if (keep + 1 < last.text.size()) {
                last.text.resize(keep + 1);
                line.width -= last.width;
                last.width = Width(font, points, last.text);
                line.width += last.width;
            }
            break;
        }
    }
    return lines;
}

// Cuts the line's end until it and "…" fit in `maxWidth`.
void Elide(SetLine& line, ImFont* font, float points, float maxWidth) {
    // The ellipsis is measured first because its room must be kept free while characters are
    // removed.
    const float ellipsis = Width(font, points, kEllipsis);
    ImU32 color = line.pieces.empty() ? IM_COL32_WHITE : line.pieces.back().color;
    while (!line.pieces.empty() && line.width + ellipsis > maxWidth) {
        SetPiece& last = line.pieces.back();
        std::size_t cut = last.text.size();
        // Steps back over continuation bytes (10xxxxxx) to the lead byte, so a whole character
        // goes and no broken UTF-8 is left.
        while (cut > 0) {
            --cut;
            if ((static_cast<unsigned char>(last.text[cut]) & 0xC0) != 0x80) break;
        }
        last.text.resize(cut);
        while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
        line.width -= last.width;
        last.width = last.text.empty() ? 0.0f : Width(font, points, last.text);
        line.width += last.width;
        // The ellipsis takes the colour of the last piece cut into, even when that piece is now
        // gone.
        color = last.color;
        if (last.text.empty()) line.pieces.pop_back();
    }
    // Added even if nothing had to be removed, as on a short last line whose followers were
    // dropped, and even if it alone is wider than the box.
    line.pieces.push_back({kEllipsis, color, ellipsis});
    line.width += ellipsis;
}

}  // namespace

SetText Set(UiFonts& fonts, const TextJob& job, float alpha) {
    SetText out;
    // With nothing to set, the ink is an empty rectangle at the box's corner and fits stays true.
    out.ink = {job.box.min, job.box.min};
    if (job.text.empty() || job.points <= 0.5f) return out;
    std::vector<Run> runs;
    if (job.richText) {
        for (const TextRun& r : ParseRichText(job.text, job.color)) runs.push_back({fonts.ForAtlas(r.text), U32(r.color, alpha)});
    } else {
        runs.push_back({fonts.ForAtlas(job.text), U32(job.color, alpha)});
    }
    const UiRect& box = job.box;
    const float boxW = box.Size().x, boxH = box.Size().y;
    const float smallest = job.points * kMinShrink;
    float points = job.points;
    for (;;) {
        out.font = fonts.Nearest(points, job.bold);
        out.points = points;
        out.lineHeight = points * kLineHeight;
        // Width 0 turns wrapping off, both for jobs that ask for it and for a field being typed
        // in.
        out.lines = LayOut(runs, out.font, points, job.wrap && job.fit ? boxW : 0.0f);
        if (!job.fit) break;
        float widest = 0;
        for (const SetLine& l : out.lines) widest = std::max(widest, l.width);
        // The last line counts only its font size, not the gap below it: three lines at 20 points
        // need 2 x 23.6 + 20 = 67.2.
        const float height = out.lineHeight * static_cast<float>(out.lines.size() - 1) + points;
        if (widest <= boxW + 0.5f && height <= boxH + 0.5f) break;
        // The step below never goes under smallest, so points lands exactly on it and the loop
        // ends here at the latest.
        if (points <= smallest) {
            // Even the smallest size does not fit: keep the lines there is room for, cut the rest.
            const auto room = static_cast<std::size_t>(std::max(1.0f, std::floor((boxH + 0.5f - points) / out.lineHeight) + 1));
            bool cut = false;
            // In a box 50 high, text of 20 points gets floor(30.5 / 23.6) + 1 = 2 lines; one line
            // stays however low the box is.
            if (out.lines.size() > room) {
                out.lines.resize(room);
                cut = true;
            }
            // Lines that are too wide are cut, and so is the last one kept when others were
            // dropped, to show that text is missing.
            for (std::size_t i = 0; i < out.lines.size(); ++i)
                if (out.lines[i].width > boxW + 0.5f || (cut && i + 1 == out.lines.size())) {
                    Elide(out.lines[i], out.font, points, boxW);
                    out.elided = true;
                }
            break;
        }
        // Each try is 8 % smaller and lays out afresh, as wrapping changes with size. From 40
        // points: 36.8, 33.9, 31.2, 28.7, 26.4, 24.3, then 24.
        points = std::max(smallest, points * 0.92f);
        out.shrunk = true;
    }

    // Here every line counts in full, so half the line gap is added back to put the letters
    // themselves in place. One line of 20 points centred in a box 61 high: (61 - 23.6) / 2 + 1.8 =
    // 20.5, rounded down to 20.
    const float total = out.lineHeight * static_cast<float>(out.lines.size());
    out.top = std::floor(box.min.y + (boxH - total) * job.align.y + (out.lineHeight - points) * 0.5f);
    bool any = false;
    UiRect ink{};
    float y = out.top;
    for (SetLine& line : out.lines) {
        if (!job.fit) {
            // A long text shows its end, where the typing happens.
            line.x = std::floor(box.min.x - std::max(0.0f, line.width - boxW));
        } else {
            // Alignment 0 is left, 0.5 centred and 1 right; a line wider than the box sticks out
            // by the same shares.
            line.x = std::floor(box.min.x + (boxW - line.width) * job.align.x);
        }
        // An empty line leaves no ink but still moves y down.
        if (line.width > 0) {
            const UiRect r{{line.x, y}, {line.x + line.width, y + points}};
            ink = any ? UiRect{glm::min(ink.min, r.min), glm::max(ink.max, r.max)} : r;
            any = true;
        }
        y += out.lineHeight;
    }
    out.ink = any ? ink : UiRect{box.min, box.min};
    // Lines start on whole points, so a text that fills its box may stand out by a point or so.
    constexpr float kRound = 1.5f;
    // A field being typed in counts as fitting, since its box clips it by design.
    out.fits = !job.fit || !any ||
               (ink.min.x >= box.min.x - kRound && ink.max.x <= box.max.x + kRound && ink.min.y >= box.min.y - kRound &&
                ink.max.y <= box.max.y + kRound);
    return out;
}

// The first type that matches wins, so a class derived from another one listed here must be tested
// before it. The job is reset first, so a reused one carries nothing over; after false it may
// still be partly filled.
bool TextJobOf(const Widget& w, const UiRect& r, float scale, TextJob& job) {
    job = TextJob{};
    if (auto* t = dynamic_cast<const Toggle*>(&w)) {
        if (t->label.empty()) return false;
        // The text starts past a square as big as the toggle's shorter side plus a gap: at scale
        // 1, a toggle 300 x 40 has its text from x = 54, at 22 points unless a size is set.
        const float side = std::min(r.Size().x, r.Size().y);
        job.box = {{r.min.x + side + 14 * scale, r.min.y}, r.max};
        job.text = t->label;
        job.color = t->textColor;
        job.points = t->fontSize > 0 ? static_cast<float>(t->fontSize) * scale : side * 0.55f;
        job.align = {0.0f, 0.5f};
        job.wrap = false;
        return true;
    }
    if (auto* b = dynamic_cast<const Button*>(&w)) {
        if (b->label.empty()) return false;
        const float h = r.Size().y;
        // The lip at the bottom is left out, so the label centres on the face above it. A button
        // 60 high at scale 1 has a lip of 6 and a face of 54.
        const float lip = std::min(7.0f * scale, h * 0.1f);
        UiRect face{r.min, {r.max.x, r.max.y - lip}};
        if (b->icon) {
            const float side = face.Size().y * 0.64f;
            // The icon and its margin take 0.94 of the face's height from the left, and the label
            // is centred in what remains.
            face.min.x = face.min.x + face.Size().y * 0.3f + side;
        }
        job.box = {{face.min.x + 12 * scale, face.min.y}, {face.max.x - 12 * scale, face.max.y}};
        job.text = b->label;
        job.color = b->interactable ? b->textColor : Mix(b->textColor, kGrey, 0.3f);
        // The height is divided by the scale so that the limits 20 and 44 hold in unscaled points.
        // At scale 2, a button 120 high has a face of 108, so 54 x 0.42 = 22.68, drawn at 45.36.
        job.points = b->fontSize > 0 ? static_cast<float>(b->fontSize) * scale
                                     : std::clamp(face.Size().y / scale * 0.42f, 20.0f, 44.0f) * scale;
        job.bold = true;
        job.wrap = false;  // a button's word stays on one line, smaller if it must
        return true;
    }
    if (auto* l = dynamic_cast<const Label*>(&w)) {
        job.box = r;
        job.text = l->text;
        job.color = l->color;
        job.points = static_cast<float>(l->fontSize) * scale;
        job.align = l->alignment;
        job.bold = l->bold;
        job.wrap = l->wrap == TextWrap::Wrap;
        job.richText = l->richText;
        return !job.text.empty();
    }
    if (auto* f = dynamic_cast<const InputField*>(&w)) {
        const float pad = 20.0f * scale;
        job.box = {{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
        const bool empty = f->text().empty();
        job.text = empty ? f->placeholder : f->text();
        job.color = empty ? Mix(f->textColor, ui_colors::kWhite, 0.55f) : f->textColor;
        job.points = static_cast<float>(f->fontSize) * scale;
        job.align = {0.0f, 0.5f};
        job.wrap = false;
        job.richText = false;  // what a player typed shows as typed
        // While focused, the text keeps its size and shows its end; otherwise it shrinks and is
        // cut like any other.
        job.fit = !f->Focused();
        return !job.text.empty();
    }
    if (auto* t = dynamic_cast<const Toast*>(&w)) {
        // Wrapping and centring stay at the job's defaults, so a long toast may take several
        // lines.
        job.box = {{r.min.x + 28 * scale, r.min.y}, {r.max.x - 28 * scale, r.max.y}};
        job.text = t->text;
        job.color = t->style == ToastStyle::Dark ? ui_colors::kWhite : ui_colors::kBrown;
        job.points = static_cast<float>(t->fontSize) * scale;
        return !job.text.empty();
    }
    if (auto* c = dynamic_cast<const LoadingCover*>(&w)) {
        // The two offsets of 50 cancel out: the message's box starts at the cover's middle and is
        // 60 scaled points high.
        const glm::vec2 centre = r.Center() - glm::vec2(0, 50 * scale);
        job.box = {{r.min.x, centre.y + 50 * scale}, {r.max.x, centre.y + 110 * scale}};
        job.text = c->message;
        job.color = ui_colors::kBrown;
        job.points = 36.0f * scale;
        return !job.text.empty();
    }
    return false;
}

}  // namespace purr::platform::ui_impl
