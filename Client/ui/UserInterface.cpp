#include "ui/UserInterface.h"

// The do-nothing parts: what a holder reaches while that part of the user interface is
// not built (before the View's init, after its cleanup, in tests that leave it out).
namespace
{
class NoMenu final : public IMenu
{
public:
    void showMenu(irr::u32) override {}
    void hideMenu() override {}
    irr::u32 getCurrentMenuId() const override { return kMenuNone; }
};

class NoWindow : public virtual IWindow
{
public:
    void show() override {}
    void hide() override {}
    bool isVisible() const override { return false; }
    bool isEnabled() const override { return false; }
    void raise() override {}
};

class NoLoginWindow final : public ILoginWindow, public NoWindow
{
public:
    void setUserNameText(const irr::core::stringw&) override {}
    void setPasswordText(const irr::core::stringw&) override {}
    void setErrorText(const irr::core::stringw&) override {}
    void setErrorVisible(bool) override {}
    irr::core::stringw getUserNameText() const override { return {}; }
    irr::core::stringw getPasswordText() const override { return {}; }
    bool isAutoLogin() const override { return false; }
};

class NoRegisterWindow final : public IRegisterWindow, public NoWindow
{
public:
    void setErrorText(const irr::core::stringw&) override {}
    void setErrorVisible(bool) override {}
    void clearFields() override {}
    irr::core::stringw getFieldText(Field) const override { return {}; }
    void setFieldText(Field, const irr::core::stringw&) override {}
};

class NoServerListWindow final : public IServerListWindow, public NoWindow
{
public:
    void focus() override {}
    irr::s32 addServer(irr::u16, const irr::core::stringc&, const irr::core::stringc&) override { return -1; }
    irr::s32 setServerState(irr::s32, irr::s32) override { return -1; }
    irr::s32 setServerName(irr::s32, const irr::core::stringc&) override { return -1; }
    irr::s32 setServerPlayers(irr::s32, irr::u16, irr::u16) override { return -1; }
    irr::s32 setServerMap(irr::s32, const irr::core::stringc&) override { return -1; }
    irr::s32 setServerGameMode(irr::s32, irr::u16) override { return -1; }
    std::vector<ServerListEntry*> getServers() override { return {}; }
    std::size_t getServerCount() const override { return 0; }
    void addServers(std::vector<ServerListEntry*>::const_iterator, std::vector<ServerListEntry*>::const_iterator,
                    irr::s32) override
    {
    }
    irr::s32 getLastServerId() const override { return 0; }
    irr::gui::IGUITable* getTable() override { return nullptr; }
    ServerListEntry* getServer(irr::s32) const override { return nullptr; }
    ServerListEntry* getSelectedServer() const override { return nullptr; }
    void deleteSelectedServer() override {}
    void sortByActiveColumn() override {}
    void clear() override {}
};

class NoAddServerWindow final : public IAddServerWindow, public NoWindow
{
public:
    void focus() override {}
    irr::core::stringc getServerName() const override { return {}; }
    irr::core::stringc getServerHost() const override { return {}; }
};

class NoNotification final : public INotification
{
public:
    bool isShowing() const override { return false; }
    void setDisplayTime(irr::u32) override {}
    void setShowTime(std::time_t) override {}
    void clear() override {}
    void addTextLine(const irr::core::stringw&, irr::video::SColor) override {}
    void setVisible(bool) override {}
};

class NoOptionsPage final : public IOptionsPage
{
public:
    void standard() override {}
    bool save() override { return false; }
};

class NoLoadingMenu final : public ILoadingMenu
{
public:
    void clearText() override {}
    void showAnnouncement(const std::string&, const std::string&) override {}
};

class NoHud final : public IHud
{
public:
    void show() override {}
    void hide() override {}
    bool isShown() const override { return false; }
    void enable() override {}
    void disable() override {}
    void showCaption(const Player&) override {}
    void setCaptionVisible(bool) override {}
    void setCrosshairVisible(bool) override {}
    void setCrosshairVerticalOffset(irr::f32) override {}
    void startHitConfirm() override {}
    void startHitSide(irr::f32) override {}
    void resetIndicators() override {}
    void setMapTexture(irr::video::ITexture*) override {}
    void setTrackedPlayer(Player*) override {}
    void setScoreTableVisible(bool) override {}
    void setCenterTextVisible(bool) override {}
};

class NoHudMessages final : public IHudMessages
{
public:
    void playerJoined(const Player&) override {}
    void playerLeft(const Player&, const std::string&) override {}
    void playerJoinedTeam(const Player&, const Team&, bool) override {}
    void chatLine(const Player&, const Team*, const std::string&) override {}
    void serverLine(const std::string&, const Player*) override {}
    void damage(const Player&, const Player&, uint32_t, uint32_t, uint32_t) override {}
    void kill(const Player&, const Player&, uint32_t, uint32_t) override {}
    void powerUpUsed(const Player&, irr::s32, bool) override {}
    void screenshotTaken() override {}
    void clearMessages() override {}
};

class NoChatBox final : public IChatBox
{
public:
    void openChat(irr::s32) override {}
    bool isChatOpen() const override { return false; }
    ChatEntry closeChat() override { return {}; }
    void scrollTextArea(irr::s32) override {}
    void toggleTextAreaSize() override {}
    void swapTabs() override {}
};

class NoWorkshopMenu final : public IWorkshopMenu
{
public:
    bool takeAssembledTank(TankPartIndices&) override { return false; }
};

class NoMatchView final : public ICameraDirector, public IMatchEffects, public IMatchScenery
{
public:
    void createCamera() override {}
    void forgetMap() override {}
    irr::s32 getCameraMode() const override { return kCameraNone; }
    void setCameraMode(irr::s32) override {}
    irr::s32 getPreviousCameraMode() const override { return kCameraFree; }
    void setPreviousCameraMode(irr::s32) override {}
    irr::s32 getLastTankCameraMode() const override { return kCameraFirstPerson; }
    void changeCamera() override {}
    void enterProjectileCamera() override {}
    void suspendCamera() override {}
    void startKillCamera(irr::u32, const irr::core::vector3df&, const irr::core::vector3df&) override {}
    void updateCaption(Player*, bool) override {}
    void switchPlayer(bool) override {}
    Player* getFollowedPlayer() const override { return nullptr; }
    void render() override {}
    void addCameraCollision() override {}
    void addDecalMeshes() override {}
    void setPresetsMap(Map*) override {}
    void placeCamera(const irr::core::vector3df&, const irr::core::vector3df&) override {}
    void addWeatherEffect() override {}
    void fixSceneBumpMaps() override {}
    void fixWorkshopBumpMaps() override {}
    void applyWindShader() override {}
    void setNightVision(bool) override {}
    bool isNightVisionOn() const override { return false; }
    void fadeIn(irr::u32) override {}
    void takeScreenshot() override {}
    void freezeParticleSystems() override {}
    void addMuzzleFlash(const Tank&, bool) override {}
    void addExplosion(const irr::core::vector3df&, const irr::core::vector3df&, const irr::core::vector3df&, bool,
                      const Projectile*) override
    {
    }
    irr::u32 getParticleEffectsLevel() const override { return 0; }
    void addProjectileTrail(irr::scene::ISceneNode*) override {}
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df&) const override
    {
        return irr::core::vector3df(0.f, 1.f, 0.f);
    }
    std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df&) const override
    {
        return std::nullopt;
    }
    void flashDamage() override {}
    void setFollowedProjectile(irr::u32) override {}
};

template <class T>
T* orNothing(T* part, T& nothing)
{
    return part ? part : &nothing;
}
} // namespace

UserInterface::UserInterface()
{
    attach(Parts());
    generation = 0;
}

UserInterface& UserInterface::none()
{
    static UserInterface nothing;
    return nothing;
}

void UserInterface::attach(const Parts& parts)
{
    static NoMenu menu;
    static NoLoginWindow loginWindow;
    static NoRegisterWindow registerWindow;
    static NoServerListWindow serverListWindow;
    static NoAddServerWindow addServerWindow;
    static NoNotification disconnectNotice;
    static NoOptionsPage optionsPage;
    static NoLoadingMenu loadingMenu;
    static NoHud hud;
    static NoHudMessages messages;
    static NoChatBox chat;
    static NoWorkshopMenu workshop;
    static NoMatchView view;

    live.gui = parts.gui;
    live.menu = orNothing<IMenu>(parts.menu, menu);
    live.loginWindow = orNothing<ILoginWindow>(parts.loginWindow, loginWindow);
    live.registerWindow = orNothing<IRegisterWindow>(parts.registerWindow, registerWindow);
    live.serverListWindow = orNothing<IServerListWindow>(parts.serverListWindow, serverListWindow);
    live.addServerWindow = orNothing<IAddServerWindow>(parts.addServerWindow, addServerWindow);
    live.disconnectNotice = orNothing<INotification>(parts.disconnectNotice, disconnectNotice);
    live.optionsMenu = orNothing<IOptionsPage>(parts.optionsMenu, optionsPage);
    live.inGameOptionsMenu = orNothing<IOptionsPage>(parts.inGameOptionsMenu, optionsPage);
    live.loadingMenu = orNothing<ILoadingMenu>(parts.loadingMenu, loadingMenu);
    live.hud = orNothing<IHud>(parts.hud, hud);
    live.messages = orNothing<IHudMessages>(parts.messages, messages);
    live.chat = orNothing<IChatBox>(parts.chat, chat);
    live.workshop = orNothing<IWorkshopMenu>(parts.workshop, workshop);
    live.camera = orNothing<ICameraDirector>(parts.camera, view);
    live.effects = orNothing<IMatchEffects>(parts.effects, view);
    live.scenery = orNothing<IMatchScenery>(parts.scenery, view);
    ++generation;
}
