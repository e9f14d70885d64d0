#pragma once

#include <irrTypes.h>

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
