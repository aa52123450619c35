// Where and how the SMTP client delivers: server, port, encryption, login,
// time-out and the certificates it trusts.
//
// The account (ADREMAIL) gives the server ("host" or "host:port"), the login
// name and the password; section [SMTP] of the data directory's ZEV4W.INI
// may change the rest for every account of the data set:
//   Server=host[:port]   another server than the account's (a relay)
//   Port=587             the port (default: 587, 465 with SSL, 25 with KEINE)
//   Verschluesselung=    STARTTLS (default), SSL (TLS from the start, port
//                        465) or KEINE (no encryption: only on request)
//   Zeitlimit=30         seconds to wait for the connection and each reply
//   Zertifikate=path     a PEM file of the certificate authorities to trust
//                        instead of the system's
//   Anmeldung=           LOGIN or PLAIN; empty: the best the server offers
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/IniFile.h"
#include "base/Status.h"

namespace zev::mail {

enum class SmtpSecurity {
  StartTls,  // plain connection switched to TLS by STARTTLS; refused without it
  Tls,       // TLS from the first byte (SMTPS)
  Plain,     // no encryption at all
};

struct SmtpSettings {
  static constexpr const char* kSection = "SMTP";
  static constexpr int kDefaultTimeoutSeconds = 30;

  std::string host;
  int port = 0;  // 0: the usual port of the encryption
  SmtpSecurity security = SmtpSecurity::StartTls;
  std::string userName;  // empty: no login
  std::string password;
  std::string authMechanism;  // "LOGIN", "PLAIN"; empty: the best offered
  int timeoutSeconds = kDefaultTimeoutSeconds;
  std::filesystem::path caFile;  // empty: the system's certificate authorities
  std::string heloName;          // name the client gives in EHLO; empty: the computer's name

  int effectivePort() const;

  // Settings for an account: its server field ("host" or "host:port"), login
  // and password, with the overrides of [SMTP] in the given INI file. A
  // missing server or an unknown value gives a German message.
  static Result<SmtpSettings> forAccount(IniFile& ini, std::string_view server, std::string_view userName,
                                         std::string_view password);

  // Splits "host", "host:port" or "[v6-address]:port" into host and port.
  static Status parseServer(std::string_view text, std::string& host, int& port);
};

}  // namespace zev::mail
