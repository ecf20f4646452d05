// The text layer's faces read from a face file with FreeType.
//
// The face file is found at run time: $ORVANE_FONT when set, else a short list
// of standard places for DejaVu Sans (the condensed face first).
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdlib>
#include <string>

#include "platform/code_page.h"
#include "platform/drawing/text_face.h"

namespace text {

namespace {

constexpr std::array<const char*, 6> FaceFolders{
    "/usr/share/fonts/truetype/dejavu/",   "/usr/share/fonts/TTF/",      "/usr/share/fonts/dejavu/",
    "/usr/share/fonts/dejavu-sans-fonts/", "/usr/share/fonts/truetype/", "/usr/local/share/fonts/",
};

std::vector<std::string> Candidates(bool bold)
{
    if (const char* chosen = std::getenv("ORVANE_FONT"); chosen != nullptr && *chosen != '\0') {
        return {chosen};  // an explicit choice is the only one tried
    }
    // The condensed face first: the dialogs were laid out for a narrow 8-point
    // face, and the ordinary one makes labels such as "Number of Waves" wrap.
    std::vector<std::string> paths;
    for (const char* folder : FaceFolders) {
        if (bold) paths.push_back(std::string(folder) + "DejaVuSansCondensed-Bold.ttf");
        paths.push_back(std::string(folder) + "DejaVuSansCondensed.ttf");
    }
    for (const char* folder : FaceFolders) {
        if (bold) paths.push_back(std::string(folder) + "DejaVuSans-Bold.ttf");
        paths.push_back(std::string(folder) + "DejaVuSans.ttf");
    }
    return paths;
}

// A face with a FreeType library of its own, which goes with it.
class FreeTypeFace : public Face {
public:
    FreeTypeFace(FT_Library library, FT_Face face) : library_(library), face_(face) {}
    ~FreeTypeFace() override
    {
        FT_Done_Face(face_);
        FT_Done_FreeType(library_);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;

    int Ascent() const override
    {
        return static_cast<int>((face_->size->metrics.ascender + 63) / 64);
    }
    int Descent() const override
    {
        return static_cast<int>((-face_->size->metrics.descender + 63) / 64);
    }

    Glyph Render(unsigned char c) const override
    {
        Glyph glyph;
        const FT_UInt index = FT_Get_Char_Index(face_, code_page::ToUnicode(c));
        if (FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
        const FT_GlyphSlot loaded = face_->glyph;
        glyph.advance = static_cast<int>((loaded->advance.x + 32) >> 6);
        glyph.left = loaded->bitmap_left;
        glyph.top = loaded->bitmap_top;
        const FT_Bitmap& bitmap = loaded->bitmap;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.rows = static_cast<int>(bitmap.rows);
        glyph.bits.assign(static_cast<size_t>(glyph.width * glyph.rows), false);
        for (int row = 0; row < glyph.rows; ++row) {
            const unsigned char* line = bitmap.buffer + row * bitmap.pitch;
            for (int column = 0; column < glyph.width; ++column) {
                const bool inked = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                                       ? (line[column >> 3] & (0x80 >> (column & 7))) != 0
                                       : line[column] >= 128;  // grey: threshold at half
                glyph.bits[static_cast<size_t>(row * glyph.width + column)] = inked;
            }
        }
        return glyph;
    }

private:
    FT_Library library_;
    FT_Face face_;
};

}  // namespace

std::unique_ptr<Face> OpenFace(int pointSize, bool bold)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    for (const std::string& path : Candidates(bold)) {
        FT_Face opened = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &opened) != 0) continue;
        if (FT_Set_Char_Size(opened, 0, pointSize * 64, 96, 96) != 0) {
            FT_Done_Face(opened);
            continue;
        }
        return std::make_unique<FreeTypeFace>(library, opened);
    }
    FT_Done_FreeType(library);
    return nullptr;
}

}  // namespace text
