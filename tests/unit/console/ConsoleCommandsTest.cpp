// The command language: tokenizing, matching arguments to overloads, sub-commands, the
// Class.Method form and the error texts.
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/ConsoleCommandException.h"
#include "console/ConsoleCommands.h"
#include "console/ConsoleEnum.h"

namespace GM = Fennic::GMConsole;

namespace {

// Runs text lines through the console's command interpreter and compares the answers with exact
// texts. A line is split into texts, lists and sub-commands, the command is found by name without
// regard to case, its arguments are converted to fit an overload, and the result comes back as
// text. Calculator and Hidden supply the operations, and Describe renders split arguments so the
// tokenizer can be checked alone. Unknown commands, unmatched parameters and
// ConsoleCommandException become texts starting with ERROR, while other exceptions reach the
// caller. Each test gets a fresh calculator and command set, so state carries over only between
// lines of one test.
enum class Shade { Red = 0, Green = 1, Blue = 5 };

}  // namespace

// Gives the console the names of Shade, for parsing and for help. It stands outside the unnamed
// namespace because a specialization must be declared in a namespace enclosing its template, and
// ahead of Calculator::Type, which uses it.
template <>
struct Fennic::GMConsole::ConsoleEnum<Shade> {
  // The values leave a gap between 1 and 5, so the number 1 converts to Green while 3 names no
  // shade and is refused.
  static constexpr std::array<std::pair<std::string_view, Shade>, 3> values{
      {{"Red", Shade::Red}, {"Green", Shade::Green}, {"Blue", Shade::Blue}}};
};

namespace {

// The console has no conversion for this type until a test adds one, so "where" fails at first.
struct Point {
  float x = 0;
  float y = 0;
};

// A provider with overloads, every convertible kind, a member with state and one operation
// whose parameter can never be converted.
class Calculator {
 public:
  // Lasts between lines on the same object: "accumulate 5" answers 5, and "accumulate 2" after it
  // answers 7.
  int total = 0;

  static int Add(int a, int b) { return a + b; }
  static int Add3(int a, int b, int c) { return a + b + c; }
  // Takes one list, so "concat (a b c)" runs but "concat abc" does not: a single text is not
  // turned into a list.
  static std::string Concat(std::vector<std::string> parts) {
    std::string out;
    for (const std::string& part : parts) out += part;
    return out;
  }
  static std::string Echo(std::string text) { return text; }
  static double Half(double value) { return value / 2; }
  static bool Not(bool value) { return !value; }
  static Shade Next(Shade shade) { return shade == Shade::Red ? Shade::Green : Shade::Blue; }
  static std::vector<int> Doubled(std::vector<int> values) {
    for (int& v : values) v *= 2;
    return values;
  }
  static std::string Where(Point p) { return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)); }
  static void Nothing() {}
  // An ordinary exception, to be told apart from the one below: this one escapes ExecuteCommand,
  // while the text of a ConsoleCommandException becomes the answer.
  static std::string Fails() { throw std::runtime_error("the operation broke"); }
  static std::string Refuses() { throw GM::ConsoleCommandException("no such song"); }
  // No text converts to a Calculator, so matching fails and the body is not reached from a command
  // line.
  static std::string Unusable(const Calculator&) { return "never"; }
  // Registered below like the others, yet "tostring" is answered as an unknown command.
  std::string ToString() const { return "skipped"; }
  int Accumulate(int value) { return total += value; }

  // Both add overloads share one name, told apart by their parameters. Help lists them in the
  // order they are registered here.
  static GM::ConsoleClass Type() {
    return GM::ConsoleClass::Of<Calculator>("Calculator")
        .Static("add", &Add)
        .Static("add", &Add3)
        .Static("concat", &Concat)
        .Static("echo", &Echo)
        .Static("half", &Half)
        .Static("not", &Not)
        .Static("next", &Next)
        .Static("doubled", &Doubled)
        .Static("where", &Where)
        .Static("nothing", &Nothing)
        .Static("fails", &Fails)
        .Static("refuses", &Refuses)
        .Static("unusable", &Unusable)
        .Member("ToString", &Calculator::ToString)
        .Member("accumulate", &Calculator::Accumulate);
  }
};

// Never registered as a provider: reachable only through Class.Method.
class Hidden {
 public:
  static std::string SomeMethod() { return "reached"; }
  // The console knows the class by the text given here, not by its C++ name, so lines must say
  // SomeClass.
  static GM::ConsoleClass Type() { return GM::ConsoleClass::Of<Hidden>("SomeClass").Static("someMethod", &SomeMethod); }
};

class ConsoleCommandsTest : public ::testing::Test {
 protected:
  ConsoleCommandsTest() {
    // A provider's operations answer to their bare name and to Class.Method; the class added after
    // it answers only to the second form.
    commands.AddCommandProvider(calculator, Calculator::Type());
    commands.AddClass(Hidden::Type());
  }

  // The empty second argument names no target object, so member operations run on the instance
  // registered with the provider.
  std::string Run(std::string_view line) { return commands.ExecuteCommand(line, {}); }

  std::shared_ptr<Calculator> calculator = std::make_shared<Calculator>();
  GM::ConsoleCommands commands;
};

// Texts quoted, lists in parentheses, sub-commands in brackets.
std::string Describe(const std::vector<GM::ConsoleArgument>& arguments) {
  std::string out;
  for (const GM::ConsoleArgument& argument : arguments) {
    if (!out.empty()) out += " | ";
    // A text or list is recognised by its non-null pointer; what is neither is a sub-command,
    // printed by ToText in square brackets even when it was written with braces.
    if (argument.Text()) {
      out += "'" + *argument.Text() + "'";
    } else if (argument.List()) {
      out += "(" + Describe(*argument.List()) + ")";
    } else {
      out += argument.ToText();
    }
  }
  return out;
}

TEST(ConsoleTokenizer, SplitsWordsQuotesListsAndSubCommands) {
  struct Case {
    const char* line;
    const char* arguments;
  };
  // An opening bracket counts only if its partner is found. In "add (1 2" there is none, so the
  // bracket stays part of the word "(1". A closed list or sub-command ends its argument even
  // without a blank, so "]x" leaves x as an argument of its own.
  const Case cases[] = {
      {"", ""},
      {"   \t ", ""},
      {"add 1 2", "'add' | '1' | '2'"},
      {"  add   1  2  ", "'add' | '1' | '2'"},
      {R"(echo "two words")", "'echo' | 'two words'"},
      {R"(echo "say \"hi\" now")", R"('echo' | 'say "hi" now')"},
      {R"(echo "")", "'echo' | ''"},
      {R"(echo "open)", R"('echo' | '"open')"},  // no closing quote: a plain word
      {"add (1 2) 3", "'add' | ('1' | '2') | '3'"},
      {"add ()", "'add' | ()"},
      {"add (1 (2) 3)", "'add' | ('1' | '(2') | '3)'"},  // the first ')' closes; no nesting
      {"add ([add 1] x)", "'add' | ([add 1] | 'x')"},
      {"add (1 2", "'add' | '(1' | '2'"},
      {"add [add 1 2] 3", "'add' | [add 1 2] | '3'"},
      {"add [ add [add 1 1] 2 ]x", "'add' | [add [add 1 1] 2] | 'x'"},
      {"add {add 1 2}", "'add' | [add 1 2]"},
      {"add [add 1 2", "'add' | '[add' | '1' | '2'"},  // never balanced: plain words
      {"a\tb", "'a' | 'b'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Describe(GM::ConsoleCommands::SplitParams(c.line)), c.arguments) << c.line;
  }
}

TEST_F(ConsoleCommandsTest, RunsTheFirstOverloadWhoseParametersMatch) {
  struct Case {
    const char* line;
    const char* result;
  };
  // The order matters for the two accumulate lines, which share one calculator. In "add ([add 1 1]
  // 2)" the sub-command gives 2, the list (2 2) does not fit an int, and spreading it out gives 2
  // + 2 = 4. "next 1" means Green, whose successor is Blue.
  const Case cases[] = {
      {"add 1 2", "3"},
      {"ADD 1 2 3", "6"},
      {"add (1 2)", "3"},  // fails as one list argument, then spreads out
      {"add [add 1 2] 3", "6"},
      {"add ([add 1 1] 2)", "4"},
      {"add -4 +6", "2"},
      {R"(echo "say \"hi\" now")", R"(say "hi" now)"},
      {"concat (a b c)", "abc"},
      {"concat ()", ""},
      {"half 3", "1.5"},
      {"half 1e1", "5"},
      {"not TRUE", "False"},
      {"not off", "True"},
      {"next red", "Green"},
      {"next 1", "Blue"},
      {"doubled (1 2 3)", "(2 4 6)"},
      {"nothing", ""},
      {"accumulate 5", "5"},
      {"accumulate 2", "7"},
      {"SomeClass.someMethod", "reached"},
      {"someclass.SOMEMETHOD", "reached"},
      {"calculator.add 2 2", "4"},
      {"", ""},
      {"    ", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.result) << c.line;
}

TEST_F(ConsoleCommandsTest, AnswersErrorTextsForLinesThatDoNotRun) {
  struct Case {
    const char* line;
    const char* result;
  };
  // Numbers must fit exactly: 99999999999 is beyond a 32-bit int and 1.5 is not cut to 1. A list
  // is spread out only when it is the sole argument, so "(1 2) 3 4" does not match. When a
  // sub-command is unknown, its error is the whole answer. The raw string for "(add 1)" needs the
  // x delimiter because its text contains a bracket followed by a quote.
  const Case cases[] = {
      {"add 1", R"(ERROR: Could not find matching parameter list for command "add" with parameters [1].)"},
      {"add 1 2 3 4", R"(ERROR: Could not find matching parameter list for command "add" with parameters [1 2 3 4].)"},
      {"add 1 x", R"(ERROR: Could not find matching parameter list for command "add" with parameters [1 x].)"},
      {"add (1 2) 3 4", R"x(ERROR: Could not find matching parameter list for command "add" with parameters [(1 2) 3 4].)x"},
      {"add 99999999999 1", R"(ERROR: Could not find matching parameter list for command "add" with parameters [99999999999 1].)"},
      {"add 1.5 1", R"(ERROR: Could not find matching parameter list for command "add" with parameters [1.5 1].)"},
      {"half nan", R"(ERROR: Could not find matching parameter list for command "half" with parameters [nan].)"},
      {"next purple", R"(ERROR: Could not find matching parameter list for command "next" with parameters [purple].)"},
      {"next 3", R"(ERROR: Could not find matching parameter list for command "next" with parameters [3].)"},
      {"concat abc", R"(ERROR: Could not find matching parameter list for command "concat" with parameters [abc].)"},
      {"unusable x", R"(ERROR: Could not find matching parameter list for command "unusable" with parameters [x].)"},
      {"tostring", R"(ERROR: Unknown command "tostring")"},
      {"Nope 1", R"(ERROR: Unknown command "Nope")"},
      {"SomeClass.other", R"(ERROR: Unknown command "SomeClass.other")"},
      {"a.b.c", R"(ERROR: Unknown command "a.b.c")"},
      {"(add 1) 2", R"x(ERROR: Unknown command "(add 1)")x"},
      {"add [nope] 1", R"(ERROR: Unknown command "nope")"},
      {"refuses", "ERROR: no such song"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.line), c.result) << c.line;
}

TEST_F(ConsoleCommandsTest, ErrorsOfTheOperationItselfPassToTheCaller) {
  EXPECT_THROW(Run("fails"), std::runtime_error);
  // The exception also passes through the outer command, which does not run without its argument.
  EXPECT_THROW(Run("add [fails] 1"), std::runtime_error);
}

TEST_F(ConsoleCommandsTest, SubCommandsNestOnlySoDeep) {
  std::string line = "1";
  for (int depth = 1; depth < GM::ConsoleCommands::kMaxNesting; ++depth) line = "echo [" + line + "]";
  // The innermost brackets hold just 1, which runs as a command name. Getting its unknown-command
  // error, not the nesting error, shows that level 16 was reached.
  EXPECT_EQ(Run("echo [" + line + "]"), "ERROR: Unknown command \"1\"");  // as deep as allowed: runs
  EXPECT_EQ(Run("echo [echo [" + line + "]]"), "ERROR: Sub-commands are nested more than 16 deep");
}

TEST_F(ConsoleCommandsTest, MemberOperationsRunOnTheGivenObjectOfTheirClass) {
  auto other = std::make_shared<Calculator>();
  other->total = 100;
  // The target replaces the provider's instance for this call: 100 + 1 = 101, and the registered
  // calculator keeps its 0.
  EXPECT_EQ(commands.Execute("accumulate 1", GM::ConsoleTarget::Of(other)), "101");
  EXPECT_EQ(calculator->total, 0);
  // An object of another class is refused by an exception before a Calculator method could run on
  // it.
  EXPECT_THROW(commands.Execute("accumulate 1", GM::ConsoleTarget::Of(std::make_shared<Hidden>())), std::invalid_argument);
}

TEST_F(ConsoleCommandsTest, AProviderWithoutAnInstanceOffersOnlyItsStaticOperations) {
  GM::ConsoleCommands statics;
  statics.AddCommandProvider(Calculator::Type());
  EXPECT_EQ(statics.ExecuteCommand("add 1 1", {}), "2");
  // Without an instance or a target there is nothing to accumulate on, so the operation is treated
  // as unknown.
  EXPECT_EQ(statics.ExecuteCommand("accumulate 1", {}), R"(ERROR: Unknown command "accumulate")");
}

TEST_F(ConsoleCommandsTest, ACustomConverterMayTakeSeveralArguments) {
  EXPECT_EQ(Run("where 3 4"), R"(ERROR: Could not find matching parameter list for command "where" with parameters [3 4].)");
  // Converters are found by parameter type. One reads from index onwards, stores its value in
  // converted and returns true, or returns false when the arguments do not fit.
  commands.TypeConversion().methods[typeid(Point)] = [](const std::vector<GM::ConsoleArgument>& params, size_t& index,
                                                        std::any& converted) {
    // The length is tested first: the short-circuit keeps the later tests from reading past the
    // end. Text() is null for lists and sub-commands.
    if (index + 2 > params.size() || !params[index].Text() || !params[index + 1].Text()) return false;
    converted = Point{std::stof(*params[index].Text()), std::stof(*params[index + 1].Text())};
    // Moving index on by two tells the caller that both arguments are used up.
    index += 2;
    return true;
  };
  EXPECT_EQ(Run("where 3 4"), "3,4");
}

TEST_F(ConsoleCommandsTest, HelpListsEveryCommandWithItsParameterTypes) {
  const std::string help = commands.HelpText();
  // The line breaks pin the end of each entry. Concat and someMethod return text, and their
  // entries show no result type, while int and Shade results follow an arrow.
  for (const char* line : {"  add int int -> int\n", "  add int int int -> int\n", "  concat string[]\n",
                           "  next Shade -> Shade\n", "  accumulate int -> int\n", "  SomeClass.someMethod\n",
                           "  Shade: Red Green Blue"}) {
    EXPECT_NE(help.find(line), std::string::npos) << line << "\n" << help;
  }
  EXPECT_EQ(help.find("tostring"), std::string::npos);
  // Help for one name ignores case and returns its overloads without indentation or a final line
  // break.
  EXPECT_EQ(commands.HelpText("ADD"), "add int int -> int\nadd int int int -> int");
  EXPECT_EQ(commands.HelpText("none"), "");
}

}  // namespace
