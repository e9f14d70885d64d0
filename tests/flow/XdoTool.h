#pragma once

#include <string>
#include <vector>

// Real input for the game's window through xdotool (the XTEST extension): pointer moves,
// clicks and key strokes arrive at the game exactly as a person's would.
namespace xdotool
{
// Runs xdotool with the arguments; true when it ran and exited with 0.
bool run(const std::vector<std::string>& arguments);
// Moves the pointer to the screen position.
bool moveTo(int x, int y);
// Moves the pointer to the screen position and clicks the left button there.
bool click(int x, int y);
// Types the text into whatever holds the keyboard focus.
bool type(const std::string& text);
// Presses and releases a key given by its X name ("Tab", "Return", "ctrl+a").
bool key(const std::string& name);
} // namespace xdotool
