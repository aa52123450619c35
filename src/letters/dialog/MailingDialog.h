// Window MAILING, the tab dialog "Email versenden" (command 516, template
// "EMAIL_VERSAND"): on the page "Verwaltung" the sender account, the
// attachments, the recipients, subject, message or text block, the
// history id, "Senden", "Speichern" and "Abbrechen"; on the page
// "Selektion" the members picked singly or found by a condition and
// "Empfänger", which makes them the recipients. The sending is a
// mailing::MailingRun on a thread of its own; the dialog polls it on a
// timer for the progress bar and the counters, so the program stays
// usable, and "Abbrechen" stops it before the next message.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/ProgramContext.h"
#include "framework/Dialog.h"
#include "framework/ProgramShell.h"
#include "letters/mailing/MailingRun.h"
#include "output/PdfPerMember.h"
#include "selection/SelectionPage.h"

namespace zev::letters {

class MailingDialog : public fw::Dialog {
 public:
  static constexpr int kAbsenderListe = 1030, kAbsender = 1010, kKonto = 1031, kAnhangListe = 1037, kAnhang = 1022,
                       kAdressbuch = 1033, kEmpfaenger = 1005, kAdressen = 1034, kBetreff = 1007, kNachricht = 1006,
                       kHistorieId = 1028, kHistoriePicker = 1029, kHistorieText = 1032, kTextPicker = 1020,
                       kTextBlock = 1021, kMassenversand = 1090, kVerschluesselt = 1095, kSenden = 1150,
                       kSpeichern = 1152, kAbbrechen = 1151, kSchliessen = 1001, kZaehler = 1065, kMitglied = 1042,
                       kFortschritt = 1062;
  static constexpr int kEinzeln = 2032, kLtSelektion = 2033, kNummern = 2203, kAnzahl = 2204, kEmpfaengerBilden = 2155,
                       kAbbrechen2 = 2152;
  static constexpr int kPollTimer = 516;

  explicit MailingDialog(fw::Application& app);
  ~MailingDialog() override;

  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onTimer(int id) override;
  void onCloseRequest() override;

  // PDF mode: the members a PDF batch has just made a PDF for become the
  // recipients, each with their own PDF of `folder`. Refused (false, the
  // clerk is told) while a mailing is being sent. The list stays when
  // another sender is chosen, until the clerk makes another list.
  bool usePdfRun(const output::PdfRun& run, const std::filesystem::path& folder);
  bool pdfMode() const { return !pdfFolder_.empty(); }

  const std::vector<mailing::MailRecipient>& recipients() const { return recipients_; }
  const mailing::MailingResult& lastResult() const { return last_; }
  bool sending() const { return run_ != nullptr; }
  // Takes what the sending thread has done so far (the timer does it too).
  void pollRun();
  selection::SelectionPage& selection() { return *selection_; }
  // The transport's settings may be adjusted (tests: the throwaway CA).
  void adjustSettings(std::function<void(mail::SmtpSettings&)> f) { adjust_ = std::move(f); }

 private:
  void senderChanged();
  void packRecipients();
  void loadAccounts(const std::string& choose);
  void showRecipients();
  void buildRecipients();
  void addressBookChosen();
  void leavePdfMode();
  void showPdfList();
  void attachmentChosen();
  void send();
  void save();
  void runningState(bool running);
  void openLookup(int type, int target, const char* keyField);
  void openAccount();
  bool mayMail();
  mailing::MailingRequest request() const;
  std::vector<std::string> lookupTexts(const std::string& type);

  fw::ProgramShell& shell_;
  const common::ProgramContext& program_;
  std::unique_ptr<selection::SelectionPage> selection_;
  std::unique_ptr<mailing::MailingPlace> place_;
  std::unique_ptr<mailing::MailingRun> run_;
  std::function<void(mail::SmtpSettings&)> adjust_;
  std::vector<std::string> senders_;
  std::string testRecipient_;
  std::vector<mailing::MailRecipient> recipients_;
  std::filesystem::path pdfFolder_;
  std::vector<mailing::MailRecipient> pdfList_;  // PDF mode: the batch's members with their own addresses
  mailing::MailingResult last_;
};

}  // namespace zev::letters
