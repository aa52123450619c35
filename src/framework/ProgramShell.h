// What a dialog of a business library may ask of the main window besides
// the application object: the application's data and settings, the
// password prompt, the dialog slots and the registration of a dialog for a
// menu command. The main window implements it; the libraries above the
// framework use this instead of the main window's class.
#pragma once

#include <functional>
#include <string>

#include "base/ConfigStores.h"
#include "data/AppData.h"

namespace zev::fw {

class Application;
class Dialog;

class ProgramShell {
 public:
  virtual ~ProgramShell() = default;

  virtual data::AppData& data() = 0;
  virtual ConfigStores& config() = 0;
  // Runs the password prompt of a kind and waits until it is done; true
  // when the password was accepted.
  virtual bool askPassword(int kind, const std::string& title, Dialog* parent = nullptr,
                           const std::string& templ = "PASSWDLG1") = 0;
  // The dialog held in a slot (nullptr when the slot is empty), and
  // setting it.
  virtual Dialog* slotDialog(int slot) = 0;
  virtual void setSlot(int slot, Dialog* dialog) = 0;
  // Makes a menu command open the dialog `create` makes (or brings back).
  virtual void registerCommand(int command, std::function<Dialog*(Application&)> create) = 0;
};

}  // namespace zev::fw
