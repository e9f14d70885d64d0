// The HUD's gauges on the null driver: the bar's value and redraw rules, the crosshair's
// centre and indicator clocks, the direction gauge's fitting and the rotated image's corners.
#include "support/NullDeviceFixture.h"
#include "ui/FakeTexture.h"

#include "ui/hud/Crosshair.h"
#include "ui/hud/DrawRotatedImage.h"
#include "ui/hud/ProgressBar.h"
#include "ui/hud/TankDirection.h"

#include <irrlicht.h>

namespace
{
using irr::core::dimension2du;
using irr::core::position2di;
using irr::core::recti;

// Gives each test the null device's GUI environment, under whose root the gauges are made.
class GaugesTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
    }
    // Makes an element of any gauge type whose constructor takes the environment and a parent, and
    // places it under the GUI root.
    template <class Element>
    Element* add()
    {
        auto* element = new Element(gui, gui->getRootGUIElement());
        element->drop(); // the root keeps it
        return element;
    }

    irr::gui::IGUIEnvironment* gui = nullptr;
};

// The cases trace both rules. 150 set after 50 is stored as 100 and asks for a redraw, while
// setting 100 on 100 or 42 on 42 does not, since nothing changed.
TEST_F(GaugesTest, BarValueIsCappedAtHundredAndOnlyAChangeAsksForARedraw)
{
    struct ValueCase
    {
        irr::u32 before;
        irr::u32 set;
        irr::u32 stored;
        bool redraw;
    };
    const ValueCase cases[] = {
        {50, 150, 100, true}, {100, 100, 100, false}, {100, 0, 0, true}, {0, 42, 42, true}, {42, 42, 42, false},
    };
    ProgressBar* bar = add<ProgressBar>();
    for (const ValueCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.set);
        // Each case starts from the `before` value with any redraw request already cleared, so
        // only the second set can raise one.
        bar->setValue(c.before);
        bar->draw(); // a draw clears the request (the null driver draws directly)
        ASSERT_FALSE(bar->isDirty());
        bar->setValue(c.set);
        EXPECT_EQ(bar->getValue(), c.stored);
        EXPECT_EQ(bar->isDirty(), c.redraw);
    }
}

// Setting each colour to the colour it already has leaves the bar clean; only a real change, here
// to the fill colour, asks for a redraw.
TEST_F(GaugesTest, BarColourSettersAskForARedrawOnlyWhenTheColourChanges)
{
    ProgressBar* bar = add<ProgressBar>();
    bar->draw();
    bar->setFillColor(bar->getFillColor());
    bar->setBackgroundColor(bar->getBackgroundColor());
    bar->setTextColor(bar->getTextColor());
    EXPECT_FALSE(bar->isDirty());
    bar->setFillColor(irr::video::SColor(0xFF007F00));
    EXPECT_TRUE(bar->isDirty());
}

// The filled part is the value's share of the box. Vertically it rises from the bottom, so a value
// of 25 in a 100 px box covers y 95 to 120. Horizontally it grows from the left, so 50 in a 20 px
// box ends at x 20. At 0 it has no height or no width.
TEST_F(GaugesTest, BarFillGrowsFromTheLeftOrFromTheBottom)
{
    struct FillCase
    {
        bool vertical;
        irr::u32 value;
        recti filled;
    };
    const recti box(10, 20, 30, 120); // 20 x 100
    const FillCase cases[] = {
        {true, 0, recti(10, 120, 30, 120)},   // empty: only background and border show
        {true, 100, recti(10, 20, 30, 120)},  // the whole bar
        {true, 25, recti(10, 95, 30, 120)},   {false, 50, recti(10, 20, 20, 120)},
        {false, 0, recti(10, 20, 10, 120)},   {false, 100, recti(10, 20, 30, 120)},
    };
    ProgressBar* bar = add<ProgressBar>();
    for (const FillCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical " : "horizontal ") << c.value);
        bar->setVertical(c.vertical);
        bar->setValue(c.value);
        EXPECT_EQ(bar->filledPart(box), c.filled);
    }
}

// The null driver offers no render targets, so the bar draws directly each time, keeps no target
// and is clean after drawing.
TEST_F(GaugesTest, BarWithoutRenderTargetSupportKeepsNoTarget)
{
    ProgressBar* bar = add<ProgressBar>();
    bar->setRelativePosition(recti(10, 10, 126, 32));
    bar->draw();
    bar->draw();
    EXPECT_EQ(bar->getRenderTarget(), nullptr);
    EXPECT_FALSE(bar->isDirty());
}

// The centre is the middle of the screen moved by the offset, which is given in pixels of a
// 720-line screen and scaled to the screen's height. On 1080 lines, −15 becomes −22.5, so 540 −
// 22.5 gives 517 once truncated. On 801 x 601 the halves truncate to 400 and 300, and 10 scales to
// about 8.3, giving 308.
TEST_F(GaugesTest, CrosshairCentreFollowsTheScreenAndTheCamerasOffset)
{
    struct CentreCase
    {
        dimension2du screen;
        irr::f32 offset;
        position2di centre;
    };
    const CentreCase cases[] = {
        {{1280, 720}, 0.f, {640, 360}},
        {{1280, 720}, -15.f, {640, 345}},
        {{1920, 1080}, -15.f, {960, 517}}, // 720-line pixels scale with the screen
        {{801, 601}, 10.f, {400, 308}},
    };
    Crosshair* crosshair = add<Crosshair>();
    for (const CentreCase& c : cases)
    {
        crosshair->setVerticalOffset(c.offset);
        EXPECT_EQ(crosshair->centre(c.screen), c.centre) << c.screen.Width << "x" << c.screen.Height << " " << c.offset;
    }
}

// The 1700 ms count from the first post-render after the start: started and rendered at 10000, 1
// ms is left at 11699 and the plain crosshair returns at 11700. A second start while one runs
// resets the count from its next render, so 21500 to 23100 is 1600 ms, leaving 100.
TEST_F(GaugesTest, HitConfirmationRunsFor1700MsFromThePassAfterItsStartAndRestarts)
{
    FakeTexture cross("cross", 64, 64);
    FakeTexture confirm("confirm", 64, 64);
    Crosshair* crosshair = add<Crosshair>();
    crosshair->setTexture(&cross);
    crosshair->setHitConfirmTexture(&confirm);

    crosshair->startHitConfirm();
    crosshair->OnPostRender(10000); // the clock starts here, not at the call
    EXPECT_EQ(crosshair->getHitConfirmRemaining(), 1700);
    crosshair->OnPostRender(11699);
    EXPECT_EQ(crosshair->getHitConfirmRemaining(), 1);
    EXPECT_EQ(crosshair->currentImage(), &confirm);
    crosshair->OnPostRender(11700);
    EXPECT_EQ(crosshair->currentImage(), &cross);

    crosshair->startHitConfirm();
    crosshair->OnPostRender(20000);
    crosshair->OnPostRender(21000);
    crosshair->startHitConfirm(); // again while it runs: a full 1700 ms anew
    crosshair->OnPostRender(21500);
    crosshair->OnPostRender(23100);
    EXPECT_EQ(crosshair->getHitConfirmRemaining(), 100);
    EXPECT_EQ(crosshair->currentImage(), &confirm);
    // Cleared before the stack textures go out of scope, since the crosshair stays under the root
    // until the fixture ends.
    crosshair->setTexture(nullptr);
    crosshair->setHitConfirmTexture(nullptr);
}

// The hit side indicator lasts 2500 ms from its first post-render. In its last 255 ms its alpha
// equals the milliseconds left, so at 2300 ms, with 200 left, the alpha is 200, and from 2500 on
// it is 0.
TEST_F(GaugesTest, HitSideImageIsOpaqueUntilItsLast255MsThenFades)
{
    struct FadeCase
    {
        irr::u32 elapsedMs;
        irr::u32 alpha;
    };
    const FadeCase cases[] = {{0, 255}, {2244, 255}, {2245, 255}, {2300, 200}, {2499, 1}, {2500, 0}, {3000, 0}};
    Crosshair* crosshair = add<Crosshair>();
    crosshair->startHitSide(270.f);
    crosshair->OnPostRender(5000);
    // The angle given at the start is kept as given.
    EXPECT_FLOAT_EQ(crosshair->getHitSideAngle(), 270.f);
    for (const FadeCase& c : cases)
    {
        crosshair->OnPostRender(5000 + c.elapsedMs);
        EXPECT_EQ(crosshair->hitSideAlpha(), c.alpha) << c.elapsedMs << " ms";
    }
}

// Resetting drops both indicators at once, and post-renders after it do not start either one
// again.
TEST_F(GaugesTest, ResetIndicatorsStopsBothAndTheClockLeavesThemIdle)
{
    Crosshair* crosshair = add<Crosshair>();
    crosshair->startHitConfirm();
    crosshair->startHitSide(90.f);
    crosshair->OnPostRender(1000);
    crosshair->resetIndicators();
    crosshair->OnPostRender(1100);
    crosshair->OnPostRender(1200);
    EXPECT_EQ(crosshair->getHitConfirmRemaining(), 0);
    EXPECT_EQ(crosshair->getHitSideRemaining(), 0);
    EXPECT_EQ(crosshair->hitSideAlpha(), 0u);
}

// The gauge takes the platform image's proportions within the 60 x 60 box, bounded by the image's
// longer side, and keeps its top-left corner. 128 x 64 gives 60 x 30, and 100 x 33 gives 60 x
// 19.8, truncated to 19.
TEST_F(GaugesTest, DirectionGaugeTakesThePlatformImagesProportionsWithinItsBox)
{
    struct FitCase
    {
        irr::u32 width;
        irr::u32 height;
        dimension2du fitted;
    };
    const FitCase cases[] = {{128, 64, {60, 30}}, {64, 128, {30, 60}}, {60, 60, {60, 60}}, {100, 33, {60, 19}}};
    for (const FitCase& c : cases)
    {
        FakeTexture platform("platform", c.width, c.height);
        // A new gauge is made for each case and removed at its end, so no gauge outlives that
        // case's texture.
        TankDirection* gauge = add<TankDirection>();
        gauge->setPlatformTexture(&platform);
        gauge->setFitRect(recti(0, 0, 60, 60));
        gauge->fitToTexture();
        const recti rect = gauge->getRelativePosition();
        EXPECT_EQ(rect.UpperLeftCorner, position2di(0, 0));
        EXPECT_EQ(dimension2du(rect.getWidth(), rect.getHeight()), c.fitted) << c.width << "x" << c.height;
        gauge->remove();
    }
}

// Images of no size give no proportions to take, so the earlier rectangle stays as set.
TEST_F(GaugesTest, DirectionGaugeWithImagesOfNoSizeKeepsItsRectangleAndDrawsNothing)
{
    FakeTexture empty("empty", 0, 0);
    TankDirection* gauge = add<TankDirection>();
    gauge->setRelativePosition(recti(5, 5, 35, 65));
    gauge->setPlatformTexture(&empty);
    gauge->setBarrelTexture(&empty);
    gauge->fitToTexture();
    EXPECT_EQ(gauge->getRelativePosition(), recti(5, 5, 35, 65));
    gauge->draw(); // nothing to divide by: no drawing, no fault
    // Cleared before `empty` goes out of scope.
    gauge->setPlatformTexture(nullptr);
    gauge->setBarrelTexture(nullptr);
}

// A 90 x 90 image at (595, 315) on a 1280 x 720 viewport: its centre is the pivot (640, 360).
TEST_F(GaugesTest, RotatedImageTurnsCounterClockwiseInClipSpace)
{
    // Each case gives where the image's top-left corner lands after a turn about the pivot. At 90
    // degrees, the corner 45 px up and left of the pivot moves to 45 px down and left, at (595,
    // 405).
    struct TurnCase
    {
        irr::f32 rotationDeg;
        position2di topLeft; // where the image's top-left corner lands, in pixels
    };
    const TurnCase cases[] = {{0.f, {595, 315}}, {90.f, {595, 405}}, {180.f, {685, 405}}, {270.f, {685, 315}}};
    const dimension2du viewport(1280, 720);
    for (const TurnCase& c : cases)
    {
        const auto corners = rotatedImageCorners(viewport, dimension2du(90, 90), irr::video::SColor(0xFFFFFFFF),
                                                 recti(0, 0, 90, 90), position2di(595, 315), position2di(640, 360),
                                                 c.rotationDeg, irr::core::vector2df(1.f, 1.f));
        // The expected pixel is turned into clip space the way the function's vertices are: x runs
        // from −1 at the left to 1 at the right, and y is flipped so the top is 1. (595, 315)
        // becomes about (−0.070, 0.125).
        const irr::f32 x = (static_cast<irr::f32>(c.topLeft.X) / 1280.f - 0.5f) * 2.f;
        const irr::f32 y = (static_cast<irr::f32>(c.topLeft.Y) / 720.f - 0.5f) * -2.f;
        EXPECT_NEAR(corners[0].Pos.X, x, 1e-4f) << c.rotationDeg;
        EXPECT_NEAR(corners[0].Pos.Y, y, 1e-4f) << c.rotationDeg;
        // Every corner is expected at depth 1.
        EXPECT_FLOAT_EQ(corners[0].Pos.Z, 1.f);
    }
}

// Texture coordinates are the source rectangle over the texture's size in video memory, not over
// the image's size, so 90 over 128 gives 0.703125. The corners come top-left, top-right,
// bottom-left, bottom-right, and each vertex carries the given colour.
TEST_F(GaugesTest, RotatedImageTextureCoordinatesUseTheSizeInVideoMemory)
{
    const auto corners = rotatedImageCorners(dimension2du(800, 600), dimension2du(128, 128),
                                             irr::video::SColor(0x80FF0000), recti(0, 0, 90, 90), position2di(0, 0),
                                             position2di(45, 45), 0.f, irr::core::vector2df(1.f, 1.f));
    const irr::f32 edge = 90.f / 128.f;
    const irr::core::vector2df expected[4] = {{0.f, 0.f}, {edge, 0.f}, {0.f, edge}, {edge, edge}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(corners[i].TCoords.X, expected[i].X) << i;
        EXPECT_FLOAT_EQ(corners[i].TCoords.Y, expected[i].Y) << i;
        EXPECT_EQ(corners[i].Color, irr::video::SColor(0x80FF0000));
    }
    // A texture of no size gives coordinates of 0 rather than a division by zero.
    const auto empty = rotatedImageCorners(dimension2du(800, 600), dimension2du(0, 0), irr::video::SColor(0xFFFFFFFF),
                                           recti(0, 0, 90, 90), position2di(0, 0), position2di(45, 45), 0.f,
                                           irr::core::vector2df(1.f, 1.f));
    EXPECT_FLOAT_EQ(empty[3].TCoords.X, 0.f);
    EXPECT_FLOAT_EQ(empty[3].TCoords.Y, 0.f);
}

} // namespace
