#include "pet/UIinCat.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "storage/SaveMethodCat.h"

namespace purr {

namespace {
std::string Hex(const platform::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}
}  // namespace

void UIinCat::ShowName(int catIndex) {
    if (!nameTxt) return;
    const platform::Color color = SaveMethodCat::GetNameColor(catIndex);
    const bool male = SaveMethodCat::GetSex(catIndex) == 0;
    nameTxt->text = "<color=#" + Hex(color) + ">" + SaveMethodCat::GetName(catIndex) + "</color> " +
                    (male ? "<color=#4A90E2>♂</color>" : "<color=#EC407A>♀</color>");
}

}  // namespace purr
