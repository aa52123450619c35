#include "payments/dialog/AccountCheckList.h"

#include "data/TagBuilder.h"
#include "data/WorkTable.h"
#include "output/OutputChoice.h"

namespace zev::payments {

namespace fs = std::filesystem;

fs::path AccountCheckList::listTable(const output::ReportRunContext& ctx) { return ctx.dataDir / "LISTBLZ.DBF"; }

Result<uint64_t> AccountCheckList::writeListTable(output::ReportRunContext& ctx, xbase::WorkArea& result) {
  const uint32_t keepRec = result.recNo();
  uint64_t rows = 0;
  for (Status s = result.goTop(xbase::DeletedMode::Hide); s.isOk() && !result.eof();
       s = result.skip(1, xbase::DeletedMode::Hide))
    ++rows;
  if (rows == 0) {
    (void)result.goTo(keepRec);
    return Status::notFound(kEmpty);
  }

  const fs::path file = listTable(ctx);
  const std::string failed = "LISTBLZ.DBF kann nicht erstellt werden.";
  Status why;
  if (data::WorkTable::createLocal(ctx.session, file.string(), result.fieldDefs(), {}, ctx.idle, &why) !=
      data::WorkTable::kCreated)
    return Status::ioError(failed + (why.isOk() ? "" : "\r\n" + why.message()));
  xbase::OpenOptions own;
  own.exclusive = true;
  auto opened = ctx.session.env().open(file, own);
  if (!opened) return Status::ioError(failed + "\r\n" + opened.status().message());
  xbase::WorkArea& list = **opened;
  Status s;
  const int fields = static_cast<int>(result.fieldDefs().size());
  for (s = result.goTop(xbase::DeletedMode::Hide); s.isOk() && !result.eof();
       s = result.skip(1, xbase::DeletedMode::Hide)) {
    s = list.appendBlank();
    for (int i = 0; s.isOk() && i < fields; ++i) {
      auto value = result.get(i);
      s = value ? list.put(i, *value) : value.status();
    }
    if (s.isOk()) s = list.commit();
    if (!s.isOk()) break;
  }
  if (s.isOk()) {
    data::TagRequest order;
    order.indexFile = fs::path(file).replace_extension(".CDX");
    order.tag = "ILISTBLZ";
    order.key = "BLZALT";
    s = data::TagBuilder(ctx.session).build(list, order, {});
  }
  Status closed = ctx.session.env().close(&list);
  (void)result.goTo(keepRec);
  if (!s.isOk()) return Status::ioError(failed + "\r\n" + s.message());
  if (!closed.isOk()) return Status::ioError(failed + "\r\n" + closed.message());
  return rows;
}

Result<output::ReportRun> AccountCheckList::print(output::ReportRunContext& ctx, xbase::WorkArea& result,
                                                  const std::string& association, const std::string& printer) {
  auto rows = writeListTable(ctx, result);
  if (!rows) return rows.status();
  std::string code, exportFile;
  const std::string chosen = output::choosePrinter(ctx, false, code, exportFile, printer);
  const fs::path file = listTable(ctx);
  output::ReportRequest req;
  req.report = kReport;
  req.values = {{"RI_MASTER", file.string()},
                {"RI_PRINTER", "D"},
                {"RI_MINDEX", fs::path(file).replace_extension(".CDX").string() + ",,ILISTBLZ"},
                {"VEREIN", association},
                {"RI_WPTR", chosen}};
  auto run = output::runReport(ctx, req);
  // The runtime's failures have been shown to the clerk already.
  if (!run) return Status::cancelled({});
  return run;
}

}  // namespace zev::payments
