// One object in memory as the record of a dialog: its members are named
// fields with a type, so dialogs bind them with bind() and save them with
// saveField exactly as they would a table's record.
//
//   StructRecord<Person> rec(person);
//   rec.text("NAME", 25, &Person::name).date("GEBDAT", &Person::birthday)
//      .number("BEITRAG", 8, 2, &Person::dues).logical("NEWSLETTR", &Person::newsletter);
//
// Editing, saving and cancelling work; there are no other records to add,
// copy or delete.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/StringUtil.h"
#include "framework/DialogRecordSource.h"

namespace zev::fw {

template <class T>
class StructRecord : public DialogRecordSource {
 public:
  explicit StructRecord(T& object, std::string alias = "DATEN") : object_(object), alias_(std::move(alias)) {}

  StructRecord& text(std::string name, int width, std::string T::*member) {
    return add(std::move(name), FieldSpec::text(width), member);
  }
  StructRecord& memo(std::string name, std::string T::*member) {
    return add(std::move(name), FieldSpec::memo(), member);
  }
  StructRecord& number(std::string name, int width, int decimals, Decimal T::*member) {
    return add(std::move(name), FieldSpec::number(width, decimals), member);
  }
  StructRecord& date(std::string name, Date T::*member) { return add(std::move(name), FieldSpec::date(), member); }
  StructRecord& logical(std::string name, bool T::*member) {
    return add(std::move(name), FieldSpec::logical(), member);
  }

  // RecordFields
  std::optional<FieldSpec> fieldSpec(std::string_view field) override {
    const Field* f = find(field);
    return f ? std::optional<FieldSpec>(f->spec) : std::nullopt;
  }
  Value readField(int64_t, std::string_view field) override {
    const Field* f = find(field);
    return f ? f->get(object_) : Value();
  }
  Status writeField(int64_t, std::string_view field, const Value& v) override {
    const Field* f = find(field);
    if (!f) return Status::notFound("Feld " + std::string(field) + " gibt es nicht.");
    f->set(object_, v);
    return Status::ok();
  }

  // DialogRecordSource: the one record is record 1.
  std::string alias() override { return alias_; }
  int64_t currentRecord() override { return 1; }
  bool goTo(int64_t record) override { return record == 1; }
  bool atEnd() override { return false; }
  Status lockRecord(int64_t) override { return Status::ok(); }
  void unlockRecord() override {}
  bool canAppend() override { return false; }
  bool canDelete() override { return false; }
  int64_t phantomRecord() override { return 1; }
  Result<int64_t> appendBlank() override { return Status::unsupported("Hier kann kein Datensatz angelegt werden."); }
  Status commit() override { return Status::ok(); }
  Status deleteRecord(int64_t) override { return Status::unsupported("Hier kann kein Datensatz gelöscht werden."); }
  int64_t recordAfterDelete(int64_t) override { return 1; }

 private:
  struct Field {
    std::string name;
    FieldSpec spec;
    std::function<Value(const T&)> get;
    std::function<void(T&, const Value&)> set;
  };

  template <class M>
  StructRecord& add(std::string name, FieldSpec spec, M T::*member) {
    Field f{toUpperAscii(name), spec, [member](const T& o) { return Value(o.*member); }, nullptr};
    f.set = [member](T& o, const Value& v) {
      if constexpr (std::is_same_v<M, std::string>) o.*member = v.isText() ? v.text() : v.describe();
      else if constexpr (std::is_same_v<M, Decimal>) o.*member = v.isNumber() ? v.number() : Decimal();
      else if constexpr (std::is_same_v<M, Date>) o.*member = v.isDate() ? v.date() : Date();
      else if constexpr (std::is_same_v<M, bool>) o.*member = v.isLogical() && v.logical();
    };
    fields_.push_back(std::move(f));
    return *this;
  }

  const Field* find(std::string_view name) const {
    for (const auto& f : fields_)
      if (equalsIgnoreCase(f.name, name)) return &f;
    return nullptr;
  }

  T& object_;
  std::string alias_;
  std::vector<Field> fields_;
};

}  // namespace zev::fw
