#pragma once

// One page of the detailed editor: a tab sheet that lays out the widgets of its controls.
// Each page only arranges: the widgets are made from the editor's form (named after their
// controls), and the form binder shows the form in them and takes the user's input.
// Conversions and rules live in core (core/editor/form/).
//
// A page is laid out from its binding rows alone: its group boxes stand in the columns their
// rows name, and a group box shows the rows that sit in it in table order, one line each as
// "label | control | unit"; rows that share a label share its line (the four boxes of an
// address, the two SIP accounts), up-down arrows stand beside their box, and a group box inside
// another is a line of its own (side by side where the outer group asks for columns). A group
// whose row names a grid layout (the transmitter rows, the call rows) iterates its rows into
// that grid.

#include <QWidget>
#include <string_view>

#include "core/editor/form/binding.h"
#include "core/editor/form/editor_form.h"
#include "core/session/session.h"
#include "core/settings/vyn_ini.h"
#include "core/strings/string_table.h"
#include "ui/editor/form_binder.h"

class QGroupBox;

namespace vyn::ui {

// What every page may read while it is created.
struct EditorPageContext {
  const StringTable& strings;
  const VynIni& settings;  // Values.ini of the program data folder (may be missing)
  Session& session;
  const EditorForm& form;  // the controls the page lays out
};

class EditorPage : public QWidget {
  Q_OBJECT

 public:
  // The page of the tables, named after its tab sheet (tbshtAlarmSources ...); its tab caption
  // is the page's control in the form.
  EditorPage(const PageBinding& page, const EditorPageContext& context, QWidget* parent = nullptr);

 private:
  // The widget the page's layout goes on: it scrolls when the window is smaller than the page.
  QWidget* Content() const { return content_; }
  // The widget of a control of the form.
  QWidget* Make(std::string_view name) const { return factory_.Make(name); }
  template <typename T>
  T* Make(std::string_view name) const {
    return factory_.Make<T>(name);
  }
  // The widget of a row's control, sized for it: a short box takes the width of its text, a
  // grid the page's room.
  QWidget* MakeSized(const ControlBinding& row) const;
  // The group box with its rows laid out as its row says.
  QGroupBox* Group(std::string_view name) const;
  QGroupBox* LinesGroup(std::string_view name) const;
  QGroupBox* TransmitterGrid(std::string_view name) const;
  QGroupBox* CallGrid(std::string_view name) const;
  // The page's group boxes in their columns, each column from top to bottom.
  void PlaceColumns(const PageBinding& page);

  ControlFactory factory_;
  QWidget* content_;
};

}  // namespace vyn::ui
