/*
 * Fills in the work button for one spot and passes a press on to WorkManager, which reads the spot
 * back from currentWorkHolder.
 */
#include "economy/WorkBtn.h"

#include "economy/WorkHolder.h"
#include "economy/WorkManager.h"
#include "platform/ui/Widget.h"

namespace purr {

void WorkBtn::Show(WorkHolder& workHolder) {
    workHolder.Decide();  // a spot walked into in its first frame has its kind already
    currentWorkHolder = &workHolder;
    if (icon) {
        switch (workHolder.type) {
            case Work::Type::Eat: icon->icon = sp_eat; break;
            case Work::Type::Scratch: icon->icon = sp_scratch; break;
            case Work::Type::Massage: icon->icon = sp_massage; break;
            case Work::Type::Pound: icon->icon = sp_pound; break;
            // Sleep lands here, as would a kind with no picture of its own.
            default: icon->icon = sp_sleep; break;
        }
    }
    // Pay is kept in tenths of a shown coin: 300 reads as "+ 30".
    if (rewardTxt) rewardTxt->text = "+ " + std::to_string(workHolder.rewardAmount / 10);
    gameObject().SetActive(true);
}

void WorkBtn::Hide() { gameObject().SetActive(false); }

bool WorkBtn::Showing() const { return gameObject().ActiveSelf(); }

void WorkBtn::OnClick() {
    if (workManager) workManager->StartWork();
}

}  // namespace purr
