// Text: the face is found, measured and drawn in one colour; layout wraps and
// takes mnemonics out; with no face the fonts still answer; the string calls
// follow ASCII case rules.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/drawing/draw.h"
#include "platform/drawing/text.h"
#include "platform/windows/user.h"

namespace {

using draw::Canvas;
namespace colour = draw::colour;

// Points ORVANE_FONT somewhere for one test, then puts it back.
class FontOverride {
public:
    explicit FontOverride(const char* path)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not outlive a change to the variable. had_ keeps "not set" apart from "set to
        // an empty string".
        if (const char* old = std::getenv("ORVANE_FONT")) saved_ = old, had_ = true;
        setenv("ORVANE_FONT", path, 1);
        // The reset comes after the variable is set, so the next font lookup starts over with the
        // new path.
        text::ResetForTests();
    }
    ~FontOverride()
    {
        // A variable that was absent is removed again, not left empty; the reset must again come
        // last.
        if (had_)
            setenv("ORVANE_FONT", saved_.c_str(), 1);
        else
            unsetenv("ORVANE_FONT");
        text::ResetForTests();
    }

private:
    std::string saved_;
    bool had_ = false;
};

TEST(TextFont, DialogFontHasTheDialogMetrics)
{
    const text::Font& font = text::DialogFont();
    // Fatal on purpose: the box fallback also reports a line height of 13, so the height check
    // alone could pass with no face loaded.
    ASSERT_TRUE(text::HasFace(font)) << "DejaVu Sans is expected on the build machine";
    const text::Metrics metrics = text::MetricsOf(font);
    EXPECT_NEAR(metrics.lineHeight, 13, 1);
    EXPECT_NEAR(metrics.averageWidth, 6, 1);
    // The division is in whole numbers: with a line height of 13, the ascent must lie from 7 to
    // 12.
    EXPECT_GT(metrics.ascent, metrics.lineHeight / 2);
    EXPECT_LT(metrics.ascent, metrics.lineHeight);
}

TEST(TextFont, WidthGrowsWithTheText)
{
    const text::Font& font = text::DialogFont();
    EXPECT_EQ(text::Width(font, ""), 0);
    EXPECT_GT(text::Width(font, "W"), text::Width(font, "i"));
    // Holds only while each character adds its own whole advance; kerning or a carried fraction
    // between "b" and "c" would break the sum.
    EXPECT_EQ(text::Width(font, "ab") + text::Width(font, "cd"), text::Width(font, "abcd"));
    EXPECT_GT(text::Width(font, "Password:"), 0);
    // Taking 1 off turns "greater" into "at least": equal widths pass.
    EXPECT_GT(text::Width(text::Get(8, true), "Password:"), text::Width(font, "Password:") - 1);
}

TEST(TextFont, DrawsOnlyTheColourGivenInsideTheLine)
{
    const text::Font& font = text::DialogFont();
    Canvas canvas(100, 20, colour::Face);
    text::DrawLine(font, canvas, 2, 2, "Hello", colour::Black);
    const int width = text::Width(font, "Hello");
    const int line = text::MetricsOf(font).lineHeight;
    // The box starts at the drawing position and spans the measured width and line height.
    // Comparing its count with the whole canvas shows that no ink falls outside what Width and
    // MetricsOf promise.
    const int inked = canvas.Count(draw::Rect(2, 2, 2 + width, 2 + line), colour::Black);
    EXPECT_GT(inked, 20);
    EXPECT_EQ(canvas.Count(draw::Rect(0, 0, 100, 20), colour::Black), inked);
    // No blending: the canvas holds the face and the ink and nothing else.
    EXPECT_EQ(inked + canvas.Count(draw::Rect(0, 0, 100, 20), colour::Face), 100 * 20);
}

TEST(TextFont, HighBytesAreDrawnOrSkippedWithoutHarm)
{
    Canvas canvas(60, 20, colour::Face);
    text::DrawLine(text::DialogFont(), canvas, 0, 0, "\xe9\x80\x81\xff", colour::Black);
    // Some ink must appear, but the test leaves open which of the four bytes made it.
    EXPECT_GT(canvas.Count(draw::Rect(0, 0, 60, 20), colour::Black), 0);
}

TEST(TextFont, MissingFaceFallsBackToBoxes)
{
    // Must come before DialogFont, so that the font is looked up while the path leads nowhere.
    FontOverride none("/nonexistent/orvane-font.ttf");
    const text::Font& font = text::DialogFont();
    EXPECT_FALSE(text::HasFace(font));
    EXPECT_EQ(text::MetricsOf(font).lineHeight, 13);
    EXPECT_EQ(text::Width(font, "abc"), 3 * text::MetricsOf(font).averageWidth);
    Canvas canvas(40, 16, colour::Face);
    text::DrawLine(font, canvas, 0, 0, "* *", colour::Black);
    // The fallback cells are six pixels wide: columns 0 to 5 hold the first star, 6 to 11 the
    // blank.
    EXPECT_GT(canvas.Count(draw::Rect(0, 0, 6, 16), colour::Black), 0);   // the first '*'
    EXPECT_EQ(canvas.Count(draw::Rect(6, 0, 12, 16), colour::Black), 0);  // the blank
    // Nothing is checked afterwards; this only runs wrapping and drawing without a face to the
    // end.
    text::DrawInRect(font, canvas, draw::Rect(0, 0, 40, 16), "long text that wraps", {},
                     colour::Black);
}

TEST(TextFont, OverrideChoosesTheFace)
{
    FontOverride bold("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    const int boldWidth = text::Width(text::DialogFont(), "Password protected");
    // The bold width is already held as a number, so the fonts can be dropped. The next DialogFont
    // call then finds the default face, even if the variable was set before the test.
    text::ResetForTests();
    unsetenv("ORVANE_FONT");
    EXPECT_GT(boldWidth, text::Width(text::DialogFont(), "Password protected"));
}

TEST(TextLayout, WrapsAtBlanksToFitTheWidth)
{
    const text::Font& font = text::DialogFont();
    const std::string prompt =
        "The screen saver you are using is password protected.  You must type in the screen "
        "saver password to turn off the screen saver.";
    // A horizontal dialog unit is a quarter of the average character width: 140 * 6 / 4 = 210
    // pixels.
    const int width = 210;  // 140 dialog units
    const auto lines = text::LayOut(font, prompt, width, {});
    ASSERT_GE(lines.size(), 3u);
    // A vertical unit is an eighth of the line height: 40 * 13 / 8 = 65 pixels, or five lines of
    // 13.
    EXPECT_LE(lines.size(), 5u);  // fits the 40-unit-high label
    std::string joined;
    for (const text::Line& line : lines) {
        EXPECT_LE(text::Width(font, line.text), width) << line.text;
        EXPECT_FALSE(line.text.empty());
        EXPECT_NE(line.text.front(), ' ');
        EXPECT_NE(line.text.back(), ' ');
        joined += joined.empty() ? line.text : " " + line.text;
    }
    // Only blanks at the breaks go; the two after the full stop stay unless broken there.
    std::string squeezed = prompt;
    // A break after "protected." drops both blanks and the joining puts one back, so the expected
    // text must lose one there too.
    if (joined.find(".  You") == std::string::npos) squeezed.replace(squeezed.find(".  "), 3, ". ");
    EXPECT_EQ(joined, squeezed);
}

TEST(TextLayout, Cases)
{
    const text::Font& font = text::DialogFont();
    struct Case {
        const char* text;
        int width;
        text::Layout layout;
        std::vector<std::string> lines;
    };
    text::Layout noWrap;
    noWrap.wrap = false;
    text::Layout noPrefix;
    noPrefix.prefix = false;
    // Width 500 leaves line ends as the only breaks, while width 1 is too narrow for any letter,
    // yet each line still takes one. Empty text gives one empty line, not none.
    const Case cases[] = {
        {"Incorrect password;\n\nCheck", 500, {}, {"Incorrect password;", "", "Check"}},
        {"one\r\ntwo", 500, {}, {"one", "two"}},
        {"a b c d e f", 1, {}, {"a", "b", "c", "d", "e", "f"}},
        {"abcdef", 1, {}, {"a", "b", "c", "d", "e", "f"}},  // a word wider than the line is broken
        {"one two three", 1, noWrap, {"one two three"}},
        {"&Save && quit", 500, {}, {"Save & quit"}},
        {"&Save", 500, noPrefix, {"&Save"}},
        {"", 100, {}, {""}},
    };
    for (const Case& c : cases) {
        const auto lines = text::LayOut(font, c.text, c.width, c.layout);
        std::vector<std::string> texts;
        for (const text::Line& line : lines) texts.push_back(line.text);
        EXPECT_EQ(texts, c.lines) << c.text;
    }
    // The underline is an index into the text with the marks removed: "Sa&ve" becomes "Save",
    // where "v" is at 2. A doubled ampersand marks nothing, hence -1.
    EXPECT_EQ(text::LayOut(font, "&Save", 500, {})[0].underline, 0);
    EXPECT_EQ(text::LayOut(font, "Sa&ve", 500, {})[0].underline, 2);
    EXPECT_EQ(text::LayOut(font, "a && b", 500, {})[0].underline, -1);
}

TEST(TextLayout, DrawInRectAlignsAndClips)
{
    const text::Font& font = text::DialogFont();
    const RECT box = draw::Rect(10, 10, 110, 24);
    for (text::Align align : {text::Align::Left, text::Align::Centre, text::Align::Right}) {
        Canvas canvas(120, 40, colour::Face);
        text::Layout layout;
        layout.align = align;
        text::DrawInRect(font, canvas, box, "OK\nsecond line is clipped", layout, colour::Black);
        // The box is split into columns of 33, 34 and 33 pixels, and "OK" should put most of its
        // ink in the one its alignment names.
        const int left = canvas.Count(draw::Rect(10, 10, 43, 24), colour::Black);
        const int middle = canvas.Count(draw::Rect(43, 10, 77, 24), colour::Black);
        const int right = canvas.Count(draw::Rect(77, 10, 110, 24), colour::Black);
        const int all = canvas.Count(draw::Rect(0, 0, 120, 40), colour::Black);
        EXPECT_EQ(left + middle + right, all) << "nothing outside the rectangle";
        const int most = std::max({left, middle, right});
        EXPECT_EQ(align == text::Align::Left     ? left
                  : align == text::Align::Centre ? middle
                                                 : right,
                  most);
    }
}

TEST(TextLayout, MnemonicIsTheLetterAfterOneAmpersand)
{
    EXPECT_EQ(text::Mnemonic("&Password:"), 'P');
    EXPECT_EQ(text::Mnemonic("Pass&word"), 'W');
    // The doubled ampersand is passed over as a pair, so the search goes on to the single one
    // before "c". The result is upper case whatever the text holds.
    EXPECT_EQ(text::Mnemonic("Fish && &chips"), 'C');
    EXPECT_EQ(text::Mnemonic("Fish && chips"), 0);
    EXPECT_EQ(text::Mnemonic("trailing&"), 0);
}

TEST(TextFunctions, CompareIgnoringAsciiCase)
{
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // Bytes above ASCII are compared unfolded, so \xe9 and \xc9 differ. "[" is 91, between "A" at
    // 65 and "a" at 97, so folding to lower case would flip that result.
    const Case cases[] = {
        {"Password", "PASSWORD", 0},
        {"abc", "abd", -1},
        {"b", "A", 1},
        {"", "", 0},
        {"ab", "abc", -1},
        {"\xe9", "\xc9", 1},
        {"\xe9", "\xe9", 0},
        {"[", "a", 1},  // folds to upper case: "[" sorts after "A"
    };
    for (const Case& c : cases) {
        const int result = lstrcmpi(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign matters: 7 would give 1 - 0 = 1.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " / " << c.b;
    }
}

TEST(TextFunctions, LengthAndUpperCase)
{
    EXPECT_EQ(lstrlen("control.ini"), 11);
    EXPECT_EQ(lstrlen(""), 0);
    EXPECT_EQ(lstrlen(nullptr), 0);
    // A writable array, because AnsiUpper changes the text in place and returns the same pointer.
    // "{" comes right after "z" in ASCII and so catches a range that runs one too far.
    char text[] = "Screen saver \xe9t\xe9 z{";
    EXPECT_EQ(AnsiUpper(text), text);
    EXPECT_STREQ(text, "SCREEN SAVER \xe9T\xe9 Z{");
}

}  // namespace
