// The text layer's faces looked up in baked glyph tables. A size or weight
// that was not baked has no face, so its text falls back to boxes as it would
// on a system without fonts.
#include "platform/baked_text/baked_glyphs.h"
#include "platform/text_face.h"

namespace text {

namespace {

class BakedTableFace : public Face {
public:
    explicit BakedTableFace(const baked_text::BakedFace& face) : face_(face) {}

    int Ascent() const override { return face_.ascent; }
    int Descent() const override { return face_.descent; }

    Glyph Render(unsigned char c) const override
    {
        const baked_text::BakedGlyph& baked = face_.glyphs[c];
        Glyph glyph;
        glyph.left = baked.left;
        glyph.top = baked.top;
        glyph.width = baked.width;
        glyph.rows = baked.rows;
        glyph.advance = baked.advance;
        glyph.bits.resize(static_cast<size_t>(glyph.width * glyph.rows));
        for (size_t i = 0; i < glyph.bits.size(); ++i) {
            const uint32_t bit = baked.firstBit + static_cast<uint32_t>(i);
            glyph.bits[i] = (face_.bits[bit >> 3] & (0x80 >> (bit & 7))) != 0;
        }
        return glyph;
    }

private:
    const baked_text::BakedFace& face_;
};

}  // namespace

std::unique_ptr<Face> OpenFace(int pointSize, bool bold)
{
    for (int i = 0; i < baked_text::FaceCount; ++i) {
        const baked_text::BakedFace& face = baked_text::Faces[i];
        if (face.pointSize == pointSize && face.bold == bold) return std::make_unique<BakedTableFace>(face);
    }
    return nullptr;
}

}  // namespace text
