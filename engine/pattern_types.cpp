#include "engine/pattern_types.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/image_profiles.h"
#include "engine/pattern_type_table.h"
#include "engine/picture.h"
#include "engine/quick_divide.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"

namespace {

constexpr int32_t PaletteSize = 235;
// Every value that selects a mirrored variant is a profile sum, its magnitude
// or a wave average: 0 to 32766.
constexpr uint32_t MirrorValues = 32768;

int32_t XorTerm(const ImageStateRecord& ImageState, int x)
{
    return static_cast<int32_t>(static_cast<double>(x) * ImageState.columnXorScale) % PaletteSize;
}

int32_t RowXorTerm(const ImageStateRecord& ImageState, int y)
{
    return static_cast<int32_t>(static_cast<double>(y) * ImageState.rowXorScale) % PaletteSize;
}

ImageTables& TablesOfImage(Picture& picture, int count)
{
    const ImageStateRecord& ImageState = picture.ImageState;
    ImageTables& t = picture.tables;
    const bool wavesNeeded = ReadsColumnWaves(ImageState.patternType);
    const int waves = wavesNeeded ? std::max<int>(ImageState.waveCount, 2) : 0;
    if (t.imageNumber == ImageState.imageNumber && t.tableVersion == picture.waveTableVersion &&
        t.count == count && t.waves >= waves) {
        return t;
    }
    t.imageNumber = ImageState.imageNumber;
    t.tableVersion = picture.waveTableVersion;
    t.count = count;
    t.waves = waves;
    t.columnWaves.resize(static_cast<size_t>(waves) * count);
    for (int k = 0; k < waves; ++k) {
        int16_t* row = &t.columnWaves[static_cast<size_t>(k) * count];
        for (int x = 0; x < count; ++x) {
            row[x] =
                WaveSample(picture.WaveTable, static_cast<double>(x) / ImageState.columnPeriods[k]);
        }
    }
    t.xorTerms.resize(static_cast<size_t>(count));
    for (int x = 0; x < count; ++x) t.xorTerms[x] = static_cast<uint8_t>(XorTerm(ImageState, x));
    // v / mirrorDivisor is the same for each run of mirrorDivisor values.
    t.mirrorTurns.assign(MirrorValues, 0);
    const uint32_t divisor = ImageState.mirrorDivisor;
    for (uint32_t start = 0, q = 0; divisor != 0 && start < MirrorValues; start += divisor, ++q) {
        const uint32_t end = std::min(start + divisor, MirrorValues);
        std::fill(t.mirrorTurns.begin() + start, t.mirrorTurns.begin() + end,
                  static_cast<uint8_t>(q % 12));
    }
    t.xorDivisor = QuickDivisor(ImageState.xorDivisor);
    t.wrapX = QuickDivisor(ImageState.maxX);
    t.wrapY = QuickDivisor(ImageState.maxY);
    t.zeroWave.assign(static_cast<size_t>(count), 0);
    t.sums.resize(static_cast<size_t>(count));
    t.averages.resize(static_cast<size_t>(count));
    return t;
}

// Everything a pixel reads, copied out of ImageState for the scanline: the
// pixels are stored through a byte pointer, and bytes may alias anything, so
// values read from the records themselves would be read again for every pixel.
struct Scan {
    int y;
    int my;
    int maxX;
    int s;
    const int16_t* C;
    const int16_t* R;
    const uint8_t* mirrorTurns;
    QuickDivisor xorDivisor;
    QuickDivisor wrapX;
    QuickDivisor wrapY;
    int32_t u;                // the row XOR term of types 2, 5 and 17
    const uint8_t* xorTerms;  // the column XOR terms
    const int16_t* averages;  // the wave average of types 6 to 8
    const int16_t* columnWave[2];
    int32_t rowWave[2];

    int32_t Sum(int row, int column) const { return R[row] + C[column]; }
    int32_t AbsSum(int row, int column) const { return std::abs(Sum(row, column)); }
    int Mirrored(int x) const { return maxX - x; }
    // Remainder by maxX or maxY; a screen of one pixel has nothing to divide by.
    static int Wrap(uint16_t value, const QuickDivisor& divisor)
    {
        return divisor.Divisor() == 0 ? 0 : static_cast<int>(divisor.Remainder(value));
    }
    int32_t XorPart(int x) const
    {
        return static_cast<int32_t>(xorDivisor.Quotient(static_cast<uint32_t>(xorTerms[x] ^ u)));
    }
    // The mirrored variant that v selects: every D1 units of v the next of four.
    int32_t Mirror(int32_t v, int x, bool absolute) const
    {
        int32_t sum;
        switch (mirrorTurns[v] % 4) {
        case 0: return v;
        case 1: sum = Sum(my, Mirrored(x)); break;
        case 2: sum = Sum(my, x); break;
        default: sum = Sum(y, Mirrored(x)); break;
        }
        return absolute ? std::abs(sum) : sum;
    }
};

Scan ScanOf(const ImageStateRecord& ImageState, const ImageTables& t)
{
    Scan scan{};
    scan.y = ImageState.currentRow;
    scan.my = ImageState.maxY - scan.y;
    scan.maxX = ImageState.maxX;
    scan.s = ImageState.shift;
    scan.C = ImageState.ColumnProfile;
    scan.R = ImageState.RowProfile;
    scan.mirrorTurns = t.mirrorTurns.data();
    scan.xorDivisor = t.xorDivisor;
    scan.wrapX = t.wrapX;
    scan.wrapY = t.wrapY;
    scan.u = RowXorTerm(ImageState, scan.y);
    scan.xorTerms = t.xorTerms.data();
    scan.averages = t.averages.data();
    return scan;
}

uint16_t Magnitude(int16_t sample) { return static_cast<uint16_t>(sample < 0 ? -sample : sample); }

// Adds |a[x] + ra| + |b[x] + rb| to sums[x] for the whole scanline. Each
// magnitude is at most 32766, so a pair fits 16 bits and the additions run in
// wide vector lanes; AVX2 doubles their width where the processor has it.
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void AddWavePair(uint32_t* sums, const int16_t* a, int16_t ra, const int16_t* b, int16_t rb, int count)
{
    for (int x = 0; x < count; ++x) {
        sums[x] += static_cast<uint16_t>(Magnitude(static_cast<int16_t>(a[x] + ra)) +
                                         Magnitude(static_cast<int16_t>(b[x] + rb)));
    }
}

// The wave average of types 6 to 8 for every pixel of the scanline: the mean
// over the waves of |column wave k at x + row wave k at y|.
void WaveAverages(Picture& picture, int y, int count, ImageTables& t)
{
    ImageStateRecord& ImageState = picture.ImageState;
    const int n = ImageState.waveCount;
    int16_t* rowWave = ImageState.rowWaveValues;
    for (int k = n - 1; k >= 0; --k)
        rowWave[k] =
            WaveSample(picture.WaveTable, static_cast<double>(y) / ImageState.rowPeriods[k]);

    uint32_t* sums = t.sums.data();
    std::fill(sums, sums + count, 0u);
    for (int k = 0; k < n; k += 2) {
        // The odd wave out pairs with the zero wave: a zero row against zero
        // columns adds nothing.
        const bool pair = k + 1 < n;
        AddWavePair(sums, t.ColumnWave(k), rowWave[k],
                    pair ? t.ColumnWave(k + 1) : t.zeroWave.data(),
                    pair ? rowWave[k + 1] : int16_t{0}, count);
    }

    // sum / n, truncated: the quotient of two integers below 2^53 rounds to a
    // double within 2^-33 of itself, and a quotient that is not whole lies at
    // least 1 / n from the next integer, so the small bias makes a whole
    // quotient that rounded down truncate to itself and changes nothing else.
    const double reciprocal = 1.0 / n;
    for (int x = 0; x < count; ++x) {
        t.averages[x] = static_cast<int16_t>(static_cast<double>(sums[x]) * reciprocal + 0x1p-20);
    }
}

// Composes the scanline from x = count - 1 down to 0 with one pixel rule. The
// alternate flag is carried in a local and written back once.
template <typename PixelRule>
void Compose(ImageStateRecord& ImageState, uint8_t* out, int count, PixelRule pixel)
{
    bool alternate = ImageState.alternate;
    for (int x = count - 1; x >= 0; --x) {
        out[x] = static_cast<uint8_t>(static_cast<uint32_t>(pixel(x, alternate)) % PaletteSize);
    }
    ImageState.alternate = alternate;
}

// Reads A for the pixel and toggles it.
bool Take(bool& alternate)
{
    const bool state = alternate;
    alternate = !state;
    return state;
}

}  // namespace

int32_t MirrorChoice(Picture& picture, int32_t v, int x, int y, bool absolute)
{
    const ImageStateRecord& ImageState = picture.ImageState;
    ImageTables& t = TablesOfImage(picture, picture.SaverSettings.Width - 1);
    Scan scan = ScanOf(ImageState, t);
    scan.y = y;
    scan.my = ImageState.maxY - y;
    return scan.Mirror(v, x, absolute);
}

void ComposeScanline(Picture& picture)
{
    ImageStateRecord& ImageState = picture.ImageState;
    const int count = picture.SaverSettings.Width - 1;  // pixels composed: x = Width - 2 down to 0
    if (count <= 0) return;
    ImageTables& t = TablesOfImage(picture, count);
    const uint16_t type = ImageState.patternType;
    if (ReadsWaveAverages(type)) WaveAverages(picture, ImageState.currentRow, count, t);

    Scan c = ScanOf(ImageState, t);
    const int y = c.y, my = c.my, s = c.s;
    uint8_t* out = ImageState.scanline;

    // A case for each row of PatternTypes, the last type as the default.
    static_assert(FixedPatternTypes == 20);
    switch (type) {
    case 0: Compose(ImageState, out, count, [&](int x, bool&) { return c.Sum(y, x) >> s; }); break;
    case 1:
        Compose(ImageState, out, count,
                [&](int x, bool&) { return c.Mirror(c.Sum(y, x), x, false) >> s; });
        break;
    case 2:
        Compose(ImageState, out, count,
                [&](int x, bool&) { return ((c.Sum(y, x) >> s) % 20) + c.XorPart(x); });
        break;
    case 3:
        Compose(ImageState, out, count, [&](int x, bool&) { return c.AbsSum(y, x) >> s; });
        break;
    case 4:
        Compose(ImageState, out, count,
                [&](int x, bool&) { return c.Mirror(c.AbsSum(y, x), x, true) >> s; });
        break;
    case 5:
        Compose(ImageState, out, count,
                [&](int x, bool&) { return ((c.AbsSum(y, x) >> s) % 20) + c.XorPart(x); });
        break;
    case 6:
        Compose(ImageState, out, count, [&](int x, bool&) { return c.averages[x] >> s; });
        break;
    case 7:
        Compose(ImageState, out, count,
                [&](int x, bool&) { return c.Mirror(c.averages[x], x, true) >> s; });
        break;
    case 8: {
        const int doubledRow = Scan::Wrap(static_cast<uint16_t>(2 * y), c.wrapY);
        Compose(ImageState, out, count, [&](int x, bool&) {
            int32_t v = c.averages[x];
            const int q = c.mirrorTurns[v] % 3;
            if (q == 1) {
                v = c.AbsSum(my, c.Mirrored(x));
            } else if (q == 2) {
                v = c.AbsSum(doubledRow, Scan::Wrap(static_cast<uint16_t>(2 * x), c.wrapX));
            }
            return v >> s;
        });
        break;
    }
    case 9:
        Compose(ImageState, out, count, [&](int x, bool&) {
            switch ((x + y) % 4) {
            case 0: return c.Sum(y, x) >> s;
            case 1: return c.Sum(my, c.Mirrored(x)) >> s;
            case 2: return c.Sum(my, x) >> s;
            default: return c.Sum(y, c.Mirrored(x)) >> s;
            }
        });
        break;
    case 10:
        Compose(ImageState, out, count, [&](int x, bool& a) {
            return (Take(a) ? c.AbsSum(y, x) : c.AbsSum(my, c.Mirrored(x))) >> s;
        });
        break;
    case 11:
        Compose(ImageState, out, count, [&](int x, bool&) {
            return (c.AbsSum(y, x) >> s) & (c.AbsSum(my, c.Mirrored(x)) >> s);
        });
        break;
    case 12:
        Compose(ImageState, out, count, [&](int x, bool&) {
            return (c.AbsSum(y, x) >> s) + ((c.AbsSum(my, c.Mirrored(x)) >> s) & 15);
        });
        break;
    case 13:
        Compose(ImageState, out, count, [&](int x, bool&) {
            return (c.AbsSum(y, x) + c.AbsSum(my, c.Mirrored(x))) >> (s + 1);
        });
        break;
    case 14:
        Compose(ImageState, out, count, [&](int x, bool&) {
            const int32_t step = 100 * (c.Sum(y, x) >> (s + 6));  // 100 t, t from 0 to 7
            return c.AbsSum(Scan::Wrap(static_cast<uint16_t>(step + y), c.wrapY),
                            Scan::Wrap(static_cast<uint16_t>(step + x), c.wrapX)) >>
                   s;
        });
        break;
    case 15:
        Compose(ImageState, out, count, [&](int x, bool& a) {
            const int32_t v = Take(a) ? c.AbsSum(y, x) : c.AbsSum(my, c.Mirrored(x));
            return c.Mirror(v, x, true) >> s;
        });
        break;
    case 16: {
        const int16_t* column[2] = {t.ColumnWave(0), t.ColumnWave(1)};
        const int32_t rowWave[2] = {
            WaveSample(picture.WaveTable, static_cast<double>(y) / ImageState.rowPeriods[0]),
            WaveSample(picture.WaveTable, static_cast<double>(y) / ImageState.rowPeriods[1])};
        Compose(ImageState, out, count, [&](int x, bool& a) {
            const int k = Take(a) ? 0 : 1;
            return std::abs(column[k][x] + rowWave[k]) >> (s + 1);
        });
        break;
    }
    case 17:
        Compose(ImageState, out, count,
                [&](int x, bool& a) { return Take(a) ? c.Sum(y, x) >> s : c.xorTerms[x] ^ c.u; });
        break;
    case 18: {
        // Writes the shift itself: 7 for one variant, 5 for the other; the last
        // value written stays until the next image.
        int shift = s;
        Compose(ImageState, out, count, [&](int x, bool& a) {
            if (Take(a)) {
                shift = 7;
                return c.AbsSum(y, x) >> shift;
            }
            shift = 5;
            return c.AbsSum(my, c.Mirrored(x)) >> shift;
        });
        ImageState.shift = static_cast<uint8_t>(shift);
        break;
    }
    default:  // 19
        Compose(ImageState, out, count, [&](int x, bool& a) {
            const int mx = c.Mirrored(x);
            if (Take(a)) {
                return (c.AbsSum(y, x) >> s) + ((c.AbsSum(my, mx) >> s) & 7) +
                       ((c.AbsSum(my, x) >> s) & 7);
            }
            return (c.AbsSum(my, mx) >> s) + ((c.AbsSum(y, mx) >> s) & 7) +
                   ((c.AbsSum(y, x) >> s) & 7);
        });
        break;
    }
}
