#pragma once

// The named conversions of the binding rows, in both directions, through the field catalogue
// and the codecs.

#include "core/editor/form/binding.h"
#include "core/image/field_catalogue.h"

namespace vyn {

// The field's bytes into the control: kLoadOk, or the address to report when the value is one
// the control cannot show (a list byte no item has, a time zone group out of its range).
int LoadRow(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
            const ParameterImage& image);
// The control into the field's bytes. A list without a selection, or a lossy control that
// still shows what LoadControls put there, keeps the bytes the image has. A number that does
// not fit the bytes its store writes is not cut to its low bits: nothing is written and the
// result is the range message to show (15025 for a byte, 15026 for tens of seconds, 15028 for
// two bytes, 15029 for three); 0 when the row was stored.
int StoreRow(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
             ParameterImage& image);

// Whether the adapter converts through a field of its own row.
bool AdapterHasField(Adapter adapter);

// One "*" per character.
std::string MaskedText(const std::string& clear);

}  // namespace vyn
