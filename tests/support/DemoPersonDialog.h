// A small member form over a plain object: the declaration style of the
// dialog framework in one piece. Used by the framework's and the Qt layer's
// tests and as the picture in the documentation.
#pragma once

#include <string>

#include "framework/Application.h"
#include "framework/EditDialog.h"
#include "framework/MemoField.h"
#include "framework/StructRecord.h"

namespace zev::test {

struct Person {
  std::string anrede = "Frau";
  std::string titel;
  std::string vorname;
  std::string name;
  Date gebdat;
  std::string strasse;
  std::string plz;
  std::string ort;
  std::string email;
  Date eintritt;
  Decimal beitrag;
  std::string zahlweise = "jährl.";
  bool newsletter = false;
  std::string notiz;
  std::string sachb = "MK";
};

class DemoPersonDialog : public fw::EditDialog {
 public:
  enum Id {
    kPageData = 1000,
    kGroupName = 1010, kAnrede, kTitel, kVorname, kName, kGebdat,
    kGroupAddress = 1020, kStrasse, kPlz, kOrt, kEmail,
    kGroupMember = 1030, kEintritt, kBeitrag, kZahlweise, kNewsletter, kStamp,
    kPageNotes = 2000, kNotiz, kLine, kColumn,
    kEdit = 11,
  };

  DemoPersonDialog(fw::Application& app, Person& person) : EditDialog(app, "PERSON_DEMO"), record_(person, "PERSON") {
    record_.text("ANREDE", 8, &Person::anrede)
        .text("TITEL", 10, &Person::titel)
        .text("VNAME", 20, &Person::vorname)
        .text("NAME", 25, &Person::name)
        .date("GEBDAT", &Person::gebdat)
        .text("STRASSE", 30, &Person::strasse)
        .text("PLZ", 5, &Person::plz)
        .text("ORT", 25, &Person::ort)
        .text("EMAILADR", 80, &Person::email)
        .date("AUFNDAT", &Person::eintritt)
        .number("BEITRAG", 8, 2, &Person::beitrag)
        .text("ZAHLWEISE", 10, &Person::zahlweise)
        .logical("NEWSLETTR", &Person::newsletter)
        .memo("NOTIZ", &Person::notiz);
    setRecordSource(&record_);
    setCaptionText("Mitglied (Beispiel)");
    person_ = &person;
  }

  void declare(fw::DialogLayout& d) override {
    auto& data = d.page(kPageData, "Mitglied");
    auto& name = data.group(kGroupName, "Name");
    name.row().combo(kAnrede, "Anrede", 8, {"Herr", "Frau", "Firma"}).edit(kTitel, "Titel", 10);
    name.row().edit(kVorname, "Vorname", 20).edit(kName, "Name", 25);
    name.row().date(kGebdat, "Geburtsdatum");
    auto& address = data.group(kGroupAddress, "Anschrift");
    address.row().edit(kStrasse, "Straße", 30).span(2);
    address.row().masked(kPlz, "PLZ", "99999", 6).edit(kOrt, "Ort", 25);
    address.row().masked(kEmail, "E-Mail", "EMAIL", 30).span(2);
    auto& member = data.group(kGroupMember, "Mitgliedschaft");
    member.row().date(kEintritt, "Eintritt").number(kBeitrag, "Beitrag", "@E 9999.99");
    member.row().combo(kZahlweise, "Zahlweise", 10, {"jährl.", "halbj.", "viertelj.", "montl."}).check(kNewsletter, "Newsletter");
    member.row().text(kStamp, "", 30).span(2);
    auto& notes = d.page(kPageNotes, "Notizen");
    notes.row().memo(kNotiz, "Notiz", 50, 8).span(2);
    notes.row().text(kLine, "Zeile", 4).text(kColumn, "Spalte", 4);
    d.buttons().button(kEdit, "Ändern").button(fw::IDOK, "OK", true).button(fw::IDCANCEL, "Abbrechen");
  }

  void onInitDialog() override {
    for (auto [id, field] : {std::pair{kAnrede, "ANREDE"}, {kTitel, "TITEL"}, {kVorname, "VNAME"}, {kName, "NAME"},
                             {kGebdat, "GEBDAT"}, {kStrasse, "STRASSE"}, {kPlz, "PLZ"}, {kOrt, "ORT"},
                             {kEmail, "EMAILADR"}, {kEintritt, "AUFNDAT"}, {kBeitrag, "BEITRAG"},
                             {kZahlweise, "ZAHLWEISE"}, {kNewsletter, "NEWSLETTR"}, {kNotiz, "NOTIZ"}})
      bind(id, field);
    // The clerk stamp: display only, grey.
    addControl(kStamp, nullptr, [this](int64_t) { return fw::Value("SB: " + person_->sachb); }, nullptr,
               fw::kNeverEditable);
    setTextColour(kStamp, fw::kGrey);
    control(kNotiz).memo->setLineCounter(kLine);
    control(kNotiz).memo->setColumnCounter(kColumn);
    addControl(kEdit, fw::kEditWhileViewing);
    EditDialog::onInitDialog();
  }

  // Its own rule before the framework saves.
  bool beforeAction(int code, int64_t) override {
    if ((code == fw::USR_SAVE || code == fw::USR_SAVE_OK) && isEditing() && getText(kName).empty()) {
      ui().messageBox({"Hinweis", "Namensangabe fehlt.", fw::Buttons::Ok, MessageIcon::Exclamation, 0});
      setFocus(kName);
      return false;
    }
    return true;
  }

  void onCommand(int id, int notifyCode) override {
    if (notifyCode == fw::BN_CLICKED) {
      switch (id) {
        case kEdit:
          app().postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_EDIT, 0);
          return;
        case fw::IDOK:
          app().postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_SAVE, fw::kCloseAfter);
          return;
        case fw::IDCANCEL:
          app().postMessage(hwnd(), fw::WM_DLGACTION, fw::USR_CANCEL, fw::kCloseAfter);
          return;
        default:
          break;
      }
    }
    EditDialog::onCommand(id, notifyCode);
  }

 private:
  fw::StructRecord<Person> record_;
  Person* person_ = nullptr;
};

}  // namespace zev::test
