#include "ui/message_fit.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextOption>

namespace orvane::ui {

namespace {

// The widest a message's text runs before it wraps, and the tallest screen
// a box is sized for.
constexpr int text_width_limit = 560;
constexpr int screen_height_limit = 1200;

}  // namespace

void fit_message_text(QMessageBox& box) {
    box.setTextFormat(Qt::PlainText);
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!label || !grid || grid->indexOf(label) < 0) return;
    const QRect screen = box.screen()->availableGeometry();
    const int width = std::max(200, std::min(text_width_limit, screen.width() - 120));
    const int height_cap = std::min(screen.height(), screen_height_limit) / 2;
    const QRect needed =
        QFontMetrics(label->font()).boundingRect(QRect(0, 0, width, 1 << 24), Qt::TextWordWrap, box.text());
    if (needed.width() <= width && needed.height() <= height_cap) return;

    auto* view = new QTextEdit(&box);
    view->setObjectName(QStringLiteral("message_text"));
    view->setReadOnly(true);
    view->setAcceptRichText(false);
    view->setFrameShape(QFrame::NoFrame);
    view->setLineWrapMode(QTextEdit::WidgetWidth);
    view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFont(label->font());
    // Drawn on the box's own background, as the label it stands for.
    QPalette colours = view->palette();
    colours.setColor(QPalette::Base, box.palette().color(QPalette::Window));
    view->setPalette(colours);
    view->setPlainText(box.text());
    // Measured on a document of its own: the view lays its text out only
    // once it has its size.
    QTextDocument measure;
    measure.setDefaultFont(label->font());
    measure.setDocumentMargin(view->document()->documentMargin());
    QTextOption wrap;
    wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    measure.setDefaultTextOption(wrap);
    measure.setPlainText(box.text());
    measure.setTextWidth(width);
    const int text_height = static_cast<int>(std::ceil(measure.size().height())) + 2;
    const int bar = view->verticalScrollBar()->sizeHint().width();
    view->setFixedSize(width + bar, std::min(text_height, height_cap));
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    label->hide();
    grid->addWidget(view, row, column, rows, columns);
}

}  // namespace orvane::ui
