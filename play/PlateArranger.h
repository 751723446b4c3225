// play — keeps the pets' name plates readable with several pets about: a plate shrinks with the
// pet's distance from the camera, the nearer plate draws over the farther, a plate that would
// cover another fades so the one under it still reads, and no plate sits over a button or a
// stick of the screen (it moves up or aside a little, else it fades away while it would).
// Hints pinned over a pet ("Stroke me!") are kept inside the screen, above the bottom row of
// controls and off the plates; the plates keep off hints fixed on the screen (the finger).
// Lives on the object that holds every plate; the plates are its children.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/WeakRef.h"
#include "platform/ui/UiLayout.h"

namespace purr {

class PlateArranger : public platform::Component {
  public:
    float fullSizeDistance = 1.3f;  // metres from the camera up to which a plate has its full size
    float minScale = 0.5f;
    float coverFade = 0.45f;        // the alpha of a plate over another
    float overlapShare = 0.12f;     // of the smaller plate's area, from which two plates overlap
    float maxShift = 150.0f;        // reference units a plate may move to clear the buttons
    float fadeSpeed = 6.0f;         // alpha per second

    // One plate as this frame arranges it (screen points), nearest first.
    struct Placed {
        platform::GameObject* plate = nullptr;
        float distance = 0.0f;
        float scale = 1.0f;
        platform::UiRect rect;
        float targetAlpha = 1.0f;
        bool shown = false;
    };
    const std::vector<Placed>& LastArrangement() const { return placed_; }
    // A hint on a WorldAnchor, placed by this from now on (its own offset is where it wants to be).
    void AddHint(platform::GameObject& hint);
    // A hint that stays where the screen puts it; plates keep off it while it shows.
    void AddFixedHint(platform::GameObject& hint);
    // Arranges at once, alphas set to where they are heading (for a frame drawn right now).
    void Arrange(float dt);

  protected:
    void LateUpdate() override;

  private:
    // The search for a free place, with its lists kept from one call to the next.
    class ShiftSearch {
      public:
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
        static bool LineBlocked(const std::vector<Band>& bands, float across0, float across1, float below, float above,
                                float half);
        Seen tried_, steppedFrom_;
        std::vector<Band> upDownBands_, asideBands_;
        std::vector<Memo> memo_;
        size_t call_ = 0;
        std::vector<platform::UiRect> near_;
        std::vector<glm::vec2> steps_;
    };
    struct Hint {
        platform::WeakRef<platform::GameObject> object;
        glm::vec2 wanted{0.0f};  // its own offset
    };
    void PlaceHints(const std::vector<platform::UiRect>& obstacles, const std::vector<platform::UiRect>& fixedHints,
                    glm::vec2 screen, float k);

    std::vector<Placed> placed_;
    std::vector<Hint> hints_;
    ShiftSearch search_;
    std::vector<platform::UiRect> obstacles_, fixedHintRects_, plateObstacles_, blockers_;
    std::vector<platform::WeakRef<platform::GameObject>> fixedHints_;
};

}  // namespace purr
