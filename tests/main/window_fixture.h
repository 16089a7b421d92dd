#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <array>
#include <functional>

#include "first_worked_example.h"
#include "main/form1.h"
#include "modal_box.h"
#include "qstring_printer.h"

namespace mainwindow::testing {

// Positions in the unit lists: inlet, outlet, heat load, resistance.
using UnitPositions = std::array<int, 4>;

inline constexpr UnitPositions kFirstExampleUnits = first_example::kUnitPositions;

inline QStringList FirstExampleLines() {
  QStringList lines;
  for (const std::string_view line : first_example::kLines)
    lines.append(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())));
  return lines;
}
inline const QStringList kFirstExampleLines = FirstExampleLines();

// A freshly created, shown window, driven through its controls as a user would. Every box it
// opens is answered with OK unless the test chooses another answer, so no test can hang on one.
class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  template <class Control>
  Control* Find(const char* name) const {
    auto* const control = form.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  void ChooseUnits(const UnitPositions& positions) const {
    constexpr std::array kLists{"cbInPressureUnits", "cbOutPressureUnits", "cbHeatLoadUnits",
                                "cbPressureDropUnits"};
    for (std::size_t i = 0; i < kLists.size(); ++i)
      Find<QComboBox>(kLists[i])->setCurrentIndex(positions[i]);
  }

  void Type(const char* edit, const QString& text) const {
    QLineEdit* const field = Find<QLineEdit>(edit);
    field->clear();
    QTest::keyClicks(field, text);
  }

  void PressSelect() const { QTest::mouseClick(Find<QPushButton>("btnChoice"), Qt::LeftButton); }

  // The result box's lines as the user sees them.
  QStringList ResultBoxLines() const {
    const QString text = Find<QPlainTextEdit>("memoResult")->toPlainText();
    return text.isEmpty() ? QStringList{} : text.split(u'\n');
  }

  // Where the result box draws its text's last line, in the box's coordinates.
  int BottomOfLastResultLine() const {
    QPlainTextEdit* const box = Find<QPlainTextEdit>("memoResult");
    QTextCursor end(box->document());
    end.movePosition(QTextCursor::End);
    return box->viewport()->mapTo(box, box->cursorRect(end).bottomLeft()).y();
  }

  // The panel of failed design checks over the result box, and the texts it shows.
  QWidget* DesignWarning() const { return Find<QWidget>("designWarning"); }
  QString DesignWarningText() const {
    for (const QLabel* label : DesignWarning()->findChildren<QLabel*>()) {
      if (!label->text().isEmpty()) return label->text();
    }
    return {};
  }

  ModalBoxAnswerer boxes{ClickButton("&OK")};
  TForm1 form;
};

// Runs an action as the first thing of the application's event loop and returns the loop's code.
inline int ExitCodeOfEventLoopAfter(QObject* context, const std::function<void()>& action) {
  QTimer::singleShot(0, context, action);
  return QApplication::exec();
}

}  // namespace mainwindow::testing
