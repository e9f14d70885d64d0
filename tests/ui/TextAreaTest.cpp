/*
 * Tests the TextArea widget on a null Irrlicht device. It covers word splitting, wrapping, timed
 * and bounded line storage, scrolling with and without a held window, the mouse wheel, images and
 * alignment. The fixture makes one TextArea under the GUI root and routes the UI clock to the
 * member now, so a test moves time by assigning now before updateLayout. Results are read through
 * getLayout(): getLines for stored lines, getDisplayLines for wrapped rows, getPlacedPieces for
 * positions, plus the scroll offset.
 */
#include "ui/widgets/TextArea.h"
#include "FakeTexture.h"
#include "support/NullDeviceFixture.h"
#include "ui/Line.h"
#include "ui/UiClock.h"
#include "ui/widgets/TextWords.h"

#include <irrlicht.h>

#include <string>
#include <vector>

namespace
{
using irr::core::stringw;

class TextAreaTest : public NullDeviceFixture
{
protected:
    void SetUp() override
    {
        NullDeviceFixture::SetUp();
        gui = device->getGUIEnvironment();
        area = new TextArea(gui, gui->getRootGUIElement());
        area->drop(); // the root keeps it
        area->setPosition(0, 0);
        // The lambda captures this, which is why TearDown resets the source before the fixture
        // goes away.
        setUiClockSource([this] { return now; });
    }
    void TearDown() override
    {
        setUiClockSource(nullptr);
        NullDeviceFixture::TearDown();
    }

    // Pixel width in the area's own font, so box sizes follow whatever font was loaded.
    irr::s32 width(const wchar_t* text) const
    {
        return static_cast<irr::s32>(area->getLayout().getFont()->getDimension(text).Width);
    }
    // A lifetime of 0 keeps the line for good; the timed-line test still finds such a line at now
    // = 5000000.
    std::unique_ptr<Line> textLine(const wchar_t* text, irr::u32 lifetime = 0)
    {
        auto line = std::make_unique<Line>(lifetime);
        line->addText(text, irr::video::SColor(0xFFFFFFFF));
        return line;
    }
    // The rows of the last layout, each as its pieces joined with '|'.
    std::vector<std::wstring> rows() const
    {
        std::vector<std::wstring> result;
        for (const auto& row : area->getLayout().getDisplayLines())
        {
            std::wstring joined;
            for (size_t i = 0; i < row->getTexts().size(); ++i)
                joined += (i ? L"|" : L"") + std::wstring(row->getTexts()[i].c_str());
            result.push_back(joined);
        }
        return result;
    }

    irr::gui::IGUIEnvironment* gui = nullptr;
    TextArea* area = nullptr;
    irr::u32 now = 1000;
};

// Each word carries its leading space, and a run of spaces collapses to one: "ab  cd " gives "ab",
// " cd" and a lone " ". Empty input gives no words, and trimSpaces cuts only the ends.
TEST(TextWordsTest, SpacesStartWordsAndRunsCollapseToOne)
{
    const std::vector<stringw> words = splitWords(L"ab  cd ");
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[0], stringw(L"ab"));
    EXPECT_EQ(words[1], stringw(L" cd"));
    EXPECT_EQ(words[2], stringw(L" "));
    EXPECT_TRUE(splitWords(L"").empty());
    EXPECT_EQ(trimSpaces(L"  x y  "), stringw(L"x y"));
}

TEST_F(TextAreaTest, DefaultFontIsLoadedFromTheMediaTree)
{
    ASSERT_NE(area->getLayout().getFont(), nullptr);
    EXPECT_EQ(area->getLayout().getFont(), gui->getFont(TextArea::defaultFontPath));
}

TEST_F(TextAreaTest, WrapsAtWordBoundariesAndTrimsTheWordThatStartsARow)
{
    // Padding plus "alpha" plus " beta" lets exactly two words fit; " gamma" starts the next row
    // and loses its leading space.
    area->setSize(area->getLayout().getPadding() + width(L"alpha") + width(L" beta"), 200);
    area->addLine(textLine(L"alpha beta gamma"));
    area->updateLayout();
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"alpha| beta", L"gamma"}));
}

TEST_F(TextAreaTest, SeveralSpacesBetweenWordsShowAsOne)
{
    area->setSize(600, 200);
    area->addLine(textLine(L"alpha    beta"));
    area->updateLayout();
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"alpha| beta"}));
}

TEST_F(TextAreaTest, FirstWordWiderThanTheRowStartsWithAnEmptyRowAndIsCut)
{
    // Half the word's width: the word cannot fit, so an empty row comes first, then a cut front
    // part of it under 10 characters, then "next".
    const irr::s32 boxWidth = width(L"abcdefghij") / 2;
    area->setSize(boxWidth, 200);
    area->addLine(textLine(L"abcdefghij next"));
    area->updateLayout();
    const std::vector<std::wstring> result = rows();
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0], L"");
    EXPECT_LT(result[1].size(), 10u);
    EXPECT_EQ(stringw(result[1].c_str()), stringw(L"abcdefghij").subString(0, result[1].size()));
    EXPECT_EQ(result[2], L"next");
}

TEST_F(TextAreaTest, ZeroWidthBoxAndZeroWidthWordsLayOutWithoutDividing)
{
    // A zero-size box, zero padding and an empty piece; the test only requires that some row is
    // laid out and that draw completes.
    area->setSize(0, 0);
    area->setPadding(0);
    area->addLine(textLine(L"word"));
    auto empty = std::make_unique<Line>(0u);
    empty->addText(L"", irr::video::SColor(0xFFFFFFFF));
    area->addLine(std::move(empty));
    area->updateLayout();
    ASSERT_FALSE(area->getLayout().getDisplayLines().empty());
    area->draw();
}

TEST_F(TextAreaTest, WithoutWordWrapEachLineIsOneRow)
{
    area->setSize(10, 200);
    area->setWordWrap(false);
    area->addLine(textLine(L"alpha beta gamma"));
    area->updateLayout();
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"alpha beta gamma"}));
}

TEST_F(TextAreaTest, TimedLineStaysUntilItsLifetimeHasPassed)
{
    area->setSize(400, 200);
    // Added at now = 1000 with a lifetime of 12: it is still stored at 1012 and gone at 1013, so
    // it lives while 12 or fewer ms have passed.
    area->addLine(textLine(L"chat", 12));
    area->addLine(textLine(L"kept"));
    area->updateLayout();
    now = 1012;
    area->updateLayout();
    EXPECT_EQ(area->getLayout().getLines().size(), 2u);
    now = 1013;
    area->updateLayout();
    ASSERT_EQ(area->getLayout().getLines().size(), 1u);
    EXPECT_EQ(rows(), (std::vector<std::wstring>{L"kept"}));
    now = 5000000;
    area->updateLayout();
    EXPECT_EQ(area->getLayout().getLines().size(), 1u);
}

TEST_F(TextAreaTest, KeepsABoundedNumberOfLinesDroppingTheOldest)
{
    // 300 lines against the default cap: the oldest are dropped, so the first kept line is number
    // 300 minus the cap.
    for (int i = 0; i < 300; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    ASSERT_EQ(area->getLayout().getLines().size(), TextArea::defaultMaxStoredLines);
    EXPECT_EQ(area->getLayout().getLines().front()->getTexts()[0],
              stringw(300 - static_cast<int>(TextArea::defaultMaxStoredLines)));
    // Lowering the cap trims at once and keeps the newest, so the last line stays 299.
    area->setMaxStoredLines(10);
    EXPECT_EQ(area->getLayout().getLines().size(), 10u);
    EXPECT_EQ(area->getLayout().getLines().back()->getTexts()[0], stringw(299));
}

TEST_F(TextAreaTest, ShowsTheNewestRowsUntilTheReaderScrollsBackAndFollowsThemWhenBackDown)
{
    area->setSize(400, 400);
    area->setMaxLines(5);
    for (int i = 0; i < 20; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->draw();
    // 20 lines with 5 shown: 20 - 5 = 15, so rows 15 to 19 are on screen.
    EXPECT_EQ(area->getLayout().getScrollOffset(), 15);
    EXPECT_EQ(rows().front(), L"15");

    // A positive scroll moves back towards older lines: 15 - 3 = 12, and the window is now held
    // there.
    area->scroll(3);
    EXPECT_EQ(area->getLayout().getScrollOffset(), 12);
    EXPECT_EQ(rows().front(), L"12");
    // The draws that follow, and new lines arriving meanwhile, leave the window where it is.
    area->draw();
    area->addLine(textLine(L"20"));
    area->draw();
    EXPECT_EQ(area->getLayout().getScrollOffset(), 12);
    EXPECT_EQ(rows().front(), L"12");
    area->setMaxLines(5); // a resize scrolls by 0: the window stays as well
    area->draw();
    EXPECT_EQ(rows().front(), L"12");

    // Back down to the newest line, the window follows new lines again.
    area->scroll(-1);
    area->draw();
    EXPECT_EQ(rows().front(), L"13");
    area->scroll(-3);
    area->addLine(textLine(L"21"));
    area->draw();
    EXPECT_EQ(area->getLayout().getScrollOffset(), 17);
    EXPECT_EQ(rows().back(), L"21");

    // Without auto scroll the offset is only clamped: 100 back stops at 0 and 100 forward stops at
    // 17.
    area->setAutoScroll(false);
    area->scroll(100);
    EXPECT_EQ(area->getLayout().getScrollOffset(), 0);
    area->draw();
    EXPECT_EQ(rows().front(), L"0");
    area->scroll(-100);
    EXPECT_EQ(area->getLayout().getScrollOffset(), 17);
}

// Once every line fits there is no window to hold: the area follows the lines that come,
// also past the point where they fit no more. Brought back to its newest lines from
// anywhere, it follows them as well.
TEST_F(TextAreaTest, HoldEndsWhenEveryLineFitsAndWhenTheAreaGoesToItsNewestLines)
{
    area->setSize(400, 400);
    area->setMaxLines(5);
    for (int i = 0; i < 10; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->draw();
    area->scroll(1); // held on lines 4 to 8
    // With 10 shown, all 10 lines fit and the hold from scroll(1) ends; four more lines are then
    // followed, 14 - 10 = 4.
    area->setMaxLines(10);
    area->draw();
    EXPECT_EQ(rows().back(), L"9");
    for (int i = 10; i < 14; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->draw();
    EXPECT_EQ(area->getLayout().getScrollOffset(), 4);
    EXPECT_EQ(rows().back(), L"13");

    area->scroll(3); // held on lines 1 to 10
    area->scrollToNewest();
    EXPECT_EQ(rows().back(), L"13");
    area->addLine(textLine(L"14"));
    area->draw();
    EXPECT_EQ(rows().front(), L"5");
    EXPECT_EQ(rows().back(), L"14");
}

TEST_F(TextAreaTest, HeldWindowKeepsItsLinesWhileTheOldestAreDropped)
{
    area->setSize(400, 400);
    area->setMaxLines(5);
    area->setMaxStoredLines(20);
    for (int i = 0; i < 20; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->draw();
    area->scroll(5); // lines 10 to 14
    for (int i = 20; i < 23; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->draw();
    EXPECT_EQ(rows().front(), L"10");
    area->clear(); // a cleared area follows its new lines
    for (int i = 0; i < 8; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->draw();
    EXPECT_EQ(rows().back(), L"7");
}

TEST_F(TextAreaTest, ScrollWithFewLinesStartsFromTheFirst)
{
    area->addLine(textLine(L"only"));
    area->scroll(5);
    // With a single stored line, scrolling back gives -1, where the twenty-line case clamps at 0.
    EXPECT_EQ(area->getLayout().getScrollOffset(), -1);
}

TEST_F(TextAreaTest, MouseWheelInsideTheAreaScrollsOneLinePerNotch)
{
    area->setSize(400, 400);
    area->setMaxLines(5);
    area->setAutoScroll(false);
    for (int i = 0; i < 20; ++i)
        area->addLine(textLine(stringw(i).c_str()));
    area->scroll(-100); // the newest lines
    const irr::s32 before = area->getLayout().getScrollOffset();
    ASSERT_EQ(before, 15);
    irr::SEvent wheel{};
    wheel.EventType = irr::EET_MOUSE_INPUT_EVENT;
    wheel.MouseInput.Event = irr::EMIE_MOUSE_WHEEL;
    wheel.MouseInput.X = 10;
    wheel.MouseInput.Y = 10;
    // 2.7 notches move exactly 2 lines, so the fraction is dropped; a positive wheel moves back
    // like a positive scroll.
    wheel.MouseInput.Wheel = 2.7f;
    EXPECT_TRUE(area->OnEvent(wheel));
    EXPECT_EQ(area->getLayout().getScrollOffset(), before - 2);
    wheel.MouseInput.X = 900;
    // X 900 lies outside the 400-wide area, so the event is not consumed.
    EXPECT_FALSE(area->OnEvent(wheel)); // outside: passed on to the parent, which ignores it
}

TEST_F(TextAreaTest, ImagesArePairedWithPlaceholdersInOrder)
{
    FakeTexture first("first", 20, 10);
    FakeTexture second("second", 30, 10);
    area->setSize(600, 200);
    area->setTextAlignment(TextArea::kAlignRight);
    auto line = std::make_unique<Line>(0u);
    line->addImage(&first);
    line->addImage(&second);
    line->addText(L"[image_PLACEHOLDER]", irr::video::SColor(0xFFFFFFFF)); // no image left: text
    area->addLine(std::move(line));
    area->updateLayout();
    const auto& pieces = area->getLayout().getPlacedPieces();
    ASSERT_EQ(pieces.size(), 3u);
    // Right-aligned rows are placed from the last piece back.
    EXPECT_EQ(pieces[0].text, stringw(L"[image_PLACEHOLDER]"));
    EXPECT_EQ(pieces[1].image, &second);
    EXPECT_EQ(pieces[2].image, &first);
    // The first image sits directly left of the second, 20 pixels being its width.
    EXPECT_EQ(pieces[2].position.X + 20, pieces[1].position.X);
    area->clear();
    // A reference count back at 1 shows the clear released every reference the area took on the
    // image.
    EXPECT_EQ(first.getReferenceCount(), 1);
}

TEST_F(TextAreaTest, CentredRowIsPlacedAroundTheMiddle)
{
    area->setSize(400, 100);
    area->setTextAlignment(TextArea::kAlignCentre);
    area->addLine(textLine(L"mid"));
    area->updateLayout();
    ASSERT_EQ(area->getLayout().getPlacedPieces().size(), 1u);
    // The piece starts half its width left of x 200, half of the 400-wide box.
    EXPECT_EQ(area->getLayout().getPlacedPieces()[0].position.X, 200 - width(L"mid") / 2);
}

TEST_F(TextAreaTest, MissingImageAddsNothingToTheLine)
{
    Line line(0u);
    // getTexture returns null for a missing file, and addImage given null adds no piece.
    line.addImage(driver->getTexture("media/textures/no_such_file.png"));
    EXPECT_TRUE(line.getTexts().empty());
}
} // namespace
