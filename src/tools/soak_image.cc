// vyn-soak-image: a random valid configuration for the fault-injection soak (bench/soak.sh).
// Every byte is random, except the ranges a write at access level 0 keeps from the unit (taken
// from the unit's memory) and the bytes the load checks refuse (taken from the default
// configuration, which passes them). The image is then the editor's own: vynctl write loads a
// file into the editor and stores it back before it sends it, and the editor normalises what it
// stores (the number pool packed, fixed bytes set). So the image written is what the editor
// stores for the random one, with the unit's protected ranges; loading and storing it again
// changes nothing, which the tool checks. A verified write must leave exactly this image in
// the unit.
//
// usage: vyn-soak-image SEED UNIT_MEMORY VALUES_INI DEFAULT_IMAGE OUT

#include <cstdlib>
#include <iostream>
#include <random>
#include <string>

#include "core/editor/form/headless_editor.h"
#include "core/image/field_values.h"
#include "core/image/image_file.h"
#include "core/image/list_tables.h"
#include "core/link/write_plan.h"
#include "core/session/prompter.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"

namespace {

// The unit's bytes in the ranges a level-0 write takes from the unit.
void TakeProtectedRanges(vyn::ParameterImage& image, const vyn::ParameterImage& unit) {
  for (const vyn::WritePlanStep& step : vyn::MakeWritePlan(vyn::Session{})) {
    for (int a = step.range.first; a <= step.range.last; ++a) {
      image[static_cast<std::size_t>(a)] = unit[static_cast<std::size_t>(a)];
    }
  }
}

// What vynctl write sends for a file holding `image`: the editor's load and store.
bool EditorStored(vyn::ParameterImage& image, const vyn::VynIni& ini) {
  vyn::SilentPrompter prompter;
  vyn::HeadlessEditor editor(vyn::StringTable::Builtin(), ini, prompter, 0);
  vyn::VynData data;
  data.WorkingImage = image;
  editor.Load(data);
  if (editor.Hooks(data).StoreControls() != vyn::StoreResult::kOk) return false;
  image = data.WorkingImage;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::cerr << "usage: vyn-soak-image SEED UNIT_MEMORY VALUES_INI DEFAULT_IMAGE OUT\n";
    return 2;
  }
  vyn::ParameterImage unit{}, fallback{};
  bool short_layout = false;
  if (vyn::ReadImageFile(argv[2], unit, short_layout) != vyn::ImageFileResult::kOk ||
      vyn::ReadImageFile(argv[4], fallback, short_layout) != vyn::ImageFileResult::kOk) {
    std::cerr << "vyn-soak-image: the unit's memory or the default image cannot be read\n";
    return 1;
  }
  std::mt19937 random(static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)));
  vyn::ParameterImage image{};
  for (std::uint8_t& byte : image) byte = static_cast<std::uint8_t>(random());
  TakeProtectedRanges(image, unit);
  const vyn::VynIni ini(argv[3]);
  vyn::ListTables lists(ini);
  for (const vyn::InvalidByte& bad : vyn::ValidateImage(image, lists.Membership())) {
    image[static_cast<std::size_t>(bad.address)] = fallback[static_cast<std::size_t>(bad.address)];
  }
  if (!vyn::ValidateImage(image, lists.Membership()).empty()) {
    std::cerr << "vyn-soak-image: the default image does not pass the load checks\n";
    return 1;
  }
  // The editor's image, with the unit's protected bytes the write keeps.
  if (!EditorStored(image, ini)) {
    std::cerr << "vyn-soak-image: the editor cannot store the random image\n";
    return 1;
  }
  TakeProtectedRanges(image, unit);
  vyn::ParameterImage again = image;
  if (!EditorStored(again, ini)) {
    std::cerr << "vyn-soak-image: the editor cannot store its own image\n";
    return 1;
  }
  TakeProtectedRanges(again, unit);
  if (again != image) {
    std::cerr << "vyn-soak-image: the editor's image changes when it is loaded and stored again\n";
    return 1;
  }
  return vyn::WriteImageFile(image, argv[5]) == vyn::ImageWriteResult::kOk ? 0 : 1;
}
