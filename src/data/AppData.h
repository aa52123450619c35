// The data members of the application object: directories, association and
// clerk, the table-name members, the order arrays, the index catalogue copy
// AINDEXALL, the state of maintenance mode and the permanently open tables.
// The framework's application object owns one; tests make one per
// workstation. It reaches the operating system, the settings files, the
// error log and the person through the objects given to it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/ConfigStores.h"
#include "base/ErrorLog.h"
#include "base/Platform.h"
#include "base/Ui.h"
#include "data/AssociationVariant.h"
#include "data/DataSession.h"
#include "data/IndexCatalogue.h"
#include "data/SharedTable.h"
#include "data/TableNameMembers.h"

namespace zev::data {

class AppData : public TableNameMembers {
 public:
  AppData(Platform& platform, ConfigStores& config, ErrorLog* errorLog, Ui& ui);
  ~AppData();
  AppData(const AppData&) = delete;
  AppData& operator=(const AppData&) = delete;

  Platform& platform() { return platform_; }
  ConfigStores& config() { return config_; }
  ErrorLog* errorLog() { return session_.errorLog(); }
  Ui& ui() { return ui_; }
  DataSession& session() { return session_; }

  // Directories (with a trailing separator) and who works here.
  std::string CSYSDIR;   // program directory
  std::string DPFAD;     // data directory
  std::string cVnr;      // association number
  std::string cSb;       // clerk code
  std::string cUserid;   // network user name
  std::string cDirTemp;  // per-user work folder
  bool lDBFNTXAX = false;  // server mode
  bool LMIETER = true;     // tenants' variant
  std::vector<std::string> aNachricht;  // standard texts, aNachricht[0] is text 1
  // The rules of this association (from cVnr and LMIETER).
  AssociationVariant variant() const { return AssociationVariant(cVnr, !LMIETER); }

  // Order arrays: order n of a table is the n-th tag name.
  std::vector<std::string> aIndMitglied{"IMITGNR", "IMITGNAM", "IMITGSTR", "IMITGPLZ",
                                        "IKEYNAME", "IORTMITG", "IANRMITG", "IGEBDAT"};
  std::vector<std::string> aIndTabelle{"ITYP", "ITABTAB"};
  std::vector<std::string> aIndMahnB{"IMIMAHNB", "INAMAHNB", "IG1MAHNB", "IG2MAHNB"};
  std::vector<std::string> aIndMiPerson{"IMIPERS2", "INAPERS2"};
  std::vector<std::string> aIndMitgbank{"IMIMITGB", "IKTMITGB"};
  std::vector<std::string> aIndMKto02{"IMIMKT02", "IKTMKT02"};
  std::vector<std::string> aIndOldies{"IJHMIOLD", "IJHNAOLD", "ISTROLD"};
  std::vector<std::string> aIndRbR{"IMIRBRAK", "IRBRBRAK", "IPGRBRAK", "IVERBRAK", "IADRBRAK", "IWVORBRA"};
  std::vector<std::string> aIndHinweis{"IVEMITGV", "INAMITGV", "IMIMITGV"};
  std::vector<std::string> aIndBeitrag{"IAKBEITR", "IDABEITR"};
  std::vector<std::string> aIndJournal{"IMIJOURN", "IBUJOURN"};
  std::vector<std::string> aIndVerm{"IVEVMIET", "INAVMIET"};
  std::vector<std::string> aIndVerw{"IVVERWAL", "INAVERWL"};
  std::vector<std::string> aIndRechnung{"IMIRECHN", "IRERECHN"};
  std::vector<std::string> aIndReJournal{"IMIREJOU", "IBUREJOU"};
  std::vector<std::string> aIndControl{"ILACONTR", "INACONTR", "ISTCONTR", "IPLCONTR"};
  std::vector<std::string> aIndCtrlBRF{"ILACTRLB", "INACTRLB", "ISTCTRLB", "IPLCTRLB"};
  std::vector<std::string> aIndLSControl{"ILSCONTR", "IMICONTR", "ISTCONTR"};
  std::vector<std::string> aIndAnlage{"IMIANLAG", "IONRANLG", "IBETANLG", "IOBJANLG", "IMIANLGI", "IERSTELL"};
  std::vector<std::string> aIndBAZ{"IREFBAZ", "IMIBAZ", "IBOOKBAZ"};
  std::vector<std::string> aIndDelFile{"IJHMIDEL", "IJHNADEL"};
  // Current order numbers of the dialogs that let the user switch the order.
  std::vector<int> aIndexOrder{1, 1, 1, 1, 1};

  // The index catalogue: {table, tag, key expression} per row.
  std::vector<AIndexRow> AINDEXALL;
  // Field names of MITGLIED offered in field selections (from MITGLDF).
  std::vector<std::string> AFELDERSELECT;

  // Maintenance mode.
  bool lAdminMode = false;  // this workstation started it
  bool lAppReady = false;   // reached: no other workstation is left
  bool lZevUpdate = false;  // it serves an update
  int64_t NSUMMERECORDS = 0;

  // The permanently open tables (the ones kept in dialog slots are named
  // after their slot).
  SharedTable::Ptr oZev, oZevstam2, oMiPers2, oMitgBank, oMKtoLS02, oMiRecht, oTabelle, oMitglieder, oMITGLDF,
      oQuery, oBeitrag, oHistory, oProfile, oRechnung;
  SharedTable::Ptr oTextstnd;   // slot 28
  SharedTable::Ptr oAnlage;     // slot 29
  SharedTable::Ptr oRbrakte;    // slot 27
  SharedTable::Ptr oMitgverw;   // slot 38
  SharedTable::Ptr oWvorlage;   // slot 47
  SharedTable::Ptr oRechte;     // slot 26 (opened by the rights dialog)

  // Sets CSYSDIR and DPFAD (a trailing separator added) and tells the
  // settings stores where the data directory is.
  void setDirectories(const std::string& programDir, const std::string& dataDir);
  // Assigns the table-name members from DPFAD, cDirTemp, cSb, cVnr and the
  // mode; an association with a legal-aid register keeps it in BEIHILFE.
  void assignTableNames();
  // Reads the index catalogue INDEX of the data directory into AINDEXALL.
  Status readIndexCatalogue();

  // Opens the permanently open tables in their order (shared; lExclusive:
  // exclusively and emptied, for the full data import). A table that cannot
  // be opened asks the main window to close; false when one of the tables
  // the program cannot work without failed. Tables open already stay as
  // they are.
  bool openDatabases(bool lExclusive = false);
  // Closes them (committing and unlocking each). The record counts of
  // MITGBANK, MIPERSON and MITGLIED are added to *recordSum when given.
  void closeDataBases(int64_t* recordSum = nullptr);
  // The permanently open table objects, in opening order.
  std::vector<SharedTable::Ptr*> permanentTables();

 private:
  // Opens one permanent table and selects its order; false on failure.
  bool openPermanent(SharedTable::Ptr& member, const std::string& name, const std::string& order, bool exclusive);
  Status emptyTable(SharedTable& table, const std::string& name);

  Platform& platform_;
  ConfigStores& config_;
  Ui& ui_;
  DataSession session_;
};

}  // namespace zev::data
