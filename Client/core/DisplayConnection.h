#pragma once

typedef struct _XDisplay Display;

// One connection to the X display, held open for a stretch of the start-up. An X server
// that resets whenever its last client leaves (Xvfb's default, and so xvfb-run) refuses
// connections for a moment after each reset. The start-up opens and closes several
// connections of its own (the desktop query, the engine's mode query, the temporary
// device, the window): while one connection stays open the server keeps a client and
// cannot reset between them. Opening retries for a short while, in case the server is
// resetting after a client that left before this process began.
class DisplayConnection
{
public:
    DisplayConnection();
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Null when no display could be opened (no DISPLAY, or no server there).
    Display* get() const { return display; }

    // The connection most recently opened and still open, or null: the desktop query asks
    // through it rather than through a connection of its own.
    static Display* current();

private:
    Display* display;
};
