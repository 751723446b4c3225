/*
 * Gives read-only access to a font's bytes, mapped if possible and otherwise copied into a vector.
 * An object holds one or the other, and failure shows only as an empty object. Pointers from Data
 * last until the owner is cleared, reassigned or destroyed.
 */
#include "platform/ui/imgui/FontFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <utility>

namespace purr::platform::ui_impl {

FontFile& FontFile::operator=(FontFile&& o) noexcept {
    if (this == &o) return *this;
    Clear();
    // The source gives up its mapping, so its destructor does not unmap pages now owned here.
    mapped_ = std::exchange(o.mapped_, nullptr);
    size_ = std::exchange(o.size_, 0);
    copy_ = std::move(o.copy_);
    o.copy_.clear();
    return *this;
}

void FontFile::Clear() {
    if (mapped_) munmap(mapped_, size_);
    mapped_ = nullptr;
    size_ = 0;
    copy_.clear();
    copy_.shrink_to_fit();
}

FontFile FontFile::Open(const std::string& path) {
    FontFile f;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return f;
    struct stat st {};
    // An empty file is skipped because mmap rejects a length of zero.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        const auto size = static_cast<std::size_t>(st.st_size);
        void* p = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p != MAP_FAILED) {
            f.mapped_ = static_cast<char*>(p);
            f.size_ = size;
        }
    }
    ::close(fd);
    // A mapping stays valid after its descriptor is closed.
    if (f.mapped_) return f;
    // No mapping (an odd file system): a copy in memory serves the same.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return f;
    const std::streamoff size = in.tellg();
    if (size <= 0) return f;
    f.copy_.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    // A short read drops the partial bytes, so callers see an empty file and not a cut-off font.
    if (!in.read(f.copy_.data(), size)) f.copy_.clear();
    return f;
}

FontFile FontFile::OpenFirst(const std::vector<std::string>& paths, std::string* found) {
    for (const std::string& path : paths) {
        FontFile f = Open(path);
        if (f.Empty()) continue;
        if (found) *found = path;
        return f;
    }
    return {};
}

}  // namespace purr::platform::ui_impl
