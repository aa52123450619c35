// The recipient lists of a mailing, from the four sources of the dialog
// EMAIL_VERSAND: members picked singly, the members a selection condition
// finds, addresses from the address book, and the members a PDF batch has
// just made a PDF for. Members without an e-mail address (no "@" in
// EMAILADR) cannot get a message; they are left out and counted.
//
//   auto list = RecipientList::ofMembers(mitglied, {"1000001", "1000004"});
//   RecipientList::useTestRecipient(list->recipients, account.testRecipient);
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "letters/mailing/MailRecipient.h"
#include "output/PdfPerMember.h"
#include "selection/MemberSelection.h"
#include "xbase/WorkArea.h"

namespace zev::mailing {

struct RecipientList {
  std::vector<MailRecipient> recipients;
  std::vector<std::string> withoutAddress;  // members left out: no e-mail address
  std::vector<std::string> unknown;         // picked numbers that are no member

  // Whether an address can take a message (an "@" with text on both sides).
  static bool hasAddress(std::string_view address);

  // The picked members in the order picked (a number picked twice counts
  // once). `mitglied` is searched by member number; its order and record
  // pointer move.
  static Result<RecipientList> ofMembers(xbase::WorkArea& mitglied, const std::vector<std::string>& numbers);
  // Every member the condition selects, walking MITGLIED in its current
  // order (the caller sets the member-number order). `cancelled` is asked
  // before each member.
  static Result<RecipientList> ofSelection(selection::MemberSelection& selection,
                                           const std::function<bool()>& cancelled = {});
  // Addresses of the address book (TABELLE "EADR"): member "unbekannt".
  static RecipientList ofAddresses(const std::vector<std::string>& addresses);
  // One entry per PDF the batch made, with its member's address; PDFs
  // that did not appear and members without an address are left out.
  static RecipientList ofPdfRun(const output::PdfRun& run);

  // With a test recipient every entry's address becomes that address (the
  // member numbers stay), so a mailing can be tried out.
  static void useTestRecipient(std::vector<MailRecipient>& recipients, std::string_view testRecipient);

  // "<n> Adressen", the caption of the recipient edit.
  static std::string caption(size_t count);
  // The recipient edit: one "address (member number)" a line.
  static std::string display(const std::vector<MailRecipient>& recipients);
};

}  // namespace zev::mailing
