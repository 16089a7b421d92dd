#include "main/form1.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "main/application.h"
#include "main/messageboxes.h"
#include "ui_form1.h"

namespace mainwindow {
namespace {

// In the order of sizing::Edit and sizing::UnitList, which index these tables.
constexpr std::array kEdits{&Ui::TForm1::edInPressure, &Ui::TForm1::edOutPressure,
                            &Ui::TForm1::edTemprHigh,  &Ui::TForm1::edTemprLow,
                            &Ui::TForm1::edHeatLoad,   &Ui::TForm1::edPressureDrop};
constexpr std::array kUnitLists{
    std::pair{&Ui::TForm1::cbInPressureUnits, sizing::UnitList::InPressure},
    std::pair{&Ui::TForm1::cbOutPressureUnits, sizing::UnitList::OutPressure},
    std::pair{&Ui::TForm1::cbHeatLoadUnits, sizing::UnitList::HeatLoad},
    std::pair{&Ui::TForm1::cbPressureDropUnits, sizing::UnitList::PressureDrop},
};

constexpr int kUnitItemHeight = 15;

// The stored form gives some labels the height of their character cell in pixels, the way the
// window's design measured fonts; Qt sizes a font by its em instead.
constexpr const char* kCellHeightProperty = "cellHeight";

// The largest font whose lines fit the label's cell and whose text fits its width. The default
// typeface is wider than the one the window was designed with; shrinking the font a little keeps
// every label whole within the design's geometry. Every size tried loads a font engine, which
// showed in the time to the first window, so the search starts just above the size that linear
// scaling of the label's present font predicts rather than at the cell's height.
QFont FontFittingLabel(const QLabel& label, int cellHeight) {
  QFont font = label.font();
  const QFontMetricsF present(font);
  const qreal shrink = std::min(cellHeight / present.height(),
                                label.width() / present.horizontalAdvance(label.text()));
  const int predicted = static_cast<int>(QFontInfo(font).pixelSize() * shrink);
  for (int pixels = std::min(cellHeight, predicted + 1); pixels > 1; --pixels) {
    font.setPixelSize(pixels);
    const QFontMetrics metrics(font);
    if (metrics.height() <= cellHeight && metrics.horizontalAdvance(label.text()) <= label.width())
      break;
  }
  return font;
}

// Gives the entries of a unit list's drop-down the fixed height of the window's design.
class FixedItemHeightDelegate final : public QStyledItemDelegate {
 public:
  FixedItemHeightDelegate(int height, QObject* parent)
      : QStyledItemDelegate(parent), height(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QStyledItemDelegate::sizeHint(option, index).width(), height};
  }

 private:
  int height;
};

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt gives a locale's separators as strings, since a few locales use characters outside the
// 16-bit range; the sizing takes one code point each. A locale without grouping gives nothing,
// which no typed text contains.
char32_t FirstCodePoint(const QString& text) {
  const auto codePoints = text.toUcs4();
  return codePoints.isEmpty() ? U'\0' : static_cast<char32_t>(codePoints.front());
}

bool IsEnterKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TForm1>()) {
  ui->setupUi(this);
  // A fixed-size window: only the system menu and the close box in its title bar.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  connect(ui->btnChoice, &QPushButton::clicked, this, &TForm1::btnChoiceClick);
  connect(ui->btnPrint, &QPushButton::clicked, this, &TForm1::btnPrintClick);
  connect(ui->btnExit, &QPushButton::clicked, this, &TForm1::btnExitClick);
  FormCreate();
  CentreOnScreen();
}

TForm1::~TForm1() = default;

// The stored form holds no list entries: they come from the sizing's unit tables, so the texts a
// user picks and the factors they select cannot drift apart. The labels' fonts need the metrics of
// the typeface at hand, so they are sized here too.
void TForm1::FormCreate() {
  for (const auto& [member, list] : kUnitLists) {
    QComboBox* const comboBox = ui.get()->*member;
    for (const std::string_view entry : sizing::UnitEntries(list))
      comboBox->addItem(FromUtf8(entry));
    comboBox->setCurrentIndex(0);
    comboBox->setItemDelegate(new FixedItemHeightDelegate(kUnitItemHeight, comboBox));
  }
  for (QLabel* const label : findChildren<QLabel*>()) {
    const QVariant cellHeight = label->property(kCellHeightProperty);
    if (cellHeight.isValid()) label->setFont(FontFittingLabel(*label, cellHeight.toInt()));
  }
}

void TForm1::CentreOnScreen() {
  setGeometry(
      QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->availableGeometry()));
}

void TForm1::btnChoiceClick() {
  RunCommand([this] { sizing::RunSizing(*this, state); });
}

void TForm1::btnPrintClick() {
  RunCommand([this] { report::WriteReport(*this, state, reportSurroundings, ReportCommandError); });
}

void TForm1::btnExitClick() { QCoreApplication::quit(); }

// Enter in an input field runs Select, as in most forms of this kind. The edits and the lists leave
// Enter unhandled, so it arrives here; the text boxes and the buttons keep theirs.
void TForm1::keyPressEvent(QKeyEvent* event) {
  const QWidget* const focused = focusWidget();
  const bool inInputField =
      qobject_cast<const QLineEdit*>(focused) || qobject_cast<const QComboBox*>(focused);
  if (IsEnterKey(*event) && inInputField) {
    btnChoiceClick();
    return;
  }
  QWidget::keyPressEvent(event);
}

QLineEdit* TForm1::EditFor(sizing::Edit edit) const {
  return ui.get()->*kEdits[static_cast<std::size_t>(edit)];
}

QComboBox* TForm1::UnitListFor(sizing::UnitList list) const {
  return ui.get()->*kUnitLists[static_cast<std::size_t>(list)].first;
}

std::string TForm1::EditText(sizing::Edit edit) const {
  return EditFor(edit)->text().toStdString();
}

int TForm1::UnitPosition(sizing::UnitList list) const { return UnitListFor(list)->currentIndex(); }

// Asked afresh at every conversion and never kept, so a change of the user's settings that Qt
// learns of applies to the next conversion without any bookkeeping here.
sizing::Separators TForm1::NumberSeparators() const {
  const QLocale locale = QLocale::system();
  return {FirstCodePoint(locale.decimalPoint()), FirstCodePoint(locale.groupSeparator())};
}

void TForm1::ClearResult() { ui->memoResult->clear(); }

void TForm1::AppendResultLine(std::string_view line) {
  ui->memoResult->appendPlainText(FromUtf8(line));
}

void TForm1::ShowError(std::string_view message) { ShowErrorBox(this, FromUtf8(message)); }

std::string TForm1::UnitText(sizing::UnitList list) const {
  return UnitListFor(list)->currentText().toStdString();
}

void TForm1::SetReportSurroundings(report::Surroundings surroundings) {
  reportSurroundings = std::move(surroundings);
}

}  // namespace mainwindow
