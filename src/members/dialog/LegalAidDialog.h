// Window BEIHILFE_15, "Rechtsbeihilfe": the legal-aid proceedings of the
// association that keeps them instead of the file register (table
// BEIHILFE, order IMIBEIHI; main menu command 105). A new proceeding of the
// member shown gets the next number (Consultation::nextProceedingNumber)
// and today as the date received; the total costs are the sum of the four
// cost amounts, computed on save. Saving and deleting write the member's
// number of proceedings into its AKTENZ ("Anzahl Verfahren RB:"). "Verfahren
// drucken" prints the shown member's proceedings, "Kostenliste" the costs of
// all of them (LegalAidPrint).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "base/Money.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "members/dialog/LegalAidPrint.h"

namespace zev::members {

class LegalAidDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageList = 2000, kList = 2001,
    kMember = 1040, kMitgnr = 1051, kVerfnr = 1052, kAbgeschl = 1053, kVerfart = 1054, kAbgVorsta = 1056,
    kRuckVorst = 1057, kEntscheid = 1058, kEntscheidd = 1059, kProzent = 1060, kAktenz = 1061, kRechtsrbr = 1063,
    kRbrName = 1031, kAbschlDat = 1071, kEingangd = 1072, kFremdAnw = 1075, kEigAnw = 1076, kGericht = 1077,
    kSonst = 1078, kGesamt = 1079, kSelbst = 1080, kKostenGep = 1081, kStreitwert = 1082, kNotiz = 1045,
    kRbrPick = 1064, kPrintMember = 1091, kPrintCosts = 1092,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  // Settings of the report runs (tests give the report runtime here).
  std::function<void(output::ReportRunContext&)> reportSetup;

  LegalAidDialog(fw::Application& app, std::string mitgnr);
  ~LegalAidDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

 private:
  std::string field(const char* name) const;
  Money amount(int id);
  void writeCount(const std::string& nr);
  void print(LegalAidPrint::Kind kind);

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr beihilfe_;
  std::string deletedMember_;
};

}  // namespace zev::members
