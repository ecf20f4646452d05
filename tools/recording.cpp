#include "tools/recording.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "engine/settings.h"
#include "platform/drawing/display.h"
#include "platform/driver/headless_driver.h"
#include "tools/gif_recording.h"
#include "tools/temporary_file.h"
#include "tools/y4m_stream.h"

namespace {

// The recording's file: a temporary beside the target until Commit, or
// standard output for "-".
class Output {
public:
    explicit Output(std::string path) : path_(std::move(path))
    {
        if (path_ == "-") return;
        temporary_ = std::make_unique<TemporaryFile>(path_);
        error_ = temporary_->Error();
    }

    FILE* File() const { return temporary_ ? temporary_->File() : stdout; }
    const std::string& Error() const { return error_; }
    std::string Name() const { return path_ == "-" ? "standard output" : "'" + path_ + "'"; }

    bool Commit()
    {
        if (temporary_) {
            if (temporary_->Commit()) return true;
            error_ = temporary_->Error();
            return false;
        }
        if (std::fflush(stdout) == 0) return true;
        error_ = "cannot write standard output: " + std::string(std::strerror(errno));
        return false;
    }

private:
    std::string path_;
    std::unique_ptr<TemporaryFile> temporary_;  // none for standard output
    std::string error_;
};

// A size as people read it: 820 kB, 4.2 MB, 55 MB, 1.3 GB.
std::string Readable(uint64_t bytes)
{
    char text[32];
    const double size = static_cast<double>(bytes);
    if (bytes < 1'000'000) {
        std::snprintf(text, sizeof text, "%.0f kB", size / 1e3);
    } else if (bytes < 10'000'000) {
        std::snprintf(text, sizeof text, "%.1f MB", size / 1e6);
    } else if (bytes < 1'000'000'000) {
        std::snprintf(text, sizeof text, "%.0f MB", size / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.1f GB", size / 1e9);
    }
    return text;
}

// The frames a GIF of the span has at most, about: one for each sample at
// which the screen changed. On a palette display the colours move at every
// palette step, one each time more than 101 - Rate ms have passed; on the
// others they stand still after the first step and only painting changes the
// screen, which any sample may show.
uint64_t GifFramesAtMost(size_t samples, uint64_t span)
{
    if (display::Kind() != display::DeviceKind::Palette) return samples;
    const int rate = std::clamp<int>(SaverSettings.Rate, 1, 100);
    return std::min<uint64_t>(samples, span / static_cast<uint64_t>(102 - rate) + 1);
}

void SayGifSize(const RecordOptions& record, size_t samples)
{
    const uint64_t frames = GifFramesAtMost(samples, *record.to - record.from);
    std::fprintf(stderr,
                 "orvane-render: writing '%s': up to about %s (%llu frames of %dx%d at about 9 "
                 "bits a pixel; a picture that repeats itself takes less)\n",
                 record.file.c_str(),
                 Readable(GifSizeBound(frames, display::Width(), display::Height())).c_str(),
                 static_cast<unsigned long long>(frames), display::Width(), display::Height());
}

}  // namespace

std::vector<uint64_t> RecordMoments(uint32_t from, uint32_t to, int fps)
{
    std::vector<uint64_t> moments;
    for (uint64_t k = 0;; ++k) {
        // Multiplying before dividing keeps rounding from adding up: at 30 frames a second the
        // moments are 0, 33, 66, 100, not 99. For a span of 0 to 100 the last one is left out,
        // because `to` is exclusive.
        const uint64_t moment = from + k * 1000 / static_cast<uint64_t>(fps);
        if (moment >= to && k > 0) break;
        moments.push_back(moment);
        if (moment >= to) break;
    }
    return moments;
}

int RecordSpan(const RenderSetup& setup, const RecordOptions& record, ProgressBar& progress,
               std::string& error)
{
    Output output(record.file);
    if (!output.Error().empty()) {
        error = output.Error();
        return 2;
    }
    std::unique_ptr<FrameSink> sink;
    if (record.kind == RecordOptions::Kind::Gif) {
        sink = std::make_unique<GifRecording>(output.File(), setup.width, setup.height, record.from,
                                              *record.to);
    } else {
        sink = std::make_unique<Y4mStream>(output.File(), setup.width, setup.height, record.fps);
    }

    const uint32_t to = *record.to;
    const double span = to > record.from ? to - record.from : 1;
    uint64_t pixelVersion = 0, paletteVersion = 0;
    bool first = true, failed = false;
    const std::vector<uint64_t> moments = RecordMoments(record.from, to, record.fps);
    RunSaverProgram(setup, moments, [&](uint64_t moment) {
        if (failed) return;
        // The counters move with every change of pixels or colours, so when
        // neither moved the screen is the one the last frame saw.
        const bool moved = first || display::PixelVersion() != pixelVersion ||
                           display::PaletteVersion() != paletteVersion;
        if (first && record.kind == RecordOptions::Kind::Gif) SayGifSize(record, moments.size());
        first = false;
        if (moved) display::Compose();
        pixelVersion = display::PixelVersion();
        paletteVersion = display::PaletteVersion();
        const ScreenFrame frame{display::Width(),
                                display::Height(),
                                display::Pixels(),
                                display::SystemPalette(),
                                moment,
                                moved};
        if (!sink->Add(frame)) {
            failed = true;
            headless::EndAt(moment);  // nothing more can be written: end the run here
        }
        progress.Show(static_cast<double>(moment - record.from) / span);
    });
    progress.Clear();
    if (!SaverStarted()) return 1;
    if (failed || !sink->Finish(to)) {
        error = "cannot write " + output.Name() + ": " + sink->Error();
        return 2;
    }
    if (!output.Commit()) {
        error = output.Error();
        return 2;
    }
    if (progress.Enabled()) {
        std::fprintf(stderr, "orvane-render: wrote %s: %llu frames, %llu bytes (%s) in %.1f s\n",
                     output.Name().c_str(), static_cast<unsigned long long>(sink->FramesWritten()),
                     static_cast<unsigned long long>(sink->BytesWritten()),
                     Readable(sink->BytesWritten()).c_str(), progress.Seconds());
    }
    return 0;
}
