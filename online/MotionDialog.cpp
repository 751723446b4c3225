/*
 * Lists the things the pet can do in the room and carries out the chosen one. SetItems walks the
 * entry numbers and keeps those the rule table allows for the species, the tricks and the wear;
 * ItemBtn_Motion draws each one. A click goes to OnItemClicked, which plays a pose through
 * MotionOnline when MotionOf gives one and otherwise branches to a voice, a flight, a change of
 * the pet or a teleport. TakeRefs fills the shared pointers from the player's object, so it runs
 * before they are used.
 */
#include "online/MotionDialog.h"

#include <algorithm>

#include "core/ActionData.h"
#include "core/LocalizeGeneral.h"
#include "core/TransMethod.h"
#include "economy/WorkBtn.h"
#include "online/ActBtn_Online.h"
#include "online/AssetContainer_Online.h"
#include "online/BtnWait.h"
#include "online/CatSetter_Online.h"
#include "online/MotionOnline.h"
#include "online/NekopterOnline.h"
#include "pet/CatAnim.h"
#include "pet/CatBody.h"
#include "sound/SE_Online.h"
#include "storage/SaveMethod.h"
#include "storage/SaveMethodCat.h"

namespace purr {

using namespace platform;

namespace {

enum class Rule { Always, Never, Trick, Propeller, Back };
// Rows are found by position, so a new entry needs its row at the index of its constant. A table
// left short would still compile, and its missing rows would read as Always for both species, the
// zero value of Rule.
struct EntryRule {
    Rule cat;
    Rule dog;
    int trick = -1;      // for Rule::Trick
};

// By entry: who sees it. A trick rule names the trick (the same one for cats and dogs where both learn it).
constexpr EntryRule kRules[MotionDialog::ENTRY_COUNT] = {
    {Rule::Always, Rule::Always},                 // MEOW
    {Rule::Always, Rule::Never},                  // PURR
    {Rule::Always, Rule::Always},                  // SIT
    {Rule::Always, Rule::Trick, 33},              // ERECT
    {Rule::Always, Rule::Never},                  // LIE
    {Rule::Always, Rule::Always},                 // SLEEP
    {Rule::Always, Rule::Trick, 32},              // HUSE
    {Rule::Always, Rule::Never},                  // KUNE
    {Rule::Always, Rule::Never},                  // KNEAD
    {Rule::Always, Rule::Always},                 // EAT
    {Rule::Always, Rule::Never},                  // CHODAI
    {Rule::Trick, Rule::Never, 1},                // SCRATCH
    {Rule::Trick, Rule::Never, 4},                // SWING
    {Rule::Trick, Rule::Trick, 5},                // FLOAT
    {Rule::Propeller, Rule::Propeller},           // NEKOPTER
    {Rule::Trick, Rule::Trick, 15},               // BIG
    {Rule::Trick, Rule::Trick, 21},               // SMALL
    {Rule::Trick, Rule::Trick, 18},               // CHANGE_HAIR
    {Rule::Trick, Rule::Trick, 16},               // INVISIBLE
    {Rule::Back, Rule::Back},                     // WING_FLY
    {Rule::Trick, Rule::Trick, 31},               // PAW
    {Rule::Trick, Rule::Trick, 6},                // KNEAD_FAST
    {Rule::Trick, Rule::Trick, 8},                // SWING_FAST
    {Rule::Trick, Rule::Trick, 13},               // MOONWALK
    {Rule::Trick, Rule::Trick, 28},               // JUMP
    {Rule::Trick, Rule::Trick, 17},               // CHANGE_FOOD
    {Rule::Trick, Rule::Trick, 9},                // TELEPORT
    {Rule::Trick, Rule::Trick, 34},               // PAPER
    {Rule::Trick, Rule::Trick, 35},               // JELLY
};

}  // namespace

// Picks the cat or dog column of the entry's row and tests it. With ERECT, a cat passes at once,
// while a dog passes only if got contains 33. The range check must stay ahead of the table lookup.
bool MotionDialog::Shown(int entry, bool dog, const std::vector<int>& got, bool propellerHat, bool backWear) {
    if (entry < 0 || entry >= ENTRY_COUNT) return false;
    const EntryRule& r = kRules[entry];
    switch (dog ? r.dog : r.cat) {
        case Rule::Always: return true;
        case Rule::Never: return false;
        case Rule::Trick: return std::find(got.begin(), got.end(), r.trick) != got.end();
        case Rule::Propeller: return propellerHat;
        case Rule::Back: return backWear;
    }
    return false;
}

std::vector<int> MotionDialog::ShownEntries(bool dog, const std::vector<int>& got, bool propellerHat, bool backWear) {
    std::vector<int> out;
    for (int e = 0; e < ENTRY_COUNT; ++e)
        if (Shown(e, dog, got, propellerHat, backWear)) out.push_back(e);
    return out;
}

// The empty string is a signal to OnItemClicked that the entry is no plain motion and needs its
// own branch. Slow and fast variants share one motion here and differ only in the speed set on the
// click.
std::string MotionDialog::MotionOf(int entry) {
    switch (entry) {
        case SIT: return CatAnim::SIT;
        case ERECT: return CatAnim::ERECT;
        case LIE: return CatAnim::LIE;
        case SLEEP: return CatAnim::SLEEP;
        case HUSE: return CatAnim::HUSE;
        case KUNE: return CatAnim::KUNE;
        case KNEAD:
        case KNEAD_FAST: return CatAnim::KEAD;
        case EAT: return CatAnim::PRETEND_EAT;
        case CHODAI: return CatAnim::CHODAI_DIRECT;
        case SCRATCH: return CatAnim::SCRATCH;
        case SWING:
        case SWING_FAST: return CatAnim::HANG;
        case FLOAT: return CatAnim::FLOATING;
        case PAW: return CatAnim::PAW_LOOP;
        case JUMP: return CatAnim::PLAY_JUMP_LOOP;
        default: return {};
    }
}

// Fills only the pointers that are still null, so references assigned beforehand are kept, and a
// call made before the player exists can simply be repeated later.
void MotionDialog::TakeRefs() {
    if (!container) container = AssetContainer_Online::Find(engine());
    if (container && container->player) {
        GameObject& p = *container->player;
        if (!motionOnline) motionOnline = p.GetComponent<MotionOnline>();
        if (!catSetter_Online) catSetter_Online = p.GetComponent<CatSetter_Online>();
        if (!catCtrl) catCtrl = p.GetComponent<CatCtrl_Online>();
        if (!catBody) catBody = p.GetComponentInChildren<CatBody>(true);
    }
}

void MotionDialog::SetItems() {
    TakeRefs();
    // A negative catIndex means not chosen yet. Whoever sets catIndex beforehand must fill
    // gotActions too, because the tricks are read only in this branch.
    if (catIndex < 0) {
        catIndex = SaveMethod::GetLockedCatIndex();
        gotActions = SaveMethodCat::GetActions(catIndex);
    }
    // The body in the scene decides the species when there is one; the saved shape is the fallback
    // while the player's object is not there.
    const bool dog = catBody ? catBody->IsDog() : TransMethod::IsDog(SaveMethodCat::GetShape(catIndex));
    const bool propeller = !TransMethod::NotWearPropellerHat(catIndex);
    const bool back = !TransMethod::NotWearWing(catIndex);
    // An empty icon list sets no limit, but a short one cuts the entries off: with 10 icons only
    // entries 0 to 9 are considered, whatever the rules say about the rest.
    const int count = icons.empty() ? ENTRY_COUNT : std::min<int>(ENTRY_COUNT, static_cast<int>(icons.size()));
    for (int e = 0; e < count; ++e)
        if (Shown(e, dog, gotActions, propeller, back)) GenerateItem(e);
}

void MotionDialog::OnItemClicked(int entry) {
    Close();
    TakeRefs();
    // A pet that is jumping or being steered takes no order. The dialog has closed by then, and
    // since the wait of the button has not begun, the player can try again at once.
    if (!motionOnline || motionOnline->Moving()) return;
    CatAnim* anim = catSetter_Online ? catSetter_Online->catAnim : nullptr;
    const std::string motion = MotionOf(entry);
    if (!motion.empty()) {
        // A fast knead or swing sets its own speed; every other motion plays at the normal one.
        if (anim) anim->SetAnimSpeed(entry == KNEAD_FAST ? 9.0f : entry == SWING_FAST ? 4.0f : 1.0f);
        // The speed is set before the motion starts, and a normal motion puts it back to 1, so a
        // fast knead at 9 does not carry over into the next pose.
        motionOnline->ExeManual(motion);
    } else {
        switch (entry) {
            case MEOW: motionOnline->PrePreMeow(); break;
            case PURR: motionOnline->PrePrePurr(); break;
            case NEKOPTER:
            case WING_FLY:
                // Flight has to leave the Manual state first. Otherwise MotionOnline::Update would
                // answer the first push of the stick by setting the standing motion over the
                // flying one.
                motionOnline->ReturnToNormal();
                if (nekopterOnline)
                    nekopterOnline->Exe(entry == NEKOPTER ? NekopterOnline::State::Nekopter
                                                          : NekopterOnline::State::WingFly);
                break;
            case BIG:
                if (catSetter_Online) catSetter_Online->PreChangeSize("BIG");
                break;
            case SMALL:
                if (catSetter_Online) catSetter_Online->PreChangeSize("SMALL");
                break;
            case CHANGE_HAIR:
                if (catSetter_Online) catSetter_Online->PreChangeHair();
                break;
            case INVISIBLE:
                if (catSetter_Online) catSetter_Online->PreSwitchSmr();
                break;
            case MOONWALK:
                if (catSetter_Online) catSetter_Online->PreMoonwalk();
                break;
            case CHANGE_FOOD:
                if (catSetter_Online) catSetter_Online->PreChangeFood();
                break;
            case TELEPORT: Teleport(); break;
            case PAPER:
                if (catSetter_Online) catSetter_Online->PrePaper();
                break;
            case JELLY:
                if (catSetter_Online) catSetter_Online->PreJelly();
                break;
            // An entry without a branch leaves here, before the button's wait is started.
            default: return;
        }
    }
    if (btnWait) btnWait->StartWait();
}

// Hides the action and work buttons, then shows the particles twice: at the old place before the
// move and at the new one after it. Without a destination the pet stays where it is, and only the
// first burst is seen.
void MotionDialog::Teleport() {
    if (container && container->actBtn) container->actBtn->Hide();
    if (container && container->workBtn) container->workBtn->Hide();
    if (container && container->se_Online) container->se_Online->Play("Teleport");
    if (!catSetter_Online) return;
    catSetter_Online->PreEmitActionParticle(catSetter_Online->transform().Position());
    const std::optional<glm::vec3> to = teleportOnline ? teleportOnline() : std::nullopt;
    if (!to) return;
    // The controller does the move when the player has one; writing the transform directly is the
    // fallback.
    if (catCtrl)
        catCtrl->Warp(*to);
    else
        catSetter_Online->transform().SetPosition(*to);
    catSetter_Online->PreEmitActionParticle(*to);
}

// Dresses one row of the list. The icon and the label exclude each other: PURR is shown as a
// localized word with its icon hidden, and the other entries show the icon with an empty, hidden
// label.
void ItemBtn_Motion::Init(int entry, ListDialog* owner) {
    ListItem::Init(entry, owner);
    auto* dialog = dynamic_cast<MotionDialog*>(owner);
    if (icon) {
        // An owner of another dialog type, or an entry beyond the icon list, leaves the sprite as
        // it was.
        if (dialog && entry < static_cast<int>(dialog->icons.size()))
            icon->sprite = dialog->icons[static_cast<std::size_t>(entry)];
        icon->gameObject().SetActive(entry != MotionDialog::PURR);
        if (entry == MotionDialog::BIG) icon->rect.size = {120, 120};
        if (entry == MotionDialog::SMALL) icon->rect.size = {60, 60};
    }
    if (label) {
        label->text = entry == MotionDialog::PURR
                          ? LocalizeGeneral::DynamicLocalize("Purr", "ゴロゴロ", "Ronronear", "Мурлыкать")
                          : std::string();
        label->gameObject().SetActive(entry == MotionDialog::PURR);
    }
    if (fastIcon) fastIcon->SetActive(entry == MotionDialog::KNEAD_FAST || entry == MotionDialog::SWING_FAST);
}

}  // namespace purr
