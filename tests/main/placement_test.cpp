// A window larger than the screen: at scale 1.5 on a 1280×800 screen the design's 935×448 would be
// 1403 pixels wide. It is shown whole, at the largest scale that fits.

#include <QScreen>
#include <QWindow>

#include "window_fixture.h"

namespace mainwindow::testing {
namespace {

using Placement = WindowTest;

TEST_F(Placement, FrameLiesWithinTheScreenAtTheLargestScaleThatFits) {
  ASSERT_EQ(form.windowHandle()->devicePixelRatio(), 1.5);
  const QRect available = form.screen()->availableGeometry();
  const QRect frame = form.frameGeometry();
  EXPECT_TRUE(available.contains(frame))
      << frame.x() << ", " << frame.y() << " " << frame.width() << "×" << frame.height();
  EXPECT_GE(frame.width(), available.width() - 1) << "the largest scale that fits";
  // Smaller than 1.5 times the design, never smaller than its own pixels.
  const QSize drawn = form.grab().size();
  EXPECT_LT(drawn.width(), 1403);
  EXPECT_GE(drawn.width(), 935);
  EXPECT_NEAR(static_cast<double>(drawn.height()) / drawn.width(), 448.0 / 935, 0.01);
  for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    EXPECT_TRUE(form.rect().contains(control->geometry())) << control->objectName().toStdString();
  }
}

// Smaller fonts too: the heading still fits its label.
TEST_F(Placement, TextsStayWholeAtTheSmallerScale) {
  const QLabel* heading = Find<QLabel>("Label1");
  EXPECT_LE(heading->fontMetrics().horizontalAdvance(heading->text()), heading->width());
  EXPECT_LT(heading->font().pixelSize(), 19);
}

}  // namespace
}  // namespace mainwindow::testing
