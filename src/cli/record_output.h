#pragma once

// The printed record as PDF for the commands that write it, drawn with Qt Gui on the offscreen
// platform: no display is needed.

#include <string>

#include "core/image/vyn_data.h"
#include "core/reports/record/vyn_print.h"

namespace vyn::cli {

// The PDF of the record of data.WorkingImage with the inputs `print` holds. Qt's critical
// messages go to stderr as "vynctl COMMAND: ...".
std::string RenderRecordPdf(const std::string& command, VynPrint& print, const VynData& data);

}  // namespace vyn::cli
