// Who works in this run. The default is the login name. A person may ask
// for another user through the variable ZEV_USER; that is granted on a demo
// data set, or when the person gives that user's own password (RECHTE
// PASSWORT). Anything else keeps the login name and says why, so that
// knowing the association's login password and setting a variable does not
// make anybody an administrator. Every granted change of identity is logged.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace zev::common {

struct SignOnRequest {
  std::string loginName;  // the operating system's user
  std::string requested;  // ZEV_USER ("" when not set)
  bool demoDataSet = false;
  // The requested user's stored own password: nullopt when the user has no
  // row (or the table no field), "" when none is set.
  std::optional<std::string> storedPassword;
};

struct SignOnResult {
  std::string user;     // who the program works as
  std::string notice;   // told to the person ("" when nothing is to be said)
  std::string logLine;  // written to the error log ("" when nothing happened)
};

class SignOnIdentity {
 public:
  static constexpr int kAttempts = 3;
  static constexpr const char* kTitle = "Anmeldung als anderer Benutzer";
  // [System] key of the data folder's ZEV4W.INI that marks a demo data set.
  static constexpr const char* kDemoDataKey = "Demodaten";

  // Asks for a password with the given prompt; nullopt when cancelled.
  using AskPassword = std::function<std::optional<std::string>(const std::string& prompt)>;

  static SignOnResult decide(const SignOnRequest& request, const AskPassword& ask);
};

}  // namespace zev::common
