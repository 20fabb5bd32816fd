#include "TempStore.h"

#include "state/SettingsStore.h"
#include <QDir>
#include <QSettings>

TempStore::TempStore()
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    // Where the system's own store is no file (the registry), tests keep theirs in INI files of their own folder.
    if (!SettingsStore::isFileStore(QSettings(SettingsStore::organisation(), SettingsStore::application()))) {
        QSettings::setDefaultFormat(QSettings::IniFormat);
    }
}

TempStore::~TempStore() = default;

QString TempStore::storeFile() const
{
    return open()->fileName();
}

std::unique_ptr<QSettings> TempStore::open()
{
    return std::unique_ptr<QSettings>(SettingsStore::open());
}
