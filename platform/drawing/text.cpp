/*
 * Turns byte strings into pixels of one palette entry, using fonts cached by size and weight. Get
 * makes a font at its first request, and the font renders each glyph when it is first measured or
 * drawn. LayOut strips the prefix marks of each paragraph and wraps what is left; DrawInRect draws
 * those lines on a scratch canvas and copies the drawn pixels out. Measuring and drawing use the
 * same advances, so wrapping and alignment agree with what appears.
 */
#include "platform/drawing/text.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/drawing/text_face.h"

namespace text {

namespace {

// Fixed metrics of the box fallback: the dialog font's base units.
constexpr Metrics FallbackMetrics{10, 13, 6};

}  // namespace

class Font {
public:
    Font(int pointSize, bool bold) : face_(OpenFace(pointSize, bold))
    {
        // metrics_ keeps its fallback values here, so every other method works without a face.
        if (face_ == nullptr) return;
        const int ascent = face_->Ascent();
        int total = 0, count = 0;
        for (char c = 'a'; c <= 'z'; ++c, ++count)
            total += GlyphOf(static_cast<unsigned char>(c)).advance;
        for (char c = '0'; c <= '9'; ++c, ++count)
            total += GlyphOf(static_cast<unsigned char>(c)).advance;
        // Adding half the count of 36 rounds to the nearest pixel: a total of 200 gives 218 / 36 =
        // 6, where plain division would give 5.
        metrics_ = Metrics{ascent, ascent + face_->Descent(), (total + count / 2) / count};
    }
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool HasFace() const { return face_ != nullptr; }
    const Metrics& GetMetrics() const { return metrics_; }

    int Advance(unsigned char c) const
    {
        if (face_ == nullptr) return metrics_.averageWidth;
        return GlyphOf(c).advance;
    }

    void Draw(draw::Canvas& canvas, int x, int baseline, unsigned char c, BYTE entry) const
    {
        if (face_ == nullptr) {
            // A box per visible character, so that masked fields still show.
            if (c > ' ') canvas.Frame(draw::Rect(x + 1, baseline - 7, x + 5, baseline), entry);
            return;
        }
        const Glyph& glyph = GlyphOf(c);
        for (int row = 0; row < glyph.rows; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                if (glyph.bits[static_cast<size_t>(row * glyph.width + column)]) {
                    // top counts upwards while canvas rows count downwards, so row 0 of a glyph
                    // with top 7 lands at baseline - 7.
                    canvas.Set(x + glyph.left + column, baseline - glyph.top + row, entry);
                }
            }
        }
    }

private:
    // Renders a byte at its first use and keeps the result, even an empty glyph, so a byte the
    // face lacks is not tried again. It dereferences face_, so callers must check for a face
    // first.
    const Glyph& GlyphOf(unsigned char c) const
    {
        std::optional<Glyph>& slot = glyphs_[c];
        if (!slot) slot = face_->Render(c);
        return *slot;
    }

    std::unique_ptr<Face> face_;
    Metrics metrics_ = FallbackMetrics;
    // Mutable so that const measuring and drawing can fill it. The array never grows, so
    // references to its glyphs stay put.
    mutable std::array<std::optional<Glyph>, 256> glyphs_;
};

namespace {
// A cache, not state: a font's face, loaded at its first use, and its glyphs
// are the same for the whole run.
std::map<std::pair<int, bool>, std::unique_ptr<Font>>& Fonts()
{
    static std::map<std::pair<int, bool>, std::unique_ptr<Font>> fonts;
    return fonts;
}
}  // namespace

const Font& Get(int pointSize, bool bold)
{
    // A size of zero or less shares the entry of the 8-point font instead of making one of its
    // own.
    if (pointSize <= 0) pointSize = 8;
    std::unique_ptr<Font>& slot = Fonts()[{pointSize, bold}];
    if (!slot) slot = std::make_unique<Font>(pointSize, bold);
    return *slot;
}

const Font& DialogFont() { return Get(8, false); }

Metrics MetricsOf(const Font& font) { return font.GetMetrics(); }
bool HasFace(const Font& font) { return font.HasFace(); }

int Width(const Font& font, std::string_view text)
{
    int width = 0;
    for (char c : text) width += font.Advance(static_cast<unsigned char>(c));
    return width;
}

void DrawLine(const Font& font, draw::Canvas& canvas, int x, int y, std::string_view text,
              BYTE entry)
{
    const int baseline = y + font.GetMetrics().ascent;
    for (char c : text) {
        font.Draw(canvas, x, baseline, static_cast<unsigned char>(c), entry);
        x += font.Advance(static_cast<unsigned char>(c));
    }
}

namespace {

// One paragraph with its prefix marks taken out.
Line StripPrefixes(std::string_view text, bool prefix)
{
    Line line;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '&' in last place has nothing to mark and stays as text. Any other is dropped and the
        // character after it kept: "a&&b&c" becomes "a&bc" with underline 3. Later marks are
        // dropped too, but the first keeps the underline.
        if (prefix && text[i] == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&' && line.underline < 0)
                line.underline = static_cast<int>(line.text.size());
        }
        line.text.push_back(text[i]);
    }
    return line;
}

// Breaks one paragraph greedily. With 6-pixel advances and a width of 30, "one two three" first
// takes "one t", steps back to the blank and emits "one", then "two" and "three".
void Wrap(const Font& font, const Line& paragraph, int width, std::vector<Line>& out)
{
    const std::string& s = paragraph.text;
    size_t start = 0;
    while (true) {
        // Take as many characters as fit, then step back to the last blank.
        size_t end = start;
        int used = 0;
        while (end < s.size()) {
            const int advance = font.Advance(static_cast<unsigned char>(s[end]));
            // Requiring end > start puts at least one character on each line, so the loop ends
            // even when the width is less than one character. Blanks may overrun the width because
            // they are trimmed below.
            if (used + advance > width && end > start && s[end] != ' ') break;
            used += advance;
            ++end;
        }
        size_t next = end;
        if (end < s.size()) {
            size_t blank = end;
            while (blank > start && s[blank - 1] != ' ') --blank;
            // With no blank to step back to, the word is cut where the width ran out.
            if (blank > start) {
                end = blank;
                next = blank;
            }
        }
        size_t trimmed = end;
        while (trimmed > start && s[trimmed - 1] == ' ') --trimmed;
        Line line{s.substr(start, trimmed - start), -1};
        // The index counts from the paragraph's start, so it is rebased: 6 in a line starting at 4
        // becomes 2. Lines without the marked character keep -1.
        if (paragraph.underline >= static_cast<int>(start) &&
            paragraph.underline < static_cast<int>(trimmed)) {
            line.underline = paragraph.underline - static_cast<int>(start);
        }
        out.push_back(std::move(line));
        while (next < s.size() && s[next] == ' ') ++next;
        if (next >= s.size()) break;
        start = next;
    }
}

}  // namespace

std::vector<Line> LayOut(const Font& font, std::string_view text, int width, const Layout& layout)
{
    std::vector<Line> lines;
    size_t start = 0;
    // Empty text still gives one empty line, and a final '\n' adds another, so blank lines take up
    // their height when drawn.
    while (true) {
        size_t end = text.find('\n', start);
        std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        // Text with "\r\n" endings would otherwise measure and draw the '\r' as a character.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.remove_suffix(1);
        const Line stripped = StripPrefixes(paragraph, layout.prefix);
        if (layout.wrap && !stripped.text.empty()) {
            Wrap(font, stripped, width, lines);
        } else {
            lines.push_back(stripped);
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

void DrawInRect(const Font& font, draw::Canvas& canvas, const RECT& rect, std::string_view text,
                const Layout& layout, BYTE entry)
{
    // Draw into a canvas of the rectangle's size so that nothing spills out.
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    constexpr BYTE Untouched = 0x80;  // not a static colour, so never drawn by text
    draw::Canvas clip(width, height, Untouched);
    const Metrics metrics = font.GetMetrics();
    int y = 0;
    for (const Line& line : LayOut(font, text, width, layout)) {
        // Only lines starting below the rectangle are skipped; one that starts inside is drawn and
        // cut at the bottom edge.
        if (y >= height) break;
        const int lineWidth = Width(font, line.text);
        int x = 0;
        if (layout.align == Align::Centre) x = (width - lineWidth) / 2;
        if (layout.align == Align::Right) x = width - lineWidth;
        DrawLine(font, clip, x, y, line.text, entry);
        if (line.underline >= 0) {
            const std::string_view before(line.text.data(), static_cast<size_t>(line.underline));
            const int ux = x + Width(font, before);
            const int uw = font.Advance(
                static_cast<unsigned char>(line.text[static_cast<size_t>(line.underline)]));
            clip.HLine(ux, ux + uw, y + metrics.ascent + 1, entry);
        }
        y += metrics.lineHeight;
    }
    for (int cy = 0; cy < height; ++cy) {
        for (int cx = 0; cx < width; ++cx) {
            const BYTE value = clip.At(cx, cy);
            if (value != Untouched) canvas.Set(rect.left + cx, rect.top + cy, value);
        }
    }
}

// Follows the same rule as StripPrefixes, so the key matches the underlined character: "R&&D &x"
// gives 'X'. Characters other than a-z come back unchanged.
char Mnemonic(std::string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&') continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        const char c = text[i + 1];
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

// Destroys the fonts, so references obtained from Get before this call must not be used again.
void ResetForTests() { Fonts().clear(); }

}  // namespace text
