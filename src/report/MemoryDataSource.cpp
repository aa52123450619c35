#include "report/MemoryDataSource.h"

#include "base/StringUtil.h"

namespace zev::report {
namespace {

class CompiledMemory : public CompiledValue {
 public:
  int column = -1;
  const MemoryDataSource::Function* function = nullptr;
  ReportValue constant;
};

}  // namespace

MemoryDataSource::MemoryDataSource(std::vector<std::string> columns) : columns_(std::move(columns)) {}

void MemoryDataSource::addRow(std::vector<ReportValue> row) {
  row.resize(columns_.size());
  rows_.push_back(std::move(row));
}

void MemoryDataSource::define(const std::string& expression, Function f) { functions_[expression] = std::move(f); }

const ReportValue& MemoryDataSource::field(std::string_view name) const {
  static const ReportValue blank;
  if (pos_ < 0 || pos_ >= static_cast<int64_t>(rows_.size())) return blank;
  for (size_t c = 0; c < columns_.size(); ++c)
    if (equalsIgnoreCase(columns_[c], name)) return rows_[pos_][c];
  return blank;
}

Result<bool> MemoryDataSource::next() {
  if (pos_ < static_cast<int64_t>(rows_.size())) ++pos_;
  return pos_ < static_cast<int64_t>(rows_.size());
}

Result<std::unique_ptr<CompiledValue>> MemoryDataSource::compile(std::string_view expression) {
  auto c = std::make_unique<CompiledMemory>();
  std::string_view e = trim(expression);
  if (auto it = functions_.find(std::string(e)); it != functions_.end()) {
    c->function = &it->second;
    return std::unique_ptr<CompiledValue>(std::move(c));
  }
  for (size_t i = 0; i < columns_.size(); ++i)
    if (equalsIgnoreCase(columns_[i], e)) {
      c->column = static_cast<int>(i);
      return std::unique_ptr<CompiledValue>(std::move(c));
    }
  if (e.size() >= 2 && (e.front() == '"' || e.front() == '\'') && e.back() == e.front()) {
    c->constant = ReportValue::ofText(std::string(e.substr(1, e.size() - 2)));
  } else if (equalsIgnoreCase(e, ".T.") || equalsIgnoreCase(e, ".F.")) {
    c->constant = ReportValue::ofLogical(equalsIgnoreCase(e, ".T."));
  } else if (auto d = Decimal::parse(e); d && !e.empty()) {
    c->constant = ReportValue::ofNumber(*d);
  } else {
    return Status::invalid("Unbekanntes Feld oder unbekannte Funktion");
  }
  return std::unique_ptr<CompiledValue>(std::move(c));
}

Result<ReportValue> MemoryDataSource::evaluate(const CompiledValue& compiled) {
  const auto& c = static_cast<const CompiledMemory&>(compiled);
  if (c.function) return (*c.function)(*this);
  if (c.column >= 0) {
    if (pos_ < 0 || pos_ >= static_cast<int64_t>(rows_.size())) return ReportValue();
    return rows_[pos_][c.column];
  }
  return c.constant;
}

}  // namespace zev::report
