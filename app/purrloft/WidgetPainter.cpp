/*
 * Paints a list of widgets as flat shapes and centred text through ImGui and reports which button
 * was clicked. PrepareText only marks the characters the widgets need; GameFonts::Refresh then has
 * to run before the frame for them to be in the atlas. Paint sets scale_ and origin_ from the
 * display size first, because Place reads both to turn each layout into a screen box. That box
 * serves both the drawing and the hit test, so a button reacts exactly where it shows.
 */
#include "WidgetPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <utility>

namespace purr::window {

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::Label;
using platform::Slider;
using platform::Widget;

constexpr float kCanvasWidth = 1280.0f, kCanvasHeight = 720.0f;
constexpr Color kTrack{0.898f, 0.851f, 0.780f, 1.0f};  // a shade darker than the cream panels
constexpr Color kButtonText{1.0f, 1.0f, 1.0f, 1.0f};

ImU32 ToU32(const Color& c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

}  // namespace

void WidgetPainter::PrepareText(const std::vector<Widget*>& widgets) {
    for (const Widget* w : widgets) fonts_.Want(w->Text());
}

// A 200 × 100 widget with anchor and pivot at 0.5 and no offset, on a 1920 × 1080 display (scale
// 1.5, origin 0), has its pivot at (960, 540) and fills (810, 465) to (1110, 615).
WidgetPainter::Box WidgetPainter::Place(const platform::RectLayout& rect) const {
    const ImVec2 size(rect.size.x * scale_, rect.size.y * scale_);
    const ImVec2 pivotAt(origin_.x + (rect.anchor.x * kCanvasWidth + rect.offset.x) * scale_,
                         origin_.y + (rect.anchor.y * kCanvasHeight + rect.offset.y) * scale_);
    const ImVec2 min(pivotAt.x - rect.pivot.x * size.x, pivotAt.y - rect.pivot.y * size.y);
    return {min, ImVec2(min.x + size.x, min.y + size.y)};
}

void WidgetPainter::DrawText(ImDrawList& dl, const Box& box, float points, ImU32 colour,
                             const std::string& text) const {
    if (text.empty() || points <= 0) return;
    ImFont* font = fonts_.Nearest(points);
    // FontSize is the baked size, already multiplied by the pixel scale: 30 points from the 32
    // font baked at scale 2 gives 30 / 64.
    const float fontScale = points / font->FontSize;
    const float wrapWidth = box.max.x - box.min.x;

    // Split on newlines, then wrap each paragraph to the box; ImGui breaks unspaced Japanese anywhere.
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = text.data();
    const char* end = s + text.size();
    // `<=` lets text that ends in a newline add its empty last line, which counts in the centring.
    while (s <= end) {
        const char* paragraphEnd = std::find(s, end, '\n');
        const char* p = s;
        do {
            const char* cut = wrapWidth > 0
                                  ? font->CalcWordWrapPositionA(fontScale, p, paragraphEnd, wrapWidth)
                                  : paragraphEnd;
            // Without progress p would never move and the loop would not end, so the rest of the
            // paragraph goes on one line. An empty paragraph also passes here and keeps its blank
            // line.
            if (cut <= p) cut = paragraphEnd;
            lines.emplace_back(p, cut);
            p = cut;
            while (p < paragraphEnd && *p == ' ') ++p;
        } while (p < paragraphEnd);
        if (paragraphEnd == end) break;
        s = paragraphEnd + 1;
    }

    const float lineHeight = points;
    // Two lines of 30 in a box from 100 to 200 start at 120 and 150. Text taller than the box
    // spills equally above and below.
    float y = (box.min.y + box.max.y - lineHeight * static_cast<float>(lines.size())) * 0.5f;
    const float centreX = (box.min.x + box.max.x) * 0.5f;
    for (auto [first, last] : lines) {
        const float width = font->CalcTextSizeA(points, FLT_MAX, 0.0f, first, last).x;
        dl.AddText(font, points, ImVec2(std::floor(centreX - width * 0.5f), std::floor(y)), colour, first,
                   last);
        y += lineHeight;
    }
}

Button* WidgetPainter::Paint(const std::vector<Widget*>& widgets) {
    const ImGuiIO& io = ImGui::GetIO();
    // The smaller ratio makes the whole canvas fit: 1920 × 1200 gives 1.5, leaving 60 points above
    // and below.
    scale_ = std::min(io.DisplaySize.x / kCanvasWidth, io.DisplaySize.y / kCanvasHeight);
    origin_ = ImVec2((io.DisplaySize.x - kCanvasWidth * scale_) * 0.5f,
                     (io.DisplaySize.y - kCanvasHeight * scale_) * 0.5f);

    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    constexpr ImGuiWindowFlags kFlags =
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoFocusOnAppearing;
    ImGui::Begin("##widgets", nullptr, kFlags);
    ImDrawList& dl = *ImGui::GetWindowDrawList();

    Button* clicked = nullptr;
    for (Widget* w : widgets) {
        const Box box = Place(w->rect);
        const float width = box.max.x - box.min.x, height = box.max.y - box.min.y;
        // A display with a zero side makes scale_ 0 and every box empty, so this also guards the
        // division by scale_ below.
        if (width <= 0 || height <= 0) continue;

        if (auto* image = dynamic_cast<Image*>(w)) {
            // Panels that cover the canvas keep square corners; smaller pictures look softer rounded.
            const bool fullCanvas = w->rect.size.x >= kCanvasWidth && w->rect.size.y >= kCanvasHeight;
            const float rounding =
                fullCanvas ? 0.0f : std::min(16.0f * scale_, std::min(width, height) * 0.25f);
            dl.AddRectFilled(box.min, box.max, ToU32(image->color), rounding);
        } else if (auto* label = dynamic_cast<Label*>(w)) {
            DrawText(dl, box, static_cast<float>(label->fontSize) * scale_, ToU32(label->color), label->text);
        } else if (auto* slider = dynamic_cast<Slider*>(w)) {
            const float range = slider->maxValue - slider->minValue;
            const float t =
                range != 0 ? std::clamp((slider->value - slider->minValue) / range, 0.0f, 1.0f) : 0.0f;
            const float rounding = height * 0.5f;
            dl.AddRectFilled(box.min, box.max, ToU32(kTrack), rounding);
            if (t > 0)
                dl.AddRectFilled(box.min, ImVec2(box.min.x + width * t, box.max.y), ToU32(slider->fillColor),
                                 rounding);
        } else if (auto* button = dynamic_cast<Button*>(w)) {
            Color fill = button->color;
            if (button->interactable) {
                // All buttons share one label, so the pointer is what tells their ImGui IDs apart.
                ImGui::PushID(button);
                ImGui::SetCursorScreenPos(box.min);
                if (ImGui::InvisibleButton("##button", ImVec2(width, height))) clicked = button;
                // Both queries refer to the last submitted item, so they must follow
                // InvisibleButton directly.
                if (ImGui::IsItemActive())
                    fill = Mix(fill, Color{0, 0, 0, 1}, 0.12f);
                else if (ImGui::IsItemHovered())
                    fill = Mix(fill, Color{1, 1, 1, 1}, 0.2f);
                ImGui::PopID();
            } else {
                fill = Mix(fill, Color{0.75f, 0.75f, 0.75f, 1}, 0.6f);
            }
            dl.AddRectFilled(box.min, box.max, ToU32(fill), std::min(18.0f * scale_, height * 0.3f));
            // Dividing by scale_ puts the limits in canvas pixels: a button 60 high gets 27, one
            // 30 high is raised from 13.5 to 18.
            const float points = std::clamp(height / scale_ * 0.45f, 18.0f, 40.0f) * scale_;
            DrawText(dl, box, points, ToU32(kButtonText), button->label);
        }
    }

    ImGui::End();
    ImGui::PopStyleVar(2);
    return clicked;
}

}  // namespace purr::window
