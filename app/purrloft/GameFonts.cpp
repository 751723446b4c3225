#include "GameFonts.h"

#include <array>
#include <fstream>
#include <string>

#include <backends/imgui_impl_opengl3.h>

#include "platform/diag/Log.h"

namespace purr::window {

namespace {

constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kJapaneseFont = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// The sizes the scenes use most; others scale the nearest one.
constexpr std::array<float, 5> kSizes{24, 32, 48, 72, 96};

std::vector<char> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    std::vector<char> data(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(data.data(), static_cast<std::streamsize>(data.size()))) return {};
    return data;
}

}  // namespace

void GameFonts::Load(float pixelScale) {
    pixelScale_ = pixelScale > 0 ? pixelScale : 1.0f;
    latinData_ = ReadFile(kLatinFont);
    japaneseData_ = ReadFile(kJapaneseFont);
    if (latinData_.empty() || japaneseData_.empty()) {
        std::string missing;
        if (latinData_.empty()) missing += std::string(" ") + kLatinFont;
        if (japaneseData_.empty()) missing += std::string(" ") + kJapaneseFont;
        platform::LogLine("window", "font file missing, text may show as boxes:" + missing);
    }

    // Latin-1 up front; every other character joins as the scenes show it, so the atlas stays small.
    for (unsigned c = 0x20; c <= 0xFF; ++c) wanted_[c] = true;
    wanted_[0xFFFD] = true;
    Build();
}

void GameFonts::Want(std::string_view s) {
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

void GameFonts::Refresh() {
    if (!dirty_) return;
    if (latinData_.empty() && japaneseData_.empty()) {
        dirty_ = false;  // ImGui's own font has nothing more to give
        return;
    }
    Build();
}

ImFont* GameFonts::Nearest(float points) const {
    const std::pair<float, ImFont*>* best = nullptr;
    for (const auto& f : fonts_)
        if (f.first >= points && (!best || f.first < best->first)) best = &f;
    return best ? best->second : fonts_.back().second;
}

void GameFonts::Build() {
    dirty_ = false;
    ImGuiIO& io = ImGui::GetIO();
    const bool hadTexture = io.Fonts->TexID != ImTextureID{};
    io.Fonts->Clear();
    fonts_.clear();

    ranges_.clear();
    for (unsigned c = 1; c < wanted_.size(); ++c) {
        if (!wanted_[c]) continue;
        const unsigned first = c;
        while (c + 1 < wanted_.size() && wanted_[c + 1]) ++c;
        ranges_.push_back(static_cast<ImWchar>(first));
        ranges_.push_back(static_cast<ImWchar>(c));
    }
    ranges_.push_back(0);

    if (latinData_.empty() && japaneseData_.empty()) {
        fonts_.emplace_back(13.0f, io.Fonts->AddFontDefault());
    } else {
        for (float points : kSizes) {
            ImFontConfig config;
            config.FontDataOwnedByAtlas = false;
            config.OversampleH = points < 40 ? 2 : 1;  // big glyphs gain nothing from subpixel copies
            ImFont* font = nullptr;
            for (std::vector<char>* data : {&latinData_, &japaneseData_}) {
                if (data->empty()) continue;
                config.MergeMode = font != nullptr;  // glyphs the first file has are kept
                font = io.Fonts->AddFontFromMemoryTTF(data->data(), static_cast<int>(data->size()),
                                                      points * pixelScale_, &config, ranges_.data());
            }
            fonts_.emplace_back(points, font);
        }
    }
    io.Fonts->Build();
    // The atlas copies each file once per size; the baked glyphs are all drawing needs, and a rebuild
    // adds the files again from our own copy.
    io.Fonts->ClearInputData();
    io.FontGlobalScale = 1.0f / pixelScale_;
    if (hadTexture) {
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
}

}  // namespace purr::window
