#pragma once

// The named fields of an image as one JSON object, as vynctl show --json writes it: each field
// by its name, in the catalogue's order, with its text form (a JSON number where the text form
// is a plain number, else a string).

#include <string>
#include <string_view>

#include "core/image/parameter_image.h"

namespace vyn {

// A JSON string: quotes, backslashes and control characters escaped, bytes above 0x7E (texts of
// the image are not necessarily UTF-8) as \u00XX, so the output is always valid JSON and each
// character of the string stands for one byte.
std::string JsonString(std::string_view text);
// A JSON string of a UTF-8 text: as JsonString, but the text's characters above ASCII stand as
// they are.
std::string JsonUtf8String(std::string_view utf8);

// "{\n  "Name": value,\n  ...\n}\n".
std::string ImageJson(const ParameterImage& image, bool short_layout);

}  // namespace vyn
