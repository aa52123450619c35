// The table-name members of the application object: for every table the
// name under which it is opened, in a member "c" + table name. In file-share
// mode that is the data directory + table name; in server mode the bare name
// (the server's dictionary resolves it). Exceptions: the legal-advice
// register (cRBRAKTE names BEIHILFE where the association keeps a legal-aid
// register), the report control
// tables (always in the data directory), the per-clerk print tables
// (file-share: data directory + name + clerk code; server: the user's work
// folder), the report work tables of server mode (the user's work folder)
// and the word processor's save list (a fixed place).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zev::data {

class TableNameMembers {
 public:
  // What the names depend on.
  struct Basis {
    std::string dPfad;    // data directory with a trailing separator
    std::string dirTemp;  // per-user work folder with a trailing separator
    std::string sb;       // clerk code
    std::string vnr;      // association number
    bool serverMode = false;
  };

  // Sets every member (and aBAZWork) from the basis.
  void assignTableNames(const Basis& basis);
  // The member of a table by its name ("MITGLIED" gives cMITGLIED); nullptr
  // when there is no such member.
  const std::string* tableName(std::string_view table) const;
  // Names of every table that has a member, in declaration order.
  static std::vector<std::string> memberTables();

  std::string cERRTODBF, cTELPARM, cADREMAIL, cADRNEU, cADROLD, cADRUPDTE, cAKTENZ, cANLAGE, cBANKOLD, cBAZ,
      cBAZBULST, cBAZDISC, cBAZKONTR, cBDATEV, cBNKOLD02, cBEIHDF, cBEIHILFE, cBEITRAG, cBERATER, cBERATUNG,
      cBEZIRK, cBFS, cBLEXWARE, cBLZCHECK, cBLZEXPO, cBLZNEU, cBLZTAB, cDMBDISK, cBZINSEN, cCONTROL, cCTRLBRF,
      cDELFILE, cDEXPORT, cDOPPELT, cEIGENMDF, cEIGENTUM, cEMADISK, cERRORPLZ, cEXTKONTN, cEXTRAADR, cFARBEN,
      cFREMDADR, cGER14, cGUTHABEN, cHISTHDF, cHISTORIE, cHPROFILE, cINDEX, cJOURNAL, cLABO, cWOHNUNG,
      cLSCONTRL, cMAHNB, cMAILEMPF, cMBZWANG, cPARAMETR, cMBZWZINS, cMIPERSON, cMITGBANK, cMITGLDF, cMITGLIED,
      cMITGRECH, cMITGMBD, cMITGVERW, cZEVBLZ, cZEVPLZ, cZEVSEPA, cZEVSTAM1, cZEVSTAM2, cMKTOLS02, cMOBJEKT,
      cMT940, cMTKONTR, cKTOAUSZ, cZAHLERKT, cNOMITGNR, cNONZAHL, cOLDIES, cLISTMALL, cPOSTEN, cPOSTVSND, cPREMIMPO, cQUERIES,
      cRBRAKTE, cRECHNUNG, cRECHTE, cRECHTSCH, cREJOURNL, cREOBJEKT, cREPOSTEN, cRISER, cDMBDISKN, cPLZBW,
      cSTA14, cSTATISTK, cSTATITAB, cPARAMLS, cTABELLE, cTEXTSTND, cVBANTRAG, cVBDRITAB, cVBFTEXT, cVBZEING,
      cVERLAG, cVERMIETR, cVERWALTR, cVKONTEN, cWORDPARM, cWVORLAGE, cZEBU, cRRWRUNIN, cCONSULT, cDTMISSED,
      cXBERATER, cSTKCHRT1, cSTKCHRT2, cMAHNBSCH, cMAHNBDSK, cMBNACHRT, cMKENNUNG, cMBZWDRUC, cACOUNT, cBANKLI,
      cMAHNA4, cMATXA4, cMAHNRE, cETIKET, cZSCHEIN, cRUNINX, cBZETTEL, cSAVELIST;
  std::vector<std::string> aBAZWork;

 private:
  struct Rule;
  static const std::vector<Rule>& rules();
};

}  // namespace zev::data
