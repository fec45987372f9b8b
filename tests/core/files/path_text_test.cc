#include "core/files/path_text.h"

#include <gtest/gtest.h>

#include <string>

namespace vyn {
namespace {

TEST(PrintablePathTest, ControlCharactersAndBrokenUtf8AreEscaped) {
  const struct {
    std::string path;
    std::string printed;
  } cases[] = {
      {"/home/anna/Kunde Müller.Rodid", "/home/anna/Kunde Müller.Rodid"},
      {"a\x1b[2Jb", "a\\x1B[2Jb"},  // a terminal's escape sequence
      {"line\nbreak\ttab\x7f", "line\\x0Abreak\\x09tab\\x7F"},
      {"c1\xc2\x9b"
       "x",
       "c1\\xC2\\x9Bx"},                            // U+009B, the C1 control sequence introducer
      {"latin1 \xfc.Rodid", "latin1 \\xFC.Rodid"},  // not UTF-8
      {"cut \xe2\x82", "cut \\xE2\\x82"},           // a sequence cut short
      {"back\\slash", "back\\\\slash"},             // so an escape is never ambiguous
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintablePath(c.path), c.printed) << c.printed;
}

}  // namespace
}  // namespace vyn
