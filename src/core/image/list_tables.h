#pragma once

#include "core/image/field_catalogue.h"
#include "core/image/field_values.h"
#include "core/settings/choice_lists.h"

namespace vyn {

// The lists of the settings file that feed list-valued fields, each read once, for the load
// validation of whole images.
class ListTables {
 public:
  explicit ListTables(const VynIni& ini) : lists_(ini) {}

  // Whether `code` is a key of the list that feeds `field`.
  bool Contains(const FieldInfo& field, std::uint8_t code);
  ListMembership Membership() {
    return [this](const FieldInfo& field, std::uint8_t code) { return Contains(field, code); };
  }

 private:
  ChoiceLists lists_;
};

}  // namespace vyn
