// The View's side of a device restart after the options changed a device setting, run by
// the frame loop between frames: the View lets go of the old device, its owner ends it and
// lends a new one, and the View builds itself again on it with the server list's rows.
#include "view/View.h"

#include "core/Logger.h"
#include "ui/UserInterface.h"
#include "world/World.h"

#include <IVideoDriver.h>
#include <IrrlichtDevice.h>

#include <vector>

namespace
{
void drawLoadScreen(irr::video::IVideoDriver* driver)
{
    driver->beginScene(true, true, irr::video::SColor(0xFF000000));
    if (irr::video::ITexture* texture = driver->getTexture("media/textures/menu/load_screen.jpg"))
    {
        const irr::core::dimension2du screen = driver->getScreenSize();
        const irr::core::recti destination(0, 0, static_cast<irr::s32>(screen.Width),
                                           static_cast<irr::s32>(screen.Height));
        const irr::core::recti source(irr::core::vector2di(0, 0), texture->getOriginalSize());
        driver->draw2DImage(texture, destination, source, nullptr, nullptr, false);
    }
    driver->endScene();
}

// The server list outlives the windows: its rows in table order, and the last id given,
// so that the rebuilt list goes on addressing every row as its status queries do.
struct ServerRows
{
    std::vector<ServerListEntry> rows;
    irr::s32 lastId = 0;
};

ServerRows copyServerRows(UserInterface& ui)
{
    ServerRows copy;
    for (const ServerListEntry* row : ui.serverListWindow().getServers())
        copy.rows.push_back(*row);
    copy.lastId = ui.serverListWindow().getLastServerId();
    return copy;
}

void restoreServerRows(UserInterface& ui, ServerRows& copy)
{
    std::vector<ServerListEntry*> rows;
    for (ServerListEntry& row : copy.rows)
        rows.push_back(&row);
    ui.serverListWindow().addServers(rows.begin(), rows.end(), copy.lastId);
}
} // namespace

void View::setDeviceRenewal(DeviceRenewer renewer, std::function<void()> listener)
{
    deviceRenewer = std::move(renewer);
    restartListener = std::move(listener);
}

void View::restartDeviceIfRequested()
{
    if (!restartRequested)
        return;
    restartRequested = false;
    if (!lease.device || !deviceRenewer)
        return;
    ServerRows rows = copyServerRows(userInterface);
    cleanup();
    // The World's physics world holds its device. Kept, it would keep the old device (and its
    // window) alive past the new one's creation, and the old device takes the current GL
    // context with it when it finally goes: the new device's shaders and render targets fail
    // from then on.
    if (world)
        world->releaseDevice();
    lease = DeviceLease{};
    gui = nullptr;
    driver = nullptr;
    sceneManager = nullptr;
    handDeviceToParts();
    const DeviceLease renewed = deviceRenewer();
    if (!renewed.device)
    {
        // Ends as a failed start: the frame loop finds no device and the program shuts down.
        Logger::getInstance().log(1, "Could not create device");
        return;
    }
    renewed.device->run();
    drawLoadScreen(renewed.device->getVideoDriver());
    // The World first: the menus built next take the new device's caches from it (the
    // workshop's collision models).
    if (world)
        world->attachToDevice(renewed.device, renewed.caches);
    init(renewed);
    restoreServerRows(userInterface, rows);
    if (restartListener)
        restartListener();
}
