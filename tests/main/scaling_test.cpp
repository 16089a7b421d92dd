#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <QWindow>

#include "window_fixture.h"

// Run by CTest with the screen scaled by 1.5, as on a screen of 144 pixels per inch. The layout is
// given in 96-dpi pixels; what reaches the screen must be one and a half times as large.
namespace mainwindow::testing {
namespace {

using Scaling = WindowTest;

constexpr qreal kScale = 1.5;

// The number of pixel rows in which the image has ink of the given colour.
int InkRows(const QImage& image, QColor ink) {
  int rows = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) == ink) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST_F(Scaling, WindowAndEveryControlAreDrawnOneAndAHalfTimesAsLarge) {
  ASSERT_EQ(form.windowHandle()->devicePixelRatio(), kScale);
  EXPECT_EQ(form.size(), QSize(935, 448));
  EXPECT_EQ(form.grab().size(), QSize(1403, 672));
  for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    SCOPED_TRACE(control->objectName().toStdString());
    const QSize drawn = control->grab().size();
    EXPECT_NEAR(drawn.width(), control->width() * kScale, 1);
    EXPECT_NEAR(drawn.height(), control->height() * kScale, 1);
  }
}

// The heading's red letters, drawn once at the screen's scale and once at 96 dpi.
TEST_F(Scaling, FontsGrowWithTheScreen) {
  QLabel* const heading = Find<QLabel>("Label1");
  QImage unscaled(heading->size(), QImage::Format_RGB32);
  unscaled.fill(heading->palette().color(QPalette::Window));
  {
    QPainter painter(&unscaled);
    heading->render(&painter);
  }
  const QImage scaled = heading->grab().toImage().convertToFormat(QImage::Format_RGB32);

  const int unscaledRows = InkRows(unscaled, Qt::red);
  ASSERT_GT(unscaledRows, 10);
  EXPECT_NEAR(InkRows(scaled, Qt::red), unscaledRows * kScale, 2);
}

// The design checks stay whole and readable: the panel takes the box's free lower part at any
// scale, and every line of the result stays in view above it.
TEST_F(Scaling, DesignWarningFitsBelowTheNineLines) {
  ChooseUnits(kFirstExampleUnits);
  PressSelect();
  ASSERT_TRUE(DesignWarning()->isVisible());
  EXPECT_EQ(DesignWarningText(),
            "Располагаемого перепада недостаточно: 2,04 м при необходимых 4,54 м");
  EXPECT_LT(BottomOfLastResultLine(), DesignWarning()->geometry().top());
  EXPECT_EQ(Find<QPlainTextEdit>("memoResult")->verticalScrollBar()->value(), 0);
  const QSize drawn = DesignWarning()->grab().size();
  EXPECT_NEAR(drawn.height(), DesignWarning()->height() * kScale, 1);
}

}  // namespace
}  // namespace mainwindow::testing
