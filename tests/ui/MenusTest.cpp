#include "MenuWiring.h"

#include "support/GameProcess.h"
#include "support/LogCapture.h"
#include "support/NullDeviceFixture.h"
#include "support/PeerServer.h"
#include "support/TempDir.h"

#include "app/Controller.h"
#include "app/InputController.h"
#include "core/Config.h"
#include "core/DefaultSettings.h"
#include "core/EngineRef.h"
#include "core/MD5.h"
#include "network/NetworkController.h"
#include "network/Networking.h"
#include "network/PacketTypes.h"
#include "ui/Line.h"
#include "ui/UiClock.h"
#include "ui/menus/AddServerWindow.h"
#include "ui/menus/InGameMenu.h"
#include "ui/menus/LoadingMenu.h"
#include "ui/menus/LoginWindow.h"
#include "ui/menus/Menu.h"
#include "ui/menus/MenuController.h"
#include "ui/menus/RegisterWindow.h"
#include "ui/menus/ServerAddress.h"
#include "ui/menus/ServerListWindow.h"
#include "ui/menus/StartMenu.h"
#include "ui/widgets/Notification.h"
#include "view/View.h"
#include "world/Player.h"
#include "world/World.h"

#include <irrlicht.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
// The menus as the program builds them: View::init on a null device, a World, the
// Controller with its network controller (no link), settings in a temporary folder.
class MenusTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        Config::setFileName(tempDir.file("client.ini").c_str());
        Config::getInstance()->setDefaults(createDefaultSettingsDocument(DesktopMode{800, 600, 32}));
        menuController = wireMenus(device, world, view, controller);
        setUiClockSource([this] { return now; });
    }
    void TearDown() override
    {
        setUiClockSource(nullptr);
        controller.reset();
        view.cleanup();
        world.reset();
        Config::destroyInstance();
        NullDeviceFixture::TearDown();
    }

    Menu* menu() { return view.getMenu(); }
    StartMenu* start() { return menu()->getStartMenu(); }
    LoginWindow* login() { return start()->getLoginWindow(); }
    RegisterWindow* registration() { return start()->getRegisterWindow(); }
    ServerListWindow* servers() { return start()->getServerListWindow(); }
    // The input controller joined to the rest as the program joins it.
    void wireInput(InputController& input) { ::wireInput(input, *world, view, *controller, *menuController); }
    std::string stored(const char* key)
    {
        std::string value = Config::getInstance()->open()->getValue("authentication", key);
        Config::getInstance()->close();
        return value;
    }

    TempDir tempDir;
    std::unique_ptr<World> world;
    View view;
    std::unique_ptr<Controller> controller;
    MenuController* menuController = nullptr;
    irr::u32 now = 5000;
};

TEST(ServerAddressTest, HostAndPortFromTheTypedText)
{
    struct Case
    {
        const char* text;
        const char* host;
        irr::u16 port;
    } cases[] = {
        {"10.0.0.5:1234", "10.0.0.5", 1234},
        {"10.0.0.5", "10.0.0.5", 20000},
        {"", "127.0.0.1", 20000},
        {"10.0.0.5:abc", "10.0.0.5", 0},
        {"10.0.0.5:70000", "10.0.0.5", 4464},
        {":1234", "1234", 20000},
        {"h:: 42x", "h", 42},
        {"h:-1", "h", 65535},
        {"h:99999999999999999999999", "h", 65535},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const ServerAddress address = parseServerAddress(c.text);
        EXPECT_STREQ(address.host.c_str(), c.host);
        EXPECT_EQ(address.port, c.port);
    }
}

TEST_F(MenusTest, InitShowsTheStartMenuWithVersionLogoAndSkinColours)
{
    EXPECT_EQ(menu()->getCurrentMenuId(), kMenuStart);
    EXPECT_TRUE(start()->isVisible());
    EXPECT_TRUE(menu()->getVersionText()->isVisible());
    EXPECT_EQ(std::wstring(menu()->getVersionText()->getText()), L"Version: 1.2.1");
    EXPECT_FALSE(login()->isVisible());
    EXPECT_EQ(device->getGUIEnvironment()->getSkin()->getColor(irr::gui::EGDC_WINDOW), irr::video::SColor(0xFF646464));
}

TEST_F(MenusTest, SwitchingMenusHidesThePreviousOneAndTheDecorationForInGame)
{
    device->getGUIEnvironment()->getSkin()->setColor(irr::gui::EGDC_3D_HIGH_LIGHT, irr::video::SColor(0));
    menu()->showMenu(kMenuInGame);
    EXPECT_FALSE(start()->isVisible());
    EXPECT_TRUE(menu()->getInGameMenu()->isVisible());
    EXPECT_FALSE(menu()->getVersionText()->isVisible());
    EXPECT_EQ(device->getGUIEnvironment()->getSkin()->getColor(irr::gui::EGDC_3D_HIGH_LIGHT),
              irr::video::SColor(0x65FFFFFF));
    // In deathmatch, or without a tank, there is no Switch Team.
    EXPECT_FALSE(menu()->getInGameMenu()->getSwitchTeamButton()->isVisible());
    menu()->hideMenu();
    EXPECT_EQ(menu()->getCurrentMenuId(), kMenuNone);
    EXPECT_FALSE(menu()->isVisible());
    menu()->showMenu(kMenuLoading);
    EXPECT_TRUE(menu()->getLoadingMenu()->getTextArea()->isVisible());
    EXPECT_TRUE(menu()->getVersionText()->isVisible());
}

// The game server's announcement on the loading screen: its title in yellow and its text in
// white, in place of what the screen said before; the bytes off the wire are widened one by
// one. Leaving the game clears it.
TEST_F(MenusTest, AnAnnouncementReplacesTheLoadingScreensTextWithItsTitleAndText)
{
    ILoadingMenu& loading = view.getUserInterface().loadingMenu();
    loading.showAnnouncement("Old", "news");
    loading.showAnnouncement("Welcome", "Two bots drive h\xE9re");
    const auto& lines = menu()->getLoadingMenu()->getTextArea()->getLayout().getLines();
    ASSERT_EQ(lines.size(), 2u);
    const std::wstring texts[] = {L"Welcome", L"Two bots drive h\u00E9re"};
    const irr::u32 colours[] = {0xFFFFFF64, 0xFFFFFFFF};
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        ASSERT_EQ(lines[i]->getTexts().size(), 1u);
        EXPECT_EQ(std::wstring(lines[i]->getTexts()[0].c_str()), texts[i]);
        EXPECT_EQ(lines[i]->getColors()[0].color, colours[i]);
        EXPECT_EQ(lines[i]->getLifetime(), 0u);
    }
    loading.clearText();
    EXPECT_TRUE(lines.empty());
}

// The first child of a menu with a full-screen picture is its picture element; the name
// of the picture it shows, "" for none.
std::string pictureOf(irr::gui::IGUIElement* menu)
{
    const irr::video::ITexture* texture = static_cast<irr::gui::IGUIImage*>(*menu->getChildren().begin())->getImage();
    return texture ? texture->getName().getPath().c_str() : "";
}

bool endsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Whether the driver holds a texture loaded from path (the cache names them absolutely).
bool driverHolds(irr::video::IVideoDriver* driver, const std::string& path)
{
    for (irr::u32 i = 0; i < driver->getTextureCount(); ++i)
        if (endsWith(driver->getTextureByIndex(i)->getName().getPath().c_str(), path))
            return true;
    return false;
}

TEST_F(MenusTest, FullScreenPicturesAreLoadedWhenTheirMenuIsFirstDrawnAndKeptThen)
{
    // The menus built again, with the media at hand this time.
    linkMedia(tempDir.path());
    view.cleanup();
    view.init(DeviceLease{device});
    irr::video::IVideoDriver* driver = device->getVideoDriver();
    const std::string logo = "media/textures/menu/logo.jpg";
    const std::string inGame = "media/textures/menu/in_game.jpg";
    const std::string loadScreen = "media/textures/menu/load_screen.jpg";
    // Built, none drawn yet: no picture is held.
    for (const std::string& path : {logo, inGame, loadScreen})
        EXPECT_FALSE(driverHolds(driver, path)) << path;

    view.render(); // the start menu
    EXPECT_PRED2(endsWith, pictureOf(start()), logo);
    EXPECT_FALSE(driverHolds(driver, inGame)) << "the in-game menu is not drawn at the start menu";
    EXPECT_FALSE(driverHolds(driver, loadScreen));
    EXPECT_EQ(pictureOf(menu()->getInGameMenu()), "");

    menu()->showMenu(kMenuInGame);
    view.render();
    EXPECT_PRED2(endsWith, pictureOf(menu()->getInGameMenu()), inGame);
    menu()->showMenu(kMenuLoading);
    view.render();
    EXPECT_PRED2(endsWith, pictureOf(menu()->getLoadingMenu()), loadScreen);

    // Shown again later, each keeps the picture it was given.
    menu()->showMenu(kMenuStart);
    view.render();
    EXPECT_PRED2(endsWith, pictureOf(start()), logo);
    EXPECT_PRED2(endsWith, pictureOf(menu()->getInGameMenu()), inGame);
}

TEST_F(MenusTest, ServerRowsAreAddressedByIdAndShowTheirState)
{
    ServerListWindow* list = servers();
    const irr::s32 first = list->addServer(20000, "", "127.0.0.1");
    const irr::s32 second = list->addServer(20001, "Second", "10.0.0.5");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    irr::gui::IGUITable* table = list->getTable();
    EXPECT_EQ(std::wstring(table->getCellText(0, 1)), L"127.0.0.1:20000");
    EXPECT_EQ(std::wstring(table->getCellText(1, 3)), L"0 / 0");
    EXPECT_EQ(table->getSelected(), 1);

    struct Case
    {
        irr::s32 state;
        const wchar_t* symbol;
        irr::u32 colour;
    } cases[] = {{0, L"?", 0xFF000000}, {1, L"+", 0xFFFF8C0A}, {2, L"X", 0xFFFF0000},
                 {3, L"V", 0xFFFF8C0A}, {4, L"V", 0xFF00FF00}, {9, L"?", 0xFF000000}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(list->setServerState(second, c.state), 1);
        EXPECT_EQ(std::wstring(table->getCellText(1, 0)), c.symbol);
        EXPECT_EQ(ServerListWindow::stateColour(c.state), irr::video::SColor(c.colour));
        EXPECT_EQ(list->getServer(second)->state, c.state);
    }
    list->setServerPlayers(second, 3, 16);
    list->setServerGameMode(second, 1);
    list->setServerMap(second, "valley");
    EXPECT_EQ(std::wstring(table->getCellText(1, 3)), L"3 / 16");
    EXPECT_EQ(std::wstring(table->getCellText(1, 2)), L"Team Deathmatch");
    EXPECT_EQ(std::wstring(table->getCellText(1, 4)), L"valley");
    list->setServerGameMode(second, 7); // unknown mode: cell unchanged, entry keeps the value
    EXPECT_EQ(std::wstring(table->getCellText(1, 2)), L"Team Deathmatch");

    EXPECT_EQ(list->setServerState(99, 4), -1);
    table->setSelected(1);
    list->deleteSelectedServer();
    EXPECT_EQ(list->setServerState(second, 4), -1); // a late answer finds no row
    EXPECT_EQ(list->addServer(1, "x", "h"), 3); // ids are never reused
}

TEST_F(MenusTest, ServerListIsBounded)
{
    for (size_t i = 0; i < kMaxServerListRows; ++i)
        ASSERT_GT(servers()->addServer(1, "s", "h"), 0);
    EXPECT_EQ(servers()->addServer(1, "s", "h"), -1);
    EXPECT_EQ(servers()->getServerCount(), kMaxServerListRows);
}

TEST_F(MenusTest, AddServerUsesTheTypedHostAndQueriesTheNewRow)
{
    menuController->showAddServerWindow();
    AddServerWindow* window = start()->getAddServerWindow();
    EXPECT_EQ(window->getServerHost(), irr::core::stringc("127.0.0.1:20000"));
    window->setServerHost(L"127.0.0.1:70000");
    menuController->addServer();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(servers()->isVisible());
    ServerListEntry* entry = servers()->getServers().back();
    EXPECT_EQ(entry->host, irr::core::stringc("127.0.0.1"));
    EXPECT_EQ(entry->port, 4464);
    EXPECT_EQ(entry->name, irr::core::stringc("127.0.0.1:4464"));
    EXPECT_EQ(entry->state, kServerQuerying);
}

TEST_F(MenusTest, RefreshQueriesOnlyWhileTheListIsShown)
{
    const irr::s32 id = servers()->addServer(1, "s", "h");
    menuController->refreshServerList();
    EXPECT_EQ(servers()->getServer(id)->state, kServerNotQueried);
}

// Play (and the login that goes on to the list) shows the rows sorted by the column whose
// header the player clicked. Before any header click no column is active: the rows stay in
// the order they came, whatever their states.
TEST_F(MenusTest, PlaySortsTheServerListOnlyByAColumnThePlayerChose)
{
    ServerListWindow* list = servers();
    irr::gui::IGUITable* table = list->getTable();
    const auto names = [table] {
        std::wstring shown;
        for (irr::s32 row = 0; row < table->getRowCount(); ++row)
            shown += (row ? L" " : L"") + std::wstring(table->getCellText(row, 1));
        return shown;
    };
    list->setServerState(list->addServer(1, "Charlie", "h"), kServerUnreachable); // "X"
    list->setServerState(list->addServer(2, "Alpha", "h"), kServerAnswered); // "V": first by state
    world->getLocalPlayer()->setId(1); // logged in
    EXPECT_EQ(table->getActiveColumn(), -1);
    menuController->play();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(names(), L"Charlie Alpha");

    table->setActiveColumn(1, true); // the player clicks "Servers": ascending,
    table->setActiveColumn(1, true); // and again: descending
    EXPECT_EQ(names(), L"Charlie Alpha");
    list->addServer(3, "Bravo", "h");
    menuController->play();
    EXPECT_EQ(names(), L"Alpha Bravo Charlie");
}

// A row keeps its id through a sort, a deletion and the list built again after a device
// restart, so that a status answer still on its way finds its own row; an id is never
// given twice.
TEST_F(MenusTest, ARowKeepsItsIdThroughASortADeletionAndARebuiltList)
{
    ServerListWindow* list = servers();
    irr::gui::IGUITable* table = list->getTable();
    const irr::s32 charlie = list->addServer(1, "Charlie", "h");
    const irr::s32 alpha = list->addServer(2, "Alpha", "h");
    list->addServer(3, "Bravo", "h");
    const irr::s32 delta = list->addServer(4, "Delta", "h");
    table->setSelected(list->findRow(delta));
    list->deleteSelectedServer();
    table->setActiveColumn(1, true); // sorted by name
    EXPECT_EQ(list->setServerState(charlie, kServerAnswered), 2);
    EXPECT_EQ(std::wstring(table->getCellText(2, 1)), L"Charlie");

    std::vector<ServerListEntry*> rows = list->getServers();
    ServerListWindow* rebuilt =
        keptByParent(new ServerListWindow(device->getGUIEnvironment(), start(), irr::core::recti(0, 0, 700, 400)));
    rebuilt->addServers(rows.begin(), rows.end(), list->getLastServerId());
    ASSERT_EQ(rebuilt->getServerCount(), 3u);
    for (const ServerListEntry* row : rows)
    {
        ASSERT_NE(rebuilt->getServer(row->id), nullptr) << row->name.c_str();
        EXPECT_EQ(rebuilt->getServer(row->id)->name, row->name);
    }
    const irr::s32 alphaRow = rebuilt->setServerState(alpha, kServerUnreachable);
    EXPECT_EQ(std::wstring(rebuilt->getTable()->getCellText(alphaRow, 1)), L"Alpha");
    EXPECT_EQ(rebuilt->setServerState(delta, kServerAnswered), -1) << "the deleted row stays gone";
    EXPECT_EQ(rebuilt->addServer(5, "Echo", "h"), delta + 1);
    rebuilt->remove();
}

// After a click the Refresh button counts down "Refresh (5)" to "Refresh (1)", refusing
// clicks, and reads "Refresh" again and takes clicks once 5 s have passed.
TEST_F(MenusTest, RefreshCountsDownFiveSecondsThenTakesClicksAgain)
{
    // The clicks go the program's way: the device's receiver, then the GUI, whose button
    // click the input controller routes to the menu controller.
    InputController input;
    wireInput(input);
    struct ReceiverGuard
    {
        irr::IrrlichtDevice* device;
        ~ReceiverGuard() { device->setEventReceiver(nullptr); }
    } receiver{device};
    device->setEventReceiver(&input);

    ServerListWindow* list = servers();
    list->show();
    const irr::s32 id = list->addServer(1, "s", "127.0.0.1");
    irr::gui::IGUIButton* refresh = list->getRefreshButton();
    irr::gui::IGUIElement* face = *refresh->getChildren().begin(); // the engine button drawn
    irr::gui::IGUIEnvironment* gui = device->getGUIEnvironment();
    const irr::core::vector2di middle = refresh->getAbsolutePosition().getCenter();
    const auto click = [&] {
        for (auto kind : {irr::EMIE_LMOUSE_PRESSED_DOWN, irr::EMIE_LMOUSE_LEFT_UP})
        {
            irr::SEvent event{};
            event.EventType = irr::EET_MOUSE_INPUT_EVENT;
            event.MouseInput.Event = kind;
            event.MouseInput.X = middle.X;
            event.MouseInput.Y = middle.Y;
            device->postEventFromUser(event);
        }
    };
    const auto shownAt = [&](irr::u32 secondsAfterClick) {
        now = 5000 + secondsAfterClick;
        gui->drawAll();
        return std::wstring(face->getText());
    };

    click();
    EXPECT_EQ(list->getServer(id)->state, kServerQuerying) << "the click refreshed the list";
    const struct
    {
        irr::u32 after;
        const wchar_t* text;
        bool enabled;
    } steps[] = {
        {0, L"Refresh (5)", false}, {1, L"Refresh (4)", false}, {4, L"Refresh (1)", false}, {5, L"Refresh", true}};
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.after);
        EXPECT_EQ(shownAt(step.after), step.text);
        EXPECT_EQ(refresh->isEnabled(), step.enabled);
        if (!step.enabled)
        {
            list->setServerState(id, kServerAnswered);
            click();
            EXPECT_EQ(list->getServer(id)->state, kServerAnswered) << "no refresh while counting down";
        }
    }
    list->setServerState(id, kServerAnswered);
    click();
    EXPECT_EQ(list->getServer(id)->state, kServerQuerying);
    EXPECT_EQ(shownAt(5), L"Refresh (5)") << "a new countdown from the second click";
}

TEST_F(MenusTest, LoginRefusesEmptyFieldsWithTheirMessages)
{
    login()->show();
    login()->setUserNameText(L"   ");
    login()->setPasswordText(L"secret");
    menuController->login(true);
    EXPECT_TRUE(login()->isErrorVisible());
    EXPECT_EQ(std::wstring(login()->getErrorText().c_str()), L"Username is empty");

    login()->setUserNameText(L"to m");
    login()->setPasswordText(L" ");
    menuController->login(true);
    EXPECT_EQ(std::wstring(login()->getErrorText().c_str()), L"Password is empty");
    EXPECT_EQ(std::wstring(login()->getUserNameText().c_str()), L"tom");
}

TEST_F(MenusTest, LoginStoresTheDigestNotThePasswordOnlyWithAutoLogin)
{
    login()->setUserNameText(L"tom");
    login()->setPasswordText(L"secret");
    menuController->login(true);
    EXPECT_FALSE(login()->isErrorVisible());
    EXPECT_EQ(stored("username"), "tom");
    EXPECT_EQ(stored("password"), "");
    EXPECT_EQ(world->getLocalPlayer()->getName(), irr::core::stringc("tom"));

    login()->setAutoLogin(true);
    menuController->login(true);
    EXPECT_EQ(stored("password"), md5HexDigest("secret"));
    const std::string file = readWholeFile(tempDir.file("client.ini"));
    EXPECT_EQ(file.find("secret"), std::string::npos);
}

TEST_F(MenusTest, RegistrationChecksFieldsInOrder)
{
    registration()->show();
    struct Case
    {
        const wchar_t* user;
        const wchar_t* password;
        const wchar_t* repeat;
        const wchar_t* email;
        const wchar_t* message;
    } cases[] = {
        {L"", L"abcd", L"abcd", L"a@b.cd", L"Username is empty"},
        {L"ab", L"abcd", L"abcd", L"a@b.cd", L"Username is to short (min 3 chars)"},
        {L"abc", L"", L"", L"a@b.cd", L"Password is empty"},
        {L"abc", L"abc", L"abc", L"a@b.cd", L"Password is to short (min 4 chars)"},
        {L"abc", L"abcd", L"abce", L"a@b.cd", L"Passwords are not the same"},
        {L"abc", L"abcd", L"abcd", L"", L"Email is empty"},
        {L"abc", L"abcd", L"abcd", L"nope", L"Email is not valid"},
        {L" a b c\t", L"ab cd", L"abcd", L"a@b.cd", L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(irr::core::stringc(c.message).c_str()));
        registration()->setFieldText(RegisterWindow::kUserName, c.user);
        registration()->setFieldText(RegisterWindow::kPassword, c.password);
        registration()->setFieldText(RegisterWindow::kPasswordRepeat, c.repeat);
        registration()->setFieldText(RegisterWindow::kEmail, c.email);
        menuController->registerAccount();
        EXPECT_EQ(std::wstring(registration()->getErrorText().c_str()), c.message);
        EXPECT_EQ(registration()->isErrorVisible(), c.message[0] != 0);
    }
    EXPECT_EQ(stored("username"), "abc");
    EXPECT_EQ(stored("password"), md5HexDigest("abcd"));
}

TEST_F(MenusTest, LoginAndRegisterWindowsSwitchOnlyFromTheVisibleOne)
{
    menuController->showLoginWindow();
    EXPECT_FALSE(login()->isVisible());
    login()->show();
    menuController->showRegisterWindow();
    EXPECT_FALSE(login()->isVisible());
    EXPECT_TRUE(registration()->isVisible());
    menuController->showLoginWindow();
    EXPECT_TRUE(login()->isVisible());
}

TEST_F(MenusTest, DisconnectNoticeSurvivesAReturnToTheStartMenuOnlyWhileRunning)
{
    Notification* notice = start()->getDisconnectNotice();
    notice->clear();
    notice->setVisible(true);
    notice->setDisplayTime(4);
    notice->setShowTime(now);
    notice->addTextLine(L"Disconnected from the server", irr::video::SColor(0xFFFFFF00));
    menu()->showMenu(kMenuStart);
    EXPECT_TRUE(notice->isVisible());
    now += 4;
    EXPECT_FALSE(notice->isShowing());
    menu()->showMenu(kMenuStart);
    EXPECT_FALSE(notice->isVisible());
}

TEST_F(MenusTest, CancelLoadingWithoutALinkReturnsToTheStartMenu)
{
    menu()->showMenu(kMenuLoading);
    menuController->cancelLoading();
    EXPECT_EQ(menu()->getCurrentMenuId(), kMenuStart);
}

TEST_F(MenusTest, LogoutClearsCredentialsAndRows)
{
    world->getLocalPlayer()->setId(7);
    servers()->addServer(1, "s", "h");
    login()->setUserNameText(L"tom");
    login()->setPasswordText(L"secret");
    login()->setAutoLogin(true);
    menuController->login(true);
    menuController->logout();
    EXPECT_EQ(stored("username"), "");
    EXPECT_EQ(stored("password"), "");
    EXPECT_EQ(servers()->getServerCount(), 0u);
    EXPECT_EQ(world->getLocalPlayer()->getId(), 0);
}

TEST_F(MenusTest, CleanupRemovesTheMenus)
{
    irr::gui::IGUIElement* root = device->getGUIEnvironment()->getRootGUIElement();
    const size_t before = root->getChildren().size();
    const IMenu* liveMenu = &view.getUserInterface().menu();
    ASSERT_EQ(liveMenu, static_cast<IMenu*>(view.getMenu()));
    view.cleanup();
    EXPECT_EQ(view.getMenu(), nullptr);
    EXPECT_LT(root->getChildren().size(), before);
    // The holders now reach the do-nothing menu, not the removed one.
    EXPECT_NE(&view.getUserInterface().menu(), liveMenu);
    EXPECT_EQ(view.getUserInterface().menu().getCurrentMenuId(), kMenuNone);
}

// A device restart detaches the user interface, removes the menus and the HUD and builds
// new ones. What was wired once, before it (the network controller, the input controller
// and, through the Controller, the menu controller), must then act on the new menus. The
// old start menu is kept alive here, so an effect that lands on it shows as a changed old
// window; the rest of the old user interface is freed, where a stale use trips ASan.
TEST_F(MenusTest, HoldersWiredOnceActOnTheUserInterfaceBuiltAfterARestart)
{
    InputController input;
    wireInput(input);
    EngineRef<StartMenu> oldStart = shareRef(start());
    oldStart->getAddServerWindow()->show();

    view.cleanup();
    view.init(DeviceLease{device});
    ASSERT_NE(start(), oldStart.get());
    auto click = [this, &input](irr::s32 id) {
        irr::SEvent event{};
        event.EventType = irr::EET_GUI_EVENT;
        event.GUIEvent.Caller = start()->getElementFromId(id, true);
        event.GUIEvent.EventType = irr::gui::EGET_BUTTON_CLICKED;
        ASSERT_NE(event.GUIEvent.Caller, nullptr) << id;
        input.OnEvent(event);
    };

    ErrorMessage refusal{};
    refusal.header = {sizeof(refusal), PACKET_ERROR_LOGIN};
    std::strcpy(refusal.message, "Wrong password");
    Packet packet{};
    std::memcpy(&packet, &refusal, sizeof(refusal));
    controller->getNetworkController()->handlers().get<AuthenticationHandlers>().onPacketErrorLogin(packet, nullptr);
    EXPECT_TRUE(login()->isVisible());
    EXPECT_TRUE(login()->isErrorVisible());
    EXPECT_EQ(std::wstring(login()->getErrorText().c_str()), L"Wrong password");
    EXPECT_FALSE(oldStart->getLoginWindow()->isErrorVisible());

    click(kGuiShowRegister); // input -> menu controller -> the register window
    EXPECT_FALSE(login()->isVisible());
    EXPECT_TRUE(registration()->isVisible());
    EXPECT_FALSE(oldStart->getRegisterWindow()->isVisible());

    click(kGuiShowAddServer);
    EXPECT_TRUE(start()->getAddServerWindow()->isVisible());
    click(kGuiCloseAddServer); // the input controller's own use of the user interface
    EXPECT_FALSE(start()->getAddServerWindow()->isVisible());
    EXPECT_TRUE(oldStart->getAddServerWindow()->isVisible()) << "the removed window is left alone";
}

// The switch-team request on a real game link, as the peer's game role records it off the
// wire: size 12, type 17, the own id little-endian, then "automatic" and the padding. The
// link connects before the id is set, so that no join goes out and the peer stays quiet.
TEST_F(MenusTest, SwitchTeamSendsTheOwnIdOnTheGameLinkAndGoesBackToTheMatch)
{
    PeerServer peer("game");
    ASSERT_TRUE(peer.running());
    NetworkController* network = controller->getNetworkController();
    Networking::getInstance()->getIOServicePool().run();
    struct StopNetwork
    {
        NetworkController* network;
        ~StopNetwork() { network->stop(); }
    } stopAtEnd{network};
    ServerListEntry entry;
    entry.id = -1;
    entry.host = "127.0.0.1";
    entry.port = static_cast<irr::u16>(peer.port());
    network->connectToGameServer(&entry);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (network->isConnecting() && std::chrono::steady_clock::now() < deadline)
    {
        controller->pollNetwork();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(world->getLocalPlayer()->getConnection()) << "connected";
    world->getLocalPlayer()->setId(0x0A0B0C0D);
    menu()->showMenu(kMenuInGame);

    menuController->switchTeam();
    const std::vector<RecordedPacket> packets = peer.waitForPackets(1);
    ASSERT_EQ(packets.size(), 1u);
    const std::vector<uint8_t> expected = {0x0C, 0x00, 0x11, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(packets[0].bytes, expected);
    EXPECT_EQ(menu()->getCurrentMenuId(), kMenuNone) << "the in-game menu closes";
}

} // namespace
