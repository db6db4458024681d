// The script file format: what a good script holds, and how a bad line is
// turned away before anything runs.
#include <gtest/gtest.h>

#include "platform/app/AppError.h"
#include "platform/app/Script.h"
#include "platform/storage/TestFolder.h"

namespace rb {
namespace {

using testing_support::TestFolder;
using testing_support::WriteFile;
using A = ScriptLine::Action;

TEST(ScriptTest, ReadsEveryActionSkipsCommentsAndKeepsFileOrderAtEqualTimes) {
  // The untidiness is deliberate: a carriage return, leading blanks and a tab, a comment after an
  // action, and a last line without a newline. Ten lines less one comment and one blank leave
  // eight.
  const char* text =
      "# start the mission\n"
      "\n"
      "at 0.5 click LevelStartScreen/OkayLevelStart\r\n"
      "  at 2 axis Horizontal -0.75   \n"
      "at 1 press FireMachineGuns   # hold it\n"
      "at 1 tap 640 360.5\n"
      "\tat 1.25 release FireMachineGuns\n"
      "at 3 axis Mouse X 0.6\n"
      "at 9 quit\n"
      "at 8 status";
  Script s = ParseScript(text, "s.txt");
  // ASSERT, because the checks below index up to the eighth line and would read past the end of a
  // shorter list.
  ASSERT_EQ(s.lines.size(), 8u);
  struct Want {
    double at;
    A action;
    const char* name;
    int line;
  };
  // Line numbers count every line of the file, skipped ones too, and stay with their action after
  // sorting. An axis name may contain a space: the last word is the value and the words before it
  // are the name.
  const Want want[] = {{0.5, A::Click, "LevelStartScreen/OkayLevelStart", 3},
                       {1, A::Press, "FireMachineGuns", 5},
                       {1, A::Tap, "", 6},
                       {1.25, A::Release, "FireMachineGuns", 7},
                       {2, A::Axis, "Horizontal", 4},
                       {3, A::Axis, "Mouse X", 8},
                       {8, A::Status, "", 10},
                       {9, A::Quit, "", 9}};
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(s.lines[i].at, want[i].at);
    EXPECT_EQ(s.lines[i].action, want[i].action);
    EXPECT_EQ(s.lines[i].name, want[i].name);
    EXPECT_EQ(s.lines[i].lineNumber, want[i].line);
  }
  EXPECT_FLOAT_EQ(s.lines[4].value, -0.75f);
  EXPECT_FLOAT_EQ(s.lines[5].value, 0.6f);
  EXPECT_EQ(s.lines[2].point, Vec2(640.0f, 360.5f));
  // The kept text has lost its outer blanks, and in the next check its comment, so messages quote
  // just the instruction.
  EXPECT_EQ(s.lines[4].text, "at 2 axis Horizontal -0.75");
  EXPECT_EQ(s.lines[1].text, "at 1 press FireMachineGuns");
  EXPECT_EQ(s.Where(s.lines[0]), "s.txt:3: `at 0.5 click LevelStartScreen/OkayLevelStart`");
  // The latest time wins, not the last line of the file, which is the status at 8.
  EXPECT_DOUBLE_EQ(s.lastTime(), 9.0);
}

TEST(ScriptTest, ABadLineIsRejectedWithFileLineAndReason) {
  struct Case {
    // A std::string and not a char pointer, because one case contains a zero byte that would
    // otherwise end the text.
    std::string line;
    const char* reason;  // part of the message after "bad.txt:2: "
  };
  // Numbers must be whole words and finite, so "1s", "nan" and "inf" all fail. Columns count bytes
  // from 1: "at 1 press Fi" is 13 bytes, which puts the zero byte at 14. The check for valid text
  // covers comments too. The long line is 11 bytes plus 2^20, or 1048587.
  const Case cases[] = {
      {"press Fire", "expected a line of the form \"at T ACTION ...\""},
      {"at", "missing the time"},
      {"at soon press Fire", "the time \"soon\" is not a number"},
      {"at 1s press Fire", "the time \"1s\" is not a number"},
      {"at nan quit", "the time \"nan\" is not a number"},
      {"at -1 quit", "before the start of the run"},
      {"at 1", "missing the action"},
      {"at 1 jump", "unknown action \"jump\""},
      {"at 1 Press Fire", "unknown action \"Press\""},
      {"at 1 press", "too few words: expected \"at T press NAME\""},
      {"at 1 release A B", "unexpected \"B\" after \"at T release NAME\""},
      {"at 1 axis Horizontal", "expected \"at T axis NAME VALUE\""},
      {"at 1 axis Horizontal left", "the axis value \"left\" is not a number"},
      {"at 1 axis Horizontal inf", "the axis value \"inf\" is not a number"},
      {"at 1 tap 10", "expected \"at T tap X Y\""},
      {"at 1 tap 10 y", "the tap position \"y\" is not a number"},
      {"at 1 tap -5 10", "off the screen"},
      {"at 1 click A//B", "has an empty part"},
      {"at 1 click /A", "has an empty part"},
      {"at 1 quit now", "unexpected \"now\" after \"at T quit\""},
      {"at 1 status please", "unexpected \"please\" after \"at T status\""},
      {"at 1 click # the name is missing", "too few words: expected \"at T click NAME\""},
      // Text a script cannot be: control bytes, other encodings, endless lines.
      {std::string("at 1 press Fi\0re", 16), "a control character (code 0) at column 14"},
      {"at 1 press Fire\x1b[2J", "a control character (code 27) at column 16"},
      {"at 1 click Men\xfa", "not UTF-8 text (byte 250 at column 15)"},
      {"at 1 click \xc3\xa9\xc3", "not UTF-8 text (byte 195 at column 14)"},
      {"at 1 press Fire # \xe9t\xe9", "not UTF-8 text (byte 233 at column 19)"},
      {"at 1 click " + std::string(1 << 20, 'x'), "the line is 1048587 bytes long; the most is 1000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string text = std::string("at 0 press Fire\n") + c.line + "\nat 5 quit\n";
    try {
      ParseScript(text, "bad.txt");
      // Reached only if nothing was thrown. ADD_FAILURE records the failure and lets the remaining
      // cases run.
      ADD_FAILURE() << "accepted";
    } catch (const AppError& e) {
      std::string message = e.what();
      EXPECT_EQ(e.exitCode(), 2);
      EXPECT_EQ(message.rfind("bad.txt:2: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
  }
}

TEST(ScriptTest, LoadingNamesAMissingOrUnreadableFile) {
  TestFolder folder;
  WriteFile(folder / "ok.txt", "at 0.5 quit\n");
  // Loading a good file first shows that the failures below come from the paths and not from the
  // loader.
  EXPECT_EQ(LoadScript(folder / "ok.txt").lines.size(), 1u);
  // The second path is the folder itself: it exists, but it cannot be read as a script.
  for (const std::string& path : {folder / "absent.txt", folder.path()}) {
    SCOPED_TRACE(path);
    try {
      LoadScript(path);
      ADD_FAILURE() << "loaded";
    } catch (const AppError& e) {
      EXPECT_EQ(e.exitCode(), 2);
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace rb
