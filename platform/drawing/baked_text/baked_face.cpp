// Faces read from baked glyph tables.
#include "platform/drawing/baked_text/baked_glyphs.h"
#include "platform/drawing/text_face.h"

namespace baked_text {

namespace {

// Keeps a reference to the table, not a copy, so the BakedFace and the arrays it points to must
// outlive this object.
class BakedTableFace : public text::Face {
public:
    explicit BakedTableFace(const BakedFace& face) : face_(face) {}

    int Ascent() const override { return face_.ascent; }
    int Descent() const override { return face_.descent; }

    text::Glyph Render(unsigned char c) const override
    {
        const BakedGlyph& baked = face_.glyphs[c];
        text::Glyph glyph;
        glyph.left = baked.left;
        glyph.top = baked.top;
        glyph.width = baked.width;
        glyph.rows = baked.rows;
        glyph.advance = baked.advance;
        glyph.bits.resize(static_cast<size_t>(glyph.width * glyph.rows));
        for (size_t i = 0; i < glyph.bits.size(); ++i) {
            // Glyphs are packed without padding between rows and may start in mid-byte. With
            // firstBit 10, pixel 3 is bit 13: byte 1, mask 0x80 >> 5 = 0x04.
            const uint32_t bit = baked.firstBit + static_cast<uint32_t>(i);
            glyph.bits[i] = (face_.bits[bit >> 3] & (0x80 >> (bit & 7))) != 0;
        }
        return glyph;
    }

private:
    const BakedFace& face_;
};

}  // namespace

std::unique_ptr<text::Face> OpenFace(const BakedFace* faces, int count, int pointSize, bool bold)
{
    // Only an exact size and weight will do; no nearby size is substituted, and the first match
    // wins.
    for (int i = 0; i < count; ++i) {
        if (faces[i].pointSize == pointSize && faces[i].bold == bold) {
            return std::make_unique<BakedTableFace>(faces[i]);
        }
    }
    return nullptr;
}

}  // namespace baked_text
