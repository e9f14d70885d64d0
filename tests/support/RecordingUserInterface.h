/*
 * Test doubles for each part of the user interface, each holding a reference to one Journal that
 * it appends to. RecordingUserInterface owns the journal and one of each double and attaches them
 * to a live UserInterface. Calls that only set a value store it in a public field without a
 * journal line, so tests read those fields directly. Calls that act add a line, and the menu
 * controller can also run a test's hook when a given line is noted.
 */
#pragma once

// Recording implementations of the user-interface seam: each call is noted as a line in
// one shared journal ("loginWindow.show", "menu.showMenu 1", ...) and the values last
// set are kept, so tests can check both what happened and in which order.

#include "ui/UserInterface.h"
#include "world/Player.h"
#include "world/Team.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Lines stay in call order. has looks for any exact match, and count counts exact matches, so
// "menu.showMenu 1" and "menu.showMenu 10" stay distinct.
class Journal
{
public:
    void note(const std::string& line) { lines.push_back(line); }
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
    size_t count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    std::vector<std::string> lines;
};

// Journal lines and kept values are std::string, so wide texts from the seam go through
// irr::core::stringc first.
inline std::string narrow(const irr::core::stringw& text)
{
    return irr::core::stringc(text).c_str();
}

// IWindow is a virtual base. Each window double below pairs this class with one window interface
// and gets show, hide, raise and the two queries from here.
class RecordingWindow : public virtual IWindow
{
public:
    RecordingWindow(Journal& journal, std::string name) : journal(journal), name(std::move(name)) {}
    void show() override
    {
        // The visibility kept here is what isVisible reports; the journal line records the call
        // itself.
        visible = true;
        journal.note(name + ".show");
    }
    void hide() override
    {
        visible = false;
        journal.note(name + ".hide");
    }
    bool isVisible() const override { return visible; }
    // Always enabled: no double offers a way to disable a window.
    bool isEnabled() const override { return true; }
    void raise() override { journal.note(name + ".raise"); }

    // Public so a test can set the state that isVisible reports without a journal line.
    bool visible = false;

protected:
    // A reference only: the journal must outlive the window, which RecordingUserInterface ensures
    // by declaring it first.
    Journal& journal;
    std::string name;
};

class RecordingLoginWindow : public RecordingWindow, public ILoginWindow
{
public:
    explicit RecordingLoginWindow(Journal& journal) : RecordingWindow(journal, "loginWindow") {}
    // The setters keep the text without a journal line, and the getters widen the kept text back,
    // so a name the code sets reads back the same.
    void setUserNameText(const irr::core::stringw& text) override { userName = narrow(text); }
    void setPasswordText(const irr::core::stringw& text) override { password = narrow(text); }
    void setErrorText(const irr::core::stringw& text) override { errorText = narrow(text); }
    void setErrorVisible(bool value) override { errorVisible = value; }
    irr::core::stringw getUserNameText() const override { return irr::core::stringw(userName.c_str()); }
    irr::core::stringw getPasswordText() const override { return irr::core::stringw(password.c_str()); }
    bool isAutoLogin() const override { return autoLogin; }

    std::string userName, password, errorText;
    bool errorVisible = false;
    // No setter in the seam: only a test sets it, to make isAutoLogin report true.
    bool autoLogin = false;
};

class RecordingRegisterWindow : public RecordingWindow, public IRegisterWindow
{
public:
    explicit RecordingRegisterWindow(Journal& journal) : RecordingWindow(journal, "registerWindow") {}
    void setErrorText(const irr::core::stringw& text) override { errorText = narrow(text); }
    void setErrorVisible(bool value) override { errorVisible = value; }
    void clearFields() override { journal.note("registerWindow.clearFields"); }
    // field indexes fields directly, so it must be below kFieldCount.
    irr::core::stringw getFieldText(Field field) const override { return irr::core::stringw(fields[field].c_str()); }
    void setFieldText(Field field, const irr::core::stringw& text) override { fields[field] = narrow(text); }

    std::string fields[kFieldCount];
    std::string errorText;
    bool errorVisible = false;
};

class RecordingServerListWindow : public RecordingWindow, public IServerListWindow
{
public:
    explicit RecordingServerListWindow(Journal& journal) : RecordingWindow(journal, "serverListWindow") {}
    void focus() override { journal.note("serverListWindow.focus"); }
    // Ids come from nextId, starting at 0 and rising by one per row. Three adds give 0, 1 and 2,
    // and getLastServerId then reports 2. clear leaves nextId alone, so the next add after it gets
    // 3 and no id is handed out twice.
    irr::s32 addServer(irr::u16 port, const irr::core::stringc& name, const irr::core::stringc& host) override
    {
        auto entry = std::make_unique<ServerListEntry>();
        entry->id = nextId++;
        entry->port = port;
        entry->name = name;
        entry->host = host;
        rows.push_back(std::move(entry));
        return rows.back()->id;
    }
    // A helper for tests outside the interface, like getServer but returning from a non-const
    // object.
    ServerListEntry* find(irr::s32 id)
    {
        for (auto& row : rows)
            if (row->id == id)
                return row.get();
        return nullptr;
    }
    // The setters return the row's index in rows, not its id, or -1 for an unknown id. After a
    // clear and one add, id 3 sits at index 0, so setServerState(3, ...) returns 0.
    irr::s32 setServerState(irr::s32 id, irr::s32 state) override
    {
        return set(id, [&](auto& e) { e.state = state; });
    }
    irr::s32 setServerName(irr::s32 id, const irr::core::stringc& name) override
    {
        return set(id, [&](auto& e) { e.name = name; });
    }
    irr::s32 setServerPlayers(irr::s32 id, irr::u16 players, irr::u16 maxPlayers) override
    {
        return set(id, [&](auto& e) {
            e.players = players;
            e.maxPlayers = maxPlayers;
        });
    }
    irr::s32 setServerMap(irr::s32 id, const irr::core::stringc& mapName) override
    {
        return set(id, [&](auto& e) { e.mapName = mapName; });
    }
    irr::s32 setServerGameMode(irr::s32 id, irr::u16 gameMode) override
    {
        return set(id, [&](auto& e) { e.gameMode = gameMode; });
    }
    std::vector<ServerListEntry*> getServers() override
    {
        std::vector<ServerListEntry*> result;
        for (auto& row : rows)
            result.push_back(row.get());
        return result;
    }
    size_t getServerCount() const override { return rows.size(); }
    // Ignores its range and records nothing, so rows change only through addServer and clear.
    void addServers(std::vector<ServerListEntry*>::const_iterator, std::vector<ServerListEntry*>::const_iterator,
                    irr::s32) override
    {
    }
    // -1 before the first add.
    irr::s32 getLastServerId() const override { return nextId - 1; }
    // Null unless a test sets table.
    irr::gui::IGUITable* getTable() override { return table; }
    ServerListEntry* getServer(irr::s32 id) const override
    {
        for (const auto& row : rows)
            if (row->id == id)
                return row.get();
        return nullptr;
    }
    // Nothing is ever selected, so deleteSelectedServer only notes the call.
    ServerListEntry* getSelectedServer() const override { return nullptr; }
    void deleteSelectedServer() override { journal.note("serverListWindow.deleteSelectedServer"); }
    void sortByActiveColumn() override { journal.note("serverListWindow.sortByActiveColumn"); }
    void clear() override { rows.clear(); }

    // Rows are held by unique_ptr, so pointers from getServers, find and getServer stay valid
    // while rows grows. clear frees them.
    std::vector<std::unique_ptr<ServerListEntry>> rows;
    irr::s32 nextId = 0;
    irr::gui::IGUITable* table = nullptr;

private:
    template <typename Change>
    irr::s32 set(irr::s32 id, Change change)
    {
        for (size_t i = 0; i < rows.size(); ++i)
        {
            if (rows[i]->id == id)
            {
                change(*rows[i]);
                return static_cast<irr::s32>(i);
            }
        }
        return -1;
    }
};

class RecordingAddServerWindow : public RecordingWindow, public IAddServerWindow
{
public:
    explicit RecordingAddServerWindow(Journal& journal) : RecordingWindow(journal, "addServerWindow") {}
    void focus() override { journal.note("addServerWindow.focus"); }
    irr::core::stringc getServerName() const override { return serverName.c_str(); }
    irr::core::stringc getServerHost() const override { return serverHost.c_str(); }

    std::string serverName, serverHost;
};

// Writes no journal lines; tests read the kept values. isShowing reports only what setVisible last
// set.
class RecordingNotification : public INotification
{
public:
    bool isShowing() const override { return visible; }
    void setDisplayTime(irr::u32 seconds) override { displayTime = seconds; }
    void setShowTime(std::time_t now) override { showTime = now; }
    void clear() override { lines.clear(); }
    void addTextLine(const irr::core::stringw& text, irr::video::SColor colour) override
    {
        lines.push_back(narrow(text));
        // colours holds the packed 32-bit value of each line's colour, at the same index as its
        // text in lines.
        colours.push_back(colour.color);
    }
    void setVisible(bool value) override { visible = value; }

    bool visible = false;
    irr::u32 displayTime = 0;
    std::time_t showTime = 0;
    std::vector<std::string> lines;
    std::vector<irr::u32> colours;
};

class RecordingMenu : public IMenu
{
public:
    explicit RecordingMenu(Journal& journal) : journal(journal) {}
    void showMenu(irr::u32 id) override
    {
        current = id;
        // showMenu(1) notes "menu.showMenu 1", with the id as a plain decimal number.
        journal.note("menu.showMenu " + std::to_string(id));
    }
    void hideMenu() override
    {
        current = kMenuNone;
        journal.note("menu.hideMenu");
    }
    irr::u32 getCurrentMenuId() const override { return current; }

    // Starts at kMenuNone, the value hideMenu also sets, so getCurrentMenuId reports it before any
    // showMenu.
    irr::u32 current = kMenuNone;
    Journal& journal;
};

class RecordingLoadingMenu : public ILoadingMenu
{
public:
    explicit RecordingLoadingMenu(Journal& journal) : journal(journal) {}
    void clearText() override
    {
        journal.note("loadingMenu.clearText");
        title.clear();
        text.clear();
    }
    void showAnnouncement(const std::string& titleIn, const std::string& textIn) override
    {
        // The line does not carry the texts; they stay in title and text for the test to read.
        journal.note("loadingMenu.showAnnouncement");
        title = titleIn;
        text = textIn;
    }
    Journal& journal;
    std::string title, text;
};

// Notes each fact it is told in the journal ("messages.kill Me by Bot kind 1 weapon 0") and
// keeps them in order without the prefix: the match's tests check what the HUD was told;
// the HUD's own tests check how it reads.
class RecordingHudMessages : public IHudMessages
{
public:
    explicit RecordingHudMessages(Journal& journal) : journal(journal) {}
    void playerJoined(const Player& player) override { record("joined " + nameOf(player)); }
    void playerLeft(const Player& player, const std::string& reason) override
    {
        // Reason "kicked" gives "left Bob (kicked)", and an empty reason gives "left Bob".
        record("left " + nameOf(player) + (reason.empty() ? "" : " (" + reason + ")"));
    }
    void playerJoinedTeam(const Player& player, const Team& team, bool autoBalanced) override
    {
        // The team's wide name is narrowed, so a player that joins Red by balancing reads "team
        // Bob Red auto".
        record("team " + nameOf(player) + " " + narrow(team.getName()) + (autoBalanced ? " auto" : ""));
    }
    void chatLine(const Player& sender, const Team* team, const std::string& text) override
    {
        // With a team this reads "teamChat Red Bob: hi"; with a null team it reads "chat Bob: hi".
        record((team ? "teamChat " + narrow(team->getName()) + " " : std::string("chat ")) + nameOf(sender) + ": " +
               text);
    }
    void serverLine(const std::string& text, const Player* about) override
    {
        // Without a player the line is just "server <text>"; with one, the player's name follows
        // in brackets.
        record("server " + text + (about ? " [" + nameOf(*about) + "]" : ""));
    }
    void damage(const Player& victim, const Player& attacker, uint32_t amount, SourceKind kind,
                uint32_t weaponIndex) override
    {
        record("damage " + nameOf(victim) + " by " + nameOf(attacker) + " " + std::to_string(amount) + " kind " +
               kindOf(kind) + " weapon " + std::to_string(weaponIndex));
    }
    void kill(const Player& killer, const Player& victim, SourceKind kind, uint32_t weaponIndex) override
    {
        // The victim comes before the killer, though the parameters come killer first: kill(Bot,
        // Me, ...) records "kill Me by Bot kind 1 weapon 0".
        record("kill " + nameOf(victim) + " by " + nameOf(killer) + " kind " + kindOf(kind) + " weapon " +
               std::to_string(weaponIndex));
    }
    void powerUpUsed(const Player& player, irr::s32 kind, bool applied) override
    {
        // The kind is the raw number passed in. A use that was not applied gains " not applied".
        record("powerUp " + nameOf(player) + " kind " + std::to_string(kind) + (applied ? "" : " not applied"));
    }
    void screenshotTaken() override { record("screenshot"); }
    // Notes the clear but leaves facts as they were, so tests still see what came before it.
    void clearMessages() override { journal.note("messages.clear"); }

    Journal& journal;
    std::vector<std::string> facts;

private:
    static std::string nameOf(const Player& player) { return player.getName().c_str(); }
    // The kind's number on the wire, so that the facts read as the server sent them.
    static std::string kindOf(SourceKind kind) { return std::to_string(static_cast<uint32_t>(kind)); }
    void record(const std::string& fact)
    {
        journal.note("messages." + fact);
        // The journal gets the prefixed line for order across parts, and facts gets the bare one.
        facts.push_back(fact);
    }
};

// The crosshair's settings are only kept (the cameras set them every frame); every other
// call is noted.
class RecordingHud : public IHud
{
public:
    explicit RecordingHud(Journal& journal) : journal(journal) {}
    void show() override
    {
        journal.note("hud.show");
        // shown follows show and hide, so isShown reports the last of them.
        shown = true;
    }
    void hide() override
    {
        journal.note("hud.hide");
        shown = false;
    }
    bool isShown() const override { return shown; }
    void enable() override { journal.note("hud.enable"); }
    void disable() override { journal.note("hud.disable"); }
    // The caption is kept as the name it follows (the camera sets its visibility every
    // frame).
    void showCaption(const Player& followed) override { caption = followed.getName().c_str(); }
    // The caption and crosshair setters keep values without journal lines, since these calls come
    // every frame and would flood the journal.
    void setCaptionVisible(bool value) override { captionVisible = value; }
    void setCrosshairVisible(bool value) override { crosshairVisible = value; }
    void setCrosshairVerticalOffset(irr::f32 pixels720) override { crosshairOffset = pixels720; }
    void startHitConfirm() override { journal.note("hud.startHitConfirm"); }
    void startHitSide(irr::f32 angleDeg) override
    {
        // The angle is truncated toward zero, so 89.9 notes "hud.startHitSide 89" and -12.5 notes
        // "hud.startHitSide -12".
        journal.note("hud.startHitSide " + std::to_string(static_cast<int>(angleDeg)));
    }
    void resetIndicators() override { journal.note("hud.resetIndicators"); }
    void setMapTexture(irr::video::ITexture* texture) override
    {
        journal.note("hud.setMapTexture");
        mapTexture = texture;
    }
    void setTrackedPlayer(Player* player) override
    {
        // A null player notes "hud.setTrackedPlayer none"; any other notes the bare line, and the
        // pointer is kept either way.
        journal.note(player ? "hud.setTrackedPlayer" : "hud.setTrackedPlayer none");
        trackedPlayer = player;
    }
    void setScoreTableVisible(bool value) override
    {
        // The line tells the state set, so turning the table on twice notes "hud.scoreTable shown"
        // twice.
        journal.note(value ? "hud.scoreTable shown" : "hud.scoreTable hidden");
        scoreTableVisible = value;
    }
    void setCenterTextVisible(bool value) override
    {
        journal.note(value ? "hud.centerText shown" : "hud.centerText hidden");
        centerTextVisible = value;
    }

    Journal& journal;
    bool shown = false;
    bool crosshairVisible = false;
    irr::f32 crosshairOffset = 0.f;
    irr::video::ITexture* mapTexture = nullptr;
    Player* trackedPlayer = nullptr;
    bool scoreTableVisible = false;
    bool centerTextVisible = false;
    std::string caption;
    bool captionVisible = false;
};

// Notes the view's steps; camera modes are kept as plain values with the mode rules left
// to the real View.
class RecordingMatchView : public ICameraDirector, public IMatchEffects, public IMatchScenery
{
public:
    // One object serves as camera director, effects and scenery, so its lines all begin with
    // "view." and order between the three reads straight from the journal.
    explicit RecordingMatchView(Journal& journal) : journal(journal) {}
    void createCamera() override { journal.note("view.createCamera"); }
    void forgetMap() override { journal.note("view.forgetMap"); }
    irr::s32 getCameraMode() const override { return cameraMode; }
    void setCameraMode(irr::s32 mode) override
    {
        journal.note("view.setCameraMode " + std::to_string(mode));
        cameraMode = mode;
    }
    irr::s32 getPreviousCameraMode() const override { return previousCameraMode; }
    void setPreviousCameraMode(irr::s32 mode) override
    {
        journal.note("view.setPreviousCameraMode " + std::to_string(mode));
        previousCameraMode = mode;
    }
    // No setter in the seam: only a test changes lastTankCameraMode.
    irr::s32 getLastTankCameraMode() const override { return lastTankCameraMode; }
    void changeCamera() override { journal.note("view.changeCamera"); }
    void enterProjectileCamera() override { journal.note("view.enterProjectileCamera"); }
    void suspendCamera() override { journal.note("view.suspendCamera"); }
    void startKillCamera(irr::u32 durationSec, const irr::core::vector3df& start,
                         const irr::core::vector3df& lookAt) override
    {
        // Only the duration is noted; the start and look-at points are kept for the test.
        journal.note("view.startKillCamera " + std::to_string(durationSec));
        killCameraStart = start;
        killCameraLookAt = lookAt;
    }
    // The spectator's followed player is kept as given; no mode rule runs here.
    void updateCaption(Player* player, bool orbit) override
    {
        journal.note(std::string("view.updateCaption ") + (player ? "player" : "none") + (orbit ? " orbit" : ""));
        followed = player;
    }
    void switchPlayer(bool previous) override
    {
        journal.note(std::string("view.switchPlayer ") + (previous ? "previous" : "next"));
    }
    Player* getFollowedPlayer() const override { return followed; }
    void render() override { journal.note("view.render"); }
    void addCameraCollision() override { journal.note("view.addCameraCollision"); }
    void addDecalMeshes() override { journal.note("view.addDecalMeshes"); }
    // Notes only whether a map was given; the map itself is not kept.
    void setPresetsMap(Map* map) override { journal.note(std::string("view.setPresetsMap ") + (map ? "map" : "none")); }
    void placeCamera(const irr::core::vector3df& position, const irr::core::vector3df& target) override
    {
        journal.note("view.placeCamera");
        cameraPosition = position;
        cameraTarget = target;
    }
    void addWeatherEffect() override { journal.note("view.addWeatherEffect"); }
    void fixSceneBumpMaps() override { journal.note("view.fixSceneBumpMaps"); }
    void fixWorkshopBumpMaps() override { journal.note("view.fixWorkshopBumpMaps"); }
    void applyWindShader() override { journal.note("view.applyWindShader"); }
    void setNightVision(bool on) override
    {
        journal.note(std::string("view.setNightVision ") + (on ? "on" : "off"));
        nightVision = on;
    }
    bool isNightVisionOn() const override { return nightVision; }
    void fadeIn(irr::u32 durationMs) override { journal.note("view.fadeIn " + std::to_string(durationMs)); }
    void takeScreenshot() override { journal.note("view.takeScreenshot"); }
    void freezeParticleSystems() override { journal.note("view.freezeParticleSystems"); }
    void addMuzzleFlash(const Tank&, bool primary) override
    {
        journal.note(std::string("view.addMuzzleFlash ") + (primary ? "primary" : "secondary"));
    }
    void addExplosion(const irr::core::vector3df& position, const irr::core::vector3df&,
                      const irr::core::vector3df& scale, bool leaveScorch, const Projectile* projectile) override
    {
        // The second vector is ignored. The line tells whether a scorch was asked for and whether
        // a projectile was passed, and the position and scale are kept.
        journal.note(std::string("view.addExplosion") + (leaveScorch ? " scorch" : "") +
                     (projectile ? " projectile" : ""));
        explosionPosition = position;
        explosionScale = scale;
    }
    irr::u32 getParticleEffectsLevel() const override { return particleEffectsLevel; }
    void addProjectileTrail(irr::scene::ISceneNode*) override { journal.note("view.addProjectileTrail"); }
    // Every point gets the same answer: terrainNormal for the normal, and groundBelow, which is
    // empty unless a test sets it.
    irr::core::vector3df getTerrainNormal(const irr::core::vector3df&) const override { return terrainNormal; }
    std::optional<irr::core::vector3df> getGroundBelow(const irr::core::vector3df&) const override
    {
        return groundBelow;
    }
    void flashDamage() override { journal.note("view.flashDamage"); }
    void setFollowedProjectile(irr::u32 projectileId) override
    {
        journal.note("view.setFollowedProjectile " + std::to_string(projectileId));
    }

    Journal& journal;
    // The starting modes: no camera, free as the previous mode, and first person as the last tank
    // mode.
    irr::s32 cameraMode = kCameraNone;
    irr::s32 previousCameraMode = kCameraFree;
    irr::s32 lastTankCameraMode = kCameraFirstPerson;
    Player* followed = nullptr;
    bool nightVision = false;
    // Level 1 unless a test sets another.
    irr::u32 particleEffectsLevel = 1;
    irr::core::vector3df terrainNormal{0.f, 1.f, 0.f};
    std::optional<irr::core::vector3df> groundBelow;
    irr::core::vector3df explosionPosition, explosionScale;
    irr::core::vector3df killCameraStart, killCameraLookAt, cameraPosition, cameraTarget;
};

// Notes every action by name ("login false", "selectCamouflage 3"). Tests that need the
// real action's effect (the login sends a message) give it a hook.
class RecordingMenuController : public IMenuController
{
public:
    explicit RecordingMenuController(Journal& journal) : journal(journal) {}

// Defines an override that notes its own name, so RECORD_ACTION(play) gives play() noting "play".
#define RECORD_ACTION(name)                                                                                            \
    void name() override                                                                                               \
    {                                                                                                                  \
        act(#name);                                                                                                    \
    }
    RECORD_ACTION(showStartMenu)
    RECORD_ACTION(play)
    RECORD_ACTION(showOptionsMenu)
    RECORD_ACTION(showInGameOptionsMenu)
    RECORD_ACTION(showCreditsMenu)
    RECORD_ACTION(disconnect)
    RECORD_ACTION(switchTeam)
    RECORD_ACTION(connectToSelectedServer)
    RECORD_ACTION(refreshServerList)
    RECORD_ACTION(showAddServerWindow)
    RECORD_ACTION(deleteSelectedServer)
    RECORD_ACTION(logout)
    RECORD_ACTION(addServer)
    RECORD_ACTION(backToStartMenu)
    RECORD_ACTION(restoreDefaultOptions)
    RECORD_ACTION(saveOptions)
    RECORD_ACTION(backToGame)
    RECORD_ACTION(saveInGameOptions)
    RECORD_ACTION(cancelLoading)
    RECORD_ACTION(registerAccount)
    RECORD_ACTION(showLoginWindow)
    RECORD_ACTION(showRegisterWindow)
    RECORD_ACTION(randomTank)
    RECORD_ACTION(nextPart)
    RECORD_ACTION(previousPart)
    RECORD_ACTION(nextCategory)
    RECORD_ACTION(previousCategory)
    RECORD_ACTION(createTank)
    RECORD_ACTION(quit)
#undef RECORD_ACTION
    void login(bool fromButton) override
    {
        // login(true) notes "login true", which is also the key a hook for it must use.
        act(std::string("login ") + (fromButton ? "true" : "false"));
    }
    void selectCamouflage(irr::s32 index) override
    {
        act("selectCamouflage " + std::to_string(index));
    }

    // Hooks are keyed by the exact journal line, such as "login false" or "selectCamouflage 3",
    // and run after the line is noted.
    std::map<std::string, std::function<void()>> hooks;

private:
    void act(const std::string& line)
    {
        // Noting before the hook runs keeps the action ahead, in the journal, of any lines the
        // hook's own calls add.
        journal.note(line);
        auto hook = hooks.find(line);
        if (hook != hooks.end())
            hook->second();
    }
    Journal& journal;
};

// One of each, wired into a UserInterface.
struct RecordingUserInterface
{
    // Members are initialised in declaration order, so the journal exists before each part below
    // binds its reference to it.
    Journal journal;
    RecordingMenu menu{journal};
    RecordingLoginWindow loginWindow{journal};
    RecordingRegisterWindow registerWindow{journal};
    RecordingServerListWindow serverListWindow{journal};
    RecordingAddServerWindow addServerWindow{journal};
    // The notice takes no journal; tests read its kept values.
    RecordingNotification disconnectNotice;
    RecordingLoadingMenu loadingMenu{journal};
    RecordingHud hud{journal};
    RecordingHudMessages messages{journal};
    RecordingMatchView view{journal};

    UserInterface live;

    // Attaches with no GUI environment; a test that needs one calls seam again with it.
    RecordingUserInterface() { seam(); }

    // Attaches the recording parts (with the GUI environment given) and hands out the
    // user interface the holders follow.
    UserInterface& seam(irr::gui::IGUIEnvironment* gui = nullptr)
    {
        // Each call builds the parts afresh and attaches them again, so seam can be called more
        // than once.
        UserInterface::Parts parts;
        parts.gui = gui;
        parts.menu = &menu;
        parts.loginWindow = &loginWindow;
        parts.registerWindow = &registerWindow;
        parts.serverListWindow = &serverListWindow;
        parts.addServerWindow = &addServerWindow;
        parts.disconnectNotice = &disconnectNotice;
        parts.loadingMenu = &loadingMenu;
        parts.hud = &hud;
        parts.messages = &messages;
        // The one view object fills all three slots, camera, effects and scenery.
        parts.camera = &view;
        parts.effects = &view;
        parts.scenery = &view;
        live.attach(parts);
        return live;
    }
};
