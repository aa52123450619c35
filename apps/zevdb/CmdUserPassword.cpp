// zevdb benutzerpasswort ORDNER BENUTZER
// Sets a user's own password (RECHTE PASSWORT, stored as a salted hash), for
// the administrator of a new data set: with it the program may be started
// under that user's name (ZEV_USER) from another login. The password is
// read from standard input, twice and unseen at a terminal; an empty line
// clears it.
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "CommandLine.h"
#include "Commands.h"
#include "common/PasswordCodec.h"
#include "common/UserPasswords.h"
#include "ToolSupport.h"
#include "xbase/Environment.h"

namespace zev::tool {
namespace {

constexpr const char* kUsage = "benutzerpasswort ORDNER BENUTZER  (das Passwort kommt von der Standardeingabe)";

// One line of standard input; at a terminal without echo.
std::optional<std::string> readLine(std::ostream& out, const std::string& prompt) {
  const bool terminal = ::isatty(STDIN_FILENO) == 1;
  termios saved{};
  if (terminal) {
    out << prompt << std::flush;
    ::tcgetattr(STDIN_FILENO, &saved);
    termios quiet = saved;
    quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
  }
  std::string line;
  const bool got = static_cast<bool>(std::getline(std::cin, line));
  if (terminal) {
    ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    out << "\n";
  }
  if (!got) return std::nullopt;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

int runUserPassword(CommandContext& ctx) {
  CommandLine cl;
  std::string error = cl.parse(ctx.args, {}, {});
  if (!error.empty()) return usageError(ctx, error, kUsage);
  if (cl.positional().size() != 2) return usageError(ctx, "Bitte einen Ordner und einen Benutzer angeben.", kUsage);
  const std::string& user = cl.positional()[1];

  auto typed = readLine(ctx.out, "Neues Passwort für " + user + ": ");
  if (!typed) return fail(ctx, Status::invalid("Es wurde kein Passwort eingegeben."));
  if (::isatty(STDIN_FILENO) == 1) {
    auto again = readLine(ctx.out, "Bestätigung: ");
    if (!again || *again != *typed)
      return fail(ctx, Status::invalid("Neues und bestätigtes Passwort sind unterschiedlich!"));
  }
  const auto letters = std::count_if(typed->begin(), typed->end(), [](char c) { return (c & 0xC0) != 0x80; });
  if (letters > common::PasswordCodec::kMaxLength)
    return fail(ctx, Status::invalid("Das Passwort ist länger als " + std::to_string(common::PasswordCodec::kMaxLength) +
                                     " Zeichen."));

  xbase::Environment env(ctx.platform);
  prepareEnvironment(env);
  auto opened = openTable(ctx, env, (std::filesystem::path(cl.positional()[0]) / "RECHTE.DBF").string());
  if (!opened) return fail(ctx, opened.status());
  common::PasswordCodec codec;
  Status s = common::UserPasswords::change(**opened, user, *typed, codec, ctx.platform.today());
  if (!s.isOk()) return fail(ctx, s);
  ctx.out << "Das Passwort des Benutzers " << user << (typed->empty() ? " wurde gelöscht.\n" : " wurde gesetzt.\n");
  return kExitOk;
}

}  // namespace zev::tool
