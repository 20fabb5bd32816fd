#pragma once

#include "platform/Autostart.h"

#include <QString>

// The Run key of the user's registry: "GlarewellWindows" holds the quoted executable path and its arguments.
class WindowsAutostart final : public Autostart {
public:
    // The key as QSettings names it; tests give one of their own.
    explicit WindowsAutostart(
        const QString &runKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"));

    bool setEnabled(bool enabled, const QString &executable, const QStringList &arguments) override;
    bool isEnabled() const override;

    // "\"C:\\path\\glarewell.exe\" --background": the path quoted, with native separators.
    static QString commandLine(const QString &executable, const QStringList &arguments);

private:
    QString m_runKey;
};
