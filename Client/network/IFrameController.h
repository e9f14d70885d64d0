#pragma once

namespace irr
{
namespace io
{
class IrrIni;
}
} // namespace irr

class NetworkController;

// The frame controller as the menu actions see it: they reach the network controller, the
// settings reload and the quit flag through it. The application's Controller implements it.
// The network never calls the menus: what an authentication server's answer asks of them
// goes through IAccountEvents (network/AccountEvents.h).
class IFrameController
{
public:
    virtual ~IFrameController() = default;
    virtual NetworkController* getNetworkController() const = 0;
    // The key bindings and the audio settings read again from the open
    // settings (after the options were saved).
    virtual void reloadSettings(irr::io::IrrIni* settings) = 0;
    // Ends the frame loop at its next poll.
    virtual void quit() = 0;
};
