/*
 * Holds plain pointers to the current store and the legacy reader; the host keeps ownership, so an
 * installed object must outlive its use here.
 */
#include "platform/storage/Stores.h"

#include <cassert>

namespace purr::platform {

namespace {
Storage* g_storage = nullptr;
const NullLegacyStore g_nullLegacy;
const LegacyStore* g_legacy = nullptr;
}  // namespace

Storage& Stores::Current() {
    assert(g_storage && "no store installed: call Stores::SetCurrent first");
    return *g_storage;
}
bool Stores::HasCurrent() { return g_storage != nullptr; }
void Stores::SetCurrent(Storage* storage) { g_storage = storage; }

const LegacyStore& Stores::Legacy() { return g_legacy ? *g_legacy : g_nullLegacy; }
void Stores::SetLegacy(const LegacyStore* legacy) { g_legacy = legacy; }

}  // namespace purr::platform

namespace purr::platform {

// Takes the store current at construction; without one the constructor does nothing, where Current
// would assert.
SaveBatch::SaveBatch(Storage::Commit when) : storage_(g_storage) {
    if (storage_) storage_->BeginBatch(when);
}

}  // namespace purr::platform
