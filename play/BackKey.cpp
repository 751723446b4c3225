#include "play/BackKey.h"

#include <string>
#include <vector>

#include "core/DialogCommon.h"
#include "core/ListDialog.h"
#include "platform/input/Input.h"
#include "platform/scene/Engine.h"
#include "platform/ui/ShareSheet.h"
#include "platform/ui/Widget.h"
#include "play/QuitDialog.h"

namespace purr {

namespace {
// Objects in drawing order: roots as made, each followed by its children.
void Walk(platform::GameObject& o, std::vector<platform::GameObject*>& out) {
    out.push_back(&o);
    for (platform::Transform* child : o.transform().Children()) Walk(child->Owner(), out);
}

// A shown close button ("CloseBtn", "CloseHelp", ...) in the object or under it; a screen's
// back button counts too where asked.
platform::Button* CloseButtonOf(platform::GameObject& panel, bool orBack = false) {
    std::vector<platform::GameObject*> objects;
    Walk(panel, objects);
    for (platform::GameObject* o : objects)
        if (o->ActiveInHierarchy() && (o->Name().rfind("Close", 0) == 0 || (orBack && o->Name() == "BackBtn")))
            if (auto* b = o->GetComponent<platform::Button>(); b && b->interactable) return b;
    return nullptr;
}

// The dialog's way out: its own close button, else the nearest one of what holds it, so that a
// page without one goes as its frame does (the book's trick list with the book, a shop list back
// to its groups) instead of leaving the frame empty. The search stops below the roots, so it never
// reaches another screen's buttons.
platform::Button* WayOutOf(platform::GameObject& panel) {
    if (platform::Button* own = CloseButtonOf(panel)) return own;
    for (platform::Transform* up = panel.transform().Parent(); up && up->Parent(); up = up->Parent())
        if (platform::Button* held = CloseButtonOf(up->Owner(), true)) return held;
    return nullptr;
}
}  // namespace

void BackKey::Update() {
    if (platform::Input::Of(engine()).KeyWentDown(platform::Key::Escape)) Back();
}

DialogCommon* BackKey::TopmostDialog() const {
    std::vector<platform::GameObject*> order;
    for (platform::GameObject* root : engine().Roots()) Walk(*root, order);
    DialogCommon* top = nullptr;
    for (platform::GameObject* o : order)
        if (o->ActiveInHierarchy())
            for (DialogCommon* d : o->GetComponents<DialogCommon>())
                if (d->IsOpen()) top = d;
    return top;
}

void BackKey::Back() {
    // The share sheet lies over every dialog.
    if (platform::ShareSheet::IsOpen(engine())) {
        platform::ShareSheet::Close(engine());
        return;
    }
    if (DialogCommon* top = TopmostDialog()) {
        if (platform::Button* close = WayOutOf(top->Panel()))
            close->Click();
        else if (!dynamic_cast<ListDialog*>(top))
            top->Close();  // a list that is the screen itself stays: closing it would only empty its card
        return;
    }
    if (auto* quit = engine().FindObjectOfType<QuitDialog>(true)) quit->Open();
}

}  // namespace purr
