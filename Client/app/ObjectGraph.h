#pragma once

class Controller;
class IViewHost;
class InputController;
class MenuController;
class SoundController;
class UserInterface;
class World;

// The pointers by which the Client's objects reach each other, handed out in one place.
// The program and the tests build the same graph; a test leaves out what it does not need
// (a missing object is handed out as none, a missing user interface as the do-nothing one).
struct ObjectGraph
{
    Controller* controller = nullptr;
    World* world = nullptr;
    IViewHost* view = nullptr;
    // The user interface the holders follow; the View's when not given.
    UserInterface* userInterface = nullptr;
    InputController* input = nullptr;
    SoundController* sound = nullptr;
    // The menu actions the controller was given, when they are the program's own (a test's
    // recording stand-in needs no wiring).
    MenuController* menus = nullptr;

    // Gives every present object the pointers it holds, the engine device's parts (the
    // sound's scene manager, the input's cursor control) from the View's device. Safe to
    // call again, and called again after a device restart.
    void wire() const;
};
