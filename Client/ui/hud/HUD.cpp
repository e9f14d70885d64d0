#include "ui/hud/HUD.h"

#include "core/EngineRef.h"
#include "core/Logger.h"
#include "ui/Line.h"
#include "ui/hud/Crosshair.h"
#include "ui/hud/GameStats.h"
#include "ui/hud/MiniMap.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"
#include "ui/widgets/TextArea.h"
#include "world/TankWorkshop.h"

#include <IGUIEditBox.h>
#include <IGUIEnvironment.h>
#include <IGUIFont.h>
#include <IGUISkin.h>
#include <IGUITable.h>
#include <ITexture.h>
#include <IVideoDriver.h>

using irr::s32;
using irr::u32;

const char* const HUD::skinFontPath = "./media/fonts/fontlucida.png";
const char* const HUD::centerFontPath = "./media/fonts/stencil_big.xml";

namespace
{
constexpr s32 kSmallAreaWidth = 370;
constexpr s32 kSmallAreaHeight = 135;
constexpr u32 kSmallAreaLines = 6;
constexpr s32 kLargeAreaWidth = 470;
constexpr s32 kLargeAreaHeight = 310;
constexpr u32 kLargeAreaLines = 15;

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

std::unique_ptr<Line> whiteLine(const irr::core::stringw& text)
{
    auto line = std::make_unique<Line>(0);
    line->addText(text, irr::video::SColor(0xFFFFFFFF));
    return line;
}
} // namespace

HUD::HUD(IViewHost* viewIn, World* worldIn, irr::gui::IGUIEnvironment* environment)
    : IGUIElement(irr::gui::EGUIET_ELEMENT, environment, environment->getRootGUIElement(), -1,
                  irr::core::recti(0, 0, 0, 0)),
      world(worldIn), view(viewIn)
{
    setSkinFont();
    const irr::core::dimension2du screen = environment->getVideoDriver()->getScreenSize();
    const s32 width = static_cast<s32>(screen.Width);
    const s32 height = static_cast<s32>(screen.Height);
    addGauges(width, height);
    addTextAreas(width, height);
    gameStats = new GameStats(world, Environment, this);
    gameStats->drop();
    miniMap = new MiniMap(world, view, Environment, this,
                          irr::core::recti(width - 205, height - 205, width - 5, height - 5));
    miniMap->drop();
    addCentreAreas(width, height);
    bringToFront(gameStats);
    HUD::hide();
}

// The chat box hangs under the GUI root, so it would outlive the HUD there.
HUD::~HUD()
{
    if (chatBox)
    {
        chatBox->remove();
        chatBox->drop();
    }
}

// Without the font the skin keeps the one it has.
void HUD::setSkinFont()
{
    irr::gui::IGUIFont* font = Environment->getFont(skinFontPath);
    if (!font)
    {
        Logger::getInstance().logf(1, "Could not load font %s", skinFontPath);
        return;
    }
    Environment->getSkin()->setFont(font, irr::gui::EGDF_DEFAULT);
}

irr::video::ITexture* HUD::texture(const char* path) const
{
    return Environment->getVideoDriver()->getTexture(path);
}

void HUD::addGauges(s32 width, s32 height)
{
    crosshair = new Crosshair(Environment, this);
    crosshair->drop();
    crosshair->setTexture(texture("media/textures/hud/crosshair.png"));
    crosshair->setHitSideTexture(texture("media/textures/hud/crosshair_hitside.png"));
    crosshair->setHitConfirmTexture(texture("media/textures/hud/crosshair_Damage.png"));
    crosshair->setSize(30);

    // The layout needs the panel's size; without the picture there is no panel.
    panelBackground = texture("./media/textures/hud/bg.png");
    if (panelBackground)
    {
        const irr::core::dimension2du size = panelBackground->getOriginalSize();
        panelBackgroundRect = irr::core::recti(width - static_cast<s32>(size.Width),
                                               height - static_cast<s32>(size.Height), width, height);
    }

    healthBar = new ProgressBar(Environment, this);
    healthBar->drop();
    healthBar->setRelativePosition(irr::core::recti(width - 326, height - 30, width - 210, height - 8));
    healthBar->setFillTexture(texture("media/textures/hud/health.png"));
    healthBar->setBackgroundTexture(texture("media/textures/hud/health_bg.png"));
    healthBar->setTextColor(irr::video::SColor(0xFFFFFFFF));

    const irr::video::SColor reloadColours[2] = {irr::video::SColor(0xFF64FF64), irr::video::SColor(0xFFFFFF64)};
    ProgressBar** reloadBars[2] = {&primaryReloadBar, &secondaryReloadBar};
    for (int i = 0; i < 2; ++i)
    {
        ProgressBar* bar = new ProgressBar(Environment, this);
        bar->drop();
        const s32 left = width - 260 + i * 30;
        bar->setRelativePosition(irr::core::recti(left, height - 140, left + 20, height - 40));
        bar->setVertical(true);
        bar->setBackgroundColor(irr::video::SColor(0x28FFFFFF));
        bar->setFillColor(reloadColours[i]);
        bar->setShowText(false);
        *reloadBars[i] = bar;
    }

    tankDirection = new TankDirection(Environment, this);
    tankDirection->drop();
    tankDirection->setPlatformTexture(texture("media/textures/hud/tank_top_platform.png"));
    tankDirection->setBarrelTexture(texture("media/textures/hud/tank_top_barrel.png"));
    tankDirection->fitToTexture();
    tankDirection->setFitRect(irr::core::recti(0, 0, 60, 60));
    tankDirection->fitToTexture();
    const irr::core::recti fitted = tankDirection->getRelativePosition();
    tankDirection->setRelativePosition(irr::core::recti(irr::core::position2di(width - 330, height - 115),
                                                        irr::core::dimension2di(fitted.getWidth(), fitted.getHeight())));
}

void HUD::addTextAreas(s32 width, s32 height)
{
    chatArea = addTextArea(5, height - 140, kSmallAreaWidth, kSmallAreaHeight, kSmallAreaLines);
    addChatBox(height);

    killFeedArea = addTextArea(width - 505, 5, 500, 140, 7);
    killFeedArea->setBorderWidth(0);
    killFeedArea->setBackgroundColor(irr::video::SColor(0x00FFFFFF));
    killFeedArea->setWordWrap(false);
    killFeedArea->setTextAlignment(TextArea::kAlignRight);
    killFeedArea->setLineSpacing(5);
    killFeedArea->setVisible(true);

    damageArea = addTextArea(5, height - 140, kSmallAreaWidth, kSmallAreaHeight, kSmallAreaLines);
    damageArea->setVisible(false);

    chatTabTexture = texture("media/textures/hud/tab_chat_active.png");
    damageTabTexture = texture("media/textures/hud/tab_damage_active.png");
    chatHighlightTabTexture = texture("media/textures/hud/tab_chat_highlight.png");
    tabState = kTabChat;
    kitTextures[0] = texture("./media/textures/hud/kit_nightvision.png");
    kitTextures[1] = texture("./media/textures/hud/kit_radarjammer.png");
    kitTextures[2] = texture("./media/textures/hud/kit_landmines.png");
    kitTextures[3] = texture("./media/textures/hud/kit_landmines_inactive.png");
}

// The box spans the chat area's width plus 4; it stops taking characters at the chat
// message's limit.
void HUD::addChatBox(s32 height)
{
    chatBox = Environment->addEditBox(L"", irr::core::recti(5, height - 25, kSmallAreaWidth + 4, height - 5), true,
                                      Environment->getRootGUIElement(), -1);
    chatBox->grab();
    chatBox->setMax(kMaxChatCharacters);
    chatBox->setDrawBackground(false);
    chatBox->setOverrideColor(irr::video::SColor(0xFFC8C8C8));
    chatBox->setEnabled(false);
    chatBox->setVisible(false);
}

void HUD::addCentreAreas(s32 width, s32 height)
{
    const s32 midX = static_cast<s32>(static_cast<u32>(width) / 2);
    const s32 midY = static_cast<s32>(static_cast<u32>(height) / 2);
    centerArea = addTextArea(midX - 400 / 2, midY - 45 / 2, 400, 45, 6);
    centerArea->setPadding(10);
    centerArea->setVisible(false);
    centerArea->setWordWrap(false);
    centerArea->setTextAlignment(TextArea::kAlignCentre);
    centerArea->setFont(Environment->getFont(centerFontPath)); // none keeps the area's font
    centerArea->setBorderWidth(0);
    centerArea->setBackgroundColor(irr::video::SColor(0x00000000));

    captionArea = addTextArea(midX - 150 / 2, height - 75, 150, 70, 4);
    captionArea->setVisible(false);
    captionArea->setTextAlignment(TextArea::kAlignCentre);
    captionArea->setWordWrap(false);

    powerUpArea = addTextArea(midX - 300 / 2, midY - 200 / 2, 300, 200, 10);
    powerUpArea->setPadding(10);
    powerUpArea->setVisible(false);
    fillPowerUpNotice();
}

void HUD::fillPowerUpNotice()
{
    std::vector<std::unique_ptr<Line>> notice;
    notice.push_back(whiteLine(L"PowerUp available"));
    notice.push_back(std::make_unique<Line>(0));
    const TankWorkshop* catalogue = TankWorkshop::getInstance();
    const u32 kinds = catalogue->getPowerUpCount();
    for (u32 kind = 0; kind < kinds; ++kind)
        if (const PowerUp* powerUp = catalogue->getPowerUp(kind))
            notice.push_back(whiteLine(powerUp->getName()));
    auto keys = std::make_unique<Line>(0);
    keys->addText(irr::core::stringw(L"Press key 1-") + irr::core::stringw(kinds) + L" to enable the power up",
                  irr::video::SColor(0xFF191970));
    notice.push_back(std::move(keys));
    powerUpArea->setLines(std::move(notice));
}

TextArea* HUD::addTextArea(s32 x, s32 y, s32 width, s32 height, u32 lines)
{
    TextArea* area = keptByParent(new TextArea(Environment, this));
    area->setSize(width, height);
    area->setPosition(x, y);
    area->setMaxLines(lines);
    return area;
}

void HUD::hideAndDisable(irr::gui::IGUIElement* element)
{
    element->setVisible(false);
    element->setEnabled(false);
}

// The skin's 3D highlight is the menus' colour; over the match it would outline the HUD's
// elements.
void HUD::clearHighlightColour()
{
    Environment->getSkin()->setColor(irr::gui::EGDC_3D_HIGH_LIGHT, irr::video::SColor(0x00000000));
}

// A line being typed when the HUD went away is still there when it comes back.
void HUD::reopenChatBoxWithText()
{
    if (irr::core::stringw(chatBox->getText()).empty())
        return;
    chatBox->setEnabled(true);
    chatBox->setVisible(true);
    Environment->setFocus(chatBox);
}

void HUD::show()
{
    setAll(this, true, true);
    for (irr::gui::IGUIElement* element :
         {static_cast<irr::gui::IGUIElement*>(damageArea), static_cast<irr::gui::IGUIElement*>(captionArea),
          static_cast<irr::gui::IGUIElement*>(powerUpArea), static_cast<irr::gui::IGUIElement*>(gameStats),
          static_cast<irr::gui::IGUIElement*>(miniMap), static_cast<irr::gui::IGUIElement*>(centerArea)})
        hideAndDisable(element);
    for (irr::gui::IGUIElement* element :
         {static_cast<irr::gui::IGUIElement*>(crosshair), static_cast<irr::gui::IGUIElement*>(healthBar),
          static_cast<irr::gui::IGUIElement*>(primaryReloadBar),
          static_cast<irr::gui::IGUIElement*>(secondaryReloadBar),
          static_cast<irr::gui::IGUIElement*>(tankDirection)})
        element->setVisible(false);
    reopenChatBoxWithText();
    clearHighlightColour();
}

void HUD::hide()
{
    setAll(this, false, false);
    hideAndDisable(gameStats);
    gameStats->getTable()->setVisible(false);
    hideAndDisable(chatBox);
}

void HUD::enable()
{
    enableAll(this, true);
    gameStats->setEnabled(false);
    reopenChatBoxWithText();
    clearHighlightColour();
}

void HUD::disable()
{
    enableAll(this, false);
    hideAndDisable(gameStats);
    hideAndDisable(chatBox);
}

ITextArea& HUD::getChatArea() { return chatFace; }
ITextArea& HUD::getKillFeedArea() { return *killFeedArea; }
ITextArea& HUD::getDamageArea() { return *damageArea; }
ITextArea& HUD::getCaptionArea() { return *captionArea; }

void HUD::ChatAreaFace::addLine(std::unique_ptr<Line> line)
{
    if (hud.tabState != kTabChat)
        hud.tabState = kTabChatHighlighted;
    hud.chatArea->addLine(std::move(line));
}

void HUD::ChatAreaFace::clear() { hud.chatArea->clear(); }
void HUD::ChatAreaFace::setVisible(bool visible) { hud.chatArea->setVisible(visible); }
bool HUD::ChatAreaFace::isVisible() const { return hud.chatArea->isVisible(); }

void HUD::setCrosshairVisible(bool visible) { crosshair->setVisible(visible); }
void HUD::setCrosshairVerticalOffset(irr::f32 pixels720) { crosshair->setVerticalOffset(pixels720); }
void HUD::startHitConfirm() { crosshair->startHitConfirm(); }
void HUD::startHitSide(irr::f32 angleDeg) { crosshair->startHitSide(angleDeg); }
void HUD::resetIndicators() { crosshair->resetIndicators(); }
void HUD::setMapTexture(irr::video::ITexture* mapTexture) { miniMap->setMapTexture(mapTexture); }
void HUD::setTrackedPlayer(Player* player) { miniMap->setTrackedPlayer(player); }
Player* HUD::getTrackedPlayer() const { return miniMap->getTrackedPlayer(); }
void HUD::setScoreTableVisible(bool visible) { gameStats->setVisible(visible); }
bool HUD::isScoreTableVisible() const { return gameStats->isVisible(); }
void HUD::setCenterTextVisible(bool visible) { centerArea->setVisible(visible); }

void HUD::toggleTextAreaSize()
{
    const bool small = chatArea->getRelativePosition().getWidth() == kSmallAreaWidth;
    const s32 width = small ? kLargeAreaWidth : kSmallAreaWidth;
    const s32 height = small ? kLargeAreaHeight : kSmallAreaHeight;
    const u32 lines = small ? kLargeAreaLines : kSmallAreaLines;
    const s32 screenHeight = static_cast<s32>(Environment->getVideoDriver()->getScreenSize().Height);
    for (TextArea* area : {chatArea, damageArea})
    {
        area->setSize(width, height);
        area->setMaxLines(lines);
        area->scroll(0);
        area->markDirty();
        area->setPosition(5, screenHeight - height - 5);
    }
    chatBox->setRelativePosition(irr::core::recti(5, screenHeight - 25, width, screenHeight - 5));
}

void HUD::swapTabs()
{
    if (chatArea->isVisible())
    {
        tabState = kTabDamage;
        chatArea->setVisible(false);
        damageArea->setVisible(true);
        chatBox->setVisible(false);
        return;
    }
    tabState = kTabChat;
    chatArea->setVisible(true);
    damageArea->setVisible(false);
}

void HUD::openChat(s32 mode)
{
    tabState = kTabChat;
    chatArea->setVisible(true);
    damageArea->setVisible(false);
    chatBox->setVisible(true);
    chatBox->setEnabled(true);
    chatBox->setID(mode);
    Environment->setFocus(chatBox);
}

bool HUD::isChatOpen() const { return chatBox->isEnabled(); }

HUD::ChatEntry HUD::closeChat()
{
    ChatEntry entry{irr::core::stringc(), chatBox->getID()};
    irr::core::stringc typed(chatBox->getText());
    if (typed.equals_ignore_case("/fps"))
        showFps = !showFps;
    else
        entry.text = typed.subString(0, kMaxChatCharacters);
    chatBox->setText(L"");
    hideAndDisable(chatBox);
    return entry;
}

void HUD::scrollTextArea(s32 delta) { (chatArea->isVisible() ? chatArea : damageArea)->scroll(delta); }
