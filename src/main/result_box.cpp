#include "main/result_box.h"

#include <QPalette>
#include <QScrollBar>

#include "main/design_check_panel.h"

namespace mainwindow {

ResultBox::ResultBox(QWidget* parent) : QPlainTextEdit(parent) {}

DesignCheckPanel& ResultBox::CheckPanel() {
  if (checkPanel == nullptr) checkPanel = new DesignCheckPanel(this);
  return *checkPanel;
}

// The checks take the box's lower part only as far as its lines leave it free: the text area ends
// above them, so they never cover a line. When the lines need more room, the box shows their end,
// the verdict the checks qualify; the first lines are a scroll away.
void ResultBox::ShowDesignWarnings(const std::vector<std::string>& warnings) {
  if (warnings.empty()) {
    if (checkPanel != nullptr) checkPanel->hide();
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  DesignCheckPanel& panel = CheckPanel();
  panel.Show(warnings);
  const QRect inside = contentsRect();
  const int height = panel.heightForWidth(inside.width());
  panel.setGeometry(inside.left(), inside.bottom() + 1 - height, inside.width(), height);
  setViewportMargins(0, 0, 0, height);
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// An empty palette gives the box back the window's.
void ResultBox::ShowStale(bool stale) {
  QPalette palette;
  if (stale) {
    const QColor disabledText = this->palette().color(QPalette::Disabled, QPalette::Text);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
      palette.setColor(group, QPalette::Text, disabledText);
  }
  setPalette(palette);
}

}  // namespace mainwindow
