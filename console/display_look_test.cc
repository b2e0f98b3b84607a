/*
 * Runs LookFromEnvironment over a table of NO_COLOR and locale settings and compares the colour
 * and UTF-8 answers. Each row sets or unsets all four variables, so nothing carries over from the
 * row before or from the shell. The values found at the start are written back when the test ends,
 * and after each row the process locale must still be C.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"

namespace con {
namespace {

// Sets the variables of one case and puts the test's own back afterwards.
class Environment {
 public:
  // Fills Saved in the order of kNames, since the destructor pairs value and name by index.
  Environment() {
    for (const char* name : kNames) Saved.push_back(Get(name));
  }
  ~Environment() {
    for (size_t i = 0; i < Saved.size(); ++i) Set(kNames[i], Saved[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    // Unset and empty are kept apart here, because the table tests both.
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  static std::optional<std::string> Get(const char* name) {
    // Copied at once: a later setenv or unsetenv may invalidate the pointer.
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  }
  static constexpr const char* kNames[] = {"NO_COLOR", "LC_ALL", "LC_CTYPE", "LANG"};
  std::vector<std::optional<std::string>> Saved;
};

TEST(DisplayLookTest, NoColorAndTheLocalesCharacterSet) {
  using Value = std::optional<std::string>;
  struct Case {
    Value NoColor, LcAll, LcCtype, Lang;
    bool Colour, Utf8;
  };
  const Value none;
  // The wording of a non-empty NO_COLOR does not matter, so "1" and "yes" both turn colour off.
  const Case cases[] = {
      {none, none, none, "C.UTF-8", true, true},
      {"", none, none, "C.UTF-8", true, true},
      {"1", none, none, "C.UTF-8", false, true},
      {"yes", "C", none, none, false, false},
      {none, none, none, none, true, false},  // the C locale: ASCII
      {none, "POSIX", none, "C.UTF-8", true, false},
      {none, "C.UTF-8", "C", "C", true, true},        // LC_ALL first
      {none, none, "C", "C.UTF-8", true, false},      // then LC_CTYPE
      {none, "", "", "C.UTF-8", true, true},          // empty ones count as unset
      {none, "xx_YY.UTF-8", none, none, true, true},  // not installed: the name says UTF-8
      {none, none, "xx_YY.utf8@euro", none, true, true},
      {none, "xx_YY.ISO-8859-1", none, none, true, false},
  };
  // Must stand before the first Set, or it would save a row's values.
  Environment keep;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.LcAll.value_or("-") + " " + c.LcCtype.value_or("-") + " " +
                 c.Lang.value_or("-") + " NO_COLOR=" + c.NoColor.value_or("-"));
    Environment::Set("NO_COLOR", c.NoColor);
    Environment::Set("LC_ALL", c.LcAll);
    Environment::Set("LC_CTYPE", c.LcCtype);
    Environment::Set("LANG", c.Lang);
    const DisplayLook look = LookFromEnvironment();
    EXPECT_EQ(look.Colour, c.Colour);
    EXPECT_EQ(look.Utf8, c.Utf8);
    // The program's own character handling stays in the C locale.
    EXPECT_STREQ(std::setlocale(LC_CTYPE, nullptr), "C");
  }
}

}  // namespace
}  // namespace con
