#include <gtest/gtest.h>

#include "base/ErrorLog.h"
#include "base/FileIo.h"
#include "base/RuntimeErrorReport.h"
#include "support/TempDir.h"
#include "support/TestPlatform.h"

namespace zev {
namespace {

RuntimeError openError() {
  RuntimeError e;
  e.kind = RuntimeErrorKind::Open;
  e.subsystem = "DBFCDX";
  e.subCode = 1001;
  e.description = "Open error";
  e.operation = "DBUSEAREA";
  e.fileName = "MITGLIED.DBF";
  e.osCode = 32;
  e.canDefault = true;
  e.arguments = {textArgument("MITGLIED"), logicalArgument(true)};
  e.callStack = {{"QD_NETTABLE:NEW", 214, "nettable.prg"}, {"ZEVWAPP:OPENDATABASES", 1234, "zev4win.prg"}};
  return e;
}

TEST(RuntimeErrorReport, DecidesWhichErrorsTheProgramSurvives) {
  struct Case {
    RuntimeErrorKind kind;
    std::optional<int> osCode;
    bool canRetry, canDefault;
    int tries;
    ErrorDecision expected;
  } cases[] = {
      {RuntimeErrorKind::DivisionByZero, std::nullopt, false, false, 0, ErrorDecision::ContinueWithZero},
      {RuntimeErrorKind::Lock, std::nullopt, true, false, 3, ErrorDecision::Retry},
      {RuntimeErrorKind::Lock, std::nullopt, true, false, kMaxLockRetries, ErrorDecision::Fatal},
      {RuntimeErrorKind::Lock, std::nullopt, false, false, 0, ErrorDecision::Fatal},
      {RuntimeErrorKind::Open, 32, false, true, 0, ErrorDecision::FailQuietly},  // held exclusively elsewhere
      {RuntimeErrorKind::Open, 32, false, false, 0, ErrorDecision::Fatal},
      {RuntimeErrorKind::Open, 2, false, true, 0, ErrorDecision::Fatal},
      {RuntimeErrorKind::AppendLock, std::nullopt, false, true, 0, ErrorDecision::FailQuietly},
      {RuntimeErrorKind::Other, std::nullopt, true, true, 0, ErrorDecision::Fatal},
  };
  for (const auto& c : cases) {
    RuntimeError e;
    e.kind = c.kind;
    e.osCode = c.osCode;
    e.canRetry = c.canRetry;
    e.canDefault = c.canDefault;
    e.tries = c.tries;
    EXPECT_EQ(decideRuntimeError(e), c.expected) << static_cast<int>(c.kind) << " tries " << c.tries;
  }
}

TEST(RuntimeErrorReport, WordsTheErrorForTraceAndUser) {
  RuntimeError e = openError();
  EXPECT_EQ(runtimeErrorText(e),
            "Error DBFCDX/1001  Open error: MITGLIED.DBF Arguments: ([1] = Type: C Val: MITGLIED [2] = Type: L Val: .T.) "
            "(DOS Error 32)");
  RuntimeError w;
  w.severity = 1;
  w.description = "Zero divisor";
  w.operation = "/";
  EXPECT_EQ(runtimeErrorText(w), "Warning ???" "/???  Zero divisor: /");
  EXPECT_EQ(callStackLines(e.callStack),
            (std::vector<std::string>{"Error at ...: QD_NETTABLE:NEW(214) in Module:nettable.prg",
                                      "Called from: ZEVWAPP:OPENDATABASES(1234) in Module:zev4win.prg"}));
  EXPECT_EQ(errorArgumentsText({numberArgument(Decimal(-1250, 2)), dateArgument(Date::fromYmd(2024, 3, 1)),
                                logicalArgument(false), dateArgument(Date())}),
            "[1] = Type: N Val: -12.50 [2] = Type: D Val: 01.03.2024 [3] = Type: L Val: .F. [4] = Type: D Val:   .  .    ");
  UserMessage m = fatalErrorMessage();
  EXPECT_EQ(m.title, "Hinweis");
  EXPECT_EQ(m.text, "Fehler bei Programmausführung, Programm wird beendet.");
  EXPECT_EQ(m.icon, MessageIcon::Exclamation);
}

TEST(RuntimeErrorReport, TheDumpHasItsBlocksInOrder) {
  DumpContext c;
  c.userId = "AB";
  c.networkUser = "";
  c.now = DateTime{Date::fromYmd(2024, 3, 5), 9 * 3600 + 15 * 60 + 2, 0};
  c.application = "/opt/zevwin/zev4win";
  c.applicationTime = DateTime{Date::fromYmd(2020, 4, 30), 12 * 3600, 0};
  c.workstation = "PC-KASSE";
  c.operatingSystem = "Linux 6.1";
  c.runtimeLines = {"Runtime version....: 1", "Build date.........: 30.04.2020", "Compiler...........: g++ 12"};
  c.currentArea = 3;
  c.workAreas = {{3, "MITGLIED", 17, "", "", 1, "IMITGNR", "MITGNR"}};
  std::string dump = runtimeErrorDump(openError(), c);
  const std::string expected =
      "-------------------------------- ZEV Error Log --------------------------------\r\n"
      "\r\n"
      "User...............: AB  ??????\r\n"
      "Date...............: 05.03.2024\r\n"
      "Time...............: 09:15:02\r\n"
      "\r\n"
      "Application name...: /opt/zevwin/zev4win from 30.04.2020 12:00:00\r\n"
      "Workstation name...: PC-KASSE\r\n"
      "Available memory...: \r\n"
      "Current disk.......: \r\n"
      "Current directory..: \r\n"
      "Free disk space....: \r\n"
      "\r\n"
      "Operating system...: Linux 6.1\r\n"
      "Runtime version....: 1\r\n"
      "Build date.........: 30.04.2020\r\n"
      "Compiler...........: g++ 12\r\n"
      "Current Area ......:3\r\n"
      "\r\n"
      "\r\n"
      "Detailed Work Area Items\r\n"
      "\r\n"
      "Work Area No ......: 3\r\n"
      "Alias .............: MITGLIED\r\n"
      "Current Recno .....: 17\r\n"
      "Current Filter ....: \r\n"
      "Relation Exp. .....: \r\n"
      "Index Order .......: 1 (IMITGNR)\r\n"
      "Active Key ........: MITGNR\r\n"
      "\r\n"
      "\r\n"
      " Internal Error Handling Information  \r\n"
      "\r\n"
      "Subsystem Call ....: DBFCDX\r\n"
      "System Code .......: 1001\r\n"
      "Default Status ....: .T.\r\n"
      "Description .......: Open error\r\n"
      "Operation .........: DBUSEAREA\r\n"
      "Arguments .........: [1] = Type: C Val: MITGLIED [2] = Type: L Val: .T.\r\n"
      "Involved File .....: MITGLIED.DBF\r\n"
      "Dos Error Code ....: 32\r\n"
      "\r\n"
      " Trace Through:\r\n"
      "----------------\r\n"
      "QD_NETTABLE:NEW       :     214 in Module: nettable.prg\r\n"
      "ZEVWAPP:OPENDATABASES :   1,234 in Module: zev4win.prg\r\n"
      "\r\n"
      "\r\n";
  EXPECT_EQ(dump, expected);
}

TEST(RuntimeErrorReport, TwoFatalErrorsGiveTwoDumpsTheLaterFirst) {
  test::TempDir dir;
  test::TestPlatform tp;
  ErrorLogOptions o;
  o.logFile = dir / "Error.txt";
  o.executable = dir / "zev4win";
  o.fallbackFile = dir / "error.log";
  ErrorLog log(tp, o);
  DumpContext c;
  RuntimeError first = openError(), second = openError();
  second.description = "Zweiter Fehler";
  const std::string a = runtimeErrorDump(first, c), b = runtimeErrorDump(second, c);
  EXPECT_EQ(log.prepend(a).where, ErrorLogOutcome::Where::Log);
  EXPECT_EQ(log.prepend(a).where, ErrorLogOutcome::Where::Log);  // dumps are not deduplicated
  EXPECT_EQ(log.prepend(b).where, ErrorLogOutcome::Where::Log);
  EXPECT_EQ(*readFileBytes(tp, dir / "Error.txt"), b + a + a);
}

}  // namespace
}  // namespace zev
