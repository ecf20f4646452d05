// The web build's baked faces: every glyph and metric that orvane-glyphs
// wrote reads back exactly as the face file draws it here, and a size that
// was not baked has no face.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/drawing/baked_text/baked_glyphs.h"
#include "platform/drawing/text_face.h"

namespace {

// Compares two sources of the same glyphs: the table built into the program and the face file
// drawn afresh. For each table entry the test opens both faces with the same size and weight, then
// compares the metrics and the glyph of each byte value. The second test asks for sizes that the
// table lacks and expects null.
TEST(BakedTextTest, EveryBakedGlyphIsTheFaceFilesOwn)
{
    // An empty table would skip the loop and let the test pass without comparing anything.
    ASSERT_GT(baked_text::FaceCount, 0);
    for (int i = 0; i < baked_text::FaceCount; ++i) {
        const baked_text::BakedFace& table = baked_text::Faces[i];
        // Labels failures by size and weight: a bold 12 reads "12b".
        const std::string name = std::to_string(table.pointSize) + (table.bold ? "b" : "");
        const std::unique_ptr<text::Face> file = text::OpenFace(table.pointSize, table.bold);
        ASSERT_NE(file, nullptr) << name;
        const std::unique_ptr<text::Face> baked = baked_text::OpenFace(
            baked_text::Faces, baked_text::FaceCount, table.pointSize, table.bold);
        ASSERT_NE(baked, nullptr) << name;
        EXPECT_EQ(baked->Ascent(), file->Ascent()) << name;
        EXPECT_EQ(baked->Descent(), file->Descent()) << name;
        // The loop uses an int because an unsigned char could never reach 256 to end it.
        for (int c = 0; c < 256; ++c) {
            const text::Glyph want = file->Render(static_cast<unsigned char>(c));
            const text::Glyph got = baked->Render(static_cast<unsigned char>(c));
            EXPECT_EQ(got.left, want.left) << name << " byte " << c;
            EXPECT_EQ(got.top, want.top) << name << " byte " << c;
            EXPECT_EQ(got.width, want.width) << name << " byte " << c;
            EXPECT_EQ(got.rows, want.rows) << name << " byte " << c;
            EXPECT_EQ(got.advance, want.advance) << name << " byte " << c;
            EXPECT_EQ(got.bits, want.bits) << name << " byte " << c;
        }
    }
}

TEST(BakedTextTest, ASizeNotBakedHasNoFace)
{
    EXPECT_EQ(baked_text::OpenFace(baked_text::Faces, baked_text::FaceCount, 9, false), nullptr);
    EXPECT_EQ(baked_text::OpenFace(baked_text::Faces, baked_text::FaceCount, 10, false), nullptr);
}

}  // namespace
