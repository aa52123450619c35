#include "report/FlowBuilder.h"

namespace zev::report {
namespace {

bool isPageBand(const LayoutBand& b) { return b.kind == BandKind::PageHeader || b.kind == BandKind::PageFooter; }
bool isClosingBand(const LayoutBand& b) { return b.kind == BandKind::GroupFooter || b.kind == BandKind::Summary; }
bool isSumItem(const LayoutItem& it) { return it.kind == ItemKind::Sum || it.kind == ItemKind::Count; }

const char* kindText(ValueKind k) {
  switch (k) {
    case ValueKind::Nil: return "leer";
    case ValueKind::Text: return "Text";
    case ValueKind::Number: return "Zahl";
    case ValueKind::Date: return "Datum";
    case ValueKind::Logical: return "logisch";
  }
  return "";
}

}  // namespace

Status FlowBuilder::compileOne(ValueEvaluator& ev, const std::string& text, int line,
                               std::unique_ptr<CompiledValue>& out) {
  if (text.empty()) return Status::ok();
  auto c = ev.compile(text);
  if (!c.isOk())
    return Status(c.status().code(), layout_.errorPrefix(line) + c.status().message() + " (Ausdruck >" + text + "<)");
  out = std::move(*c);
  return Status::ok();
}

Status FlowBuilder::compile(ValueEvaluator& ev) {
  groupKeys_.resize(layout_.groups.size());
  for (size_t g = 0; g < layout_.groups.size(); ++g)
    ZEV_RETURN_IF_ERROR(compileOne(ev, layout_.groups[g].expression, layout_.groups[g].line, groupKeys_[g]));
  bands_.resize(layout_.bands.size());
  for (size_t b = 0; b < layout_.bands.size(); ++b) {
    const LayoutBand& band = layout_.bands[b];
    BandProgram& bp = bands_[b];
    ZEV_RETURN_IF_ERROR(compileOne(ev, band.condition, band.line, bp.condition));
    bp.items.resize(band.items.size());
    for (size_t i = 0; i < band.items.size(); ++i) {
      const LayoutItem& it = band.items[i];
      ItemProgram& ip = bp.items[i];
      if (it.hasExpression()) ZEV_RETURN_IF_ERROR(compileOne(ev, it.value, it.line, ip.expression));
      ZEV_RETURN_IF_ERROR(compileOne(ev, it.condition, it.line, ip.condition));
    }
  }
  // Accumulators are made once all programs have their final addresses.
  for (size_t b = 0; b < layout_.bands.size(); ++b) {
    const LayoutBand& band = layout_.bands[b];
    for (size_t i = 0; i < band.items.size(); ++i) {
      const LayoutItem& it = band.items[i];
      if (!isSumItem(it) || isPageBand(band)) continue;
      bands_[b].items[i].accumulator = static_cast<int>(accumulators_.size());
      accumulators_.push_back({&it, &bands_[b].items[i], {}});
    }
  }
  return Status::ok();
}

Result<ReportValue> FlowBuilder::eval(ValueEvaluator& ev, const CompiledValue& c, int line) {
  auto v = ev.evaluate(c);
  if (!v.isOk()) return Status(v.status().code(), layout_.errorPrefix(line) + v.status().message());
  return v;
}

Result<Decimal> FlowBuilder::sumInput(ValueEvaluator& ev, const LayoutItem& item, const ItemProgram& p) {
  if (item.kind == ItemKind::Count) {
    if (!p.expression) return Decimal::fromInt(1);
    auto v = eval(ev, *p.expression, item.line);
    if (!v.isOk()) return v.status();
    return Decimal::fromInt(v->isTrue() ? 1 : 0);
  }
  auto v = eval(ev, *p.expression, item.line);
  if (!v.isOk()) return v.status();
  if (v->kind == ValueKind::Nil) return Decimal();
  if (v->kind != ValueKind::Number)
    return Status::invalid(layout_.errorPrefix(item.line) + "Summe braucht eine Zahl, der Ausdruck >" + item.value +
                           "< ergibt " + kindText(v->kind));
  return v->number;
}

Status FlowBuilder::evalBand(ValueEvaluator& ev, size_t b, BandValues& out, bool withSums) {
  const LayoutBand& band = layout_.bands[b];
  const BandProgram& bp = bands_[b];
  out.band = &band;
  out.values.assign(band.items.size(), ReportValue());
  out.visible.assign(band.items.size(), 1);
  out.shown = true;
  if (bp.condition) {
    auto v = eval(ev, *bp.condition, band.line);
    if (!v.isOk()) return v.status();
    out.shown = v->isTrue();
  }
  for (size_t i = 0; i < band.items.size(); ++i) {
    const LayoutItem& it = band.items[i];
    const ItemProgram& ip = bp.items[i];
    if (ip.condition) {
      auto v = eval(ev, *ip.condition, it.line);
      if (!v.isOk()) return v.status();
      out.visible[i] = v->isTrue();
    }
    if (isSumItem(it)) {
      if (withSums && ip.accumulator >= 0) out.values[i] = ReportValue::ofNumber(accumulators_[ip.accumulator].sum.value());
    } else if (ip.expression) {
      auto v = eval(ev, *ip.expression, it.line);
      if (!v.isOk()) return v.status();
      out.values[i] = std::move(*v);
    }
  }
  return Status::ok();
}

// Sets the sums of a band instance from the accumulators; onlyLevel >= 0
// restricts this to the sums collected over that level.
void FlowBuilder::fillSums(size_t b, BandValues& out, int onlyLevel) {
  const LayoutBand& band = layout_.bands[b];
  for (size_t i = 0; i < band.items.size(); ++i) {
    const LayoutItem& it = band.items[i];
    int acc = bands_[b].items[i].accumulator;
    if (!isSumItem(it) || acc < 0) continue;
    if (onlyLevel >= 0 && it.scopeLevel != onlyLevel) continue;
    out.values[i] = ReportValue::ofNumber(accumulators_[acc].sum.value());
  }
}

Status FlowBuilder::emitBands(ValueEvaluator& ev, BandKind kind, int level, ReportFlow& flow, int64_t record) {
  for (const LayoutBand* band : layout_.bandsOf(kind, level)) {
    FlowEntry e;
    e.type = FlowEntry::Type::Band;
    e.record = record;
    e.newPage = band->newPage;
    ZEV_RETURN_IF_ERROR(evalBand(ev, indexOf(band), e.band, true));
    if (!e.band.shown) continue;
    if (kind == BandKind::GroupHeader) openHeaders_[level].push_back(flow.entries.size());
    if (kind == BandKind::Title) titleEntries_.push_back(flow.entries.size());
    flow.entries.push_back(std::move(e));
  }
  return Status::ok();
}

// Closes the groups from the innermost down to fromLevel: their footers show
// the previous record's values and the groups' sums; their headers get the
// group totals.
Status FlowBuilder::closeGroups(int fromLevel, ReportFlow& flow) {
  int levels = static_cast<int>(layout_.groups.size());
  for (int level = levels; level >= fromLevel; --level) {
    for (size_t h : openHeaders_[level]) fillSums(indexOf(flow.entries[h].band.band), flow.entries[h].band, level);
    openHeaders_[level].clear();
    for (const BandValues& cached : closingCache_) {
      if (cached.band->kind != BandKind::GroupFooter || cached.band->level != level || !cached.shown) continue;
      FlowEntry e;
      e.type = FlowEntry::Type::Band;
      e.band = cached;
      e.newPage = cached.band->newPage;
      fillSums(indexOf(cached.band), e.band, -1);
      flow.entries.push_back(std::move(e));
    }
    FlowEntry close;
    close.type = FlowEntry::Type::CloseGroup;
    close.level = level;
    flow.entries.push_back(std::move(close));
  }
  return Status::ok();
}

Status FlowBuilder::cacheClosingBands(ValueEvaluator& ev) {
  closingCache_.clear();
  for (size_t b = 0; b < layout_.bands.size(); ++b) {
    if (!isClosingBand(layout_.bands[b])) continue;
    BandValues v;
    ZEV_RETURN_IF_ERROR(evalBand(ev, b, v, false));
    closingCache_.push_back(std::move(v));
  }
  return Status::ok();
}

Status FlowBuilder::addPageFrame(ValueEvaluator& ev, ReportFlow& flow, bool forRecord) {
  PageFrame frame;
  std::vector<Decimal> inputs;
  for (size_t b = 0; b < layout_.bands.size(); ++b) {
    const LayoutBand& band = layout_.bands[b];
    if (!isPageBand(band)) continue;
    BandValues v;
    ZEV_RETURN_IF_ERROR(evalBand(ev, b, v, false));
    frame.bands.push_back(std::move(v));
    if (!forRecord) continue;
    for (size_t i = 0; i < band.items.size(); ++i) {
      if (!isSumItem(band.items[i])) continue;
      auto in = sumInput(ev, band.items[i], bands_[b].items[i]);
      if (!in.isOk()) return in.status();
      inputs.push_back(*in);
    }
  }
  int index;
  if (!flow.frames.empty() && flow.frames.back() == frame) {
    index = static_cast<int>(flow.frames.size()) - 1;
  } else {
    index = static_cast<int>(flow.frames.size());
    flow.frames.push_back(std::move(frame));
  }
  if (forRecord) {
    flow.recordFrame.push_back(index);
    if (!flow.pageSumItems.empty()) flow.recordSumInputs.push_back(std::move(inputs));
  } else {
    flow.emptyFrame = index;
  }
  return Status::ok();
}

Result<ReportFlow> FlowBuilder::build(ReportDataSource& source, const ReportRunOptions& options) {
  ValueEvaluator& ev = source.evaluator();
  ZEV_RETURN_IF_ERROR(compile(ev));
  ReportFlow flow;
  flow.layout = &layout_;
  for (size_t b = 0; b < layout_.bands.size(); ++b) {
    const LayoutBand& band = layout_.bands[b];
    if (!isPageBand(band)) continue;
    for (size_t i = 0; i < band.items.size(); ++i)
      if (isSumItem(band.items[i])) {
        bands_[b].items[i].pageSum = static_cast<int>(flow.pageSumItems.size());
        flow.pageSumItems.push_back(&band.items[i]);
      }
  }

  const int levels = static_cast<int>(layout_.groups.size());
  openHeaders_.assign(levels + 1, {});
  std::vector<ReportValue> keys(levels);
  int64_t record = 0;
  for (;;) {
    auto more = source.next();
    if (!more.isOk()) return more.status();
    if (!*more) break;
    if (options.progress && record % 100 == 0 && record > 0 && !options.progress(record))
      return Status::cancelled("Der Ausdruck wurde abgebrochen.");

    std::vector<ReportValue> now(levels);
    for (int g = 0; g < levels; ++g) {
      auto v = eval(ev, *groupKeys_[g], layout_.groups[g].line);
      if (!v.isOk()) return v.status();
      now[g] = std::move(*v);
    }
    int changed = 0;  // outermost level that begins anew; 0: none
    if (record == 0) {
      ZEV_RETURN_IF_ERROR(emitBands(ev, BandKind::Title, 0, flow, record));
      changed = levels > 0 ? 1 : 0;
    } else {
      for (int g = 0; g < levels && changed == 0; ++g)
        if (!(now[g] == keys[g])) changed = g + 1;
      if (changed > 0) ZEV_RETURN_IF_ERROR(closeGroups(changed, flow));
    }
    if (changed > 0) {
      for (auto& acc : accumulators_)
        if (acc.item->scopeLevel >= changed) acc.sum.reset();
      for (int level = changed; level <= levels; ++level) {
        const LayoutGroup& g = layout_.groups[level - 1];
        FlowEntry open;
        open.type = FlowEntry::Type::OpenGroup;
        open.level = level;
        open.newPage = g.newPage && record > 0;
        open.newSection = g.resetPage && record > 0;
        flow.entries.push_back(std::move(open));
        ZEV_RETURN_IF_ERROR(emitBands(ev, BandKind::GroupHeader, level, flow, record));
      }
    }
    keys = std::move(now);

    for (auto& acc : accumulators_) {
      auto in = sumInput(ev, *acc.item, *acc.program);
      if (!in.isOk()) return in.status();
      Status s = acc.sum.add(*in);
      if (!s.isOk()) return Status::invalid(layout_.errorPrefix(acc.item->line) + s.message());
    }
    FlowEntry mark;
    mark.type = FlowEntry::Type::Record;
    mark.record = record;
    flow.entries.push_back(std::move(mark));
    ZEV_RETURN_IF_ERROR(emitBands(ev, BandKind::Detail, 0, flow, record));
    ZEV_RETURN_IF_ERROR(cacheClosingBands(ev));
    ZEV_RETURN_IF_ERROR(addPageFrame(ev, flow, true));
    ++record;
  }
  flow.records = record;

  if (record == 0) {
    // Nothing to list: title and summary are evaluated at the end of the data.
    ZEV_RETURN_IF_ERROR(emitBands(ev, BandKind::Title, 0, flow, -1));
    ZEV_RETURN_IF_ERROR(cacheClosingBands(ev));
  } else if (levels > 0) {
    ZEV_RETURN_IF_ERROR(closeGroups(1, flow));
  }
  for (size_t t : titleEntries_) fillSums(indexOf(flow.entries[t].band.band), flow.entries[t].band, 0);
  for (const BandValues& cached : closingCache_) {
    if (cached.band->kind != BandKind::Summary || !cached.shown) continue;
    FlowEntry e;
    e.type = FlowEntry::Type::Band;
    e.band = cached;
    e.newPage = cached.band->newPage;
    fillSums(indexOf(cached.band), e.band, -1);
    flow.entries.push_back(std::move(e));
  }
  ZEV_RETURN_IF_ERROR(addPageFrame(ev, flow, false));
  return flow;
}

}  // namespace zev::report
