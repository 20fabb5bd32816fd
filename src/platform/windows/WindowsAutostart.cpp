/*
 * Turns autostart on and off by writing or removing one string value under a registry key, read
 * through QSettings' native format. The key is passed in, so another key can take the Run key's
 * place, and isEnabled() treats a missing or empty value as off.
 */
#include "platform/windows/WindowsAutostart.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace {
const QString kValueName = QStringLiteral("GlarewellWindows");
}

WindowsAutostart::WindowsAutostart(const QString &runKey) : m_runKey(runKey) {}

QString WindowsAutostart::commandLine(const QString &executable, const QStringList &arguments)
{
    QStringList parts{QLatin1Char('"') + QDir::toNativeSeparators(executable) + QLatin1Char('"')};
    for (const QString &argument : arguments) {
        // Only arguments holding a space are quoted: {"--background", "a b"} becomes --background
        // "a b"; quotes already inside an argument are left as they are.
        parts.append(argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"') : argument);
    }
    return parts.join(QLatin1Char(' '));
}

bool WindowsAutostart::setEnabled(bool enabled, const QString &executable, const QStringList &arguments)
{
    QSettings run(m_runKey, QSettings::NativeFormat);
    if (enabled) {
        run.setValue(kValueName, commandLine(executable, arguments));
    } else {
        run.remove(kValueName);
    }
    run.sync();
    return run.status() == QSettings::NoError;
}

bool WindowsAutostart::isEnabled() const
{
    const QSettings run(m_runKey, QSettings::NativeFormat);
    return !run.value(kValueName).toString().isEmpty();
}
