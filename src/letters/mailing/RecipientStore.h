// The recipient lists of the senders in MAILEMPF (order IABMAILE on
// ABSENDER): one row per recipient with address, member number and send
// status. The caller opens the table shared; rows are written each under
// its record lock. A replaced list leaves deleted rows behind; pack()
// removes them when the mailing dialog opens.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "data/SharedTable.h"
#include "letters/mailing/MailRecipient.h"

namespace zev::mailing {

class RecipientStore {
 public:
  explicit RecipientStore(data::SharedTable& mailempf) : table_(mailempf) {}

  // The sender's rows in the order they were stored.
  Result<std::vector<MailRecipient>> load(std::string_view sender);
  // The sender's rows replaced by the list (each entry gets its row number).
  Status replace(std::string_view sender, std::vector<MailRecipient>& recipients);
  // The status of one stored entry; Locked when another workstation holds
  // the row, NotFound when the row no longer belongs to this entry.
  Status setStatus(std::string_view sender, const MailRecipient& recipient);

  // Packs MAILEMPF of the data directory, which needs it to ourselves: a
  // ShareConflict (and the table as it was) while another workstation or
  // dialog has it open. The packed table replaces the old one whole, so a
  // crash leaves one or the other.
  static Status pack(data::DataSession& session, const std::filesystem::path& dataDir);

 private:
  xbase::WorkArea& area();
  data::SharedTable& table_;
};

}  // namespace zev::mailing
