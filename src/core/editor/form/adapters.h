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
// still shows what LoadControls put there, keeps the bytes the image has.
void StoreRow(EditorContext& context, const ControlBinding& row, const FieldInfo& field,
              ParameterImage& image);

// Whether the adapter converts through a field of its own row.
bool AdapterHasField(Adapter adapter);

// One "*" per character.
std::string MaskedText(const std::string& clear);

}  // namespace vyn
