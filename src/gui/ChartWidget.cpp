#include "gui/ChartWidget.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <QSvgGenerator>
#include <QTableWidget>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "framework/ChartModel.h"
#include "framework/Dialog.h"

namespace zev::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

bool endsWithCi(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  return std::equal(tail.rbegin(), tail.rend(), s.rbegin(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

QChart* makeChart(const fw::ChartPanel& panel) {
  auto* chart = new QChart();
  chart->setTitle(q(panel.title));
  chart->setAnimationOptions(QChart::NoAnimation);
  QStringList categories;
  for (const std::string& c : panel.categories) categories << q(c);
  auto* x = new QBarCategoryAxis();
  x->append(categories);
  auto* y = new QValueAxis();
  y->setLabelFormat("%d");
  double top = 0;
  for (const fw::ChartSeries& s : panel.series)
    for (double v : s.values) top = std::max(top, v);
  // Counts: whole numbers on the axis, a little room above the highest.
  if (top < 5) {
    // Few counts: one tick per whole number, never "0, 0, 1, 1".
    const int whole = std::max(1, static_cast<int>(std::ceil(top)));
    y->setRange(0, whole);
    y->setTickCount(whole + 1);
  } else {
    y->setRange(0, top * 1.1);
    y->applyNiceNumbers();
  }
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  if (panel.kind == fw::ChartPanel::Kind::Bars) {
    auto* bars = new QBarSeries();
    for (const fw::ChartSeries& s : panel.series) {
      auto* set = new QBarSet(q(s.name));
      for (double v : s.values) *set << v;
      bars->append(set);
    }
    bars->setLabelsVisible(true);
    chart->addSeries(bars);
    bars->attachAxis(x);
    bars->attachAxis(y);
  } else {
    for (const fw::ChartSeries& s : panel.series) {
      auto* line = new QLineSeries();
      line->setName(q(s.name));
      line->setPointsVisible(true);
      // A category axis places point i on the i-th category.
      for (size_t i = 0; i < s.values.size(); ++i) line->append(static_cast<double>(i), s.values[i]);
      chart->addSeries(line);
      line->attachAxis(x);
      line->attachAxis(y);
    }
  }
  chart->legend()->setVisible(panel.series.size() > 1);
  return chart;
}

}  // namespace

ChartWidget::ChartWidget(DialogRef dialog, int id, QWidget* parent)
    : QWidget(parent), dialog_(std::move(dialog)), id_(id) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  table_ = new QTableWidget(this);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->setVisible(false);
  charts_ = new QWidget(this);
  chartLayout_ = new QVBoxLayout(charts_);
  chartLayout_->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(table_, 2);
  layout->addWidget(charts_, 3);
  if (fw::ChartModel* m = model())
    m->saveImage = [this](const std::string& path, std::string* problem) { return saveImage(path, problem); };
  syncFromModel();
}

ChartWidget::~ChartWidget() {
  if (fw::ChartModel* m = model()) m->saveImage = nullptr;
}

fw::ChartModel* ChartWidget::model() const {
  fw::Dialog* d = dialog_->dialog;
  fw::Control* c = d ? d->findControl(id_) : nullptr;
  return c ? c->chart.get() : nullptr;
}

void ChartWidget::syncFromModel() {
  fw::ChartModel* m = model();
  if (!m) return;
  const auto& rows = m->table;
  int columns = 0;
  for (const auto& r : rows) columns = std::max(columns, static_cast<int>(r.size()));
  table_->clear();
  table_->setColumnCount(columns);
  table_->setRowCount(rows.empty() ? 0 : static_cast<int>(rows.size()) - 1);
  if (!rows.empty()) {
    QStringList header;
    for (const std::string& h : rows.front()) header << q(h);
    table_->setHorizontalHeaderLabels(header);
  }
  for (size_t r = 1; r < rows.size(); ++r)
    for (size_t c = 0; c < rows[r].size(); ++c) {
      auto* item = new QTableWidgetItem(q(rows[r][c]));
      if (c > 0) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      table_->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
    }
  table_->resizeColumnsToContents();
  // The whole table in view: the sum column is the one read first.
  table_->setMinimumWidth(table_->horizontalHeader()->length() + 2 * table_->frameWidth() + 4);

  while (QLayoutItem* item = chartLayout_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const fw::ChartPanel& panel : m->panels) {
    auto* view = new QChartView(makeChart(panel), charts_);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(180);
    chartLayout_->addWidget(view);
  }
}

bool ChartWidget::saveImage(const std::string& path, std::string* problem) {
  const bool svg = endsWithCi(path, ".svg");
  if (!svg && !endsWithCi(path, ".png")) {
    if (problem)
      *problem = "Die Grafik wird als PNG-Bild oder SVG-Zeichnung gespeichert: der Dateiname muss auf .png oder "
                 ".svg enden.";
    return false;
  }
  // The charts at a size fit for a slide, whatever the window's size.
  QSize size(1200, 450 * std::max(1, chartLayout_->count()));
  charts_->resize(size);
  bool written = false;
  if (svg) {
    // Written under a temporary name and renamed when complete, so a failed
    // run never leaves half a drawing under the name.
    const QString target = QString::fromStdString(path);
    const QString partial = target + ".tmp";
    QFile::remove(partial);
    {
      QSvgGenerator generator;
      generator.setFileName(partial);
      generator.setSize(size);
      generator.setViewBox(QRect(QPoint(0, 0), size));
      generator.setTitle(QStringLiteral("Statistik"));
      QPainter painter;
      if (painter.begin(&generator)) {
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
        charts_->render(&painter);
        written = painter.end();
      }
    }
    written = written && QFileInfo(partial).size() > 0;
    if (written) {
      QFile::remove(target);
      written = QFile::rename(partial, target);
    }
    if (!written) QFile::remove(partial);
  } else {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    charts_->render(&painter);
    painter.end();
    written = image.save(QString::fromStdString(path), "PNG");
  }
  charts_->adjustSize();
  if (layout()) layout()->activate();
  if (!written) {
    if (problem) *problem = "Die Grafik kann nicht gespeichert werden: " + path;
    return false;
  }
  return true;
}

}  // namespace zev::gui
