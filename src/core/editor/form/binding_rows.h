#pragma once

// The builder the binding tables write their rows with: the rows after a group's row sit in
// that group box, and the usual kinds of control are one call each.

#include <string>
#include <utility>
#include <vector>

#include "core/editor/form/binding.h"
#include "core/editor/form/handlers.h"
#include "core/image/field_catalogue.h"

namespace vyn::rows {

using K = ControlKind;
using A = Adapter;

// Makes the rows of one page; the rows after a group's row sit in that group box.
class Rows {
 public:
  explicit Rows(std::string page) : page_(std::move(page)) {}

  ControlBinding& Add(std::string name, K kind) {
    ControlBinding row;
    row.name = std::move(name);
    row.page = page_;
    row.group = group_;
    row.kind = kind;
    rows_.push_back(std::move(row));
    return rows_.back();
  }
  // A group box, inside `parent` (another group box) or on the page; the rows that follow sit
  // in it.
  ControlBinding& Group(std::string name, int caption_id, std::string parent = {}) {
    group_ = std::move(parent);
    ControlBinding& row = Add(name, K::kGroup);
    row.caption_id = caption_id;
    group_ = std::move(name);
    return row;
  }
  ControlBinding& Label(std::string name, int caption_id) {
    ControlBinding& row = Add(std::move(name), K::kLabel);
    row.caption_id = caption_id;
    return row;
  }
  ControlBinding& Edit(std::string name, int max_length, std::string field, A adapter) {
    ControlBinding& row = Add(std::move(name), K::kEdit);
    row.max_length = max_length;
    row.field = std::move(field);
    row.adapter = adapter;
    return row;
  }
  ControlBinding& Check(std::string name, int caption_id, std::string field, A adapter) {
    ControlBinding& row = Add(std::move(name), K::kCheckBox);
    row.caption_id = caption_id;
    row.field = std::move(field);
    row.adapter = adapter;
    return row;
  }
  // A drop-down list of a list field: its section and reporting come from the field.
  ControlBinding& List(std::string name, std::string field) {
    ControlBinding& row = Add(std::move(name), K::kComboBox);
    row.field = std::move(field);
    row.adapter = A::kList;
    return row;
  }
  // An up-down control beside its edit box.
  ControlBinding& UpDown(std::string name, std::string associate, int min, int max) {
    ControlBinding& row = Add(std::move(name), K::kUpDown);
    row.associate = std::move(associate);
    row.min = min;
    row.max = max;
    row.handler = udClick;
    return row;
  }
  ControlBinding& Button(std::string name, int caption_id) {
    ControlBinding& row = Add(std::move(name), K::kButton);
    row.caption_id = caption_id;
    return row;
  }
  // An edit box with its label, named "lbl" and the box's name after its "edt", captioned by the
  // string, and its unit label ("lbl...Unit"), when it has one.
  ControlBinding& Box(std::string name, int max_length, std::string field, A adapter, int label_id,
                      int unit_id = 0) {
    const std::string stem = Stem(name);
    ControlBinding& row = Edit(std::move(name), max_length, std::move(field), adapter);
    row.label = "lbl" + stem;
    row.label_id = label_id;
    if (unit_id != 0) {
      row.unit = "lbl" + stem + "Unit";
      row.unit_id = unit_id;
    }
    return row;
  }
  // The ordinary number box: a byte in decimal, checked for 0 to 255 as it is typed.
  ControlBinding& Decimal(std::string name, int max_length, std::string field, int label_id,
                          int unit_id = 0) {
    ControlBinding& row = Box(std::move(name), max_length, std::move(field), A::kDecimalByte,
                              label_id, unit_id);
    row.handler = edtCheck_0_to_255_Value;
    return row;
  }
  // A drop-down list of a list field with its label ("lbl" and the list's name after "cbbx").
  ControlBinding& LabelledList(std::string name, std::string field, int label_id) {
    const std::string stem = Stem(name);
    ControlBinding& row = List(std::move(name), std::move(field));
    row.label = "lbl" + stem;
    row.label_id = label_id;
    return row;
  }
  // A check box whose caption is a label beside it ("lbl" and the box's name after "cb").
  ControlBinding& LabelledCheck(std::string name, std::string field, int label_id) {
    const std::string stem = Stem(name);
    ControlBinding& row = Check(std::move(name), 0, std::move(field), A::kFlag);
    row.label = "lbl" + stem;
    row.label_id = label_id;
    return row;
  }
  std::vector<ControlBinding> Take() { return std::move(rows_); }

  // A control's name without its kind's prefix ("edtSipNumber" gives "SipNumber").
  static std::string Stem(const std::string& name) {
    for (const char* prefix : {"edt", "cbbx", "cb", "rb", "btn", "lbl"}) {
      if (name.starts_with(prefix)) return name.substr(std::string(prefix).size());
    }
    return name;
  }

 private:
  std::string page_;
  std::string group_;
  std::vector<ControlBinding> rows_;
};

inline ControlBinding& Labelled(ControlBinding& row, std::string label, int label_id,
                         std::string suffix = {}) {
  row.label = std::move(label);
  row.label_id = label_id;
  row.label_suffix = std::move(suffix);
  return row;
}

inline ControlBinding& Handled(ControlBinding& row, ControlHandler handler) {
  row.handler = handler;
  return row;
}

inline std::string Number(int n) { return std::to_string(n); }
inline std::string Letter(int i) { return std::string(1, kNumberLetters[i]); }

}  // namespace vyn::rows
