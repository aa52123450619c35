#include "payments/dialog/IbanConversionDialog.h"

#include <memory>

#include "base/FileIo.h"
#include "base/StringUtil.h"
#include "data/KeptPosition.h"
#include "xbase/expr/Expression.h"
#include "base/Trimmed.h"

namespace zev::payments {
namespace {

constexpr const char* kHinweis = "Hinweis";

}  // namespace

IbanConversionDialog::IbanConversionDialog(fw::Application& app)
    : Dialog(app, "BLZ_EXPORT_IMPORT"), zev_(static_cast<app::MainWindow&>(app)) {
  setCaptionText("Export - Import von Bankleitzahlen");
}

void IbanConversionDialog::declare(fw::DialogLayout& d) {
  d.row().edit(kCondition, "Exportbedingung", 60, 250);
  d.row().edit(kFile, "Dateiname", 60, 250).button(kChoose, "...");
  d.row().text(kCount, "Gefundene Datensätze:", 12);
  d.buttons().button(kExport, "&Export").button(kImport, "&Import").button(kClose, "&Schließen");
}

void IbanConversionDialog::onInitDialog() {
  Dialog::onInitDialog();
  setText(kCondition, "BLZ = \"00000000\"");
  setText(kFile, zev_.data().DPFAD + "*.TXT");
  setFocus(kCondition);
}

void IbanConversionDialog::onCommand(int id, int notifyCode) {
  if (notifyCode == fw::BN_CLICKED) {
    switch (id) {
      case kExport: exportFile(); return;
      case kImport: importFile(); return;
      case kChoose:
        if (auto f = ui().chooseOpenFile({"Datei", zev_.data().DPFAD, "", {{"Textdateien (*.txt)", {"*.txt", "*.TXT"}}}}))
          setText(kFile, f->string());
        return;
      case kClose: destroy(); return;
      default: break;
    }
  }
  Dialog::onCommand(id, notifyCode);
}

void IbanConversionDialog::exportFile() {
  std::string condition = trimmed(getText(kCondition));
  std::string file = trimmed(getText(kFile));
  if (file.empty() || file.find('*') != std::string::npos) {
    ui().messageBox({kHinweis, "Kein Dateiname angegeben.", Buttons::Ok, MessageIcon::Exclamation, 0});
    setFocus(kFile);
    return;
  }
  data::AppData& d = zev_.data();
  auto bank = data::SharedTable::open(d.session(), d.cMITGBANK);
  if (!bank || !bank->lOK) return;
  xbase::WorkArea& a = *bank->area();
  std::unique_ptr<xbase::expr::Expression> test;
  if (!condition.empty()) {
    xbase::expr::CompileOptions co;
    co.area = &a;
    auto compiled = xbase::expr::Expression::compile(condition, co);
    if (!compiled.isOk() || compiled->type() != xbase::expr::ValueType::Logical) {
      bank->release();
      ui().messageBox({kHinweis, "Fehlerhafte Selektion, bitte Schreibweise überprüfen !", Buttons::Ok,
                       MessageIcon::Exclamation, 0});
      setFocus(kCondition);
      return;
    }
    test = std::make_unique<xbase::expr::Expression>(std::move(*compiled));
    ui().messageBox({kHinweis, "Aktive Bedingung: \r\n" + condition, Buttons::Ok, MessageIcon::Information, 0});
  }
  Result<std::vector<IbanConversionRow>> rows = [&] {
    data::KeptPosition keep(a);
    (void)a.setOrder(1);
    return IbanConversion::collect(a, [&](const xbase::WorkArea& area) -> Result<bool> {
      return test ? test->test(area) : Result<bool>(true);
    });
  }();
  bank->release();
  if (!rows.isOk()) {
    ui().messageBox({kHinweis, rows.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  setText(kCount, std::to_string(rows->size()));
  if (rows->empty()) {
    ui().messageBox({kHinweis, "Keine BLZ für >" + condition + "< gefunden.", Buttons::Ok, MessageIcon::Information, 0});
    return;
  }
  std::filesystem::path target(file);
  if (Status s = replaceFile(zev_.platform(), target, target.string() + ".tmp", IbanConversion::write(*rows));
      !s.isOk()) {
    ui().messageBox({kHinweis, s.message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  ui().messageBox({kHinweis, "Export fertig, Datei erstellt!", Buttons::Ok, MessageIcon::Information, 0});
}

void IbanConversionDialog::importFile() {
  std::string file = trimmed(getText(kFile));
  if (file.empty() || file.find('*') != std::string::npos) {
    ui().messageBox({kHinweis, "Kein Dateiname angegeben.", Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  const std::string upper = toUpperAscii(file);
  if (upper.size() < 4 || upper.substr(upper.size() - 4) != ".TXT") {
    ui().messageBox({kHinweis, "Bei der Importdatei fehlt die Endung >.TXT<, bitte umbennen.", Buttons::Ok,
                     MessageIcon::Exclamation, 0});
    return;
  }
  auto bytes = readFileBytes(zev_.platform(), file);
  if (!bytes.isOk()) {
    ui().messageBox({kHinweis, bytes.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  auto rows = IbanConversion::parse(*bytes, file);
  if (!rows.isOk()) {
    ui().messageBox({kHinweis, rows.status().message(), Buttons::Ok, MessageIcon::Exclamation, 0});
    return;
  }
  if (rows->empty()) {
    ui().messageBox({kHinweis, "Keine BLZ übernommen.", Buttons::Ok, MessageIcon::Information, 0});
    return;
  }
  if (ui().messageBox({"Frage", IbanConversion::importQuestion(*rows), Buttons::OkCancel, MessageIcon::Question, 0}) !=
      fw::Answer::Ok)
    return;
  data::AppData& d = zev_.data();
  auto bank = data::SharedTable::open(d.session(), d.cMITGBANK);
  auto zevblz = data::SharedTable::open(d.session(), d.cZEVBLZ);
  if (!bank || !bank->lOK || !zevblz || !zevblz->lOK) {
    if (bank) bank->release();
    if (zevblz) zevblz->release();
    return;
  }
  (void)zevblz->setOrder("IBLZ");
  size_t numberLength = zev_.sMitpic.empty() ? 12 : zev_.sMitpic.size();
  {
    fw::AppLock lock(zev_);
    import_ = IbanConversion::apply(*bank->area(), *zevblz->area(), *rows, numberLength, [this](const std::string& m) {
      return ui().messageBox({kHinweis, m, Buttons::OkCancel, MessageIcon::Exclamation, 0}) == fw::Answer::Ok;
    });
  }
  bank->release();
  zevblz->release();
  setText(kCount, std::to_string(import_.changed));
  ui().messageBox({kHinweis, import_.changed ? "Import von Datei " + file + " fertig." : std::string("Keine BLZ übernommen."),
                   Buttons::Ok, MessageIcon::Information, 0});
}

}  // namespace zev::payments
