#include "base/RuntimeErrorReport.h"

#include <algorithm>

#include "base/GermanFormat.h"
#include "base/StringUtil.h"

namespace zev {
namespace {

constexpr const char* kCrLf = "\r\n";

std::string centred(std::string_view text, size_t width, char fill) {
  if (text.size() >= width) return std::string(text);
  size_t left = (width - text.size()) / 2;
  return std::string(left, fill) + std::string(text) + std::string(width - text.size() - left, fill);
}

std::string place(const CallPlace& p) { return p.procedure + "(" + std::to_string(p.line) + ") in Module:" + p.module; }

}  // namespace

ErrorDecision decideRuntimeError(const RuntimeError& e) {
  switch (e.kind) {
    case RuntimeErrorKind::DivisionByZero:
      return ErrorDecision::ContinueWithZero;
    case RuntimeErrorKind::Lock:
      if (e.canRetry && e.tries < kMaxLockRetries) return ErrorDecision::Retry;
      break;
    case RuntimeErrorKind::Open:
      if (e.osCode == 32 && e.canDefault) return ErrorDecision::FailQuietly;
      break;
    case RuntimeErrorKind::AppendLock:
      if (e.canDefault) return ErrorDecision::FailQuietly;
      break;
    case RuntimeErrorKind::Other:
      break;
  }
  return ErrorDecision::Fatal;
}

ErrorArgument textArgument(std::string_view value) { return {'C', std::string(value)}; }
ErrorArgument numberArgument(const Decimal& value) { return {'N', value.toString()}; }
ErrorArgument dateArgument(Date value) { return {'D', value.toGerman()}; }
ErrorArgument logicalArgument(bool value) { return {'L', value ? ".T." : ".F."}; }

std::string errorArgumentsText(const std::vector<ErrorArgument>& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (i) out += ' ';
    out += '[';
    out += std::to_string(i + 1);
    out += "] = Type: ";
    out += args[i].type;
    out += " Val: ";
    out += args[i].value;
  }
  return out;
}

std::string runtimeErrorText(const RuntimeError& e) {
  std::string t = e.severity > 1 ? "Error" : "Warning";
  t += " " + (e.subsystem.empty() ? std::string("???") : e.subsystem) + "/" +
       (e.subCode ? std::to_string(*e.subCode) : std::string("???"));
  t += "  " + e.description;
  if (!e.fileName.empty()) t += ": " + e.fileName;
  else if (!e.operation.empty()) t += ": " + e.operation;
  if (!e.arguments.empty()) t += " Arguments: (" + errorArgumentsText(e.arguments) + ")";
  if (e.osCode) t += " (DOS Error " + std::to_string(*e.osCode) + ")";
  return t;
}

std::vector<std::string> callStackLines(const std::vector<CallPlace>& stack) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < stack.size(); ++i) lines.push_back((i == 0 ? "Error at ...: " : "Called from: ") + place(stack[i]));
  return lines;
}

UserMessage fatalErrorMessage() {
  return {"Hinweis", "Fehler bei Programmausführung, Programm wird beendet.", MessageIcon::Exclamation};
}

std::string runtimeErrorDump(const RuntimeError& e, const DumpContext& c) {
  std::string d;
  auto line = [&d](std::string_view s) {
    d += s;
    d += kCrLf;
  };
  line(centred(" ZEV Error Log ", 79, '-'));
  line("");
  line("User...............: " + c.userId + "  " + (c.networkUser.empty() ? std::string("??????") : c.networkUser));
  line("Date...............: " + c.now.date.toGerman());
  line("Time...............: " + c.now.timeText());
  line("");
  line("Application name...: " + c.application + " from " +
       (c.applicationTime ? c.applicationTime->date.toGerman() + " " + c.applicationTime->timeText() : std::string()));
  line("Workstation name...: " + c.workstation);
  line("Available memory...: " + c.availableMemory);
  line("Current disk.......: " + c.currentDisk);
  line("Current directory..: " + c.currentDirectory);
  line("Free disk space....: " + c.freeDiskSpace);
  line("");
  line("Operating system...: " + c.operatingSystem);
  if (!c.runtimeLines.empty()) {
    for (const auto& r : c.runtimeLines) line(r);
  } else {
#ifdef __GLIBCXX__
    line("Runtime version....: libstdc++ " + std::to_string(_GLIBCXX_RELEASE));
#else
    line("Runtime version....: C++ " + std::to_string(__cplusplus));
#endif
    line("Build date.........: " __DATE__ " " __TIME__);
#ifdef __VERSION__
    line("Compiler...........: " __VERSION__);
#else
    line("Compiler...........: ");
#endif
  }
  line("Current Area ......:" + std::to_string(c.currentArea));
  line("");
  line("");
  line("Detailed Work Area Items");
  line("");
  for (const auto& w : c.workAreas) {
    line("Work Area No ......: " + std::to_string(w.number));
    line("Alias .............: " + w.alias);
    line("Current Recno .....: " + std::to_string(w.recno));
    line("Current Filter ....: " + w.filter);
    line("Relation Exp. .....: " + w.relation);
    line("Index Order .......: " + std::to_string(w.order) + (w.order > 0 ? " (" + w.tagName + ")" : std::string()));
    line("Active Key ........: " + w.keyExpression);
    line("");
  }
  line("");
  line(" Internal Error Handling Information  ");
  line("");
  line("Subsystem Call ....: " + e.subsystem);
  line("System Code .......: " + (e.subCode ? std::to_string(*e.subCode) : std::string()));
  line(std::string("Default Status ....: ") + (e.canDefault ? ".T." : ".F."));
  line("Description .......: " + e.description);
  line("Operation .........: " + e.operation);
  line("Arguments .........: " + errorArgumentsText(e.arguments));
  line("Involved File .....: " + e.fileName);
  line("Dos Error Code ....: " + std::to_string(e.osCode.value_or(0)));
  line("");
  line(" Trace Through:");
  line("----------------");
  for (const auto& p : e.callStack)
    line(padRight(p.procedure, std::max<size_t>(21, p.procedure.size())) + " : " +
         formatPicture(Decimal::fromInt(p.line), "999,999") + " in Module: " + p.module);
  line("");
  line("");
  return d;
}

}  // namespace zev
