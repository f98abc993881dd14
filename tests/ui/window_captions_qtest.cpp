// Every window of the window table and every dialog of the dialog table,
// opened in its opening state and in each state one click on a check box or
// radio button reaches: no visible label or button lies outside its parent,
// none has a caption wider than its box at the font it is drawn with, and no
// button caption holds a lone "&" (which Qt would draw as a shortcut mark).

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QtTest>

#include "support/qt_modal.h"
#include "tools/window_registry.h"
#include "ui/caption_fit.h"
#include "ui/tool_window.h"
#include "ui/tool_windows.h"

using orvane::app_state;

namespace {

bool is_checked_control(const QWidget* w) {
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QPushButton*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w);
}

QString caption_of(const QWidget* w) {
    if (const auto* l = qobject_cast<const QLabel*>(w)) return l->text();
    return static_cast<const QAbstractButton*>(w)->text();
}

QString name_of(const QWidget* w) {
    const QString name =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name + QStringLiteral(" \"") + caption_of(w) + QStringLiteral("\"");
}

// The caption as Qt draws it on a button: "&&" is "&", a lone "&" vanishes.
QString drawn_button_text(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        else if (caption[i] == u'&')
            continue;
        out += caption[i];
    }
    return out;
}

// Measured here on its own, from the control's box and the style's parts,
// so that the window rule is checked against something it does not share.
bool caption_fits_box(const QWidget* w) {
    const QString caption = caption_of(w);
    if (caption.isEmpty()) return true;
    const QFontMetrics fm(w->font());
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        if (!l->pixmap().isNull() || Qt::mightBeRichText(caption) || l->textFormat() == Qt::RichText)
            return true;
        const QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        if (l->wordWrap())
            return fm.boundingRect(box.adjusted(0, 0, 0, 100000), Qt::TextWordWrap, caption).height() <=
                   box.height();
        return fm.size(0, caption).width() <= box.width();
    }
    const int text = fm.horizontalAdvance(drawn_button_text(caption));
    const QStyle* style = w->style();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        const bool check = qobject_cast<const QCheckBox*>(w) != nullptr;
        const int indicator = style->pixelMetric(
            check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth, nullptr, w);
        const int spacing = style->pixelMetric(
            check ? QStyle::PM_CheckBoxLabelSpacing : QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
        return text <= w->width() - indicator - spacing;
    }
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    return text <= w->width() - 2 * frame;
}

// Every fault of the visible captions and buttons of `window`, one line each.
QStringList caption_faults(QWidget* window) {
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisible() || !is_checked_control(w)) continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            faults << name_of(w) + QStringLiteral(" lies outside its parent (%1,%2 %3x%4 in %5x%6)")
                                       .arg(w->x())
                                       .arg(w->y())
                                       .arg(w->width())
                                       .arg(w->height())
                                       .arg(w->parentWidget()->width())
                                       .arg(w->parentWidget()->height());
        if (!caption_fits_box(w)) faults << name_of(w) + QStringLiteral(" is wider than its box");
        if (!qobject_cast<const QLabel*>(w) && orvane::ui::has_lone_ampersand(caption_of(w)))
            faults << name_of(w) + QStringLiteral(" holds a lone &");
    }
    return faults;
}

// Draws the window, as the screen would, before it is measured.
void settle(QWidget* window) {
    QApplication::processEvents();
    (void)window->grab();
    QApplication::processEvents();
}

// With ORVANE_SHOTS naming a folder, each window is saved there as a picture
// in its opening state, and the captions the rule drew smaller or cut are
// listed, for a person to look at.
void record_for_review(QWidget* window, const QString& name) {
    const QString folder = qEnvironmentVariable("ORVANE_SHOTS");
    if (folder.isEmpty()) return;
    window->grab().save(folder + QStringLiteral("/") + name + QStringLiteral(".png"));
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !is_checked_control(w)) continue;
        const int chosen = w->property("orvane_caption_points").toInt();
        const int drawn = w->property("orvane_caption_drawn").toInt();
        const QString full = w->property("orvane_caption_full").toString();
        if (!full.isEmpty() && caption_of(w) != full)
            qInfo("%s: elided %s (full: \"%s\")", qPrintable(name), qPrintable(name_of(w)), qPrintable(full));
        else if (chosen != drawn)
            qInfo("%s: shrunk %s from %d to %d %s", qPrintable(name), qPrintable(name_of(w)),
                  std::abs(chosen), std::abs(drawn), chosen > 0 ? "pt" : "px");
    }
}

// Closes every message box or dialog a click opens.
class modal_closer {
public:
    explicit modal_closer(QWidget* keep) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [keep] {
            QWidget* m = QApplication::activeModalWidget();
            if (m && m != keep && m->isVisible()) orvane::test::close_modal(m);
        });
        timer_.start();
    }

private:
    QTimer timer_;
};

// The window's faults in its opening state and after each one-click change
// of a check box or radio button.
QStringList faults_in_every_state(QWidget* window, const QString& name = QStringLiteral("window")) {
    window->show();
    settle(window);
    record_for_review(window, name);
    QStringList faults;
    for (const QString& f : caption_faults(window)) faults << QStringLiteral("opening: ") + f;

    modal_closer closer(window);
    QList<QPointer<QAbstractButton>> switches;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b)) && b->window() == window &&
            b->isVisible() && b->isEnabled())
            switches << b;
    for (const QPointer<QAbstractButton>& b : switches) {
        if (!b || !b->isVisible() || !b->isEnabled() || !window->isVisible()) continue;
        // The radio button that was on goes back on afterwards.
        QPointer<QAbstractButton> was_on;
        if (qobject_cast<QRadioButton*>(b.data()) && !b->isChecked())
            for (auto* sibling : b->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                if (sibling->isChecked()) was_on = sibling;
        const QString what = name_of(b);
        b->click();
        settle(window);
        for (const QString& f : caption_faults(window))
            if (!faults.contains(QStringLiteral("opening: ") + f))
                faults << QStringLiteral("after ") + what + ": " + f;
        if (qobject_cast<QCheckBox*>(b.data()))
            b->click();
        else if (was_on)
            was_on->click();
        settle(window);
    }
    return faults;
}

}  // namespace

class window_captions_test : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { orvane::tools::register_windows(); }

    void every_registered_window_fits_its_captions_on_its_panel_data() {
        QTest::addColumn<QString>("key");
        for (const std::string& key : orvane::ui::registered_window_keys())
            QTest::newRow(key.c_str()) << QString::fromStdString(key);
    }
    void every_registered_window_fits_its_captions_on_its_panel() {
        QFETCH(QString, key);
        app_state state;
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        const QStringList faults = faults_in_every_state(window.get(), key);
        window->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // A window that takes dropped files in its action button names its file
    // field and says under the button what the button takes.
    void every_drop_target_names_its_file_field_and_shows_the_drop_hint_data() {
        QTest::addColumn<QString>("key");
        for (const std::string& key : orvane::ui::registered_window_keys())
            QTest::newRow(key.c_str()) << QString::fromStdString(key);
    }
    void every_drop_target_names_its_file_field_and_shows_the_drop_hint() {
        QFETCH(QString, key);
        app_state state;
        auto window = orvane::ui::make_registered_window(key.toStdString(), nullptr, state);
        QVERIFY(window);
        auto* tool = dynamic_cast<orvane::ui::tool_window*>(window.get());
        if (!tool) QSKIP("not a tool window");
        tool->show();
        settle(tool);
        if (!tool->pdf_file()->isVisible() || !tool->action_button()->isVisible() ||
            !tool->action_button()->acceptDrops())
            QSKIP("no file field or no drop target");
        bool named = false, hinted = false;
        for (QLabel* l : tool->findChildren<QLabel*>()) {
            if (!l->isVisible()) continue;
            named = named || l->text() == QStringLiteral("PDF Filename");
            hinted = hinted || l->text().startsWith(QStringLiteral("Drop pdf files")) ||
                     l->toolTip().startsWith(QStringLiteral("Drop pdf files"));
        }
        tool->hide();
        QVERIFY2(named, "no \"PDF Filename\" caption");
        QVERIFY2(hinted, "no drop hint");
    }

    void every_registered_dialog_fits_its_captions_data() {
        QTest::addColumn<QString>("name");
        const auto names = orvane::ui::registered_dialog_names();
        QVERIFY(!names.empty());
        for (const std::string& name : names) QTest::newRow(name.c_str()) << QString::fromStdString(name);
    }
    void every_registered_dialog_fits_its_captions() {
        QFETCH(QString, name);
        app_state state;
        auto dialog = orvane::ui::make_registered_dialog(name.toStdString(), nullptr, state);
        QVERIFY(dialog);
        const QStringList faults = faults_in_every_state(dialog.get(), QStringLiteral("dialog_") + name);
        dialog->hide();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
    }

    // The check itself: a panel with one caption lengthened past its box,
    // one control moved off the panel, a button with a lone "&", and a check
    // box whose tick shows a control that lies off the panel.
    void the_check_finds_each_kind_of_fault() {
        QWidget window;
        window.setFixedSize(300, 200);
        auto* panel = new QWidget(&window);
        panel->setGeometry(10, 10, 280, 180);
        auto* fits = new QLabel(QStringLiteral("Sides"), panel);
        fits->setObjectName(QStringLiteral("fits"));
        fits->setGeometry(10, 10, 100, 20);
        window.show();
        settle(&window);
        QCOMPARE(caption_faults(&window), QStringList());

        fits->setText(
            QStringLiteral("Drop pdf files into the above button or Click the button to select pdf files"));
        settle(&window);
        QCOMPARE(caption_faults(&window).size(), 1);
        QVERIFY(caption_faults(&window).front().contains(QStringLiteral("wider than its box")));
        fits->setText(QStringLiteral("Sides"));

        fits->move(-28, 10);
        QCOMPARE(caption_faults(&window).size(), 1);
        QVERIFY(caption_faults(&window).front().contains(QStringLiteral("outside its parent")));
        fits->move(10, 10);

        auto* amp = new QCheckBox(QStringLiteral("Odd & Even"), panel);
        amp->setGeometry(10, 40, 250, 20);
        amp->show();
        QCOMPARE(caption_faults(&window).size(), 1);
        QVERIFY(caption_faults(&window).front().contains(QStringLiteral("lone &")));
        amp->setText(QStringLiteral("Odd && Even"));
        QCOMPARE(caption_faults(&window), QStringList());

        auto* off = new QPushButton(QStringLiteral("Go"), panel);
        off->setGeometry(250, 170, 80, 20);
        off->hide();
        QObject::connect(amp, &QCheckBox::toggled, off, &QWidget::setVisible);
        const QStringList faults = faults_in_every_state(&window);
        QCOMPARE(faults.size(), 1);
        QVERIFY(faults.front().startsWith(QStringLiteral("after ")));
        QVERIFY(faults.front().contains(QStringLiteral("outside its parent")));
    }

    // The rule: a caption wider than its box is drawn smaller, down to the
    // floor, and only then elided with the whole caption as its tooltip; a
    // caption changed later is fitted again, and a box that fits keeps the
    // window's font.
    void the_rule_shrinks_then_elides_and_refits_a_changed_caption() {
        QWidget window;
        window.setFixedSize(500, 200);
        orvane::ui::fit_captions(&window);
        const QString hint =
            QStringLiteral("Drop pdf files into the above button or Click the button to select pdf files");
        auto* wide = new QLabel(hint, &window);
        wide->setGeometry(10, 10, 396, 20);
        auto* narrow = new QPushButton(hint, &window);
        narrow->setGeometry(10, 40, 120, 20);
        auto* roomy = new QCheckBox(QStringLiteral("Circle"), &window);
        roomy->setGeometry(10, 70, 200, 20);
        const int window_points = window.font().pointSize();
        window.show();
        settle(&window);

        QVERIFY(QFontMetrics(window.font()).horizontalAdvance(hint) > 396);
        QCOMPARE(wide->text(), hint);
        QVERIFY(wide->font().pointSize() < window_points);
        QVERIFY(wide->font().pointSize() >= orvane::ui::caption_floor_points);
        QVERIFY(wide->toolTip().isEmpty());

        QCOMPARE(narrow->font().pointSize(), orvane::ui::caption_floor_points);
        QVERIFY(narrow->text() != hint);
        QVERIFY(narrow->text().endsWith(QChar(0x2026)));
        QCOMPARE(narrow->toolTip(), hint);

        QCOMPARE(roomy->font().pointSize(), window_points);
        QCOMPARE(caption_faults(&window), QStringList());

        // A short caption set later gets its full size back and loses the tooltip.
        narrow->setText(QStringLiteral("Go"));
        settle(&window);
        QCOMPARE(narrow->text(), QStringLiteral("Go"));
        QCOMPARE(narrow->font().pointSize(), window_points);
        QVERIFY(narrow->toolTip().isEmpty());
        // A long one set later is fitted again.
        roomy->setText(QStringLiteral("Interleave Files as Odd && Even and then some more words"));
        settle(&window);
        QVERIFY(roomy->font().pointSize() < window_points);
        QCOMPARE(caption_faults(&window), QStringList());
        QVERIFY(roomy->text().contains(QStringLiteral("&&")));
    }
};

QTEST_MAIN(window_captions_test)
#include "window_captions_qtest.moc"
