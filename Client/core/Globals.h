#pragma once

namespace irr
{
class IrrlichtDevice;
namespace scene
{
class ISceneManager;
}
} // namespace irr

// The engine device and its scene manager are process-wide: the settings service, the
// device factory and every subsystem read them. createDevice replaces both.
extern irr::IrrlichtDevice* gDevice;
extern irr::scene::ISceneManager* gSceneManager;
