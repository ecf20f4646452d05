// Recording a span of the saver: one headless run sampled at N moments a
// second, each sample handed to the GIF or YUV4MPEG2 writer. The file is
// written beside its target and renamed when complete, so a failed recording
// leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/progress_bar.h"
#include "tools/render_options.h"
#include "tools/render_session.h"

// The moments sampled: from + floor(k * 1000 / fps) before `to`, and `from`
// itself when the span is empty.
std::vector<uint64_t> RecordMoments(uint32_t from, uint32_t to, int fps);

// Records as `record` says. Returns the exit status: 0 done, 1 the saver did not
// start, 2 the file could not be written (with one line in `error`).
int RecordSpan(const RenderSetup& setup, const RecordOptions& record, ProgressBar& progress,
               std::string& error);
