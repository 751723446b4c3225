/*
 * Turns an item's index into a resource path and loads the material or prefab behind it. Each
 * getter asks its path function, which joins a folder stem and the table's entry through PathOf,
 * and hands the result to LoadPath. An index outside the table becomes an empty path and then a
 * null pointer, so callers must be ready for null.
 */
#include "core/ResData.h"

#include "platform/resources/Resources.h"

namespace purr {

namespace {
// N is deduced from the table passed in, so each kind is checked against its own length.
template <size_t N>
std::string PathOf(std::string_view stem, const std::array<std::string_view, N>& table, int index) {
    // Checked before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= static_cast<int>(N)) return {};
    return std::string(stem) + std::string(table[static_cast<size_t>(index)]);
}

template <class T>
std::shared_ptr<const T> LoadPath(const std::string& path) {
    // Stops an index that PathOf refused: GetHat(-1) ends here without asking Resources.
    if (path.empty()) return nullptr;
    return platform::Resources::Load<T>(path);
}
}  // namespace

int ResData::GetHairCount(int type) {
    // Type 0 counts the cat hairs; any other value counts the dog's.
    return type == 0 ? static_cast<int>(hairs.size()) : static_cast<int>(hairs_dog.size());
}

std::string ResData::HairMatPath_Cat(int index) {
    return PathOf("CatMats/Cat_", hairs, index);
}
std::string ResData::HairMatPath_Dog(int index) {
    return PathOf("DogMats/Dog_", hairs_dog, index);
}
std::string ResData::RingMatPath(int index) {
    return PathOf("RingMats/Ring_", rings, index);
}
std::string ResData::JellyMatPath(int index) {
    return PathOf("JellyMats/", jellyMats, index);
}
std::string ResData::HatPath(int index) {
    return PathOf("Hats/", hats, index);
}
std::string ResData::GlassPath(int index) {
    return PathOf("Glasses/", glasses, index);
}
std::string ResData::BackPath(int index) {
    return PathOf("Backs/", backs, index);
}

std::shared_ptr<const platform::Material> ResData::GetHairMat_Cat(int index) {
    return LoadPath<platform::Material>(HairMatPath_Cat(index));
}
std::shared_ptr<const platform::Material> ResData::GetHairMat_Dog(int index) {
    return LoadPath<platform::Material>(HairMatPath_Dog(index));
}
std::shared_ptr<const platform::Material> ResData::GetRingMat(int index) {
    return LoadPath<platform::Material>(RingMatPath(index));
}
std::shared_ptr<const platform::Material> ResData::GetJellyMat(int index) {
    return LoadPath<platform::Material>(JellyMatPath(index));
}
std::shared_ptr<const platform::Prefab> ResData::GetHat(int index) {
    return LoadPath<platform::Prefab>(HatPath(index));
}
std::shared_ptr<const platform::Prefab> ResData::GetGlass(int index) {
    return LoadPath<platform::Prefab>(GlassPath(index));
}
std::shared_ptr<const platform::Prefab> ResData::GetBack(int index) {
    return LoadPath<platform::Prefab>(BackPath(index));
}

}  // namespace purr
