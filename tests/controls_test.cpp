// The controls' painting and the edit's rules, checked on canvases without a
// screen, and the system icons.
#include <gtest/gtest.h>

#include <string>

#include "platform/controls/controls.h"
#include "platform/drawing/system_icons.h"
#include "platform/drawing/text.h"

namespace {

using controls::Control;
using controls::Kind;
using draw::Canvas;
namespace colour = draw::colour;

// Builds a control without a window behind it. The caret goes after the last character, as it
// would after typing, and the scrolling tests depend on that; fields not set here keep the
// defaults of Control.
Control Make(Kind kind, DWORD style, const std::string& text, int width, int height)
{
    Control control;
    control.kind = kind;
    control.style = style;
    control.text = text;
    control.caret = text.size();
    control.width = width;
    control.height = height;
    return control;
}

// Paints on a fresh canvas of the control's own size, filled with the face colour. Two results can
// therefore be compared pixel by pixel, and a pixel that still has the face colour may be one that
// Paint left alone.
Canvas Painted(const Control& control)
{
    Canvas canvas(control.width, control.height, colour::Face);
    controls::Paint(control, canvas);
    return canvas;
}

RECT All(const Canvas& canvas) { return draw::Rect(0, 0, canvas.Width(), canvas.Height()); }

TEST(ButtonPaint, DefaultButtonHasTheThickerBorder)
{
    const Control plain = Make(Kind::Button, BS_PUSHBUTTON, "OK", 60, 23);
    const Control chosen = Make(Kind::Button, BS_DEFPUSHBUTTON, "OK", 60, 23);
    const Canvas a = Painted(plain), b = Painted(chosen);
    // The second ring inside the outline is black only on the default button.
    EXPECT_EQ(a.At(30, 1), colour::Highlight);
    // Column 30 is the middle of the top edge, away from the corners. Row 0 is the outline and row
    // 1 the ring inside it, where the plain button has its light edge.
    EXPECT_EQ(b.At(30, 1), colour::Frame);
    EXPECT_EQ(a.At(30, 0), colour::Frame);
    EXPECT_EQ(a.At(0, 0), colour::Face) << "cut corners";
    EXPECT_GT(a.Count(draw::Rect(10, 4, 50, 19), colour::Text), 5) << "the caption";
}

TEST(ButtonPaint, PressedAndDisabledLooks)
{
    Control button = Make(Kind::Button, BS_PUSHBUTTON, "Cancel", 60, 23);
    const Canvas up = Painted(button);
    button.pressed = true;
    const Canvas down = Painted(button);
    EXPECT_EQ(up.Count(All(up), colour::Highlight) > 0, true);
    EXPECT_EQ(down.Count(All(down), colour::Highlight), 0)
        << "a pressed button shows no light edge";
    button.pressed = false;
    button.enabled = false;
    const Canvas grey = Painted(button);
    EXPECT_GT(grey.Count(draw::Rect(4, 4, 56, 19), colour::GreyText), 5);
    EXPECT_EQ(grey.Count(draw::Rect(4, 4, 56, 19), colour::Text), 0);
}

TEST(ButtonPaint, FocusDrawsADottedMark)
{
    Control button = Make(Kind::Button, BS_PUSHBUTTON, "OK", 60, 23);
    // The rectangle starts three pixels in, so the outline and the default button's second ring
    // are outside it. The count without focus is the baseline, and the test asks only for more
    // than that.
    const int before = Painted(button).Count(draw::Rect(3, 3, 57, 20), colour::Frame);
    button.focused = true;
    EXPECT_GT(Painted(button).Count(draw::Rect(3, 3, 57, 20), colour::Frame), before);
}

TEST(EditPaint, MaskedFieldShowsOnlyStars)
{
    // The masked field and the field of six real stars have the same length and caret, so equal
    // pixels mean that the password style changes the characters shown and nothing else.
    Control masked = Make(Kind::Edit, ES_PASSWORD | WS_BORDER, "secret", 120, 22);
    Control stars = Make(Kind::Edit, WS_BORDER, "******", 120, 22);
    Control plain = Make(Kind::Edit, WS_BORDER, "secret", 120, 22);
    EXPECT_EQ(controls::Shown(masked), "******");
    EXPECT_EQ(Painted(masked).Pixels(), Painted(stars).Pixels());
    EXPECT_NE(Painted(masked).Pixels(), Painted(plain).Pixels());
    const Canvas canvas = Painted(masked);
    EXPECT_EQ(canvas.At(0, 0), colour::Frame);
    EXPECT_EQ(canvas.At(60, 1), colour::WindowBackground);
    EXPECT_GT(canvas.Count(draw::Rect(2, 2, 118, 20), colour::Text), 10);
}

TEST(EditPaint, CaretOnlyWithFocus)
{
    Control edit = Make(Kind::Edit, WS_BORDER, "", 120, 22);
    // The field is empty and the rectangle leaves out the border, so text-coloured pixels here can
    // come only from the caret.
    EXPECT_EQ(Painted(edit).Count(draw::Rect(1, 1, 119, 21), colour::Text), 0);
    edit.focused = true;
    EXPECT_GT(Painted(edit).Count(draw::Rect(1, 1, 119, 21), colour::Text), 5);
    // The focus flag stays set: being disabled is enough to hide the caret.
    edit.enabled = false;
    EXPECT_EQ(Painted(edit).Count(draw::Rect(1, 1, 119, 21), colour::Text), 0);
}

TEST(EditRules, LimitAndWidthDecideWhatItTakes)
{
    Control edit = Make(Kind::Edit, ES_PASSWORD | WS_BORDER, "", 120, 22);
    edit.limit = 4;
    // EditTakes only answers whether a character would be accepted; appending it is the caller's
    // part. Four are taken, and the fifth meets the limit.
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(controls::EditTakes(edit, 'x'));
        edit.text.push_back('x');
    }
    EXPECT_FALSE(controls::EditTakes(edit, 'x')) << "the limit";

    // Without horizontal scrolling the field stops when the stars fill it.
    edit.text.clear();
    // The default limit is put back so that the width is what stops the loop below, not the four
    // characters from above.
    edit.limit = controls::DefaultEditLimit;
    while (controls::EditTakes(edit, 'W')) edit.text.push_back('W');
    // The usable width is the field less a margin on both sides. The two checks below close in on
    // the boundary: the stars shown fit in it, and one more star would not. What counts is the
    // width of the stars, not of the W's typed.
    const int room = edit.width - 2 * controls::EditMargin;
    const int star = text::Width(text::DialogFont(), "*");
    EXPECT_LE(text::Width(text::DialogFont(), controls::Shown(edit)), room);
    EXPECT_GT(text::Width(text::DialogFont(), controls::Shown(edit)) + star, room);

    Control scrolling =
        Make(Kind::Edit, ES_AUTOHSCROLL | WS_BORDER, std::string(200, 'W'), 120, 22);
    EXPECT_TRUE(controls::EditTakes(scrolling, 'W'));
}

TEST(EditPaint, ScrollingFieldKeepsTheCaretsEndInView)
{
    // Two fields that differ only in their first characters look the same once
    // the text is long enough to slide; the end of the text stays in view.
    const std::string tail(40, 'W');
    // Both texts have 3 + 40 + 3 = 46 characters and the caret at the end, far too wide for 60
    // pixels, so "abc" and "pqr" have slid out of view on the left.
    Control a = Make(Kind::Edit, ES_AUTOHSCROLL | WS_BORDER, "abc" + tail + "xyz", 60, 22);
    Control b = Make(Kind::Edit, ES_AUTOHSCROLL | WS_BORDER, "pqr" + tail + "xyz", 60, 22);
    EXPECT_EQ(Painted(a).Pixels(), Painted(b).Pixels());
    // The counterpart: a change in the last character must show, otherwise the equality above
    // could come from a field that draws no text.
    Control c = Make(Kind::Edit, ES_AUTOHSCROLL | WS_BORDER, "abc" + tail + "xyW", 60, 22);
    EXPECT_NE(Painted(a).Pixels(), Painted(c).Pixels());
    // Without the style the start stays.
    Control d = Make(Kind::Edit, WS_BORDER, "abc" + tail + "xyz", 60, 22);
    // Here the differing first characters stay visible, so the pictures differ.
    Control e = Make(Kind::Edit, WS_BORDER, "pqr" + tail + "xyz", 60, 22);
    EXPECT_NE(Painted(d).Pixels(), Painted(e).Pixels());
}

TEST(StaticPaint, AlignmentAndDisabledGrey)
{
    struct Case {
        DWORD style;
        int inkFromLeft;  // which third holds most ink: 0, 1, 2
    };
    for (const Case& c : {Case{SS_LEFT, 0}, Case{SS_CENTER, 1}, Case{SS_RIGHT, 2}}) {
        const Canvas canvas = Painted(Make(Kind::Static, c.style, "Password:", 180, 20));
        int thirds[3];
        for (int i = 0; i < 3; ++i)
            thirds[i] = canvas.Count(draw::Rect(60 * i, 0, 60 * i + 60, 20), colour::Text);
        // The label is cut into three strips of 60 columns. The distance from the array's start to
        // its largest count is the index of the strip with the most ink: 0 for left, 1 for
        // centred, 2 for right.
        EXPECT_EQ(std::max_element(thirds, thirds + 3) - thirds, c.inkFromLeft) << c.style;
    }
    Control label = Make(Kind::Static, SS_LEFT, "Password:", 80, 20);
    label.enabled = false;
    const Canvas grey = Painted(label);
    EXPECT_GT(grey.Count(All(grey), colour::GreyText), 10);
    EXPECT_EQ(grey.Count(All(grey), colour::Text), 0);
}

TEST(StaticPaint, LongTextWrapsDownTheLabel)
{
    const Canvas canvas = Painted(Make(
        Kind::Static, SS_LEFT, "The screen saver you are using is password protected.", 100, 60));
    // The first line of text takes rows 0 to 12, so ink from row 13 down means a second line. The
    // same text with the no-wrap style must leave everything below row 13 empty.
    EXPECT_GT(canvas.Count(draw::Rect(0, 13, 100, 26), colour::Text), 0) << "a second line";
    const Canvas single =
        Painted(Make(Kind::Static, SS_LEFTNOWORDWRAP,
                     "The screen saver you are using is password protected.", 100, 60));
    EXPECT_EQ(single.Count(draw::Rect(0, 13, 100, 60), colour::Text), 0);
}

TEST(ButtonPaint, CheckMarksShowTheCheckAndGreyWhenDisabled)
{
    struct Case {
        DWORD style;
        const char* text;
    };
    for (const Case& c :
         {Case{BS_AUTOCHECKBOX, "&Password Protected"}, Case{BS_AUTORADIOBUTTON, "Bugify"}}) {
        Control button = Make(Kind::Button, c.style, c.text, 120, 24);
        // The mark's own outline may put text-coloured pixels in here, so the unchecked count is
        // taken first and the check must add more than three to it.
        const RECT mark = draw::Rect(2, 7, 11, 17);  // inside the square or circle
        const int clear = Painted(button).Count(mark, colour::Text);
        button.check = 1;
        EXPECT_GT(Painted(button).Count(mark, colour::Text), clear + 3) << c.style;
        // Columns from 18 on lie right of the mark and hold the caption alone. The disabled checks
        // below use the same strip, so they say nothing about the colour of the mark itself.
        EXPECT_GT(Painted(button).Count(draw::Rect(18, 0, 120, 24), colour::Text), 10)
            << "the caption";
        button.enabled = false;
        const Canvas grey = Painted(button);
        EXPECT_EQ(grey.Count(draw::Rect(18, 0, 120, 24), colour::Text), 0) << c.style;
        EXPECT_GT(grey.Count(draw::Rect(18, 0, 120, 24), colour::GreyText), 10) << c.style;
    }
}

TEST(ButtonPaint, GroupBoxIsAFrameWithItsTitleAndAnEmptyInside)
{
    const Control box = Make(Kind::Button, BS_GROUPBOX, "Effects", 72, 100);
    const Canvas canvas = Painted(box);
    const int titleHeight = controls::GroupBoxTitleHeight();
    EXPECT_GT(canvas.Count(draw::Rect(6, 0, 60, titleHeight), colour::Text), 10) << "the title";
    EXPECT_GT(canvas.Count(draw::Rect(0, titleHeight, 2, 100), colour::Shadow), 50)
        << "the left edge";
    const RECT inside = draw::Rect(controls::GroupBoxEdge, titleHeight, 72 - controls::GroupBoxEdge,
                                   100 - controls::GroupBoxEdge);
    // The count must equal the whole area of the inner rectangle, so a single pixel of another
    // colour inside the box fails the test. Controls placed in the box rely on that empty space.
    EXPECT_EQ(canvas.Count(inside, colour::Face),
              (inside.right - inside.left) * (inside.bottom - inside.top));
}

TEST(ScrollBarPaint, TheThumbFollowsThePositionAndTheDrag)
{
    Control bar = Make(Kind::ScrollBar, SBS_HORZ, "", 117, 19);
    bar.minimum = 0;
    bar.maximum = 20;
    // Lays the bar out for a given position without storing it in the control, so the checks below
    // can try positions freely.
    const auto thumbAt = [&](int position) {
        return controls::LayOutScrollBar(bar, position).thumbLeft;
    };
    EXPECT_EQ(thumbAt(0), controls::LayOutScrollBar(bar, 0).troughLeft);
    // At the maximum it is the thumb's right edge that meets the end of the trough, so the thumb's
    // left travels the trough less the thumb's own width.
    EXPECT_EQ(thumbAt(20) + controls::LayOutScrollBar(bar, 20).thumbWidth,
              controls::LayOutScrollBar(bar, 20).troughRight);
    EXPECT_EQ(thumbAt(-5), thumbAt(0)) << "clamped";
    // Turning a position into pixels and back must lose nothing. The 21 positions need 21
    // different thumb places, so the thumb must have at least 20 pixels to travel on this bar.
    for (int position = 0; position <= 20; ++position) {
        EXPECT_EQ(controls::ScrollPositionAt(bar, thumbAt(position)), position) << position;
    }
    // The thumb is drawn where the position puts it, or where a drag holds it.
    const auto faceIn = [](const Canvas& canvas, int left) {
        // Samples a patch of 7 by 12 pixels a little inside the thumb's left edge, which avoids
        // the thumb's border. Thumb and trough are told apart by how much face colour the patch
        // holds.
        return canvas.Count(draw::Rect(left + 3, 3, left + 10, 15), colour::Face);
    };
    bar.position = 3;
    const Canvas still = Painted(bar);
    // While the thumb is held, Paint goes by trackPosition; position itself is still 3.
    bar.held = controls::ScrollPart::Thumb;
    bar.trackPosition = 17;
    const Canvas dragged = Painted(bar);
    EXPECT_GT(faceIn(still, thumbAt(3)), faceIn(still, thumbAt(17)) + 10);
    EXPECT_GT(faceIn(dragged, thumbAt(17)), faceIn(dragged, thumbAt(3)) + 10);
    // An empty range draws no thumb.
    bar.held = controls::ScrollPart::None;
    bar.maximum = 0;
    EXPECT_EQ(controls::LayOutScrollBar(bar, 0).thumbWidth, 0);
}

TEST(SystemIcons, LoadIconGivesSmallHandlesWithPictures)
{
    // LoadIcon is expected to give a nonzero handle of its own for each known icon and 0 for an
    // unknown one. Picture turns a handle back into its pixels and gives null for handle 0.
    const HICON hand = LoadIcon(0, IDI_HAND);
    const HICON exclamation = LoadIcon(0, IDI_EXCLAMATION);
    EXPECT_NE(hand, 0);
    EXPECT_NE(exclamation, 0);
    EXPECT_NE(hand, exclamation);
    EXPECT_LT(hand, 256);
    EXPECT_EQ(LoadIcon(0, 0x7F7F), 0);
    EXPECT_EQ(system_icons::Picture(0), nullptr);

    struct Case {
        HICON icon;
        BYTE mainColour;
    };
    for (const Case& c : {Case{hand, colour::Red}, Case{exclamation, colour::Yellow}}) {
        const system_icons::IconPicture* picture = system_icons::Picture(c.icon);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(picture->size(), 32u * 32u);
        Canvas canvas(32, 32, colour::Face);
        system_icons::Draw(canvas, 0, 0, c.icon);
        EXPECT_GT(canvas.Count(All(canvas), c.mainColour), 150);
        EXPECT_GT(canvas.Count(All(canvas), colour::Black), 40);  // outline and marks
        // Draw leaves the canvas untouched where the picture has no pixel, which is why the face
        // colour remains around the shape.
        EXPECT_GT(canvas.Count(All(canvas), colour::Face), 20);   // the corners show through
    }
    // Drawing at an offset clips at the canvas edge.
    Canvas small(20, 20, colour::Face);
    // At offset 10 on a canvas of 20, only the top left 10 by 10 pixels of the picture fit; the
    // rest must be dropped without writing past the edge.
    system_icons::Draw(small, 10, 10, hand);
    EXPECT_GT(small.Count(All(small), colour::Red), 0);
}

}  // namespace
