#include "letters/TextBlockStore.h"

#include <charconv>

#include "base/CodePage.h"
#include "base/CodePageFit.h"
#include "base/StringUtil.h"
#include "letters/OrderLookup.h"

namespace zev::letters {
namespace {

constexpr size_t kNumberWidth = 3;
constexpr size_t kTabStopsWidth = 50;
constexpr const char* kLocked = "TEXTSTND-Datensatz bereits gesperrt. ";

// CP850 memo bytes as UTF-8 text: a soft line break (0x8D 0x0A) becomes CR LF.
std::string memoText(std::string_view bytes) {
  std::string hard;
  hard.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\x8D' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      hard += "\r\n";
      ++i;
    } else {
      hard += bytes[i];
    }
  }
  return cp850ToUtf8(hard);
}

// Line breaks as the memo keeps them: CR LF.
std::string withCrLf(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      out += "\r\n";
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The first character of the text that CP850 cannot hold, or "".
std::string unstorable(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    const char32_t c = nextUtf8(text, pos);
    // The stored text must be what the clerk wrote: no letter is replaced here.
    if (!codePageHolds(c, CodePage::Cp850)) return std::string(text.substr(start, pos - start));
  }
  return {};
}

}  // namespace

// ------------------------------------------------------------------ editing

TextBlockStore::Edit::Edit(Edit&& other) noexcept
    : store_(other.store_), recNo_(other.recNo_), stored_(std::move(other.stored_)) {
  other.store_ = nullptr;
}

TextBlockStore::Edit::~Edit() {
  // A failing unlock here can only mean the table is gone; the lock goes
  // with it.
  (void)end();
}

Status TextBlockStore::Edit::save(const TextBlock& block) {
  if (!store_) return Status::invalid("Die Bearbeitung des Textbausteins ist beendet.");
  xbase::WorkArea& a = store_->area_;
  ZEV_RETURN_IF_ERROR(a.goTo(recNo_));
  if (!a.isLocked(recNo_)) return Status::locked(kLocked);
  Status s = store_->write(block);
  if (!s) {
    (void)a.revert();
    return s;
  }
  stored_ = block;
  return Status::ok();
}

Status TextBlockStore::Edit::remove() {
  if (!store_) return Status::invalid("Die Bearbeitung des Textbausteins ist beendet.");
  xbase::WorkArea& a = store_->area_;
  ZEV_RETURN_IF_ERROR(a.goTo(recNo_));
  ZEV_RETURN_IF_ERROR(a.deleteRecord());
  ZEV_RETURN_IF_ERROR(a.commit());
  return end();
}

Status TextBlockStore::Edit::end() {
  if (!store_) return Status::ok();
  TextBlockStore* store = store_;
  store_ = nullptr;
  return store->area_.unlockRecord(recNo_);
}

// ------------------------------------------------------------------ store

Result<bool> TextBlockStore::seek(std::string_view number) {
  const std::string_view n = trim(number);
  if (n.empty() || utf8Length(n) > kNumberWidth) return false;
  auto found = seekKeyedBy(area_, "TXTNR", padRight(utf8ToCp850(n), kNumberWidth));
  if (!found) return found;
  return *found && !area_.eof();
}

Result<TextBlock> TextBlockStore::current() const {
  TextBlock b;
  auto number = area_.getText("TXTNR");
  if (!number) return number.status();
  b.number = std::string(trim(*number));
  auto title = area_.getText("TITEL");
  if (!title) return title.status();
  b.title = std::string(trim(*title));
  auto forWord = area_.getLogical("FORWORD");
  if (!forWord) return forWord.status();
  b.forWord = *forWord;
  auto text = area_.getRaw("TEXT");
  if (!text) return text.status();
  b.text = memoText(*text);
  auto tabs = area_.getText("TABTEXT");
  if (!tabs) return tabs.status();
  b.tabStops = std::string(trim(*tabs));
  return b;
}

Status TextBlockStore::write(const TextBlock& b) {
  ZEV_RETURN_IF_ERROR(area_.putText("TXTNR", trim(b.number)));
  ZEV_RETURN_IF_ERROR(area_.putText("TITEL", trim(b.title)));
  ZEV_RETURN_IF_ERROR(area_.putLogical("FORWORD", b.forWord));
  ZEV_RETURN_IF_ERROR(area_.putText("TEXT", withCrLf(b.text)));
  ZEV_RETURN_IF_ERROR(area_.putText("TABTEXT", trim(b.tabStops)));
  return area_.commit();
}

Result<std::optional<TextBlock>> TextBlockStore::read(std::string_view number) {
  auto found = seek(number);
  if (!found) return found.status();
  if (!*found) return std::optional<TextBlock>();
  auto b = current();
  if (!b) return b.status();
  return std::optional<TextBlock>(std::move(*b));
}

Result<std::vector<TextBlockHeading>> TextBlockStore::list() {
  std::vector<TextBlockHeading> out;
  const int order = orderKeyedBy(area_, "TXTNR");
  const int before = area_.orderNumber();
  ZEV_RETURN_IF_ERROR(area_.setOrder(order));
  Status s = area_.goTop();
  for (; s.isOk() && !area_.eof(); s = area_.skip()) {
    auto b = current();
    if (!b) {
      s = b.status();
      break;
    }
    out.push_back({b->number, b->title, b->forWord});
  }
  ZEV_RETURN_IF_ERROR(area_.setOrder(before));
  ZEV_RETURN_IF_ERROR(s);
  return out;
}

Result<std::optional<TextBlockRefusal>> TextBlockStore::check(const TextBlock& b, std::string_view storedNumber) {
  using Field = TextBlockRefusal::Field;
  auto refuse = [](Field f, std::string m) {
    return std::optional<TextBlockRefusal>(TextBlockRefusal{f, std::move(m)});
  };
  const std::string number(trim(b.number));
  if (number.empty()) return refuse(Field::Number, "Kürzel Textbaustein fehlt.");
  if (utf8Length(number) > kNumberWidth)
    return refuse(Field::Number, "Das Kürzel eines Textbausteins hat höchstens 3 Zeichen.");
  if (b.text.find("SUMOBG") != std::string::npos)
    return refuse(Field::Text, "Fürs Schlüsselwort >SUMOBG< bitte hier >#Betrag< verwenden !");
  if (b.text.find("SUMOPRM") != std::string::npos)
    return refuse(Field::Text, "Fürs Schlüsselwort >SUMOPRM< bitte hier >#RBetrag< verwenden !");
  if (utf8Length(b.text) > kTextBlockMaxChars)
    return refuse(Field::Text, "Der Text ist länger als " + std::to_string(kTextBlockMaxChars) + " Zeichen.");
  for (const auto& [field, text] : {std::pair{Field::Number, std::string_view(number)},
                                    std::pair{Field::Title, std::string_view(b.title)},
                                    std::pair{Field::Text, std::string_view(b.text)}}) {
    const std::string bad = unstorable(text);
    if (!bad.empty()) return refuse(field, "Das Zeichen »" + bad + "« kann im Textbaustein nicht gespeichert werden.");
  }
  if (number != trim(storedNumber)) {
    auto found = seek(number);
    if (!found) return found.status();
    if (*found) return refuse(Field::Number, "Textbaustein " + number + " bereits vorhanden !");
  }
  return std::optional<TextBlockRefusal>();
}

Result<TextBlockStore::Edit> TextBlockStore::beginEdit(std::string_view number) {
  auto found = seek(number);
  if (!found) return found.status();
  if (!*found) return Status::notFound("Unbekannter Textbaustein >" + std::string(trim(number)) + "<!");
  const uint32_t recNo = area_.recNo();
  Status s = area_.lockRecord(recNo, true);
  if (!s) return s.code() == StatusCode::Locked ? Status::locked(kLocked) : s;
  auto b = current();
  if (!b) {
    (void)area_.unlockRecord(recNo);
    return b.status();
  }
  return Edit(*this, recNo, std::move(*b));
}

Result<uint32_t> TextBlockStore::add(const TextBlock& block) {
  ZEV_RETURN_IF_ERROR(area_.appendBlank(true));
  const uint32_t recNo = area_.recNo();
  Status s = write(block);
  if (!s) {
    // Nothing half-written stays: the appended row is marked deleted.
    (void)area_.revert();
    (void)area_.deleteRecord();
    (void)area_.commit();
    (void)area_.unlockRecord(recNo);
    return s;
  }
  ZEV_RETURN_IF_ERROR(area_.unlockRecord(recNo));
  return recNo;
}

std::string TextBlockStore::formatTabStops(const std::vector<int>& stops) {
  std::string out;
  for (size_t i = 0; i < stops.size() && i < 10; ++i) {
    if (i > 0) out += ',';
    out += std::to_string(stops[i]);
  }
  return out.substr(0, kTabStopsWidth);
}

std::vector<int> TextBlockStore::parseTabStops(std::string_view text) {
  std::vector<int> out;
  for (const auto& part : split(text, ',')) {
    const std::string_view p = trim(part);
    int n = 0;
    auto [end, ec] = std::from_chars(p.data(), p.data() + p.size(), n);
    if (ec == std::errc() && end == p.data() + p.size() && !p.empty()) out.push_back(n);
  }
  return out;
}

}  // namespace zev::letters
