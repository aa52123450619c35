#include "mail/SmtpSettings.h"

#include <charconv>

#include "base/StringUtil.h"

namespace zev::mail {

namespace {

Status badPort(std::string_view text) {
  return Status::invalid("Ungültige Portnummer »" + std::string(text) + "« für den Mailserver.");
}

Status parsePort(std::string_view text, int& port) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) return badPort(text);
  port = value;
  return Status::ok();
}

}  // namespace

int SmtpSettings::effectivePort() const {
  if (port > 0) return port;
  switch (security) {
    case SmtpSecurity::Tls:
      return 465;
    case SmtpSecurity::Plain:
      return 25;
    case SmtpSecurity::StartTls:
      break;
  }
  return 587;
}

Status SmtpSettings::parseServer(std::string_view text, std::string& host, int& port) {
  std::string_view t = trim(text);
  std::string_view portText;
  if (!t.empty() && t.front() == '[') {
    size_t close = t.find(']');
    if (close == std::string_view::npos) return Status::invalid("Ungültiger Mailserver »" + std::string(t) + "«.");
    host = std::string(t.substr(1, close - 1));
    if (close + 1 < t.size()) {
      if (t[close + 1] != ':') return Status::invalid("Ungültiger Mailserver »" + std::string(t) + "«.");
      portText = t.substr(close + 2);
    }
  } else if (size_t colon = t.find(':');
             colon != std::string_view::npos && t.find(':', colon + 1) == std::string_view::npos) {
    host = std::string(trim(t.substr(0, colon)));
    portText = trim(t.substr(colon + 1));
  } else {
    host = std::string(t);
  }
  if (!portText.empty()) ZEV_RETURN_IF_ERROR(parsePort(portText, port));
  for (char c : host) {
    if (static_cast<unsigned char>(c) <= 32 || c == '/' || c == '@')
      return Status::invalid("Ungültiger Mailserver »" + std::string(t) + "«.");
  }
  return Status::ok();
}

Result<SmtpSettings> SmtpSettings::forAccount(IniFile& ini, std::string_view server, std::string_view userName,
                                              std::string_view password) {
  SmtpSettings s;
  std::string iniServer = std::string(trim(ini.getString(kSection, "Server")));
  ZEV_RETURN_IF_ERROR(parseServer(iniServer.empty() ? server : iniServer, s.host, s.port));
  if (s.host.empty()) return Status::invalid("Kein Mailserver angegeben.");

  std::string portText = std::string(trim(ini.getString(kSection, "Port")));
  if (!portText.empty()) ZEV_RETURN_IF_ERROR(parsePort(portText, s.port));

  std::string security = toUpperAscii(trim(ini.getString(kSection, "Verschluesselung")));
  if (security.empty()) {
    s.security = s.port == 465 ? SmtpSecurity::Tls : SmtpSecurity::StartTls;
  } else if (security == "STARTTLS") {
    s.security = SmtpSecurity::StartTls;
  } else if (security == "SSL" || security == "TLS" || security == "SMTPS") {
    s.security = SmtpSecurity::Tls;
  } else if (security == "KEINE") {
    s.security = SmtpSecurity::Plain;
  } else {
    return Status::invalid("Unbekannte Verschlüsselung »" + security + "« in [" + kSection +
                           "] Verschluesselung (erlaubt: STARTTLS, SSL, KEINE).");
  }

  int64_t timeout = ini.getInt(kSection, "Zeitlimit", kDefaultTimeoutSeconds);
  if (timeout < 1 || timeout > 600)
    return Status::invalid("Das Zeitlimit in [" + std::string(kSection) +
                           "] Zeitlimit muss zwischen 1 und 600 Sekunden liegen.");
  s.timeoutSeconds = static_cast<int>(timeout);

  s.caFile = std::string(trim(ini.getString(kSection, "Zertifikate")));
  s.authMechanism = toUpperAscii(trim(ini.getString(kSection, "Anmeldung")));
  if (!s.authMechanism.empty() && s.authMechanism != "LOGIN" && s.authMechanism != "PLAIN")
    return Status::invalid("Unbekanntes Anmeldeverfahren »" + s.authMechanism + "« in [" + kSection +
                           "] Anmeldung (erlaubt: LOGIN, PLAIN).");

  s.userName = std::string(trim(userName));
  s.password = std::string(password);
  return s;
}

}  // namespace zev::mail
