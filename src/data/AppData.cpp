#include "data/AppData.h"

#include "base/StringUtil.h"
#include "data/DataTexts.h"

namespace zev::data {
namespace {

std::string withSeparator(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

AppData::AppData(Platform& platform, ConfigStores& config, ErrorLog* errorLog, Ui& ui)
    : aNachricht(DataTexts::standardTexts()),
      platform_(platform),
      config_(config),
      ui_(ui),
      session_(platform, ui, errorLog) {}

AppData::~AppData() {
  closeDataBases();
  // Nobody is left to tell at this point; every write was committed and
  // reported when it was made.
  (void)session_.closeAllTables();
}

void AppData::setDirectories(const std::string& programDir, const std::string& dataDir) {
  CSYSDIR = withSeparator(programDir);
  DPFAD = withSeparator(dataDir.empty() ? programDir : dataDir);
  config_.setDataDirectory(DPFAD);
}

void AppData::assignTableNames() {
  Basis b;
  b.dPfad = DPFAD;
  b.dirTemp = cDirTemp;
  b.sb = cSb;
  b.vnr = cVnr;
  b.serverMode = lDBFNTXAX;
  TableNameMembers::assignTableNames(b);
  session_.lDBFNTXAX = lDBFNTXAX;
  if (variant().keepsLegalAidRegister()) aIndRbR = {"IMIBEIHI"};
}

Status AppData::readIndexCatalogue() {
  std::string name = DPFAD + (lDBFNTXAX ? "Databases/" : "") + "INDEX";
  auto t = SharedTable::open(session_, false, name);
  if (!t->lOK) return Status::notFound("Der Indexkatalog " + name + " kann nicht geöffnet werden.");
  auto catalogue = IndexCatalogue::read(*t->area());
  t->release();
  if (!catalogue) return catalogue.status();
  AINDEXALL = catalogue->indexRows();
  return Status::ok();
}

std::vector<SharedTable::Ptr*> AppData::permanentTables() {
  return {&oZev,       &oZevstam2, &oMiPers2, &oMitgBank, &oMKtoLS02, &oMiRecht,  &oTabelle,
          &oMitglieder, &oMITGLDF, &oQuery,   &oTextstnd, &oBeitrag,  &oAnlage,   &oRbrakte,
          &oMitgverw,  &oHistory,  &oProfile, &oRechnung, &oWvorlage, &oRechte};
}

bool AppData::openPermanent(SharedTable::Ptr& member, const std::string& name, const std::string& order,
                            bool exclusive) {
  if (member && member->area()) return true;
  member = SharedTable::open(session_, name, !exclusive);
  if (!member->lOK) {
    member.reset();
    session_.postMainWindow(DataSession::kWmSysCommand, DataSession::kScClose);
    return false;
  }
  if (exclusive) {
    Status s = emptyTable(*member, name);
    if (!s.isOk()) session_.log("Tabelle " + name + " konnte nicht geleert werden.", s.message());
  }
  xbase::WorkArea* a = member->area();
  if (!order.empty() && a->orderCount() > 0) {
    Status s = a->setOrder(order);
    if (!s.isOk()) session_.log("Index " + order + " fehlt in " + member->cName, s.message());
  }
  return true;
}

Status AppData::emptyTable(SharedTable& table, const std::string& name) {
  xbase::WorkArea& a = *table.area();
  if (name != cTABELLE) return a.zap();
  // The lookup table keeps everything but the rows the import brings anew.
  static const std::vector<std::string> kTypes = {"INFO", "PROF", "STAT", "RBRT", "RBST", "RBGR", "RBRA", "RBVF"};
  ZEV_RETURN_IF_ERROR(a.goTop());
  while (!a.eof()) {
    auto typ = a.getText("TYP");
    if (!typ) return typ.status();
    std::string t = toUpperAscii(trim(*typ));
    for (const auto& k : kTypes)
      if (t == k) {
        ZEV_RETURN_IF_ERROR(a.deleteRecord());
        break;
      }
    ZEV_RETURN_IF_ERROR(a.skip());
  }
  return a.pack();
}

bool AppData::openDatabases(bool lExclusive) {
  bool ok = true;
  auto open = [&](SharedTable::Ptr& m, const std::string& name, const std::string& order) {
    if (!openPermanent(m, name, order, lExclusive)) ok = false;
    return m != nullptr;
  };
  open(oZev, cZEVSTAM1, "");
  open(oZevstam2, cZEVSTAM2, "IZEVNR");
  open(oMiPers2, cMIPERSON, aIndMiPerson[0]);
  open(oMitgBank, cMITGBANK, aIndMitgbank[0]);
  open(oMKtoLS02, cMKTOLS02, aIndMKto02[0]);
  open(oMiRecht, cRECHTSCH, "IMIRECHT");
  // oTabelle must exist before the exclusive emptying looks at it.
  open(oTabelle, cTABELLE, aIndTabelle[0]);
  open(oMitglieder, cMITGLIED, aIndMitglied[0]);
  if (open(oMITGLDF, cMITGLDF, "")) {
    AFELDERSELECT.clear();
    xbase::WorkArea& a = *oMITGLDF->area();
    if (a.goTop().isOk()) {
      while (!a.eof()) {
        auto db = a.getText("DBFNAME");
        auto field = a.getText("FIELD_NAME");
        if (db && field && startsWithIgnoreCase(trim(*db), "MITGLIED"))
          AFELDERSELECT.emplace_back(trim(*field));
        if (!a.skip().isOk()) break;
      }
    }
  }
  open(oQuery, cQUERIES, "IQUNAMQ");
  if (!open(oTextstnd, cTEXTSTND, "ITXTEXTS")) return false;
  if (!open(oBeitrag, cBEITRAG, aIndBeitrag[0])) return false;
  if (!open(oAnlage, cANLAGE, aIndAnlage[0])) return false;
  if (!open(oRbrakte, cRBRAKTE, aIndRbR[0])) return false;
  if (!open(oMitgverw, cMITGVERW, aIndHinweis[0])) return false;
  if (open(oHistory, cHISTORIE, "IMIHIST") && lExclusive) {
    oHistory->release(true);
    oHistory.reset();
  }
  if (open(oProfile, cHPROFILE, "IIDHPROF") && lExclusive) {
    oProfile->release(true);
    oProfile.reset();
  }
  if (!open(oRechnung, cRECHNUNG, aIndRechnung[0])) return false;
  if (!open(oWvorlage, cWVORLAGE, "IMIWVRLG")) return false;
  return ok;
}

void AppData::closeDataBases(int64_t* recordSum) {
  auto close = [&](SharedTable::Ptr& m, bool count) {
    if (!m) return;
    if (count && recordSum)
      if (xbase::WorkArea* a = m->area()) *recordSum += a->lastRec().valueOr(0);
    m->release(true);
    m.reset();
  };
  close(oZev, false);
  close(oMitgBank, true);
  close(oMKtoLS02, false);
  close(oRechte, false);
  close(oMiPers2, true);
  close(oZevstam2, false);
  close(oTabelle, false);
  close(oMitglieder, true);
  close(oMITGLDF, false);
  close(oQuery, false);
  close(oTextstnd, false);
  close(oRbrakte, false);
  for (auto* m : permanentTables()) close(*m, false);
}

}  // namespace zev::data
