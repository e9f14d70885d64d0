/*
 * Builds the in-match HUD element and wires its parts together. The gauges, chat, kill feed, score
 * table, minimap and notices are created as children of this element, and HudMessages and HudFrame
 * are then given references to them. show, hide, enable and disable switch the whole element with
 * setAll or enableAll, then re-hide or re-disable the elements that the per-frame pass or other
 * users control, so the selective calls must come after the bulk ones. Most IHud calls forward to
 * a single part, and OnPostRender hands each frame to HudFrame.
 */
#include "ui/hud/HUD.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/HudFrame.h"
#include "ui/hud/HudGauges.h"
#include "ui/hud/HudNotices.h"
#include "ui/hud/HudParts.h"
#include "ui/hud/MiniMap.h"
#include "ui/widgets/TextArea.h"

#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUITable.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

// The font is loaded from this path, relative to the working directory.
const char* const HUD::skinFontPath = "./media/fonts/fontlucida.png";

namespace
{
// Every child of the element, and the element itself, shown or hidden and enabled or not.
void setAll(irr::gui::IGUIElement* element, bool visible, bool enabled)
{
    element->setVisible(visible);
    element->setEnabled(enabled);
    for (irr::gui::IGUIElement* child : element->getChildren())
    {
        child->setVisible(visible);
        child->setEnabled(enabled);
    }
}

void enableAll(irr::gui::IGUIElement* element, bool enabled)
{
    element->setEnabled(enabled);
    for (irr::gui::IGUIElement* child : element->getChildren())
        child->setEnabled(enabled);
}
} // namespace

// The parts add their elements in drawing order: gauges, chat, kill feed, score table,
// minimap, notices; the score table is then brought to the front.
HUD::HUD(IViewHost* viewIn, World* worldIn, irr::gui::IGUIEnvironment* environment)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                  irr::core::recti(0, 0, 0, 0)),
      world(worldIn), view(viewIn)
{
    setSkinFont();
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    const s32 width = static_cast<s32>(screen.Width);
    const s32 height = static_cast<s32>(screen.Height);
    // The screen size at construction is passed to each part, which places its elements from it.
    gauges = std::make_unique<HudGauges>(Environment, this, width, height);
    chat = std::make_unique<HudChat>(Environment, this, height);
    addKillFeed(width);
    gameStats = keptByParent(new GameStats(world, Environment, this));
    miniMap = keptByParent(new MiniMap(world, view, Environment, this,
                                       irr::core::recti(width - 205, height - 205, width - 5, height - 5)));
    notices = std::make_unique<HudNotices>(Environment, this, width, height);
    // messages and frame hold references to the parts created above, so they must be made after
    // them.
    messages = std::make_unique<HudMessages>(world, *chat, *killFeedArea, *miniMap, Environment->getVideoDriver());
    frame = std::make_unique<HudFrame>(world, *gauges, *notices, *chat, *gameStats, *miniMap);
    // Brought to the front so the score table draws over the minimap, notices and the other
    // children added after it.
    bringToFront(gameStats);
    // Starts hidden and disabled; nothing shows before show().
    HUD::hide();
}

// The parts go before the children they point at, which the element drops after.
HUD::~HUD() = default;

// Without the font the skin keeps the one it has.
void HUD::setSkinFont()
{
    irr::gui::IGUIFont* font = Environment->getFont(skinFontPath);
    if (!font)
    {
        // The failure is logged at level 1, and the HUD is still built with the skin's current
        // font.
        Logger::getInstance().logf(1, "Could not load font %s", skinFontPath);
        return;
    }
    Environment->getSkin()->setFont(font, irr::gui::EGDF_DEFAULT);
}

void HUD::addKillFeed(s32 width)
{
    // On a screen 1280 px wide, the feed spans x 775 to 1275 and is 140 px tall in the top-right
    // corner.
    killFeedArea = hudparts::addTextArea(Environment, this, width - 505, 5, 500, 140, 7);
    killFeedArea->setBorderWidth(0);
    // A zero alpha leaves the feed without a visible background.
    killFeedArea->setBackgroundColor(irr::video::SColor(0x00FFFFFF));
    killFeedArea->setWordWrap(false);
    killFeedArea->setTextAlignment(TextArea::kAlignRight);
    killFeedArea->setLineSpacing(5);
    killFeedArea->setVisible(true);
}

// The skin's 3D highlight is the menus' colour; over the match it would outline the HUD's
// elements.
void HUD::clearHighlightColour()
{
    Environment->getSkin()->setColor(irr::gui::EGDC_3D_HIGH_LIGHT, irr::video::SColor(0x00000000));
}

void HUD::show()
{
    // The bulk switch comes first; the calls after it undo it for the elements that are shown
    // elsewhere.
    setAll(this, true, true);
    hudparts::hideAndDisable(chat->getDamageTextArea());
    chat->showChatArea();
    notices->hideAndDisable();
    hudparts::hideAndDisable(gameStats);
    hudparts::hideAndDisable(miniMap);
    gauges->setVisible(false);
    chat->reopenBoxWithText();
    clearHighlightColour();
}

void HUD::hide()
{
    setAll(this, false, false);
    hudparts::hideAndDisable(gameStats);
    // The table hangs under the GUI root rather than under this element, so setAll does not reach
    // it.
    gameStats->getTable()->setVisible(false);
    chat->hideBox();
}

void HUD::enable()
{
    enableAll(this, true);
    // enableAll enables the score table along with everything else, so it is disabled again here.
    gameStats->setEnabled(false);
    chat->reopenBoxWithText();
    clearHighlightColour();
}

void HUD::disable()
{
    enableAll(this, false);
    // Hidden as well as disabled, so the score table does not stay shown while the match is
    // disabled.
    hudparts::hideAndDisable(gameStats);
    chat->hideBox();
}

void HUD::showCaption(const Player& followed)
{
    notices->showCaption(followed);
}
void HUD::setCaptionVisible(bool visible)
{
    notices->getCaptionTextArea()->setVisible(visible);
}

void HUD::setCrosshairVisible(bool visible)
{
    gauges->getCrosshair()->setVisible(visible);
}
void HUD::setCrosshairVerticalOffset(irr::f32 pixels720)
{
    gauges->getCrosshair()->setVerticalOffset(pixels720);
}
void HUD::startHitConfirm()
{
    gauges->getCrosshair()->startHitConfirm();
}
void HUD::startHitSide(irr::f32 angleDeg)
{
    gauges->getCrosshair()->startHitSide(angleDeg);
}
void HUD::resetIndicators()
{
    gauges->getCrosshair()->resetIndicators();
}
void HUD::setMapTexture(irr::video::ITexture* mapTexture)
{
    miniMap->setMapTexture(mapTexture);
}
void HUD::setTrackedPlayer(Player* player)
{
    miniMap->setTrackedPlayer(player);
}
Player* HUD::getTrackedPlayer() const
{
    return miniMap->getTrackedPlayer();
}
void HUD::setScoreTableVisible(bool visible)
{
    gameStats->setVisible(visible);
}
bool HUD::isScoreTableVisible() const
{
    return gameStats->isVisible();
}
void HUD::setCenterTextVisible(bool visible)
{
    notices->getCenterTextArea()->setVisible(visible);
}
u32 HUD::getTabState() const
{
    return chat->getTabState();
}
void HUD::setTabState(u32 state)
{
    chat->setTabState(state);
}

void HUD::OnPostRender(u32 timeMs)
{
    // decide() runs even while the HUD is hidden; only the base pass below checks visibility.
    frame->decide();
    // The children's passes (the crosshair's indicator clocks) run only while shown.
    IGUIElement::OnPostRender(timeMs);
}
