/*
 * Runs the saver once and passes the screen at evenly spaced moments to a GIF or YUV4MPEG2 sink,
 * which writes into an Output. Output holds a temporary file until Commit renames it; leaving
 * RecordSpan earlier removes the temporary through the destructor, and a signal removes it through
 * the handler. The order is fixed: sample the span, finish the sink, then commit.
 */
#include "tools/recording.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/backends/headless/headless.h"
#include "platform/drawing/display.h"
#include "tools/gif_recording.h"
#include "tools/y4m_stream.h"

namespace {

// A recording ended by a signal removes its temporary too. The handler reads
// only this pointer, set while the temporary exists.
const char* volatile unfinished = nullptr;

// unlink may be called from a signal handler. Restoring the default action and raising the signal
// again lets the process still end by that signal, as its parent expects.
void RemoveUnfinished(int signal)
{
    if (unfinished != nullptr) unlink(unfinished);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Covers an interrupt, a request to terminate and a lost terminal. Under nohup, for instance,
// SIGHUP is ignored and must not start ending the recording.
void RemoveOnSignals()
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction before {};
        // A signal the caller ignores stays ignored.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) {
            std::signal(signal, RemoveUnfinished);
        }
    }
}

// The recording's file: a temporary beside the target until Commit, or
// standard output for "-".
class Output {
public:
    // On failure `file_` stays null and `error_` is set, so Error() has to be checked before
    // File() is used.
    explicit Output(const std::string& path) : path_(path)
    {
        if (path_ == "-") {
            file_ = stdout;
            return;
        }
        temporary_ = path_ + ".part";
        file_ = std::fopen(temporary_.c_str(), "wb");
        if (file_ == nullptr) {
            error_ = "cannot create '" + temporary_ + "': " + std::strerror(errno);
            return;
        }
        // The handler keeps this raw pointer, so `temporary_` must not change while it is set. It
        // is set before the handlers are installed.
        unfinished = temporary_.c_str();
        RemoveOnSignals();
    }
    // An open file here means Commit was not reached, so the temporary is closed and removed.
    // Standard output is left open. The pointer is cleared before the string it points into is
    // destroyed.
    ~Output()
    {
        if (file_ != nullptr && file_ != stdout) {
            std::fclose(file_);
            std::remove(temporary_.c_str());
        }
        unfinished = nullptr;
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    FILE* File() const { return file_; }
    const std::string& Error() const { return error_; }
    std::string Name() const { return path_ == "-" ? "standard output" : "'" + path_ + "'"; }

    // Standard output has nothing to rename and is only flushed. For a file, `file_` is cleared
    // first, so the destructor neither closes it again nor removes anything.
    bool Commit()
    {
        if (file_ == stdout) return std::fflush(stdout) == 0 || Failed();
        FILE* file = file_;
        file_ = nullptr;
        unfinished = nullptr;
        if (std::fclose(file) != 0) {
            std::remove(temporary_.c_str());
            return Failed();
        }
        if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
            std::remove(temporary_.c_str());
            return Failed();
        }
        return true;
    }

private:
    // Always returns false, so a caller can record the message and fail in one expression.
    bool Failed()
    {
        error_ = "cannot write " + Name() + ": " + std::strerror(errno != 0 ? errno : EIO);
        return false;
    }

    std::string path_;
    std::string temporary_;
    FILE* file_ = nullptr;
    std::string error_;
};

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
    // Declared after `output`, so it is destroyed first, while the file it writes to is still
    // open. `record.to` must hold a value, which the option check guarantees for a recording.
    std::unique_ptr<FrameSink> sink;
    if (record.kind == RecordOptions::Kind::Gif) {
        sink = std::make_unique<GifRecording>(output.File(), setup.width, setup.height, record.from,
                                              *record.to);
    } else {
        sink = std::make_unique<Y4mStream>(output.File(), setup.width, setup.height, record.fps);
    }

    const uint32_t to = *record.to;
    // An empty span counts as 1, which avoids dividing by zero for its single sample.
    const double span = to > record.from ? to - record.from : 1;
    uint64_t pixelVersion = 0, paletteVersion = 0;
    bool first = true, failed = false;
    const std::vector<uint64_t> moments = RecordMoments(record.from, to, record.fps);
    RunSaverProgram(setup, moments, [&](uint64_t moment) {
        // Any moment still delivered after a failed write is ignored.
        if (failed) return;
        // The counters move with every change of pixels or colours, so when
        // neither moved the screen is the one the last frame saw.
        const bool moved = first || display::PixelVersion() != pixelVersion ||
                           display::PaletteVersion() != paletteVersion;
        first = false;
        if (moved) display::Compose();
        // Read after composing, so a counter moved by Compose itself does not make the next frame
        // look changed.
        pixelVersion = display::PixelVersion();
        paletteVersion = display::PaletteVersion();
        // Unchanged samples reach the sink too, marked by `moved`, leaving each format to decide
        // what to do with a repeat.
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
    // Tested before Finish and Commit, so a refused start leaves no file under the target's name.
    if (!SaverStarted()) return 1;
    // Finish is skipped after a failed Add, and the sink's own error text is reported in both
    // cases.
    if (failed || !sink->Finish(to)) {
        error = "cannot write " + output.Name() + ": " + sink->Error();
        return 2;
    }
    if (!output.Commit()) {
        error = output.Error();
        return 2;
    }
    return 0;
}
