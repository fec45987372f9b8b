/*
 * Copies the ranges the access level protects from the unit into an image before that image is
 * written, taking them either from a live link or from a unit image the server delivered.
 * MakeWritePlan turns the session's level and flags into ordered steps. CarryOutPlan walks those
 * steps: it copies the unit's bytes for plain steps and, for the password step, compares through
 * DecidePassword. It asks the user only until a confirmation is stored in the session.
 * WriteRangeWithPlan runs that refresh before every write of a range.
 */
#include "core/link/write_plan.h"

#include <algorithm>

namespace vyn {
namespace {

constexpr std::size_t kPasswordLength = 16;

// Cuts the field to 16 bytes and then at its first 0 byte: "ab\0x" reads as "ab", a field without
// 0 as all 16 bytes.
std::span<const std::uint8_t> PasswordText(std::span<const std::uint8_t> field) {
  field = field.first(std::min(field.size(), kPasswordLength));
  return field.first(static_cast<std::size_t>(
      std::find(field.begin(), field.end(), std::uint8_t{0}) - field.begin()));
}

std::span<std::uint8_t> Bytes(ParameterImage& image, AddressRange range) {
  return std::span(image).subspan(static_cast<std::size_t>(range.first),
                                  static_cast<std::size_t>(range.size()));
}

}  // namespace

std::vector<WritePlanStep> MakeWritePlan(const Session& session) {
  std::vector<WritePlanStep> plan;
  const int level = session.AccessLevel;
  // Level 6 is the only level whose image may overwrite product data and service values.
  if (level != 6) {
    for (AddressRange r : kManufacturerRanges)
      plan.push_back({r, WritePlanStepKind::kKeepUnitBytes});
  }
  // The password is decided only at levels 4 and 6 outside a firmware update; at any other level
  // the unit's password is kept.
  const bool may_change_password = (level == 4 || level == 6) && !session.FirmwareUpdateActive;
  plan.push_back({kAccessPasswordRange, may_change_password ? WritePlanStepKind::kDecidePassword
                                                            : WritePlanStepKind::kKeepUnitBytes});
  // Levels below 2 also keep the installer's areas.
  if (level < 2) {
    for (AddressRange r : kInstallerRanges) plan.push_back({r, WritePlanStepKind::kKeepUnitBytes});
  }
  if (session.PinNotEntered) plan.push_back({kSimPinRange, WritePlanStepKind::kKeepUnitBytes});
  return plan;
}

PasswordDecision DecidePassword(std::span<const std::uint8_t> unit_password,
                                std::span<const std::uint8_t> image_password,
                                bool change_confirmed) {
  const auto unit = PasswordText(unit_password);
  const auto image = PasswordText(image_password);
  // Equal texts need no question, whatever bytes follow the first 0.
  if (std::equal(unit.begin(), unit.end(), image.begin(), image.end())) {
    return PasswordDecision::kKeepUnitPassword;
  }
  // A confirmation earlier in the session answers the question without asking again.
  return change_confirmed ? PasswordDecision::kWriteImagePassword : PasswordDecision::kAsk;
}

namespace {

// The plan carried out with the unit's bytes of a range brought into an image by `read_unit`.
void CarryOutPlan(Session& session, ParameterImage& image, const ConfirmPasswordChange& confirm,
                  const std::function<void(ParameterImage&, AddressRange)>& read_unit) {
  for (const WritePlanStep& step : MakeWritePlan(session)) {
    if (step.kind == WritePlanStepKind::kKeepUnitBytes) {
      read_unit(image, step.range);
      continue;
    }
    // The unit's password goes into a scratch copy first; a block that cannot be read there
    // keeps the image's bytes and so compares equal.
    ParameterImage unit = image;
    read_unit(unit, step.range);
    PasswordDecision decision = DecidePassword(Bytes(unit, step.range), Bytes(image, step.range),
                                               session.PasswordChangeConfirmed);
    if (decision == PasswordDecision::kAsk) {
      // A missing confirm callback counts as No, so the unit's password is kept.
      const bool ok = confirm && confirm();
      if (ok) session.PasswordChangeConfirmed = true;
      decision = ok ? PasswordDecision::kWriteImagePassword : PasswordDecision::kKeepUnitPassword;
    }
    // Keeping copies the scratch copy's bytes over the image's password range, so the write sends
    // the unit's own password back.
    if (decision == PasswordDecision::kKeepUnitPassword) {
      const auto from = Bytes(unit, step.range);
      std::copy(from.begin(), from.end(), Bytes(image, step.range).begin());
    }
  }
}

}  // namespace

void RefreshProtectedRanges(ZixLink& link, Session& session, ParameterImage& image,
                            const ConfirmPasswordChange& confirm) {
  CarryOutPlan(session, image, confirm, [&link](ParameterImage& into, AddressRange range) {
    link.ReadRange(into, range.first, range.last);
  });
}

void KeepProtectedRanges(const ParameterImage& unit, Session& session, ParameterImage& image,
                         const ConfirmPasswordChange& confirm) {
  CarryOutPlan(session, image, confirm, [&unit](ParameterImage& into, AddressRange range) {
    // The unit image is already in memory, so every step copies its bytes directly and none can
    // fail to read.
    std::copy_n(unit.begin() + range.first, range.size(), into.begin() + range.first);
  });
}

LinkResult WriteRangeWithPlan(ZixLink& link, Session& session, ParameterImage& image, int first,
                              int last, const ConfirmPasswordChange& confirm) {
  // Only the write's result is returned; a read failure during the refresh does not show in it.
  RefreshProtectedRanges(link, session, image, confirm);
  return link.WriteRange(image, first, last);
}

}  // namespace vyn
