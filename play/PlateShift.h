// play — where a name plate (or a hint) can go: the smallest move up, down or aside, or two such
// steps, that keeps a rect inside its bounds and off every obstacle. Kept apart from the arranger
// so it can be checked on its own; it keeps its lists from one arrangement to the next, and
// answers a question asked the same as in the last arrangement at once.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/UiLayout.h"

namespace purr {

class PlateShift {
  public:
    // The smallest move of `rect` (up, down, aside, or two such steps) that leaves it inside
    // `bounds` and clear of every obstacle, up to `reach` screen points; `free` tells whether one
    // was found. Of moves equally long, the one found first wins.
    glm::vec2 Find(const platform::UiRect& rect, const std::vector<platform::UiRect>& obstacles,
                   const platform::UiRect& bounds, float reach, bool& free);
    // A new arrangement asks its questions again from the first.
    void Restart() { call_ = 0; }

  private:
    glm::vec2 Search(const platform::UiRect& rect, const platform::UiRect& bounds, float reach, bool& free);
    struct Memo {
        bool valid = false;
        platform::UiRect rect, bounds;
        float reach = 0.0f;
        std::vector<platform::UiRect> near;
        glm::vec2 shift{0.0f};
        bool free = false;
    };
    // Which moves a search has met, by their exact bits; emptied at once for the next search.
    class Seen {
      public:
        void Clear();
        bool Insert(glm::vec2 v);  // false when it was there already

      private:
        static std::uint64_t Key(glm::vec2 v);
        bool Place(std::uint64_t key);
        void Grow();
        std::vector<std::uint64_t> keys_;
        std::vector<std::uint32_t> stamps_;
        std::uint32_t stamp_ = 0;
        size_t count_ = 0;
    };
    // An obstacle as seen from a line of moves (all up or down from one spot, or all aside):
    // every move along the line between lo and hi surely runs into it, when the moved rect's
    // extent across the line overlaps across0..across1.
    struct Band {
        float lo, hi, across0, across1;
    };
    // Whether every move along such a line is sure to be stopped (by an obstacle, the bounds or
    // the reach): then none of its moves needs weighing. `across0..across1` is the moved rect's
    // extent across the line, `below`/`above` where the bounds stop it along the line, and
    // `half` how far along the line the reach goes.
    static bool LineBlocked(const std::vector<Band>& bands, float across0, float across1, float below,
                            float above, float half);
    Seen tried_, steppedFrom_;
    std::vector<Band> upDownBands_, asideBands_;
    std::vector<Memo> memo_;
    size_t call_ = 0;
    std::vector<platform::UiRect> near_;
    std::vector<glm::vec2> steps_;
};

}  // namespace purr
