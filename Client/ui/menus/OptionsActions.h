#pragma once

struct MenuActionContext;

// The buttons of the options, the in-game options and the credits, and the way back to
// the match from the in-game menus.
class OptionsActions
{
public:
    explicit OptionsActions(const MenuActionContext& context) : context(context) {}

    void showOptionsMenu();
    void showInGameOptionsMenu();
    void showCreditsMenu();
    void restoreDefaultOptions();
    void saveOptions();
    void backToGame();
    void saveInGameOptions();

private:
    // Key bindings and audio (and the video settings when asked) from the saved settings.
    void reloadSavedSettings(bool video);

    const MenuActionContext& context;
};
