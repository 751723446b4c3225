// The widgets drawn with Dear ImGui's draw lists, handed to the renderer as plain triangles.
#include "platform/ui/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <unordered_set>
#include <vector>
#include <cstdlib>

#include <imgui.h>

#include "platform/diag/Log.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/LoadingCover.h"
#include "platform/ui/RichText.h"
#include "platform/ui/SafeArea.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Toast.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/imgui/TextSetter.h"
#include "platform/ui/imgui/SoftShadow.h"
#include "platform/ui/imgui/UiFonts.h"

namespace purr::platform {

// Paints the placed widgets into one Dear ImGui draw list and hands the resulting triangles to the
// renderer. A paint first tells the fonts which characters and sizes the layout needs and
// refreshes the atlas, then opens a toolkit frame, draws the visible widgets in layout order and
// passes on the lists. Rounded shapes and soft shadows are cut from pictures in the font atlas, so
// they share its texture with the text. A Hole describes an opaque shape about to be drawn on top,
// and the pieces underneath leave it out. The drawing methods rely on the pixel scale, time, frame
// number and opacity flag that Paint sets before them.
static_assert(sizeof(ImDrawVert) == sizeof(UiVertex), "the renderer reads ImGui's vertices as they are");
static_assert(offsetof(ImDrawVert, pos) == offsetof(UiVertex, position));
static_assert(offsetof(ImDrawVert, uv) == offsetof(UiVertex, uv));
static_assert(offsetof(ImDrawVert, col) == offsetof(UiVertex, color));
// Index buffers are handed on as 16-bit numbers without a copy. One run of indices therefore
// reaches 65,536 vertices at most; a longer list continues through the vertex offset of its
// commands, which Create tells the toolkit it may use.
static_assert(sizeof(ImDrawIdx) == sizeof(std::uint16_t));

namespace {

using ui_impl::UiFonts;

constexpr Color kTrack{0.898f, 0.851f, 0.780f, 1.0f};  // a shade darker than the cream panels
constexpr Color kTan{0.80f, 0.70f, 0.60f, 1.0f};
constexpr Color kGrey{0.62f, 0.60f, 0.58f, 1.0f};

ImVec2 V(glm::vec2 v) { return {v.x, v.y}; }

// The alpha byte decides more than the look: HoleOf takes a shape as a cover only when it comes
// out as 255. The product is clamped first and then rounded, so 0.5 faded by 0.5 gives 0.25 and a
// byte of 64, while 0.999 still rounds to 255.
ImU32 U32(const Color& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}

// A faded widget tree: the corners drawn for it since `first` lose their share of opacity.
void FadeVertices(ImDrawList& dl, int first, float alpha) {
    // Works on what has already been drawn, so `first` must be the buffer size noted before the
    // widget was painted. Each shape fades by itself and lets the ones below show through, which
    // is why Paint also switches covers off for a faded widget.
    for (int i = first; i < dl.VtxBuffer.Size; ++i) {
        ImU32& c = dl.VtxBuffer[i].col;
        // Adding a half rounds to the nearest step: 255 at an alpha of 0.5 gives 127.5 + 0.5,
        // hence 128. The colour bits stay as they were.
        const auto a = static_cast<ImU32>(static_cast<float>((c >> IM_COL32_A_SHIFT) & 0xFF) * alpha + 0.5f);
        c = (c & ~IM_COL32_A_MASK) | (std::min<ImU32>(a, 255) << IM_COL32_A_SHIFT);
    }
}

// The result keeps the alpha of `a`, so Darker and Lighter change the shade of a translucent
// colour but not how much shows through it. `t` is not clamped.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}
Color Darker(const Color& c, float t) { return Mix(c, Color{0, 0, 0, 1}, t); }
Color Lighter(const Color& c, float t) { return Mix(c, Color{1, 1, 1, 1}, t); }

bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(const UiRect& r) { return Finite(r.min) && Finite(r.max); }

// Opaque rounded shapes drawn later over the same spot, which hide everything under them: what
// lies wholly inside one is not drawn. `min`..`max` is an upright rectangle inside them.
struct Hole {
    struct Shape {
        ImVec2 min{0, 0}, max{0, 0};
        float radius = 0;  // as drawn
        float margin = 0;  // how far in from the edge it is fully opaque
    };
    // Room for two, because a button's face and lip together cover its shadow. Union appends one
    // shape to the first cover, so it must be given covers of a single shape each.
    Shape shapes[2];
    int count = 0;
    // One rectangle wholly inside the cover, used by Piece to cut cells apart. The shapes above
    // are the finer test, applied by Hides to the pieces left over. With `any` false the rectangle
    // means nothing.
    ImVec2 min{0, 0}, max{0, 0};
    bool any = false;

    // Signed distance from the shape's edge, negative inside.
    static float Distance(const Shape& s, ImVec2 p) {
        // Folds the point into one quadrant and measures from the centre of the corner arc. For a
        // box of 100 by 40 with radius 20, the middle gives qx = -30 and qy = 0, so -20, which is
        // 20 inside. The box corner gives 20 and 20, so 28.3 - 20 = 8.3 outside.
        const float qx = std::abs(p.x - (s.min.x + s.max.x) * 0.5f) - ((s.max.x - s.min.x) * 0.5f - s.radius);
        const float qy = std::abs(p.y - (s.min.y + s.max.y) * 0.5f) - ((s.max.y - s.min.y) * 0.5f - s.radius);
        return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - s.radius;
    }
    // Whether the rectangle lies wholly where a shape is opaque (each shape is convex).
    bool Hides(ImVec2 a, ImVec2 b) const {
        // Each shape is tried alone. A rectangle half under one shape and half under the other is
        // not reported as hidden, so it is drawn although nobody sees it: that costs fill but
        // never leaves a gap.
        for (int i = 0; i < count; ++i) {
            const Shape& s = shapes[i];
            if (Distance(s, a) <= -s.margin && Distance(s, b) <= -s.margin && Distance(s, ImVec2(a.x, b.y)) <= -s.margin &&
                Distance(s, ImVec2(b.x, a.y)) <= -s.margin)
                return true;
        }
        return false;
    }
};

// The area of a triangle's part inside an upright rectangle (x1, y1, x2, y2).
double ClippedArea(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& clip) {
    // Cuts the triangle by the four sides of the rectangle in turn, then sums cross products round
    // what is left. The triangle (0,0), (10,0), (0,10) cut at x = 5 becomes (0,0), (5,0), (5,5),
    // (0,10) with an area of 37.5. When a cut leaves no corner, the later loops do nothing and the
    // area is 0.
    std::vector<glm::dvec2> poly{a, b, c}, next;
    auto cut = [&](int axis, double bound, bool keepBelow) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const glm::dvec2 p = poly[i], q = poly[(i + 1) % poly.size()];
            const bool pin = keepBelow ? p[axis] <= bound : p[axis] >= bound;
            const bool qin = keepBelow ? q[axis] <= bound : q[axis] >= bound;
            if (pin) next.push_back(p);
            // The division cannot be by zero: one end is inside the bound and the other is not, so
            // the two differ along this axis.
            if (pin != qin) next.push_back(p + (q - p) * ((bound - p[axis]) / (q[axis] - p[axis])));
        }
        poly.swap(next);
    };
    cut(0, clip.x, false);
    cut(0, clip.z, true);
    cut(1, clip.y, false);
    cut(1, clip.w, true);
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        const glm::dvec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        twice += p.x * q.y - q.x * p.y;
    }
    // The sign of the sum depends on which way round the triangle runs, and both ways count alike
    // here.
    return std::abs(twice) * 0.5;
}

}  // namespace

// State kept between paints. Its methods call the toolkit through the current context, so the
// painter's own context has to be current whenever they run; Create and Paint see to that.
struct UiPainter::Impl {
    Renderer& renderer;
    ImGuiContext* context = nullptr;
    UiFonts fonts;
    std::shared_ptr<Texture> atlas;
    // These entries point into the toolkit's own vertex and index buffers and own neither. They
    // hold until this context starts its next frame, which lets LastCost read them after Paint has
    // returned.
    std::vector<UiDrawList> lists;
    // Framebuffer pixels for each display point, taken anew in every paint before widgets are
    // drawn. Widgets are placed in points, while baked shadows are measured in pixels.
    glm::vec2 pixelsPerPoint{1.0f};
    double time = 0;
    Engine* engine = nullptr;
    UiSystem* ui = nullptr;
    std::unordered_set<std::string> refusedOnce;  // widget names already in the log

    explicit Impl(Renderer& r) : renderer(r) {}

    // The atlas lives on the GPU only: once uploaded its CPU copy goes (the renderer keeps it for
    // good, and a rebuild bakes every glyph afresh).
    void UploadAtlas() {
        ImGuiIO& io = ImGui::GetIO();
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels = fonts.TakeAtlasPixels(&w, &h);
        // Taking the pixels leaves none behind, so an empty result means nothing was baked since
        // the last upload and the present texture stays.
        if (pixels.empty()) return;
        if (!atlas) {
            atlas = std::make_shared<Texture>(w, h, std::move(pixels));
            atlas->keepOnGpu = true;
        } else if (atlas->Width() != w || atlas->Height() != h) {
            atlas->Replace(w, h, std::move(pixels));
        } else {
            atlas->Pixels() = std::move(pixels);
            atlas->MarkChanged();
        }
        // The toolkit's texture id has to match the atlas in use: FillRounded and SoftShadow
        // compare the draw list's current texture with it before they sample baked pictures.
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(renderer.UiTexture(*atlas)));
        // Swapping with an empty vector gives the memory back, where clear() would keep the
        // capacity. It comes after UiTexture, the call that hands the filled texture to the
        // renderer; emptied earlier, there would be no pixels to upload.
        std::vector<std::uint8_t>().swap(atlas->Pixels());
    }

    // --- text -----------------------------------------------------------------------------------

    // Draws text set by the text setter, with an outline round the letters when its alpha is above 0.
    void DrawSet(ImDrawList& dl, const ui_impl::SetText& set, float alpha, const Color& outline = Color{0, 0, 0, 0},
                 glm::vec2 outlineOffset = glm::vec2(0.0f), glm::vec2 move = glm::vec2(0.0f)) {
        if (!set.font) return;
        float y = set.top + move.y;
        for (const ui_impl::SetLine& line : set.lines) {
            const float x = line.x + move.x;
            if (outline.a > 0) {
                const ImU32 oc = U32(outline, alpha);
                // The outline is four copies of the line moved to the diagonals, all of them drawn
                // before the letters, so that the outline of one piece cannot cover a neighbouring
                // letter. Both signs of each axis occur, so an offset of (1, -1) gives the same
                // four copies as (1, 1).
                for (glm::vec2 d : {outlineOffset, glm::vec2(-outlineOffset.x, outlineOffset.y),
                                    glm::vec2(outlineOffset.x, -outlineOffset.y), -outlineOffset}) {
                    float ox = x;
                    for (const ui_impl::SetPiece& p : line.pieces) {
                        dl.AddText(set.font, set.points, ImVec2(ox + d.x, y - d.y), oc, p.text.data(),
                                   p.text.data() + p.text.size());
                        ox += p.width;
                    }
                }
            }
            // Starts again from the left edge of the line, since the outline copies moved along
            // their own position. The setter's measured width of a piece decides where the next
            // one begins, in both passes.
            float px = x;
            for (const ui_impl::SetPiece& p : line.pieces) {
                dl.AddText(set.font, set.points, ImVec2(px, y), p.color, p.text.data(), p.text.data() + p.text.size());
                px += p.width;
            }
            y += set.lineHeight;
        }
    }

    void DrawText(ImDrawList& dl, const UiRect& box, const std::string& text, const Color& color, float points,
                  glm::vec2 align, bool bold, bool wrap, float alpha, const Color& outline = Color{0, 0, 0, 0},
                  glm::vec2 outlineOffset = glm::vec2(0.0f), bool richText = true) {
        ui_impl::TextJob job;
        job.box = box;
        job.text = text;
        job.color = color;
        job.points = points;
        job.align = align;
        job.bold = bold;
        job.wrap = wrap;
        job.richText = richText;
        DrawSet(dl, ui_impl::Set(fonts, job, alpha), alpha, outline, outlineOffset);
    }

    // --- shapes ---------------------------------------------------------------------------------

    bool opaque = true;  // the widget being painted is not faded

    // A pill of 100 by 40 asked for a rounding of 20 gets min(20, 49, 19) = 19. Sides under two
    // points give a negative result, which HoleOf raises to 0 and FillRounded sends to its
    // fallback for small shapes.
    static float ToolkitRounding(ImVec2 a, ImVec2 b, float rounding) {
        // As the toolkit clamps it, so that a pill keeps its flat ends.
        return std::min({rounding, std::abs(b.x - a.x) * 0.5f - 1.0f, std::abs(b.y - a.y) * 0.5f - 1.0f});
    }

    // The cover of a rounded rectangle about to be drawn in `col` (a disc when `circle`).
    Hole HoleOf(ImVec2 a, ImVec2 b, float rounding, ImU32 col, bool circle = false) const {
        // A shape that lets anything through hides nothing, so a faded widget or an alpha byte
        // below 255 gives an empty cover and whatever lies beneath is drawn in full.
        if (!opaque || ((col >> IM_COL32_A_SHIFT) & 0xFF) != 0xFF) return {};
        Hole h;
        Hole::Shape& s = h.shapes[0];
        s.min = a, s.max = b;
        s.radius = std::max(circle ? std::min(b.x - a.x, b.y - a.y) * 0.5f : ToolkitRounding(a, b, rounding), 0.0f);
        // The baked disc smooths the edge over up to a pixel, its filtering half a texel more.
        s.margin = 1.5f * std::max(1.0f, s.radius / static_cast<float>(LargestDisc())) + 0.5f;
        // An upright rectangle fits under a corner arc if its corner sits on the 45-degree point,
        // about 0.293 of the radius from both sides. With radius 20 and a baked disc at least that
        // large the margin is 2, so the inset is 5.86 + 2 = 7.86 points. Shapes too small to leave
        // a rectangle after this give no cover.
        const float inset = s.radius * (1.0f - std::numbers::sqrt2_v<float> * 0.5f) + s.margin;
        h.min = ImVec2(a.x + inset, a.y + inset), h.max = ImVec2(b.x - inset, b.y - inset);
        if (h.max.x <= h.min.x || h.max.y <= h.min.y) return {};
        h.count = 1;
        h.any = true;
        return h;
    }

    // Both covers; the rectangle spans the two when they stand one above the other.
    static Hole Union(const Hole& x, const Hole& y) {
        if (!x.any) return y;
        if (!y.any) return x;
        Hole h = x;
        // The second shape is always kept for Hides, but the rectangle grows only if both have the
        // same left and right sides and touch or overlap in height. Otherwise the joined rectangle
        // would reach over spots that neither covers. A button 100 high with a lip of 7 has its
        // face at 0 to 93 and its lip at 7 to 100, so the two join into one tall rectangle.
        h.shapes[h.count++] = y.shapes[0];
        if (std::abs(x.min.x - y.min.x) < 0.01f && std::abs(x.max.x - y.max.x) < 0.01f && y.min.y <= x.max.y && y.max.y >= x.min.y)
            h.min.y = std::min(x.min.y, y.min.y), h.max.y = std::max(x.max.y, y.max.y);
        return h;
    }

    // The discs are ordered smallest first, so the last one is the largest. The 1 for an empty
    // list keeps the division in HoleOf defined.
    int LargestDisc() const { return fonts.Discs().empty() ? 1 : fonts.Discs().back().radius; }
    std::uint64_t frame = 0;  // paints so far
    // When off, shadows are drawn as three layers and none is put forward for baking.
    bool bakedShadows = true;

    // How one cell of a baked shape is drawn.
    struct Cell {
        ImVec2 a, b, uvA, uvB;  // the cell and the uv at its corners, spread linearly
        ImU32 col;
        const Hole* hole;
        bool corner;     // a corner cell: past the line out . p = `limit` nothing shows
        ImVec2 out;      // towards the corner, (+-1, +-1)
        float limit;
        float drop = 0;  // > 0: nothing shows beyond this far from `centre` either
        ImVec2 centre{0, 0};
    };

    static void Emit(ImDrawList& dl, const Cell& c, float x0, float y0, float x1, float y1) {
        // Finds the picture position by linear spread over the whole cell, not over the piece.
        // Pieces cut from one cell therefore still line up with each other. The division needs a
        // cell with some width and height, which Piece checks before anything gets here. Cells
        // stretched from one texel line have equal uv at both ends.
        const auto u = [&](float x) { return c.uvA.x + (c.uvB.x - c.uvA.x) * (x - c.a.x) / (c.b.x - c.a.x); };
        const auto v = [&](float y) { return c.uvA.y + (c.uvB.y - c.uvA.y) * (y - c.a.y) / (c.b.y - c.a.y); };
        if (!c.corner) {
            dl.PrimReserve(6, 4);
            dl.PrimRectUV(ImVec2(x0, y0), ImVec2(x1, y1), ImVec2(u(x0), v(y0)), ImVec2(u(x1), v(y1)), c.col);
            return;
        }
        // A corner piece loses its outer tip beyond the 45-degree tangent of what it shows, a
        // fifth of a corner's pixels for one more triangle.
        const auto reach = [&](ImVec2 p) { return p.x * c.out.x + p.y * c.out.y; };
        // Clips the piece against one slanted line. Taking the tip off a rectangle removes one
        // corner and adds two, hence room for five points.
        const ImVec2 box[4] = {ImVec2(x0, y0), ImVec2(x1, y0), ImVec2(x1, y1), ImVec2(x0, y1)};
        ImVec2 poly[5];
        int n = 0;
        for (int i = 0; i < 4; ++i) {
            const ImVec2 p = box[i], q = box[(i + 1) % 4];
            const float rp = reach(p), rq = reach(q);
            if (rp <= c.limit) poly[n++] = p;
            if ((rp <= c.limit) != (rq <= c.limit) && n < 5) {
                // One end is within the limit and the other past it, so `rq - rp` is not zero and
                // `t` falls between 0 and 1.
                const float t = (c.limit - rp) / (rq - rp);
                poly[n++] = ImVec2(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
            }
        }
        if (n < 3) return;
        // A fan of n corners has n - 2 triangles, so five corners need nine indices, and exactly
        // as much as is reserved must be written. Reserving comes before reading the current
        // index, because it may open a new command with a fresh vertex offset and start the count
        // at 0 again.
        dl.PrimReserve((n - 2) * 3, n);
        const auto first = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        for (int i = 0; i < n; ++i) dl.PrimWriteVtx(poly[i], ImVec2(u(poly[i].x), v(poly[i].y)), c.col);
        for (int i = 1; i + 1 < n; ++i) {
            dl.PrimWriteIdx(first);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(first + i));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(first + i + 1));
        }
    }

    // Draws a cell's piece unless it lies wholly outside a corner's arc or wholly under a cover.
    // (Splitting pieces finer along those edges saves fill but costs the driver more in triangles.)
    static void Refine(ImDrawList& dl, const Cell& c, float x0, float y0, float x1, float y1) {
        // Piece hands over strips without checking them, and those on a side where the cover
        // reaches the cell's edge have no size. They end here.
        if (x1 <= x0 || y1 <= y0) return;
        if (c.drop > 0) {
            // Clamping the centre into the piece gives the point of the piece nearest to it. If
            // even that lies beyond `drop`, the whole piece is in the empty area outside the arc.
            const float nx = std::clamp(c.centre.x, x0, x1) - c.centre.x, ny = std::clamp(c.centre.y, y0, y1) - c.centre.y;
            if (nx * nx + ny * ny >= c.drop * c.drop) return;
        }
        if (c.hole && c.hole->Hides(ImVec2(x0, y0), ImVec2(x1, y1))) return;
        Emit(dl, c, x0, y0, x1, y1);
    }

    // One cell of a baked shape less the cover's rectangle.
    static void Piece(ImDrawList& dl, const Cell& c) {
        const ImVec2 a = c.a, b = c.b;
        if (b.x <= a.x || b.y <= a.y) return;
        const Hole* hole = c.hole;
        // A cover that only touches the cell, or misses it, leaves nothing to cut, so the cell
        // goes on in one piece. Hides may still find it wholly covered.
        if (!hole || !hole->any || hole->max.x <= a.x || hole->min.x >= b.x || hole->max.y <= a.y || hole->min.y >= b.y) {
            Refine(dl, c, a.x, a.y, b.x, b.y);
            return;
        }
        // Limits the cover to this cell, then draws the frame around it: full-width strips above
        // and below, then the sides between them. A cell of 100 by 40 under a cover at 10..90 by
        // 10..40 gives a top strip 10 high, an empty bottom strip, and two sides 10 wide.
        const float hx0 = std::max(a.x, hole->min.x), hx1 = std::min(b.x, hole->max.x);
        const float hy0 = std::max(a.y, hole->min.y), hy1 = std::min(b.y, hole->max.y);
        Refine(dl, c, a.x, a.y, b.x, hy0);
        Refine(dl, c, a.x, hy1, b.x, b.y);
        Refine(dl, c, a.x, hy0, hx0, hy1);
        Refine(dl, c, hx1, hy0, b.x, hy1);
    }

    // A filled rounded rectangle (a disc when `circle`) as nine pieces of a disc baked into the
    // atlas, which smooths its edge as the toolkit's fringe does, at a tenth of the triangles.
    void FillRounded(ImDrawList& dl, ImVec2 a, ImVec2 b, ImU32 col, float rounding, const Hole* hole = nullptr,
                     bool circle = false) {
        if ((col & IM_COL32_A_MASK) == 0) return;
        const auto& discs = fonts.Discs();
        const float radius = circle ? std::min(b.x - a.x, b.y - a.y) * 0.5f : ToolkitRounding(a, b, rounding);
        // Baked discs work only while the atlas is the bound texture, and need a radius worth
        // smoothing. In the other cases the toolkit draws the shape and the cover is ignored,
        // which costs fill but looks the same, since the covering shape is drawn afterwards.
        if (radius < 3.0f || discs.empty() || b.x <= a.x || b.y <= a.y ||
            dl._CmdHeader.TextureId != ImGui::GetIO().Fonts->TexID) {
            if (circle)
                dl.AddCircleFilled(ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f), radius, col);
            else
                dl.AddRectFilled(a, b, col, rounding);
            return;
        }
        // Takes the smallest disc that is at least as large as the radius, so the picture is
        // normally scaled down. If discs of 8, 16 and 32 were baked, a radius of 12 would use the
        // 16. Beyond the largest, the largest is stretched.
        const ui_impl::UiFonts::Disc* disc = &discs.back();
        for (const auto& d : discs)
            if (static_cast<float>(d.radius) >= radius) {
                disc = &d;
                break;
            }
        const float r = static_cast<float>(disc->radius);
        // Three columns by three rows. For a circle the two middle cuts coincide, the cells
        // between them have no size and Piece drops them, leaving four quarters.
        const float xs[4] = {a.x, a.x + radius, b.x - radius, b.x}, ys[4] = {a.y, a.y + radius, b.y - radius, b.y};
        // Running from r down to 0 and back to r mirrors one baked quarter into all four corners.
        // In the middle cells both ends are 0, so the disc's centre line is stretched along them.
        const float ts[4] = {r, 0.0f, 0.0f, r};  // texels from the disc's centre at each cut
        if (hole && !hole->any) hole = nullptr;
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                Cell c;
                c.a = ImVec2(xs[i], ys[j]), c.b = ImVec2(xs[i + 1], ys[j + 1]);
                c.uvA = ImVec2(disc->centre.x + ts[i] * disc->texel.x, disc->centre.y + ts[j] * disc->texel.y);
                c.uvB = ImVec2(disc->centre.x + ts[i + 1] * disc->texel.x, disc->centre.y + ts[j + 1] * disc->texel.y);
                c.col = col;
                c.hole = hole;
                c.corner = i != 1 && j != 1;
                if (c.corner) {
                    c.centre = ImVec2(xs[i == 0 ? 1 : 2], ys[j == 0 ? 1 : 2]);
                    c.out = ImVec2(i == 0 ? -1.0f : 1.0f, j == 0 ? -1.0f : 1.0f);
                    // Texels past the disc's edge are empty; filtering reaches one more.
                    c.drop = radius * (r + 1.5f) / r;
                    // `out` has length sqrt(2), so the line touching a circle of radius `drop` at
                    // 45 degrees lies at the centre's own reach plus `drop` times sqrt(2). With a
                    // radius of 12 drawn from a disc of 16, `drop` is 12 * 17.5 / 16 = 13.1 and
                    // the line lies 18.6 past the centre's value.
                    c.limit = c.centre.x * c.out.x + c.centre.y * c.out.y + c.drop * std::numbers::sqrt2_v<float>;
                }
                Piece(dl, c);
            }
    }

    void FillCircle(ImDrawList& dl, glm::vec2 c, float radius, ImU32 col, const Hole* hole = nullptr) {
        FillRounded(dl, V(c - glm::vec2(radius)), V(c + glm::vec2(radius)), col, radius, hole, true);
    }

    // Three ever wider, fainter layers under a card; where the card hides them they are not drawn.
    // Baked as their sum once they stand still, they are one set of pieces of the atlas.
    void SoftShadow(ImDrawList& dl, const UiRect& r, float rounding, float scale, float alpha, const Hole& hole = {}) {
        const glm::vec2 size = r.Size();
        const float px = pixelsPerPoint.y;  // baked in the target's pixels, one a texel
        ui_impl::ShadowKey key;
        // The key is made from sizes in pixels and not from the position, so equal cards share one
        // baked shadow and a card that merely moves keeps its own.
        if (bakedShadows && !fonts.Discs().empty() && dl._CmdHeader.TextureId == ImGui::GetIO().Fonts->TexID &&
            ui_impl::ShadowKeyOf(scale * px, rounding * px, size.x * px, size.y * px, &key)) {
            if (const auto* baked = fonts.FindShadow(key, frame)) {
                BakedShadow(dl, *baked, r, scale, U32(Color{0.2f, 0.12f, 0.08f, 1.0f}, alpha), hole);
                return;
            }
            // Reported only when the layers are really drawn. Since Refresh runs before painting,
            // a new shadow is drawn in layers for two paints and can come from the atlas in the
            // third at the earliest.
            fonts.SeenShadow(key, frame);
        }
        // The widest layer comes first. At scale 1 it grows by 9: 4.5 to each side, its top 9
        // lower and its bottom 14.4 lower. Each layer has an opacity of 0.06, so where all three
        // overlap they add up to about 0.17.
        for (int i = 3; i >= 1; --i) {
            const float grow = static_cast<float>(i) * 3.0f * scale;  // as ui_impl::ShadowLayerOf
            FillRounded(dl, ImVec2(r.min.x - grow * 0.5f, r.min.y + grow), ImVec2(r.max.x + grow * 0.5f, r.max.y + grow * 1.6f),
                        U32(Color{0.2f, 0.12f, 0.08f, 0.06f}, alpha), rounding + grow, &hole);
        }
    }

    // The baked sum of the layers: its ends from the picture, the middle stretched from its middle
    // row and column (the right end mirrors the left).
    void BakedShadow(ImDrawList& dl, const ui_impl::UiFonts::BakedShadow& s, const UiRect& r, float scale, ImU32 col,
                     const Hole& hole) {
        const ui_impl::ShadowTile& t = s.tile;
        // The picture was baked one texel to a pixel, so dividing by the pixels per point turns
        // its measurements back into display points.
        const float k = 1.0f / pixelsPerPoint.y;  // points a texel
        const float left = static_cast<float>(t.left) * k, x0 = t.x0 * k, y0 = t.y0 * k, y3 = t.y3 * k, half = 0.5f * k;
        // The picture's outer texels are empty: drawn from their centres in, nothing packed next
        // to it in the atlas filters in.
        const float xs[4] = {r.min.x + x0 + half, r.min.x + x0 + left, r.max.x - x0 - left, r.max.x - x0 - half};
        const float cols = static_cast<float>(t.left);
        const float us[4] = {0.5f, cols, cols, 0.5f};
        // Both ends of the middle column sample this one texel centre, so its colour is stretched
        // across without any blending from the columns beside it.
        const float mid = cols + 0.5f;  // texels of the middle column's centre
        float ys[4], vs[4];
        int rows = 0;
        if (t.band) {
            const float top = static_cast<float>(t.top), bottom = static_cast<float>(t.bottom);
            // The upper part hangs from the card's top and the lower part from its bottom, and
            // only the row between them takes up the difference in height.
            ys[0] = r.min.y + y0, ys[1] = ys[0] + top * k, ys[3] = r.max.y + y3, ys[2] = ys[3] - bottom * k;
            vs[0] = 0.5f, vs[1] = top, vs[2] = top + 1.0f, vs[3] = static_cast<float>(t.rows) - 0.5f;
            // The outer half texel comes off last because the inner cuts were worked out from the
            // full edges. Done earlier, it would shift those cuts and no longer match their places
            // in the picture.
            ys[0] += half, ys[3] -= half;
            rows = 3;
        } else {
            // A pill's ends: split across the middle, so that each half loses its outer tip.
            ys[0] = r.min.y + y0, ys[2] = ys[0] + static_cast<float>(t.rows) * k, ys[1] = (ys[0] + ys[2]) * 0.5f;
            vs[0] = 0.5f, vs[1] = static_cast<float>(t.rows) * 0.5f, vs[2] = static_cast<float>(t.rows) - 0.5f;
            // As in the other branch, the ends are trimmed only after the middle cut has been
            // taken from them.
            ys[0] += half, ys[2] -= half;
            rows = 2;
        }
        // How far the layers reach round each corner, from their corners' centres.
        const float w = r.Size().x, h = r.Size().y;
        const int radii[3] = {s.key.r1, s.key.r2, s.key.r3};
        ui_impl::ShadowLayer layers[3];
        for (int i = 0; i < 3; ++i) {
            layers[i] = ui_impl::ShadowLayerOf(i + 1, scale, 0.0f, w, h);
            // The key holds the radii in 32nds of a texel: 640 means 20 texels, or 10 points at
            // two pixels a point. They replace the zero rounding passed above, so the corner cuts
            // below follow the radii that were baked and not the ones asked for.
            layers[i].radius = static_cast<float>(radii[i]) / 32.0f * k;
        }
        const Hole* cover = hole.any ? &hole : nullptr;
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < 3; ++i) {
                Cell c;
                c.a = ImVec2(xs[i], ys[j]), c.b = ImVec2(xs[i + 1], ys[j + 1]);
                const float u0 = i == 1 ? mid : us[i], u1 = i == 1 ? mid : us[i + 1];
                // The middle row uses the centre of a single texel row at both ends, as the middle
                // column does; the other rows span their own part of the picture.
                const float v0 = t.band && j == 1 ? vs[1] + 0.5f : vs[j], v1 = t.band && j == 1 ? vs[1] + 0.5f : vs[j + 1];
                c.uvA = ImVec2(s.uv.x + u0 * s.texel.x, s.uv.y + v0 * s.texel.y);
                c.uvB = ImVec2(s.uv.x + u1 * s.texel.x, s.uv.y + v1 * s.texel.y);
                c.col = col;
                c.hole = cover;
                const bool upper = j == 0;
                // With two rows all four outer cells are corners. With three, the middle row has
                // straight sides and nothing to cut off.
                c.corner = i != 1 && (j == 0 || j == rows - 1);
                if (c.corner) {
                    c.out = ImVec2(i == 0 ? -1.0f : 1.0f, upper ? -1.0f : 1.0f);
                    // The farthest any layer's corner (as its disc draws it) reaches towards the
                    // corner, and one texel of the picture's filtering.
                    c.limit = -1e30f;
                    for (const ui_impl::ShadowLayer& l : layers) {
                        const float cx = r.min.x + (i == 0 ? l.left + l.radius : l.right - l.radius);
                        const float cy = r.min.y + (upper ? l.top + l.radius : l.bottom - l.radius);
                        const float disc = static_cast<float>(ui_impl::DiscFor(l.radius * pixelsPerPoint.y));
                        const float reach = l.radius * (disc + 1.5f) / disc + k;
                        // The farthest of the three layers decides, so the cut removes nothing
                        // that any of them shows. `drop` stays 0 for these cells, because the
                        // layers have different corner centres and no single circle would fit
                        // them.
                        c.limit = std::max(c.limit, cx * c.out.x + cy * c.out.y + reach * std::numbers::sqrt2_v<float>);
                    }
                }
                Piece(dl, c);
            }
    }

    void DrawImage(ImDrawList& dl, const Image& image, const UiRect& r, float scale) {
        const ImU32 tint = U32(image.color);
        ImTextureID tex = image.sprite ? reinterpret_cast<ImTextureID>(renderer.UiTexture(*image.sprite)) : nullptr;
        UiRect box = r;
        if (image.sprite && image.preserveAspect) {
            const float aspect = static_cast<float>(image.sprite->Width()) / static_cast<float>(image.sprite->Height());
            glm::vec2 size = box.Size();
            // Shrinks one side so that the sprite fits inside and stays centred. A sprite of 200
            // by 100 in a box of 300 by 100 has an aspect of 2 against 3, so it is drawn 200 wide
            // with 50 free on both sides.
            if (size.x / size.y > aspect)
                size.x = size.y * aspect;
            else
                size.y = size.x / aspect;
            const glm::vec2 c = box.Center();
            box = {c - size * 0.5f, c + size * 0.5f};
        }
        const float rounding = std::min(image.cornerRadius * scale, std::min(box.Size().x, box.Size().y) * 0.5f);
        const float amount = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;

        if (auto* panel = dynamic_cast<const Panel*>(&image); panel && panel->shadow) {
            // A plain full card hides the middle of its shadow.
            const bool plain = !tex && (image.fillMethod == FillMethod::None || amount >= 1.0f);
            SoftShadow(dl, box, rounding, scale, image.color.a, plain ? HoleOf(V(box.min), V(box.max), rounding, tint) : Hole{});
        }

        if (image.fillMethod == FillMethod::Radial360 && amount < 1.0f) {
            // A pie from the centre: start at the origin side and sweep.
            const glm::vec2 c = box.Center(), half = box.Size() * 0.5f;
            // Screen y runs down, so the four origins mean bottom, right, top and left. An origin
            // out of range is clamped to the nearest of them.
            const float starts[4] = {std::numbers::pi_v<float> * 0.5f, 0.0f, -std::numbers::pi_v<float> * 0.5f,
                                     std::numbers::pi_v<float>};
            const float start = starts[std::clamp(image.fillOrigin, 0, 3)];
            const float sweep = amount * 2.0f * std::numbers::pi_v<float> * (image.fillClockwise ? 1.0f : -1.0f);
            // 72 wedges make a full turn, 5 degrees each, so a quarter uses 18. The minimum of
            // three keeps a tiny share drawable.
            const int segments = std::max(3, static_cast<int>(72 * amount));
            if (tex) dl.PushTextureID(tex);
            const ImVec2 uvWhite = ImGui::GetFontTexUvWhitePixel();
            auto uvOf = [&](glm::vec2 p) {
                // Without a sprite the atlas stays bound, and its white pixel leaves the tint as
                // it is.
                if (!tex) return uvWhite;
                const glm::vec2 t = (p - box.min) / box.Size();
                return ImVec2(t.x, t.y);
            };
            auto edge = [&](float a) {
                // The square's boundary in the direction a (screen y runs down, so +a turns clockwise).
                const glm::vec2 d(std::cos(a), std::sin(a));
                // Stretches the direction until its longer part is 1. At 45 degrees 0.707 becomes
                // 1 on both axes, which is the corner; multiplying by the half size then fits it
                // to boxes that are not square.
                const float k = 1.0f / std::max(std::abs(d.x), std::abs(d.y));
                return c + d * k * half;
            };
            // Every wedge writes its own three corners with an index each, so both counts are the
            // same. The reservation must match what the loop writes.
            dl.PrimReserve(segments * 3, segments * 3);
            for (int i = 0; i < segments; ++i) {
                const glm::vec2 a = edge(start + sweep * static_cast<float>(i) / segments);
                const glm::vec2 b = edge(start + sweep * static_cast<float>(i + 1) / segments);
                dl.PrimVtx(V(c), uvOf(c), tint);
                dl.PrimVtx(V(a), uvOf(a), tint);
                dl.PrimVtx(V(b), uvOf(b), tint);
            }
            if (tex) dl.PopTextureID();
            return;
        }

        UiRect shown = box;
        glm::vec2 uv0(0.0f), uv1(1.0f);
        // The rectangle and the uv are cut by the same share, so the picture is uncovered and not
        // squeezed. An amount of 0.25 from origin 0 shows the left quarter of the sprite over the
        // left quarter of the box.
        if (image.fillMethod == FillMethod::Horizontal && amount < 1.0f) {
            const float w = box.Size().x * amount;
            if (image.fillOrigin == 0) {
                shown.max.x = box.min.x + w;
                uv1.x = amount;
            } else {
                shown.min.x = box.max.x - w;
                uv0.x = 1.0f - amount;
            }
        } else if (image.fillMethod == FillMethod::Vertical && amount < 1.0f) {
            // Origin 0 fills from the bottom upwards, which on a screen with y running down means
            // moving the top edge; the other origins fill from the top.
            const float h = box.Size().y * amount;
            if (image.fillOrigin == 0) {
                shown.min.y = box.max.y - h;
                uv0.y = 1.0f - amount;
            } else {
                shown.max.y = box.min.y + h;
                uv1.y = amount;
            }
        }
        if (tex)
            dl.AddImageRounded(tex, V(shown.min), V(shown.max), V(uv0), V(uv1), tint, rounding);
        else
            FillRounded(dl, V(shown.min), V(shown.max), tint, rounding);
        // The border goes round the whole box, even when only a part of it is filled.
        if (auto* panel = dynamic_cast<const Panel*>(&image); panel && panel->borderColor.a > 0)
            dl.AddRect(V(box.min), V(box.max), U32(panel->borderColor), rounding, 0, 3.0f * scale);
    }

    void DrawButton(ImDrawList& dl, const Button& b, const UiRect& r, float scale) {
        const bool pressed = ui && ui->Pressed() == &b && b.interactable;
        const bool hovered = ui && ui->Hovered() == &b && b.interactable;
        const float h = r.Size().y;
        // A negative corner radius asks for the automatic one: half the height, but no more than
        // 30 points at scale 1.
        const float rounding = b.cornerRadius >= 0 ? b.cornerRadius * scale : std::min(h * 0.5f, 30.0f * scale);
        const float lip = std::min(7.0f * scale, h * 0.1f);
        Color fill = b.color;
        if (!b.interactable) fill = Mix(fill, kGrey, 0.55f);
        else if (hovered) fill = Lighter(fill, 0.08f);
        // A pressed face moves down by 0.7 of the lip. At a height of 80 and scale 1 the lip is 7,
        // so the face goes from 0..73 to 4.9..77.9 and stays within the button's rectangle.
        const float sink = pressed ? lip * 0.7f : 0.0f;
        const UiRect face{{r.min.x, r.min.y + sink}, {r.max.x, r.max.y - lip + sink}};
        const ImU32 lipColor = U32(Darker(fill, 0.22f)), faceColor = U32(fill);
        const Hole faceHole = HoleOf(V(face.min), V(face.max), rounding, faceColor);
        // Face and lip together hide most of the shadow.
        const Hole shadowHole = pressed ? faceHole : Union(faceHole, HoleOf(V(r.min + glm::vec2(0, lip)), V(r.max), rounding, lipColor));
        SoftShadow(dl, {r.min, {r.max.x, r.max.y - lip * 0.5f}}, rounding, scale * 0.6f, fill.a, shadowHole);
        // Drawn before the face and without the part the face will hide. The order matters,
        // because the face has to fill the spot left out here.
        if (!pressed) FillRounded(dl, V(r.min + glm::vec2(0, lip)), V(r.max), lipColor, rounding, &faceHole);
        FillRounded(dl, V(face.min), V(face.max), faceColor, rounding);
        // A soft shine along the top edge.
        const float inset = std::min(rounding * 0.6f, face.Size().x * 0.2f);
        FillRounded(dl, ImVec2(face.min.x + inset, face.min.y + face.Size().y * 0.12f),
                    ImVec2(face.max.x - inset, face.min.y + face.Size().y * 0.3f), U32(Color{1, 1, 1, 0.16f}),
                    face.Size().y * 0.1f);

        if (b.icon) {
            const float side = face.Size().y * (b.label.empty() ? 0.84f : 0.64f);  // alone, a picture fills the button
            const float x = b.label.empty() ? face.Center().x - side * 0.5f : face.min.x + face.Size().y * 0.3f;
            const glm::vec2 iconMin(x, face.Center().y - side * 0.5f);
            dl.AddImage(reinterpret_cast<ImTextureID>(renderer.UiTexture(*b.icon)), V(iconMin),
                        V(iconMin + glm::vec2(side)), ImVec2(0, 0), ImVec2(1, 1), U32(Color{1, 1, 1, b.interactable ? 1.0f : 0.6f}));
        }
        ui_impl::TextJob job;
        if (!ui_impl::TextJobOf(b, r, scale, job)) return;
        // The label is set for the resting button and moved by `sink` only when drawn, so it goes
        // down with the face without its line breaks changing.
        const ui_impl::SetText set = ui_impl::Set(fonts, job);
        // A faint drop under white letters keeps them readable on light buttons.
        if (job.color.r + job.color.g + job.color.b > 2.4f) {
            ui_impl::TextJob drop = job;
            // Markup is taken out so that colours inside the label cannot tint the drop. It is set
            // from the same job otherwise, and drawn first so that the letters lie on it.
            drop.text = StripRichText(b.label);
            drop.color = Color{0.25f, 0.12f, 0.08f, 0.28f};
            DrawSet(dl, ui_impl::Set(fonts, drop), 1.0f, Color{0, 0, 0, 0}, glm::vec2(0.0f), glm::vec2(0, 2 * scale + sink));
        }
        DrawSet(dl, set, 1.0f, Color{0, 0, 0, 0}, glm::vec2(0.0f), glm::vec2(0, sink));
    }

    void DrawToggle(ImDrawList& dl, const Toggle& t, const UiRect& r, float scale) {
        const float side = std::min(r.Size().x, r.Size().y);
        const UiRect box{{r.min.x, r.Center().y - side * 0.5f}, {r.min.x + side, r.Center().y + side * 0.5f}};
        const float rounding = side * 0.22f;
        const Color accent = t.interactable ? t.color : Mix(t.color, kGrey, 0.6f);
        const ImU32 boxColor = U32(t.isOn ? accent : ui_colors::kWhite);
        SoftShadow(dl, box, rounding, scale * 0.5f, 1.0f, HoleOf(V(box.min), V(box.max), rounding, boxColor));
        FillRounded(dl, V(box.min), V(box.max), boxColor, rounding);
        dl.AddRect(V(box.min), V(box.max), U32(t.isOn ? Darker(accent, 0.15f) : kTan), rounding, 0, 3.5f * scale);
        if (t.isOn) {
            // The tick's corners are shares of the box side, so it keeps its form at any size.
            const ImVec2 pts[3] = {ImVec2(box.min.x + side * 0.24f, box.min.y + side * 0.52f),
                                   ImVec2(box.min.x + side * 0.43f, box.min.y + side * 0.70f),
                                   ImVec2(box.min.x + side * 0.77f, box.min.y + side * 0.32f)};
            dl.AddPolyline(pts, 3, U32(ui_colors::kWhite), 0, side * 0.12f);
        }
        ui_impl::TextJob job;
        if (ui_impl::TextJobOf(t, r, scale, job)) DrawSet(dl, ui_impl::Set(fonts, job), 1.0f);
    }

    void DrawSlider(ImDrawList& dl, const Slider& s, const UiRect& r, float scale) {
        const float h = r.Size().y;
        const float t = s.Normalized();
        const bool knob = s.interactable;
        // A slider that can be moved gets a slim track behind its knob: 16 points for a height of
        // 40 at scale 1. One that cannot be moved fills its whole height like a progress bar.
        const float trackH = knob ? std::min(h, std::max(12.0f * scale, h * 0.4f)) : h;
        const UiRect track{{r.min.x, r.Center().y - trackH * 0.5f}, {r.max.x, r.Center().y + trackH * 0.5f}};
        // The filled part is at least as wide as the track is high, so that its rounded ends still
        // fit at small values. At 0 it is not drawn at all.
        const ImVec2 fillEnd(track.min.x + std::max(trackH, track.Size().x * t), track.max.y);
        const Hole filled = t > 0 ? HoleOf(V(track.min), fillEnd, trackH * 0.5f, U32(s.fillColor)) : Hole{};
        FillRounded(dl, V(track.min), V(track.max), U32(kTrack), trackH * 0.5f, &filled);
        if (t > 0) FillRounded(dl, V(track.min), fillEnd, U32(s.fillColor), trackH * 0.5f);
        if (knob) {
            // The knob's centre runs over the full length of the track, so at either end half of
            // the knob reaches past it.
            const glm::vec2 c(track.min.x + track.Size().x * t, r.Center().y);
            const float radius = std::max(h * 0.5f, 16.0f * scale);
            const Hole knobHole = HoleOf(V(c - glm::vec2(radius)), V(c + glm::vec2(radius)), radius, U32(ui_colors::kWhite), true);
            FillCircle(dl, c + glm::vec2(0, 3 * scale), radius, U32(Color{0.2f, 0.12f, 0.08f, 0.18f}), &knobHole);
            FillCircle(dl, c, radius, U32(ui_colors::kWhite));
            dl.AddCircle(V(c), radius, U32(s.fillColor), 32, 3.0f * scale);
        }
    }

    void DrawInput(ImDrawList& dl, const InputField& f, const UiRect& r, float scale) {
        const float rounding = std::min(r.Size().y * 0.3f, 20.0f * scale);
        FillRounded(dl, V(r.min), V(r.max), U32(f.backgroundColor), rounding);
        const Color border = f.Focused() ? ui_colors::kTeal : kTan;
        dl.AddRect(V(r.min), V(r.max), U32(border), rounding, 0, (f.Focused() ? 4.0f : 2.5f) * scale);
        const float pad = 20.0f * scale;
        const UiRect inner{{r.min.x + pad, r.min.y}, {r.max.x - pad, r.max.y}};
        ui_impl::TextJob job;
        const bool any = ui_impl::TextJobOf(f, r, scale, job);
        // While typing, room for the caret after the last letter.
        if (f.Focused()) job.box.max.x -= 6 * scale;
        const ui_impl::SetText set = any ? ui_impl::Set(fonts, job) : ui_impl::SetText{};
        // Intersects with the clip already in force, so a field inside a scrolled list does not
        // show outside that list. The matching pop is at the end of the method.
        dl.PushClipRect(V(inner.min), V(inner.max), true);
        DrawSet(dl, set, 1.0f);
        // The caret shows for the first 0.6 of each second of the engine's unscaled time.
        if (f.Focused() && std::fmod(time, 1.0) < 0.6) {
            const float points = static_cast<float>(f.fontSize) * scale;
            // Follows the right edge of the drawn letters. An empty field puts it at the left
            // instead, because the text set there may be the placeholder, which has an edge of its
            // own.
            const float x = (f.text().empty() || !any ? inner.min.x : set.ink.max.x) + 2 * scale;
            const float y = std::floor(r.Center().y - points * 0.5f);
            dl.AddRectFilled(ImVec2(x, y), ImVec2(x + 3 * scale, y + points * 1.05f), U32(ui_colors::kTeal));
        }
        dl.PopClipRect();
    }

    void DrawJoystick(ImDrawList& dl, const Joystick& j, const UiRect& r, float scale) {
        const glm::vec2 c = j.BaseCentre(r.Center());
        const float radius = j.radius * scale;
        // A held stick is fully visible. One at rest is dimmed, and a floating one is dimmed
        // further.
        const float alpha = j.Held() ? 1.0f : (j.mode == JoystickMode::Floating ? 0.55f : 0.85f);
        FillCircle(dl, c, radius * 1.3f, U32(Color{1, 1, 1, 0.28f}, alpha));
        dl.AddCircle(V(c), radius * 1.3f, U32(Color{1, 1, 1, 0.85f}, alpha), 48, 5.0f * scale);
        for (int i = 0; i < 4; ++i) {  // little arrows show the four ways
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> * 0.5f;
            // `side` is the direction turned by a quarter, which gives the two base corners of an
            // arrow whose tip points outwards.
            const glm::vec2 d(std::cos(a), std::sin(a)), side(-d.y, d.x);
            const glm::vec2 tip = c + d * radius * 1.15f;
            dl.AddTriangleFilled(V(tip), V(tip - d * 14.0f * scale + side * 10.0f * scale),
                                 V(tip - d * 14.0f * scale - side * 10.0f * scale), U32(Color{1, 1, 1, 0.8f}, alpha));
        }
        const glm::vec2 k = c + j.KnobOffset();
        const float knob = radius * 0.6f;
        const ImU32 knobColor = U32(ui_colors::kCoral, alpha);
        const Hole knobHole = HoleOf(V(k - glm::vec2(knob)), V(k + glm::vec2(knob)), knob, knobColor, true);
        FillCircle(dl, k + glm::vec2(0, 4 * scale), knob, U32(Color{0.2f, 0.12f, 0.08f, 0.22f}, alpha), &knobHole);
        FillCircle(dl, k, knob, knobColor);
        dl.AddCircle(V(k), knob, U32(ui_colors::kWhite, alpha), 40, 4.0f * scale);
    }

    void DrawScrollList(ImDrawList& dl, const ScrollList& l, const UiRect& r, float scale) {
        if (l.background.a > 0) FillRounded(dl, V(r.min), V(r.max), U32(l.background), 20.0f * scale);
        const float max = l.MaxScroll();
        if (max <= 0) return;
        // A thin bar shows where in the list the window is.
        const bool horizontal = l.Horizontal();
        const float view = horizontal ? r.Size().x : r.Size().y;
        // The scroll range is in the list's own units and the view in display points, hence the
        // scale. A view of 400 with a range of 600 at scale 1 makes a content of 1000 and a thumb
        // of 160; scrolled to 300, the thumb stands at 240 * 0.5 = 120.
        const float content = view + max * scale;
        const float thumb = std::max(view * view / content, 30.0f * scale);
        const float at = (view - thumb) * (l.Scroll() / max);
        const Color bar{0.306f, 0.204f, 0.180f, 0.35f};
        if (horizontal)
            FillRounded(dl, ImVec2(r.min.x + at, r.max.y - 8 * scale), ImVec2(r.min.x + at + thumb, r.max.y - 3 * scale),
                        U32(bar), 3 * scale);
        else
            FillRounded(dl, ImVec2(r.max.x - 8 * scale, r.min.y + at), ImVec2(r.max.x - 3 * scale, r.min.y + at + thumb),
                        U32(bar), 3 * scale);
    }

    void DrawToast(ImDrawList& dl, const Toast& t, const UiRect& r, float scale) {
        const float alpha = t.Opacity();
        if (alpha <= 0) return;
        // The toast climbs into place as it appears: at an opacity of 0.25 and scale 1 it is still
        // 12 points low, and at 1 it rests on its rectangle.
        const float rise = (1.0f - alpha) * 16.0f * scale;
        const UiRect box{r.min + glm::vec2(0, rise), r.max + glm::vec2(0, rise)};
        const bool dark = t.style == ToastStyle::Dark;
        const Color bg = dark ? Color{0.08f, 0.06f, 0.05f, 0.86f} : ui_colors::kCream;
        const ImU32 bgColor = U32(bg, alpha);
        SoftShadow(dl, box, box.Size().y * 0.5f, scale, alpha, HoleOf(V(box.min), V(box.max), box.Size().y * 0.5f, bgColor));
        FillRounded(dl, V(box.min), V(box.max), bgColor, box.Size().y * 0.5f);
        if (!dark) dl.AddRect(V(box.min), V(box.max), U32(ui_colors::kTeal, alpha), box.Size().y * 0.5f, 0, 3 * scale);
        ui_impl::TextJob job;
        // The opacity goes in twice for different things: the setter applies it to the letters,
        // DrawSet to the outline. The text is set in the resting rectangle and moved by `rise`
        // together with the card.
        if (ui_impl::TextJobOf(t, r, scale, job))
            DrawSet(dl, ui_impl::Set(fonts, job, alpha), alpha, t.outlineColor, glm::vec2(1, -1) * scale, glm::vec2(0, rise));
    }

    void DrawCover(ImDrawList& dl, const LoadingCover& c, const UiRect& r, float scale) {
        dl.AddRectFilled(V(r.min), V(r.max), U32(c.color));
        const glm::vec2 centre = r.Center() - glm::vec2(0, 50 * scale);
        const int dots = 10;
        for (int i = 0; i < dots; ++i) {
            // The ring turns by 3 radians a second, a full turn in about 2.1 seconds. Later dots
            // lie further along the turn and are larger and stronger, from 4.5 points at a tenth
            // of the colour to 7 points at full, so the rest look like a tail.
            const float a = static_cast<float>(i) / dots * 2.0f * std::numbers::pi_v<float> +
                            static_cast<float>(time) * 3.0f;
            const float fade = static_cast<float>(i + 1) / dots;
            FillCircle(dl, centre + glm::vec2(std::cos(a), std::sin(a)) * 34.0f * scale, 7.0f * scale * (0.6f + 0.4f * fade),
                       U32(c.accent, fade));
        }
        const UiRect text{{r.min.x, centre.y + 50 * scale}, {r.max.x, centre.y + 110 * scale}};
        ui_impl::TextJob job;
        if (ui_impl::TextJobOf(c, r, scale, job)) DrawSet(dl, ui_impl::Set(fonts, job), 1.0f);
        // A negative progress means there is none to show, so the bar is left out. From 0 upwards
        // the filled part is at least as wide as it is high, to keep its round ends.
        if (c.progress >= 0) {
            const float w = 520 * scale, h = 18 * scale;
            const glm::vec2 min(r.Center().x - w * 0.5f, text.max.y + 20 * scale);
            FillRounded(dl, V(min), V(min + glm::vec2(w, h)), U32(kTrack), h * 0.5f);
            FillRounded(dl, V(min), V(min + glm::vec2(std::max(h, w * std::clamp(c.progress, 0.0f, 1.0f)), h)), U32(c.accent),
                        h * 0.5f);
        }
    }

    void PaintWidget(ImDrawList& dl, const WidgetPlacement& p) {
        const Widget* w = p.widget;
        // Lengths, corner radii and letter sizes all follow the vertical scale; the horizontal one
        // is not used for drawing.
        const float scale = p.scale.y;
        const UiRect& r = p.rect;
        if (r.Size().x <= 0 || r.Size().y <= 0) return;
        // The first matching type wins, so a class that derives from another one tested here must
        // be tested before it. Panels arrive as images, and DrawImage sorts them out. A widget of
        // no listed type draws nothing.
        if (auto* toggle = dynamic_cast<const Toggle*>(w))
            DrawToggle(dl, *toggle, r, scale);
        else if (auto* button = dynamic_cast<const Button*>(w))
            DrawButton(dl, *button, r, scale);
        else if (auto* image = dynamic_cast<const Image*>(w))
            DrawImage(dl, *image, r, scale);
        else if (auto* label = dynamic_cast<const Label*>(w)) {
            ui_impl::TextJob job;
            if (ui_impl::TextJobOf(*label, r, scale, job))
                DrawSet(dl, ui_impl::Set(fonts, job), 1.0f, label->outlineColor, label->outlineOffset * scale);
        }
        else if (auto* slider = dynamic_cast<const Slider*>(w))
            DrawSlider(dl, *slider, r, scale);
        else if (auto* field = dynamic_cast<const InputField*>(w))
            DrawInput(dl, *field, r, scale);
        else if (auto* stick = dynamic_cast<const Joystick*>(w))
            DrawJoystick(dl, *stick, r, scale);
        else if (auto* list = dynamic_cast<const ScrollList*>(w))
            DrawScrollList(dl, *list, r, scale);
        else if (auto* toast = dynamic_cast<const Toast*>(w))
            DrawToast(dl, *toast, r, scale);
        else if (auto* cover = dynamic_cast<const LoadingCover*>(w))
            DrawCover(dl, *cover, r, scale);
    }

    // Must run for the layout before Refresh, which adds only what has been noted. Paint calls it
    // for invisible placements too, so their characters are noted before they are first shown. The
    // label and the placeholder are noted separately from Text().
    void Want(const WidgetPlacement& p) {
        const Widget* w = p.widget;
        ui_impl::TextJob job;
        if (ui_impl::TextJobOf(*w, p.rect, p.scale.y, job)) fonts.WantSize(job.points);
        fonts.Want(w->Text());
        if (auto* b = dynamic_cast<const Button*>(w)) fonts.Want(b->label);
        if (auto* f = dynamic_cast<const InputField*>(w)) fonts.Want(f->placeholder);
    }
};

UiPainter::UiPainter(Renderer& renderer) : impl_(std::make_unique<Impl>(renderer)) {}

UiPainter::~UiPainter() {
    // Runs before `impl_` is destroyed, so the fonts object still exists while the context goes;
    // the toolkit's atlas keeps a pointer to the character ranges stored there.
    if (impl_->context) ImGui::DestroyContext(impl_->context);
}

std::unique_ptr<UiPainter> UiPainter::Create(Renderer& renderer, float pixelScale) {
    std::unique_ptr<UiPainter> p(new UiPainter(renderer));
    Impl& d = *p->impl_;
    // Another part of the program may have a toolkit context of its own. It is remembered and made
    // current again at the end; if there was none, the new one stays current.
    ImGuiContext* previous = ImGui::GetCurrentContext();
    d.context = ImGui::CreateContext();
    ImGui::SetCurrentContext(d.context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing of the layout is worth keeping
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;  // the renderer honours VtxOffset
    // Loading builds the first atlas, and the upload then takes its pixels. Both work on the
    // current context, so they come after the switch above.
    d.fonts.Load(pixelScale);
    d.UploadAtlas();
    if (previous) ImGui::SetCurrentContext(previous);
    return p;
}

UiDrawCost UiPainter::LastCost() const {
    const Impl& d = *impl_;
    UiDrawCost cost;
    const glm::vec2 k = d.pixelsPerPoint;
    for (const UiDrawList& list : d.lists) {
        cost.vertices += list.vertexCount;
        for (const UiCommand& cmd : list.commands) {
            ++cost.commands;
            cost.triangles += static_cast<int>(cmd.indexCount / 3);
            // Indices count from the command's own vertex offset and not from the start of the
            // list.
            const UiVertex* v = list.vertices + cmd.vertexOffset;
            for (std::uint32_t i = 0; i + 2 < cmd.indexCount; i += 3) {
                const std::uint16_t* t = list.indices + cmd.indexOffset + i;
                // Positions and clip are turned from points into pixels before measuring.
                // Triangles that overlap are each counted in full, so the sum shows how much is
                // filled and not how much of the screen is covered.
                cost.pixels += ClippedArea(v[t[0]].position * k, v[t[1]].position * k, v[t[2]].position * k,
                                           cmd.clip * glm::vec4(k, k));
            }
        }
    }
    return cost;
}

void UiPainter::SetBakedShadows(bool on) { impl_->bakedShadows = on; }

bool UiPainter::HasLatinFont() const { return impl_->fonts.HasLatin(); }
bool UiPainter::HasJapaneseFont() const { return impl_->fonts.HasJapanese(); }

UiPaintStats UiPainter::Paint(Engine& engine, glm::vec2 displaySize, glm::ivec2 pixelSize) {
    Impl& d = *impl_;
    UiPaintStats stats;
    // Also keeps the divisions by the display size further down defined.
    if (displaySize.x <= 0 || displaySize.y <= 0) return stats;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(d.context);
    d.engine = &engine;
    d.ui = engine.FindService<UiSystem>();
    d.time = engine.Time().unscaledTime;
    // Counted up before anything is drawn, so the shadows of one paint share a number and the
    // fonts can tell successive paints apart.
    ++d.frame;

    const SafeAreaInsets insets = d.ui ? d.ui->SafeArea() : SafeAreaInsets{};
    std::vector<WidgetPlacement> own;
    // Without a UiSystem the widgets are laid out here, and `own` holds the result that `layout`
    // refers to.
    const std::vector<WidgetPlacement>& layout =
        d.ui ? d.ui->PaintLayout(displaySize) : (own = LayoutWidgets(engine, displaySize, insets));
    // Characters, sizes and shadows are settled before the toolkit's frame begins. A rebuild moves
    // pictures within the atlas, so one in the middle of painting would leave triangles already
    // written pointing at the wrong places.
    for (const WidgetPlacement& p : layout) d.Want(p);
    if (d.fonts.Refresh()) d.UploadAtlas();

    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(displaySize.x, displaySize.y);
    io.DisplayFramebufferScale = ImVec2(static_cast<float>(pixelSize.x) / displaySize.x,
                                        static_cast<float>(pixelSize.y) / displaySize.y);
    d.pixelsPerPoint = glm::vec2(io.DisplayFramebufferScale.x, io.DisplayFramebufferScale.y);
    // The toolkit demands a step above zero, but nothing drawn here depends on it: the caret and
    // the loading dots use the engine's time.
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(d.renderer.UiTexture(*d.atlas)));
    ImGui::NewFrame();
    // This list needs no toolkit window and starts with the whole display as its clip.
    ImDrawList& dl = *ImGui::GetBackgroundDrawList();
    for (const WidgetPlacement& p : layout) {
        if (!p.visible) continue;
        if (!Finite(p.rect) || !Finite(p.clip) || !Finite(p.scale)) {
            // The toolkit's shape code crashes on NaN corners: such a widget is left out, and said once.
            const std::string name = p.widget->gameObject().Name();
            // Refused widgets are counted in every paint, and the first one's name is kept for the
            // caller. The log line appears once for each name, so a broken widget does not fill
            // the log frame after frame.
            if (stats.refusedWidgets++ == 0) stats.firstRefused = name;
            if (d.refusedOnce.insert(name).second)
                LogLine("ui", "not drawn: \"" + name + "\" has a rectangle that is not a number");
            continue;
        }
        // A changed clip ends the current draw command. Widgets whose clip does not cut into the
        // display go without one and can share a command.
        const bool clipped = p.clip.min.x > 0 || p.clip.min.y > 0 || p.clip.max.x < displaySize.x ||
                             p.clip.max.y < displaySize.y;
        if (p.alpha <= 0.0f) continue;
        if (clipped) dl.PushClipRect(V(p.clip.min), V(p.clip.max), true);
        const int firstVertex = dl.VtxBuffer.Size;
        // Set before painting because covers are worked out while the shapes are drawn. The fading
        // comes afterwards, when the vertices exist, so both have to use the same alpha.
        d.opaque = p.alpha >= 1.0f;
        d.PaintWidget(dl, p);
        if (p.alpha < 1.0f) FadeVertices(dl, firstVertex, p.alpha);
        if (clipped) dl.PopClipRect();
    }
    ImGui::Render();

    const ImDrawData* data = ImGui::GetDrawData();
    d.lists.clear();
    for (int i = 0; i < data->CmdListsCount; ++i) {
        const ImDrawList* list = data->CmdLists[i];
        UiDrawList out;
        for (const ImDrawVert& v : list->VtxBuffer)
            if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y)) ++stats.nonFiniteVertices;
        // Points straight into the toolkit's buffer; the layout checks at the top of the file are
        // what make this reading valid.
        out.vertices = reinterpret_cast<const UiVertex*>(list->VtxBuffer.Data);
        out.vertexCount = list->VtxBuffer.Size;
        out.indices = list->IdxBuffer.Data;
        out.indexCount = list->IdxBuffer.Size;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Such an entry asks for a function to be called and has no triangles to pass on.
            if (cmd.UserCallback) continue;
            out.commands.push_back({reinterpret_cast<std::uintptr_t>(cmd.TextureId),
                                    {cmd.ClipRect.x, cmd.ClipRect.y, cmd.ClipRect.z, cmd.ClipRect.w},
                                    cmd.IdxOffset, cmd.ElemCount, cmd.VtxOffset});
        }
        d.lists.push_back(std::move(out));
    }
    d.renderer.DrawUi(d.lists, displaySize, pixelSize);
    // Comes after DrawUi, so the painter's context stays current until its buffers have been
    // handed over. If no other context was current before, this one remains so.
    if (previous && previous != d.context) ImGui::SetCurrentContext(previous);
    return stats;
}

}  // namespace purr::platform
