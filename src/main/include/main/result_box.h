#pragma once

#include <QPlainTextEdit>
#include <string>
#include <vector>

namespace mainwindow {

class DesignCheckPanel;

// The result box: the sizing's lines, and over its free lower part the failed design checks.
class ResultBox final : public QPlainTextEdit {
 public:
  explicit ResultBox(QWidget* parent = nullptr);

  // Shows the failed checks' texts at the bottom of the box, or hides them when there are none.
  void ShowDesignWarnings(const std::vector<std::string>& warnings);

  // Stale lines, whose inputs have changed since, are drawn in the palette's disabled text colour;
  // they stay as they are and can still be selected.
  void ShowStale(bool stale);

 private:
  DesignCheckPanel& CheckPanel();

  // Built at the first failed check rather than with the box: its warning icon costs a search of
  // the icon theme, which would delay the first window of every start for a panel most never see.
  DesignCheckPanel* checkPanel = nullptr;
};

}  // namespace mainwindow
