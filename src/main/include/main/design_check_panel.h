#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QLabel;

namespace mainwindow {

// The failed design checks of the last sizing, in the manner of KDE's message widgets: a warning
// icon and the checks' texts, word-wrapped, on a warning-coloured panel. A failed check stops
// nothing, so it is no modal box; the result box places the panel over its free lower part.
class DesignCheckPanel final : public QWidget {
 public:
  explicit DesignCheckPanel(QWidget* resultBox);

  // Takes the texts and shows the panel, or hides it when there are none.
  void Show(const std::vector<std::string>& warnings);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* icon;
  QLabel* text;
};

}  // namespace mainwindow
