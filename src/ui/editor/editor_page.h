#pragma once

// One page of the detailed editor: a tab sheet that lays out the widgets of its controls.
// Each page only arranges: the widgets are made from the editor's form (named after their
// controls), and the form binder shows the form in them and takes the user's input.
// Conversions and rules live in core (core/editor/form/).
//
// Most of a page is laid out from the binding rows: a group box shows the rows that sit in it
// in table order, one line each as "label | control | unit"; rows that share a label share its
// line (the four boxes of an address, the two SIP accounts), up-down arrows stand beside their
// box, and a group box inside another is a line of its own (side by side where the outer group
// asks for columns). A page file places its group boxes in columns; only a family that is a
// grid (the transmitter rows, the call rows) is laid out by hand, iterating its rows.

#include <QWidget>
#include <initializer_list>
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
  // `object_name` is the page's tab sheet name (tbshtAlarmSources ...); its tab caption is the
  // page's control in the form.
  EditorPage(const char* object_name, const EditorPageContext& context, QWidget* parent = nullptr);

 protected:
  const EditorPageContext& context() const { return context_; }
  // The widget the page's layout goes on: it scrolls when the window is smaller than the page.
  QWidget* Content() const { return content_; }
  // The widget of a control of the form.
  QWidget* Make(std::string_view name) const { return factory_.Make(name); }
  template <typename T>
  T* Make(std::string_view name) const {
    return factory_.Make<T>(name);
  }
  // The group box with its rows laid out.
  QGroupBox* Group(std::string_view name) const;
  // The page as columns of group boxes, each column from top to bottom; `widths` are the
  // columns' stretch factors.
  void PlaceColumns(std::initializer_list<std::initializer_list<std::string_view>> columns,
                    std::initializer_list<int> widths = {});
  // The box a row's edit control gets: narrow for short numbers, wide for texts.
  void SizeEditBox(QWidget* box, const ControlBinding& row) const;

 private:
  const EditorPageContext& context_;
  ControlFactory factory_;
  QWidget* content_;
};

}  // namespace vyn::ui
