// Window BERATUNG_M11, "Beratungen": the consultations of the member shown
// in the member dialog (table BERATUNG, order IMIBERAT, newest first). Page
// 1000 holds one consultation and the member's list, page 2000 the remarks
// memo. A member without consultations opens in new mode; a new
// consultation takes office, adviser and date from the one entered last and
// the property from the member's first owned property. "Drucken" prints
// the member's consultations (ConsultationPrint). Modal over the member
// dialog; closing it tells the opener (the member dialog's count).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"
#include "output/ReportRunContext.h"

namespace zev::members {

class ConsultationDialog : public fw::TabDialog {
 public:
  enum Id {
    kPageData = 1000, kPageMemo = 2000, kList = 1125,
    kMitgnr = 1031, kName = 1025, kBstelle = 1032, kBstelleText = 1027, kBeraterkz = 1033, kBerater = 1026,
    kBdatum = 1034, kBgrund = 1035, kBgrundText = 1028, kEigentum = 1036, kEigentumText = 1029,
    kBemerkung1 = 1041, kBemerkung2 = 1042, kBemerkung3 = 1043, kAngelegt = 1038, kSachb = 1039, kMdt = 1037,
    kMemoHeader = 2001, kMemo = 2002, kPrinterCaption = 1048, kPrinter = 1050, kPrint = 1160,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  ConsultationDialog(fw::Application& app, fw::Dialog* opener, std::string mitgnr);
  ~ConsultationDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  void onFocusChange(int fromId, int toId) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  // Called when the window closes (the member dialog counts again).
  std::function<void()> onClosed;
  // Adjusts the report-run settings of the print (tests: the runtime).
  std::function<void(output::ReportRunContext&)> reportSetup;
  fw::NetTableSource& source() { return *source_; }

 private:
  std::string field(const char* name) const;
  std::string codeText(const char* typ, int control);
  std::string propertyText();
  void proposeNew();
  void print();

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr beratung_, eigentum_;
  bool ended_ = false;
};

}  // namespace zev::members
