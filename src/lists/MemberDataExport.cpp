#include "lists/MemberDataExport.h"

#include <algorithm>
#include <map>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "common/MemberTableFunctions.h"
#include "common/SumFunctions.h"
#include "data/KeptPosition.h"
#include "data/SharedTable.h"
#include "data/WorkTable.h"
#include "lists/DataExportXml.h"
#include "lists/ExportFile.h"
#include "lists/RandomSample.h"
#include "output/ExportFormat.h"
#include "output/ExportTarget.h"
#include "output/OutputChoice.h"

namespace zev::lists {
namespace {

namespace fs = std::filesystem;
using output::ExportCell;
using xbase::WorkArea;

constexpr int kProgressStep = 50;

// The order of each related table keyed by the member number.
const std::map<std::string, std::string>& relatedTags() {
  static const std::map<std::string, std::string> tags = {
      {"RECHTSCH", "IMIRECHT"}, {"MIPERSON", "IMIPERS2"}, {"MITGBANK", "IMIMITGB"}, {"RBRAKTE", "IMIRBRAK"},
      {"MAHNB", "IMIMAHNB"},    {"MITGVERW", "IMIMITGV"}, {"JOURNAL", "IMIJOURN"}, {"HISTORIE", "IMIHIST"},
      {"EIGENTUM", "IMIEIGEN"}, {"BERATUNG", "IMIBERAT"}, {"EXTRAADR", "IMIEXTRA"}, {"TABELLE", "ITYP"}};
  return tags;
}

const char* memberTag(ListOrder o) {
  switch (o) {
    case ListOrder::Name: return "IMITGNAM";
    case ListOrder::Postcode: return "IMITGPLZ";
    case ListOrder::Street: return "IMITGSTR";
    default: return "IMITGNR";
  }
}

std::string textOf(const WorkArea* a, std::string_view field) {
  if (!a || a->eof()) return {};
  auto r = a->getText(field);
  return r.isOk() ? std::string(trimRight(*r)) : std::string();
}

// The member's fields that a separate postal address replaces, with the
// extra address's field names.
const std::map<std::string, std::string>& postalFields() {
  static const std::map<std::string, std::string> f = {
      {"ANREDE", "ANREDE"}, {"TITEL", "TITEL"}, {"VNAME", "VORNAME"},     {"NAME", "NAME"},  {"STRASSE", "STRASSE"},
      {"PLZ", "PLZ"},       {"ORT", "ORT"},     {"ZUADRESSE", "ZUSATZADR"}, {"LAND", "LANDKZ"}};
  return f;
}

std::string semicolonsToCommas(std::string s) {
  std::replace(s.begin(), s.end(), ';', ',');
  return s;
}

// STR(value, width, decimals) with a decimal comma.
std::string numberText(const Decimal& d, int width, int decimals) {
  std::string s = d.rescaled(decimals).toString();
  std::replace(s.begin(), s.end(), '.', ',');
  if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<size_t>(width) - s.size(), ' ');
  return s;
}

}  // namespace

struct MemberDataExport::Tables {
  std::map<std::string, data::SharedTable::Ptr> shared;
  std::map<std::string, WorkArea*> areas;
  std::vector<data::KeptPosition> saved;
  WorkArea* area(const std::string& name) const {
    auto it = areas.find(name);
    return it == areas.end() ? nullptr : it->second;
  }
};

MemberDataExport::MemberDataExport(ListRunPlace& place, DataExportOptions options)
    : place_(place), o_(std::move(options)) {}

MemberDataExport::~MemberDataExport() { closeTables(); }

Ui& MemberDataExport::ui() { return place_.session.ui(); }

Status MemberDataExport::openTables(const std::vector<FieldListEntry>& entries) {
  t_ = std::make_unique<Tables>();
  auto open = [&](const std::string& name, const std::string& tag) -> Status {
    if (t_->areas.count(name)) return Status::ok();
    auto p = data::SharedTable::open(place_.session, (place_.dataDir / name).string());
    if (!p || !p->lOK || !p->area()) return Status::notFound(name + ".DBF");
    WorkArea* a = p->area();
    t_->saved.emplace_back(*a);
    if (!tag.empty()) ZEV_RETURN_IF_ERROR(a->setOrder(tag));
    t_->shared[name] = p;
    t_->areas[name] = a;
    return Status::ok();
  };
  ZEV_RETURN_IF_ERROR(open("MITGLIED", memberTag(o_.order)));
  for (const char* name : {"RECHTSCH", "MITGBANK", "MIPERSON", "TABELLE", "EXTRAADR"})
    ZEV_RETURN_IF_ERROR(open(name, relatedTags().at(name)));
  for (const auto& e : entries) {
    if (e.table == "MITGLIED") continue;
    auto tag = relatedTags().find(e.table);
    ZEV_RETURN_IF_ERROR(open(e.table, tag == relatedTags().end() ? "" : tag->second));
  }
  return Status::ok();
}

void MemberDataExport::closeTables() {
  if (!t_) return;
  cond_ = {};
  t_->saved.clear();
  for (auto& [name, p] : t_->shared)
    if (p) p->release();
  t_.reset();
}

Result<int> MemberDataExport::maxProperties() {
  WorkArea* e = t_->area("EIGENTUM");
  if (!e) return 0;
  int most = 0, run = 0;
  std::string last;
  bool first = true;
  for (Status s = e->goTop(); !e->eof(); s = e->skip()) {
    ZEV_RETURN_IF_ERROR(s);
    const std::string nr = textOf(e, "MITGNR");
    if (first || nr != last) run = 0;
    first = false;
    last = nr;
    most = std::max(most, ++run);
  }
  return most;
}

Status MemberDataExport::positionRelated(const std::string& mitgnr) {
  for (auto& [name, a] : t_->areas) {
    if (name == "MITGLIED" || name == "TABELLE") continue;
    if (relatedTags().count(name) == 0) continue;  // no order by member number: blank fields
    ZEV_RETURN_IF_ERROR(common::seekMemberNumber(*a, mitgnr).status());
  }
  return Status::ok();
}

Result<bool> MemberDataExport::qualifies() {
  WorkArea& m = *t_->area("MITGLIED");
  if (m.isDeleted()) return false;
  const std::string nr = textOf(&m, "MITGNR");
  if (place_.facts.cMDT.size() > 1 && common::mandantOf(nr, place_.facts.cMDT) != o_.mandant) return false;
  if (!cond_.test) return true;
  ZEV_RETURN_IF_ERROR(positionRelated(nr));
  return cond_.test();
}

Status MemberDataExport::addMember() {
  WorkArea& m = *t_->area("MITGLIED");
  const std::string nr = textOf(&m, "MITGNR");
  ZEV_RETURN_IF_ERROR(positionRelated(nr));
  WorkArea* extra = t_->area("EXTRAADR");
  auto postf = m.getLogical("POSTF");
  const bool postal = postf.isOk() && *postf && extra && !extra->eof();
  // The member's properties, for the property columns.
  std::vector<std::string> properties;
  if (WorkArea* e = t_->area("EIGENTUM"); e && !e->eof()) {
    for (Status s = Status::ok(); s.isOk() && !e->eof() && textOf(e, "MITGNR") == nr; s = e->skip()) {
      std::string code = textOf(e, "OBJEKT");
      if (place_.facts.variant().namesPropertiesByText()) {
        WorkArea* tab = t_->area("TABELLE");
        auto f = tab->seek(xbase::SeekKey::ofText(utf8ToCp850("ETUM" + padRight(code, 5))));
        if (f.isOk() && *f) code = textOf(tab, "TABTEXT");
      }
      std::string p = std::string(trim(code)) + " - ";
      const std::string land = textOf(e, "LAND");
      if (!land.empty() && land[0] != 'D') p += land + " ";
      p += textOf(e, "STRASSE") + ", " + textOf(e, "PLZ") + " " + textOf(e, "ORT");
      properties.push_back(semicolonsToCommas(p));
    }
    ZEV_RETURN_IF_ERROR(common::seekMemberNumber(*e, nr).status());
  }
  std::vector<std::string> values;
  std::vector<ExportCell> cells;
  for (const DataExportColumn& c : columns_) {
    std::string v;
    ExportCell cell;
    WorkArea* a = t_->area(c.table);
    switch (c.kind) {
      case DataColumnKind::Salutation:
      case DataColumnKind::SecondSalutation:
        if (salutation_) v = salutation_(m, c.kind == DataColumnKind::SecondSalutation);
        cell = ExportCell::ofText(v);
        break;
      case DataColumnKind::OpenTotal:
      case DataColumnKind::OpenPremiums: {
        WorkArea* rs = t_->area("RECHTSCH");
        auto sum = c.kind == DataColumnKind::OpenTotal ? common::openAmountsTotal(m, *rs) : common::openPremiumsTotal(*rs);
        ZEV_RETURN_IF_ERROR(sum.status());
        const Decimal d(sum->cents(), 2);
        v = numberText(d, c.width, 2);
        cell = ExportCell::ofNumber(d);
        break;
      }
      case DataColumnKind::MandateReference: {
        const std::string folge = textOf(t_->area("MITGBANK"), "MNDTFOLGE");
        v = folge.empty() ? "" : std::string(trim(nr)) + "/" + folge;
        cell = ExportCell::ofText(v);
        break;
      }
      case DataColumnKind::Property:
        v = static_cast<size_t>(c.property) < properties.size() ? properties[static_cast<size_t>(c.property)] : "";
        cell = ExportCell::ofText(v);
        break;
      case DataColumnKind::Field: {
        if (!a || a->eof()) {
          cell = ExportCell::ofText("");
          break;
        }
        switch (c.type) {
          case 'N': {
            auto d = a->getDecimal(c.field);
            ZEV_RETURN_IF_ERROR(d.status());
            v = numberText(*d, c.width, c.decimals);
            cell = ExportCell::ofNumber(d->rescaled(c.decimals));
            break;
          }
          case 'D': {
            auto d = a->getDate(c.field);
            ZEV_RETURN_IF_ERROR(d.status());
            v = d->isEmpty() ? "" : d->toGerman();
            cell = ExportCell::ofDate(*d);
            break;
          }
          case 'L': {
            auto b = a->getLogical(c.field);
            ZEV_RETURN_IF_ERROR(b.status());
            v = *b ? "J" : "N";
            cell = ExportCell::ofLogical(*b, v);
            break;
          }
          case 'M': {
            std::string text = textOf(a, c.field);
            std::string flat;
            for (size_t i = 0; i < text.size(); ++i) {
              if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
              if (text[i] == '\r' || text[i] == '\n') flat += "  ";
              else flat += text[i];
            }
            v = semicolonsToCommas(std::string(trim(flat)));
            cell = ExportCell::ofText(v);
            break;
          }
          default: {
            std::string text;
            auto pf = postalFields().find(c.field);
            if (postal && c.table == "MITGLIED" && pf != postalFields().end()) text = textOf(extra, pf->second);
            else text = textOf(a, c.field);
            if (c.table == "MITGLIED" && c.field == "ANREDE" && trim(text).empty()) {
              const std::string code = textOf(&m, "ANREDKZ");
              WorkArea* tab = t_->area("TABELLE");
              if (!code.empty()) {
                auto f = tab->seek(xbase::SeekKey::ofText(utf8ToCp850("ANRD" + padRight(code, 5))));
                if (f.isOk() && *f) text = textOf(tab, "TABTEXT");
              }
            }
            if (c.field.find("IBANNR") != std::string::npos && ibanShown_) text = ibanShown_(c.field, text);
            v = semicolonsToCommas(std::string(trim(text)));
            cell = ExportCell::ofText(v);
            break;
          }
        }
        break;
      }
    }
    if (!o_.padded) v = std::string(trim(v));
    values.push_back(std::move(v));
    cells.push_back(std::move(cell));
  }
  lines_.push_back(joinedLine(columns_, values, o_.separator, o_.padded));
  table_.rows.push_back(std::move(cells));
  return Status::ok();
}

bool MemberDataExport::tick(int64_t done, int64_t total) {
  if (done % kProgressStep != 0) return true;
  if (place_.idle) place_.idle();
  if (progress_ && !progress_(done, total)) stop_ = true;
  return !stop_;
}

DataExportResult MemberDataExport::start() {
  DataExportResult r;
  lines_.clear();
  table_ = {};
  const auto entries = parseFieldList(o_.fieldList, o_.separator);
  if (entries.empty()) {
    ui().info("Hinweis", "Keine Datenbankfelder gewählt");
    return r;
  }
  // The preview writes no file: the name is not asked for.
  fs::path file;
  std::string renameNote;
  if (!o_.preview) {
    if (trim(o_.cFile).empty()) {
      ui().info("Hinweis", "Name Exportdatei fehlt.");
      return r;
    }
    auto target = output::resolveExportTarget(place_.session.platform(), place_.dataDir, o_.cFile);
    if (!target) {
      const fs::path typed(std::string(trim(o_.cFile)));
      ui().info("Hinweis", target.status().code() == StatusCode::NotFound
                               ? "Verzeichnis " + typed.parent_path().string() + " nicht verfügbar"
                               : target.status().message());
      return r;
    }
    renameNote = output::spreadsheetRenameNote(o_.cFile, *target);
    file = *target;
  }
  if (o_.members == DataExportOptions::Members::Picked && o_.aMitglieder.empty()) {
    ui().info("Hinweis", "Keine Mitglieds-Nr. erfasst !");
    return r;
  }
  if (o_.members == DataExportOptions::Members::ReturnedDebits && o_.aMitglieder.empty()) {
    ui().info("Hinweis", "Keine Mitglieds-Nr. Rück-LS erfasst !");
    return r;
  }
  const bool picked = o_.members == DataExportOptions::Members::Picked ||
                      o_.members == DataExportOptions::Members::ReturnedDebits;
  if (!o_.preview && place_.askExportPassword && !place_.askExportPassword()) return r;
  if (Status s = openTables(entries); !s.isOk()) {
    ui().error("Fehler", s.message());
    closeTables();
    return r;
  }
  int most = 0;
  if (namesProperties(entries)) {
    auto n = maxProperties();
    if (!n) {
      ui().error("Fehler", n.status().message());
      closeTables();
      return r;
    }
    most = *n;
  }
  columns_ = dataExportColumns(
      entries,
      [&](const std::string& table, const std::string& field) -> std::optional<xbase::FieldDef> {
        WorkArea* a = t_->area(table);
        const xbase::FieldDef* f = a ? a->field(field) : nullptr;
        return f ? std::optional<xbase::FieldDef>(*f) : std::nullopt;
      },
      most);
  if (columns_.empty()) {
    closeTables();
    ui().info("Hinweis", "Keine Datenbankfelder gewählt");
    return r;
  }
  lines_.push_back(headerLine(columns_, o_.separator, o_.padded));
  for (const auto& c : columns_) table_.columns.push_back(c.header);
  table_.title = "Export Daten";

  WorkArea& m = *t_->area("MITGLIED");
  // The condition (not for picked members), compiled as the lists do.
  if (!picked && !trim(o_.cCondition).empty()) {
    ListAreas areas;
    areas.walked = &m;
    areas.mitglied = &m;
    areas.rechtsch = t_->area("RECHTSCH");
    areas.mitgbank = t_->area("MITGBANK");
    areas.miperson = t_->area("MIPERSON");
    auto c = MemberListRun::expressionCondition(o_.cCondition, areas, place_.session);
    if (!c) {
      ui().messageBox({"Fehler", "Fehlerhafte Selektion, bitte Schreibweise überprüfen!\r\n" + c.status().message(),
                       Buttons::Ok, MessageIcon::Exclamation, 0});
      closeTables();
      return r;
    }
    cond_ = std::move(*c);
    // The tables the condition names must stand on the member as well.
    for (const std::string& alias : cond_.aliases) {
      auto tag = relatedTags().find(alias);
      if (tag == relatedTags().end() || t_->areas.count(alias)) continue;
      auto p = data::SharedTable::open(place_.session, (place_.dataDir / alias).string());
      if (!p || !p->lOK || !p->area()) continue;
      t_->saved.emplace_back(*p->area());
      (void)p->area()->setOrder(tag->second);
      t_->shared[alias] = p;
      t_->areas[alias] = p->area();
    }
  }

  Status s = Status::ok();
  int64_t done = 0;
  auto exportCurrent = [&]() -> Status {
    r.exported.push_back(textOf(&m, "MITGNR"));
    return addMember();
  };
  std::string note;
  switch (o_.members) {
    case DataExportOptions::Members::Picked:
    case DataExportOptions::Members::ReturnedDebits: {
      const int64_t total = static_cast<int64_t>(o_.aMitglieder.size());
      s = m.setOrder("IMITGNR");
      for (const std::string& nr : o_.aMitglieder) {
        if (!s.isOk() || !tick(++done, total)) break;
        auto f = common::seekMemberNumber(m, nr);
        if (!f) {
          s = f.status();
          break;
        }
        if (*f) s = exportCurrent();
      }
      break;
    }
    case DataExportOptions::Members::Condition: {
      const int64_t total = m.recCount();
      for (s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) {
        if (!tick(++done, total)) break;
        auto keep = qualifies();
        if (!keep) {
          s = keep.status();
          break;
        }
        if (*keep) s = exportCurrent();
        if (!s.isOk()) break;
      }
      break;
    }
    case DataExportOptions::Members::Random: {
      // Drawn once from the qualifying members: the draw always ends.
      std::vector<uint32_t> qualifying;
      const int64_t total = m.recCount();
      for (s = m.goTop(); s.isOk() && !m.eof(); s = m.skip()) {
        if (!tick(++done, total)) break;
        auto keep = qualifies();
        if (!keep) {
          s = keep.status();
          break;
        }
        if (*keep) qualifying.push_back(m.recNo());
      }
      if (!s.isOk() || stop_) break;
      std::mt19937_64 random(seed_);
      RandomSample sample = drawRandomSample(std::move(qualifying), o_.randomCount, random);
      r.missing = sample.missing;
      note = sampleShortfallNote(sample, o_.randomCount);
      for (uint32_t rec : sample.picked) {
        s = m.goTo(rec);
        if (s.isOk()) s = exportCurrent();
        if (!s.isOk()) break;
      }
      break;
    }
  }
  closeTables();
  if (!s.isOk()) {
    ui().error("Fehler", s.message());
    return r;
  }
  if (stop_) {
    r.end = DataExportResult::End::Cancelled;
    ui().info("Hinweis", "Datenexport abgebrochen !");
    return r;
  }
  r.lines = static_cast<int64_t>(lines_.size()) - 1;
  if (r.lines == 0) {
    r.end = DataExportResult::End::NothingFound;
    ui().info("Hinweis", "Keine Daten gefunden!" + (note.empty() ? "" : "\r\n" + note));
    return r;
  }
  r.file = file;
  if (!(o_.preview ? printLayout(r, false) : writeFile(r)).isOk()) return r;
  r.end = DataExportResult::End::Done;
  std::string done_text = "Datenexport beendet.";
  for (const std::string& n : {renameNote, note})
    if (!n.empty()) done_text += "\r\n" + n;
  ui().info("Hinweis", done_text);
  return r;
}

Status MemberDataExport::writeFile(DataExportResult& r) {
  Platform& platform = place_.session.platform();
  const std::string name = r.file.string();
  const output::ExportFormat format = output::exportFormatOf(name);
  if (format == output::ExportFormat::Xls || format == output::ExportFormat::Dbf)
    return writeExportTable(platform, ui(), r.file, table_);
  if (format == output::ExportFormat::Pdf) return printLayout(r, true);
  const std::string_view trimmed = trimRight(name);
  if (trimmed.size() >= 4 && equalsIgnoreCase(trimmed.substr(trimmed.size() - 4), ".XML")) {
    // The file's own name in lower case.
    r.file = r.file.parent_path() / toLowerAscii(r.file.filename().string());
    return writeExportFile(platform, ui(), r.file, dataExportXml(lines_, (place_.dataDir / "EXPORT.DBF").string()));
  }
  std::string bytes;
  for (const std::string& line : lines_) {
    bytes += utf8ToCodePage(trimRight(line), o_.ansi ? CodePage::Cp1252 : CodePage::Cp850);
    bytes += "\r\n";
  }
  return writeExportFile(platform, ui(), r.file, bytes);
}

// One field EXPODATEN as wide as the longest line. A text field holds at
// most 254 characters: a longer line goes on in the rows after it, so the
// preview leaves nothing out.
Status MemberDataExport::fillPreviewTable(const fs::path& file) {
  constexpr size_t kMaxWidth = 254;
  std::vector<std::string> rows;
  size_t width = 1;
  for (const std::string& line : lines_) {
    const std::string raw = utf8ToCp850(trimRight(line));
    size_t at = 0;
    do {
      rows.push_back(raw.substr(at, kMaxWidth));
      width = std::max(width, rows.back().size());
      at += kMaxWidth;
    } while (at < raw.size());
  }
  Status why;
  if (data::WorkTable::createLocal(place_.session, file.string(), {{"EXPODATEN", 'C', static_cast<uint16_t>(width), 0, 0}},
                                   {}, place_.idle, &why) != 0)
    return Status::ioError(file.stem().string() + ".DBF kann nicht erstellt werden." +
                           (why.isOk() ? std::string() : " " + why.message()));
  xbase::OpenOptions own;
  own.exclusive = true;
  own.openStructuralIndex = false;
  ZEV_ASSIGN_OR_RETURN(WorkArea * a, place_.session.env().open(file, own));
  Status s = Status::ok();
  for (const std::string& row : rows) {
    if (s.isOk()) s = a->appendBlank();
    if (s.isOk()) s = a->putRaw("EXPODATEN", row);
    if (s.isOk()) s = a->flush();
    if (!s.isOk()) break;
  }
  Status closed = place_.session.env().close(a);
  ZEV_RETURN_IF_ERROR(s);
  return closed;
}

// The preview (output "D" on the chosen printer) or the PDF file (on the
// PDF printer) of "EXPORTD.RRW" over DEXPORT in the clerk's work folder,
// where no other clerk's export overwrites it while it is shown.
Status MemberDataExport::printLayout(DataExportResult& r, bool pdf) {
  r.previewTable = place_.ctx.jobDir() / "DEXPORT.DBF";
  if (Status s = fillPreviewTable(r.previewTable); !s.isOk()) {
    ui().error("Fehler", s.message());
    return s;
  }
  std::string code = "D", printer = o_.printer, outFile;
  if (pdf) {
    const output::ExportOutput eo = output::exportOutputOf(r.file.string());
    code = eo.cOutput;
    printer = eo.cPrinter;
    outFile = r.file.string();
  }
  output::ReportRequest req;
  req.report = "EXPORTD.RRW";
  req.values = {{"RI_MASTER", r.previewTable.string()},
                {"RI_MINDEX", ""},
                {"RI_PRINTER", code},
                {"RI_WPTR", printer},
                {"RI_OUTFILE", outFile},
                {"VEREIN", place_.facts.cVnr + o_.mandant}};
  // Failures are shown by the run itself (an old preview still open, a
  // missing layout row, a runtime that does not start).
  auto run = output::runReport(place_.ctx, req);
  if (!run) return run.status();
  r.report = *run;
  return Status::ok();
}

}  // namespace zev::lists
