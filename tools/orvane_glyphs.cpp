// orvane-glyphs: rasterises the text layer's faces into a C++ source of glyph
// tables (platform/drawing/baked_text/baked_glyphs.h), for a build that cannot read
// face files. Usage: orvane-glyphs OUTPUT.cpp SIZE... where a SIZE is a point
// size, followed by "b" for the bold weight ("8", "8b", "10b").
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/drawing/text_face.h"

namespace {

// Returns the exit code, so main can print and leave in one statement.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "orvane-glyphs: %s\n", message.c_str());
    return 2;
}

// Takes one or two digits and an optional final "b": "10b" gives 10 and bold. The length limit
// keeps std::stoi in range; "b" alone and "0" are refused.
bool ParseSize(const std::string& word, int& pointSize, bool& bold)
{
    bold = !word.empty() && word.back() == 'b';
    const std::string digits = bold ? word.substr(0, word.size() - 1) : word;
    if (digits.empty() || digits.size() > 2 ||
        digits.find_first_not_of("0123456789") != digits.npos) {
        return false;
    }
    pointSize = std::stoi(digits);
    return pointSize > 0;
}

bool Fits(int value, int low, int high) { return value >= low && value <= high; }

// One face's tables; false when a glyph's numbers do not fit them.
bool WriteFace(std::ostream& out, const text::Face& face, const std::string& name)
{
    // All 256 glyphs share one run of bits, without padding between rows or glyphs; `count` is the
    // run's length so far.
    std::vector<uint8_t> bits;
    uint32_t count = 0;
    std::ostringstream glyphs;
    for (int c = 0; c < 256; ++c) {
        const text::Glyph glyph = face.Render(static_cast<unsigned char>(c));
        if (!Fits(glyph.left, -128, 127) || !Fits(glyph.top, -128, 127) ||
            !Fits(glyph.width, 0, 255) || !Fits(glyph.rows, 0, 255) ||
            !Fits(glyph.advance, 0, 255)) {
            return false;
        }
        // `count` is still the offset of this glyph's first bit. After a first glyph of 35 bits
        // the second starts at 35: byte 4, mask 0x80 >> 3.
        glyphs << "    {" << glyph.left << ", " << glyph.top << ", " << glyph.width << ", "
               << glyph.rows << ", " << glyph.advance << ", " << count << "},\n";
        for (const bool inked : glyph.bits) {
            if (count % 8 == 0) bits.push_back(0);
            if (inked) bits.back() = static_cast<uint8_t>(bits.back() | (0x80 >> (count % 8)));
            ++count;
        }
    }
    // Written after the loop, so a glyph that does not fit leaves `out` untouched.
    out << "const BakedGlyph " << name << "Glyphs[256] = {\n" << glyphs.str() << "};\n";
    out << "const uint8_t " << name << "Bits[] = {";
    for (size_t i = 0; i < bits.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << int{bits[i]} << ",";
    // The closing 0 keeps the array from being empty, which C++ does not allow, when the glyphs
    // have no bits.
    out << "\n    0};\n\n";
    return true;
}

}  // namespace

// Builds the whole source in memory before touching the disk, so a bad size or a missing face
// leaves the output file as it was. Faces keep the order of the command line.
int main(int argc, char** argv)
{
    if (argc < 3) return Fail("usage: orvane-glyphs OUTPUT.cpp SIZE... (a SIZE is e.g. 8 or 8b)");
    const std::string output = argv[1];
    std::ostringstream source;
    source
        << "// Made by orvane-glyphs from the native build's faces; not to be edited.\n"
        << "#include \"platform/drawing/baked_text/baked_glyphs.h\"\n\nnamespace baked_text {\n\n"
        << "namespace {\n\n";
    // The entries of Faces collect apart from the tables, because the array must follow all the
    // tables it names.
    std::ostringstream faces;
    for (int i = 2; i < argc; ++i) {
        int pointSize = 0;
        bool bold = false;
        if (!ParseSize(argv[i], pointSize, bold))
            return Fail(std::string("not a size: '") + argv[i] + "'");
        const std::unique_ptr<text::Face> face = text::OpenFace(pointSize, bold);
        if (face == nullptr)
            return Fail(std::string("no face file for size ") + argv[i] + " (set ORVANE_FONT)");
        // Numbered by position, so a size given twice still gets distinct names.
        const std::string name = "Face" + std::to_string(i - 2);
        if (!WriteFace(source, *face, name))
            return Fail(std::string("a glyph of size ") + argv[i] + " is too large");
        faces << "    {" << pointSize << ", " << (bold ? "true" : "false") << ", " << face->Ascent()
              << ", " << face->Descent() << ", " << name << "Glyphs, " << name << "Bits},\n";
    }
    source << "}  // namespace\n\nconst BakedFace Faces[] = {\n"
           << faces.str() << "};\n"
           << "const int FaceCount = " << (argc - 2) << ";\n\n}  // namespace baked_text\n";

    // Written beside the target and renamed, so a failed run leaves no half file.
    const std::string temporary = output + ".part";
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << source.str();
    // Closed before the check, so that an error in writing out the last buffered bytes shows in
    // the stream's state too.
    file.close();
    if (!file || std::rename(temporary.c_str(), output.c_str()) != 0) {
        // Reached when the write or the rename failed; either way the partial file is removed.
        std::remove(temporary.c_str());
        return Fail("cannot write '" + output + "'");
    }
    return 0;
}
