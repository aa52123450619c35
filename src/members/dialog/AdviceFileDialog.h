// Window DIALOG_15, "Rechtsberatung" (main menu command 105 "&Aktenregister
// Rechtsberater"): the register of legal-advice files (table RBRAKTE). Page
// 1000 "Rechtsberater" holds one file with its dates and the codes of
// missing documents ("RBDK"), success ("RBEG") and reasons for the dispute
// ("RBGR"), page 2000 "Übersicht" the list of all files (a click on a
// column head sorts), page 3000 "Bemerkungen" the remarks. The search line
// 201/202 seeks in the five orders. A new file belongs to the member shown
// in the member dialog, is entered today and proposes the member's address
// as the disputed flat. Saving needs a file reference and mirrors it in the
// member's AKTENZ; deleting leaves the member's first remaining file there
// (AdviceFile). "Wiedervorlage" (1115) collects the files due today; choosing
// one in the box beside it shows that file.
#pragma once

#include <memory>
#include <string>

#include "app/MainWindow.h"
#include "framework/NetTableSource.h"
#include "framework/TabDialog.h"

namespace zev::members {

class AdviceFileDialog : public fw::TabDialog {
 public:
  enum Id {
    kSearch = 201, kOrder = 202,
    kPageData = 1000, kPageList = 2000, kList = 2001, kPageMemo = 3000, kMemoTitle = 3001, kMemo = 3002,
    kMitgnr = 1061, kAktenz = 1062, kOkay = 1063, kLoesch = 1064, kRbname = 1065, kMemberName = 1066,
    kMemberAddress = 1067, kAdrstrw = 1068, kPgegner = 1069, kAnwaltpg = 1070, kVerwaltr = 1071, kMvablage = 1072,
    kStreitw = 1073, kAngelegt = 1081, kWvorlage = 1082, kVertdat = 1083, kKostdat = 1084, kOkdat = 1085,
    kAbschl = 1086, kNotokdat = 1087, kAblagedat = 1088,
    kDoku1 = 1033, kDoku1Text = 1034, kDoku2 = 1036, kDoku2Text = 1037, kErfolg1 = 1043, kErfolg1Text = 1044,
    kErfolg2 = 1046, kErfolg2Text = 1047, kStreit1 = 1103, kStreit1Text = 1104, kStreit2 = 1106,
    kStreit2Text = 1107, kStreit3 = 1109, kStreit3Text = 1110, kStreit4 = 1112, kStreit4Text = 1113,
    kStamp = 1030, kResubmissions = 1115, kDue = 1116,
    kBtnNew = 81, kBtnEdit = 82, kBtnSave = 83, kBtnCancel = 84, kBtnDelete = 85,
  };

  AdviceFileDialog(fw::Application& app, std::string mitgnr);
  ~AdviceFileDialog() override;

  Status beforeCreate() override;
  void declare(fw::DialogLayout& d) override;
  void onInitDialog() override;
  void onCommand(int id, int notifyCode) override;
  bool beforeAction(int code, int64_t param) override;
  void afterAction(int code, int64_t param) override;
  void onDestroy() override;

  fw::NetTableSource& source() { return *source_; }

 private:
  struct CodeField {
    int id, textId;
    const char* field;
    const char* typ;
    int pick;  // its lookup button
  };
  static const std::vector<CodeField>& codeFields();
  std::string field(const char* name) const;
  std::string codeText(const char* typ, int control);
  std::string memberText(const std::string& nr, bool address);
  // The files due today for resubmission, in the box beside "Wiedervorlage".
  void collectResubmissions();

  app::MainWindow& zev_;
  std::string mitgnr_;
  std::unique_ptr<fw::NetTableSource> source_;
  data::SharedTable::Ptr rbrakte_;
  std::string deletedMember_;
  std::vector<uint32_t> due_;
};

}  // namespace zev::members
