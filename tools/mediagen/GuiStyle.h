#pragma once

#include "Canvas.h"

#include <string>

namespace mediagen
{

// The shared look of the menus and HUD: olive-steel panels with amber accents. Every
// picture that carries text draws it with DejaVu Sans Bold from `fontDir`.
namespace palette
{
const Color steelTop = rgb(84, 96, 78);
const Color steelBottom = rgb(38, 44, 36);
const Color steelEdge = rgb(150, 166, 128);
const Color amberTop = rgb(236, 162, 58);
const Color amberBottom = rgb(150, 84, 20);
const Color amberEdge = rgb(255, 222, 140);
const Color panelDark = rgb(18, 22, 20, 200);
const Color text = rgb(244, 244, 236);
const Color shadow = rgb(0, 0, 0, 170);
} // namespace palette

enum class Arrow
{
    None,
    Left,
    Right,
    Up,
    Down
};

// A menu button of exactly width x height pixels: rounded bevelled plate, label centred
// (with an arrow beside it when asked). `active` is the pressed/hover picture.
Canvas makeButton(const std::string& fontDir, int width, int height, const std::string& label, bool active,
                  Arrow arrow = Arrow::None);

// A filled triangle pointing the given way, centred on (cx, cy), `size` pixels across.
void drawArrow(Canvas& canvas, float cx, float cy, float size, Arrow arrow, Color color);

// Label with a one-pixel drop shadow, centred on (cx, cy).
void drawLabel(Canvas& canvas, const std::string& fontDir, int pixelSize, float cx, float cy, const std::string& text,
               Color color);

} // namespace mediagen
