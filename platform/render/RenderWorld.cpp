/*
 * Looks up an engine's RenderWorld service; callers check Find's result for null before using it.
 */
#include "platform/render/RenderWorld.h"

#include "platform/scene/Engine.h"

namespace purr::platform {

RenderWorld& RenderWorld::Of(Engine& engine) { return engine.Service<RenderWorld>(); }
RenderWorld* RenderWorld::Find(Engine& engine) { return engine.FindService<RenderWorld>(); }

}  // namespace purr::platform
