// The scale for ordinary windows: where it comes from, its limits, and the
// monitor it must fit.
#include <gtest/gtest.h>

#include "platform/pixels/scale.h"

namespace {

using std::nullopt;

constexpr scale::Size Dialog{438, 244};
// Large enough for the dialog at scale 3, 1314x732, so with this monitor the sources alone decide.
constexpr scale::Size Uhd{3840, 2160};

TEST(ScaleTest, ChoosesFromTheFirstSourceThatHoldsAWholeNumber)
{
    struct Case {
        const char* name;
        scale::Sources sources;
        scale::Size monitor;
        int scale;
    };
    // The sources stand in the order ORVANE_SCALE, GDK_SCALE, Xft.dpi, then the native Wayland
    // flag. A dpi is divided by 96 and rounded: 120 gives 1.25 and so 1, 144 gives 1.5 and so 2,
    // and 384 gives 4, held at 3. For the fit, scale 3 needs 1314x732, too much for 1024x600,
    // while scale 2 needs 876x488 and fits; 800x480 is too narrow for that, which leaves 1.
    const Case cases[] = {
        {"nothing set", {}, Uhd, 1},
        {"Xft.dpi 96", {nullopt, nullopt, "96"}, Uhd, 1},
        {"Xft.dpi 120 rounds down", {nullopt, nullopt, "120"}, Uhd, 1},
        {"Xft.dpi 144 rounds half up", {nullopt, nullopt, "144"}, Uhd, 2},
        {"Xft.dpi 192", {nullopt, nullopt, "192"}, Uhd, 2},
        {"Xft.dpi 240 rounds half up", {nullopt, nullopt, "240"}, Uhd, 3},
        {"Xft.dpi 288", {nullopt, nullopt, "288"}, Uhd, 3},
        {"Xft.dpi 384 is held at the largest", {nullopt, nullopt, "384"}, Uhd, 3},
        {"Xft.dpi not a number", {nullopt, nullopt, "high"}, Uhd, 1},
        {"GDK_SCALE before Xft.dpi", {nullopt, "1", "192"}, Uhd, 1},
        {"GDK_SCALE not whole: Xft.dpi", {nullopt, "1.5", "192"}, Uhd, 2},
        {"ORVANE_SCALE before all", {"3", "1", "96"}, Uhd, 3},
        {"ORVANE_SCALE 1 keeps it sharp at any dpi", {"1", nullopt, "288"}, Uhd, 1},
        {"ORVANE_SCALE above the largest", {"8", nullopt, nullopt}, Uhd, 3},
        {"ORVANE_SCALE 0 is passed over", {"0", "2", nullopt}, Uhd, 2},
        {"ORVANE_SCALE not a number is passed over", {"2x", nullopt, "288"}, Uhd, 3},
        {"ORVANE_SCALE empty is passed over", {"", nullopt, nullopt}, Uhd, 1},
        {"stepped down to fit a small screen", {"3", nullopt, nullopt}, {1024, 600}, 2},
        {"to 1 on a screen only the dialog fits", {"3", nullopt, nullopt}, {800, 480}, 1},
        {"not below 1 on a screen it does not fit", {"2", nullopt, nullopt}, {320, 200}, 1},
        {"native Wayland: the compositor scales", {"2", "2", "192", true}, Uhd, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(scale::Choose(c.sources, Dialog, c.monitor), c.scale) << c.name;
}

TEST(ScaleTest, ReadsOneResourceFromTheDatabase)
{
    // Xft.dpiX begins with the other name, so a name has to match up to its colon. The tab or
    // space after the colon is not part of the value.
    const std::string database =
        "Xft.antialias:\t1\nXft.dpi:\t192\nXft.dpiX:\t100\n*foreground: black\n";
    EXPECT_EQ(scale::Resource(database, "Xft.dpi"), "192");
    // The asterisk is matched as a plain character, not as a wildcard.
    EXPECT_EQ(scale::Resource(database, "*foreground"), "black");
    EXPECT_EQ(scale::Resource(database, "Xft.hinting"), nullopt);
    EXPECT_EQ(scale::Resource("", "Xft.dpi"), nullopt);
}

}  // namespace
