#pragma once

namespace irr
{
namespace io
{
class IrrIni;
}
} // namespace irr

class IMenuController;
class NetworkController;

// The frame controller as the code below the application sees it: the network controller
// reaches the menu actions through it, the menu actions reach
// the network controller and the quit flag. The application's Controller implements it.
class IFrameController
{
public:
    virtual ~IFrameController() = default;
    virtual IMenuController* getMenuController() const = 0;
    virtual NetworkController* getNetworkController() const = 0;
    // The key bindings and the audio settings read again from the open
    // settings (after the options were saved).
    virtual void reloadSettings(irr::io::IrrIni* settings) = 0;
    // Ends the frame loop at its next poll.
    virtual void quit() = 0;
};
