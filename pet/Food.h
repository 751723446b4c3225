// pet — a food bowl (milk or dry food), coloured like the collar of the pet it was set out for.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"

namespace purr {

class Food : public platform::Component {
  public:
    static constexpr double kUntouchedLife = 5.0;  // seconds a bowl nobody comes to stays

    platform::MeshRenderer* mr_bowl = nullptr;
    platform::MeshRenderer* mr_karikari = nullptr;  // the milk or the kibble
    std::shared_ptr<const platform::Material> karikariMat;
    std::vector<std::shared_ptr<const platform::Material>> bowlMats;  // by collar number; 12 or more

    void SetBowlMat(int index);
    void PreDestroyFood();
    void DestroyFood();
    void PaintPenki(int type);
    void WashPenki(int index);

  private:
    bool HasBowlMat(int index) const;
};

}  // namespace purr
