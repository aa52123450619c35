#include "common/SignOnIdentity.h"

#include "base/StringUtil.h"
#include "common/PasswordCodec.h"

namespace zev::common {
namespace {

std::string quoted(const std::string& name) { return ">" + name + "<"; }

SignOnResult keepLogin(const SignOnRequest& r, const std::string& why, const std::string& logWhy) {
  SignOnResult out;
  out.user = r.loginName;
  out.notice = why + "\r\nDas Programm arbeitet unter Ihrem Anmeldenamen " + quoted(r.loginName) + ".";
  out.logLine = "ZEV_USER " + quoted(r.requested) + " abgelehnt (" + logWhy + "), Benutzer " + quoted(r.loginName);
  return out;
}

}  // namespace

SignOnResult SignOnIdentity::decide(const SignOnRequest& r, const AskPassword& ask) {
  const std::string requested(trim(r.requested));
  if (requested.empty() || toUpperAscii(requested) == toUpperAscii(trim(r.loginName))) return {r.loginName, {}, {}};
  SignOnRequest req = r;
  req.requested = requested;
  if (r.demoDataSet)
    return {requested, {}, "Anmeldung als " + quoted(requested) + " (Anmeldename " + quoted(r.loginName) + ", Demodaten)"};
  if (!r.storedPassword || r.storedPassword->empty())
    return keepLogin(req,
                     "Der Benutzer " + quoted(requested) + " hat kein eigenes Passwort. Unter einem anderen Namen "
                     "arbeitet nur, wer dessen Passwort kennt.",
                     r.storedPassword ? "kein eigenes Passwort" : "unbekannter Benutzer");
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::string prompt = "Passwort des Benutzers " + quoted(requested) + ":";
    if (attempt > 0) prompt = "Das Passwort ist falsch.\r\n" + prompt;
    auto typed = ask(prompt);
    if (!typed)
      return keepLogin(req, "Die Anmeldung als " + quoted(requested) + " wurde abgebrochen.", "abgebrochen");
    if (PasswordCodec::verifyHash(*r.storedPassword, trim(*typed)))
      return {requested, {},
              "Anmeldung als " + quoted(requested) + " mit dessen Passwort (Anmeldename " + quoted(r.loginName) + ")"};
  }
  return keepLogin(req, "Das Passwort des Benutzers " + quoted(requested) + " wurde dreimal falsch eingegeben.",
                   "falsches Passwort");
}

}  // namespace zev::common
