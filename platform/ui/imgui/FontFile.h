// platform/ui (inside) — a font file mapped read-only. The glyph tables are big (IPA Gothic 6 MB,
// Noto Color Emoji 10 MB) and only a few pages of them are ever read, so the file is mapped rather
// than copied onto the heap: what is read comes in from the page cache and can go again.
// Where mapping is refused it is read into memory instead.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace purr::platform::ui_impl {

class FontFile {
public:
    FontFile() = default;
    ~FontFile() { Clear(); }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;
    FontFile(FontFile&& o) noexcept { *this = std::move(o); }
    FontFile& operator=(FontFile&& o) noexcept;

    // The first of `paths` that opens with any bytes in it; empty when none does.
    static FontFile OpenFirst(const std::vector<std::string>& paths, std::string* found = nullptr);
    static FontFile Open(const std::string& path);

    const char* Data() const { return mapped_ ? mapped_ : copy_.data(); }
    std::size_t Size() const { return mapped_ ? size_ : copy_.size(); }
    bool Empty() const { return Size() == 0; }
    void Clear();

private:
    char* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::vector<char> copy_;
};

}  // namespace purr::platform::ui_impl
