#include "platform/ui/imgui/UiFonts.h"

#include <array>
#include <fstream>

#include "platform/diag/Log.h"

namespace purr::platform::ui_impl {

namespace {

// The sizes the scenes use most; others scale the nearest larger one down.
constexpr std::array<float, 5> kSizes{24, 32, 48, 72, 96};

std::vector<char> ReadFirst(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) continue;
        std::vector<char> data(static_cast<std::size_t>(in.tellg()));
        in.seekg(0);
        if (in.read(data.data(), static_cast<std::streamsize>(data.size())) && !data.empty()) return data;
    }
    return {};
}

}  // namespace

const std::vector<std::string>& UiFonts::LatinPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/TTF/DejaVuSans.ttf",              // Arch
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",  // Fedora
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
        "/usr/local/share/fonts/DejaVuSans.ttf",
    };
    return paths;
}

const std::vector<std::string>& UiFonts::BoldPaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
        "/usr/local/share/fonts/DejaVuSans-Bold.ttf",
    };
    return paths;
}

const std::vector<std::string>& UiFonts::JapanesePaths() {
    static const std::vector<std::string> paths{
        "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",  // Debian, Ubuntu
        "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
        "/usr/share/fonts/ipa-gothic/ipag.ttf",  // Fedora
        "/usr/share/fonts/OTF/ipag.ttf",
        "/usr/share/fonts/TTF/ipag.ttf",
        "/usr/local/share/fonts/ipag.ttf",
    };
    return paths;
}

void UiFonts::Load(float pixelScale) {
    pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
    latin_ = ReadFirst(LatinPaths());
    bold_ = ReadFirst(BoldPaths());
    japanese_ = ReadFirst(JapanesePaths());
    if (latin_.empty()) {
        japanese_.clear();  // without DejaVu the fallback font carries no merged glyphs either
        bold_.clear();
        LogLine("ui", "DejaVu Sans not found (install fonts-dejavu-core); text shows in Latin only");
    } else if (japanese_.empty()) {
        LogLine("ui", "IPA Gothic not found (install fonts-ipafont-gothic); Japanese text shows as boxes");
    }
    // Latin-1 up front; every other character joins as the scenes show it, so the atlas stays small.
    for (unsigned c = 0x20; c <= 0xFF; ++c) wanted_[c] = true;
    wanted_[0xFFFD] = true;
    Build();
}

void UiFonts::Want(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        unsigned cp;
        std::size_t n;
        if (b < 0x80) {
            cp = b, n = 1;
        } else if ((b >> 5) == 0x6) {
            cp = b & 0x1Fu, n = 2;
        } else if ((b >> 4) == 0xE) {
            cp = b & 0x0Fu, n = 3;
        } else if ((b >> 3) == 0x1E) {
            cp = b & 0x07u, n = 4;
        } else {
            ++i;  // a stray continuation byte: skip it rather than stall
            continue;
        }
        if (i + n > s.size()) break;
        for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
        i += n;
        if (cp >= 0x20 && cp < wanted_.size() && !wanted_[cp]) wanted_[cp] = true, dirty_ = true;
    }
}

bool UiFonts::Refresh() {
    if (!dirty_) return false;
    if (latin_.empty()) {
        dirty_ = false;  // ImGui's own font has nothing more to give
        return false;
    }
    Build();
    return true;
}

ImFont* UiFonts::Nearest(float points, bool bold) const {
    const auto& fonts = bold && !boldFonts_.empty() ? boldFonts_ : regular_;
    const std::pair<float, ImFont*>* best = nullptr;
    for (const auto& f : fonts)
        if (f.first >= points && (!best || f.first < best->first)) best = &f;
    return best ? best->second : fonts.back().second;
}

void UiFonts::Build() {
    dirty_ = false;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    regular_.clear();
    boldFonts_.clear();

    ranges_.clear();
    for (unsigned c = 1; c < wanted_.size(); ++c) {
        if (!wanted_[c]) continue;
        const unsigned first = c;
        while (c + 1 < wanted_.size() && wanted_[c + 1]) ++c;
        ranges_.push_back(static_cast<ImWchar>(first));
        ranges_.push_back(static_cast<ImWchar>(c));
    }
    ranges_.push_back(0);

    if (latin_.empty()) {
        ImFontConfig config;
        config.SizePixels = 13.0f * pixelScale_;
        regular_.emplace_back(13.0f, io.Fonts->AddFontDefault(&config));
    } else {
        for (bool bold : {false, true}) {
            std::vector<char>* primary = bold ? &bold_ : &latin_;
            if (primary->empty()) continue;
            for (float points : kSizes) {
                ImFontConfig config;
                config.FontDataOwnedByAtlas = false;
                config.OversampleH = points < 40 ? 2 : 1;  // big glyphs gain nothing from subpixel copies
                config.OversampleV = 1;
                ImFont* font = nullptr;
                for (std::vector<char>* data : {primary, &japanese_}) {
                    if (data->empty()) continue;
                    config.MergeMode = font != nullptr;  // glyphs the first file has are kept
                    font = io.Fonts->AddFontFromMemoryTTF(data->data(), static_cast<int>(data->size()),
                                                          points * pixelScale_, &config, ranges_.data());
                }
                (bold ? boldFonts_ : regular_).emplace_back(points, font);
            }
        }
    }
    io.Fonts->Build();
    // The baked glyphs are all drawing needs; a rebuild adds the files again from our own copies.
    io.Fonts->ClearInputData();
}

}  // namespace purr::platform::ui_impl
