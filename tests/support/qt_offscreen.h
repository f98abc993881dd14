#pragma once
// Window walks show every window on the offscreen platform, which warns of
// the size hints of each one it shows: the warning is passed over, every
// other message goes where it went before.

#include <QString>
#include <QtGlobal>

namespace orvane::test {

inline void pass_over_size_hint_warnings() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& c, const QString& m) {
        if (!m.contains(QStringLiteral("propagateSizeHints"))) previous(type, c, m);
    });
}

}  // namespace orvane::test
