#pragma once
// Whether a help text names the controls its window has, by their captions:
// every name the text quotes ("..." or “...”) is the caption of a control of
// the window, and of the kind the text's verb asks for: what it says to
// tick is a check box, what it says to choose a popup row or a radio
// button, what it says to click or press a button or a clickable label. The
// verb is the last of these before the name in its sentence.

#include <set>
#include <string>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

namespace orvane::test {

// The faults of `help` against `window`'s controls, one line each ("tick
// \"Combine JPEGS as\": no check box has that caption"); empty when every
// quoted name is a caption. `not_controls` are quoted names that name no
// control (a file name's suffix).
inline QStringList help_names_faults(const QWidget& window, const QString& help,
                                     const std::set<QString>& not_controls = {}) {
    enum kind { any, tick, choose, click };
    // The captions of the window's controls by kind; a doubled "&" shows one.
    std::set<QString> ticks, chooses, clicks, all;
    auto caption = [](QString t) { return t.replace(QStringLiteral("&&"), QStringLiteral("&")); };
    for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
        const QString t = caption(b->text());
        all.insert(t);
        if (qobject_cast<const QCheckBox*>(b))
            ticks.insert(t);
        else if (qobject_cast<const QRadioButton*>(b))
            chooses.insert(t);
        else
            clicks.insert(t);
    }
    for (const QLabel* l : window.findChildren<QLabel*>()) {
        all.insert(l->text());
        clicks.insert(l->text());
    }
    for (const QComboBox* c : window.findChildren<QComboBox*>()) {
        for (int i = 0; i < c->count(); ++i) {
            all.insert(c->itemText(i));
            chooses.insert(c->itemText(i));
        }
    }
    static const QRegularExpression quoted(QStringLiteral("[\"\u201c]([^\"\u201d\r\n]+)[\"\u201d]"));
    static const QRegularExpression verbs(QStringLiteral("\\b(tick|choose|click|press)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    QStringList faults;
    for (auto it = quoted.globalMatch(help); it.hasNext();) {
        const auto m = it.next();
        const QString name = m.captured(1);
        if (not_controls.count(name)) continue;
        // The sentence before the name, from its last ".", ";" or ":".
        const QString before = help.left(m.capturedStart());
        const qsizetype from =
            std::max({before.lastIndexOf(u'.'), before.lastIndexOf(u';'), before.lastIndexOf(u':')});
        const QString sentence = before.mid(from + 1);
        kind asked = any;
        QString verb;
        for (auto v = verbs.globalMatch(sentence); v.hasNext();) verb = v.next().captured(1).toLower();
        if (verb == QStringLiteral("tick")) asked = tick;
        if (verb == QStringLiteral("choose")) asked = choose;
        if (verb == QStringLiteral("click") || verb == QStringLiteral("press")) asked = click;
        const std::set<QString>& captions = asked == tick     ? ticks
                                            : asked == choose ? chooses
                                            : asked == click  ? clicks
                                                              : all;
        if (captions.count(name)) continue;
        const char* what = asked == tick     ? "no check box has that caption"
                           : asked == choose ? "no popup row or radio button has that caption"
                           : asked == click  ? "no button or label has that caption"
                                             : "no control has that caption";
        faults << (verb.isEmpty() ? QString() : verb + u' ') + u'"' + name + QStringLiteral("\": ") +
                      QString::fromLatin1(what);
    }
    return faults;
}

}  // namespace orvane::test
