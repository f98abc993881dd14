#pragma once
// Window tests find a window's controls by their object names, read where
// they stand, and act on them as a user does: typing into a field, dropping
// a file on a button.

#include <filesystem>
#include <vector>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMimeData>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QtTest>

// A namespace of their own, as test::box is already the page box of the PDF
// builder; a test names the helpers it uses.
namespace orvane::test::controls {

inline QCheckBox* box(QWidget* w, const char* name) {
    return w->findChild<QCheckBox*>(QString::fromLatin1(name));
}
inline QLineEdit* field(QWidget* w, const char* name) {
    return w->findChild<QLineEdit*>(QString::fromLatin1(name));
}
inline QLabel* label(QWidget* w, const char* name) {
    return w->findChild<QLabel*>(QString::fromLatin1(name));
}
inline QComboBox* popup(QWidget* w, const char* name) {
    return w->findChild<QComboBox*>(QString::fromLatin1(name));
}
inline QPushButton* button(QWidget* w, const char* name) {
    return w->findChild<QPushButton*>(QString::fromLatin1(name));
}
inline QRadioButton* radio(QWidget* w, const char* name) {
    return w->findChild<QRadioButton*>(QString::fromLatin1(name));
}
inline QWidget* control(QWidget* w, const char* name) {
    return w->findChild<QWidget*>(QString::fromLatin1(name));
}

// A control's place in the window's content area.
inline QRect place_of(QWidget* window, QWidget* c) { return {c->mapTo(window, QPoint(0, 0)), c->size()}; }

// The place of the control of that name; an empty rectangle when there is
// none, so a renamed control fails the comparison instead of crashing it.
inline QRect place_of(QWidget* window, const char* name) {
    QWidget* c = control(window, name);
    return c ? place_of(window, c) : QRect();
}

// Every shown control placed directly on a tab's page lies wholly inside
// `area` of the window; a control that leaves it fails the test by its name.
inline void check_controls_inside(QWidget* window, QWidget* page, const QRect& area) {
    for (QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (c->isHidden()) continue;
        QVERIFY2(area.contains(place_of(window, c)), qPrintable(c->objectName()));
    }
}

// What a field or label shows; a missing control reads as "<no name>", so a
// renamed control fails the comparison instead of crashing the test.
inline QString text_of(QWidget* w, const char* name) {
    if (auto* f = field(w, name)) return f->text();
    if (auto* l = w->findChild<QLabel*>(QString::fromLatin1(name))) return l->text();
    return QStringLiteral("<no %1>").arg(QString::fromLatin1(name));
}

// Types a text into a field as a user does, replacing what it held.
inline void type_into(QWidget* w, const char* name, const QString& text) {
    QLineEdit* f = field(w, name);
    f->selectAll();
    if (text.isEmpty())
        QTest::keyClick(f, Qt::Key_Backspace);
    else
        QTest::keyClicks(f, text);
}

// Gives a field the focus, selects what it holds and types over it; the
// field finishes its edit when the focus later moves on.
inline void type_into(QLineEdit* f, const QString& text) {
    f->setFocus();
    f->selectAll();
    QTest::keyClicks(f, text);
}

// Clicks into a field, as a user does, so that the focus moves to it by the
// click; selects all it holds (the field's own select-on-focus, else Ctrl+A)
// and types the text over it, the empty text clearing it. The field keeps
// the focus: the user's next Tab or click takes it away.
inline void click_and_type(QLineEdit* f, const QString& text) {
    QTest::mouseClick(f, Qt::LeftButton);
    QCoreApplication::processEvents();
    if (f->selectedText() != f->text()) QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    if (!text.isEmpty())
        QTest::keyClicks(f, text);
    else if (!f->text().isEmpty())
        QTest::keyClick(f, Qt::Key_Backspace);
}

// Drags local files onto a control and drops them there.
inline void drop_files(QWidget* target, const std::vector<std::filesystem::path>& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const auto& f : files) urls << QUrl::fromLocalFile(QString::fromStdString(f.string()));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &dropped);
}

inline void drop_file(QWidget* target, const std::filesystem::path& file) { drop_files(target, {file}); }

// A drag of one local file over a control, then its drop when `drop`; the
// caption colour the drag left.
inline QColor drag_over(QWidget* target, const std::filesystem::path& file, bool drop) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    const QColor colour = target->palette().color(QPalette::ButtonText);
    if (drop) {
        QDropEvent dropped(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropped);
    }
    return colour;
}

}  // namespace orvane::test::controls
