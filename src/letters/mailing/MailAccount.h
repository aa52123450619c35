// A sender account of the mailings and its last message: a row of ADREMAIL
// (order IABSADRE on ABSENDER). The password is stored enciphered with the
// installation's key (mail::AccountPasswordKey).
#pragma once

#include <string>

#include "base/Date.h"

namespace zev::mailing {

struct MailAccount {
  // The account ("Parameter für Emailversand").
  std::string sender;          // ABSENDER, the sender address
  std::string server;          // MAILSERVER, "host" or "host:port"
  std::string userName;        // USERNAME, the login at the server
  std::string storedPassword;  // USERPW, enciphered
  std::string testRecipient;   // TESTEMPF

  // The last message ("Speichern").
  std::string recipients;   // EMPFAENGER
  std::string text;         // MAILTEXT
  std::string attachments;  // ANHANG, paths separated by ";"
  std::string subject;      // BETREFF
  std::string textBlock;    // TEXTKENNZ
  std::string historyId;    // HISTORIEID
  std::string remark;       // BEMERKUNG
  Date sentOn;              // SENDEDAT
  std::string clerk;        // SACHB
};

}  // namespace zev::mailing
