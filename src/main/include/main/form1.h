#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "report/report.h"
#include "sizing/sizing.h"

namespace Ui {
class TForm1;
}

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QShowEvent;

namespace mainwindow {

// The program's one window: the description of the device, the inputs with their unit lists, the
// result box and the three commands. It owns the figures of the sizing, since it lives as long as
// the program does, and it is what the sizing and the report read and write.
class TForm1 : public QWidget, public report::ReportHost {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  sizing::SizingInputs Inputs() const override;
  // The user's regional separators, with which the sizing reads and writes figures.
  sizing::Separators NumberSeparators() const;
  void ClearResult() override;
  void AppendResultLine(std::string_view line) override;
  void ShowError(std::string_view message) override;

  std::string UnitText(sizing::UnitList list) const override;
  // What a sizing found besides its lines: the failed design checks of a complete run, and, once
  // a refusal's box has closed, the input the refusal is about, which takes the focus.
  void ShowSizingOutcome(const sizing::SizingOutcome& outcome) override;

  // Where Print saves and what opens the saved file: the desktop's unless a test gives its own.
  void SetReportSurroundings(report::Surroundings surroundings);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void FormCreate();
  void btnChoiceClick();
  void btnPrintClick();
  void btnExitClick();

  void WriteDefaultTexts();
  void FitLabelFonts(qreal scale);
  void FitUnitListFonts();
  void DimResultOnInputChange();
  void TakeUserTo(const sizing::RefusedInput& input);

  QLineEdit* EditFor(sizing::InputName input) const;
  std::vector<QLineEdit*> Edits() const;
  QComboBox* UnitListFor(sizing::UnitList list) const;
  void PlaceOnScreen();
  void ScaleBy(qreal factor);

  std::unique_ptr<Ui::TForm1> ui;
  sizing::SizingState state;
  report::Surroundings reportSurroundings = report::SystemSurroundings();
  bool placed = false;
};

}  // namespace mainwindow
