#include "data/TableNameMembers.h"

#include "base/StringUtil.h"
#include "data/AssociationVariant.h"

namespace zev::data {
namespace {

enum class Kind {
  Shared,      // data directory + name; server mode: the bare name
  Register,    // RBRAKTE, or BEIHILFE where the association keeps a legal-aid register
  DataDir,     // always the data directory
  Clerk,       // file-share: data directory + name + clerk code; server: work folder + server name
  ServerWork,  // file-share: data directory + name; server: work folder + name
  Fixed,       // a fixed place
};

// Where the word processor reports saved documents.
constexpr const char* kSaveList = "C:\\ZEV4EURO\\SAVELIST";

}  // namespace

struct TableNameMembers::Rule {
  const char* table;
  std::string TableNameMembers::*member;
  Kind kind;
  const char* serverName;  // name in the work folder (Clerk)
};

const std::vector<TableNameMembers::Rule>& TableNameMembers::rules() {
  static const std::vector<Rule> list = {
      {"ERRTODBF", &TableNameMembers::cERRTODBF, Kind::Shared, "ERRTODBF"},
      {"TELPARM", &TableNameMembers::cTELPARM, Kind::Shared, "TELPARM"},
      {"ADREMAIL", &TableNameMembers::cADREMAIL, Kind::Shared, "ADREMAIL"},
      {"ADRNEU", &TableNameMembers::cADRNEU, Kind::Shared, "ADRNEU"},
      {"ADROLD", &TableNameMembers::cADROLD, Kind::Shared, "ADROLD"},
      {"ADRUPDTE", &TableNameMembers::cADRUPDTE, Kind::Shared, "ADRUPDTE"},
      {"AKTENZ", &TableNameMembers::cAKTENZ, Kind::Shared, "AKTENZ"},
      {"ANLAGE", &TableNameMembers::cANLAGE, Kind::Shared, "ANLAGE"},
      {"BANKOLD", &TableNameMembers::cBANKOLD, Kind::Shared, "BANKOLD"},
      {"BAZ", &TableNameMembers::cBAZ, Kind::Shared, "BAZ"},
      {"BAZBULST", &TableNameMembers::cBAZBULST, Kind::Shared, "BAZBULST"},
      {"BAZDISC", &TableNameMembers::cBAZDISC, Kind::Shared, "BAZDISC"},
      {"BAZKONTR", &TableNameMembers::cBAZKONTR, Kind::Shared, "BAZKONTR"},
      {"BDATEV", &TableNameMembers::cBDATEV, Kind::Shared, "BDATEV"},
      {"BNKOLD02", &TableNameMembers::cBNKOLD02, Kind::Shared, "BNKOLD02"},
      {"BEIHDF", &TableNameMembers::cBEIHDF, Kind::Shared, "BEIHDF"},
      {"BEIHILFE", &TableNameMembers::cBEIHILFE, Kind::Shared, "BEIHILFE"},
      {"BEITRAG", &TableNameMembers::cBEITRAG, Kind::Shared, "BEITRAG"},
      {"BERATER", &TableNameMembers::cBERATER, Kind::Shared, "BERATER"},
      {"BERATUNG", &TableNameMembers::cBERATUNG, Kind::Shared, "BERATUNG"},
      {"BEZIRK", &TableNameMembers::cBEZIRK, Kind::Shared, "BEZIRK"},
      {"BFS", &TableNameMembers::cBFS, Kind::Shared, "BFS"},
      {"BLEXWARE", &TableNameMembers::cBLEXWARE, Kind::Shared, "BLEXWARE"},
      {"BLZCHECK", &TableNameMembers::cBLZCHECK, Kind::Shared, "BLZCHECK"},
      {"BLZEXPO", &TableNameMembers::cBLZEXPO, Kind::Shared, "BLZEXPO"},
      {"BLZNEU", &TableNameMembers::cBLZNEU, Kind::Shared, "BLZNEU"},
      {"BLZTAB", &TableNameMembers::cBLZTAB, Kind::Shared, "BLZTAB"},
      {"DMBDISK", &TableNameMembers::cDMBDISK, Kind::Shared, "DMBDISK"},
      {"BZINSEN", &TableNameMembers::cBZINSEN, Kind::Shared, "BZINSEN"},
      {"CONTROL", &TableNameMembers::cCONTROL, Kind::Shared, "CONTROL"},
      {"CTRLBRF", &TableNameMembers::cCTRLBRF, Kind::Shared, "CTRLBRF"},
      {"DELFILE", &TableNameMembers::cDELFILE, Kind::Shared, "DELFILE"},
      {"DEXPORT", &TableNameMembers::cDEXPORT, Kind::Shared, "DEXPORT"},
      {"DOPPELT", &TableNameMembers::cDOPPELT, Kind::Shared, "DOPPELT"},
      {"EIGENMDF", &TableNameMembers::cEIGENMDF, Kind::Shared, "EIGENMDF"},
      {"EIGENTUM", &TableNameMembers::cEIGENTUM, Kind::Shared, "EIGENTUM"},
      {"EMADISK", &TableNameMembers::cEMADISK, Kind::Shared, "EMADISK"},
      {"ERRORPLZ", &TableNameMembers::cERRORPLZ, Kind::Shared, "ERRORPLZ"},
      {"EXTKONTN", &TableNameMembers::cEXTKONTN, Kind::Shared, "EXTKONTN"},
      {"EXTRAADR", &TableNameMembers::cEXTRAADR, Kind::Shared, "EXTRAADR"},
      {"FARBEN", &TableNameMembers::cFARBEN, Kind::Shared, "FARBEN"},
      {"FREMDADR", &TableNameMembers::cFREMDADR, Kind::Shared, "FREMDADR"},
      {"GER14", &TableNameMembers::cGER14, Kind::Shared, "GER14"},
      {"GUTHABEN", &TableNameMembers::cGUTHABEN, Kind::Shared, "GUTHABEN"},
      {"HISTHDF", &TableNameMembers::cHISTHDF, Kind::Shared, "HISTHDF"},
      {"HISTORIE", &TableNameMembers::cHISTORIE, Kind::Shared, "HISTORIE"},
      {"HPROFILE", &TableNameMembers::cHPROFILE, Kind::Shared, "HPROFILE"},
      {"INDEX", &TableNameMembers::cINDEX, Kind::Shared, "INDEX"},
      {"JOURNAL", &TableNameMembers::cJOURNAL, Kind::Shared, "JOURNAL"},
      {"LABO", &TableNameMembers::cLABO, Kind::Shared, "LABO"},
      {"WOHNUNG", &TableNameMembers::cWOHNUNG, Kind::Shared, "WOHNUNG"},
      {"LSCONTRL", &TableNameMembers::cLSCONTRL, Kind::Shared, "LSCONTRL"},
      {"MAHNB", &TableNameMembers::cMAHNB, Kind::Shared, "MAHNB"},
      {"MAILEMPF", &TableNameMembers::cMAILEMPF, Kind::Shared, "MAILEMPF"},
      {"MBZWANG", &TableNameMembers::cMBZWANG, Kind::Shared, "MBZWANG"},
      {"PARAMETR", &TableNameMembers::cPARAMETR, Kind::Shared, "PARAMETR"},
      {"MBZWZINS", &TableNameMembers::cMBZWZINS, Kind::Shared, "MBZWZINS"},
      {"MIPERSON", &TableNameMembers::cMIPERSON, Kind::Shared, "MIPERSON"},
      {"MITGBANK", &TableNameMembers::cMITGBANK, Kind::Shared, "MITGBANK"},
      {"MITGLDF", &TableNameMembers::cMITGLDF, Kind::Shared, "MITGLDF"},
      {"MITGLIED", &TableNameMembers::cMITGLIED, Kind::Shared, "MITGLIED"},
      {"MITGRECH", &TableNameMembers::cMITGRECH, Kind::Shared, "MITGRECH"},
      {"MITGMBD", &TableNameMembers::cMITGMBD, Kind::Shared, "MITGMBD"},
      {"MITGVERW", &TableNameMembers::cMITGVERW, Kind::Shared, "MITGVERW"},
      {"ZEVBLZ", &TableNameMembers::cZEVBLZ, Kind::Shared, "ZEVBLZ"},
      {"ZEVPLZ", &TableNameMembers::cZEVPLZ, Kind::Shared, "ZEVPLZ"},
      {"ZEVSEPA", &TableNameMembers::cZEVSEPA, Kind::Shared, "ZEVSEPA"},
      {"ZEVSTAM1", &TableNameMembers::cZEVSTAM1, Kind::Shared, "ZEVSTAM1"},
      {"ZEVSTAM2", &TableNameMembers::cZEVSTAM2, Kind::Shared, "ZEVSTAM2"},
      {"MKTOLS02", &TableNameMembers::cMKTOLS02, Kind::Shared, "MKTOLS02"},
      {"MOBJEKT", &TableNameMembers::cMOBJEKT, Kind::Shared, "MOBJEKT"},
      {"MT940", &TableNameMembers::cMT940, Kind::Shared, "MT940"},
      {"MTKONTR", &TableNameMembers::cMTKONTR, Kind::Shared, "MTKONTR"},
      {"KTOAUSZ", &TableNameMembers::cKTOAUSZ, Kind::Shared, "KTOAUSZ"},
      {"ZAHLERKT", &TableNameMembers::cZAHLERKT, Kind::Shared, "ZAHLERKT"},
      {"NOMITGNR", &TableNameMembers::cNOMITGNR, Kind::Shared, "NOMITGNR"},
      {"NONZAHL", &TableNameMembers::cNONZAHL, Kind::Shared, "NONZAHL"},
      {"OLDIES", &TableNameMembers::cOLDIES, Kind::Shared, "OLDIES"},
      {"LISTMALL", &TableNameMembers::cLISTMALL, Kind::Shared, "LISTMALL"},
      {"POSTEN", &TableNameMembers::cPOSTEN, Kind::Shared, "POSTEN"},
      {"POSTVSND", &TableNameMembers::cPOSTVSND, Kind::Shared, "POSTVSND"},
      {"PREMIMPO", &TableNameMembers::cPREMIMPO, Kind::Shared, "PREMIMPO"},
      {"QUERIES", &TableNameMembers::cQUERIES, Kind::Shared, "QUERIES"},
      {"RBRAKTE", &TableNameMembers::cRBRAKTE, Kind::Register, "RBRAKTE"},
      {"RECHNUNG", &TableNameMembers::cRECHNUNG, Kind::Shared, "RECHNUNG"},
      {"RECHTE", &TableNameMembers::cRECHTE, Kind::Shared, "RECHTE"},
      {"RECHTSCH", &TableNameMembers::cRECHTSCH, Kind::Shared, "RECHTSCH"},
      {"REJOURNL", &TableNameMembers::cREJOURNL, Kind::Shared, "REJOURNL"},
      {"REOBJEKT", &TableNameMembers::cREOBJEKT, Kind::Shared, "REOBJEKT"},
      {"REPOSTEN", &TableNameMembers::cREPOSTEN, Kind::Shared, "REPOSTEN"},
      {"RISER", &TableNameMembers::cRISER, Kind::Shared, "RISER"},
      {"DMBDISKN", &TableNameMembers::cDMBDISKN, Kind::Shared, "DMBDISKN"},
      {"PLZBW", &TableNameMembers::cPLZBW, Kind::Shared, "PLZBW"},
      {"STA14", &TableNameMembers::cSTA14, Kind::Shared, "STA14"},
      {"STATISTK", &TableNameMembers::cSTATISTK, Kind::Shared, "STATISTK"},
      {"STATITAB", &TableNameMembers::cSTATITAB, Kind::Shared, "STATITAB"},
      {"PARAMLS", &TableNameMembers::cPARAMLS, Kind::Shared, "PARAMLS"},
      {"TABELLE", &TableNameMembers::cTABELLE, Kind::Shared, "TABELLE"},
      {"TEXTSTND", &TableNameMembers::cTEXTSTND, Kind::Shared, "TEXTSTND"},
      {"VBANTRAG", &TableNameMembers::cVBANTRAG, Kind::ServerWork, "VBANTRAG"},
      {"VBDRITAB", &TableNameMembers::cVBDRITAB, Kind::Shared, "VBDRITAB"},
      {"VBFTEXT", &TableNameMembers::cVBFTEXT, Kind::Shared, "VBFTEXT"},
      {"VBZEING", &TableNameMembers::cVBZEING, Kind::Shared, "VBZEING"},
      {"VERLAG", &TableNameMembers::cVERLAG, Kind::Shared, "VERLAG"},
      {"VERMIETR", &TableNameMembers::cVERMIETR, Kind::Shared, "VERMIETR"},
      {"VERWALTR", &TableNameMembers::cVERWALTR, Kind::Shared, "VERWALTR"},
      {"VKONTEN", &TableNameMembers::cVKONTEN, Kind::Shared, "VKONTEN"},
      {"WORDPARM", &TableNameMembers::cWORDPARM, Kind::Shared, "WORDPARM"},
      {"WVORLAGE", &TableNameMembers::cWVORLAGE, Kind::Shared, "WVORLAGE"},
      {"ZEBU", &TableNameMembers::cZEBU, Kind::Shared, "ZEBU"},
      {"RRWRUNIN", &TableNameMembers::cRRWRUNIN, Kind::DataDir, "RRWRUNIN"},
      {"CONSULT", &TableNameMembers::cCONSULT, Kind::Shared, "CONSULT"},
      {"DTMISSED", &TableNameMembers::cDTMISSED, Kind::Shared, "DTMISSED"},
      {"XBERATER", &TableNameMembers::cXBERATER, Kind::Shared, "XBERATER"},
      {"STKCHRT1", &TableNameMembers::cSTKCHRT1, Kind::ServerWork, "STKCHRT1"},
      {"STKCHRT2", &TableNameMembers::cSTKCHRT2, Kind::ServerWork, "STKCHRT2"},
      {"MAHNBSCH", &TableNameMembers::cMAHNBSCH, Kind::ServerWork, "MAHNBSCH"},
      {"MAHNBDSK", &TableNameMembers::cMAHNBDSK, Kind::ServerWork, "MAHNBDSK"},
      {"MBNACHRT", &TableNameMembers::cMBNACHRT, Kind::ServerWork, "MBNACHRT"},
      {"MKENNUNG", &TableNameMembers::cMKENNUNG, Kind::ServerWork, "MKENNUNG"},
      {"MBZWDRUC", &TableNameMembers::cMBZWDRUC, Kind::ServerWork, "MBZWDRUC"},
      {"ACOUNT", &TableNameMembers::cACOUNT, Kind::Clerk, "ACCOUNT"},
      {"BANKLI", &TableNameMembers::cBANKLI, Kind::Clerk, "BANKLI"},
      {"MAHNA4", &TableNameMembers::cMAHNA4, Kind::Clerk, "MAHNA4"},
      {"MATXA4", &TableNameMembers::cMATXA4, Kind::Clerk, "MATXA4"},
      {"MAHNRE", &TableNameMembers::cMAHNRE, Kind::Clerk, "MAHNRECH"},
      {"ETIKET", &TableNameMembers::cETIKET, Kind::Clerk, "ETIKET"},
      {"ZSCHEIN", &TableNameMembers::cZSCHEIN, Kind::Clerk, "ZSCHEIN"},
      {"RUNINX", &TableNameMembers::cRUNINX, Kind::DataDir, "RUNIN"},
      {"BZETTEL", &TableNameMembers::cBZETTEL, Kind::DataDir, "BZETTEL"},
      {"SAVELIST", &TableNameMembers::cSAVELIST, Kind::Fixed, "SAVELIST"},
  };
  return list;
}

void TableNameMembers::assignTableNames(const Basis& b) {
  auto shared = [&](const std::string& name) { return b.serverMode ? name : b.dPfad + name; };
  for (const Rule& r : rules()) {
    std::string& m = this->*r.member;
    std::string name = r.table;
    if (name == "RUNINX") name = "RUNIN";
    switch (r.kind) {
      case Kind::Shared: m = shared(name); break;
      case Kind::Register: m = shared(AssociationVariant(b.vnr).keepsLegalAidRegister() ? "BEIHILFE" : "RBRAKTE"); break;
      case Kind::DataDir: m = b.dPfad + name; break;
      case Kind::Clerk: m = b.serverMode ? b.dirTemp + r.serverName : b.dPfad + name + b.sb; break;
      case Kind::ServerWork: m = b.serverMode ? b.dirTemp + name : b.dPfad + name; break;
      case Kind::Fixed: m = kSaveList; break;
    }
  }
  aBAZWork = {shared("BAZKONTR"), shared("BAZDISC"), shared("BAZBULST")};
}

const std::string* TableNameMembers::tableName(std::string_view table) const {
  std::string want = toUpperAscii(trim(table));
  for (const Rule& r : rules())
    if (want == r.table) return &(this->*r.member);
  return nullptr;
}

std::vector<std::string> TableNameMembers::memberTables() {
  std::vector<std::string> out;
  for (const Rule& r : rules()) out.push_back(r.table);
  return out;
}

}  // namespace zev::data
