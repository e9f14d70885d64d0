#pragma once

// The application object: builds the object graph in a fixed order, runs the frame loop
// and tears everything down again. Calling order: constructor, init, run (only when init
// succeeded), shutdown (always), destructor (always).
class Client
{
public:
    Client();
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool init();
    void run();
    void shutdown();

    // The built-in default settings, with the desktop's resolution and colour depth.
    static void createDefaultSettings();

private:
    void drawLoadingScreen();
    void runInactiveFrame();
};
