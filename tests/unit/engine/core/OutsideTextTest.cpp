// Outside text in a log line: nothing in it can act on a terminal or start a line of its own,
// printable text (UTF-8 included) stays readable, and a long text is cut with its length.
#include "engine/core/OutsideText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OutsideText, ControlsAndBrokenUtf8AreEscapedAndTheRestKept) {
  struct Case {
    std::string text;
    std::string logged;
  };
  const Case cases[] = {
      {"plain [text] 123", "plain [text] 123"},
      {"ok\n2025-01-01 00:00:00.000 [error] forged", "ok\\n2025-01-01 00:00:00.000 [error] forged"},
      {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},
      {"tab\tcr\r", "tab\\tcr\\r"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"caf\xc3\xa9 \xf0\x9f\x94\xa5", "caf\xc3\xa9 \xf0\x9f\x94\xa5"},  // é and a fire emoji stay
      {"c1 \xc2\x9b" "31m", "c1 \\xc2\\x9b31m"},                       // the 8-bit CSI
      {"bad \xff\xfe and \xc3", "bad \\xff\\xfe and \\xc3"},
      {"overlong \xc0\xaf and \xe0\x80\xaf", "overlong \\xc0\\xaf and \\xe0\\x80\\xaf"},
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::OutsideText(c.text), c.logged) << c.logged;
}

TEST(OutsideText, ALongTextIsCutAtTheLimitWithItsLength) {
  const std::string body(1 << 20, 'a');
  const std::string logged = engine::OutsideText(body);
  EXPECT_EQ(logged, std::string(engine::kOutsideTextLimit, 'a') + "... (cut; 1048576 bytes in all)");
  // A character the cut falls in is left out whole rather than shown as broken bytes.
  EXPECT_EQ(engine::OutsideText("ab\xc3\xa9" "cd", 3), "ab... (cut; 6 bytes in all)");
  EXPECT_EQ(engine::OutsideText("abc", 3), "abc");
}

}  // namespace
