#include "payments/ExpectedPayments.h"

#include <map>

#include "base/CodePage.h"
#include "base/StringUtil.h"

namespace zev::payments {
namespace {

struct MoneyField {
  const char* name;
  Money ExpectedPayment::*part;
};
constexpr MoneyField kParts[] = {
    {"BZBTRG", &ExpectedPayment::dues},       {"BZBTRG1", &ExpectedPayment::dues1},
    {"BZBTRG2", &ExpectedPayment::dues2},     {"BZBTRG3", &ExpectedPayment::dues3},
    {"BZRS", &ExpectedPayment::premium},      {"BZRS1", &ExpectedPayment::premium1},
    {"BZRS2", &ExpectedPayment::premium2},    {"BZRS3", &ExpectedPayment::premium3},
    {"BZAUFNG", &ExpectedPayment::admission}, {"BZMAHNG", &ExpectedPayment::dunning},
    {"BZNACHG1", &ExpectedPayment::fee1},     {"BZNACHG2", &ExpectedPayment::fee2},
    {"BZKOSTEN", &ExpectedPayment::special},
};

Result<std::string> text(const xbase::WorkArea& a, const char* name) {
  ZEV_ASSIGN_OR_RETURN(std::string s, a.getText(name));
  return std::string(trim(s));
}

}  // namespace

Result<ExpectedPayment> ExpectedPayments::read() const {
  ExpectedPayment p;
  p.record = baz_.recNo();
  ZEV_ASSIGN_OR_RETURN(p.memberNumber, text(baz_, "MITGNR"));
  ZEV_ASSIGN_OR_RETURN(p.reference, text(baz_, "REFNR"));
  ZEV_ASSIGN_OR_RETURN(p.kind, text(baz_, "KZBAZ"));
  ZEV_ASSIGN_OR_RETURN(std::string month, text(baz_, "BISMO"));
  p.periodMonth = month.empty() ? 0 : std::atoi(month.c_str());
  ZEV_ASSIGN_OR_RETURN(p.created, baz_.getDate("ERSTELLD"));
  ZEV_ASSIGN_OR_RETURN(p.booked, baz_.getDate("BAZBOOKED"));
  ZEV_ASSIGN_OR_RETURN(p.clerk, text(baz_, "SACHB"));
  for (const MoneyField& f : kParts) {
    ZEV_ASSIGN_OR_RETURN(p.*f.part, baz_.getMoney(f.name));
  }
  return p;
}

Status ExpectedPayments::put(const ExpectedPayment& p) {
  ZEV_RETURN_IF_ERROR(baz_.putText("MITGNR", p.memberNumber));
  ZEV_RETURN_IF_ERROR(baz_.putText("REFNR", p.reference));
  ZEV_RETURN_IF_ERROR(baz_.putText("KZBAZ", p.kind));
  ZEV_RETURN_IF_ERROR(baz_.putText("BISMO", p.periodMonth > 0 ? (p.periodMonth < 10 ? "0" : "") +
                                                                     std::to_string(p.periodMonth)
                                                               : std::string()));
  ZEV_RETURN_IF_ERROR(baz_.putDate("ERSTELLD", p.created));
  ZEV_RETURN_IF_ERROR(baz_.putDate("BAZBOOKED", p.booked));
  ZEV_RETURN_IF_ERROR(baz_.putText("SACHB", p.clerk));
  for (const MoneyField& f : kParts) ZEV_RETURN_IF_ERROR(baz_.putMoney(f.name, p.*f.part));
  return Status::ok();
}

Result<std::optional<ExpectedPayment>> ExpectedPayments::findByReference(const std::string& reference) {
  const std::string ref(trim(reference));
  if (ref.empty()) return std::optional<ExpectedPayment>();
  ZEV_RETURN_IF_ERROR(baz_.setOrder("IREFBAZ"));
  ZEV_ASSIGN_OR_RETURN(bool found, baz_.seek(xbase::SeekKey::ofText(ref)));
  std::optional<ExpectedPayment> best;
  for (Status s = Status::ok(); found && !baz_.eof(); s = baz_.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (baz_.eof()) break;
    ZEV_ASSIGN_OR_RETURN(ExpectedPayment p, read());
    if (p.reference != ref) break;
    // An open row goes before a booked or ignored one of the same number.
    if (!best || (p.open() && !best->open()) || (p.open() == best->open() && p.created > best->created))
      best = std::move(p);
  }
  return best;
}

Result<std::optional<ExpectedPayment>> ExpectedPayments::findOpen(const std::string& reference) {
  ZEV_ASSIGN_OR_RETURN(std::optional<ExpectedPayment> p, findByReference(reference));
  if (p && !p->open()) p.reset();
  return p;
}

Result<std::optional<ExpectedPayment>> ExpectedPayments::findByMember(const std::string& memberNumber) {
  const std::string nr(trim(memberNumber));
  ZEV_RETURN_IF_ERROR(baz_.setOrder("IMIBAZ"));
  ZEV_ASSIGN_OR_RETURN(bool found, baz_.seek(xbase::SeekKey::ofText(utf8ToCp850(nr))));
  std::optional<ExpectedPayment> best;
  for (Status s = Status::ok(); found && !baz_.eof(); s = baz_.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (baz_.eof()) break;
    ZEV_ASSIGN_OR_RETURN(ExpectedPayment p, read());
    if (p.memberNumber != nr) break;
    if (!best || p.created >= best->created) best = std::move(p);
  }
  return best;
}

Status ExpectedPayments::write(ExpectedPayment& payment) {
  ZEV_ASSIGN_OR_RETURN(std::optional<ExpectedPayment> existing, findByMember(payment.memberNumber));
  if (existing) {
    ZEV_RETURN_IF_ERROR(baz_.goTo(existing->record));
    ZEV_RETURN_IF_ERROR(baz_.lockCurrent(true));
  } else {
    ZEV_RETURN_IF_ERROR(baz_.appendBlank(true));
  }
  const uint32_t rec = baz_.recNo();
  Status s = put(payment);
  if (s.isOk()) s = baz_.commit();
  if (!s.isOk()) (void)baz_.revert();  // the row stays as it was
  (void)baz_.unlockRecord(rec);         // the lock is the run's only while it writes
  ZEV_RETURN_IF_ERROR(s);
  payment.record = rec;
  return Status::ok();
}

Status ExpectedPayments::markBooked(const ExpectedPayment& payment, Date bookingDate) {
  ZEV_RETURN_IF_ERROR(baz_.goTo(payment.record));
  ZEV_RETURN_IF_ERROR(baz_.lockCurrent(true));
  Status s = baz_.putText("KZBAZ", "B");
  if (s.isOk()) s = baz_.putDate("BAZBOOKED", bookingDate);
  if (s.isOk()) s = baz_.commit();
  if (!s.isOk()) (void)baz_.revert();
  (void)baz_.unlockRecord(payment.record);
  return s;
}

Result<int> ExpectedPayments::clean(Date today) {
  // The newest row of each member first.
  std::map<std::string, std::pair<Date, uint32_t>> newest;
  ZEV_RETURN_IF_ERROR(baz_.setOrder(0));
  for (Status s = baz_.goTop();; s = baz_.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (baz_.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string nr, text(baz_, "MITGNR"));
    ZEV_ASSIGN_OR_RETURN(Date created, baz_.getDate("ERSTELLD"));
    auto it = newest.find(nr);
    if (it == newest.end() || created >= it->second.first) newest[nr] = {created, baz_.recNo()};
  }
  int deleted = 0;
  for (Status s = baz_.goTop();; s = baz_.skip(1)) {
    ZEV_RETURN_IF_ERROR(s);
    if (baz_.eof()) break;
    ZEV_ASSIGN_OR_RETURN(std::string nr, text(baz_, "MITGNR"));
    const auto& keep = newest[nr];
    const bool fresh = !keep.first.isEmpty() && keep.first.addDays(365) >= today;
    if (keep.second == baz_.recNo() && fresh) continue;
    const uint32_t rec = baz_.recNo();
    ZEV_RETURN_IF_ERROR(baz_.lockCurrent(true));
    Status del = baz_.deleteRecord();
    if (del.isOk()) del = baz_.commit();
    (void)baz_.unlockRecord(rec);
    ZEV_RETURN_IF_ERROR(del);
    ++deleted;
  }
  return deleted;
}

}  // namespace zev::payments
