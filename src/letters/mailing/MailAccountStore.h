// The sender accounts in ADREMAIL: the list for the dialog, an account with
// its last message, a new or changed account with its password enciphered
// by the installation's key, and the last message saved ("Speichern").
// The caller opens the table shared; writes go under the record lock.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "data/SharedTable.h"
#include "letters/mailing/MailAccount.h"
#include "mail/AccountPasswordKey.h"

namespace zev::mailing {

class MailAccountStore {
 public:
  explicit MailAccountStore(data::SharedTable& adremail) : table_(adremail) {}

  // The sender addresses in address order.
  Result<std::vector<std::string>> senders();
  // The account of a sender address (any case); nullopt when there is none.
  Result<std::optional<MailAccount>> read(std::string_view sender);

  // Saves the account fields of the dialog "Parameter für Emailversand";
  // a new password (at most 20 characters) is enciphered with the key;
  // nullopt keeps the stored one. A new sender gets a new row.
  Status saveAccount(const MailAccount& account, const std::optional<std::string>& newPassword,
                     const mail::AccountPasswordKey& key);
  // "Speichern": the last message of an existing account, SENDEDAT today.
  // No account: "Zuerst den Absender mit den Emaildaten festlegen.".
  Status saveMessage(const MailAccount& message, Date today, std::string_view clerk);

  static constexpr size_t kMaxPasswordChars = 20;

 private:
  Result<bool> seek(std::string_view sender);
  data::SharedTable& table_;
};

}  // namespace zev::mailing
