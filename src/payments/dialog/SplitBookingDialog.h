// Window SPLITBUCHUNG (template DIALOG_SPLITTEN), "Buchung Sonderkosten": a
// payment of several special costs split over the single charges. Opened
// from the member dialog's booking page (command 4030 while it is changed)
// with its booking date and payment route; one line per charge of kind "09"
// (date, text, charge, payment, route, clerk), 1010 the open special costs
// after the payments typed, 110 "Buchen", 2 "Schließen". The member dialog
// is disabled while it is open and leaves its edit when it closes.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "framework/Dialog.h"
#include "payments/SplitBooking.h"

namespace zev::payments {

class SplitBookingDialog : public fw::Dialog {
 public:
  enum Id { kOpen = 1010, kBook = 110, kClose = 2, kFirstLine = 3000 };
  // The controls of line i (0-based): kFirstLine + 10 * i + column.
  enum Column { kDate = 0, kText = 1, kSoll = 2, kHaben = 3, kRoute = 4, kSachb = 5 };
  static int idOf(int line, Column c) { return kFirstLine + 10 * line + c; }

  SplitBookingDialog(fw::Application& app, fw::Dialog* opener, int64_t memberRecord, Date bookingDate,
                     std::string route);

  std::function<void()> onClosed;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onCloseRequest() override;

  const std::vector<SplitRow>& rows() const { return rows_; }

 private:
  void readLines();
  Money oallg();
  void book();
  void finish();

  app::MainWindow& zev_;
  int64_t record_;
  Date bookingDate_;
  std::string route_, mitgnr_;
  std::vector<SplitRow> rows_;
  data::SharedTable::Ptr journal_;
  bool done_ = false;
};

}  // namespace zev::payments
