#include "main/form1.h"

#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTextBlock>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include "main/application.h"
#include "main/messageboxes.h"
#include "ui_form1.h"

namespace mainwindow {
namespace {

// In the order of sizing::UnitList, which indexes this table.
constexpr std::array kUnitLists{
    std::pair{&Ui::TForm1::cbInPressureUnits, sizing::UnitList::InPressure},
    std::pair{&Ui::TForm1::cbOutPressureUnits, sizing::UnitList::OutPressure},
    std::pair{&Ui::TForm1::cbHeatLoadUnits, sizing::UnitList::HeatLoad},
    std::pair{&Ui::TForm1::cbPressureDropUnits, sizing::UnitList::PressureDrop},
};

constexpr int kUnitItemHeight = 15;

// An input's default text with the user's decimal separator, so that the first Select sizes the
// defaults under any regional settings; under a comma they read 4, 3,8, 115, 70, 0,08 and 1. No
// default is large enough to need grouping.
QString DefaultText(std::string_view pointed, const QLocale& locale) {
  return QString::fromUtf8(pointed.data(), static_cast<qsizetype>(pointed.size()))
      .replace(QLatin1Char('.'), locale.decimalPoint());
}

// The stored form gives some labels the height of their character cell in pixels, the way the
// window's design measured fonts; Qt sizes a font by its em instead.
constexpr const char* kCellHeightProperty = "cellHeight";

bool FitsEveryText(const QFontMetrics& metrics, int width, const QStringList& texts) {
  return std::all_of(texts.begin(), texts.end(),
                     [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; });
}

bool Fits(const QFont& font, int cellHeight, int width, const QStringList& texts) {
  const QFontMetrics metrics(font);
  return metrics.height() <= cellHeight && FitsEveryText(metrics, width, texts);
}

QFont WithPixelSize(QFont font, int pixels) {
  font.setPixelSize(pixels);
  return font;
}

// Whether the font one pixel larger than `shown` is certain to be taller than the cell, told from
// fonts whose engines are loaded: each engine costs fontconfig's matching for its size, and every
// search ends with the size one pixel too large. A line's height is the ascent and the descent,
// each rounded to a whole pixel, and a scalable face's ascent and descent grow in proportion to the
// size. Where the loaded sizes do not bear this out, or a figure lies too near a half pixel to
// round for certain, the answer is no and the caller measures the larger size itself.
bool NextSizeCertainlyTaller(const QFont& present, const QFont& shown, int pixels, int cellHeight) {
  constexpr qreal kMargin = 1.0 / 32;  // of a pixel; an engine keeps its metrics in 64ths of one
  const QFontMetricsF base(present);
  const QFontMetricsF exact(shown);
  const qreal growth = static_cast<qreal>(pixels) / QFontInfo(present).pixelSize();
  const bool proportional = std::abs(exact.ascent() - base.ascent() * growth) < kMargin &&
                            std::abs(exact.descent() - base.descent() * growth) < kMargin;
  const bool roundedAsLines =
      qRound(exact.ascent()) + qRound(exact.descent()) == QFontMetrics(shown).height();
  if (!proportional || !roundedAsLines) return false;
  const qreal next = static_cast<qreal>(pixels + 1) / pixels;
  const qreal ascent = exact.ascent() * next;
  const qreal descent = exact.descent() * next;
  const auto roundsForCertain = [](qreal value) {
    return std::abs(value - std::floor(value) - 0.5) > kMargin;
  };
  return roundsForCertain(ascent) && roundsForCertain(descent) &&
         qRound(ascent) + qRound(descent) > cellHeight;
}

// The largest font whose lines fit the cell's height and in which every text fits the width. The
// default typeface is wider than the one the window was designed with; shrinking the font a little
// keeps every label and every unit whole within the design's geometry. Every size tried loads a
// font engine, which showed in the time to the first window, so the search starts at the size that
// linear scaling of the present font predicts, rather than at the cell's height, and goes down from
// there or, while the next size up may fit, up.
QFont LargestFittingFont(const QFont& present, int cellHeight, int width,
                         const QStringList& texts) {
  const QFontMetricsF metrics(present);
  qreal widest = 1;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  const qreal shrink = std::min(cellHeight / metrics.height(), width / widest);
  constexpr int kSmallest = 2;
  int pixels = std::clamp(static_cast<int>(QFontInfo(present).pixelSize() * shrink), kSmallest,
                          std::max(cellHeight, kSmallest));
  QFont fitting = WithPixelSize(present, pixels);
  if (!Fits(fitting, cellHeight, width, texts)) {
    while (pixels > kSmallest) {
      fitting = WithPixelSize(present, --pixels);
      if (Fits(fitting, cellHeight, width, texts)) break;
    }
    return fitting;
  }
  while (pixels < cellHeight && !NextSizeCertainlyTaller(present, fitting, pixels, cellHeight)) {
    QFont larger = WithPixelSize(present, pixels + 1);
    if (!Fits(larger, cellHeight, width, texts)) break;
    fitting = std::move(larger);
    ++pixels;
  }
  return fitting;
}

// The width a closed list gives the chosen entry: the style's text field, less the pixel that its
// label keeps free on either side.
int TextWidthOfClosedList(const QComboBox& list) {
  QStyleOptionComboBox option;
  option.initFrom(&list);
  option.editable = list.isEditable();
  option.frame = list.hasFrame();
  const QRect field = list.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                   QStyle::SC_ComboBoxEditField, &list);
  return field.width() - 2;
}

QStringList Entries(const QComboBox& list) {
  QStringList entries;
  for (int i = 0; i < list.count(); ++i) entries << list.itemText(i);
  return entries;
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

QFont ScaledFont(QFont font, qreal factor) {
  if (font.pixelSize() > 0) {
    font.setPixelSize(std::max(1, qRound(font.pixelSize() * factor)));
  } else {
    font.setPointSizeF(font.pointSizeF() * factor);
  }
  return font;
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
  // Return and Enter press a focused button, as on the platform the window's design comes from;
  // outside dialogs Qt's buttons answer them only when auto-default.
  for (QPushButton* const button : {ui->btnChoice, ui->btnPrint, ui->btnExit})
    button->setAutoDefault(true);
  FormCreate();
  DimResultOnInputChange();
}

TForm1::~TForm1() = default;

// The stored form holds no list entries and no default texts: the entries come from the sizing's
// unit tables, so the texts a user picks and the factors they select cannot drift apart, and the
// defaults depend on the user's settings. The fonts need the metrics of the typeface at hand, so
// they are sized here too.
void TForm1::FormCreate() {
  for (const auto& [member, list] : kUnitLists) {
    QComboBox* const comboBox = ui.get()->*member;
    for (const std::string_view entry : sizing::UnitEntries(list, sizing::Offer::WindowLists)) {
      comboBox->addItem(FromUtf8(entry));
    }
    comboBox->setCurrentIndex(0);
    comboBox->setItemDelegate(new FixedItemHeightDelegate(kUnitItemHeight, comboBox));
  }
  FitLabelFonts(1);
  FitUnitListFonts();
  WriteDefaultTexts();
}

// The labels whose stored form gives their character cell's height, at the window's scale.
void TForm1::FitLabelFonts(qreal scale) {
  for (QLabel* const label : findChildren<QLabel*>()) {
    const QVariant cellHeight = label->property(kCellHeightProperty);
    if (cellHeight.isValid()) {
      label->setFont(LargestFittingFont(label->font(), static_cast<int>(cellHeight.toInt() * scale),
                                        label->width(), {label->text()}));
    }
  }
}

// At the design's geometry the window's font cuts "Выберите величину" short in a closed list. The
// lists share their geometry and font, so one font, the largest in which every entry of every list
// fits the narrowest of them, serves all four and is searched for once: each size tried loads a
// font engine at start-up. It is never larger than the window's.
void TForm1::FitUnitListFonts() {
  QStringList entries;
  int width = std::numeric_limits<int>::max();
  for (const auto& [member, list] : kUnitLists) {
    const QComboBox& comboBox = *(ui.get()->*member);
    entries << Entries(comboBox);
    width = std::min(width, TextWidthOfClosedList(comboBox));
  }
  const QFont font = ui->cbInPressureUnits->font();
  const QFont fitting = LargestFittingFont(font, QFontMetrics(font).height(), width, entries);
  for (const auto& [member, list] : kUnitLists) (ui.get()->*member)->setFont(fitting);
}

void TForm1::WriteDefaultTexts() {
  const QLocale locale = QLocale::system();
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (QLineEdit* const edit = EditFor(row.name)) {
      edit->setText(DefaultText(row.defaultText, locale));
    }
  }
}

// Figures shown after their inputs changed are stale until the next run; dimmed, they are not
// copied by mistake.
void TForm1::DimResultOnInputChange() {
  const auto dim = [this] { ui->memoResult->ShowStale(true); };
  for (QLineEdit* const edit : Edits()) connect(edit, &QLineEdit::textChanged, this, dim);
  for (const auto& [member, list] : kUnitLists)
    connect(ui.get()->*member, &QComboBox::currentIndexChanged, this, dim);
}

// Placed when first shown, once the platform knows the frame it puts around the window.
void TForm1::showEvent(QShowEvent* event) {
  if (!placed) {
    PlaceOnScreen();
    placed = true;
  }
  QWidget::showEvent(event);
}

// Centred on the screen's free area, as the design has it, where it fits. A window larger than that
// area starts at its top-left corner, and one that still sticks out is shown smaller, at the
// largest scale that fits, though never below the design's own pixels (device pixel ratio 1): on a
// screen smaller than that the window's top-left part stays in view, with the description and the
// inputs.
void TForm1::PlaceOnScreen() {
  const QRect available = screen()->availableGeometry();
  const QSize frame = frameGeometry().size() - size();
  const qreal fit = std::min(static_cast<qreal>(available.width() - frame.width()) / width(),
                             static_cast<qreal>(available.height() - frame.height()) / height());
  if (fit < 1) ScaleBy(std::max(fit, 1 / devicePixelRatioF()));
  QRect framed = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size() + frame, available);
  framed.moveTopLeft(
      QPoint(std::max(framed.left(), available.left()), std::max(framed.top(), available.top())));
  move(framed.topLeft());  // a window's position is its frame's
}

// Every position, size and font of the window multiplied once by `factor`, as scaling with the
// screen's resolution does; an edge is rounded down, never out of the window.
void TForm1::ScaleBy(qreal factor) {
  const auto scaled = [factor](int length) { return static_cast<int>(length * factor); };
  std::vector<std::pair<QWidget*, QFont>> ownFonts;  // read before any font changes
  for (QWidget* const widget : findChildren<QWidget*>()) {
    if (widget->testAttribute(Qt::WA_SetFont)) ownFonts.emplace_back(widget, widget->font());
  }
  for (QWidget* const control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    const QRect area = control->geometry();
    control->setGeometry(
        QRect(QPoint(scaled(area.left()), scaled(area.top())),
              QPoint(scaled(area.right() + 1) - 1, scaled(area.bottom() + 1) - 1)));
  }
  setFixedSize(scaled(width()), scaled(height()));
  setFont(ScaledFont(font(), factor));
  for (const auto& [widget, own] : ownFonts) widget->setFont(ScaledFont(own, factor));
  // Type does not scale exactly: the fitted fonts are fitted again.
  FitLabelFonts(factor);
  FitUnitListFonts();
}

void TForm1::btnChoiceClick() {
  RunCommand([this] { ShowSizingOutcome(sizing::RunSizing(*this, state)); });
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

// The window's edits are those of sizing::kInputs that name one; the other inputs keep what an
// empty text means.
QLineEdit* TForm1::EditFor(sizing::InputName input) const {
  const std::string_view name = sizing::Row(input).windowEdit;
  if (name.empty()) return nullptr;
  return findChild<QLineEdit*>(FromUtf8(name));
}

std::vector<QLineEdit*> TForm1::Edits() const {
  std::vector<QLineEdit*> edits;
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (QLineEdit* const edit = EditFor(row.name)) edits.push_back(edit);
  }
  return edits;
}

QComboBox* TForm1::UnitListFor(sizing::UnitList list) const {
  return ui.get()->*kUnitLists[static_cast<std::size_t>(list)].first;
}

// The window's list positions become units here, at its edge: the sizing takes units.
sizing::SizingInputs TForm1::Inputs() const {
  sizing::SizingInputs inputs;
  for (const sizing::InputRow& row : sizing::kInputs) {
    if (const QLineEdit* const edit = EditFor(row.name)) {
      inputs.texts[static_cast<std::size_t>(row.name)] = edit->text().toStdString();
    }
  }
  for (const auto& [member, list] : kUnitLists)
    inputs.units[static_cast<std::size_t>(list)] =
        sizing::UnitAt(list, (ui.get()->*member)->currentIndex(), sizing::Offer::WindowLists);
  inputs.separators = NumberSeparators();
  return inputs;
}

// The user's settings as Qt read them from the environment at start-up: on this platform they hold
// for the program's life, so there is no change to watch. Asked here rather than stored, so the
// window keeps no copy of its own.
sizing::Separators TForm1::NumberSeparators() const {
  const QLocale locale = QLocale::system();
  return {FirstCodePoint(locale.decimalPoint()), FirstCodePoint(locale.groupSeparator())};
}

// Every run starts here, whatever ends it, so nothing of the run before stays shown.
void TForm1::ClearResult() {
  ui->memoResult->clear();
  ui->memoResult->ShowDesignWarnings({});
  ui->memoResult->ShowStale(false);
}

void TForm1::AppendResultLine(std::string_view line) {
  ui->memoResult->appendPlainText(FromUtf8(line));
}

void TForm1::ShowError(std::string_view message) { ShowErrorBox(this, FromUtf8(message)); }

std::string TForm1::UnitText(sizing::UnitList list) const {
  return UnitListFor(list)->currentText().toStdString();
}

// The failed checks, then what to install where the verdict's size alone does not say it, so that
// the nine lines are never left to stand for a design that does not close.
void TForm1::ShowSizingOutcome(const sizing::SizingOutcome& outcome) {
  std::vector<std::string> panel = outcome.warnings;
  if (outcome.installNote) panel.push_back(*outcome.installNote);
  ui->memoResult->ShowDesignWarnings(panel);
  TakeUserTo(outcome.refused);
}

// An edit's text is selected, so the correction can be typed over it at once.
void TForm1::TakeUserTo(const sizing::RefusedInput& input) {
  if (const auto* const edit = std::get_if<sizing::InputName>(&input)) {
    QLineEdit* const field = EditFor(*edit);
    if (field == nullptr) return;
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
  } else if (const auto* const list = std::get_if<sizing::UnitList>(&input)) {
    UnitListFor(*list)->setFocus(Qt::OtherFocusReason);
  }
}

void TForm1::SetReportSurroundings(report::Surroundings surroundings) {
  reportSurroundings = std::move(surroundings);
}

}  // namespace mainwindow
