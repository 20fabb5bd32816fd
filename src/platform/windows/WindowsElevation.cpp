/*
 * Answers whether the process token is elevated, and asks the shell to start this executable again
 * with the runas verb.
 */
#include "platform/windows/WindowsElevation.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <windows.h>

// After windows.h, whose types it uses.
#include <shellapi.h>

bool WindowsElevation::isElevated() const
{
    HANDLE token = nullptr;
    // Any failure to open or query the token reads as not elevated.
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return false;
    }
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    const bool elevated =
        GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
    CloseHandle(token);
    return elevated;
}

bool WindowsElevation::startElevated(const QStringList &arguments)
{
    const std::wstring file = QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdWString();
    // Arguments are joined with single spaces and not quoted, so one holding a space reaches the
    // new process as several.
    const std::wstring parameters = arguments.join(QLatin1Char(' ')).toStdWString();
    const HINSTANCE result = ShellExecuteW(nullptr, L"runas", file.c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL);
    // ShellExecute reports success as a value above 32.
    return reinterpret_cast<INT_PTR>(result) > 32;
}
