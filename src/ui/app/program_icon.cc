/*
 * Decodes the 48, 128 and 256 pixel PNGs compiled into the program and adds each one that decodes
 * to one QIcon, so Qt can pick the nearest size. A size that fails to decode is skipped, and if
 * all three fail the icon is empty.
 */
#include "ui/app/program_icon.h"

#include <QPixmap>
#include <cstddef>

namespace vyn::embedded {
extern const unsigned char kProgramIcon48[];
extern const std::size_t kProgramIcon48Size;
extern const unsigned char kProgramIcon128[];
extern const std::size_t kProgramIcon128Size;
extern const unsigned char kProgramIcon256[];
extern const std::size_t kProgramIcon256Size;
}  // namespace vyn::embedded

namespace vyn::ui {

QIcon ProgramIcon() {
  using namespace vyn::embedded;
  const struct {
    const unsigned char* data;
    std::size_t size;
  } kSizes[] = {{kProgramIcon48, kProgramIcon48Size},
                {kProgramIcon128, kProgramIcon128Size},
                {kProgramIcon256, kProgramIcon256Size}};
  QIcon icon;
  for (const auto& png : kSizes) {
    QPixmap pixmap;
    if (pixmap.loadFromData(png.data, static_cast<uint>(png.size), "PNG")) icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace vyn::ui
