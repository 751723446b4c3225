#include "play/BackKey.h"

#include <string>
#include <vector>

#include "core/DialogCommon.h"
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

// The dialog's own way out: a shown close button ("CloseBtn", "CloseHelp", ...).
platform::Button* CloseButtonOf(platform::GameObject& panel) {
    std::vector<platform::GameObject*> objects;
    Walk(panel, objects);
    for (platform::GameObject* o : objects)
        if (o->ActiveInHierarchy() && o->Name().rfind("Close", 0) == 0)
            if (auto* b = o->GetComponent<platform::Button>(); b && b->interactable) return b;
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
        if (platform::Button* close = CloseButtonOf(top->Panel()))
            close->Click();
        else
            top->Close();
        return;
    }
    if (auto* quit = engine().FindObjectOfType<QuitDialog>(true)) quit->Open();
}

}  // namespace purr
