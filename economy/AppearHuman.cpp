/*
 * Switches a set of figures so that only the chosen one is active; Shown finds the first active
 * one, or -1.
 */
#include "economy/AppearHuman.h"

namespace purr {

void AppearHuman::SetFigure(int index) {
    for (size_t i = 0; i < figures.size(); ++i)
        if (figures[i]) figures[i]->SetActive(static_cast<int>(i) == index);
}

int AppearHuman::Shown() const {
    for (size_t i = 0; i < figures.size(); ++i)
        if (figures[i] && figures[i]->ActiveSelf()) return static_cast<int>(i);
    return -1;
}

}  // namespace purr
