#include "engine/pattern_types.h"

#include <cstdlib>
#include <vector>

#include "engine/image_profiles.h"
#include "engine/settings.h"
#include "engine/wave_tables.h"

namespace {

constexpr int32_t PaletteSize = 235;

// The column wave samples WS(x / columnPeriods[k]) that types 6, 7, 8 and 16
// read for every pixel. They depend only on the image and on WaveTable, which
// stays fixed while an image is painted, so they are worked out once per image
// and table instead of once per pixel.
struct ColumnWaves {
    uint32_t imageNumber = 0;
    uint32_t tableVersion = 0;
    int width = -1;
    int waves = 0;
    std::vector<int16_t> samples;  // waves rows of `width` samples
    std::vector<int32_t> sums;     // per-pixel scratch for the wave average

    const int16_t* Row(int k) const { return &samples[static_cast<size_t>(k) * width]; }
};

ColumnWaves columnWaves;

ColumnWaves& ColumnWavesOfImage(int waves, int width)
{
    ColumnWaves& cache = columnWaves;
    if (cache.imageNumber != ImageState.imageNumber || cache.tableVersion != WaveTableVersion() ||
        cache.width != width || cache.waves < waves) {
        cache.imageNumber = ImageState.imageNumber;
        cache.tableVersion = WaveTableVersion();
        cache.width = width;
        cache.waves = waves;
        cache.samples.resize(static_cast<size_t>(waves) * width);
        for (int k = 0; k < waves; ++k) {
            int16_t* row = &cache.samples[static_cast<size_t>(k) * width];
            for (int x = 0; x < width; ++x) {
                row[x] = WaveSample(static_cast<double>(x) / ImageState.columnPeriods[k]);
            }
        }
        cache.sums.resize(static_cast<size_t>(width));
    }
    return cache;
}

struct Scan {
    int y;
    int my;
    uint16_t maxX;
    uint16_t maxY;
    const int16_t* C;
    const int16_t* R;
    int s;
    uint8_t* out;
};

int32_t Sum(const Scan& scan, int row, int column) { return scan.R[row] + scan.C[column]; }
int32_t AbsSum(const Scan& scan, int row, int column) { return std::abs(Sum(scan, row, column)); }

// Remainder by maxX or maxY; a screen of one pixel has nothing to divide by.
uint16_t Wrap(uint16_t value, uint16_t divisor)
{
    return divisor == 0 ? 0 : static_cast<uint16_t>(value % divisor);
}

int32_t XorTerm(int x)
{
    return static_cast<int32_t>(static_cast<double>(x) * ImageState.columnXorScale) % PaletteSize;
}

int32_t RowXorTerm(int y)
{
    return static_cast<int32_t>(static_cast<double>(y) * ImageState.rowXorScale) % PaletteSize;
}

bool TakeAlternate()
{
    const bool state = ImageState.alternate;
    ImageState.alternate = !state;
    return state;
}

// The wave average of types 6 to 8, for every pixel of the scanline: the mean
// over the waves of |column wave k at x + row wave k at y|.
void WaveAverages(const Scan& scan, int count, ColumnWaves& waves, std::vector<int16_t>& averages)
{
    const int n = ImageState.waveCount;
    for (int k = n - 1; k >= 0; --k) {
        ImageState.rowWaveValues[k] = WaveSample(static_cast<double>(scan.y) / ImageState.rowPeriods[k]);
    }
    int32_t* sums = waves.sums.data();
    for (int x = 0; x < count; ++x) sums[x] = 0;
    for (int k = 0; k < n; ++k) {
        const int16_t* column = waves.Row(k);
        const int32_t row = ImageState.rowWaveValues[k];
        for (int x = 0; x < count; ++x) sums[x] += std::abs(column[x] + row);
    }
    averages.resize(static_cast<size_t>(count));
    for (int x = 0; x < count; ++x) averages[x] = static_cast<int16_t>(sums[x] / n);
}

std::vector<int16_t> waveAverage;

}  // namespace

int32_t MirrorChoice(int32_t v, int x, int y, bool absolute)
{
    const int16_t* C = ImageState.ColumnProfile;
    const int16_t* R = ImageState.RowProfile;
    const int mx = ImageState.maxX - x;
    const int my = ImageState.maxY - y;
    int32_t sum;
    switch ((v / ImageState.mirrorDivisor) % 4) {
    case 0: return v;
    case 1: sum = R[my] + C[mx]; break;
    case 2: sum = R[my] + C[x]; break;
    default: sum = C[mx] + R[y]; break;
    }
    return absolute ? std::abs(sum) : sum;
}

void ComposeScanline()
{
    const int width = SaverSettings.Width;
    const int count = width - 1;  // pixels composed: x = width - 2 down to 0
    if (count <= 0) return;

    Scan scan{ImageState.currentRow,  ImageState.maxY - ImageState.currentRow,
              ImageState.maxX,        ImageState.maxY,
              ImageState.ColumnProfile, ImageState.RowProfile,
              ImageState.shift,       ImageState.scanline};
    const int y = scan.y;
    const int my = scan.my;
    const int s = scan.s;
    const uint16_t D2 = ImageState.xorDivisor;
    uint8_t* out = scan.out;
    auto put = [out](int x, int32_t value) { out[x] = static_cast<uint8_t>(value % PaletteSize); };
    auto mirrored = [&scan](int x) { return scan.maxX - x; };

    switch (ImageState.patternType) {
    case 0:
        for (int x = count - 1; x >= 0; --x) put(x, Sum(scan, y, x) >> s);
        break;
    case 1:
        for (int x = count - 1; x >= 0; --x) put(x, MirrorChoice(Sum(scan, y, x), x, y, false) >> s);
        break;
    case 2: {
        const int32_t u = RowXorTerm(y);
        for (int x = count - 1; x >= 0; --x) {
            put(x, ((Sum(scan, y, x) >> s) % 20) + ((XorTerm(x) ^ u) / D2));
        }
        break;
    }
    case 3:
        for (int x = count - 1; x >= 0; --x) put(x, AbsSum(scan, y, x) >> s);
        break;
    case 4:
        for (int x = count - 1; x >= 0; --x) put(x, MirrorChoice(AbsSum(scan, y, x), x, y, true) >> s);
        break;
    case 5: {
        const int32_t u = RowXorTerm(y);
        for (int x = count - 1; x >= 0; --x) {
            put(x, ((AbsSum(scan, y, x) >> s) % 20) + ((XorTerm(x) ^ u) / D2));
        }
        break;
    }
    case 6:
    case 7:
    case 8: {
        ColumnWaves& waves = ColumnWavesOfImage(ImageState.waveCount, count);
        WaveAverages(scan, count, waves, waveAverage);
        for (int x = count - 1; x >= 0; --x) {
            int32_t v = waveAverage[x];
            if (ImageState.patternType == 7) {
                v = MirrorChoice(v, x, y, true);
            } else if (ImageState.patternType == 8) {
                const int32_t q = (v / ImageState.mirrorDivisor) % 3;
                if (q == 1) {
                    v = AbsSum(scan, my, mirrored(x));
                } else if (q == 2) {
                    v = AbsSum(scan, Wrap(static_cast<uint16_t>(2 * y), scan.maxY),
                               Wrap(static_cast<uint16_t>(2 * x), scan.maxX));
                }
            }
            put(x, v >> s);
        }
        break;
    }
    case 9:
        for (int x = count - 1; x >= 0; --x) {
            int32_t v;
            switch ((x + y) % 4) {
            case 0: v = Sum(scan, y, x); break;
            case 1: v = Sum(scan, my, mirrored(x)); break;
            case 2: v = Sum(scan, my, x); break;
            default: v = Sum(scan, y, mirrored(x)); break;
            }
            put(x, v >> s);
        }
        break;
    case 10:
        for (int x = count - 1; x >= 0; --x) {
            const int32_t v = TakeAlternate() ? AbsSum(scan, y, x) : AbsSum(scan, my, mirrored(x));
            put(x, v >> s);
        }
        break;
    case 11:
        for (int x = count - 1; x >= 0; --x) {
            put(x, (AbsSum(scan, y, x) >> s) & (AbsSum(scan, my, mirrored(x)) >> s));
        }
        break;
    case 12:
        for (int x = count - 1; x >= 0; --x) {
            put(x, (AbsSum(scan, y, x) >> s) + ((AbsSum(scan, my, mirrored(x)) >> s) & 15));
        }
        break;
    case 13:
        for (int x = count - 1; x >= 0; --x) {
            put(x, (AbsSum(scan, y, x) + AbsSum(scan, my, mirrored(x))) >> (s + 1));
        }
        break;
    case 14:
        for (int x = count - 1; x >= 0; --x) {
            const int32_t t = Sum(scan, y, x) >> (s + 6);
            const int32_t v = AbsSum(scan, Wrap(static_cast<uint16_t>(100 * t + y), scan.maxY),
                                     Wrap(static_cast<uint16_t>(100 * t + x), scan.maxX));
            put(x, v >> s);
        }
        break;
    case 15:
        for (int x = count - 1; x >= 0; --x) {
            const int32_t v = TakeAlternate() ? AbsSum(scan, y, x) : AbsSum(scan, my, mirrored(x));
            put(x, MirrorChoice(v, x, y, true) >> s);
        }
        break;
    case 16: {
        const ColumnWaves& waves = ColumnWavesOfImage(2, count);
        const int32_t rowWave[2] = {WaveSample(static_cast<double>(y) / ImageState.rowPeriods[0]),
                                    WaveSample(static_cast<double>(y) / ImageState.rowPeriods[1])};
        for (int x = count - 1; x >= 0; --x) {
            const int k = TakeAlternate() ? 0 : 1;
            put(x, std::abs(waves.Row(k)[x] + rowWave[k]) >> (s + 1));
        }
        break;
    }
    case 17: {
        const int32_t u = RowXorTerm(y);
        for (int x = count - 1; x >= 0; --x) {
            put(x, TakeAlternate() ? Sum(scan, y, x) >> s : XorTerm(x) ^ u);
        }
        break;
    }
    case 18:
        for (int x = count - 1; x >= 0; --x) {
            int32_t v;
            if (TakeAlternate()) {
                ImageState.shift = 7;
                v = AbsSum(scan, y, x);
            } else {
                ImageState.shift = 5;
                v = AbsSum(scan, my, mirrored(x));
            }
            put(x, v >> ImageState.shift);
        }
        break;
    default:  // 19
        for (int x = count - 1; x >= 0; --x) {
            const int mx = mirrored(x);
            int32_t v;
            if (TakeAlternate()) {
                v = (AbsSum(scan, y, x) >> s) + ((AbsSum(scan, my, mx) >> s) & 7) +
                    ((AbsSum(scan, my, x) >> s) & 7);
            } else {
                v = (AbsSum(scan, my, mx) >> s) + ((AbsSum(scan, y, mx) >> s) & 7) +
                    ((AbsSum(scan, y, x) >> s) & 7);
            }
            put(x, v);
        }
        break;
    }
}
