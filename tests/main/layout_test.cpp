/*
 * Checks the window as the fixture opens it, before a sizing: its frame, the controls' places,
 * texts and fonts, the Tab order and the unit lists. Most tests compare live controls, fetched by
 * name, with a table of expected values, under a trace that names the failing row. The font checks
 * share one method: the font in use must fit its space and the same font one pixel larger must
 * not, which pins the size exactly. Nothing here presses Select or Print, so the result box stays
 * empty throughout.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <algorithm>
#include <array>
#include <string_view>

#include "window_fixture.h"

namespace mainwindow::testing {
namespace {

using LayoutTest = WindowTest;

TEST_F(LayoutTest, WindowIsAFixedCentredFormWithItsCaption) {
  EXPECT_EQ(form.windowTitle(), "Регулирующий гидроэлеватор");
  EXPECT_EQ(form.size(), QSize(935, 448));
  // Equal minimum and maximum sizes are what stop the user from resizing the window. The places in
  // kControls are fixed pixels for this size: btnExit, for one, ends at 4 + 926 = 930 of 935
  // across and 421 + 25 = 446 of 448 down.
  EXPECT_EQ(form.minimumSize(), QSize(935, 448));
  EXPECT_EQ(form.maximumSize(), QSize(935, 448));

  const Qt::WindowFlags flags = form.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

  // Centred up to the few pixels by which the platform may shift a window for its frame.
  const QPoint offCentre = form.geometry().center() - form.screen()->availableGeometry().center();
  // The two offsets are added, so 2 px across with 2 px down passes, while 3 with 2 fails.
  EXPECT_LE(offCentre.manhattanLength(), 4) << offCentre.x() << ", " << offCentre.y();
}

// What one control must look like. A null text skips the text check, whereas "" demands an empty
// control, as for memoResult.
struct ControlRow {
  const char* name;
  QRect geometry;
  const char* text;  // nullptr for the unit lists and the description, checked on their own
  int cellHeight;    // of the font's lines, in pixels; 0: the window's own font; -1: a unit list
};

// Being negative, it matches neither font branch of the test that walks kControls.
constexpr int kUnitListFont = -1;  // fitted to the list's entries, checked on its own

const std::array kControls{
    ControlRow{"memoDescript", {4, 4, 510, 410}, nullptr, 0},
    ControlRow{"edInPressure", {744, 48, 48, 23}, "4", 0},
    ControlRow{"edOutPressure", {744, 72, 48, 23}, "3,8", 0},
    ControlRow{"edTemprHigh", {744, 96, 56, 23}, "115", 0},
    ControlRow{"edHeatLoad", {744, 120, 48, 23}, "0,08", 0},
    ControlRow{"edPressureDrop", {744, 144, 48, 23}, "1", 0},
    ControlRow{"edTemprLow", {824, 96, 40, 23}, "70", 0},
    ControlRow{"cbInPressureUnits", {794, 48, 136, 23}, nullptr, kUnitListFont},
    ControlRow{"cbOutPressureUnits", {794, 72, 136, 23}, nullptr, kUnitListFont},
    ControlRow{"cbHeatLoadUnits", {794, 120, 136, 23}, nullptr, kUnitListFont},
    ControlRow{"cbPressureDropUnits", {794, 144, 136, 23}, nullptr, kUnitListFont},
    ControlRow{"btnChoice", {520, 170, 412, 24}, "Подобрать", 0},
    ControlRow{"memoResult", {520, 198, 410, 190}, "", 0},
    ControlRow{"btnPrint", {520, 392, 410, 24}, "Распечатать результат подбора", 0},
    ControlRow{"btnExit", {4, 421, 926, 25}, "Выход", 0},
    ControlRow{"Label1", {592, 16, 261, 25}, "Введите исходные параметры", 19},
    ControlRow{"Label2", {520, 48, 199, 21}, "Давление на входе системы", 16},
    ControlRow{"Label3", {520, 72, 210, 21}, "Давление на выходе системы", 16},
    ControlRow{"Label4", {520, 96, 169, 21}, "Температурный график", 16},
    ControlRow{"Label5", {520, 120, 133, 21}, "Тепловая нагрузка", 16},
    ControlRow{"Label6", {520, 144, 176, 21}, "Сопротивление системы", 16},
    ControlRow{"Label7", {808, 96, 7, 23}, "/", 17},
};

// A control of another kind, such as a unit list, gives an empty string, so its row in kControls
// needs a null text.
QString ShownText(const QWidget& control) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(&control)) return edit->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  if (const auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (const auto* box = qobject_cast<const QPlainTextEdit*>(&control)) return box->toPlainText();
  return {};
}

// The height limit is the row's cellHeight, not the label's own height: Label1 is 25 px high, but
// its font's lines may take 19 at most. The width limit is the label's real width.
bool FitsLabel(const QWidget& label, const QFont& font, int cellHeight) {
  const QFontMetrics metrics(font);
  return metrics.height() <= cellHeight &&
         metrics.horizontalAdvance(ShownText(label)) <= label.width();
}

// Needs a font sized in pixels: pixelSize() is -1 for one sized in points, and adding 1 to that
// gives no usable size.
QFont Enlarged(QFont font) {
  font.setPixelSize(font.pixelSize() + 1);
  return font;
}

TEST_F(LayoutTest, EveryControlHasItsPlaceTextAndFont) {
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    const QWidget* const control = Find<QWidget>(row.name);
    ASSERT_NE(control, nullptr);
    // A widget's geometry is relative to its parent, so the next check means a place in the window
    // only if the window is the direct parent.
    EXPECT_EQ(control->parentWidget(), &form);
    EXPECT_EQ(control->geometry(), row.geometry);
    if (row.text != nullptr) {
      EXPECT_EQ(ShownText(*control), QString::fromUtf8(row.text));
    }
    if (row.cellHeight == 0) {
      EXPECT_EQ(control->font(), form.font());
    } else if (row.cellHeight > 0) {
      // The largest font whose lines fit the cell and whose text fits the label.
      EXPECT_TRUE(FitsLabel(*control, control->font(), row.cellHeight));
      // Without this, a font that is too small would pass, since it fits as well.
      EXPECT_FALSE(FitsLabel(*control, Enlarged(control->font()), row.cellHeight));
    }
  }
}

TEST_F(LayoutTest, OnlyTheHeadingIsRed) {
  EXPECT_EQ(Find<QLabel>("Label1")->palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_NE(Find<QLabel>("Label2")->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// Tab walks the controls in the window's order and passes through both text boxes, which would
// otherwise take Tab as a character.
TEST_F(LayoutTest, TabVisitsTheControlsInTheirOrder) {
  // The first name comes again at the end, so 15 presses of Tab must visit 15 controls and wrap
  // round to the start.
  const QStringList expected{"memoDescript",
                             "edInPressure",
                             "edOutPressure",
                             "edTemprHigh",
                             "edHeatLoad",
                             "edPressureDrop",
                             "edTemprLow",
                             "cbInPressureUnits",
                             "cbOutPressureUnits",
                             "cbHeatLoadUnits",
                             "cbPressureDropUnits",
                             "btnChoice",
                             "memoResult",
                             "btnPrint",
                             "btnExit",
                             "memoDescript"};
  const QString description = Find<QPlainTextEdit>("memoDescript")->toPlainText();
  Find<QWidget>("memoDescript")->setFocus();
  QStringList visited{QApplication::focusWidget()->objectName()};
  // The length of the list bounds the loop. A control that kept Tab for itself would be recorded
  // again and again and fail the comparison, not hang the test.
  while (visited.size() < expected.size()) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(visited, expected);
  EXPECT_EQ(Find<QPlainTextEdit>("memoDescript")->toPlainText(), description);
  EXPECT_TRUE(ResultBoxLines().isEmpty());
}

TEST_F(LayoutTest, TextBoxesWrapAtTheirWidthWithoutScrollBars) {
  for (const char* name : {"memoDescript", "memoResult"}) {
    SCOPED_TRACE(name);
    const QPlainTextEdit* const box = Find<QPlainTextEdit>(name);
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Hiding the bar does not stop the box from scrolling; text beyond its height can still be
    // reached.
    EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(box->isReadOnly());
  }
}

TEST_F(LayoutTest, DescriptionHoldsSixParagraphs) {
  const QStringList paragraphs = Find<QPlainTextEdit>("memoDescript")->toPlainText().split(u'\n');
  // Stops the test before the indexing below if paragraphs are missing. A line break at the end of
  // the text would count as an empty seventh paragraph and fail here too.
  ASSERT_EQ(paragraphs.size(), 6);
  EXPECT_TRUE(paragraphs[0].startsWith("Гидроэлеваторы регулирующие ЭН (52к718мт) являются"));
  EXPECT_TRUE(paragraphs[3].startsWith("РАБОЧАЯ СРЕДА: вода – до 150 С"));
  EXPECT_EQ(paragraphs[5],
            "Методика расчета основных размеров изложена в своде правил СП – 41-101-95 "
            "«Проектирование тепловых пунктов», ");
}

struct UnitListRow {
  const char* name;
  QStringList entries;
};

TEST_F(LayoutTest, UnitListsOfferTheTableEntriesStartingUnchosen) {
  // Entry 0 is the prompt, so real units start at index 1. The two pressure lists spell their last
  // unit differently, so each has its own row.
  const std::array rows{
      UnitListRow{"cbInPressureUnits", {"Выберите величину", "Бар", "МПа", "кг/см2"}},
      UnitListRow{"cbOutPressureUnits", {"Выберите величину", "Бар", "МПа", "кгс/см2"}},
      UnitListRow{"cbHeatLoadUnits", {"Выберите величину", "МВт", "Гкал/час"}},
      UnitListRow{"cbPressureDropUnits", {"Выберите величину", "м в.стб."}},
  };
  for (const UnitListRow& row : rows) {
    SCOPED_TRACE(row.name);
    const QComboBox* const list = Find<QComboBox>(row.name);
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) entries << list->itemText(i);
    EXPECT_EQ(entries, row.entries);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->currentText(), "Выберите величину");
    // Not editable: a list cannot hold a text that has no table entry.
    EXPECT_FALSE(list->isEditable());
    EXPECT_EQ(list->view()->sizeHintForRow(0), 15);
  }
}

// The width the style leaves the chosen entry in a closed list, as its label is drawn.
int TextWidthOfClosedList(const QComboBox& list) {
  // The option is filled by hand because the list's own initStyleOption() is protected.
  QStyleOptionComboBox option;
  option.initFrom(&list);
  option.frame = list.hasFrame();
  return list.style()
             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &list)
             .width() -
         2;
}

// Each list is shown in the largest font, no larger than the window's, in which each of its
// entries is whole when chosen.
TEST_F(LayoutTest, EveryEntryOfEveryListIsWholeInTheClosedList) {
  for (const char* name :
       {"cbInPressureUnits", "cbOutPressureUnits", "cbHeatLoadUnits", "cbPressureDropUnits"}) {
    SCOPED_TRACE(name);
    const QComboBox* const list = Find<QComboBox>(name);
    const int width = TextWidthOfClosedList(*list);
    // Takes the font as a parameter so that the same entries can be measured in the list's font
    // and in one a pixel larger.
    const auto widest = [list](const QFont& font) {
      int widest = 0;
      for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(list->itemText(i)));
      return widest;
    };
    EXPECT_LE(widest(list->font()), width);
    // At least one entry must be cut off at the next size, so it is the list's width that limits
    // the font here, not the window's font size.
    EXPECT_GT(widest(Enlarged(list->font())), width);
    EXPECT_LE(QFontMetrics(list->font()).height(), QFontMetrics(form.font()).height());
    // QFontInfo reports the font really used for drawing, which can differ from the one requested.
    EXPECT_GE(QFontInfo(list->font()).pixelSize(), 9) << "still readable";
  }
}

// Typing in a closed list still picks an entry by its first letters.
TEST_F(LayoutTest, TypingInAListPicksAnEntry) {
  QComboBox* const list = Find<QComboBox>("cbHeatLoadUnits");
  list->setFocus();
  // The list joins letters typed in quick succession into one search, here "Гк". Sending the
  // events directly handles the first before the second is made; the search goes by their text, so
  // the key code can stay unknown.
  for (const QString letter : {"Г", "к"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
    QApplication::sendEvent(list, &press);
  }
  EXPECT_EQ(list->currentText(), "Гкал/час");
}

}  // namespace
}  // namespace mainwindow::testing
