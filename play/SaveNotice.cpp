/*
 * Shows a dark banner when progress is not reaching the save file. Start looks at the store's mode
 * as the component begins, and Update watches for failed writes from then on. Each has its own
 * flag, shared by all instances, so a notice in a later scene does not repeat what was told.
 */
#include "play/SaveNotice.h"

#include "core/LocalizeGeneral.h"
#include "core/ProcessState.h"
#include "platform/diag/EventLog.h"
#include "platform/scene/Engine.h"
#include "platform/storage/Stores.h"
#include "platform/ui/Toast.h"

namespace purr {

namespace {

// Told once per run, whichever scene the player is in when it happens.
bool g_toldMode = false;
// Kept apart from g_toldMode, so a run already told about its mode can still be told when writes
// fail.
bool g_toldWrites = false;
// Registers the reset during static initialisation; the comma expression yields true just to give
// the constant a value. After a reset both notices can be shown again.
[[maybe_unused]] const bool kResetRegistered = (RegisterProcessStateReset([] {
                                                    g_toldMode = false;
                                                    g_toldWrites = false;
                                                }),
                                                true);

}  // namespace

// The texts go in as English, Japanese, Spanish and Russian, the same order as in the two
// functions below.
std::string SaveNotice::CopyText() {
    return LocalizeGeneral::DynamicLocalize(
        "Your save cannot be written: playing on a read-only copy. Progress is not being saved.",
        "セーブデータに書き込めないため、読み取り専用のコピーで遊んでいます。進行は保存されません。",
        "No se puede escribir en tu partida: juegas con una copia de solo lectura. El progreso no se guarda.",
        "Сохранение недоступно для записи: игра идёт на копии только для чтения. Прогресс не сохраняется.");
}

std::string SaveNotice::UnreadableText() {
    return LocalizeGeneral::DynamicLocalize(
        "Your save cannot be opened right now. It is kept as it is; progress is not being saved.",
        "セーブデータを開けません。データはそのまま残してあります。進行は保存されません。",
        "Ahora no se puede abrir tu partida. Se conserva tal cual; el progreso no se guarda.",
        "Сохранение сейчас не открывается. Оно не тронуто, но прогресс не сохраняется.");
}

std::string SaveNotice::NotSavingText() {
    return LocalizeGeneral::DynamicLocalize(
        "Progress is not being saved (is the disk full?). The game keeps trying.",
        "進行を保存できていません（空き容量が足りないかもしれません）。保存を試み続けます。",
        "El progreso no se está guardando (¿el disco está lleno?). El juego lo sigue intentando.",
        "Прогресс не сохраняется (диск заполнен?). Игра продолжает пытаться.");
}

void SaveNotice::Start() {
    // Without a store the flag stays unset, so a later instance looks again. The File case below
    // leaves it unset too.
    if (g_toldMode || !platform::Stores::HasCurrent()) return;
    switch (platform::Stores::Current().GetMode()) {
        case platform::Storage::Mode::File:
            return;
        case platform::Storage::Mode::ReadOnlyCopy:
            Show(CopyText());
            break;
        case platform::Storage::Mode::Unreadable:
            Show(UnreadableText());
            break;
        case platform::Storage::Mode::MemoryOnly:
            Show(NotSavingText());
            break;
    }
    // Reached after a banner was shown, since File has already returned.
    g_toldMode = true;
}

void SaveNotice::Update() {
    // The flag is tested first, so once told the store is no longer asked every frame.
    if (g_toldWrites || !platform::Stores::HasCurrent() || !platform::Stores::Current().WritesFailed()) return;
    g_toldWrites = true;
    Show(NotSavingText());
}

void SaveNotice::Show(const std::string& text) {
    platform::Toast& banner = platform::ShowToast(engine(), &transform(), text, seconds, platform::ToastStyle::Dark);
    banner.gameObject().SetName("saveNotice");
    // Up top, clear of the care buttons and the toasts at the bottom, over any dialog.
    banner.rect = platform::RectLayout::At({0.5f, 0.0f}, {860.0f, 120.0f}, {0.0f, 112.0f});
    banner.fontSize = 26;
    // Logged under the same "toast" kind as the play screen's short messages.
    platform::EventLog::Record("toast", text);
}

}  // namespace purr
