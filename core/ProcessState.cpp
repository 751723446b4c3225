#include "core/ProcessState.h"

#include "core/TransData.h"

namespace purr {

void ResetProcessState() {
    TransData::interPointCount = 1;
}

}  // namespace purr
