// platform/resources — assets looked up by path: data records, templates, materials, sounds.
//
// Content registers each asset under its path and type at start-up; game code loads it by the
// same path. A path may hold one asset of each type (a furniture record and its template can
// share "ItemData/Place/Fixed3"). Load gives nothing for an unknown path or another type, so a
// missing asset is a null check at the caller, never a crash here.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace purr::platform {

class Resources {
  public:
    // Adds or replaces the asset of type T at `path`.
    template <class T>
    static void Register(std::string path, std::shared_ptr<const T> asset) {
        Put(std::move(path), TypeKey<std::remove_cv_t<T>>(),
            std::static_pointer_cast<const void>(std::move(asset)));
    }
    // The asset of type T at `path`, or nullptr.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return std::static_pointer_cast<const T>(Get(path, TypeKey<std::remove_cv_t<T>>()));
    }
    template <class T>
    static void Unregister(std::string_view path) {
        Remove(path, TypeKey<std::remove_cv_t<T>>());
    }
    // Every path holding an asset of type T, sorted (tests, tools).
    template <class T>
    static std::vector<std::string> Paths() {
        return PathsOf(TypeKey<std::remove_cv_t<T>>());
    }

  private:
    // One address per type, also for types only declared where they are looked up.
    using Key = const void*;
    template <class T>
    static Key TypeKey() {
        static const char key = 0;
        return &key;
    }
    static void Put(std::string path, Key type, std::shared_ptr<const void> asset);
    static std::shared_ptr<const void> Get(std::string_view path, Key type);
    static void Remove(std::string_view path, Key type);
    static std::vector<std::string> PathsOf(Key type);
};

}  // namespace purr::platform
