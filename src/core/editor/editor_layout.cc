/*
 * Builds the detailed editor's layout rules from two named sets. The edition set shows or hides
 * menu items and alarm-source controls depending on whether the edition is one of the KEMB
 * editions or the UK one. The string set shows each optional control only when its string has text
 * in the build's table. EditorLayoutRules fills a rule environment with the table and its edition
 * name, applies both sets in that order to a recording target, and returns the states it recorded.
 */
#include "core/editor/editor_layout.h"

#include <string>

#include "core/editor/rule_tables.h"
#include "core/strings/edition.h"

namespace vyn {

namespace {

constexpr int kPositions = 8;

// Appends 1 to kPositions to the stem, so "edtLocationCode" gives "edtLocationCode1" through
// "edtLocationCode8".
ControlGroup Numbered(const char* stem) {
  ControlGroup names;
  for (int n = 1; n <= kPositions; ++n) names.push_back(stem + std::to_string(n));
  return names;
}

}  // namespace

const std::vector<OptionalControl>& OptionalControls() {
  // Built once on first call. The three auto-answer entries share string 13227, so the label, the
  // box and the unit label are shown or hidden together.
  static const std::vector<OptionalControl> controls = {
      {13615, "cbEmergencyAlarm", 13615},
      {13608, "cbReminder", 13608},
      {13609, "cbPassive", 13609},
      {13616, "cbCarpetAlarm", 13616},
      {13617, "cbAssaultAlarm", 13617},
      {13227, "lblAutoAnswerDuration", 13227},
      {13227, "edtAutoAnswerDuration", 0},  // an edit box keeps its value
      {13227, "lblAutoAnswerDurationUnit", 13230},
  };
  return controls;
}

std::vector<RuleSet> LayoutRuleSets() {
  // Matches either KEMB edition, and its negation drives the guide menu item, so exactly one of
  // the guide and the day-button configuration is visible.
  const Condition kemb =
      Condition::Edition({std::string(kEditionKembGmbH), std::string(kEditionKembUk)});
  const Condition uk = Condition::Edition({std::string(kEditionKembUk)});
  const auto visible = Property::kVisible;
  RuleSet edition{
      std::string(kEditionLayoutRules),
      {
          // Menus: the guide or the day-button configuration; the location codes in
          // the UK edition.
          Follow({"mnuToolsGuide"}, visible, !kemb),
          Follow({"mnuToolsConfigureHomeAway"}, visible, kemb),
          Follow({"mnuHelpDelimiter", "mnuHelpBS8521LocationCodes", "mnuHelpTT92LocationCodes"},
                 visible, uk),
          // Alarm sources page: location codes in the UK edition, transmitter
          // supervision in the KEMB editions.
          Follow(Join({Numbered("lblLocationPos"), Numbered("edtLocationCode")}), visible, uk),
          Follow(Join({ControlGroup{"lblRadioTestAlarm"}, Numbered("cbTestRadioPos")}), visible,
                 kemb),
      }};
  RuleSet strings{std::string(kStringTableLayoutRules), {}};
  for (const OptionalControl& control : OptionalControls()) {
    // Visibility depends only on string_id. caption_id is not used by these rules.
    strings.rules.push_back(Follow({control.name}, visible, Condition::HasText(control.string_id)));
  }
  return {std::move(edition), std::move(strings)};
}

std::vector<ItemState> EditorLayoutRules(const StringTable& strings) {
  const std::string edition = EditionName(strings);
  RuleEnvironment environment;
  environment.edition_name = edition;
  environment.strings = &strings;
  RecordingRuleTarget target;
  for (std::string_view name : {kEditionLayoutRules, kStringTableLayoutRules})
    ApplyRuleSet(EditorRuleSet(name), environment, target);
  return std::move(target.states());
}

}  // namespace vyn
