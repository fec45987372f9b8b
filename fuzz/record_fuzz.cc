// The printed record of any image, in every edition, on the recording canvas: always four pages
// with their footers; nothing drawn outside the page, and nothing of the body outside the frame
// (texts that do not fit are set smaller and cut, never run over); and every value of the first
// page (transmitter codes, call numbers, ID numbers, call attempts) drawn as its text.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/image/number_pool.h"
#include "core/reports/record/recording_canvas.h"
#include "core/reports/record/vyn_print.h"
#include "core/strings/string_table.h"
#include "fuzz_support.h"

namespace {

class FixedDates : public vyn::DateTexts {
 public:
  vyn::CalendarDate Today() const override { return {2024, 6, 3}; }
  std::string ShortDate(const vyn::CalendarDate& date) const override {
    return std::to_string(date.day) + "." + std::to_string(date.month) + "." +
           std::to_string(date.year);
  }
  std::string ShortMonthName(int month) const override { return "M" + std::to_string(month); }
};

// The body lies between the frame's header and its footer, left of the frame's right edge.
constexpr double kBodyTopMm = 68;
constexpr double kBodyBottomMm = 267;
constexpr double kBodyRightMm = 195;

int Px(double mm) { return static_cast<int>(mm * vyn::RecordingCanvas::kA4Width / 210.0 + 0.5); }
int Py(double mm) { return static_cast<int>(mm * vyn::RecordingCanvas::kA4Height / 297.0 + 0.5); }

bool Drawn(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vyn;
  fuzz::Input input(data, size);
  static const char* const kEditions[] = {"KEMB GmbH", "KEMB UK", "Velkstrom", "Other"};
  static const std::vector<StringTable> tables = [] {
    std::vector<StringTable> made;
    for (const char* edition : kEditions) {
      made.push_back(StringTable::Builtin().WithText(15555, edition));
    }
    return made;
  }();
  const StringTable& strings = tables[input.Below(4)];
  const bool short_layout = input.Byte() & 1;
  VynData record_data;
  record_data.WorkingImage = fuzz::ImageFromRest<ParameterImage>(input);
  record_data.ShortLayout = short_layout;
  record_data.ReferenceImage = record_data.WorkingImage;

  static const FixedDates dates;
  VynPrint print(strings, std::string(VYN_SOURCE_DIR) + "/data/Values.ini",
                 fuzz::ScratchFolder().string(), dates);
  print.SetInputs({1, "title", "1234", "source.Rodid", "02.05.2024"});
  RecordingCanvas canvas;
  FUZZ_CHECK(print.PrintRecord(record_data, canvas));

  FUZZ_CHECK(canvas.Pages() == 4);
  for (int page = 1; page <= 4; ++page) {
    FUZZ_CHECK(Drawn(canvas.PageTexts(page), "Seite " + std::to_string(page) + " von 4"));
  }
  for (const RecordingCanvas::TextCall& text : canvas.TextCalls()) {
    const std::string where = "page " + std::to_string(text.page) + ": '" + text.text + "'";
    FUZZ_CHECK_THAT(text.x >= 0 && text.y >= 0 && text.right <= canvas.PageWidth() &&
                        text.bottom <= canvas.PageHeight(),
                    where);
    FUZZ_CHECK_THAT(text.font.points >= 4, where);
    if (text.y < Py(kBodyTopMm) || text.y > Py(kBodyBottomMm)) continue;
    FUZZ_CHECK_THAT(text.bottom <= Py(kBodyBottomMm) && text.right <= Px(kBodyRightMm), where);
  }

  // The first page's values, each drawn as its text.
  const ParameterImage& image = record_data.WorkingImage;
  const std::vector<std::string> first = canvas.PageTexts(1);
  for (int n = 1; n <= 8; ++n) {
    const std::string code =
        FieldValueText(image, *FindField("TransmitterCode." + std::to_string(n)), short_layout);
    FUZZ_CHECK_THAT(Drawn(first, code.empty() ? "----" : code), "transmitter " + code);
  }
  const NumberTexts numbers = FetchNumbers(image, short_layout);
  const NumberTexts alarm_codes = FetchAlarmCodes(image);
  for (int i = 0; i < 6; ++i) {
    FUZZ_CHECK_THAT(Drawn(first, numbers[static_cast<std::size_t>(i)]),
                    "number " + numbers[static_cast<std::size_t>(i)]);
    FUZZ_CHECK_THAT(Drawn(first, alarm_codes[static_cast<std::size_t>(i)]),
                    "ID number " + alarm_codes[static_cast<std::size_t>(i)]);
    const std::string slot(1, kNumberLetters[i]);
    FUZZ_CHECK(Drawn(
        first, std::to_string(
                   image[static_cast<std::size_t>(FindField("CallAttempts." + slot)->address)])));
  }
  return 0;
}
