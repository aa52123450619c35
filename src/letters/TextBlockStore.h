// The text blocks (table TEXTSTND: TXTNR number, TITEL, FORWORD, TEXT memo,
// TABTEXT tab stops of the editor) as the text-block editor, the pickers and
// the producers read and write them.
//
//   TextBlockStore store(textstnd);            // the caller opens TEXTSTND shared
//   auto block = store.read("BR1");            // a producer
//   ...
//   auto edit = store.beginEdit("BR1");        // the editor's change mode: record lock
//   if (!edit) ui.notice(edit.status().message());   // "TEXTSTND-Datensatz bereits gesperrt. "
//   if (auto refusal = store.check(changed, "BR1")) ...  // tell the clerk, stay in the editor
//   Status s = edit->save(changed);            // written; the lock is kept until the edit ends
//
// Code pages: the memo is stored in CP850. Reading turns soft line breaks
// (bytes 0x8D 0x0A) into CR LF before the text is converted to UTF-8, so a
// line break never becomes the letter "ì"; writing converts back through
// the field accessors, and check() refuses characters CP850 cannot hold
// (the euro sign can: it is stored as 0xD5).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "xbase/WorkArea.h"

namespace zev::letters {

struct TextBlock {
  std::string number;    // TXTNR, at most 3 characters
  std::string title;     // TITEL
  bool forWord = false;  // FORWORD: offered for word-processor letters
  std::string text;      // TEXT, lines separated by CR LF
  std::string tabStops;  // TABTEXT: up to ten numbers separated by ","
};

struct TextBlockHeading {
  std::string number;
  std::string title;
  bool forWord = false;
};

// Why a block cannot be saved, and the field the editor puts the cursor in.
struct TextBlockRefusal {
  enum class Field { Number, Title, Text };
  Field field;
  std::string message;
};

inline constexpr size_t kTextBlockMaxChars = 4000;  // the editor's limit

class TextBlockStore {
 public:
  // A stored block held under its record lock while the editor changes it;
  // the lock goes when the edit ends (save with close, cancel, remove, or
  // the object's end).
  class Edit {
   public:
    Edit(Edit&& other) noexcept;
    Edit& operator=(Edit&&) = delete;
    ~Edit();
    const TextBlock& stored() const { return stored_; }
    // Writes the changed block (check() first); the lock is kept.
    Status save(const TextBlock& block);
    // Deletes the block and ends the edit.
    Status remove();
    // Ends the edit: the record lock is released.
    Status end();

   private:
    friend class TextBlockStore;
    Edit(TextBlockStore& store, uint32_t recNo, TextBlock stored)
        : store_(&store), recNo_(recNo), stored_(std::move(stored)) {}
    TextBlockStore* store_;
    uint32_t recNo_;
    TextBlock stored_;
  };

  explicit TextBlockStore(xbase::WorkArea& textstnd) : area_(textstnd) {}

  // The block of a number (blanks around it do not count); nullopt when
  // there is none.
  Result<std::optional<TextBlock>> read(std::string_view number);
  // All blocks in number order, for the pickers.
  Result<std::vector<TextBlockHeading>> list();

  // What the editor refuses before saving: an empty number; a text using
  // "SUMOBG" or "SUMOPRM" (the sums have keywords); a text longer than the
  // editor's limit or holding characters the table cannot store; a new
  // block whose number exists, or a changed number that belongs to another
  // block (`storedNumber`: the number the block had, empty for a new one).
  Result<std::optional<TextBlockRefusal>> check(const TextBlock& block, std::string_view storedNumber);

  // Locks the block's record for a change. NotFound for an unknown number,
  // Locked ("TEXTSTND-Datensatz bereits gesperrt. ") when another
  // workstation holds it.
  Result<Edit> beginEdit(std::string_view number);
  // Appends a new block (check() first); the record is unlocked afterwards.
  Result<uint32_t> add(const TextBlock& block);

  // The tab stops as TABTEXT holds them: the numbers joined by ",", cut to
  // 50 characters; and back (anything but a number is skipped).
  static std::string formatTabStops(const std::vector<int>& stops);
  static std::vector<int> parseTabStops(std::string_view text);

 private:
  Result<TextBlock> current() const;
  Status write(const TextBlock& block);
  // Positions on the block of a number; false when there is none.
  Result<bool> seek(std::string_view number);

  xbase::WorkArea& area_;
};

}  // namespace zev::letters
