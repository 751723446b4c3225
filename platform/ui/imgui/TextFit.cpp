/*
 * Measures how the widgets' texts come out, with a toolkit context and font atlas of its own.
 * Create makes the context and loads the fonts into it; after that each call that touches the
 * atlas runs inside Impl::With, which makes that context current and then puts the caller's back.
 * Measure lays the widgets out, gathers their characters, refreshes the atlas once and sets each
 * visible text with TextJobOf and Set.
 */
#include "platform/ui/TextFit.h"

#include <imgui.h>

#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/Widget.h"
#include "platform/ui/imgui/TextSetter.h"
#include "platform/ui/imgui/UiFonts.h"

namespace purr::platform {

struct TextFit::Impl {
    ImGuiContext* context = nullptr;
    ui_impl::UiFonts fonts;

    // Runs `fn` with this object's toolkit context current.
    template <class Fn>
    auto With(Fn&& fn) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context);
        // A destructor does the switching back, so it happens after fn's result is made and also
        // when fn throws. With no earlier context, this object's own one stays current.
        struct Restore {
            ImGuiContext* p;
            ImGuiContext* mine;
            ~Restore() {
                if (p && p != mine) ImGui::SetCurrentContext(p);
            }
        } restore{previous, context};
        return fn();
    }
};

TextFit::TextFit() : impl_(std::make_unique<Impl>()) {}

TextFit::~TextFit() {
    // This body runs before impl_ is freed, so the fonts' file data still exists while the toolkit
    // shuts its atlas down.
    if (impl_->context) ImGui::DestroyContext(impl_->context);
}

std::unique_ptr<TextFit> TextFit::Create(float pixelScale) {
    std::unique_ptr<TextFit> t(new TextFit());
    ImGuiContext* previous = ImGui::GetCurrentContext();
    t->impl_->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(t->impl_->context);
    // Null names keep the toolkit from writing its settings and log files to disk.
    ImGui::GetIO().IniFilename = nullptr;
    ImGui::GetIO().LogFilename = nullptr;
    // Load builds the atlas through ImGui::GetIO(), so the new context must be current by now.
    t->impl_->fonts.Load(pixelScale);
    if (previous) ImGui::SetCurrentContext(previous);
    return t;
}

std::vector<TextPlacement> TextFit::Measure(Engine& engine, glm::vec2 screen) {
    return impl_->With([&] {
        UiSystem* ui = engine.FindService<UiSystem>();
        const std::vector<WidgetPlacement> layout =
            LayoutWidgets(engine, screen, ui ? ui->SafeArea() : SafeAreaInsets{});
        // Every text is wanted before the one Refresh: a rebuild replaces all ImFont pointers, and
        // a character not yet baked would be measured with the fallback glyph's width. Wanting a
        // character twice costs no second rebuild.
        for (const WidgetPlacement& p : layout) {
            impl_->fonts.Want(p.widget->Text());
            if (auto* b = dynamic_cast<const Button*>(p.widget)) impl_->fonts.Want(b->label);
        }
        impl_->fonts.Refresh();
        std::vector<TextPlacement> out;
        for (const WidgetPlacement& p : layout) {
            if (!p.visible) continue;
            ui_impl::TextJob job;
            // Widgets without text, or with an empty one, get no entry, so the result can be
            // shorter than the layout.
            if (!ui_impl::TextJobOf(*p.widget, p.rect, p.scale.y, job)) continue;
            const ui_impl::SetText set = ui_impl::Set(impl_->fonts, job);
            TextPlacement t;
            t.widget = p.widget;
            t.text = job.text;
            t.box = job.box;
            t.ink = set.ink;
            t.clip = p.clip;
            t.points = set.points;
            t.askedPoints = job.points;
            t.shrunk = set.shrunk;
            t.elided = set.elided;
            t.fits = set.fits;
            t.overlay = p.overlay;
            out.push_back(std::move(t));
        }
        return out;
    });
}

std::vector<std::pair<char32_t, GlyphKind>> TextFit::Glyphs(std::string_view utf8, bool bold) {
    return impl_->With([&] {
        // Sources looks only at what is baked, so without these two steps a character no scene has
        // shown yet would come out as Missing.
        impl_->fonts.Want(utf8);
        impl_->fonts.Refresh();
        std::vector<std::pair<char32_t, GlyphKind>> out;
        for (const auto& [cp, source] : impl_->fonts.Sources(utf8, bold)) {
            GlyphKind k = GlyphKind::Missing;
            switch (source) {
                case ui_impl::GlyphSource::Font: k = GlyphKind::Font; break;
                case ui_impl::GlyphSource::Emoji: k = GlyphKind::Emoji; break;
                case ui_impl::GlyphSource::Box: k = GlyphKind::Box; break;
                case ui_impl::GlyphSource::Hidden: k = GlyphKind::Hidden; break;
                case ui_impl::GlyphSource::Missing: k = GlyphKind::Missing; break;
            }
            out.emplace_back(cp, k);
        }
        return out;
    });
}

std::vector<std::uint8_t> TextFit::Picture(char32_t cp, int* side) {
    return impl_->With([&] { return impl_->fonts.PicturePixels(cp, side); });
}

std::size_t TextFit::AtlasBytes() {
    return impl_->With([] {
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        // Four bytes a texel, as in the RGBA copy UiFonts makes: 1024 x 512 gives 2,097,152 bytes.
        return static_cast<std::size_t>(atlas.TexWidth) * static_cast<std::size_t>(atlas.TexHeight) * 4;
    });
}

bool TextFit::HasEmojiFont() const { return impl_->fonts.HasEmoji(); }
bool TextFit::HasJapaneseFont() const { return impl_->fonts.HasJapanese(); }

}  // namespace purr::platform
