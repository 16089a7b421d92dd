#include "main/design_check_panel.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStringList>
#include <QStyle>

#include "sizing/messages.h"

namespace mainwindow {
namespace {

// KDE's message widgets take a warning's tone from the colour scheme's neutral colour, a role Qt's
// palette lacks; the tone is Breeze's, laid over the palette's base colour so that the panel
// follows a light or a dark palette and its text keeps the palette's own contrast.
const QColor kWarningTone(246, 116, 0);
constexpr qreal kToneOverBase = 0.2;
constexpr qreal kCornerRadius = 4;
constexpr int kInset = 1;  // the result box's own background around the panel
constexpr int kPadding = 3;
constexpr int kIconSize = 16;

const QString kAccessibleName = QString::fromUtf8(
    sizing::warning::kHeading.data(), static_cast<qsizetype>(sizing::warning::kHeading.size()));

QColor Blend(const QColor& under, const QColor& over, qreal share) {
  const auto mix = [share](qreal a, qreal b) { return a + (b - a) * share; };
  return QColor::fromRgbF(static_cast<float>(mix(under.redF(), over.redF())),
                          static_cast<float>(mix(under.greenF(), over.greenF())),
                          static_cast<float>(mix(under.blueF(), over.blueF())));
}

}  // namespace

DesignCheckPanel::DesignCheckPanel(QWidget* resultBox)
    : QWidget(resultBox), icon(new QLabel(this)), text(new QLabel(this)) {
  setObjectName(QStringLiteral("designWarning"));
  setAccessibleName(kAccessibleName);
  icon->setPixmap(style()
                      ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this)
                      .pixmap(QSize(kIconSize, kIconSize), devicePixelRatioF()));
  icon->setAlignment(Qt::AlignTop);
  icon->setAccessibleName(kAccessibleName);
  text->setTextFormat(Qt::PlainText);
  text->setWordWrap(true);
  text->setForegroundRole(QPalette::Text);
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* const row = new QHBoxLayout(this);
  constexpr int kMargin = kInset + kPadding;
  row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  row->setSpacing(kPadding + 2);
  row->addWidget(icon, 0, Qt::AlignTop);
  row->addWidget(text, 1);
  hide();
}

void DesignCheckPanel::Show(const std::vector<std::string>& warnings) {
  if (warnings.empty()) return hide();
  QStringList lines;
  for (const std::string& warning : warnings) lines << QString::fromStdString(warning);
  text->setText(lines.join(u'\n'));
  setAccessibleDescription(text->text());
  show();
  QAccessibleEvent alert(this, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

void DesignCheckPanel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QColor base = palette().color(QPalette::Base);
  painter.fillRect(rect(), base);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(kWarningTone);
  painter.setBrush(Blend(base, kWarningTone, kToneOverBase));
  const qreal edge = kInset + 0.5;  // a line of one pixel on whole pixels
  painter.drawRoundedRect(QRectF(rect()).adjusted(edge, edge, -edge, -edge), kCornerRadius,
                          kCornerRadius);
}

}  // namespace mainwindow
