#include "members/MemberDeletion.h"

#include <algorithm>
#include <filesystem>

#include "base/CodePage.h"
#include "base/StringUtil.h"
#include "data/DataTexts.h"
#include "members/MemberNumberFormat.h"

namespace zev::members {
namespace {

// One table of the cascade with the records of the member found in it.
struct Step {
  std::string table;
  std::string tag;
  data::SharedTable::Ptr handle;
  xbase::WorkArea* area = nullptr;
  int keptOrder = 0;
  uint32_t keptRecNo = 0;
  std::vector<uint32_t> records;
  std::vector<uint32_t> lockedHere;  // locks this run took (and gives back)
};

bool sameMember(const xbase::WorkArea& a, const std::string& key) {
  auto raw = a.getRaw("MITGNR");
  if (!raw) return false;
  return padRight(raw->substr(0, std::min(raw->size(), key.size())), key.size()) == key;
}

// Seeks the member in the step's order and lists its live records that are
// not in `known`.
Status collect(Step& s, const std::string& key, const std::vector<uint32_t>& known, std::vector<uint32_t>& into) {
  // Records other workstations appended since the table was opened count too.
  if (auto count = s.area->lastRec(); !count) return count.status();
  ZEV_RETURN_IF_ERROR(s.area->setOrder(s.tag));
  auto found = s.area->seek(xbase::SeekKey::ofText(key));
  if (!found) return found.status();
  while (*found && !s.area->eof() && sameMember(*s.area, key)) {
    uint32_t r = s.area->recNo();
    if (!s.area->isDeleted() && std::find(known.begin(), known.end(), r) == known.end()) into.push_back(r);
    ZEV_RETURN_IF_ERROR(s.area->skip(1));
  }
  return Status::ok();
}

void releaseLocks(std::vector<Step>& steps) {
  for (auto& s : steps) {
    if (!s.area) continue;
    for (uint32_t r : s.lockedHere) (void)s.area->unlockRecord(r);
    s.lockedHere.clear();
  }
}

// Puts every table back in its order and on its record; a record that was
// deleted gives way to the next one (the last one at the end).
void restoreAndClose(std::vector<Step>& steps, bool deleted) {
  for (auto& s : steps) {
    if (s.area) {
      (void)s.area->setOrder(s.keptOrder);
      (void)s.area->goTo(s.keptRecNo);
      bool gone = deleted && std::find(s.records.begin(), s.records.end(), s.keptRecNo) != s.records.end();
      if (gone) {
        (void)s.area->skip(1);
        if (s.area->eof()) (void)s.area->goBottom();
      }
    }
    if (s.handle) s.handle->release();
  }
}

// Removes an attached file; then its folder and that folder's parent when
// they are empty. False when the file stays.
bool removeAttachedFile(Platform& platform, const std::filesystem::path& file) {
  if (platform.exists(file) && !platform.remove(file).isOk()) return false;
  std::filesystem::path dir = file.parent_path();
  for (int i = 0; i < 2 && !dir.empty(); ++i) {
    auto entries = platform.listDirectory(dir);
    if (!entries || !entries->empty()) break;
    std::error_code ec;  // the platform removes files only; an empty folder goes here
    if (!std::filesystem::remove(dir, ec) || ec) break;
    dir = dir.parent_path();
  }
  return true;
}

}  // namespace

std::string MemberDeletion::lateText(const std::vector<std::string>& tables, std::string_view cMitgnr) {
  std::string list;
  for (const auto& t : tables) list += (list.empty() ? "" : ", ") + t;
  return list + data::DataTexts::nachricht(3) + "\r\nMitglied " + std::string(trim(cMitgnr)) +
         " wurde nicht vollständig gelöscht: dort wurde inzwischen ein Datensatz angelegt. Bitte später erneut "
         "löschen.";
}

std::string MemberDeletion::lockedText(std::string_view table, std::string_view cMitgnr) {
  return std::string(table) + data::DataTexts::nachricht(3) + "\r\nMitglied " + std::string(trim(cMitgnr)) +
         " wurde nicht gelöscht.";
}

Result<DeletionOutcome> MemberDeletion::deleteAllRecordsOf(std::string_view cMitgnr, const DeletionOptions& options) {
  const std::string number(trim(cMitgnr));
  if (number.empty()) return Status::invalid("Keine Mitglieds-Nr. zum Löschen angegeben.");
  const std::string key = utf8ToCp850(MemberNumberFormat::key(number));
  data::DataSession& session = tables_.session();
  DeletionOutcome out;

  std::vector<MemberKeyedTable> plan;
  for (const auto& t : keyed_) {
    if (options.lKeep && t.table == "RECHTSCH") continue;
    plan.push_back(t);
  }
  // The member record goes last, after everything that hangs on it.
  if (options.includeMember) plan.push_back({"MITGLIED", "IMITGNR"});

  std::vector<Step> steps;
  auto cleanup = [&] {
    releaseLocks(steps);
    restoreAndClose(steps, false);
  };
  auto fail = [&](Status s) -> Result<DeletionOutcome> {
    cleanup();
    return s;
  };

  // 1. Find every record of the member.
  for (const auto& t : plan) {
    // A catalogued table without a name member of its own lies beside the
    // member table.
    std::string fallback;
    const std::string* name = tables_.names().tableName(t.table);
    if (!name || name->empty()) {
      const std::string* member = tables_.names().tableName("MITGLIED");
      if (!member || member->size() < 8) continue;
      fallback = member->substr(0, member->size() - 8) + t.table;
      name = &fallback;
    }
    Step step;
    step.table = t.table;
    step.tag = t.tag;
    step.handle = data::SharedTable::open(session, false, *name);
    if (!step.handle || !step.handle->lOK || !step.handle->area()) {
      std::string text = data::DataTexts::nachricht(7) + t.table + "\r\nMitglied " + number + " wurde nicht gelöscht.";
      out.message = text;
      cleanup();
      return out;
    }
    step.area = step.handle->area();
    bool sameArea = false;
    for (const auto& other : steps)
      if (other.area == step.area) sameArea = true;  // one file under two names (the legal-aid register)
    if (sameArea) {
      step.handle->release();
      continue;
    }
    step.keptOrder = step.area->orderNumber();
    step.keptRecNo = step.area->eof() ? 0 : step.area->recNo();
    steps.push_back(std::move(step));
    Step& s = steps.back();
    if (Status st = collect(s, key, {}, s.records); !st.isOk()) return fail(st);
  }
  for (const auto& s : steps) {
    if (s.table == "MITGLIED") out.memberFound = !s.records.empty();
    if (!s.records.empty()) out.found[s.table] = static_cast<int>(s.records.size());
  }

  // 2. Lock all of them; one held elsewhere stops the whole deletion.
  for (auto& s : steps) {
    for (uint32_t r : s.records) {
      if (s.area->isLocked(r)) continue;  // held by this workstation already (the open dialog)
      Status st = s.area->lockRecord(r, true);
      if (st.isOk()) {
        s.lockedHere.push_back(r);
        ++out.locked;
        continue;
      }
      if (st.code() != StatusCode::Locked) return fail(st);
      out.lockedTable = s.table;
      out.message = lockedText(s.table, number);
      cleanup();
      return out;
    }
  }

  // 3. Delete, table by table in the cascade's sequence.
  auto deleteRecord = [&](Step& s, uint32_t r) -> Status {
    Status st = s.area->goTo(r);
    // The advice register (not the legal-aid register BEIHILFE, which has
    // no such fields) hands its file values back.
    if (st.isOk() && s.table == "RBRAKTE" && options.lKeep && s.area->fieldIndex("ADRSTRW") >= 0) {
      auto adr = s.area->getText("ADRSTRW");
      auto akt = s.area->getText("AKTENZ");
      auto abl = s.area->getText("MVABLAGE");
      auto dat = s.area->getDate("ABLAGEDAT");
      if (adr && akt && abl && dat)
        out.adviceFiles.push_back(
            {std::string(trimRight(*adr)), std::string(trimRight(*akt)), std::string(trimRight(*abl)), *dat});
    }
    if (st.isOk() && s.table == "ANLAGE" && options.lDeleteFiles) {
      auto dir = s.area->getText("BASISDIR");
      auto file = s.area->getText("NAMEANLAGE");
      if (dir && file && !trim(*file).empty()) {
        std::string base(trim(*dir));
        if (base.empty()) base = options.cAnlagePfad;
        std::filesystem::path path = std::filesystem::path(base) / std::string(trim(*file));
        if (!removeAttachedFile(session.platform(), path)) out.filesNotDeleted.push_back(path.string());
      }
    }
    if (st.isOk()) st = s.area->deleteRecord();
    return st;
  };
  auto deleteStep = [&](Step& s) -> Status {
    for (uint32_t r : s.records) ZEV_RETURN_IF_ERROR(deleteRecord(s, r));
    ZEV_RETURN_IF_ERROR(s.area->commit());
    for (uint32_t r : s.lockedHere) (void)s.area->unlockRecord(r);
    s.lockedHere.clear();
    if (!s.records.empty()) out.perTable[s.table] = static_cast<int>(s.records.size());
    if (onTableDone) onTableDone(s.table);
    return Status::ok();
  };
  // The member record stays, locked, until everything hanging on it is gone.
  Step* member = nullptr;
  for (auto& s : steps) {
    if (s.table == "MITGLIED") {
      member = &s;
      continue;
    }
    if (Status st = deleteStep(s); !st.isOk()) return fail(st);
  }

  // 4. Another workstation may have added a record of the member while the
  //    cascade ran (the locks cover only the records that existed). Every
  //    table is searched again and what turned up is deleted, until a round
  //    finds nothing. A record that cannot be taken (or records that keep
  //    coming) keep the member record, so that nothing is left without its
  //    member: the person is told to delete again later.
  for (int round = 0; round < kRescanRounds; ++round) {
    bool more = false;
    for (auto& s : steps) {
      if (&s == member) continue;
      std::vector<uint32_t> late;
      if (Status st = collect(s, key, s.records, late); !st.isOk()) return fail(st);
      for (uint32_t r : late) {
        more = true;
        Status st = s.area->lockRecord(r, true);
        if (st.isOk()) st = deleteRecord(s, r);
        if (st.isOk()) st = s.area->commit();
        (void)s.area->unlockRecord(r);
        if (st.isOk()) {
          s.records.push_back(r);
          ++out.perTable[s.table];
        } else if (st.code() != StatusCode::Locked) {
          return fail(st);
        } else if (std::find(out.lateTables.begin(), out.lateTables.end(), s.table) == out.lateTables.end()) {
          out.lateTables.push_back(s.table);
        }
      }
    }
    if (!more || !out.lateTables.empty()) break;
    if (round == kRescanRounds - 1)
      for (auto& s : steps) {  // still growing: what is there now stays
        if (&s == member) continue;
        std::vector<uint32_t> late;
        if (Status st = collect(s, key, s.records, late); !st.isOk()) return fail(st);
        if (!late.empty()) out.lateTables.push_back(s.table);
      }
  }
  if (!out.lateTables.empty()) {
    out.lockedTable = out.lateTables.front();
    out.message = lateText(out.lateTables, number);
    if (member) member->records.clear();  // not deleted: its position stays
    releaseLocks(steps);
    restoreAndClose(steps, true);
    return out;
  }
  if (member)
    if (Status st = deleteStep(*member); !st.isOk()) return fail(st);
  out.deleted = true;
  restoreAndClose(steps, true);
  return out;
}

}  // namespace zev::members
