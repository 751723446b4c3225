/*
 * Keeps one table for the whole program, from path to a short list of assets told apart by type
 * key. The header's templates erase the type on the way in and cast it back on the way out, so the
 * key match here is what makes that cast valid.
 */
#include "platform/resources/Resources.h"

namespace purr::platform {

namespace {
struct Entry {
    const void* type;
    std::shared_ptr<const void> asset;
};
// Path → the assets under it, one per type.
std::map<std::string, std::vector<Entry>, std::less<>>& Table() {
    // Built on first use, so registrations made during static initialisation find it ready.
    static std::map<std::string, std::vector<Entry>, std::less<>> table;
    return table;
}
}  // namespace

void Resources::Put(std::string path, Key type, std::shared_ptr<const void> asset) {
    auto& entries = Table()[std::move(path)];
    for (auto& e : entries)
        if (e.type == type) {
            // Replacing drops only the table's reference; holders of the old asset keep it alive.
            e.asset = std::move(asset);
            return;
        }
    entries.push_back({type, std::move(asset)});
}

std::shared_ptr<const void> Resources::Get(std::string_view path, Key type) {
    auto it = Table().find(path);
    if (it == Table().end()) return nullptr;
    for (auto& e : it->second)
        if (e.type == type) return e.asset;
    return nullptr;
}

void Resources::Remove(std::string_view path, Key type) {
    auto it = Table().find(path);
    if (it == Table().end()) return;
    std::erase_if(it->second, [type](const Entry& e) { return e.type == type; });
    // Drop the path with its last asset, so no empty lists pile up.
    if (it->second.empty()) Table().erase(it);
}

std::vector<std::string> Resources::PathsOf(Key type) {
    std::vector<std::string> out;
    for (auto& [path, entries] : Table())
        for (auto& e : entries)
            if (e.type == type && e.asset) out.push_back(path);
    return out;
}

}  // namespace purr::platform
