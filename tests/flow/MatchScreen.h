#pragma once

#include "ScreenProbe.h"

#include <string>
#include <vector>

// Questions a test asks of a captured match screen. Players' name tags float above their
// tanks in the pure colour of their team (red 0xFFFF0000, blue 0xFF0000FF), which neither
// the generated maps nor the tanks have, so they tell where other players' tanks are. The
// regions are those of the HUD on the test display's 1280 x 720 screen.

bool isPureBlue(const uint8_t* rgb);
// The spectator caption's first line, 0xFFC80000: darker than a team's red.
bool isCaptionRed(const uint8_t* rgb);

// The pixels of a kind in a region: how many, and their centre.
struct TagBlob
{
    int count = 0;
    double x = -1;
    double y = -1;
};
TagBlob tagBlob(const X11Display::Image& image, const ScreenRegion& region, const PixelTest& test);

// Both bots' name tags, a red and a blue one, in the open part of the scene.
bool showsBothTags(const X11Display::Image& image);

// The colours of each line of the chat area, top to bottom, in the order their text
// starts from the left: "W" white, "R" team red, "B" team blue. "Bot joined team Red" reads
// "WR"; "Rival has left the game" from a red-team player reads "RW".
std::vector<std::string> chatLineColours(const X11Display::Image& image);

// The chat box at the bottom of the chat area is open: its upper edge is a black line, or
// (on other frames) its blinking cursor shows.
bool showsChatBox(const X11Display::Image& image);
// The open chat box has the keyboard focus: only then its cursor blinks, in light grey at
// its start.
bool showsChatCursor(const X11Display::Image& image);

// The row where the ground begins under the sky, the median over five columns across the
// middle of the screen (name tags, tanks and clouds above the horizon do not end the sky).
int horizonRow(const X11Display::Image& image);

// A map's own camera, high above its first base and looking across the map: the horizon
// between some 130 rows above the middle of the screen (proving_ground, the valley) and a
// little below it (the tundra's hills), under a lit sky. The loading screen, whose logo
// sits where a horizon would, is not one.
bool showsMapCamera(const X11Display::Image& image);

// The view from the own turret: level with the ground, so the horizon lies much lower on
// the screen than from the map's free camera high above the first base: 49 to 55 rows on
// proving_ground, as the tank settles nose up or down at its spawn; the third-person camera
// behind the tank, 7 units up, gives about 40.
bool showsFirstPersonView(const X11Display::Image& freeCamera, const X11Display::Image& image);

// The spectator caption under the middle: "Following <name>" in the caption red above
// white lines (kills, deaths).
bool showsSpectatorCaption(const X11Display::Image& image);

// The followed tank's red tag, large, above the middle: the camera circles that tank,
// looking at it from 5 units above and 10 behind, and the tag floats 5 units over it. No
// blue tag. Looked for above the score table, which the end of the match shows.
bool showsWinnerAhead(const X11Display::Image& image);

// The share (0..1) of a grid of points in the open scene whose colour differs between two
// captures. A camera that stands still over the generated maps gives 0.
double sceneChange(const X11Display::Image& before, const X11Display::Image& after);
// The share (0..1) of the region's pixels whose colour differs clearly between two captures.
double regionChange(const X11Display::Image& before, const X11Display::Image& after, const ScreenRegion& region);
// The mean number of rows by which the line where the ground begins moved, over columns of
// the open scene: the hills behind a tank pass by while the camera circles it.
double horizonShift(const X11Display::Image& before, const X11Display::Image& after);
