/*
 * Routes the pointer, wheel and typed text to widgets. The engine's input step calls Dispatch,
 * which finds a layout and passes it to Press, Drag and Release; these share the pressed widget,
 * the press point and the list around it. Press settles who owns the gesture, Drag moves that
 * owner or scrolls its list, and Release clicks a button only if the gesture didn't turn into
 * scrolling. The layout made for painting is kept so that the next input step and the hover test
 * can use it again.
 */
#include "platform/ui/UiSystem.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollList.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/Widget.h"

namespace purr::platform {

namespace {
constexpr float kDragToScrollPoints = 12.0f;  // a finger moving this far is scrolling, not pressing
constexpr float kWheelNotchUnits = 90.0f;

// Starts at the widget's own object, so a press on the list's background finds the list as well.
ScrollList* ListAround(Widget* w) {
    for (Transform* t = w ? &w->transform() : nullptr; t; t = t->Parent())
        if (auto* list = t->Owner().GetComponent<ScrollList>()) return list;
    return nullptr;
}

const WidgetPlacement* PlacementOf(const std::vector<WidgetPlacement>& layout, const Widget* w) {
    for (const WidgetPlacement& p : layout)
        if (p.widget == w) return &p;
    return nullptr;
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    // The widgets take their share of the pointer right after the input step, before any Update.
    Input& input = Input::Of(engine);
    engine.SetInputStep([this, &input, &engine] {
        // The input must begin its frame first, since Dispatch reads the pointer state it sets up.
        input.BeginFrame(engine.Time().unscaledDeltaTime);
        Dispatch();
    });
}

UiSystem& UiSystem::Of(Engine& engine) { return engine.Service<UiSystem>(); }

std::vector<WidgetPlacement> UiSystem::Layout() const { return LayoutWidgets(engine_, ScreenSize(engine_), safeArea_); }

std::vector<WidgetPlacement> UiSystem::LayoutWithout(const Transform& leftOut) const {
    return LayoutWidgets(engine_, ScreenSize(engine_), safeArea_, &leftOut);
}

void UiSystem::Register(Widget& widget) { widgets_.emplace_back(&widget); }

const std::vector<WeakRef<Widget>>& UiSystem::Registered() {
    // Dead references are dropped before the list is handed out, so the layout can follow each
    // entry without a null check.
    std::erase_if(widgets_, [](const WeakRef<Widget>& w) { return !w; });
    return widgets_;
}

// Records the frame, hierarchy stamp and screen size with the layout; LayoutForInput compares all
// three before using it again.
const std::vector<WidgetPlacement>& UiSystem::PaintLayout(glm::vec2 screenSize) {
    paintLayout_ = LayoutWidgets(engine_, screenSize, safeArea_);
    paintValid_ = true;
    paintFrame_ = engine_.Time().frameCount;
    paintHierarchy_ = engine_.HierarchyStamp();
    paintScreen_ = screenSize;
    return paintLayout_;
}

const std::vector<WidgetPlacement>* UiSystem::LayoutForInput() {
    // Good while no frame has run since the paint (this is the next frame's first step), nothing was
    // shown, hidden or moved between trees, and the screen is the same.
    if (!paintValid_ || engine_.Time().frameCount != paintFrame_ + 1 ||
        engine_.HierarchyStamp() != paintHierarchy_ || paintScreen_ != ScreenSize(engine_))
        return nullptr;
    return &paintLayout_;
}

Widget* UiSystem::Hovered() const {
    const Input& in = Input::Of(engine_);
    // While the pointer is held, the gesture belongs to the pressed widget and nothing counts as
    // hovered.
    if (in.PointerHeld()) return nullptr;
    // Asked by the painter right after its own layout, which is the one to use.
    if (paintValid_ && paintFrame_ == engine_.Time().frameCount && paintHierarchy_ == engine_.HierarchyStamp())
        return HitTest(paintLayout_, in.PointerPosition(), nullptr);
    return HitTest(in.PointerPosition());
}

Widget* UiSystem::HitTest(const std::vector<WidgetPlacement>& layout, glm::vec2 point,
                          const WidgetPlacement** where) const {
    // The layout is in drawing order, so going backwards meets the topmost widget first.
    for (auto it = layout.rbegin(); it != layout.rend(); ++it) {
        const WidgetPlacement& p = *it;
        if (!p.visible || !p.widget->blocksPointer) continue;
        if (!p.rect.Intersect(p.clip).Contains(point)) continue;
        // Points into the caller's layout, so it is valid only as long as that vector lives and
        // stays unchanged. A miss leaves it untouched.
        if (where) *where = &p;
        return p.widget;
    }
    return nullptr;
}

Widget* UiSystem::HitTest(glm::vec2 point) const { return HitTest(Layout(), point, nullptr); }

// Looks for a point where a press would really reach the target. The checks run in order and the
// first that fails sets the reason; point is written only on success.
bool UiSystem::FingerPoint(const Widget& target, glm::vec2& point, std::string& why, Widget** cover) const {
    if (cover) *cover = nullptr;
    const std::vector<WidgetPlacement> layout = Layout();
    const WidgetPlacement* at = PlacementOf(layout, &target);
    if (!at) return why = "is not shown", false;
    if (at->rect.Empty()) return why = "has no size on the screen yet", false;
    if (!at->visible) return why = "is off the screen", false;
    if (!target.blocksPointer) return why = "does not take the pointer", false;
    const UiRect area = at->rect.Intersect(at->clip);
    if (area.Empty()) return why = "has no size on the screen yet", false;
    // The middle first, as a finger aims; then the rest of the widget, in case only a corner shows.
    const glm::vec2 size = area.Size();
    const glm::vec2 tries[] = {{0.5f, 0.5f}, {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f},
                               {0.15f, 0.15f}, {0.85f, 0.15f}, {0.15f, 0.85f}, {0.85f, 0.85f}};
    Widget* onTop = nullptr;
    for (glm::vec2 t : tries) {
        // For an area from (100, 100) to (300, 200) the first try is (200, 150) and the second
        // (150, 150).
        const glm::vec2 p = area.min + size * t;
        Widget* hit = HitTest(layout, p, nullptr);
        if (hit == &target) return point = p, true;
        // Keeps the first other widget found, which is the one nearest to the middle in the order
        // of tries.
        if (!onTop) onTop = hit;
    }
    if (cover) *cover = onTop;
    why = onTop ? "is covered by \"" + onTop->gameObject().Name() + "\"" : "is not reached by the pointer";
    return false;
}

InputField* UiSystem::Focused() const { return focused_.Get(); }

void UiSystem::SetFocus(InputField* field) {
    ForgetPaintLayout();
    InputField* old = focused_.Get();
    if (old == field) return;
    // Focus has already moved when onEndEdit runs, so a callback that asks for the focused field
    // gets the new one.
    focused_ = field;
    if (old) {
        old->focused_ = false;
        if (old->onEndEdit) old->onEndEdit(old->text_);
    }
    if (field) field->focused_ = true;
}

void UiSystem::TypeText(std::string_view utf8) {
    ForgetPaintLayout();
    if (InputField* f = Focused()) f->Type(utf8);
}

void UiSystem::Backspace() {
    ForgetPaintLayout();
    if (InputField* f = Focused()) f->Backspace();
}

void UiSystem::SubmitFocused() {
    ForgetPaintLayout();
    if (InputField* f = Focused()) f->Submit();
}

bool UiSystem::Wheel(glm::vec2 point, float notches) {
    ScrollList* list = ListAround(HitTest(point));
    if (!list) return false;
    ForgetPaintLayout();
    // One notch up scrolls by -90, back towards the start; two notches down scroll by 180.
    list->ScrollBy(-notches * kWheelNotchUnits);
    return true;
}

void UiSystem::Dispatch() {
    Input& in = Input::Of(engine_);
    // A pointer that did nothing needs no layout at all (hover is asked for when painting).
    if (!in.PointerDown() && !in.PointerHeld() && !in.PointerUp()) return;
    std::vector<WidgetPlacement> fresh;
    const std::vector<WidgetPlacement>* layout = LayoutForInput();
    if (!layout) {
        fresh = Layout();
        layout = &fresh;
    }
    const glm::vec2 p = in.PointerPosition();
    // A press and release within one frame run both steps here, in this order. The frame of the
    // press does no drag, and all steps see the same layout.
    if (in.PointerDown()) Press(p, *layout);
    if (in.PointerHeld() && !in.PointerDown()) Drag(p, *layout);
    if (in.PointerUp()) Release(p, *layout);
}

void UiSystem::Press(glm::vec2 point, const std::vector<WidgetPlacement>& layout) {
    const WidgetPlacement* where = nullptr;
    Widget* hit = HitTest(layout, point, &where);
    // A widget that is not interactable still captures the pointer, so the press doesn't count as
    // free for the scene.
    captured_ = hit != nullptr;
    pressed_ = hit;
    pressPoint_ = point;
    scrolling_ = false;
    dragList_ = ListAround(hit);
    // Drags are measured from this value and the press point, not from the frame before, so errors
    // don't add up.
    scrollAtPress_ = dragList_ ? dragList_->Scroll() : 0.0f;

    // A press anywhere else submits the focused field, even on empty space, and does so before the
    // pressed widget reacts.
    if (InputField* f = Focused(); f && f != hit) f->Submit();
    if (!hit || !hit->interactable) return;
    if (auto* slider = dynamic_cast<Slider*>(hit)) {
        const float width = where->rect.Size().x;
        if (width > 0) slider->SetNormalized((point.x - where->rect.min.x) / width);
    } else if (auto* stick = dynamic_cast<Joystick*>(hit)) {
        stick->PointerDown(point, where->rect.Center(), where->scale.x);
    } else if (auto* field = dynamic_cast<InputField*>(hit)) {
        field->Focus();
    }
}

void UiSystem::Drag(glm::vec2 point, const std::vector<WidgetPlacement>& layout) {
    Widget* w = pressed_.Get();
    if (!w) return;
    // Sliders and joysticks need the drag for themselves, so a list around them doesn't scroll.
    if (ScrollList* list = dragList_.Get(); list && !dynamic_cast<Slider*>(w) && !dynamic_cast<Joystick*>(w)) {
        const float along = list->Horizontal() ? point.x - pressPoint_.x : point.y - pressPoint_.y;
        // Once set, this stays on until the next press: moving the finger back doesn't turn the
        // gesture into a click again.
        if (!scrolling_ && std::abs(along) >= kDragToScrollPoints) scrolling_ = true;
        if (scrolling_) {
            const WidgetPlacement* lp = PlacementOf(layout, list);
            const float perUnit = lp ? (list->Horizontal() ? lp->scale.x : lp->scale.y) : 1.0f;
            // The finger moves in screen points and the list in its own units: from scroll 100, a
            // drag of -40 at scale 0.5 gives 100 + 80 = 180.
            list->SetScroll(scrollAtPress_ - along / std::max(perUnit, 1e-3f));
        }
        return;
    }
    if (!w->interactable) return;
    if (auto* slider = dynamic_cast<Slider*>(w)) {
        if (const WidgetPlacement* wp = PlacementOf(layout, w); wp && wp->rect.Size().x > 0)
            slider->SetNormalized((point.x - wp->rect.min.x) / wp->rect.Size().x);
    } else if (auto* stick = dynamic_cast<Joystick*>(w)) {
        const WidgetPlacement* wp = PlacementOf(layout, w);
        stick->PointerDrag(point, wp ? wp->scale.x : 1.0f);
    }
}

void UiSystem::Release(glm::vec2 point, const std::vector<WidgetPlacement>& layout) {
    Widget* w = pressed_.Get();
    // Cleared before any callback runs, so a click handler finds no widget still pressed.
    pressed_ = nullptr;
    if (!w) return;
    if (auto* stick = dynamic_cast<Joystick*>(w)) {
        // Not tied to interactable: a stick disabled while held is still let go.
        stick->PointerUp();
        return;
    }
    if (scrolling_) return;
    if (auto* button = dynamic_cast<Button*>(w)) {
        // Released where it was pressed: a press. Sliding off lets go without pressing.
        if (HitTest(layout, point, nullptr) == button) button->Click();
    }
}

// FindService may give null, in which case there is no UI and nothing blocks the point.
bool UiBlocksPointer(Engine& engine, glm::vec2 point) {
    UiSystem* ui = engine.FindService<UiSystem>();
    return ui && ui->HitTest(point) != nullptr;
}

bool UiPointerCaptured(Engine& engine) {
    UiSystem* ui = engine.FindService<UiSystem>();
    return ui && ui->PointerCaptured();
}

}  // namespace purr::platform
