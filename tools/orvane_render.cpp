// orvane-render: the saver run on the headless backend, writing pictures of
// the screen at chosen moments.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/system/profile.h"
#include "platform/system/screen_memory.h"
#include "tools/picture_files.h"
#include "tools/progress_bar.h"
#include "tools/recording.h"
#include "tools/render_options.h"
#include "tools/render_session.h"
#include "tools/temporary_file.h"

namespace {

// Prints one line under the program's name and gives back 2, so a caller can write `return
// Fail(...)` and end with the status the usage text promises for errors.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "orvane-render: %s\n", message.c_str());
    return 2;
}

// Without --cursor the setup keeps its own cursor fields; SaverRefused reads a negative one as the
// centre of the screen.
RenderSetup SetupFor(const RenderOptions& options)
{
    RenderSetup setup;
    setup.width = options.width;
    setup.height = options.height;
    setup.start = options.start;
    setup.device = options.device;
    setup.iniFile = options.iniFile.value_or("");
    // On a 640 wide screen a cursor x of 700 becomes 639, the last column. The limit is applied
    // here, once the whole command line is known, because --size may come after --cursor.
    if (options.cursor) {
        // Kept inside the screen, as the platform keeps the cursor.
        setup.cursorX =
            std::min<int16_t>(options.cursor->first, static_cast<int16_t>(options.width - 1));
        setup.cursorY =
            std::min<int16_t>(options.cursor->second, static_cast<int16_t>(options.height - 1));
    }
    return setup;
}

// The pictures of the moments --at names; with a progress bar, more moments
// in between only to report how far the run has come.
std::string WritePictures(const RenderOptions& options, const RenderSetup& setup,
                          ProgressBar& progress)
{
    const char* extension = options.format == PictureFormat::Png ? "png" : "ppm";
    // Parsed --at lists arrive sorted, without duplicates and with at least one entry. Both back()
    // and the binary search in the callback depend on that.
    const std::vector<uint64_t> wanted(options.at.begin(), options.at.end());
    std::vector<uint64_t> moments = wanted;
    const uint64_t last = wanted.back();
    // The merged list is sorted and made unique again, so a moment that is both wanted and a
    // progress step is visited once.
    if (progress.Enabled()) {
        const std::vector<uint64_t> between = ProgressMoments(last);
        moments.insert(moments.end(), between.begin(), between.end());
        std::sort(moments.begin(), moments.end());
        moments.erase(std::unique(moments.begin(), moments.end()), moments.end());
    }
    std::vector<uint8_t> rgb;
    std::string writeError;
    RunSaverProgram(setup, moments, [&](uint64_t moment) {
        // After a failed write the remaining moments do nothing, which keeps the first error as
        // the one reported.
        if (!writeError.empty()) return;
        // With `--at 0` the last moment is 0; the share is then taken as 1 rather than dividing
        // zero by zero.
        progress.Show(last == 0 ? 1.0 : static_cast<double>(moment) / static_cast<double>(last));
        // Moments added only for the bar stop here, before the cost of converting the screen and
        // writing a file.
        if (!std::binary_search(wanted.begin(), wanted.end(), moment)) return;
        ScreenRgb(rgb);
        const std::string path =
            options.outDir + "/frame-" + std::to_string(moment) + "." + extension;
        WritePicture(path, options.format, options.width, options.height, rgb, writeError);
    });
    // The bar's line is wiped before main prints an error, so the two do not share a line.
    progress.Clear();
    return writeError;
}

// What a run keeps for each pixel of the screen, measured and rounded up: the
// screen and the saver window's surface, and the picture's RGB triples, the
// GIF's pictures and colours, or the stream's planes.
size_t BytesPerPixel(const RenderOptions& options)
{
    switch (options.record.kind) {
    case RecordOptions::Kind::Gif: return 30;
    case RecordOptions::Kind::Y4m: return 5;
    case RecordOptions::Kind::None: break;
    }
    return 5;
}

int OutOfMemory(const RenderOptions& options)
{
    return Fail(screen_memory::TooLarge(options.width, options.height));
}

// Returns 1, keeping a refused start apart from the errors that give 2. A negative coordinate is
// reported as the centre: 320, 240 on a 640x480 screen.
int SaverRefused(const RenderSetup& setup)
{
    std::fprintf(stderr,
                 "orvane-render: the saver did not start: the cursor at (%d, %d) rests in the "
                 "bottom-right corner of the screen\n",
                 setup.cursorX < 0 ? setup.width / 2 : setup.cursorX,
                 setup.cursorY < 0 ? setup.height / 2 : setup.cursorY);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string error;
    const std::optional<RenderOptions> options =
        ParseRenderOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) return Fail(error);
    if (options->help) {
        std::fputs(RenderUsage, stdout);
        return 0;
    }
    if (options->version) {
        std::printf("orvane-render %s\n", ORVANE_VERSION);
        return 0;
    }
    // The reader's own verdict: a FIFO, a device or an oversized file would
    // otherwise hang the run or give every setting its default.
    if (options->iniFile && !profile::CheckReadable(*options->iniFile, error)) {
        return Fail("cannot read settings file '" + *options->iniFile + "': " + error);
    }

    if (!screen_memory::Fits(options->width, options->height, BytesPerPixel(*options))) {
        return OutOfMemory(*options);
    }
    RemoveTemporariesOnSignals();
    const RenderSetup setup = SetupFor(*options);
    ProgressBar progress;
    if (options->record.kind != RecordOptions::Kind::None) {
        int status = 2;
        try {
            status = RecordSpan(setup, options->record, progress, error);
        } catch (const std::bad_alloc&) {
            return OutOfMemory(*options);
        }
        if (status == 2) return Fail(error);
        return status == 1 ? SaverRefused(setup) : status;
    }

    if (access(options->outDir.c_str(), W_OK | X_OK) != 0) {
        return Fail("cannot write to output folder '" + options->outDir +
                    "': " + std::strerror(errno));
    }
    std::string writeError;
    try {
        writeError = WritePictures(*options, setup, progress);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(*options);
    }
    if (!writeError.empty()) return Fail(writeError);
    if (!SaverStarted()) return SaverRefused(setup);
    return 0;
}
