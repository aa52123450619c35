#include "payments/dialog/SplitBookingDialog.h"

#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "framework/MaskedField.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

fw::Value money(Money m) { return fw::Value(m.toDecimal()); }

}  // namespace

SplitBookingDialog::SplitBookingDialog(fw::Application& app, fw::Dialog* opener, int64_t memberRecord,
                                       Date bookingDate, std::string route)
    : Dialog(app, "DIALOG_SPLITTEN", opener),
      zev_(static_cast<app::MainWindow&>(app)),
      record_(memberRecord),
      bookingDate_(bookingDate),
      route_(std::move(route)) {
  lDisableParent = opener != nullptr;
}

Status SplitBookingDialog::beforeCreate() {
  data::AppData& d = zev_.data();
  xbase::WorkArea& m = *d.oMitglieder->area();
  {
    data::KeptPosition keep(m);
    ZEV_RETURN_IF_ERROR(m.goTo(static_cast<uint32_t>(record_)));
    mitgnr_ = trimmed(m.getText("MITGNR").valueOr(""));
  }
  journal_ = data::SharedTable::open(d.session(), d.cJOURNAL);
  if (!journal_ || !journal_->lOK) return Status::invalid("JOURNAL kann nicht geöffnet werden.");
  auto rows = SplitBooking::load(*journal_->area(), mitgnr_, bookingDate_, route_);
  if (!rows.isOk()) return rows.status();
  rows_ = *rows;
  setCaptionText("Sammelbuchung Sonderkosten für Mitgl.Nr. " + mitgnr_);
  return Status::ok();
}

void SplitBookingDialog::declare(fw::DialogLayout& d) {
  auto& grid = d.group(102, "Buchung Sonderkosten");
  grid.row().text(2990, "", 10).text(2991, "", 25).text(2992, "", 10).text(2993, "", 10).text(2994, "", 4)
      .text(2995, "", 4);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    grid.row()
        .date(idOf(i, kDate), "")
        .edit(idOf(i, kText), "", 25, 25)
        .number(idOf(i, kSoll), "", "@E 9,999.99")
        .number(idOf(i, kHaben), "", "@E 9,999.99")
        .edit(idOf(i, kRoute), "", 3, 2)
        .text(idOf(i, kSachb), "", 4);
  d.row().number(kOpen, "Offene Sonderkosten", "@E 99,999.99");
  d.buttons().button(kBook, "&Buchen", true).button(kClose, "&Schließen");
}

void SplitBookingDialog::onInitDialog() {
  Dialog::onInitDialog();
  for (const auto& [id, text] : std::vector<std::pair<int, const char*>>{
           {2990, "Buchungsdatum"}, {2991, "Buchungstext"}, {2992, "Soll, "}, {2993, "Haben, "}, {2994, "Zahlweg"},
           {2995, "SB "}})
    setText(id, text);
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    const SplitRow& r = rows_[static_cast<size_t>(i)];
    setText(idOf(i, kDate), r.date.toGerman());
    setText(idOf(i, kText), r.text);
    if (fw::MaskedField* s = masked(idOf(i, kSoll))) s->setValue(money(r.soll));
    if (fw::MaskedField* h = masked(idOf(i, kHaben))) h->setValue(money(r.haben));
    setText(idOf(i, kRoute), r.route);
    setText(idOf(i, kSachb), r.sachb);
    setReadOnly(idOf(i, kSoll), true);
  }
  if (fw::MaskedField* o = masked(kOpen)) o->setValue(money(SplitBooking::openDisplay(rows_, oallg())));
  setReadOnly(kOpen, true);
  if (!rows_.empty()) setFocus(idOf(0, kHaben));
}

Money SplitBookingDialog::oallg() {
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  data::KeptPosition keep(m);
  if (!m.goTo(static_cast<uint32_t>(record_)).isOk()) return {};
  return m.getMoney("OALLG").valueOr(Money());
}

void SplitBookingDialog::readLines() {
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i) {
    SplitRow& r = rows_[static_cast<size_t>(i)];
    if (fw::MaskedField* dm = masked(idOf(i, kDate))) {
      dm->finishEntry();
      fw::Value v = dm->getValue();
      if (v.isDate() && !v.date().isEmpty()) r.date = v.date();
    }
    r.text = trimmed(getText(idOf(i, kText)));
    if (fw::MaskedField* h = masked(idOf(i, kHaben))) {
      h->finishEntry();
      fw::Value v = h->getValue();
      r.haben = v.isNumber() ? Money::fromDecimal(v.number()) : Money();
    }
    r.route = toUpperAscii(trimmed(getText(idOf(i, kRoute))));
  }
}

void SplitBookingDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED && id == kBook) {
    book();
    return;
  }
  if (notifyCode == fw::BN_CLICKED && (id == kClose || id == fw::IDCANCEL)) {
    finish();
    return;
  }
  if (notifyCode == fw::EN_CHANGE && id >= kFirstLine && (id - kFirstLine) % 10 == kHaben) {
    readLines();
    if (fw::MaskedField* o = masked(kOpen)) {
      o->setValue(money(SplitBooking::openDisplay(rows_, oallg())));
      notifyControl(kOpen);
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void SplitBookingDialog::book() {
  readLines();
  xbase::WorkArea& m = *zev_.data().oMitglieder->area();
  bool clearDunning = false;
  if (auto* z = zev_.data().oZev ? zev_.data().oZev->area() : nullptr)
    clearDunning = toUpperAscii(trimmed(z->getText("UPD21").valueOr(""))) == "J";
  SplitResult result;
  {
    data::KeptPosition keep(m);
    if (!m.goTo(static_cast<uint32_t>(record_)).isOk()) return;
    result = SplitBooking::book(m, *journal_->area(), rows_, clearDunning, ui(), zev_.tableFacts(),
                                zev_.platform().today());
  }
  std::string text = SplitBooking::endMessage(result);
  for (const auto& p : result.problems) text += "\r\n" + p;
  ui().messageBox({"Buchungslauf", text, Buttons::Ok, MessageIcon::Information, 0});
  finish();
}

void SplitBookingDialog::onCloseRequest() { finish(); }

void SplitBookingDialog::finish() {
  if (done_) return;
  done_ = true;
  if (journal_) journal_->release();
  auto call = onClosed;
  destroy();
  if (call) call();
}

}  // namespace zev::payments
