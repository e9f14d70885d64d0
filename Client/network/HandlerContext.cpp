/*
 * Shows a refused login or a lost link through whatever user interface is wired at the time of the
 * call, and decides whether a refusal line is written.
 */
#include "network/HandlerContext.h"

#include "core/Logger.h"
#include "network/AccountEvents.h"
#include "network/GameEvents.h"
#include "network/RefusedPacketLog.h"

#include <ctime>

namespace
{
const irr::video::SColor kNoticeYellow(0xFFFFFF00);
constexpr irr::u32 kNoticeSeconds = 4;
} // namespace

// Starts with the no-listener sinks, so events go nowhere until the controller wires them.
HandlerContext::HandlerContext(NetworkController& network)
    : controller(network), gameEvents(&IGameEvents::none()), account(&IAccountEvents::none())
{
}

bool HandlerContext::firstOnLink(Refusal kind, uint16_t type) const
{
    // Without a link log, as in a harness, every line is written.
    return !linkLog || linkLog->first(kind, type);
}

void HandlerContext::showLoginError(const std::string& message, bool writeLine) const
{
    ILoginWindow& window = ui().loginWindow();
    window.show();
    window.setErrorText(message.c_str());
    window.setErrorVisible(true);
    window.setUserNameText(L"");
    window.setPasswordText(L"");
    if (writeLine)
        Logger::getInstance().logf(1, "Error on login: %s", message.c_str());
}

void HandlerContext::showDisconnectNotice(const irr::core::stringw& text) const
{
    INotification& notice = ui().disconnectNotice();
    notice.clear();
    notice.setDisplayTime(kNoticeSeconds);
    // Stamped with the current wall-clock second.
    notice.setShowTime(std::time(nullptr));
    notice.addTextLine(text, kNoticeYellow);
    notice.setVisible(true);
}
