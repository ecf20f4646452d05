#include "tools/gif_lzw.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int MinCodeSize = 8;
constexpr int ClearCode = 1 << MinCodeSize;
constexpr int EndCode = ClearCode + 1;
constexpr int FirstCode = ClearCode + 2;
constexpr int TableSize = 4096;  // codes of at most 12 bits
// How far the encoder looks for a better end of a run: at most this many
// codes with a full table, and no further than three times the best end so
// far and this many codes more (past that a better end was seldom found).
constexpr size_t FullLookahead = 2000;
constexpr size_t LookaheadSlack = 1024;

// The width of the code written while the table's next free code is `next`:
// the decoder, one string behind, reads it at the width its table needs.
int Width(int next)
{
    int bits = MinCodeSize + 1;
    while (bits < 12 && next > (1 << bits)) ++bits;
    return bits;
}

// The table's strings, each a known string and one pixel more, in an
// open-addressed hash whose slots carry the number of the run they were
// added in, so that starting afresh clears nothing.
class Table {
public:
    Table() : slots_(size_t{1} << SlotBits) {}

    void Clear()
    {
        if (++run_ == 0) {
            slots_.assign(slots_.size(), Slot{});
            run_ = 1;
        }
        next_ = FirstCode;
    }
    int Next() const { return next_; }
    bool Full() const { return next_ == TableSize; }

    // The code of `prefix` followed by `pixel`, or -1.
    int Find(int prefix, uint8_t pixel) const
    {
        const uint32_t key = Key(prefix, pixel);
        for (size_t at = Hash(key);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.run != run_) return -1;
            if (slot.key == key) return slot.code;
        }
    }
    void Add(int prefix, uint8_t pixel)
    {
        const uint32_t key = Key(prefix, pixel);
        size_t at = Hash(key);
        while (slots_[at].run == run_) at = (at + 1) & (slots_.size() - 1);
        slots_[at] = Slot{key, run_, static_cast<uint16_t>(next_++)};
    }

private:
    static constexpr int SlotBits = 13;  // twice the codes: probes stay short
    struct Slot {
        uint32_t key = 0;
        uint32_t run = 0;
        uint16_t code = 0;
    };
    static uint32_t Key(int prefix, uint8_t pixel)
    {
        return static_cast<uint32_t>(prefix) << 8 | pixel;
    }
    static size_t Hash(uint32_t key) { return (key * 2654435761u) >> (32 - SlotBits); }

    std::vector<Slot> slots_;
    uint32_t run_ = 0;
    int next_ = FirstCode;
};

// Codes packed from the lowest bit up, in sub-blocks of at most 255 bytes.
class CodeWriter {
public:
    explicit CodeWriter(std::string& out) : out_(out)
    {
        out_ += static_cast<char>(MinCodeSize);
        block_ = out_.size();
        out_ += '\0';
    }
    void Put(int code, int width)
    {
        bits_ |= static_cast<uint32_t>(code) << count_;
        count_ += width;
        while (count_ >= 8) {
            Byte(static_cast<uint8_t>(bits_ & 0xFF));
            bits_ >>= 8;
            count_ -= 8;
        }
    }
    void Finish()
    {
        if (count_ > 0) Byte(static_cast<uint8_t>(bits_ & 0xFF));
        // The block that ends the data: an empty last sub-block is one already.
        if (out_[block_] != '\0') out_ += '\0';
    }

private:
    void Byte(uint8_t byte)
    {
        if (static_cast<uint8_t>(out_[block_]) == 255) {
            block_ = out_.size();
            out_ += '\0';
        }
        out_ += static_cast<char>(byte);
        ++out_[block_];
    }

    std::string& out_;
    size_t block_;
    uint32_t bits_ = 0;
    int count_ = 0;
};

// One way of placing the clear codes: where each run of codes ends.
enum class Runs { FewestBitsPerPixel, UntilFull };

// The codes from a clear code (or the start) at `from`, greedy, and how many
// of them to keep: all of them up to the end of the run's best place.
struct Run {
    size_t keep = 0;  // codes
    size_t end = 0;   // the pixel after the last one kept
};

Run PlanRun(const uint8_t* pixels, size_t count, size_t from, Runs runs, Table& table,
            std::vector<uint16_t>& codes)
{
    table.Clear();
    codes.clear();
    Run best;
    double bestRatio = 0;
    uint64_t bits = 0;
    size_t full = 0;
    for (size_t at = from; at < count;) {
        int code = pixels[at];
        size_t after = at + 1;
        for (; after < count; ++after) {
            const int longer = table.Find(code, pixels[after]);
            if (longer < 0) break;
            code = longer;
        }
        bits += static_cast<uint64_t>(Width(table.Next()));
        codes.push_back(static_cast<uint16_t>(code));
        const bool more = after < count;
        if (more && !table.Full()) table.Add(code, pixels[after]);
        at = after;
        // Ending here costs the clear code (or the end code), at the width
        // the next code would have.
        const int next = table.Full() || more ? table.Next() : table.Next() + 1;
        const double ratio = static_cast<double>(bits + static_cast<uint64_t>(Width(next))) /
                             static_cast<double>(at - from);
        if (runs == Runs::UntilFull) {
            best = Run{codes.size(), at};
            if (table.Full()) break;
            continue;
        }
        if (best.keep == 0 || ratio < bestRatio) {
            best = Run{codes.size(), at};
            bestRatio = ratio;
        }
        if ((table.Full() && ++full > FullLookahead) ||
            codes.size() > 3 * best.keep + LookaheadSlack)
            break;
    }
    return best;
}

void Encode(const uint8_t* pixels, size_t count, Runs runs, std::string& out)
{
    Table table;
    std::vector<uint16_t> codes;
    CodeWriter writer(out);
    writer.Put(ClearCode, Width(FirstCode));
    for (size_t from = 0; from < count;) {
        const Run run = PlanRun(pixels, count, from, runs, table, codes);
        for (size_t k = 0; k < run.keep; ++k) {
            writer.Put(codes[k], Width(std::min<int>(FirstCode + static_cast<int>(k), TableSize)));
        }
        from = run.end;
        const int next = std::min<int>(FirstCode + static_cast<int>(run.keep), TableSize);
        writer.Put(from < count ? ClearCode : EndCode, Width(next));
    }
    if (count == 0) writer.Put(EndCode, Width(FirstCode));
    writer.Finish();
}

}  // namespace

void AppendGifImageData(const uint8_t* pixels, size_t count, std::string& out)
{
    std::string fewest, untilFull;
    Encode(pixels, count, Runs::FewestBitsPerPixel, fewest);
    Encode(pixels, count, Runs::UntilFull, untilFull);
    out += fewest.size() <= untilFull.size() ? fewest : untilFull;
}
