#pragma once

// The user interface as the network and core code see it. The menus and windows of
// Client/ui implement these interfaces; the View owns the one UserInterface that holds
// its live objects. Callers never own what they get here.
//
// Everything here is called on the main thread only.

#include <SColor.h>
#include <irrString.h>
#include <irrTypes.h>
#include <vector3d.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

class Map;
class Player;
class Projectile;
class Tank;
class Team;
struct TankPartIndices;

namespace irr
{
namespace gui
{
class IGUIEnvironment;
class IGUITable;
} // namespace gui
namespace scene
{
class ISceneNode;
}
namespace video
{
class ITexture;
}
} // namespace irr

// Ids of the full-screen menus (IMenu::showMenu, IMenu::getCurrentMenuId).
enum MenuId : irr::u32
{
    kMenuNone = 0,
    kMenuStart = 1,
    kMenuOptions = 2,
    kMenuLoading = 3,
    kMenuInGame = 4,
    kMenuInGameOptions = 5,
    kMenuCredits = 6,
    kMenuTankWorkshop = 7
};

// GUI element ids of the buttons whose clicks the InputController routes to the
// IMenuController. The menus create their buttons with these ids.
enum GuiElementId : irr::s32
{
    kGuiPlay = 1001,
    kGuiOptions = 1002,
    kGuiInGameOptions = 1003,
    kGuiDisconnect = 1004,
    kGuiSwitchTeam = 1005,
    kGuiConnectToServer = 1006,
    kGuiRefreshServerList = 1007,
    kGuiShowAddServer = 1008,
    kGuiDeleteServer = 1009,
    kGuiLogout = 1010,
    kGuiAddServer = 1011,
    kGuiCloseAddServer = 1012,
    kGuiBackToStartMenu = 1013,
    kGuiRestoreDefaultOptions = 1014,
    kGuiSaveOptions = 1015,
    kGuiBackToGame = 1016,
    kGuiSaveInGameOptions = 1017,
    kGuiCancelLoading = 1018,
    kGuiLogin = 1019,
    kGuiRegister = 1020,
    kGuiShowLogin = 1021,
    kGuiShowRegister = 1022,
    kGuiRandomTank = 1023,
    kGuiNextPart = 1024,
    kGuiPreviousPart = 1025,
    kGuiNextCategory = 1026,
    kGuiPreviousCategory = 1027,
    kGuiCreateTank = 1028,
    kGuiCamouflageFirst = 1029, // 1029 + camouflage index 0..8
    kGuiCamouflageLast = 1037,
    kGuiCredits = 1038,
    kGuiQuit = 1039
};

// States of a server-list row.
enum ServerState : irr::s32
{
    kServerNotQueried = 0,
    kServerQuerying = 1,
    kServerUnreachable = 2,
    kServerConnected = 3,
    kServerAnswered = 4
};

// Game modes as the server list shows them.
enum GameModeId : irr::u16
{
    kGameModeDeathmatch = 0,
    kGameModeTeamDeathmatch = 1
};

// The server list is filled by servers; it never holds more rows than this.
constexpr std::size_t kMaxServerListRows = 256;

// One row of the server list; kept in memory only.
struct ServerListEntry
{
    irr::s32 id = 0;
    irr::core::stringc name;
    irr::core::stringc host;
    irr::u16 port = 0;
    irr::u16 players = 0;
    irr::u16 maxPlayers = 0;
    irr::core::stringc mapName;
    irr::u16 gameMode = kGameModeDeathmatch;
    irr::s32 state = kServerNotQueried;
};

// The menu container: one full-screen menu at a time.
class IMenu
{
public:
    virtual ~IMenu() = default;
    virtual void showMenu(irr::u32 menuId) = 0;
    virtual void hideMenu() = 0;
    virtual irr::u32 getCurrentMenuId() const = 0;
};

// Operations every dialog window answers.
class IWindow
{
public:
    virtual ~IWindow() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual bool isVisible() const = 0;
    // False while the window takes no input (its menu is disabled).
    virtual bool isEnabled() const = 0;
    // Puts the window above the other windows of its menu.
    virtual void raise() = 0;
};

class ILoginWindow : public virtual IWindow
{
public:
    virtual void setUserNameText(const irr::core::stringw& text) = 0;
    virtual void setPasswordText(const irr::core::stringw& text) = 0;
    virtual void setErrorText(const irr::core::stringw& text) = 0;
    virtual void setErrorVisible(bool visible) = 0;
    // The boxes as typed (or as filled from the stored account).
    virtual irr::core::stringw getUserNameText() const = 0;
    virtual irr::core::stringw getPasswordText() const = 0;
    // The "Auto login" box: the login stores the password digest when it is ticked.
    virtual bool isAutoLogin() const = 0;
};

class IRegisterWindow : public virtual IWindow
{
public:
    enum Field
    {
        kUserName,
        kPassword,
        kPasswordRepeat,
        kEmail,
        kFieldCount
    };

    virtual void setErrorText(const irr::core::stringw& text) = 0;
    virtual void setErrorVisible(bool visible) = 0;
    // Empties the user name, password, repeated password and e-mail boxes.
    virtual void clearFields() = 0;
    virtual irr::core::stringw getFieldText(Field field) const = 0;
    virtual void setFieldText(Field field, const irr::core::stringw& text) = 0;
};

// The dialog that adds a server to the list by name and "host:port".
class IAddServerWindow : public virtual IWindow
{
public:
    // Gives the window the GUI focus.
    virtual void focus() = 0;
    virtual irr::core::stringc getServerName() const = 0;
    virtual irr::core::stringc getServerHost() const = 0;
};

class IServerListWindow : public virtual IWindow
{
public:
    // Gives the window the GUI focus.
    virtual void focus() = 0;
    // Appends a row and its entry; returns the entry id, or -1 when the list is full
    // (kMaxServerListRows).
    virtual irr::s32 addServer(irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host) = 0;
    // Each returns the row index, or -1 when no row has the id (then nothing changes).
    virtual irr::s32 setServerState(irr::s32 id, irr::s32 state) = 0;
    virtual irr::s32 setServerName(irr::s32 id, const irr::core::stringc& name) = 0;
    virtual irr::s32 setServerPlayers(irr::s32 id, irr::u16 players, irr::u16 maxPlayers) = 0;
    virtual irr::s32 setServerMap(irr::s32 id, const irr::core::stringc& mapName) = 0;
    virtual irr::s32 setServerGameMode(irr::s32 id, irr::u16 gameMode) = 0;
    virtual std::vector<ServerListEntry*> getServers() = 0;
    virtual std::size_t getServerCount() const = 0;
    // Adds the rows of another window again as answered rows, with their ids; the ids of
    // rows added later follow lastId, the last id that window gave. The caller keeps the
    // row objects.
    virtual void addServers(std::vector<ServerListEntry*>::const_iterator first,
                            std::vector<ServerListEntry*>::const_iterator last, irr::s32 lastId) = 0;
    // The last id given to a row (0 before the first).
    virtual irr::s32 getLastServerId() const = 0;
    // The table of rows, or none before the window is built.
    virtual irr::gui::IGUITable* getTable() = 0;
    // The entry with the id, or none.
    virtual ServerListEntry* getServer(irr::s32 id) const = 0;
    // The entry of the selected row; none without a selection.
    virtual ServerListEntry* getSelectedServer() const = 0;
    // Removes the selected row and its entry.
    virtual void deleteSelectedServer() = 0;
    // Orders the rows ascending by the active column (no column is active, so nothing
    // changes, before the player clicked a header).
    virtual void sortByActiveColumn() = 0;
    // Removes every row and its entry.
    virtual void clear() = 0;
};

// A centred text shown for a number of whole seconds (0: until hidden).
class INotification
{
public:
    virtual ~INotification() = default;
    virtual bool isShowing() const = 0;
    virtual void setDisplayTime(irr::u32 seconds) = 0;
    virtual void setShowTime(std::time_t now) = 0;
    virtual void clear() = 0;
    // Adds one line holding one text piece in the colour.
    virtual void addTextLine(const irr::core::stringw& text, irr::video::SColor colour) = 0;
    virtual void setVisible(bool visible) = 0;
};

// An options menu's controls as the menu actions see them (the start menu's options and the
// in-game options).
class IOptionsPage
{
public:
    virtual ~IOptionsPage() = default;
    // Every control back to its built-in default.
    virtual void standard() = 0;
    // Writes the controls to the settings file; false when the menu refused a value (it
    // then says why).
    virtual bool save() = 0;
};

class ILoadingMenu
{
public:
    virtual ~ILoadingMenu() = default;
    // Empties the loading screen's text area.
    virtual void clearText() = 0;
    // The game server's announcement in its place: the title, then the text (bytes off the
    // wire).
    virtual void showAnnouncement(const std::string& title, const std::string& text) = 0;
};

class IHud
{
public:
    virtual ~IHud() = default;
    virtual void show() = 0;
    virtual void hide() = 0;
    // Shown (show) rather than hidden (hide): the HUD key swaps the two.
    virtual bool isShown() const = 0;
    virtual void enable() = 0;
    virtual void disable() = 0;
    // The spectator camera's caption names the player it follows, with its kills and
    // deaths; the spectator camera shows it while it is placed.
    virtual void showCaption(const Player& followed) = 0;
    virtual void setCaptionVisible(bool visible) = 0;

    // The crosshair as the camera animators drive it. The offset is in pixels of a
    // 720-line screen below the centre (negative: above).
    virtual void setCrosshairVisible(bool visible) = 0;
    virtual void setCrosshairVerticalOffset(irr::f32 pixels720) = 0;
    // The local player dealt damage: the crosshair confirms the hit for 1700 ms.
    virtual void startHitConfirm() = 0;
    // The local tank was hit from the side at angleDeg (0, 90, 180 or 270): an image turned
    // that way shows for 2500 ms.
    virtual void startHitSide(irr::f32 angleDeg) = 0;
    // Both crosshair indicators idle (respawn).
    virtual void resetIndicators() = 0;
    // The minimap's map image (the map's "minimap.jpg"); the driver's cache keeps it.
    virtual void setMapTexture(irr::video::ITexture* texture) = 0;
    // Whose tank the minimap follows; none follows the camera. The minimap also drops a
    // player by itself once the World no longer lists it.
    virtual void setTrackedPlayer(Player* player) = 0;
    // The score table (held open by the statistics key, shown at the end of a match).
    virtual void setScoreTableVisible(bool visible) = 0;
    // The big centre text ("GAME STARTING!", the respawn countdown, the join prompt).
    virtual void setCenterTextVisible(bool visible) = 0;
};

// The HUD's message lines, told as facts: the HUD words them, colours the names and picks
// the area (chat, kill feed or damage). Names are the players' own; texts are bytes off the
// wire. A source kind is the server's: 1 primary weapon, 2 secondary weapon, 3 splash,
// 4 suicide, 5 land mine; the weapon index picks the catalogue entry of kinds 1 and 2.
class IHudMessages
{
public:
    virtual ~IHudMessages() = default;
    virtual void playerJoined(const Player& player) = 0;
    // The reason may be empty. The HUD stops following the player.
    virtual void playerLeft(const Player& player, const std::string& reason) = 0;
    // The player joined the team: with its new tank, at its own wish, or moved by the
    // server to balance the teams.
    virtual void playerJoinedTeam(const Player& player, const Team& team, bool autoBalanced) = 0;
    // A chat line of the sender; team chat names the team (none: to every player).
    virtual void chatLine(const Player& sender, const Team* team, const std::string& text) = 0;
    // A line of the server's, about the player it names (none: nobody the World knows).
    virtual void serverLine(const std::string& text, const Player* about) = 0;
    // A hit the local player took (the victim is the local player) or dealt.
    virtual void damage(const Player& victim, const Player& attacker, uint32_t amount, uint32_t kind,
                        uint32_t weaponIndex) = 0;
    // A tank destroyed, whoever's; a suicide names its player as killer and victim.
    virtual void kill(const Player& killer, const Player& victim, uint32_t kind, uint32_t weaponIndex) = 0;
    // A power-up of the kind (PowerUp's kinds) used by the player's tank; not applied: the
    // tank lacks what it works on (a secondary weapon).
    virtual void powerUpUsed(const Player& player, irr::s32 kind, bool applied) = 0;
    // The screenshot key's picture was written.
    virtual void screenshotTaken() = 0;
    // Every chat, damage and kill-feed line goes (a new map).
    virtual void clearMessages() = 0;
};

// Chat tab states: which of the chat and damage areas shows, and whether the chat tab
// lights up behind the damage tab because a line worth reading arrived.
enum ChatTabState : irr::u32
{
    kTabChat = 1,
    kTabDamage = 2,
    kTabChatHighlighted = 3
};

// Chat modes: the chat box's mode while it is open, and where its line goes.
enum ChatMode : irr::s32
{
    kChatAll = 1,
    kChatTeam = 2
};

// What the chat box held when it was closed: text to send (empty: nothing to send) and the
// mode it was opened in.
struct ChatEntry
{
    irr::core::stringc text;
    irr::s32 mode = kChatAll;
};

// The HUD's lower-left corner as the game input works it: the chat box, and the chat and
// damage areas under their tabs.
class IChatBox
{
public:
    virtual ~IChatBox() = default;
    // Opens the box in the mode with the focus, the chat area shown.
    virtual void openChat(irr::s32 mode) = 0;
    virtual bool isChatOpen() const = 0;
    // Empties, hides and disables the box; "/fps" (any case) switches the frame counter and
    // is handed back as nothing to send.
    virtual ChatEntry closeChat() = 0;
    // The mouse wheel: the area shown scrolls (positive: towards older lines).
    virtual void scrollTextArea(irr::s32 delta) = 0;
    // Both areas between their small and large size.
    virtual void toggleTextAreaSize() = 0;
    // Shows the damage area in the chat area's place, or back.
    virtual void swapTabs() = 0;
};

// The actions of the menus. The Controller owns the one MenuController.
class IMenuController
{
public:
    virtual ~IMenuController() = default;
    virtual void showStartMenu() = 0;
    virtual void play() = 0;
    virtual void showOptionsMenu() = 0;
    virtual void showInGameOptionsMenu() = 0;
    virtual void showCreditsMenu() = 0;
    virtual void disconnect() = 0;
    virtual void switchTeam() = 0;
    virtual void connectToSelectedServer() = 0;
    virtual void refreshServerList() = 0;
    virtual void showAddServerWindow() = 0;
    virtual void deleteSelectedServer() = 0;
    virtual void logout() = 0;
    virtual void addServer() = 0;
    virtual void backToStartMenu() = 0;
    virtual void restoreDefaultOptions() = 0;
    virtual void saveOptions() = 0;
    virtual void backToGame() = 0;
    virtual void saveInGameOptions() = 0;
    virtual void cancelLoading() = 0;
    // fromButton: the Login button was pressed (plays the accept sound); false for the
    // automatic login.
    virtual void login(bool fromButton) = 0;
    virtual void registerAccount() = 0;
    virtual void showLoginWindow() = 0;
    virtual void showRegisterWindow() = 0;
    virtual void randomTank() = 0;
    virtual void nextPart() = 0;
    virtual void previousPart() = 0;
    virtual void nextCategory() = 0;
    virtual void previousCategory() = 0;
    virtual void createTank() = 0;
    virtual void selectCamouflage(irr::s32 index) = 0;
    virtual void quit() = 0;
};

// Camera modes (ICameraDirector::setCameraMode).
enum CameraMode : irr::s32
{
    kCameraFree = 0,
    kCameraFirstPerson = 1,
    kCameraThirdPerson = 2,
    kCameraSpectator = 3,
    kCameraNone = 4, // menus, loading, kill camera, inactive window
    kCameraProjectile = 5
};

// The one camera as the match code sees it (message handlers, camera animators, game
// input): its modes with their transition rules, the kill and spectator cameras, and the
// map's opening view.
class ICameraDirector
{
public:
    virtual ~ICameraDirector() = default;
    // Makes the camera again after the scene was cleared.
    virtual void createCamera() = 0;
    virtual irr::s32 getCameraMode() const = 0;
    // Switches the camera mode with all its transition rules. Asked for while the scene
    // is drawn (from an animator), the switch is applied right after the scene pass.
    virtual void setCameraMode(irr::s32 mode) = 0;
    virtual irr::s32 getPreviousCameraMode() const = 0;
    virtual void setPreviousCameraMode(irr::s32 mode) = 0;
    virtual irr::s32 getLastTankCameraMode() const = 0;
    // The camera key, while no menu is shown: the next of the modes the player may choose.
    virtual void changeCamera() = 0;
    // The projectile-camera key: mode 5 at once, following the own shots.
    virtual void enterProjectileCamera() = 0;
    // Mode 4 the short way, as the in-game menu takes it: the mode left is kept as the
    // previous mode and the tank, spectator or projectile camera keeps following behind.
    virtual void suspendCamera() = 0;
    // The shaking view of the own tank's death, from start towards lookAt, for the given
    // seconds (at most 4), after which the spectator camera follows another player. A kill
    // camera still running is replaced; entering mode 1 or 2 ends it.
    virtual void startKillCamera(irr::u32 durationSec, const irr::core::vector3df& start,
                                 const irr::core::vector3df& lookAt) = 0;

    // ---- spectator camera (mode 3) ----
    // Follows the player (none: nobody), circling its tank when orbit is set; a player
    // without a living, visible tank sends the camera to the free mode instead, except the
    // killer after the own death, who is followed as soon as its tank shows.
    virtual void updateCaption(Player* player, bool orbit) = 0;
    // Follows the next (or, with previous, the preceding) other player with a living tank.
    virtual void switchPlayer(bool previous) = 0;
    // The player the spectator camera follows, or none.
    virtual Player* getFollowedPlayer() const = 0;

    // The camera's collision with the current map's static geometry (none without a map).
    virtual void addCameraCollision() = 0;
    // The camera at position, looking at target (a map's opening view).
    virtual void placeCamera(const irr::core::vector3df& position, const irr::core::vector3df& target) = 0;
    // The projectile camera (mode 5) follows the shell with this server id from now on.
    virtual void setFollowedProjectile(irr::u32 projectileId) = 0;
};

// The effects of game events as the match code sees them: particles, decals, lights.
class IMatchEffects
{
public:
    virtual ~IMatchEffects() = default;
    // The effect presets work on this map from now on (forgetMap drops it).
    virtual void setPresetsMap(Map* map) = 0;
    // Drops the effect presets' reference to the map that was left, and the decals' surfaces
    // in its scene.
    virtual void forgetMap() = 0;
    // The current map's meshes that decals may lie on.
    virtual void addDecalMeshes() = 0;
    // Every particle system of the scene stops moving (the end-of-match table).
    virtual void freezeParticleSystems() = 0;
    // The muzzle fire and its short light at the primary's barrel exit, or at the secondary
    // weapon's bullet spray.
    virtual void addMuzzleFlash(const Tank& tank, bool primary) = 0;
    // An explosion (a splash in the water volume) with its light; with leaveScorch a scorch
    // mark that smokes near the camera. The unused vector is kept for the callers' layout;
    // the projectile, when given, sets the direction the scorch is looked for along.
    virtual void addExplosion(const irr::core::vector3df& position, const irr::core::vector3df& unused,
                              const irr::core::vector3df& scale, bool leaveScorch, const Projectile* projectile) = 0;
    // The [video] particle effect level (0 leaves out the optional effects).
    virtual irr::u32 getParticleEffectsLevel() const = 0;
    // A smoke trail that follows the node (a flying shell); it outlives the node once moved
    // under the scene's root.
    virtual void addProjectileTrail(irr::scene::ISceneNode* node) = 0;
    // The unit normal of the ground under the position; straight up where nothing is found.
    virtual irr::core::vector3df getTerrainNormal(const irr::core::vector3df& position) const = 0;
    // Where something laid at the position lies on the map's ground (terrain, rocks, boxes):
    // straight below it; none where no ground is found.
    virtual std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df& position) const = 0;
    // The own tank was hit: a short red flash over the screen, unless a fade still runs.
    virtual void flashDamage() = 0;
};

// The match's surroundings on screen: the frame drawn at once while a map loads, weather,
// shader materials, night vision and the fader.
class IMatchScenery
{
public:
    virtual ~IMatchScenery() = default;
    // Draws one whole frame now: the loading screen stays up during a long load. Never
    // restarts the device (a restart waits for the end of the frame loop's frame).
    virtual void render() = 0;
    // Water volume, sun, rain or snow of the current map.
    virtual void addWeatherEffect() = 0;
    // Normal-map materials get the bump shader: of the match's scene, of the workshop's.
    virtual void fixSceneBumpMaps() = 0;
    virtual void fixWorkshopBumpMaps() = 0;
    // The wind materials for vegetation and trees.
    virtual void applyWindShader() = 0;
    virtual void setNightVision(bool on) = 0;
    virtual bool isNightVisionOn() const = 0;
    // The screen comes out of black over the given milliseconds.
    virtual void fadeIn(irr::u32 durationMs) = 0;
    // The screenshot key: the next frame drawn is written to a file.
    virtual void takeScreenshot() = 0;
};

// The tank workshop (menu 7) as the game input sees it.
class IWorkshopMenu
{
public:
    virtual ~IWorkshopMenu() = default;
    // Once the assembly of the chosen tank has played to its end: its parts, handed out
    // once per assembly (false before, after, and without one).
    virtual bool takeAssembledTank(TankPartIndices& parts) = 0;
};

// The live user interface. The View owns the one instance for its whole life and attaches
// what it built (menus, windows, HUD) each time it builds them, detaching them before they
// go; holders keep a reference and ask it at every use, so a rebuilt user interface never
// leaves anyone with a dangling object. A part that is not built is a do-nothing object,
// never a null pointer: callers never test for it.
class UserInterface
{
public:
    // What a builder attaches; a null member stands for a part that is not built.
    struct Parts
    {
        irr::gui::IGUIEnvironment* gui = nullptr;
        IMenu* menu = nullptr;
        ILoginWindow* loginWindow = nullptr;
        IRegisterWindow* registerWindow = nullptr;
        IServerListWindow* serverListWindow = nullptr;
        IAddServerWindow* addServerWindow = nullptr;
        INotification* disconnectNotice = nullptr;
        IOptionsPage* optionsMenu = nullptr;
        IOptionsPage* inGameOptionsMenu = nullptr;
        ILoadingMenu* loadingMenu = nullptr;
        IHud* hud = nullptr;
        IHudMessages* messages = nullptr;
        IChatBox* chat = nullptr;
        IWorkshopMenu* workshop = nullptr;
        ICameraDirector* camera = nullptr;
        IMatchEffects* effects = nullptr;
        IMatchScenery* scenery = nullptr;
    };

    UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    // The shared interface with nothing built, which holders use until they are wired.
    static UserInterface& none();

    // Replaces every part; those not given become do-nothing objects.
    void attach(const Parts& parts);
    // Every part becomes a do-nothing object (the objects are about to go).
    void detach() { attach(Parts()); }
    // Grows by one at every attach or detach: a holder can tell that it was rebuilt.
    irr::u32 getGeneration() const { return generation; }

    // The GUI environment, or none before the View is initialised.
    irr::gui::IGUIEnvironment* gui() const { return live.gui; }
    IMenu& menu() const { return *live.menu; }
    ILoginWindow& loginWindow() const { return *live.loginWindow; }
    IRegisterWindow& registerWindow() const { return *live.registerWindow; }
    IServerListWindow& serverListWindow() const { return *live.serverListWindow; }
    IAddServerWindow& addServerWindow() const { return *live.addServerWindow; }
    INotification& disconnectNotice() const { return *live.disconnectNotice; }
    IOptionsPage& optionsMenu() const { return *live.optionsMenu; }
    IOptionsPage& inGameOptionsMenu() const { return *live.inGameOptionsMenu; }
    ILoadingMenu& loadingMenu() const { return *live.loadingMenu; }
    IHud& hud() const { return *live.hud; }
    IHudMessages& messages() const { return *live.messages; }
    IChatBox& chat() const { return *live.chat; }
    IWorkshopMenu& workshop() const { return *live.workshop; }
    ICameraDirector& camera() const { return *live.camera; }
    IMatchEffects& effects() const { return *live.effects; }
    IMatchScenery& scenery() const { return *live.scenery; }

private:
    Parts live;
    irr::u32 generation = 0;
};
