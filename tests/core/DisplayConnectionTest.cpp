// The display connection the start-up holds open, in its own Xvfb: the desktop query asks
// through the connection opened last and still open, whatever order they close in.
#include "core/DesktopMode.h"
#include "core/DisplayConnection.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

TEST(DisplayConnection, TheDesktopQueryAsksThroughTheLatestOpenConnection)
{
    EXPECT_EQ(DisplayConnection::current(), nullptr);
    auto first = std::make_unique<DisplayConnection>();
    ASSERT_NE(first->get(), nullptr) << "this test runs inside its own Xvfb";
    EXPECT_EQ(DisplayConnection::current(), first->get());
    auto second = std::make_unique<DisplayConnection>();
    EXPECT_EQ(DisplayConnection::current(), second->get());

    // Closed out of order: the one still open is asked, never a closed one.
    first.reset();
    EXPECT_EQ(DisplayConnection::current(), second->get());
    const DesktopMode mode = queryDesktopMode();
    EXPECT_EQ(mode.width, 1280u);
    EXPECT_EQ(mode.height, 720u);
    EXPECT_EQ(mode.depth, 24u);
    second.reset();
    EXPECT_EQ(DisplayConnection::current(), nullptr);
    EXPECT_EQ(queryDesktopMode().width, 1280u) << "and without one held, through a connection of its own";
}

TEST(DisplayConnection, WithoutAServerThereIsNoConnectionAndTheQueryFallsBack)
{
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    setenv("DISPLAY", ":65000", 1); // nobody listens there
    {
        DisplayConnection missing;
        EXPECT_EQ(missing.get(), nullptr);
        EXPECT_EQ(DisplayConnection::current(), nullptr);
        const DesktopMode mode = queryDesktopMode();
        EXPECT_EQ(mode.width, 1024u);
        EXPECT_EQ(mode.height, 768u);
    }
    setenv("DISPLAY", display.c_str(), 1);
    DisplayConnection back;
    EXPECT_NE(back.get(), nullptr) << "a server that is there again is found at once";
}
